// The year's crop as a whole, after the last birth: the balancing of its values by stud region,
// its distance codes, strength and sex, and what the player hears of the foals at his ranch.
#pragma once

#include <cstdint>

#include "breeding/foal_sheet.h"

// Each takes the crop, the ids of this year's foals ended by 2400 (g_YoungHorseIdList as the births
// leave it); the births call them in this order.
void BalanceCropStaminaAndTraits(const uint16_t* crop);
void BalanceCropSpeed(const uint16_t* crop);
void BalanceCropGrowthTypes(const uint16_t* crop);
// The distance and range codes of each foal's ability record, from its stamina and flexibility.
void RecomputeCropDistances(const uint16_t* crop);
void DealCropStrengthAndSex(const uint16_t* crop);

// The chronicle's note of a birth at the player's ranch, right after the foal is stored.
void ReportPlayerRanchBirth(const FoalSheet& sheet);
// The player's ranch manager learns from the player's new foals.
void TrainManagerOnPlayerFoals();
// The player is shown the foals born at his ranch.
void ReportPlayerFoals();
