// The rules a race proposed for the schedule and a race of an applied template share: the wins a
// trip abroad asks for, the race abroad that cannot be entered in March, and the races of the
// player's other horses.
#pragma once

#include <cstdint>

// A race abroad for two-year-olds asks for a win, any other race abroad for a graded win.
bool HasWinsForRaceAbroad(uint32_t horse, uint16_t code);
// The race abroad of period 3, week 0, meeting type 4, number 8 cannot be entered in March.
bool IsRaceClosedThisMonth(uint16_t code);
// The first of the player's horses other than `except` (10000: any) whose stored schedule holds
// the race's slot, or 10000.
uint32_t FindPlayerHorsePlanning(uint16_t code, uint32_t except);
// How many of the player's horses run the race's slot next or the race after.
uint32_t CountPlayerHorsesRunningSoon(uint16_t code);
