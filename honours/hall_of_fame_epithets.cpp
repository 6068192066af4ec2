// Least forms of the unit that hall_of_fame_epithets.h declares, until it is built.
#include "honours/hall_of_fame_epithets.h"

uint32_t ChooseHallOfFameEpithet(uint32_t, uint32_t, uint32_t, int) { return 130; }
