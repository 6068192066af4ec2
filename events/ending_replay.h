// The endings of the story played again from the information menu.
#pragma once

#include <cstdint>

// Plays ending 0-2 once more and gives the screen under it back; returns when it is over.
void ReplayEnding(uint32_t ending);
