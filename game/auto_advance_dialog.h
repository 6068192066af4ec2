// The week-advance dialog: the number of weeks to run unattended (flip-card digits, a slider and
// two repeating buttons), the date the run would end, and the five stop switches.
#pragma once

#include <cstdint>

#include "game/auto_advance.h"
#include "gamekit/animated_button_panel.h"
#include "gamekit/dialog_window.h"

class SpriteButton;
class RepeatButton;

constexpr uint32_t kAdvanceOkCommand = 512;
constexpr uint32_t kAdvanceCancelCommand = 513;
constexpr uint32_t kAdvanceDownCommand = 515;
constexpr uint32_t kAdvanceUpCommand = 516;

// The switch number (1-5) of each stop row, top to bottom.
extern const int kStopRowSwitch[5];

class AutoAdvanceDialog : public AnimatedButtonPanel {
public:
    AutoAdvanceDialog() = default;
    ~AutoAdvanceDialog() override;

    void Show() override;
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void Paint() override;
    int OnRightButton(InputEvent& event) override;

    // The steps of the dialog's events, also taken by tests.
    void Confirm();
    void SetWeeks(uint32_t n);
    void SetRow(int row, bool on);
    // A held button at (x, y) of the dialog; 1 when it was on a row or the slider.
    int TakeHeldPoint(Point p);

    uint32_t weeks = 52;
    AutoStopSwitches switches;
    uint32_t drawnMonth = 0, drawnWeek = 0, drawnWeeks = 0;
    SpriteButton* okButton = nullptr;
    SpriteButton* cancelButton = nullptr;
    RepeatButton* downButton = nullptr;
    RepeatButton* upButton = nullptr;

private:
    void DrawDigits();
    void DrawMarks();
    // Flips the changed numerals in four one-frame steps, up or down.
    void DrawFlipDigits(bool up);
    void DeleteButtons();
};

// The outer window behind the dialog.
class AutoAdvanceWindow : public Widget {
public:
    void Paint() override;
};
