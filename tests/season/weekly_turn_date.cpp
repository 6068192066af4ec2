// The weekly turn's date for the season tests; the game defines it with the weekly turn itself.
#include "season/turn_date.h"

int32_t g_TurnPeriod = 0;
int32_t g_TurnWeek = 0;
