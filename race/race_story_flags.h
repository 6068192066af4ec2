// The story flags of races: the player has run in a graded race (slot 0), in a grade-one race
// (slot 1), and has won every race of a race group (slots 5-7, 14-16, 19-21). They are category 10
// of the event manager's happened flags.
#pragma once

#include <cstdint>

inline constexpr uint32_t kStoryRanGraded = 0;
inline constexpr uint32_t kStoryRanGradeOne = 1;
inline constexpr uint32_t kRaceStorySlots = 32;

void SetRaceStoryFlag(uint32_t slot);
int IsRaceStoryFlagSet(uint32_t slot);
// Every flag cleared (a new game).
void ClearRaceStoryFlags();
