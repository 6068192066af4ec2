// The year-end lists and the yearly housekeeping of the breeding stock.
#pragma once

#include <cstdint>

// Shows the year-end lists (pensioned stallions, retired mares, retiring racehorses, new stallions
// at stud) and settles the stock pensioned this year, starting branches where they now begin.
void ShowYearEndLists();
// Lets the player's mare tastes learn from the mares he took this year.
void LearnPlayerMareTastes();
// Removes the stallions (list ended by 450 or more) and broodmares (ended by 2310 or more) that
// leave the world, with their ability records.
void ClearRemovedBreedingStock(const uint16_t* stallions, const uint16_t* broodmares);
// Ages every stallion and broodmare by a year.
void AgeStallionsAndBroodmares();

// The list tests.
uint32_t IsNewlyPensionedStallion(uint32_t stallion);
uint32_t IsNewlyRetiredMare(uint32_t broodmare);
uint32_t IsNewStudStallion(uint32_t stallion);
uint32_t IsRetiringRacehorse(uint32_t horse);
uint32_t IsNewPlayerMare(uint32_t broodmare);
