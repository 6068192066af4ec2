// The race day's backdrop: the picture behind the talks before and after a race and behind the
// result text of a race that has no result board.
#pragma once

#include <cstdint>

#include "race/race_conditions.h"

class Panel;

// The key (keyed pictures of the scene archive) for a race of a meeting type with its race flags
// and racecourse: a home or type-5 meeting 16 for a race with its own picture (flag bit 7), else
// 15; the away meeting (type 3) 18; any other meeting 17 at racecourse 50, else 14.
int32_t GetRaceDayBackdropKey(uint32_t meetingType, uint16_t raceFlags, uint32_t racecourse);

// Draws the backdrop of the race the conditions describe at (0, 0) of the panel.
void DrawRaceDayBackdrop(Panel& panel, RaceConditions& conditions = g_MainRaceConditions);
