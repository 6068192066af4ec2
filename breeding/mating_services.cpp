// The common-ancestor search, the pedigree summaries and the mating preview of a pair.
#include "breeding/mating_services.h"

#include "breeding/foal_inheritance.h"
#include "breeding/further_pedigree_effects.h"
#include "breeding/inbreeding_effects.h"
#include "database/entities/broodmare.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/stallion.h"
#include "framework/numbers.h"

namespace {

// The sum of the seven pedigree factors of a registry horse.
int32_t FactorSum(uint32_t id) {
    // Weight 1 leaves the factors as they are; callers multiply the sum by the weight of the
    // horse's place.
    int32_t record[7];
    WeighRegistryFactors(record, id, 1);
    return SumWeightedFactors(record);
}

// Odd places hold males and even ones females, except place 0, the horse the list starts from. On
// the stallion's side that is the stallion himself, hence the special case.
bool IsMaleSideIndex(uint32_t i) { return i == 0 || (i & 1) != 0; }

// Ids that differ by a multiple of 64 share a bit, as 6 and 70 do. Such a clash costs only a
// needless scan, since the ids themselves are compared afterwards.
uint64_t IdBit(uint16_t id) { return uint64_t{1} << (id & 63); }

}  // namespace

void BuildStallionSideList(uint32_t stallion, uint16_t* side) {
    BuildPedigree15(GetStallionRegistryId(stallion), GetStallionSireRegistryId(stallion),
                    GetStallionDamRegistryId(stallion), side);
}

void BuildBroodmareSideList(uint32_t broodmare, uint16_t* side) {
    BuildPedigree15(GetBroodmareRegistryId(broodmare), GetBroodmareSireRegistryId(broodmare),
                    GetBroodmareDamRegistryId(broodmare), side);
}

// Records each ancestor found on both sides once, with its blood share, in the order of the
// stallion's list. Males are sought only in the mare's odd places and females only in her even
// ones, which include the mare herself at place 0.
void SearchCommonAncestors(const uint16_t* stallionSide, const uint16_t* mareSide, const uint16_t* pairList,
                           CommonAncestorList* found) {
    *found = CommonAncestorList{};
    // A bit per id (its low six bits) of the mare's odd and even places: most of the stallion's
    // ancestors are not in her pedigree, and a clear bit says so without a scan.
    uint64_t onMareSide[2] = {0, 0};
    for (uint32_t j = 0; j < kSideListEntries; ++j) onMareSide[j & 1] |= IdBit(mareSide[j]);
    for (uint32_t i = 0; i < kSideListEntries; ++i) {
        const uint16_t x = stallionSide[i];
        bool known = false;
        for (uint32_t k = 0; k < found->count && !known; ++k) known = found->ancestor[k] == x;
        // An ancestor may stand several times in the stallion's pedigree; a second entry would
        // count the same horse twice.
        if (known) continue;
        const bool male = IsMaleSideIndex(i);
        if ((onMareSide[male ? 1 : 0] & IdBit(x)) == 0) continue;
        for (uint32_t j = male ? 1 : 0; j < kSideListEntries; j += 2) {
            if (mareSide[j] != x) continue;
            found->ancestor[found->count] = x;
            // The share is worked out over the whole pair list, so one match is enough and the
            // scan stops at the mare's first place.
            found->share[found->count] = GetAncestorBloodShare(pairList, x, male ? 0 : 1, 1);
            ++found->count;
            break;
        }
    }
}

void BuildRegistrySideList(uint32_t registryId, uint16_t* side) {
    BuildPedigree15(registryId, GetRegistrySire(registryId), GetRegistryDam(registryId), side);
}

// Returns the greatest blood share of a single common ancestor, 0 when there is none. Either
// output may be null, as in CheckMatingAllowed, which needs only the number.
uint32_t FindCommonAncestors(uint32_t broodmare, uint32_t stallion, uint16_t* pairList,
                             CommonAncestorList* list) {
    uint16_t a[kSideListEntries];
    uint16_t b[kSideListEntries];
    uint16_t pair[kPairListEntries];
    BuildStallionSideList(stallion, a);
    BuildBroodmareSideList(broodmare, b);
    BuildPairList(GetStallionRegistryId(stallion), GetBroodmareRegistryId(broodmare), pair);
    return SearchPairForCommonAncestors(a, b, pair, pairList, list);
}

uint32_t SearchPairForCommonAncestors(const uint16_t* stallionSide, const uint16_t* mareSide, const uint16_t* pairList,
                                      uint16_t* pairOut, CommonAncestorList* listOut) {
    CommonAncestorList found;
    SearchCommonAncestors(stallionSide, mareSide, pairList, &found);
    uint32_t best = 0;
    // Shares are compared and not added up: 1250 and 2500 give 2500.
    for (uint32_t k = 0; k < found.count; ++k) best = MaxUint(best, found.share[k]);
    if (pairOut != nullptr) {
        for (uint32_t i = 0; i < kPairListEntries; ++i) pairOut[i] = pairList[i];
    }
    if (listOut != nullptr) *listOut = found;
    return best;
}

void BuildPairList(uint32_t sireRegistry, uint32_t damRegistry, uint16_t* pairList) {
    // A failed build overwrites the whole list with the none id, so that later steps do not read
    // uninitialised entries.
    if (BuildAncestorList(sireRegistry, damRegistry, pairList, 1) == 0) {
        for (uint32_t i = 0; i < kPairListEntries; ++i) pairList[i] = static_cast<uint16_t>(kRegistryNone);
    }
}

