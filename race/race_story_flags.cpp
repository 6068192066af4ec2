// The story flags a race sets.
#include "race/race_story_flags.h"

namespace {

uint8_t g_StoryFlags[kRaceStorySlots];

}  // namespace

void ClearRaceStoryFlags() {
    // Least form: the flags live here until the event manager holds them.
    for (uint8_t& f : g_StoryFlags) f = 0;
}

void SetRaceStoryFlag(uint32_t slot) {
    // Least form: kept here until the event manager's category 10 holds them (SetHappened (10, slot, 1)).
    if (slot < kRaceStorySlots) g_StoryFlags[slot] = 1;
}

int IsRaceStoryFlagSet(uint32_t slot) {
    // Least form: read from here until the event manager holds them (IsHappened (10, slot)).
    return slot < kRaceStorySlots ? g_StoryFlags[slot] : 0;
}
