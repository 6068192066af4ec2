// Least forms of the unit that racehorse_ageing.h declares, until it is built.
#include "season/racehorse_ageing.h"

void ClearRetiredRacehorses(const uint16_t*) {}
void AgeRacehorsesYearly() {}
