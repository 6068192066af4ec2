// The year-end lists and the yearly housekeeping of the breeding stock.
#pragma once

#include <cstdint>

// Least form: no list is shown and nothing changes.
// Shows the year-end lists and applies the yearly changes of pensioned breeding stock.
void ShowYearEndLists();
// Least form: nothing is learnt.
// Lets the player's mare tastes learn from the year.
void LearnPlayerMareTastes();
// Least form: the stock stays.
// Removes the stallions (list ended by 450) and broodmares (ended by 2310) that leave the world.
void ClearRemovedBreedingStock(const uint16_t* stallions, const uint16_t* broodmares);
// Least form: nobody ages.
// Ages every stallion and broodmare by a year.
void AgeStallionsAndBroodmares();
