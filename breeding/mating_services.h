// The mating preview the database's learning rules read: the common-ancestor search of a pair, the
// pedigree summaries of its two sides and the preview of what the pair would give.
#pragma once

#include <cstdint>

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

// The side list of a stallion or a broodmare: its registry id, then its 14 ancestors.
void BuildStallionSideList(uint32_t stallion, uint16_t* side);
void BuildBroodmareSideList(uint32_t broodmare, uint16_t* side);

// The highest blood share of an ancestor common to the broodmare's and the stallion's sides (0 when
// none). Fills the 30-entry pair list and the common-ancestor list when they are given.
uint32_t FindCommonAncestors(uint32_t broodmare, uint32_t stallion, uint16_t* pairList,
                             CommonAncestorList* list);
// Fills the summary of a 15-entry side list and returns it.
PedigreeSummary SummarizePairPedigree(PedigreeSummary* summary, const uint16_t* sideList);
// Sets the five summary fields of the result from the two sides' summaries.
void InitMatingResult(MatingResult* result, const PedigreeSummary& stallionSide,
                      const PedigreeSummary& mareSide);
// Fills the five mating effects of the result for the pair (the summary fields stay as set).
void EvaluateMating(MatingResult* result, uint32_t stallion, uint32_t broodmare, const uint16_t* pairList,
                    const CommonAncestorList* list);
