// The system drawer's menus of the main screen: the system menu (owner data, options, save, load,
// end), the information menu with the replay of the endings reached, the end-of-game confirmation,
// the ranch manager's facility report, and the renaming of an owner, his ranch and crown names.
#pragma once

#include <cstdint>

#include "framework/geometry.h"

// Where the system and information menus stand: right-aligned above the drawer, placed by the
// longest of `count` labels and by `rows` (the information menu keeps room for all six rows).
Point SystemMenuPosition(const char* const* labels, int32_t count, int32_t rows);

// 1 when the command phase must end (a game was loaded or the end was confirmed), else 0.
int RunSystemMenu();
// Returns when the menu is cancelled.
void RunInformationMenu();
// May request the end of the game, after an offer to save.
void ConfirmEndGame();
// The endings already reached, played again; returns when the menu is cancelled.
void RunEndingReplayMenu();
// Renames the owner, the owner's ranch and the two registered crown names.
void RunNameChangeMenu(uint32_t owner);
// The ranch manager's word on the facilities, then the facility window.
void TalkFacilityReport();

// The report's name index (0-9) of a facility kind; kinds without a name of their own give 0.
uint32_t FacilityReportNameIndex(uint32_t kind);
// The name of a report name index (0-9), "" outside.
const char* FacilityReportName(uint32_t index);
// Whether the player's ranch counts as complete for the report.
bool IsPlayerRanchComplete();
