// The further pedigree effects of a pairing and their sequence.
#include "breeding/further_pedigree_effects.h"

#include "breeding/foal_inheritance.h"
#include "breeding/mating_services.h"
#include "database/entities/broodmare.h"
#include "database/entities/owner.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/entities/young_horse.h"
#include "framework/numbers.h"
#include "framework/text_format.h"

namespace {

constexpr uint32_t kFurtherPedigreeEffectsValueCap = 100;
// The highest value of a trait part, matching the 0-3 range of FoalSheet.
constexpr uint32_t kFurtherPedigreeEffectsTraitCap = 3;
constexpr uint32_t kSurfaceCap = 2;
// A plus signed factor raises the growth type to at most this (a type of 3 comes down to it).
constexpr uint32_t kRaisedGrowthTypeCap = 2;
// The signed factor is a code, not an amount: 0 lowers the growth type, 2 raises it, and other
// values leave it unchanged.
constexpr uint32_t kSignMinus = 0;
constexpr uint32_t kSignPlus = 2;

// Places in the pair list.
constexpr uint32_t kSire = 0, kDam = 1, kDamsDam = 5;
// The eight great-grandparents fill places 6 to 13 without a gap, which the loops over them rely
// on.
constexpr uint32_t kFirstGreatGrandparent = 6, kGreatGrandparents = 8;
constexpr uint32_t kSiresSiresSire = 6, kDamsSiresSire = 10, kDamsDamsDam = 13;

// Results run from 0 to n - 1, so callers write factor + 1 when the full factor should be
// reachable. The bound is cut to 16 bits before the cast so that a large one can't wrap to a small
// one.
uint32_t FurtherPedigreeEffectsDraw(uint32_t n) { return RandomBelow(static_cast<uint16_t>(MinUint(n, 0xFFFF))); }

// value + amount, within floor .. cap; worked out signed so that nothing wraps.
uint32_t ShiftFurther(uint32_t value, int32_t amount, uint32_t cap, int32_t floor = 0) {
    // Widened to 64 bits so that neither a large value nor a negative amount can wrap. A speed of
    // 3 shifted by -5 with floor 1 gives -2 and comes out as 1.
    const int64_t v = static_cast<int64_t>(value) + amount;
    if (v < floor) return static_cast<uint32_t>(floor);
    return v > static_cast<int64_t>(cap) ? cap : static_cast<uint32_t>(v);
}
// Cut to the largest positive int32_t, so the result can be negated without overflow.
int32_t Signed(uint32_t v) { return static_cast<int32_t>(MinUint(v, 0x7FFFFFFF)); }

// The sheet's and the effects' bounded changes.
void AddValue(uint32_t& v, uint32_t n) { v = AddWithCap(v, n, kFurtherPedigreeEffectsValueCap); }
// Stops at 0, since an unsigned value below 0 would wrap to a huge one.
void SubValue(uint32_t& v, uint32_t n) { v = SubtractToZero(v, n); }
void AddTrait(uint32_t& v, uint32_t n) { v = AddWithCap(v, n, kFurtherPedigreeEffectsTraitCap); }
void SubTrait(uint32_t& v, uint32_t n) { v = SubtractToZero(v, n); }
// Speed less n, but never below 1.
void SubSpeedKeepOne(uint32_t& v, uint32_t n) { v = ShiftFurther(v, -Signed(n), kFurtherPedigreeEffectsValueCap, 1); }

// The pedigree factors of a registry entry (an id outside the table has none and is neutral).
struct Factors {
    uint32_t f1, f2, f3, f4, f5, f6, flag, sign;
    // Leaves sign out because it is a code whose number doesn't measure strength. A horse can
    // therefore have a sum of 0 and still shift the growth type.
    uint32_t Sum() const { return f1 + f2 + f3 + f4 + f5 + f6 + flag; }
};

Factors FactorsOf(uint32_t id) {
    // The values are matched by position, so this order must follow the fields of Factors: f1 to
    // f6, then flag, then sign.
    return Factors{GetRegistryFactor1(id), GetRegistryFactor2(id), GetRegistryFactor3(id), GetRegistryFactor4(id),
                   GetRegistryFactor5(id), GetRegistryFactor6(id), GetRegistryFactorFlag(id),
                   GetRegistrySignedFactor(id)};
}

// The growth type by a signed factor: a minus lowers it (not below 0), a plus raises it to at most 2.
void ShiftGrowthType(FoalSheet* sheet, uint32_t sign, uint32_t amount) {
    if (sign == kSignMinus) {
        sheet->growthType = SubtractToZero(sheet->growthType, amount);
    } else if (sign == kSignPlus) {
        // The cap works even when the amount is 0: type 3 becomes 2, while type 1 with amount 1
        // also becomes 2.
        sheet->growthType = MinUint(kRaisedGrowthTypeCap, sheet->growthType + amount);
    }
}

// A trait part up by R(bound) or down by R(bound), the direction a coin's.
void NudgeTrait(uint32_t& v, uint32_t bound) {
    // Callers pass factor + 1 as the bound. With a factor of 0 the draw can only be 0, so the
    // trait stays as it is whichever way the coin falls.
    if (ChancePercent(50)) {
        AddTrait(v, FurtherPedigreeEffectsDraw(bound));
    } else {
        SubTrait(v, FurtherPedigreeEffectsDraw(bound));
    }
}

// One of the two great-grandparents drawn in ancestor pattern 3.
void ApplyDrawnAncestor(FoalSheet* sheet, MatingEffects* effects, uint32_t ancestor) {
    // Unlike a dominant ancestor, a drawn one can help or harm, because coins choose the direction
    // of the speed, stamina and trait changes.
    const Factors f = FactorsOf(ancestor);
    if (ChancePercent(50)) {
        // The gain reaches up to twice the factors, the loss only once. With f1 + f2 = 3 the speed
        // rises by 0 to 6 or falls by 0 to 3.
        AddValue(sheet->speed, FurtherPedigreeEffectsDraw(2 * (f.f1 + f.f2) + 1));
    } else {
        SubValue(sheet->speed, FurtherPedigreeEffectsDraw(f.f1 + f.f2 + 1));
    }
    if (ChancePercent(50)) {
        AddValue(sheet->stamina, FurtherPedigreeEffectsDraw(4 * f.f2 + 1));
    } else {
        SubValue(sheet->stamina, FurtherPedigreeEffectsDraw(4 * f.f1 + 1));
    }
    NudgeTrait(sheet->guts1, f.f5 + 1);
    NudgeTrait(sheet->flexibility2, f.f4 + 1);
    NudgeTrait(sheet->health1, f.f3 + 1);
    NudgeTrait(sheet->temper1, f.flag + 1);
    if (f.sign == kSignMinus || f.sign == kSignPlus) ShiftGrowthType(sheet, f.sign, FurtherPedigreeEffectsDraw(2));
    if (f.f6 > 0) sheet->surface = AddWithCap(sheet->surface, FurtherPedigreeEffectsDraw(2), kSurfaceCap);
    // Runs once per drawn ancestor, so pattern 3 costs 4 soundness and brings 4 potential in all,
    // within the 0-100 range.
    SubValue(effects->soundness, 2);
    AddValue(effects->potential, 2);
}

// The bonus of special combinations 1-3.
void ApplyCombinationBonus(FoalSheet* sheet, MatingEffects* effects) {
    // The + 1 makes each trait rise by at least 1 and at most 2 before the cap of 3.
    AddTrait(sheet->guts2, FurtherPedigreeEffectsDraw(2) + 1);
    AddTrait(sheet->temper2, FurtherPedigreeEffectsDraw(2) + 1);
    AddTrait(sheet->guts1, FurtherPedigreeEffectsDraw(2) + 1);
    AddValue(effects->potential, 2);
}

// Greys and white are the last four coats of CoatColour without a gap, so one range test covers
// them.
bool IsGreyOrWhite(uint32_t coat) { return coat >= kCoatGreyDark && coat <= kCoatWhite; }
bool IsDarkCoat(uint32_t coat) { return coat == kCoatDarkBay || coat == kCoatBrown || coat == kCoatBlack; }

}  // namespace

