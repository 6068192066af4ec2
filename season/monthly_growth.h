// The horses' monthly growth (young horses, horses not yet in a stable, racehorses in training)
// and the first season of the overseas circuits' two-year-olds.
#pragma once

#include <cstdint>

// Strength and form-cap gains of a horse not yet in training, from its ability record (which
// names the ranch where it is kept) and its age (0 foal, 1 yearling, 2 and above afterwards).
uint32_t YoungStrengthGrowth(uint32_t ability, uint32_t age);
uint32_t YoungFormCapGrowth(uint32_t ability, uint32_t age);

// Every young horse grows.
void GrowYoungHorsesMonthly();
// Every racing horse of the detailed records grows: in training by its growth type, trainer and
// ranch, before its stable like a young horse.
void GrowRacehorsesMonthly();
// One horse's share of GrowRacehorsesMonthly.
void GrowRacehorseMonthly(uint32_t horse);

// The two-year-olds of both circuits get their first season's placings and enter training.
void StartOverseasTwoYearOlds();
