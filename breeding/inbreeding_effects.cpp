// Inbreeding, line crosses, the line's share of the stud region and the outcross bonus.
#include "breeding/inbreeding_effects.h"

#include "database/entities/broodmare.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/rules/sire_line_shares.h"
#include "framework/numbers.h"

namespace {

// The effects' inbreeding value stops here: two ancestors with shares above 1875 bring it from 0
// to 6, and a third brings it to 7, not 9.
constexpr uint32_t kInbreedingCap = 7;
constexpr uint32_t kValueCap = 100;
constexpr uint32_t kTraitCap = 3;

// A random draw below n. The clamp comes before the narrowing cast, because 65536 cast to 16 bits
// would turn into 0.
uint32_t InbreedingEffectsDraw(uint32_t n) { return RandomBelow(static_cast<uint16_t>(MinUint(n, 0xFFFF))); }

// Adds to or takes from an effect (inbreeding and soundness included), within 0-cap.
uint32_t Shift(uint32_t value, int32_t amount, uint32_t cap = kValueCap) {
    // The sign picks the direction, and the cap matters only when adding. A fall stops at 0, so 2
    // shifted by -3 gives 0 and does not wrap round.
    return amount >= 0 ? AddWithCap(value, static_cast<uint32_t>(amount), cap)
                       : SubtractToZero(value, static_cast<uint32_t>(-amount));
}

// One row of the line-cross table: the sheet's draw (RandomBelow(range) + base) and the effects'
// nominal amount for the stallion lines of kinds 1 and 2, and the effects of the other kinds.
struct CrossRow {
    uint32_t range;
    uint32_t base;
    // In each row below, this equals the highest possible draw, base + range - 1. The first row
    // draws 6 to 16 and records 16, so a change to range or base needs a matching change here.
    uint32_t nominal;
    uint32_t potential;
    // Signed, unlike the other fields, because the two weaker rows take soundness away.
    int32_t soundness;
    uint32_t inbreeding;
};
constexpr CrossRow kCrossClass2 = {11, 6, 16, 12, 6, 1};
constexpr CrossRow kCrossClass1 = {7, 4, 10, 6, 2, 1};
constexpr CrossRow kCrossSameLine = {5, 4, 8, 3, -3, 2};
constexpr CrossRow kCrossSameParent = {3, 3, 5, 1, -1, 1};

// Column 1 trades stamina for speed and column 2 raises both; for these two the sheet gets random
// amounts and the effects the nominal one. Any other column leaves the sheet alone and makes no
// draw.
void ApplyCrossRow(FoalSheet* sheet, MatingEffects* effects, const CrossRow& row, uint32_t column) {
    if (column == 1) {
        // Speed at the cost of stamina.
        sheet->speed = AddWithCap(sheet->speed, InbreedingEffectsDraw(row.range) + row.base, kValueCap);
        // A second draw, independent of the one for speed, so the stamina lost can differ from the
        // speed gained.
        sheet->stamina = SubtractToZero(sheet->stamina, InbreedingEffectsDraw(row.range) + row.base);
        effects->speed = AddWithCap(effects->speed, row.nominal, kValueCap);
        effects->stamina = SubtractToZero(effects->stamina, row.nominal);
    } else if (column == 2) {
        sheet->speed = AddWithCap(sheet->speed, InbreedingEffectsDraw(row.range) + row.base, kValueCap);
        sheet->stamina = AddWithCap(sheet->stamina, InbreedingEffectsDraw(row.range) + row.base, kValueCap);
        effects->speed = AddWithCap(effects->speed, row.nominal, kValueCap);
        effects->stamina = AddWithCap(effects->stamina, row.nominal, kValueCap);
    } else {
        effects->potential = AddWithCap(effects->potential, row.potential, kValueCap);
        effects->soundness = Shift(effects->soundness, row.soundness);
        effects->inbreeding = AddWithCap(effects->inbreeding, row.inbreeding, kInbreedingCap);
    }
}

}  // namespace