// Runs the effects in a fixed order, since later ones use earlier results. The line test and the
// dam's sire effect give the flags that the two following steps read. The manager effect turns the
// collected soundness and potential into speed, so it must come after the steps that change them.
// The inbreeding risks come last and take from the finished values. The caller must have filled in
// effects->inbreeding.
FurtherEffectCodes ApplyFurtherPedigreeEffects(FoalSheet* sheet, MatingEffects* effects, const uint16_t* pairList,
                                               const ParentInfo& sire, const ParentInfo& dam, uint32_t damRanch,
                                               uint32_t anyOwner, const MatingResult* preview) {
    FurtherEffectCodes codes;
    ApplyProvenLinePairs(sheet, effects, pairList, &codes.provenPairs);
    ApplyThirdGenerationLineTest(sheet, effects, pairList, &codes.lineVariety, preview);
    codes.damSireEffect = ApplyDamSireFactors(sheet, effects, dam.id);
    // Narrows the line test's code to a plain yes or no for the next two steps.
    const uint32_t lineTestFlag = codes.lineVariety == 1 ? 1 : 0;
    ApplyPlainParentsEffect(sheet, effects, sire, dam, lineTestFlag, codes.damSireEffect);
    ApplySireDamSireCombination(sheet, effects, sire, dam, lineTestFlag, codes.damSireEffect);
    codes.specialCombination = ApplySpecialCombinations(sheet, effects, sire, dam, anyOwner);
    ApplyManagerEffect(sheet, effects, damRanch);
    ApplyInbreedingRisks(sheet, effects);
    return codes;
}

