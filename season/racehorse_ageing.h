// The racehorses' year end: the retired ones leave the table, the rest grow a year older.
#pragma once

#include <cstdint>

// Least form: the retiring racehorses stay in the table, marked.
// Removes the retiring racehorses of the list (ended by 10000) from the table.
void ClearRetiredRacehorses(const uint16_t* retiring);
// Least form: no racehorse ages yet.
// Ages every racehorse by a year and renews the light seven-year-olds.
void AgeRacehorsesYearly();
