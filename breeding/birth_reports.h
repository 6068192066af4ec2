// What the births tell the player: the chronicle's notes of the foals at his ranch, his ranch
// manager's lessons from his new foals, and the birth scene with the list of the foals.
#pragma once

#include <cstdint>

#include "breeding/foal_sheet.h"

// The chronicle's notes of one foal right after it is stored: the first foal of the player's ranch
// (once a game) and every white foal born there.
void ReportPlayerRanchBirth(const FoalSheet& sheet);
// The player's domestic foals of the year in g_YoungHorseIdList; the person of his ranch gains
// experience from each by its speed. A ranch without a person gains nothing.
void TrainManagerOnPlayerFoals();
// The foals at the player's ranch in g_YoungHorseIdList: their experience for the ranch person and
// popularity for their dams; then, unless the game advances by itself, the birth scene: the ranch
// person announces the foals over the birth picture and the player looks through their list and
// information pages.
void ReportPlayerFoals();
