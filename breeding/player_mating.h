// The player's mating months: the matings of the player's broodmares chosen at the month end.
#pragma once

#include <cstdint>

// Runs the player's matings of the month (4 May, 5 June).
void RunPlayerMatingMonth(uint32_t month);
