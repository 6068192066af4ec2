// The main screen's list loops: a list window or picker over an id list, the chosen entity's
// information pages, and back to the list until it is closed.
#pragma once

#include <cstdint>

// Browses `count` racehorses of `ids` (ended by 10000); flags pick the information pages shown.
void BrowseRacehorsesFromList(uint32_t count, uint16_t* ids, uint32_t flags);
