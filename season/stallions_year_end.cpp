// Least forms of the unit that stallions_year_end.h declares, until it is built.
#include "season/stallions_year_end.h"

void RetireOldStallions(uint16_t* leaving) { if (leaving != nullptr) leaving[0] = 450; }
void RetiredColtsToStud(const uint16_t*) {}
