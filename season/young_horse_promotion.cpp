// Least forms of the unit that young_horse_promotion.h declares, until it is built.
#include "season/young_horse_promotion.h"

void PromoteYoungHorsesToRacehorses() {}
