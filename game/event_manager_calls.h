// The event manager's operations that the season steps call: running a category's events and the
// happened bits (category 10 holds the story flags).
#pragma once

#include <cstdint>

void RunAllEvents(uint32_t category, uint32_t first);
bool IsEventHappened(uint32_t category, uint32_t slot);
void SetEventHappened(uint32_t category, uint32_t slot, uint32_t value);
