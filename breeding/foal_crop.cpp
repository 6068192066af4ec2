// The year's crop after the births. The working lists are sized from the crop itself, so that a
// crop of any size, all of it in one region, is balanced whole.
#include "breeding/foal_crop.h"

#include <vector>

#include "database/entities/ability.h"
#include "database/entities/young_horse.h"
#include "framework/app.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"

namespace {

constexpr uint32_t kRegions = 3;   // 0 domestic, 1 the American and 2 the European stud ranches
constexpr uint32_t kStaminaTargets[kRegions] = {50, 45, 55};
constexpr uint32_t kFoalCropValueCap = 100;
constexpr uint32_t kFoalCropTraitCap = 3;
// The balanced average of a trait part, in tenths.
constexpr uint32_t kTraitMiddle = 15;

// The nine balanced trait parts, in the order they are nudged.
struct TraitAccess {
    uint32_t (*get)(uint32_t id);
    void (*set)(uint32_t id, uint32_t value);
};
constexpr TraitAccess kBalancedTraits[] = {
    {GetYoungHorseHealth2, SetYoungHorseHealth2},           {GetYoungHorseHealth1, SetYoungHorseHealth1},
    {GetYoungHorseFlexibility2, SetYoungHorseFlexibility2}, {GetYoungHorseGuts1, SetYoungHorseGuts1},
    {GetYoungHorseGuts2, SetYoungHorseGuts2},               {GetYoungHorseFlexibility1, SetYoungHorseFlexibility1},
    {GetYoungHorseTemper2, SetYoungHorseTemper2},           {GetYoungHorseTemper1, SetYoungHorseTemper1},
    {GetYoungHorseGrowthPersistence, SetYoungHorseGrowthPersistence},
};
constexpr uint32_t kBalancedTraitCount = sizeof kBalancedTraits / sizeof kBalancedTraits[0];

// The speed bands: cumulative percent of a region's group, and the base and range of the new speed
// at home and abroad.
constexpr uint32_t kSpeedBands = 7;
constexpr uint32_t kBandPercent[kSpeedBands] = {1, 5, 15, 30, 50, 75, 100};
struct BandRow {
    uint32_t base[kSpeedBands];
    uint32_t range[kSpeedBands];
};
constexpr BandRow kDomesticBands = {{70, 65, 60, 55, 50, 45, 40}, {4, 6, 6, 6, 6, 6, 6}};
constexpr BandRow kOverseasBands = {{73, 70, 68, 65, 62, 60, 50}, {4, 4, 4, 4, 5, 6, 11}};

constexpr uint32_t kGrowthTypes = 4;

uint32_t FoalCropDraw(uint32_t n) { return RandomBelow(static_cast<uint16_t>(MinUint(n, 0xFFFF))); }

template <typename Fn>
void ForEachFoal(const uint16_t* crop, Fn fn) {
    if (crop == nullptr) return;
    for (uint32_t i = 0; i < kYoungHorseNone && crop[i] < kYoungHorseNone; ++i) fn(crop[i]);
}

uint32_t RegionOf(uint32_t foal) { return MinUint(GetYoungHorseStudRegion(foal), kRegions - 1); }

// One region's foals with their speeds, in crop order.
struct SpeedList {
    std::vector<uint16_t> ids;
    std::vector<uint32_t> speeds;

    void Add(uint32_t foal) {
        ids.push_back(static_cast<uint16_t>(foal));
        speeds.push_back(GetYoungHorseSpeed(foal));
    }
    // Stable: foals of equal speed keep their crop order. Direction 0 fastest first, 1 slowest first.
    void Sort(int direction) {
        MergeSortArrays<uint32_t, uint16_t, uint32_t>(speeds.data(), ids.data(), nullptr,
                                                      static_cast<int32_t>(ids.size()), direction, CompareKeys, 0);
    }
};

void NudgeFoalStamina(uint32_t foal, uint32_t average, uint32_t target) {
    const uint32_t stamina = GetYoungHorseStamina(foal);
    if (average > target) {
        SetYoungHorseStamina(foal, SubtractToZero(stamina, FoalCropDraw(average - target)));
    } else if (average < target) {
        SetYoungHorseStamina(foal, AddWithCap(stamina, FoalCropDraw(target - average), kFoalCropValueCap));
    }
}

void NudgeFoalTraits(uint32_t foal, const uint32_t (&sums)[kBalancedTraitCount], uint32_t cropCount) {
    for (uint32_t t = 0; t < kBalancedTraitCount; ++t) {
        const uint32_t tenths = sums[t] * 10 / cropCount;
        const uint32_t value = kBalancedTraits[t].get(foal);
        if (tenths > kTraitMiddle) {
            if (ChancePercent(MinUint(100, 10 * tenths - 10 * kTraitMiddle)))
                kBalancedTraits[t].set(foal, SubtractToZero(value, 1));
        } else if (tenths < kTraitMiddle) {
            if (ChancePercent(MinUint(100, 10 * kTraitMiddle - 10 * tenths)))
                kBalancedTraits[t].set(foal, MinUint(kFoalCropTraitCap, value + 1));
        }
    }
}

// One region's group, fastest first: each place takes the band the running index points at; the
// index moves up one band before the place that equals the current band's threshold.
void DealSpeedBands(SpeedList& group, const BandRow& row) {
    const uint32_t count = static_cast<uint32_t>(group.ids.size());
    uint32_t thresholds[kSpeedBands];
    for (uint32_t b = 0; b < kSpeedBands; ++b) thresholds[b] = PercentOf(count, kBandPercent[b]);
    uint32_t band = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (band + 1 < kSpeedBands && i == thresholds[band]) ++band;
        SetYoungHorseSpeed(group.ids[i], row.base[band] + FoalCropDraw(row.range[band]));
    }
}

