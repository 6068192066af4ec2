// The story flags a race sets: the player has run in a graded race (slot 0), in a grade-one race
// (slot 1). They are category 10 of the event manager's happened flags.
#pragma once

#include <cstdint>

inline constexpr uint32_t kStoryRanGraded = 0;
inline constexpr uint32_t kStoryRanGradeOne = 1;

void SetRaceStoryFlag(uint32_t slot);
int IsRaceStoryFlagSet(uint32_t slot);
