// The participants' racehorses before the first versus week: their trainers and first races.
#pragma once

#include <cstdint>

// A trainer of the main table for an owner's affiliation and a speed class (0 fast, 1 middle,
// 2 slow) by last year's ranking place; 222 when no trainer fits.
uint32_t PickTrainerByClass(uint32_t affiliation, uint32_t speedClass);
// The two-year-olds of one participant get trainers: the fastest go to the owner's own trainers
// as far as the relation level reaches, the rest are picked by class.
void AssignVersusTrainers(uint32_t owner);
// Plans a newcomer race of the horse's growth type's months as each horse's first race.
void PlanVersusDebuts(const uint16_t* horses, uint32_t count);
