// The mating preview the database's learning rules read: the common-ancestor search of a pair, the
// pedigree summaries of its two sides and the preview of what the pair would give.
#pragma once

#include <cstdint>

#include "breeding/foal_sheet.h"

// The pedigree values of one side list (the horse, its parents and grandparents), which are the
// foal's side totals and great-grandparent values.
struct PedigreeSummary {
    int32_t weightedSum = 0;        // 4 F(horse) + 3 F(sire) + 2 F(sire's sire) + 2 F(sire's dam)
    int32_t grandparentTotal = 0;   // 2 x the four grandparents' factor sums
    int32_t grandSireValue = 0;     // 2 F(sire's sire)
};

// The preview of a pairing. The first five values are the mating effects: inbreeding, speed,
// stamina, soundness, potential.
struct MatingResult {
    uint32_t inbreeding = 0;
    uint32_t speed = 0;
    uint32_t stamina = 0;
    uint32_t soundness = 0;
    uint32_t potential = 0;
    uint32_t specialCombination = 0;
    uint32_t provenPairs = 0;
    uint32_t lineShare = 0;
    uint32_t lineVariety = 0;
    uint32_t lineCross = 0;
    uint32_t damSireEffect = 0;
    uint32_t sireSideTotal = 0;
    uint32_t damSideTotal = 0;
    uint32_t sireGreatGrandsire = 0;
    uint32_t damGreatGrandsire = 0;
    uint32_t greatGrandparentTotal = 0;
};

// The ancestors common to both sides of a pair, in the order the search found them.
struct CommonAncestorList {
    uint32_t count = 0;
    uint32_t share[30] = {};      // blood shares in 1/100 %
    uint16_t ancestor[30] = {};   // registry ids
};

inline constexpr uint32_t kPairListEntries = 30;
inline constexpr uint32_t kSideListEntries = 15;

// The side list of a stallion or a broodmare (or of any registry horse): its registry id, then its
// 14 ancestors (all 20000 when it lacks a parent).
void BuildStallionSideList(uint32_t stallion, uint16_t* side);
void BuildBroodmareSideList(uint32_t broodmare, uint16_t* side);
void BuildRegistrySideList(uint32_t registryId, uint16_t* side);
// The 30-entry pair list of four generations over a sire and a dam (registry ids); every entry is
// 20000 when either id is none.
void BuildPairList(uint32_t sireRegistry, uint32_t damRegistry, uint16_t* pairList);

// The search that the births and the preview share: each entry of the stallion's side list that
// stands on the mare's side among the ancestors of its sex (the stallion himself and the odd
// entries are male, the even entries from 2 on female), once, in the order of the stallion's list,
// with its blood share in the pair list. Missing ancestors (20000) on both sides are found with
// share 0.
void SearchCommonAncestors(const uint16_t* stallionSide, const uint16_t* mareSide, const uint16_t* pairList,
                           CommonAncestorList* found);

// The search over a pair list built beforehand: the highest blood share found (0 when none); the
// pair list and the common ancestors are copied out when asked for.
uint32_t SearchPairForCommonAncestors(const uint16_t* stallionSide, const uint16_t* mareSide, const uint16_t* pairList,
                                      uint16_t* pairOut, CommonAncestorList* listOut);

// The highest blood share of an ancestor common to the broodmare's and the stallion's sides (0 when
// none). Fills the 30-entry pair list and the common-ancestor list when they are given.
uint32_t FindCommonAncestors(uint32_t broodmare, uint32_t stallion, uint16_t* pairList,
                             CommonAncestorList* list);
// Fills the summary of a 15-entry side list and returns it.
PedigreeSummary SummarizePairPedigree(PedigreeSummary* summary, const uint16_t* sideList);
// Sets the five summary fields of the result from the two sides' summaries.
void InitMatingResult(MatingResult* result, const PedigreeSummary& stallionSide,
                      const PedigreeSummary& mareSide);
// The preview of a pairing: runs the birth's inheritance of speed and stamina and the pedigree
// effects on a scratch sheet and fills the result's effects and codes (the summary fields must be set
// by InitMatingResult first). The common ancestors are `list` when given, else searched in the pair
// list (built when that is null too). Draws random numbers like a birth.
void EvaluateMating(MatingResult* result, uint32_t stallion, uint32_t broodmare, const uint16_t* pairList,
                    const CommonAncestorList* list);
// The same with both parents as FillMatingParents reads them, for a pass that keeps them.
void EvaluateMatingOfParents(MatingResult* result, ParentInfo sire, ParentInfo dam, const uint16_t* pairList,
                             const CommonAncestorList* list);
// The whole preview of a pairing: the common ancestors, both sides' summaries, then EvaluateMating.
MatingResult PreviewMating(uint32_t stallion, uint32_t broodmare);