// Gives the first n of a type's foals, shuffled, another type.
void MoveGrowthType(std::vector<uint16_t>& foals, uint32_t n, uint32_t newType) {
    const uint32_t count = static_cast<uint32_t>(foals.size());
    ShuffleUint16(foals.data(), count, count);
    for (uint32_t i = 0; i < n && i < count; ++i) SetYoungHorseGrowthType(foals[i], newType);
}

// The lists and counts are those of the types before the step: a foal moved by one rule stays in
// its first type's list for the rules after it.
void BalanceRegionGrowthTypes(std::vector<uint16_t> (&byType)[kGrowthTypes], uint32_t regionCount) {
    const uint32_t t30 = regionCount * 30 / 100, t40 = regionCount * 40 / 100, n = regionCount * 10 / 100;
    uint32_t c[kGrowthTypes];
    for (uint32_t t = 0; t < kGrowthTypes; ++t) c[t] = static_cast<uint32_t>(byType[t].size());
    if (c[0] > t30) MoveGrowthType(byType[0], n, 1);
    if (c[1] > t40) MoveGrowthType(byType[1], n, c[0] < n ? 0 : 2);
    if (c[2] > t40) MoveGrowthType(byType[2], n, c[3] < n ? 3 : 1);
    if (c[3] > t30) MoveGrowthType(byType[3], n, 2);
}

}  // namespace

void BalanceCropStaminaAndTraits(const uint16_t* crop) {
    uint32_t counts[kRegions] = {}, staminaSums[kRegions] = {}, traitSums[kBalancedTraitCount] = {};
    uint32_t cropCount = 0;
    ForEachFoal(crop, [&](uint32_t foal) {
        const uint32_t region = RegionOf(foal);
        ++counts[region];
        staminaSums[region] += GetYoungHorseStamina(foal);
        for (uint32_t t = 0; t < kBalancedTraitCount; ++t) traitSums[t] += kBalancedTraits[t].get(foal);
        ++cropCount;
    });
    if (cropCount == 0) return;
    ForEachFoal(crop, [&](uint32_t foal) {
        if (IsPlayerYoungHorse(foal)) return;
        const uint32_t region = RegionOf(foal);
        NudgeFoalStamina(foal, staminaSums[region] / counts[region], kStaminaTargets[region]);
    });
    ForEachFoal(crop, [&](uint32_t foal) { NudgeFoalTraits(foal, traitSums, cropCount); });
}

void BalanceCropSpeed(const uint16_t* crop) {
    SpeedList groups[kRegions];
    ForEachFoal(crop, [&](uint32_t foal) {
        if (!IsPlayerYoungHorse(foal)) groups[RegionOf(foal)].Add(foal);
    });
    for (uint32_t region = 0; region < kRegions; ++region) {
        if (groups[region].ids.empty()) continue;
        groups[region].Sort(0);
        DealSpeedBands(groups[region], region == 0 ? kDomesticBands : kOverseasBands);
    }
}

void BalanceCropGrowthTypes(const uint16_t* crop) {
    std::vector<uint16_t> byType[kRegions][kGrowthTypes];
    uint32_t counts[kRegions] = {};
    ForEachFoal(crop, [&](uint32_t foal) {
        const uint32_t region = RegionOf(foal);
        byType[region][MinUint(GetYoungHorseGrowthType(foal), kGrowthTypes - 1)].push_back(static_cast<uint16_t>(foal));
        ++counts[region];
    });
    for (uint32_t region = 0; region < kRegions; ++region) {
        if (counts[region] > 0) BalanceRegionGrowthTypes(byType[region], counts[region]);
    }
}

void RecomputeCropDistances(const uint16_t* crop) {
    ForEachFoal(crop, [](uint32_t foal) { RecomputeAbilityDistance(GetYoungHorseAbilityId(foal)); });
}

void DealCropStrengthAndSex(const uint16_t* crop) {
    SpeedList groups[kRegions];
    ForEachFoal(crop, [&](uint32_t foal) {
        const uint32_t strength = FoalCropDraw(GetYoungHorseTemper2(foal) + 1) + 40 - 5 * MinUint(GetYoungHorseGrowthType(foal), 3);
        SetYoungHorseStrength(foal, strength);
        groups[RegionOf(foal)].Add(foal);
    });
    const uint32_t first = FoalCropDraw(2);
    for (SpeedList& group : groups) {
        group.Sort(1);
        for (uint32_t i = 0; i < group.ids.size(); ++i) SetYoungHorseSex(group.ids[i], i % 2 != first ? 1 : 0);
    }
}
