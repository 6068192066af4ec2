// Least forms of the unit that broodmares_year_end.h declares, until it is built.
#include "season/broodmares_year_end.h"

void AgeBroodmaresYearly(uint16_t* leaving) { if (leaving != nullptr) leaving[0] = 2310; }
void RetiredFilliesToStud(const uint16_t*) {}
