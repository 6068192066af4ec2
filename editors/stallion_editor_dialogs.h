// The small windows of the stallion edit screen: the pedigree factor panel, the two-digit number
// picker, the notable-win chooser and the name entry of the stallion.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "framework/widget.h"

class EditStallionModel;
class HoverPictureButton;

// ---- Pedigree factors -----------------------------------------------------------------------------

// The eight factors being edited: factor1 ... factor6, the signed factor (0 minus, 1 neutral, 2
// plus) and the factor flag, and what the panel's buttons do to them.
struct FactorSet {
    static constexpr uint32_t kCount = 8;
    static constexpr uint32_t kMaxSet = 4;
    int32_t value[kCount] = {0, 0, 0, 0, 0, 0, 1, 0};

    static FactorSet Of(const EditStallionModel& model);
    void WriteTo(EditStallionModel& model) const;
    // How many factors are set (at most four may be).
    uint32_t CountSet() const;
    bool IsSet(uint32_t i) const;
    // A factor button's command (226-240): false for the closing ones.
    bool Apply(int32_t command);
    bool IsPressed(int32_t command) const;
    bool IsDisabled(int32_t command) const;
    // The icons shown for the set factors, at most four; returns the count.
    uint32_t Icons(int32_t* pictures) const;
};

// Clears the icon box and draws the icons of the set factors from (x, y), 16 pixels apart.
void DrawFactorIcons(Panel& panel, const FactorSet& factors, const Rect& box, int32_t x, int32_t y);

class EditStallionFactorPanel : public Widget {
public:
    EditStallionFactorPanel();
    ~EditStallionFactorPanel() override;
    void Show(EditStallionModel& model);
    void Hide() override;
    void Paint() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override;

    const FactorSet& Factors() const { return factors_; }
    HoverPictureButton* ButtonFor(int32_t command) const;

private:
    void DrawIcons();

    EditStallionModel* model_ = nullptr;
    FactorSet factors_;
    std::unique_ptr<HoverPictureButton> buttons_[17];
    Widget* textLayer_ = nullptr;
};

// ---- Number picker --------------------------------------------------------------------------------

class EditStallionNumberPicker : public Widget {
public:
    EditStallionNumberPicker();
    ~EditStallionNumberPicker() override;
    void Show(int32_t maximum);
    void Hide() override;
    void Paint() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override;

    // The value a click at a point of the window picks from `current` (the same when the cell it
    // hits would go above the maximum, or it hits no cell).
    static int32_t PickDigit(int32_t current, int32_t maximum, Point at);

    int32_t current = 0;
    int32_t maximum = 0;

private:
    std::unique_ptr<HoverPictureButton> close_, decide_;
    Widget* textLayer_ = nullptr;
};

// Runs a number picker up to a maximum: the value chosen, or -1.
using NumberPick = std::function<int32_t(int32_t maximum)>;

// ---- The screen's commands ------------------------------------------------------------------------

// Each returns -1 when the player made no choice.
int32_t EditStallionName(EditStallionModel& model);
// `pick` stands for the number picker (one object for both questions); none: the picker window.
int32_t EditStartsAndWins(EditStallionModel& model, const NumberPick& pick = nullptr);
int32_t AddNotableWin(EditStallionModel& model);
int32_t ChangeNotableWin(EditStallionModel& model, uint32_t win, bool plainMenu = false);
int32_t EditFactors(EditStallionModel& model);

// The notable-race chooser: 0 cancelled, 1 clear the win, 2 a race was chosen (into *race).
int32_t ChooseNotableRace(EditStallionModel& model, bool plainMenu, int32_t* race);
