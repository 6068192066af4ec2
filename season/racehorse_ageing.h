// The racehorses' year end: the retired ones leave the table, the rest grow a year older, and the
// light seven-year-olds start again as young racehorses.
#pragma once

#include <cstdint>

// Removes the retiring racehorses of the list (ended by 10000 or more) from the table; the ability
// record of a horse gone to stud stays with the new stallion or broodmare.
void ClearRetiredRacehorses(const uint16_t* retiring);
// Ages every racehorse by a year and renews the light seven-year-olds.
void AgeRacehorsesYearly();
// Lists the renewal sires for ChooseRenewalSire (AgeRacehorsesYearly does it first).
void ListRenewalSires();
// A listed renewal sire of the region (0-2) from a random start, or 450.
uint32_t ChooseRenewalSire(uint32_t region);
// The weight code of a renewed light racehorse: 50 plus a draw below 21 less a second one, drawn
// in that order, at least 0.
uint32_t DrawRenewalWeightCode();
// Draws a dam name for a light racehorse while a name-usage check is built.
void GiveGeneratedDamName(uint32_t racehorse);
// A stallion that has stood 4 years or more at its ranch.
bool IsRenewalSire(uint32_t stallion);
