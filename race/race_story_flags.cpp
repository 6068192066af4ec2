// The story flags of races, kept as category 10 of the event manager's happened bits.
#include "race/race_story_flags.h"

#include "events/event_manager.h"

void ClearRaceStoryFlags() {
    for (uint32_t slot = 0; slot < kRaceStorySlots; ++slot) EventManager::SetHappened(10, slot, 0);
}

void SetRaceStoryFlag(uint32_t slot) {
    if (slot < kRaceStorySlots) EventManager::SetHappened(10, slot, 1);
}

int IsRaceStoryFlagSet(uint32_t slot) {
    return slot < kRaceStorySlots && EventManager::IsHappened(10, slot) ? 1 : 0;
}