// Follows the dam's female line: the dam, her dam, and that mare's dam. A further generation
// counts in full only if the nearer ones are proven with the sire's line too, and the code tells
// how many links held. Three links give the foal 6 to 11 speed in total and the effects 11.
// Without a pair list nothing changes and the code is 0.
void ApplyProvenLinePairs(FoalSheet* sheet, MatingEffects* effects, const uint16_t* pairList, uint32_t* code) {
    uint32_t result = 0;
    if (pairList != nullptr) {
        const uint32_t sireLine = GetRegistryLine(pairList[kSire]);
        auto proven = [&](uint32_t place) {
            return IsSireLinePairProven(sireLine, GetRegistryLine(pairList[place])) != 0;
        };
        if (proven(kDam)) {
            AddValue(sheet->speed, FurtherPedigreeEffectsDraw(2) + 2);
            AddTrait(sheet->guts2, FurtherPedigreeEffectsDraw(2));
            AddValue(effects->speed, 3);
            AddValue(effects->soundness, 2);
            AddValue(effects->potential, 1);
            result = 1;
            if (proven(kDamsDam)) {
                AddValue(sheet->speed, FurtherPedigreeEffectsDraw(3) + 2);
                AddTrait(sheet->temper2, FurtherPedigreeEffectsDraw(2));
                AddValue(effects->speed, 4);
                AddValue(effects->soundness, 2);
                AddValue(effects->potential, 2);
                result = 2;
                if (proven(kDamsDamsDam)) {
                    AddValue(sheet->speed, FurtherPedigreeEffectsDraw(3) + 2);
                    AddTrait(sheet->flexibility1, FurtherPedigreeEffectsDraw(2));
                    AddValue(effects->speed, 4);
                    AddValue(effects->soundness, 2);
                    AddValue(effects->potential, 3);
                    result = 3;
                }
            }
        } else if (proven(kDamsDam)) {
            // The line skips the dam but holds for her dam: a small bonus of 0 to 3 speed, and the
            // code stays 0.
            AddValue(sheet->speed, FurtherPedigreeEffectsDraw(4));
            AddValue(effects->potential, 1);
        }
    }
    if (code != nullptr) *code = result;
}

