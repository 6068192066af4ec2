// The year end of owners, jockeys, trainers, ranches and staff: rankings, yearly figures, decay,
// the trainers' further jockeys, the ranch manager's lesson and the grey champion.
#pragma once

#include <cstdint>

// Records the year's best retiring grey or white graded winner.
void RecordGreyChampion();
// Moves owners, jockeys, trainers and ranches on by a year.
void UpdatePeopleYearly();
// Lets the ranch manager learn from the player's new two-year-olds.
void TrainRanchManagerFromYearlings();

// The steps of UpdatePeopleYearly, in their order.
void ShowLeavingOwners();
void UpdateTrainersYearly();
void UpdateOwnersYearly();
void UpdateRanchesYearly();
// A trainer's, an owner's and a ranch's yearly change after the ranking. A light trainer keeps
// his rating and his further jockeys.
void AdjustTrainerYearly(uint32_t trainer, const uint16_t* sortedJockeys, uint32_t n, uint32_t* useCounts);
uint32_t AdjustOwnerYearly(uint32_t owner);
uint32_t AdjustRanchYearly(uint32_t ranch);
// The reputation an owner gains for his latest rank (0-9; nothing from 10 on).
uint32_t OwnerRankBonus(uint32_t rank);
// Whether a horse of the player teaches the ranch manager this year.
bool TeachesRanchManager(uint32_t age, uint32_t strength, uint32_t growthType, uint32_t formCap);
// Fills the empty further jockey slots of a trainer from the jockeys sorted by latest rank, with
// the use counts of UpdateTrainersYearly (stable jockeys hold the largest count).
void FillTrainerJockeySlots(uint32_t trainer, const uint16_t* sortedJockeys, uint32_t n, uint32_t* useCounts);
