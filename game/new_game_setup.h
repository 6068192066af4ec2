// The new-game setup: the conversation that turns the start data into the player's game, and the
// owner profile sheet on which the player's entries are shown and corrected.
#pragma once

#include <cstdint>

#include "framework/widget.h"

// 1 when the setup is complete, 0 when the player cancelled it.
int RunNewGameSetup();

// The setup a new game runs: RunNewGameSetup. Tests that are about something else put a quick
// setup here instead of scripting the whole conversation.
using NewGameSetupFunction = int (*)();
extern NewGameSetupFunction g_NewGameSetup;

// ---- Owner profile sheet ------------------------------------------------------------------------------

// Which parts of the sheet are filled and drawn.
constexpr uint16_t kProfileFace = 0x0001;
constexpr uint16_t kProfileFamilyName = 0x0002;
constexpr uint16_t kProfileGivenName = 0x0004;
constexpr uint16_t kProfileReading = 0x0008;
constexpr uint16_t kProfileBirthMonth = 0x0010;
constexpr uint16_t kProfileBirthDay = 0x0020;
constexpr uint16_t kProfileSex = 0x0040;
constexpr uint16_t kProfileHomeRegion = 0x0080;
constexpr uint16_t kProfileFirstCrownName = 0x0100;
constexpr uint16_t kProfileFirstCrownPlace = 0x0200;
constexpr uint16_t kProfileSecondCrownName = 0x0400;
constexpr uint16_t kProfileSecondCrownPlace = 0x0800;
constexpr uint16_t kProfileCrownMode = 0x1000;
constexpr uint16_t kProfileCrownNames = 0x1F00;

// The clickable items in hit-test order: the seven entries, then accept and cancel.
enum ProfileItem : int32_t {
    kProfileItemFace,
    kProfileItemName,
    kProfileItemReading,
    kProfileItemBirthday,
    kProfileItemSex,
    kProfileItemHomeRegion,
    kProfileItemCrownNames,
    kProfileItemAccept,
    kProfileItemCancel,
    kProfileItemCount,
};
constexpr uint16_t kNoProfileItem = 0xFFFF;
constexpr int32_t kProfileSheetX = 12;
constexpr int32_t kProfileSheetY = 20;
constexpr int32_t kProfileSheetWidth = 524;
constexpr int32_t kProfileSheetHeight = 236;

// The item's rectangle on the sheet; empty outside 0-8.
Rect ProfileItemRect(int32_t item);
// The item under a point of the sheet, or -1.
int32_t ProfileItemAt(Point at);

class OwnerProfileSheet : public Widget {
public:
    OwnerProfileSheet() = default;
    ~OwnerProfileSheet() override;

    // The crown names are drawn from the setup's two buffers until they reach the name table.
    void SetCrownNameTexts(const char* first, const char* second);

    void Show() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    void Paint() override;
    int OnRightButton(InputEvent& event) override;

    // Marks parts as filled and redraws the sheet.
    void AddItems(uint16_t items);
    // Carries out a left click at a point of the sheet while it is run by itself.
    void OnItemClick(Point at);

    uint16_t itemFlags = 0;
    uint16_t hoveredItem = kNoProfileItem;
    int clickable = 0;
    const char* firstCrownName = "";
    const char* secondCrownName = "";

private:
    // The sheet as it is, with the frame around the hovered item.
    void DrawHoverFrame(int32_t item);
};

// The profile's entries in order on the shown sheet; 1 when the profile is accepted, 0 when the
// player cancelled the new game.
int RunOwnerProfilePages(OwnerProfileSheet& sheet);