// Measures how varied the lines of the great-grandparents are. With more than five distinct lines
// it weighs the sire's sire's sire (b) and the dam's sire's sire (c) against the other six
// together (d), and picks one of four patterns from that.
void ApplyThirdGenerationLineTest(FoalSheet* sheet, MatingEffects* effects, const uint16_t* pairList, uint32_t* code,
                                  const MatingResult* preview) {
    const uint32_t n = CountDistinctAncestorLines(pairList);
    if (n <= 5 || pairList == nullptr) {
        if (code != nullptr) *code = 0;
        sheet->lineVariety = 0;
        // Too little variety costs soundness by the number of lines short of 5: three lines cost
        // 2, five cost nothing.
        SubValue(effects->soundness, 5 - MinUint(n, 5));
        return;
    }
    int32_t b = 0, c = 0, d = 0;
    if (preview != nullptr) {
        // A preview already holds the weighted totals, so they are reused. The rest is found by
        // taking the two named ancestors from the total, which is why these values are signed.
        b = Signed(preview->sireGreatGrandsire);
        c = Signed(preview->damGreatGrandsire);
        d = Signed(preview->greatGrandparentTotal) - b - c;
    } else {
        // At a birth the same shares are worked out from the registry, each ancestor counting
        // twice its factor sum.
        b = 2 * Signed(FactorsOf(pairList[kSiresSiresSire]).Sum());
        c = 2 * Signed(FactorsOf(pairList[kDamsSiresSire]).Sum());
        for (uint32_t k = kFirstGreatGrandparent; k < kFirstGreatGrandparent + kGreatGrandparents; ++k) {
            if (k != kSiresSiresSire && k != kDamsSiresSire) d += 2 * Signed(FactorsOf(pairList[k]).Sum());
        }
    }
    // An ancestor dominates when it weighs at least as much as all the others together. Ties go to
    // this first test, so a pedigree whose great-grandparents have no factors at all also lands in
    // pattern 1.
    if (b >= c + d) {
        sheet->ancestorPattern = 1;
        ApplyDominantAncestor(sheet, effects, pairList[kSiresSiresSire], n);
    } else if (c >= b + d) {
        sheet->ancestorPattern = 2;
        ApplyDominantAncestor(sheet, effects, pairList[kDamsSiresSire], n);
    } else if (b < 4 || c < 4 || d < 8) {
        sheet->ancestorPattern = 0;
        AddValue(effects->soundness, 2);
        AddValue(effects->potential, 2);
    } else {
        sheet->ancestorPattern = 3;
        uint32_t places[kGreatGrandparents];
        for (uint32_t k = 0; k < kGreatGrandparents; ++k) places[k] = kFirstGreatGrandparent + k;
        // Shuffling the list of places and taking its first two makes the ancestors come from two
        // different places, which two separate draws could not promise.
        ShuffleUint32(places, kGreatGrandparents, kGreatGrandparents);
        ApplyDrawnAncestor(sheet, effects, pairList[places[0]]);
        ApplyDrawnAncestor(sheet, effects, pairList[places[1]]);
    }
    // The code is 1 for all four patterns; which one applied is kept only in ancestorPattern.
    if (code != nullptr) *code = 1;
    sheet->lineVariety = 1;
}

