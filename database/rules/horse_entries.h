// A racehorse in the race tables: the jockey entered with it this week, the planned-runner counters
// rebuilt from every horse's next race, and the distance window its race choice looks in. They read
// the racehorse table as well as the race entries, so they stand above both.
#pragma once

#include <cstdint>

// The jockey entered with the horse in this week's race of its plan; 400 when it is not entered.
uint32_t GetHorseEntryJockey(uint32_t horse);
// Clears the planned-runner counters and counts every racehorse's next race again (a retiring
// horse is not counted).
void CountPlannedRunners();
// The distances (metres) the horse's race choice looks at, around its ability's distance.
void GetHorseDistanceWindow(uint32_t horse, uint32_t* low, uint32_t* high, uint32_t* preferred);