// The result comes back both by value and through `summary`, which may be null; a null side list
// gives the default summary.
PedigreeSummary SummarizePairPedigree(PedigreeSummary* summary, const uint16_t* sideList) {
    PedigreeSummary s;
    if (sideList != nullptr) {
        // With factor sums of 5, 4, 3 and 2 at places 0, 1, 3 and 4 this gives 20 + 12 + 6 + 4 =
        // 42.
        s.weightedSum = 4 * FactorSum(sideList[0]) + 3 * FactorSum(sideList[1]) + 2 * FactorSum(sideList[3]) +
                        2 * FactorSum(sideList[4]);
        s.grandparentTotal = 2 * (FactorSum(sideList[3]) + FactorSum(sideList[4]) + FactorSum(sideList[5]) +
                                  FactorSum(sideList[6]));
        s.grandSireValue = 2 * FactorSum(sideList[3]);
    }
    if (summary != nullptr) *summary = s;
    return s;
}

// Has to run before EvaluateMating, which takes the weights of both parents from the side totals
// stored here. Each side starts at a parent, so its grandparents are the foal's
// great-grandparents, which is why the field names shift by a generation.
void InitMatingResult(MatingResult* result, const PedigreeSummary& stallionSide, const PedigreeSummary& mareSide) {
    if (result == nullptr) return;
    result->sireSideTotal = static_cast<uint32_t>(stallionSide.weightedSum);
    result->damSideTotal = static_cast<uint32_t>(mareSide.weightedSum);
    result->sireGreatGrandsire = static_cast<uint32_t>(stallionSide.grandSireValue);
    result->damGreatGrandsire = static_cast<uint32_t>(mareSide.grandSireValue);
    result->greatGrandparentTotal =
        static_cast<uint32_t>(stallionSide.grandparentTotal + mareSide.grandparentTotal);
}

void EvaluateMating(MatingResult* result, uint32_t stallion, uint32_t broodmare, const uint16_t* pairList,
                    const CommonAncestorList* list) {
    if (result == nullptr) return;
    ParentInfo sire, dam;
    FillMatingParents(&sire, &dam, stallion, broodmare);
    EvaluateMatingOfParents(result, sire, dam, pairList, list);
}

// Applies the effects in a fixed order, each step working on what the earlier ones left in
// `effects`. The parents are taken by value, so setting their weights does not touch the caller's
// copies.
void EvaluateMatingOfParents(MatingResult* result, ParentInfo sire, ParentInfo dam, const uint16_t* pairList,
                             const CommonAncestorList* list) {
    if (result == nullptr) return;
    const uint32_t stallion = sire.id, broodmare = dam.id;
    // The preview runs the birth's steps on a scratch sheet: only the result and the generator's
    // state change.
    FoalSheet scratch;
    MatingEffects effects;
    // The added 1 keeps a side with a total of 0 in play: totals of 42 and 0 give weights of 43
    // and 1.
    sire.weight = result->sireSideTotal + 1;
    dam.weight = result->damSideTotal + 1;
    InheritBaseAbilities(&scratch, sire, dam, result);
    // The inherited speed and stamina are the starting point that the later effects change; both
    // are written back to the result at the end.
    effects.speed = result->speed;
    effects.stamina = result->stamina;

    ApplyLineShareEffect(&scratch, &effects, stallion, broodmare, &result->lineShare);
    const uint32_t crossed = ApplyLineCross(&scratch, &effects, stallion, broodmare, &result->lineCross);
    uint16_t ownPair[kPairListEntries];
    // The list built here lives in this function's own array because it is needed twice, by the
    // inbreeding search and by the further pedigree effects.
    if (pairList == nullptr) {
        BuildPairList(sire.registryId, dam.registryId, ownPair);
        pairList = ownPair;
    }
    // Common ancestors already found by the caller are used directly; without them they are sought
    // in the pair list. The outcome of the line cross goes into both ways.
    const uint32_t applied = list != nullptr ? ApplyListedInbreeding(&scratch, &effects, crossed, *list)
                                             : FindFoalInbreeding(&scratch, &effects, pairList, crossed);
    // The outcross bonus is the counterpart of inbreeding, so a pairing gets it only when the step
    // above applied nothing.
    if (applied == 0) ApplyOutcrossBonus(&scratch, &effects);

    const FurtherEffectCodes codes = ApplyFurtherPedigreeEffects(&scratch, &effects, pairList, sire, dam,
                                                                 GetBroodmareRanch(broodmare), 1, result);
    result->provenPairs = codes.provenPairs;
    result->lineVariety = codes.lineVariety;
    result->damSireEffect = codes.damSireEffect;
    result->specialCombination = codes.specialCombination;

    // Copied last, because the further pedigree effects may still change these values.
    result->inbreeding = effects.inbreeding;
    result->speed = effects.speed;
    result->stamina = effects.stamina;
    result->soundness = effects.soundness;
    result->potential = effects.potential;
}

MatingResult PreviewMating(uint32_t stallion, uint32_t broodmare) {
    MatingResult result;
    uint16_t pairs[kPairListEntries];
    CommonAncestorList common;
    // Gives both the pair list and the common ancestors to the evaluation, which then need not
    // build or search them a second time.
    FindCommonAncestors(broodmare, stallion, pairs, &common);
    uint16_t side[kSideListEntries];
    PedigreeSummary stallionSide, mareSide;
    // One array serves both sides, so the stallion's summary must be finished before the mare's
    // list overwrites it.
    BuildStallionSideList(stallion, side);
    SummarizePairPedigree(&stallionSide, side);
    BuildBroodmareSideList(broodmare, side);
    SummarizePairPedigree(&mareSide, side);
    InitMatingResult(&result, stallionSide, mareSide);
    EvaluateMating(&result, stallion, broodmare, pairs, &common);
    return result;
}