// Adds fixed amounts without a draw. With f1 = 1 and f2 = 2, eight lines give 12 speed, then 6
// stamina up and 3 down; six or seven lines give 9 speed, then 8 up and 4 down.
void ApplyDominantAncestor(FoalSheet* sheet, MatingEffects* effects, uint32_t ancestor, uint32_t n) {
    const Factors f = FactorsOf(ancestor);
    if (n >= 8) {
        AddValue(sheet->speed, 3 * (f.f1 + f.f2 + 1));
        // The gain is capped before the loss is taken off, so the order matters: stamina of 98
        // goes to 100 and then to 97 with f2 = 2 and f1 = 1, where the net change would have left
        // 100.
        AddValue(sheet->stamina, 3 * f.f2);
        SubValue(sheet->stamina, 3 * f.f1);
        AddValue(effects->soundness, 7);
        AddValue(effects->potential, 5);
        AddValue(effects->speed, 3 * (f.f1 + f.f2));
        AddValue(effects->stamina, 3 * f.f2);
        SubValue(effects->stamina, 3 * f.f1);
    } else {
        AddValue(sheet->speed, 3 * (f.f1 + f.f2));
        AddValue(sheet->stamina, 4 * f.f2);
        SubValue(sheet->stamina, 4 * f.f1);
        AddValue(effects->soundness, 6);
        AddValue(effects->potential, 3);
        AddValue(effects->speed, 3 * (f.f1 + f.f2));
        AddValue(effects->stamina, 4 * f.f2);
        SubValue(effects->stamina, 4 * f.f1);
    }
    AddTrait(sheet->guts1, f.f5);
    AddTrait(sheet->flexibility2, f.f4);
    AddTrait(sheet->health1, f.f3);
    SubTrait(sheet->temper1, f.flag);
    ShiftGrowthType(sheet, f.sign, 1);
    // A single step towards dirt, however large f6 is.
    if (f.f6 > 0) sheet->surface = AddWithCap(sheet->surface, 1, kSurfaceCap);
}

uint32_t ApplyDamSireFactors(FoalSheet* sheet, MatingEffects* effects, uint32_t broodmare) {
    const Factors f = FactorsOf(GetBroodmareSireRegistryId(broodmare));
    // Needs f5, and either f2 or f4, and a factor sum of at most 6: 3 x 6 = 18 passes and 3 x 7 =
    // 21 does not.
    if (f.f5 < 1 || (f.f2 < 1 && f.f4 < 1) || 3 * f.Sum() >= 19) return 0;
    const uint32_t speed = f.f1 + f.f2 + f.f4 + f.f5 + 1;
    // Compared before subtracting because the values are unsigned; when f1 is at least f2 there is
    // no stamina bonus rather than a wrapped one.
    const uint32_t stamina = 3 * f.f2 > 3 * f.f1 ? 3 * f.f2 - 3 * f.f1 : 0;
    // The foal gets a draw below this bound, while the effects take the whole bound further down.
    AddValue(sheet->speed, FurtherPedigreeEffectsDraw(speed));
    AddValue(sheet->stamina, stamina);
    AddTrait(sheet->guts1, FurtherPedigreeEffectsDraw(f.f5 + 1));
    AddTrait(sheet->flexibility2, FurtherPedigreeEffectsDraw(f.f4 + 1));
    AddValue(effects->soundness, 5);
    AddValue(effects->potential, 1);
    AddValue(effects->speed, speed);
    AddValue(effects->stamina, stamina);
    return 1;
}

// Lets stronger ancestors show through parents without factors. It needs the line test or the
// dam's sire effect to have succeeded, and then a factor sum of 0 for the sire, the dam and both
// their dams. One factor in any of these four horses cancels it.
void ApplyPlainParentsEffect(FoalSheet* sheet, MatingEffects* effects, const ParentInfo& sire, const ParentInfo& dam,
                             uint32_t lineTestFlag, uint32_t damSireFlag) {
    if (lineTestFlag == 0 && damSireFlag == 0) return;
    const uint32_t siresDam = GetRegistryDam(sire.registryId);
    const uint32_t damsDam = GetRegistryDam(dam.registryId);
    for (uint32_t horse : {static_cast<uint32_t>(sire.registryId), siresDam, static_cast<uint32_t>(dam.registryId),
                           damsDam}) {
        if (FactorsOf(horse).Sum() != 0) return;
    }
    // The sire's sire counts with scale 3, the sire of the sire's dam with scale 1.
    ApplyAncestorFactors(sheet, effects, GetRegistrySire(sire.registryId), 3);
    ApplyAncestorFactors(sheet, effects, GetRegistrySire(siresDam), 1);
}

