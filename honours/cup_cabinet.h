// An owner's cup cabinet: a shelf with a cup for each of the 21 big races (slots 0-20) the owner
// has won. Pointing at a won cup names its race; a click opens a popup with the cup, the race and
// the owner's number of wins of it.
#pragma once

#include <cstdint>

#include "framework/geometry.h"
#include "framework/widget.h"

class ScreenButton;
class SpriteButton;

inline constexpr uint32_t kCupPlaces = 21;
inline constexpr uint32_t kCupNone = 0xFFFF;
inline constexpr uint32_t kCupCabinetCloseCommand = 163;
inline constexpr uint32_t kCupPopupCloseCommand = 1792;

// The first place 0-20 whose rectangle (that of the trophy room's item 10 + place) holds the
// point; kCupNone when none.
uint32_t HitTestCupPlace(Point at);
// Whether the owner has won the place's race at least once.
bool HasOwnerWonCup(uint32_t owner, uint32_t place);

class CupCabinetPanel : public Widget {
public:
    ~CupCabinetPanel() override;
    void Open(uint16_t owner);
    void Close();
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    void Paint() override;
    int OnRightButton(InputEvent& event) override { return CloseOnRightButton(event); }

    // The name of the won cup under the point; any other point clears the name.
    void HoverAt(Point at);

    uint16_t owner = 0;
    uint32_t hovered = kCupNone;
    ScreenButton* closeButton = nullptr;

private:
    void ClearLabels();
    void FreeButton();
};

class CupCabinetScreen : public Widget {
public:
    ~CupCabinetScreen() override;
    void Open(uint16_t owner);
    void Close();
    void Paint() override;

    uint16_t owner = 0;
    CupCabinetPanel* panel = nullptr;
};

class CupPopup : public Widget {
public:
    ~CupPopup() override;
    // Creates and shows the popup of the place at the pointer.
    void Open(uint16_t owner, uint32_t place);
    void Close();
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    void Paint() override;
    int OnLeftButton(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override { return CloseOnRightButton(event); }

    uint16_t owner = 0;
    uint32_t cup = 0;   // the place 0-20
    SpriteButton* closeButton = nullptr;
};

void RunCupCabinet(uint16_t owner);
void RunCupPopup(uint16_t owner, uint32_t place);
