// The further pedigree effects of a pairing, after inbreeding and the line cross: proven line
// pairs, the great-grandparents' lines, the dam's sire, plain parents, the sire with the dam's sire,
// special combinations, the ranch manager and the risks of inbreeding; and the sequence in which a
// birth and the mating preview run them. Each step changes the sheet at random and the effect
// record by fixed amounts; the sheet's trait parts stay within 0-3, speed, stamina and the growth
// reserve within 0-100 and the surface within 0-2, the effects within 0-100 (inbreeding 0-7).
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

// ---- The eight steps, in the order they run ---------------------------------------------------------

// The sire's line proven with the dam's, then also with her dam's and her granddam's lines: code 1-3
// for the length of the run; the granddam's line alone gives a smaller bonus and code 0.
void ApplyProvenLinePairs(FoalSheet* sheet, MatingEffects* effects, const uint16_t* pairList, uint32_t* code);
// The spread of parent lines among the eight great-grandparents: five or fewer cost soundness and
// give code 0; more give code 1 and one of the four ancestor patterns (b, c and d from `preview`
// when given, else from the pair list's factors).
void ApplyThirdGenerationLineTest(FoalSheet* sheet, MatingEffects* effects, const uint16_t* pairList, uint32_t* code,
                                  const MatingResult* preview);
// A great-grandsire whose factors outweigh the other great-grandparents', with n the number of
// distinct parent lines among them (8, else the row of 6 and 7).
void ApplyDominantAncestor(FoalSheet* sheet, MatingEffects* effects, uint32_t ancestor, uint32_t n);
// The dam's sire of a suitable set of factors; 1 when it applied, else 0.
uint32_t ApplyDamSireFactors(FoalSheet* sheet, MatingEffects* effects, uint32_t broodmare);
// Parents and their dams without factors, with one of the flags set: the factors of the sire's sire
// (k = 3) and of the sire's dam's sire (k = 1) come through.
void ApplyPlainParentsEffect(FoalSheet* sheet, MatingEffects* effects, const ParentInfo& sire, const ParentInfo& dam,
                             uint32_t lineTestFlag, uint32_t damSireFlag);
// One ancestor's factors, weighed by k.
void ApplyAncestorFactors(FoalSheet* sheet, MatingEffects* effects, uint32_t ancestor, uint32_t k);
// The class of a factor pair (p, q): 0 neither set, 1 only p, 2 only q, 3 both.
uint32_t ClassifyFactorPair(uint32_t p, uint32_t q);
void ApplySireDamSireCombination(FoalSheet* sheet, MatingEffects* effects, const ParentInfo& sire,
                                 const ParentInfo& dam, uint32_t lineTestFlag, uint32_t damSireFlag);
// The first of the five special combinations of stallion and mare that fits (0 none). With
// `anyOwner` 0 it applies only to a foal of the player's.
uint32_t ApplySpecialCombinations(FoalSheet* sheet, MatingEffects* effects, const ParentInfo& sire,
                                  const ParentInfo& dam, uint32_t anyOwner);
// The skill of the person of the dam's ranch turns potential into speed.
void ApplyManagerEffect(FoalSheet* sheet, MatingEffects* effects, uint32_t damRanch);
// Each risk of inbreeding is drawn with 10 percent per inbreeding point.
void ApplyInbreedingRisks(FoalSheet* sheet, MatingEffects* effects);