void ApplyInbreedingEffect(FoalSheet* sheet, MatingEffects* effects, uint32_t ancestor, uint32_t share) {
    // The doubling is tied to the exact value: a share of 2500 still gets a factor of 1.
    const uint32_t m = share == 1875 ? 2 : 1;
    const uint32_t f1 = GetRegistryFactor1(ancestor), f2 = GetRegistryFactor2(ancestor);
    const uint32_t f3 = GetRegistryFactor3(ancestor), f4 = GetRegistryFactor4(ancestor);
    const uint32_t f5 = GetRegistryFactor5(ancestor), f6 = GetRegistryFactor6(ancestor);
    const uint32_t flag = GetRegistryFactorFlag(ancestor);
    const uint32_t sign = GetRegistrySignedFactor(ancestor);

    // f1 gives speed and costs stamina, while f2 gives both. With m = 2, f1 = 2 and f2 = 1, speed
    // gains 6 and stamina gains 6, then loses 12. The order matters near the cap: stamina 98 goes
    // to 100 and then 88, not 92.
    effects->speed = AddWithCap(effects->speed, m * (f1 + f2), kValueCap);
    effects->stamina = AddWithCap(effects->stamina, 3 * m * f2, kValueCap);
    effects->stamina = SubtractToZero(effects->stamina, 3 * m * f1);

    // The + 1 lets a draw reach the full factor and makes a factor of 0 draw below 1, which adds
    // nothing. As m multiplies the result, the largest outcome matches the fixed amount recorded
    // in the effects.
    sheet->speed = AddWithCap(sheet->speed, m * InbreedingEffectsDraw(f1 + f2 + 1), kValueCap);
    sheet->stamina = AddWithCap(sheet->stamina, 3 * m * InbreedingEffectsDraw(f2 + 1), kValueCap);
    sheet->stamina = SubtractToZero(sheet->stamina, 3 * m * InbreedingEffectsDraw(f1 + 1));
    // Whole-number division: 1875 gives 37 percent and 2500 gives 50. Every trait below makes its
    // own roll with this chance.
    const uint32_t p = MinUint(share / 50, 100);
    if (ChancePercent(p)) sheet->guts1 = AddWithCap(sheet->guts1, f5, kTraitCap);
    if (ChancePercent(p)) sheet->flexibility2 = AddWithCap(sheet->flexibility2, f4, kTraitCap);
    if (ChancePercent(p)) sheet->health1 = AddWithCap(sheet->health1, f3, kTraitCap);
    // 2 moves the growth type up as far as 3 and 0 moves it down as far as 0; other values leave
    // it alone.
    if (sign == 2) {
        if (ChancePercent(p) && sheet->growthType < 3) ++sheet->growthType;
    } else if (sign == 0) {
        if (ChancePercent(p) && sheet->growthType > 0) --sheet->growthType;
    }
    // Raises temper1 to 2 but never lowers a 3. The surface below is set to 2 whatever it was
    // before.
    if (flag != 0 && ChancePercent(p) && sheet->temper1 < 2) sheet->temper1 = 2;
    if (f6 > 0 && ChancePercent(p)) sheet->surface = 2;

    // Only shares above 1875 cost soundness. Exactly 1875 gives the largest gain in potential, 2
    // against 1 on either side.
    if (share > 1875) {
        effects->potential = AddWithCap(effects->potential, 1, kValueCap);
        effects->soundness = SubtractToZero(effects->soundness, 3);
        effects->inbreeding = AddWithCap(effects->inbreeding, 3, kInbreedingCap);
    } else if (share == 1875) {
        effects->potential = AddWithCap(effects->potential, 2, kValueCap);
        effects->inbreeding = AddWithCap(effects->inbreeding, 2, kInbreedingCap);
    } else {
        effects->potential = AddWithCap(effects->potential, 1, kValueCap);
        effects->inbreeding = AddWithCap(effects->inbreeding, 1, kInbreedingCap);
    }
}

uint32_t ApplyListedInbreeding(FoalSheet* sheet, MatingEffects* effects, uint32_t lineCrossed,
                               const CommonAncestorList& list) {
    bool applied = false;
    for (uint32_t k = 0; k < list.count && k < kPairListEntries; ++k) {
        // Without this skip, a share of 0 would fall into the lowest band and still add 1 to
        // potential and inbreeding, and the pairing would count as inbred.
        if (list.share[k] == 0) continue;
        ApplyInbreedingEffect(sheet, effects, list.ancestor[k], list.share[k]);
        applied = true;
    }
    // The condition covers both tests: 0 comes back only when no ancestor applied and no line
    // cross was reported.
    return applied || lineCrossed != 0 ? 1 : 0;
}

uint32_t FindFoalInbreeding(FoalSheet* sheet, MatingEffects* effects, const uint16_t* pairList, uint32_t lineCrossed) {
    uint16_t sireSide[kSideListEntries];
    uint16_t damSide[kSideListEntries];
    BuildRegistrySideList(pairList[0], sireSide);
    BuildRegistrySideList(pairList[1], damSide);
    CommonAncestorList found;
    SearchCommonAncestors(sireSide, damSide, pairList, &found);
    return ApplyListedInbreeding(sheet, effects, lineCrossed, found);
}

uint32_t ClassifyGrandparentLines(uint32_t stallionRegistry, uint32_t mareRegistry) {
    const uint32_t lines[4] = {GetRegistryLine(GetRegistrySire(stallionRegistry)),
                               GetRegistryLine(GetRegistryDam(stallionRegistry)),
                               GetRegistryLine(GetRegistrySire(mareRegistry)),
                               GetRegistryLine(GetRegistryDam(mareRegistry))};
    uint32_t parents[4];
    for (uint32_t k = 0; k < 4; ++k) parents[k] = GetSireLineParent(lines[k]);   // 100 without one
    for (uint32_t i = 0; i < 4; ++i) {
        bool marked[4] = {};
        // Counts the other grandparents with the same parent line as i, leaving out i itself: 2
        // means three share it, 3 means all four.
        uint32_t count = 0;
        for (uint32_t j = 0; j < 4; ++j) {
            if (j == i || parents[j] != parents[i]) continue;
            marked[i] = marked[j] = true;
            ++count;
        }
        // Two pairs with different parent lines stop here for every i and end as class 0.
        if (count < 2) continue;
        // Three or four grandparents of one parent line cross only when their lines all differ.
        for (uint32_t a = 0; a < 4; ++a) {
            for (uint32_t b = a + 1; b < 4; ++b) {
                if (marked[a] && marked[b] && lines[a] == lines[b]) return 0;
            }
        }
        return count == 3 ? 2 : 1;
    }
    return 0;
}

