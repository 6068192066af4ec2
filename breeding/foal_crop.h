// The year's crop as a whole, after the last birth: its stamina, trait parts, speed and growth types
// pulled toward fixed distributions per stud region, its distance codes, strength and sex.
#pragma once

#include <cstdint>

// Each takes the crop, the ids of this year's foals ended by 2400 (g_YoungHorseIdList as the births
// leave it); the births call them in this order. A region without foals is left alone by every step.

// Stamina toward 50 (domestic), 45 (American) and 55 (European) on average, the player's foals
// excepted; then each of the nine balanced trait parts toward 1.5 on the crop's average, every foal
// included.
void BalanceCropStaminaAndTraits(const uint16_t* crop);
// The computer-bred foals of each region, fastest first, dealt new speeds by seven bands.
void BalanceCropSpeed(const uint16_t* crop);
// Too many foals of one growth type in a region: a tenth of the region moves to a neighbouring type.
void BalanceCropGrowthTypes(const uint16_t* crop);
// The distance and range codes of each foal's ability record, from its stamina and flexibility.
void RecomputeCropDistances(const uint16_t* crop);
// Strength from temper and growth type; sexes alternating along each region's speed order, which
// sex starts drawn once.
void DealCropStrengthAndSex(const uint16_t* crop);
