// The story flags a race sets, kept as category 10 of the event manager's happened bits.
#include "race/race_story_flags.h"

#include "events/event_manager.h"

void SetRaceStoryFlag(uint32_t slot) { EventManager::SetHappened(10, slot, 1); }

int IsRaceStoryFlagSet(uint32_t slot) { return EventManager::IsHappened(10, slot) ? 1 : 0; }
