// The endings of the story played again from the information menu.
#pragma once

#include <cstdint>

// Plays ending 0-2 once more; returns when it is over.
void ReplayEnding(uint32_t ending);
