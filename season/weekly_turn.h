// The world's step of one game week, run before the player's command phase.
#pragma once

#include <cstdint>

// The 24 steps of the week in their fixed order.
void RunWeeklyTurn();
// The random seed of a date: (year + 1) x (week + 1) x (period + 1) + 4321, 4322 to 524321.
uint32_t GetWeeklySeed(uint32_t yearMod10000, uint32_t period, uint32_t week);
// The happening of the yearly schedule in a week of the year 0-51; false for a week without one.
bool RunYearlyHappening(uint32_t weekOfYear);
// The names of what that week runs ("" when nothing), without running it.
const char* GetYearlyHappeningName(uint32_t weekOfYear);
