// Least forms of the unit that year_end_lists.h declares, until it is built.
#include "season/year_end_lists.h"

void ShowYearEndLists() {}
void LearnPlayerMareTastes() {}
void ClearRemovedBreedingStock(const uint16_t*, const uint16_t*) {}
void AgeStallionsAndBroodmares() {}
