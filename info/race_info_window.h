// The race information window: a race's conditions, its candidates or its results.
#pragma once

#include <cstdint>

// Opens the window of the race of a slot code modally; mode picks the view (the entry screen's
// 2, a horse's candidates 4 or results 5) and horse the racehorse it is opened for (10000 none).
// True when the window closed with its result 0.
bool RunRaceInfoWindow(uint16_t code, int32_t mode, uint32_t horse);