// The scale k widens the speed and stamina draws but not the trait gains. With k = 3, f1 = 1 and
// f2 = 1 the speed rises by 0 to 6, and stamina first rises and then falls by 0 to 3 each.
void ApplyAncestorFactors(FoalSheet* sheet, MatingEffects* effects, uint32_t ancestor, uint32_t k) {
    const Factors f = FactorsOf(ancestor);
    AddValue(sheet->speed, FurtherPedigreeEffectsDraw(k * (f.f1 + f.f2) + 1));
    AddValue(sheet->stamina, FurtherPedigreeEffectsDraw(k * f.f2 + 1));
    SubValue(sheet->stamina, FurtherPedigreeEffectsDraw(k * f.f1 + 1));
    AddTrait(sheet->flexibility2, f.f4);
    AddTrait(sheet->guts1, f.f5);
    AddTrait(sheet->guts1, FurtherPedigreeEffectsDraw(f.flag + 1));
    AddTrait(sheet->temper1, f.flag);
    sheet->surface = AddWithCap(sheet->surface, f.f6, kSurfaceCap);
    ShiftGrowthType(sheet, f.sign, 1);
    AddValue(effects->potential, k);
    // Half of the largest possible speed draw, rounded down: k = 3 with f1 + f2 = 2 adds 3, but k
    // = 1 with a sum of 1 adds nothing.
    AddValue(effects->speed, k * (f.f1 + f.f2) / 2);
    AddValue(effects->stamina, k * f.f2);
    SubValue(effects->stamina, k * f.f1);
}

// A two-bit code: 0 for neither factor, 1 for only the first, 2 for only the second, 3 for both.
// Two horses with equal codes of 1 or 2 lean the same way.
uint32_t ClassifyFactorPair(uint32_t p, uint32_t q) { return (p != 0 ? 1 : 0) | (q != 0 ? 2 : 0); }

// Compares the sire's first two factors with those of the dam's sire. Stamina moves in every case;
// speed and the traits then depend on whether the two horses lean the same way, clash, or one has
// neither factor. The two flags from the earlier steps turn most of the harm into gains.
void ApplySireDamSireCombination(FoalSheet* sheet, MatingEffects* effects, const ParentInfo& sire,
                                 const ParentInfo& dam, uint32_t lineTestFlag, uint32_t damSireFlag) {
    const Factors x = FactorsOf(GetBroodmareSireRegistryId(dam.id));
    const uint32_t a = sire.factor1, b = sire.factor2, r = sire.factor5, s = sire.factor4, t = sire.factor3;
    AddValue(sheet->stamina, 3 * FurtherPedigreeEffectsDraw(b + x.f2));
    SubValue(sheet->stamina, 3 * FurtherPedigreeEffectsDraw(a + x.f1));
    AddValue(effects->stamina, 3 * (x.f2 + b));
    SubValue(effects->stamina, 3 * (x.f1 + a));

    const uint32_t sum = a + b + x.f1 + x.f2;
    const bool flagged = lineTestFlag != 0 || damSireFlag != 0;
    const uint32_t cs = ClassifyFactorPair(a, b);
    const uint32_t cx = ClassifyFactorPair(x.f1, x.f2);
    // One side has neither factor, so there is nothing to match or clash, and without a flag the
    // pairing ends here.
    if (cs == 0 || cx == 0) {
        if (!flagged) return;
        AddValue(sheet->speed, FurtherPedigreeEffectsDraw(sum));
        AddValue(effects->speed, sum / 2);
        AddValue(effects->potential, 1);
        AddValue(effects->soundness, 1);
    } else if (cs == 3 || cx == 3 || cs != cx) {
        // Both factors on one side, or speed on one and stamina on the other: a clash.
        if (!flagged) {
            // Both sides have a factor here, so sum is at least 2 and half of it is at least 1.
            SubSpeedKeepOne(sheet->speed, FurtherPedigreeEffectsDraw(sum));
            SubValue(effects->speed, sum / 2);
            SubValue(effects->soundness, 2);
        } else {
            // Two separate draws, one up and one down, so speed may end higher, lower or
            // unchanged.
            AddValue(sheet->speed, FurtherPedigreeEffectsDraw(sum));
            SubSpeedKeepOne(sheet->speed, FurtherPedigreeEffectsDraw(sum));
            AddTrait(sheet->flexibility2, MinUint(2, s + x.f4));
            AddTrait(sheet->guts1, MinUint(2, r + x.f5));
            AddTrait(sheet->health1, MinUint(2, t + x.f3));
            AddValue(effects->potential, 3);
        }
    } else if (flagged) {
        AddValue(sheet->speed, FurtherPedigreeEffectsDraw(sum));
        AddValue(effects->speed, sum / 2);
        AddValue(effects->potential, 1);
        AddValue(effects->soundness, 3);
    } else {
        AddValue(sheet->speed, FurtherPedigreeEffectsDraw(sum));
        // The closer the joint factors come to 2, the less the trait loses: a total of 0 costs 2,
        // a total of 1 costs 1, and 2 or more cost nothing.
        SubTrait(sheet->flexibility2, 2 - MinUint(2, s + x.f4));
        SubTrait(sheet->guts1, 2 - MinUint(2, r + x.f5));
        SubTrait(sheet->health1, 2 - MinUint(2, t + x.f3));
        SubTrait(sheet->flexibility1, FurtherPedigreeEffectsDraw(2));
        AddValue(effects->speed, sum / 2);
    }
}

