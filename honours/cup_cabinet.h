// An owner's cup cabinet: a shelf with a cup for each of the 21 big races (slots 0-20) the owner
// has won. Pointing at a won cup names its race; a click opens a popup with the cup, the race and
// the owner's number of wins of it.
#pragma once

#include <cstdint>

#include "framework/geometry.h"
#include "framework/widget.h"
#include "honours/honours_windows.h"

inline constexpr uint32_t kCupPlaces = 21;
inline constexpr uint32_t kCupNone = 0xFFFF;
inline constexpr uint32_t kCupCabinetCloseCommand = 163;
inline constexpr uint32_t kCupPopupCloseCommand = 1792;

// The first place 0-20 whose rectangle (that of the trophy room's item 10 + place) holds the
// point; kCupNone when none.
uint32_t HitTestCupPlace(Point at);
// Whether the owner has won the place's race at least once.
bool HasOwnerWonCup(uint32_t owner, uint32_t place);

class CupCabinetPanel : public honours::ShelfPanel {
public:
    void Open(uint16_t owner);
    void OnNotify(InputEvent& event) override;
    // The name of the won cup under the point; any other point clears the name.
    void HoverAt(Point at) override;
    void OnCupCabinetHover(Point at);

    uint16_t owner = 0;
};

class CupCabinetScreen : public honours::ShelfScreen {
public:
    void Open(uint16_t owner);
    void Paint() override;
    // The shelf and the cup of every place whose race the owner has won.
    void DrawCupCabinet();

    uint16_t owner = 0;
};

class CupPopup : public honours::PointerPopup {
public:
    // Creates and shows the popup of the place at the pointer.
    void Open(uint16_t owner, uint32_t place);
    void OnNotify(InputEvent& event) override;
    void Paint() override;

    uint16_t owner = 0;
    uint32_t cup = 0;   // the place 0-20
};

void RunCupCabinet(uint16_t owner);
void RunCupPopup(uint16_t owner, uint32_t place);
