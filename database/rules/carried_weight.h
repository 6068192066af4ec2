// Carried weights: the kilograms a racehorse carries in a race by the race's weight rule (set
// weights, weight for age, handicaps from the field's ratings and the increment rules).
#pragma once

#include <cstdint>

// By the race's weight rule; a handicap takes the field from the list when one is given, else
// from the race's entry slot.
uint32_t ComputeCarriedWeight(uint32_t entrySlot, uint32_t code, uint32_t horse, const uint16_t* runners,
                              uint32_t count);
// The weights of a list of runners (nothing for the rules without weights).
void ComputeCarriedWeights(uint32_t code, const uint16_t* horses, uint32_t* weights, uint32_t count);
// Rules 0, 1 and 3-19; 0 for the handicap and the rules without weights.
uint32_t CarriedWeightForRule(uint32_t horse, uint32_t code);

// The horse's age at the race: one more when the race's week lies before today.
uint32_t AgeAtRace(uint32_t horse, uint32_t code);
uint32_t GetStandardWeightCarried(uint32_t age, uint32_t sex);

uint32_t HandicapRating(uint32_t race, uint32_t horse);
uint32_t HandicapWeight(uint32_t horse, uint32_t race, uint32_t ratingSum, uint32_t rating, uint32_t count);
uint32_t HandicapWeightFromEntries(uint32_t entrySlot, uint32_t code, uint32_t horse);
uint32_t HandicapWeightFromList(uint32_t race, uint32_t horse, const uint16_t* list, uint32_t count);
void HandicapWeightsForField(uint32_t race, const uint16_t* horses, uint32_t* weights, uint32_t count);

// The set-weight allowance lists 1-5 (E to A): -6, -5, -4, -3 and -2 kg for three-year-olds.
int IsWeightListE(uint32_t race);
int IsWeightListD(uint32_t race);
int IsWeightListC(uint32_t race);
int IsWeightListB(uint32_t race);
int IsWeightListA(uint32_t race);
