// The common-ancestor search, the pedigree summaries and the mating preview of a pair.
#include "breeding/mating_services.h"

#include "database/broodmare.h"
#include "database/pedigree_registry.h"
#include "database/stallion.h"
#include "framework/numbers.h"

namespace {

// The sum of the seven pedigree factors of a registry horse.
int32_t FactorSum(uint32_t id) {
    int32_t record[7];
    WeighRegistryFactors(record, id, 1);
    return SumWeightedFactors(record);
}

bool IsMaleSideIndex(uint32_t i) { return i == 0 || (i & 1) != 0; }

uint32_t AddCapped(uint32_t value, uint32_t amount, uint32_t cap) { return AddWithCap(value, amount, cap); }

// The effect part of one inbred ancestor: what the preview expects of the foal.
void ApplyInbreedingToResult(MatingResult* r, uint32_t ancestor, uint32_t share) {
    const uint32_t m = share == 1875 ? 2 : 1;
    const uint32_t f1 = GetRegistryFactor1(ancestor);
    const uint32_t f2 = GetRegistryFactor2(ancestor);
    r->speed = AddCapped(r->speed, m * (f1 + f2), 100);
    r->stamina = AddCapped(r->stamina, 3 * m * f2, 100);
    r->stamina = SubtractToZero(r->stamina, 3 * m * f1);
    if (share > 1875) {
        r->potential = AddCapped(r->potential, 1, 100);
        r->soundness = SubtractToZero(r->soundness, 3);
        r->inbreeding = AddCapped(r->inbreeding, 3, 7);
    } else if (share == 1875) {
        r->potential = AddCapped(r->potential, 2, 100);
        r->inbreeding = AddCapped(r->inbreeding, 2, 7);
    } else {
        r->potential = AddCapped(r->potential, 1, 100);
        r->inbreeding = AddCapped(r->inbreeding, 1, 7);
    }
}

}  // namespace

void BuildStallionSideList(uint32_t stallion, uint16_t* side) {
    BuildPedigree15(GetStallionRegistryId(stallion), GetStallionSireRegistryId(stallion),
                    GetStallionDamRegistryId(stallion), side);
}

void BuildBroodmareSideList(uint32_t broodmare, uint16_t* side) {
    BuildPedigree15(GetBroodmareRegistryId(broodmare), GetBroodmareSireRegistryId(broodmare),
                    GetBroodmareDamRegistryId(broodmare), side);
}

uint32_t FindCommonAncestors(uint32_t broodmare, uint32_t stallion, uint16_t* pairList,
                             CommonAncestorList* list) {
    uint16_t a[kSideListEntries];
    uint16_t b[kSideListEntries];
    uint16_t pair[kPairListEntries];
    BuildStallionSideList(stallion, a);
    BuildBroodmareSideList(broodmare, b);
    if (BuildAncestorList(GetStallionRegistryId(stallion), GetBroodmareRegistryId(broodmare), pair, 1) == 0) {
        for (uint32_t i = 0; i < kPairListEntries; ++i) pair[i] = static_cast<uint16_t>(kRegistryNone);
    }
    CommonAncestorList found;
    for (uint32_t i = 0; i < kSideListEntries; ++i) {
        const uint16_t x = a[i];
        bool known = false;
        for (uint32_t k = 0; k < found.count && !known; ++k) known = found.ancestor[k] == x;
        if (known) continue;
        const bool male = IsMaleSideIndex(i);
        for (uint32_t j = male ? 1 : 0; j < kSideListEntries; j += 2) {
            if (b[j] != x) continue;
            found.ancestor[found.count] = x;
            found.share[found.count] = GetAncestorBloodShare(pair, x, male ? 0 : 1, 1);
            ++found.count;
            break;
        }
    }
    uint32_t best = 0;
    for (uint32_t k = 0; k < found.count; ++k) best = MaxUint(best, found.share[k]);
    if (pairList != nullptr) {
        for (uint32_t i = 0; i < kPairListEntries; ++i) pairList[i] = pair[i];
    }
    if (list != nullptr) *list = found;
    return best;
}

PedigreeSummary SummarizePairPedigree(PedigreeSummary* summary, const uint16_t* sideList) {
    PedigreeSummary s;
    if (sideList != nullptr) {
        s.weightedSum = 4 * FactorSum(sideList[0]) + 3 * FactorSum(sideList[1]) + 2 * FactorSum(sideList[3]) +
                        2 * FactorSum(sideList[4]);
        s.grandparentTotal = 2 * (FactorSum(sideList[3]) + FactorSum(sideList[4]) + FactorSum(sideList[5]) +
                                  FactorSum(sideList[6]));
        s.grandSireValue = 2 * FactorSum(sideList[3]);
    }
    if (summary != nullptr) *summary = s;
    return s;
}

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
    (void)pairList;
    result->inbreeding = 0;
    result->soundness = 5;
    result->potential = 5;
    // The expected abilities of the foal: the parents' middle, before the pedigree's effects.
    result->speed = (GetStallionSpeed(stallion) + GetBroodmareSpeed(broodmare)) / 2;
    result->stamina = (GetStallionStamina(stallion) + GetBroodmareStamina(broodmare)) / 2;
    CommonAncestorList own;
    if (list == nullptr) {
        FindCommonAncestors(broodmare, stallion, nullptr, &own);
        list = &own;
    }
    bool applied = false;
    for (uint32_t k = 0; k < list->count && k < 30; ++k) {
        if (list->share[k] == 0) continue;
        ApplyInbreedingToResult(result, list->ancestor[k], list->share[k]);
        applied = true;
    }
    if (!applied) {
        // An outcross: sound, with a little more potential.
        result->potential = AddCapped(result->potential, 1, 100);
        result->soundness = AddCapped(result->soundness, 1, 100);
    }
}