// Tests five rare pairings in a fixed order and applies the first that fits, so a pairing never
// collects two bonuses; the result is its number, or 0 for none.
uint32_t ApplySpecialCombinations(FoalSheet* sheet, MatingEffects* effects, const ParentInfo& sire,
                                  const ParentInfo& dam, uint32_t anyOwner) {
    // With anyOwner at 0 only a foal of the player qualifies, so the sheet must then carry the id
    // of a young horse whose owner is already set.
    if (anyOwner == 0 && GetYoungHorseOwner(sheet->youngHorseId) != kOwnerPlayer) return 0;
    const uint32_t stallion = sire.id, mare = dam.id;
    const uint32_t fee = GetStallionStudFee(stallion);
    const uint32_t mareValue = GetBroodmareValue(mare);
    const uint32_t sTemper2 = GetStallionTemper2(stallion), mTemper2 = GetBroodmareTemper2(mare);
    const uint32_t sFlex2 = GetStallionFlexibility2(stallion), mFlex2 = GetBroodmareFlexibility2(mare);
    const uint32_t sGuts1 = GetStallionGuts1(stallion), mGuts1 = GetBroodmareGuts1(mare);
    const uint32_t sCoat = GetStallionCoatColour(stallion), mCoat = GetBroodmareCoatColour(mare);

    if (mareValue >= kManPerOku && mTemper2 >= 2 && fee <= 100) {
        ApplyCombinationBonus(sheet, effects);
        return 1;
    }
    // The age must be exactly 23, so the chance lasts one year of the stallion's life.
    if (GetStallionAge(stallion) == 23 && IsOnlyStallionOfLine(stallion)) {
        ApplyCombinationBonus(sheet, effects);
        return 2;
    }
    if (sTemper2 == 3 && fee <= 200 && mTemper2 == 3 && mareValue <= 1000) {
        ApplyCombinationBonus(sheet, effects);
        return 3;
    }
    // Both parents must be grey or white, with flexibility2 of at least 2 and guts1 of 0. The foal
    // gains 5 to 10 speed and is pushed further the same way: more flexibility, less guts1.
    if (sFlex2 >= 2 && IsGreyOrWhite(sCoat) && sGuts1 == 0 && mFlex2 >= 2 && IsGreyOrWhite(mCoat) && mGuts1 == 0) {
        AddValue(sheet->speed, FurtherPedigreeEffectsDraw(6) + 5);
        AddTrait(sheet->flexibility2, FurtherPedigreeEffectsDraw(2) + 1);
        AddTrait(sheet->flexibility1, FurtherPedigreeEffectsDraw(2) + 1);
        SubTrait(sheet->guts1, FurtherPedigreeEffectsDraw(2) + 1);
        AddValue(effects->potential, 1);
        AddValue(effects->speed, 10);
        return 4;
    }
    // The opposite of combination 4: dark coats, low flexibility2 and full guts1. The two
    // flexibility2 conditions exclude each other, so no pair fits both.
    if (sFlex2 <= 1 && IsDarkCoat(sCoat) && sGuts1 == 3 && mFlex2 <= 1 && IsDarkCoat(mCoat) && mGuts1 == 3) {
        AddValue(sheet->speed, FurtherPedigreeEffectsDraw(6) + 5);
        SubTrait(sheet->flexibility2, FurtherPedigreeEffectsDraw(2) + 1);
        AddTrait(sheet->flexibility1, FurtherPedigreeEffectsDraw(2) + 1);
        AddTrait(sheet->guts1, FurtherPedigreeEffectsDraw(2) + 1);
        AddValue(effects->potential, 1);
        AddValue(effects->speed, 10);
        return 5;
    }
    return 0;
}

