// The screen on which an edited stallion is made: its fields, figures, factor icons and the
// three-generation pedigree, with save and back.
#pragma once

#include <cstdint>
#include <memory>

#include "editors/edit_stallion_model.h"
#include "framework/widget.h"

class HoverPictureButton;
class ScreenButton;

// The portrait key of a face mark, and the body picture key of a coat, size and length.
int32_t PortraitKeyForFaceMark(int32_t faceMark);
int32_t BodyPictureKey(int32_t coat, int32_t size, int32_t length);
// The birth year shown for an age.
inline int32_t BirthYearForAge(int32_t age) { return 2003 - age; }

class EditStallionPedigreeScreen : public Widget {
public:
    explicit EditStallionPedigreeScreen(EditStallionModel& model);
    ~EditStallionPedigreeScreen() override;

    void Show() override;
    void Hide() override;
    void Paint() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;

    // A field, view, slot or screen command as its button gives it; the chooser's result (-1 when
    // nothing was chosen).
    int32_t Command(int32_t command);
    int32_t View() const { return view_; }
    // The slots that have a button in the current view (nothing in the parent-lines view).
    bool IsSlotAvailable(uint32_t slot) const;
    int32_t HorseFigure() const { return horseFigureKey_; }

    void DrawPedigreeArea();
    int32_t OnSlotCommand(uint32_t slot);
    int32_t OnPedigreeClick(Point at);

private:
    void DrawFieldTexts();
    void DrawWinRows();
    void DrawFigures();
    void DrawFactorIconsOnScreen();
    void RemoveSlotButtons();
    void Back();
    void Save();
    int32_t RunFieldCommand(int32_t command);

    EditStallionModel& model_;
    int32_t view_ = 0;
    bool nameAvailable_[kPedigreeSlots] = {};
    bool lineAvailable_[kPedigreeSlots] = {};
    int32_t horseFigureKey_ = -1;
    std::unique_ptr<HoverPictureButton> fields_[37];
    std::unique_ptr<HoverPictureButton> slots_[kPedigreeSlots];
    ScreenButton* save_ = nullptr;
    ScreenButton* back_ = nullptr;
    Widget* textLayer_ = nullptr;
};
