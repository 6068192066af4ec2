// A retiring racehorse's entry in the pedigree registry, its inheritance factors and the
// adjustment of its ability record as a breeder.
#pragma once

#include <cstdint>

// What the factor draws of a retiring horse depend on: its own figures and the weighted factor
// sums of its 14 ancestors (parents 4, grandparents 2, great-grandparents 1).
struct StudFactorInputs {
    uint32_t speed = 0;
    uint32_t distanceCategory = 0;
    uint32_t health1 = 0;
    uint32_t flexibility2 = 0;
    uint32_t guts1 = 0;
    uint32_t temper1 = 0;
    uint32_t surface = 0;
    uint32_t lineKind = 0;
    uint32_t missingFlagA = 0;   // 1 when the horse's sire line lacks flag A
    uint32_t female = 0;
    uint32_t sums[7] = {};       // S1 .. S6 and S7 (the doubled factor flags)
};

inline constexpr uint32_t kStudFactorDraws = 7;   // factors 1-6, then the flag

// The number of rolls and the percent chance of each factor (index 6: the flag).
void ComputeStudFactorDraws(const StudFactorInputs& in, uint32_t* rolls, uint32_t* chances);

// A breeder's speed pulled toward the middle: a quarter of what lies above 80 or below 50 is kept.
uint32_t CompressStudSpeed(uint32_t speed);
// The speed step of a new breeder for the parents' factor-1 sum (0-4) and a draw of 0-99:
// positive n raises by RandomBelow(n), negative lowers by RandomBelow(-n).
int32_t GetStudSpeedStep(uint32_t factorSum, uint32_t draw);

// Fills registry entry `registryId` from racehorse `racehorse` and draws its inheritance factors.
void RegisterRetiredRacehorse(uint32_t registryId, uint32_t racehorse);
// Adjusts the stamina and speed of ability record `abilityId` from the parents of `registryId`.
void AdjustNewStudAbility(uint32_t registryId, uint32_t abilityId);
