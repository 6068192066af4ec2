// The player owner's own entries of a new game: family and given name, the reading, the birthday
// with its picker, the sex, the home region and the form of address the secretary uses.
#pragma once

#include <cstdint>

#include "framework/widget.h"
#include "gamekit/animated_button_panel.h"

class SpriteButton;

// Each step asks, confirms with a yes-or-no question (repeating on a no) and stores the value.
void EnterOwnerFamilyName();
// May send the player back to the family name when the whole name is another owner's.
void EnterOwnerGivenName();
void EnterOwnerReading();
// Mode 0 in the first pass; mode 1, with a cancel button, when correcting. The birthday is stored
// only when the picker was accepted.
void ChooseOwnerBirthday(int mode);
void ChooseOwnerSex();
void ChooseHomeRegion();
// Spoken by the chosen secretary; leaves the talk window open for the ranch set-up.
void ChooseRegisteredName();

// Whether the player's family name followed by `given` is the name of another owner.
bool IsOwnerNameTaken(const char* given);
// Item 0-6 of the form-of-address menu (0-5 a name of the player with a suffix fitting the sex, 6
// free entry). One shared buffer, valid until the next call.
const char* RegisteredNameChoiceText(int32_t index);

// ---- Birthday picker ---------------------------------------------------------------------------------

constexpr uint16_t kBirthdayAcceptCommand = 1792;
constexpr uint16_t kBirthdayCancelCommand = 1793;
constexpr uint32_t kNoBirthdayDay = 0xFFFF;

// The cells in picker coordinates: month 0-11, day 0-30.
Rect BirthdayMonthCell(int32_t month);
Rect BirthdayDayCell(int32_t day);
// The days the picker offers for a month (February always 29).
int32_t BirthdayDaysInMonth(int32_t month);

class BirthdayPicker : public AnimatedButtonPanel {
public:
    BirthdayPicker() = default;
    ~BirthdayPicker() override;

    // Builds and shows the picker at (438, 284) with January chosen and no day; mode 1 adds the
    // cancel button. An accepted date is written to *month and *day (0-based).
    void Create(uint32_t* month, uint32_t* day, int mode);

    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void Paint() override;
    int OnRightButton(InputEvent& event) override;

    // A click on the grid at a point of the picker.
    void OnGridClick(Point at);

    uint32_t* monthOut = nullptr;
    uint32_t* dayOut = nullptr;
    uint32_t month = 0;
    uint32_t day = kNoBirthdayDay;
    int monthChosen = 0;
    int dayChosen = 0;
    int mode = 0;
    SpriteButton* acceptButton = nullptr;
    SpriteButton* cancelButton = nullptr;

private:
    void OnAccept();
    // Back to January without a day.
    void ResetChoice();
    // The picker after a change of the choice, with the top strip of the accept button.
    void RepaintChoice();
    void DrawFace();
    void DeleteButtons();
};
