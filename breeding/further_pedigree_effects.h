// The further pedigree effects of a pairing, after inbreeding and the line cross: proven line
// pairs, the great-grandparents' lines, the dam's sire, plain parents, the sire with the dam's sire,
// special combinations, the ranch manager and the risks of inbreeding; and the sequence in which a
// birth and the mating preview run them.
#pragma once

#include <cstdint>

#include "breeding/foal_sheet.h"

struct MatingResult;

// The result codes of the further steps, which the preview stores.
struct FurtherEffectCodes {
    uint32_t provenPairs = 0;          // 0-3
    uint32_t lineVariety = 0;          // 0 or 1
    uint32_t damSireEffect = 0;        // 0 or 1
    uint32_t specialCombination = 0;   // 0-5
};

// Runs the eight steps in order. `anyOwner` is 1 in the preview (special combinations for every
// pairing) and 0 at a birth (only for the player's foals); `preview` gives the great-grandparent
// values in the preview and is null at a birth.
FurtherEffectCodes ApplyFurtherPedigreeEffects(FoalSheet* sheet, MatingEffects* effects, const uint16_t* pairList,
                                               const ParentInfo& sire, const ParentInfo& dam, uint32_t damRanch,
                                               uint32_t anyOwner, const MatingResult* preview);

// The eight steps, in the order they run.
void ApplyProvenLinePairs(FoalSheet* sheet, MatingEffects* effects, const uint16_t* pairList, uint32_t* code);
void ApplyThirdGenerationLineTest(FoalSheet* sheet, MatingEffects* effects, const uint16_t* pairList, uint32_t* code,
                                  const MatingResult* preview);
uint32_t ApplyDamSireFactors(FoalSheet* sheet, MatingEffects* effects, uint32_t broodmare);
void ApplyPlainParentsEffect(FoalSheet* sheet, MatingEffects* effects, const ParentInfo& sire, const ParentInfo& dam,
                             uint32_t lineTestFlag, uint32_t damSireFlag);
void ApplySireDamSireCombination(FoalSheet* sheet, MatingEffects* effects, const ParentInfo& sire,
                                 const ParentInfo& dam, uint32_t lineTestFlag, uint32_t damSireFlag);
uint32_t ApplySpecialCombinations(FoalSheet* sheet, MatingEffects* effects, const ParentInfo& sire,
                                  const ParentInfo& dam, uint32_t anyOwner);
void ApplyManagerEffect(FoalSheet* sheet, MatingEffects* effects, uint32_t damRanch);
void ApplyInbreedingRisks(FoalSheet* sheet, MatingEffects* effects);