// Turns potential into a number of tries and soundness into the chance of each, and a successful
// try adds 3 speed. Potential 14 with a skill of 9 gives (14 + 2) / 4 = 4 tries; soundness 12
// makes each 60 percent, so the foal gains up to 12.
void ApplyManagerEffect(FoalSheet* sheet, MatingEffects* effects, uint32_t damRanch) {
    // A ranch of 98 or more, or one without a person (102), has no skill to give.
    const uint32_t person = damRanch < kRanchCount ? GetRanchPerson(damRanch) : kRanchPersonCount;
    const uint32_t skill = person < kRanchPersonCount ? GetRanchPersonSkill2(person) : 0;
    // Skill counts only above 7; a lower one gives nothing but takes nothing away.
    const uint32_t k = SubtractToZero(skill, 7);
    const uint32_t n = (effects->potential + k) / 4;
    // The chance stays between 20 and 80 percent: soundness 3 would give 15 and is raised to 20,
    // and from 16 upwards it stays at 80.
    const uint32_t chance = effects->soundness < 10 ? MaxUint(20, 5 * effects->soundness)
                                                    : MinUint(80, 5 * effects->soundness);
    for (uint32_t i = 0; i < n; ++i) {
        if (ChancePercent(chance)) AddValue(sheet->speed, 3);
    }
}

// Each risk is rolled separately at 10 percent per point of inbreeding, so a value of 3 means 30
// percent for each and a value of 0 switches them all off.
void ApplyInbreedingRisks(FoalSheet* sheet, MatingEffects* effects) {
    const uint32_t chance = MinUint(100, 10 * effects->inbreeding);
    for (uint32_t* trait : {&sheet->guts2, &sheet->temper2, &sheet->flexibility1, &sheet->health2, &sheet->guts1,
                            &sheet->temper1}) {
        // A hit costs 1 or 2 points, and a trait that has less ends at 0.
        if (ChancePercent(chance)) SubTrait(*trait, FurtherPedigreeEffectsDraw(2) + 1);
    }
    // The reserve never ends below 30 when its risk hits: one of 30 or less comes out at 30.
    if (ChancePercent(chance)) sheet->growthReserve = ShiftFurther(sheet->growthReserve, -Signed(FurtherPedigreeEffectsDraw(11) + 10), kFurtherPedigreeEffectsValueCap, 30);
    // A hit sets a code on top of any the birth already drew, so several can be 2 for a moment.
    for (uint32_t* runnerCode : {&sheet->runnerCodeC, &sheet->runnerCodeA, &sheet->runnerCodeB}) {
        if (ChancePercent(chance)) *runnerCode = 2;
    }
    // Restores the rule that at most one runner code is 2, which the loop above may have broken.
    KeepOneRunnerCode(sheet);
    // Takes 0 to 5 speed, so even a hit can cost nothing.
    if (ChancePercent(chance)) SubSpeedKeepOne(sheet->speed, FurtherPedigreeEffectsDraw(6));
}
