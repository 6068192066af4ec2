// Least forms of the unit that people_year_end.h declares, until it is built.
#include "season/people_year_end.h"

void RecordGreyChampion() {}
void UpdatePeopleYearly() {}
void TrainRanchManagerFromYearlings() {}