uint32_t ApplyLineCross(FoalSheet* sheet, MatingEffects* effects, uint32_t stallion, uint32_t broodmare,
                        uint32_t* lineClass) {
    const uint32_t ls = GetStallionLine(stallion);
    const uint32_t ld = GetBroodmareLine(broodmare);
    const uint32_t kind = GetSireLineKind(ls);
    const uint32_t c = ClassifyGrandparentLines(GetStallionRegistryId(stallion), GetBroodmareRegistryId(broodmare));
    // Written before any branch, so the caller gets the class even when no cross applies.
    if (lineClass != nullptr) *lineClass = c;
    // Kinds 1 and 2 have columns of their own; every other kind takes the third.
    const uint32_t column = kind == 1 || kind == 2 ? kind : 0;
    // The first match wins, from the strongest row to the weakest. Equal lines also have equal
    // parents, so they must be tested before the parents or they would get the smaller row.
    if (c == 2) {
        ApplyCrossRow(sheet, effects, kCrossClass2, column);
    } else if (c == 1) {
        ApplyCrossRow(sheet, effects, kCrossClass1, column);
    } else if (ls == ld) {
        ApplyCrossRow(sheet, effects, kCrossSameLine, column);
    } else if (GetSireLineParent(ls) == GetSireLineParent(ld)) {
        // Here the speed-for-stamina column needs the mare's line of kind 1 as well.
        const uint32_t sameParentColumn = column == 1 && GetSireLineKind(ld) != 1 ? 0 : column;
        // A stallion's line of kind 1 with a mare's line of kind 2 falls back to column 0:
        // potential and inbreeding rise by 1 and soundness falls by 1. Column 2 asks nothing of
        // the mare's line.
        ApplyCrossRow(sheet, effects, kCrossSameParent, sameParentColumn);
    } else {
        return 0;
    }
    return 1;
}

void ApplyLineShareEffect(FoalSheet* sheet, MatingEffects* effects, uint32_t stallion, uint32_t broodmare,
                          uint32_t* code) {
    const uint32_t line = GetStallionLine(stallion);
    const uint32_t region = GetBroodmareStudRegion(broodmare);
    const uint32_t share = GetSireLineShare(region, line);
    // MulDiv gives 0xFFFFFFFF for a region without stallions: a common line.
    const uint32_t percent = MulDiv(GetSireLineStallionCount(region, line), 100, GetRegionStallionCount(region));
    uint32_t result = 0;
    // Either measure is enough, and the two can disagree: with share 12 and percent 1, both this
    // block and the next one run.
    if (share >= 10 || percent >= 10) {
        sheet->growthReserve = SubtractToZero(sheet->growthReserve, InbreedingEffectsDraw(3) + 3);
        result = 1;
        effects->potential = SubtractToZero(effects->potential, 3);
        effects->soundness = SubtractToZero(effects->soundness, 3);
    }
    // Not an else branch, so the code ends as 2 when both apply. The fixed amounts then cancel
    // except at the limits: potential 1 drops to 0 and ends at 3.
    if (share <= 1 || percent <= 1) {
        sheet->growthReserve = AddWithCap(sheet->growthReserve, InbreedingEffectsDraw(3) + 3, kValueCap);
        result = 2;
        effects->potential = AddWithCap(effects->potential, 3, kValueCap);
        effects->soundness = AddWithCap(effects->soundness, 3, kValueCap);
    }
    if (code != nullptr) *code = result;
}

void ApplyOutcrossBonus(FoalSheet* sheet, MatingEffects* effects) {
    // One roll opens all six draws, and soundness of 50 or more makes it certain. It reads
    // soundness before the point added below; raising it first would add 2 percent to the chance.
    if (ChancePercent(MinUint(100, 2 * effects->soundness))) {
        sheet->health2 = AddWithCap(sheet->health2, InbreedingEffectsDraw(2), kTraitCap);
        sheet->guts2 = AddWithCap(sheet->guts2, InbreedingEffectsDraw(2), kTraitCap);
        sheet->temper2 = AddWithCap(sheet->temper2, InbreedingEffectsDraw(2), kTraitCap);
        sheet->flexibility1 = AddWithCap(sheet->flexibility1, InbreedingEffectsDraw(2), kTraitCap);
        sheet->growthReserve = AddWithCap(sheet->growthReserve, InbreedingEffectsDraw(21), kValueCap);
        sheet->temper1 = AddWithCap(sheet->temper1, InbreedingEffectsDraw(2), kTraitCap);
    }
    // These two points are given even when the roll above fails.
    effects->potential = AddWithCap(effects->potential, 1, kValueCap);
    effects->soundness = AddWithCap(effects->soundness, 1, kValueCap);
}
