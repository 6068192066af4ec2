// The date of the running weekly turn: the period and week of the period that the turn stores at
// its start and every weekly step reads. The weekly turn defines and sets them.
#pragma once

#include <cstdint>

extern int32_t g_TurnPeriod;
extern int32_t g_TurnWeek;

// Week of the year of the turn, 0-51.
inline uint32_t GetTurnWeekOfYear() { return static_cast<uint32_t>(g_TurnPeriod * 4 + g_TurnWeek); }
