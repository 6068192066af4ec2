// A retiring racehorse's entry in the pedigree registry, its inheritance factors and the
// adjustment of its ability record as a breeder.
#include "season/stud_registration.h"

#include <algorithm>

#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/racehorse.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "framework/numbers.h"

namespace {

// Makes a breeder of a racehorse in two steps. Registration copies his identity and parents into
// the registry entry, adds up his ancestors' factors by weight, turns those sums and his own
// figures into roll counts and chances, and draws his inheritance factors. The ability adjustment
// then shifts stamina and speed by the parents' lines and factors. It reads the parents back from
// the registry entry, so registration must have run first.
constexpr uint32_t kChanceCap = 80;
constexpr uint32_t kChanceFloor = 2;
constexpr uint32_t kFactorMax = 2;
constexpr uint32_t kSignedMinus = 0;
// Neutral lies in the middle, so one step down or up from it stays within 0 to 2.
constexpr uint32_t kSignedNeutral = 1;
constexpr uint32_t kSignedPlus = 2;
constexpr uint32_t kStudRegistrationFemale = 1;
constexpr uint32_t kStudRegistrationMale = 0;
constexpr uint32_t kInbreedingCut = 1875;

// Ancestor weights by place in the short list: parents, grandparents, great-grandparents.
constexpr int32_t kAncestorWeights[kShortAncestorList] = {4, 4, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1};

// These helpers keep unsigned chances from wrapping below zero: 10 less 15 gives 2 here.
uint32_t Floor2(uint32_t a, uint32_t b) { return SubtractWithFloor(a, b, kChanceFloor); }
uint32_t Cap80(uint32_t a, uint32_t b) { return AddWithCap(a, b, kChanceCap); }
uint32_t Min80(uint32_t a) { return std::min(a, kChanceCap); }
// Works on signed figures, as the balanced formulas can go negative and must be limited before
// they are cast to unsigned.
int32_t Clamp2To80(int32_t a) { return std::min<int32_t>(std::max<int32_t>(a, 2), 80); }

// A roll count that a missing flag A may push below zero draws nothing.
uint32_t Rolls(int32_t n) { return n > 0 ? static_cast<uint32_t>(n) : 0; }

// The registry ids of a racehorse's parents (20000 when the parent's record is out of range).
uint32_t SireRegistryOf(uint32_t horse) {
    const uint32_t sire = GetHorseSire(horse);
    return sire < kStallionNone ? GetStallionRegistryId(sire) : kRegistryNone;
}
uint32_t DamRegistryOf(uint32_t horse) {
    const uint32_t dam = GetHorseDam(horse);
    return dam < kBroodmareNone ? GetBroodmareRegistryId(dam) : kRegistryNone;
}

// s[0] to s[5] belong to factors 1 to 6 and s[6] to the flag; p gathers the minus signs and q the
// plus signs. Flag and signs count double, which puts them on the scale of factors that reach 2.
struct AncestorSums {
    uint32_t s[7] = {};
    int32_t p = 0;
    int32_t q = 0;
};

// A sire with factor 1 at 2 and one grandparent with it at 1 give s[0] = 4 * 2 + 2 * 1 = 10. All
// fourteen ancestors at 2 would give 48.
AncestorSums SumAncestors(uint32_t sire, uint32_t dam) {
    AncestorSums out;
    uint16_t list[kShortAncestorList];
    // An incomplete list leaves all sums at zero, so the draws then rest on the horse's own
    // figures.
    if (BuildAncestorList(sire, dam, list, 0) != kShortAncestorList) return out;
    uint32_t (*const factors[6])(uint32_t) = {GetRegistryFactor1, GetRegistryFactor2, GetRegistryFactor3,
                                              GetRegistryFactor4, GetRegistryFactor5, GetRegistryFactor6};
    for (uint32_t i = 0; i < kShortAncestorList; ++i) {
        const uint32_t a = list[i];
        // An unknown ancestor adds nothing, and the weights of the others are not raised to make
        // up for him.
        if (a >= kRegistryNone) continue;
        const int32_t w = kAncestorWeights[i];
        for (uint32_t k = 0; k < 6; ++k) out.s[k] += static_cast<uint32_t>(w) * factors[k](a);
        out.s[6] += static_cast<uint32_t>(w) * 2 * GetRegistryFactorFlag(a);
        const uint32_t signedFactor = GetRegistrySignedFactor(a);
        if (signedFactor == kSignedMinus) out.p += 2 * w;
        if (signedFactor == kSignedPlus) out.q += 2 * w;
    }
    return out;
}

// Each success adds one, up to the cap. Three rolls at 40 percent with a cap of 2 give 0 in about
// 22 percent of cases, 1 in 43 and 2 in 35.
uint32_t DrawFactor(uint32_t rolls, uint32_t chance, uint32_t cap) {
    uint32_t value = 0;
    for (uint32_t r = 0; r < rolls; ++r) {
        if (ChancePercent(chance) && value < cap) ++value;
    }
    return value;
}

// The lead of minus over plus among the ancestors picks the case. Within 7 either way both
// directions are rolled, and two successes cancel out to neutral. A larger lead allows only its
// own sign or neutral.
uint32_t DrawSignedFactor(const AncestorSums& a, uint32_t growth, uint32_t nf, bool female) {
    const int32_t s1 = static_cast<int32_t>(a.s[0]), s2 = static_cast<int32_t>(a.s[1]);
    const int32_t s3 = static_cast<int32_t>(a.s[2]), s5 = static_cast<int32_t>(a.s[4]);
    const int32_t g = static_cast<int32_t>(growth);
    const int32_t d = a.p - a.q;
    const uint32_t divisor = female ? 6 : 1;
    uint32_t value = kSignedNeutral;
    if (d >= -7 && d <= 7) {
        // With s1 10, s2 3, s3 5, s5 2, d 4 and growth 1 this is 42 / 5 - 4 = 4 percent; the
        // opposite roll below comes to -6 and is lifted to 2.
        if (ChancePercent(static_cast<uint32_t>(Clamp2To80((3 * s1 + 3 * d + s3 - s2 - s5) / 5 - 4 * g)))) --value;
        if (ChancePercent(static_cast<uint32_t>(Clamp2To80((3 * (a.q - a.p - s1) + s2 + s5 - s3) / 5 + 2 * g)))) ++value;
    } else if (d >= 8) {
        // With p 20, q 6 and growth 1 this is 60 - 10 = 50 percent, or 8 for a female.
        const uint32_t chance = Min80(Floor2(3 * static_cast<uint32_t>(a.p), static_cast<uint32_t>(a.q) + 4 * growth)) / divisor;
        // At growth 0 or 1 a line without flag A has no roll left, and the factor stays neutral.
        const uint32_t rolls = Rolls((growth > 1 ? 2 : 1) - static_cast<int32_t>(nf));
        for (uint32_t r = 0; r < rolls; ++r) {
            if (ChancePercent(chance)) value = kSignedMinus;
        }
    } else {
        const uint32_t chance = Cap80(Floor2(3 * static_cast<uint32_t>(a.q), static_cast<uint32_t>(a.p)), 2 * growth) / divisor;
        const uint32_t rolls = Rolls((growth < 2 ? 2 : 1) - static_cast<int32_t>(nf));
        for (uint32_t r = 0; r < rolls; ++r) {
            if (ChancePercent(chance)) value = kSignedPlus;
        }
    }
    return value;
}

uint32_t StaminaDraw() { return RandomBelow(6); }

// Equal kinds act strongly: two of kind 1 take 5 to 10 stamina, two of kind 2 add as much. Two of
// kind 0 only draw the extremes inward, from 60 up or 40 down, by 0 to 5.
void AdjustStaminaByLineKinds(uint32_t ability, uint32_t kS, uint32_t kD) {
    if (kS == kD) {
        if (kS == 1) ReduceAbilityStamina(ability, 5 + StaminaDraw());
        if (kS == 2) AddAbilityStamina(ability, 5 + StaminaDraw());
        if (kS == 0) {
            const uint32_t stamina = GetAbilityStamina(ability);
            if (stamina >= 60) ReduceAbilityStamina(ability, StaminaDraw());
            else if (stamina <= 40) AddAbilityStamina(ability, StaminaDraw());
        }
        return;
    }
    // Past this line one parent is of kind 0, so the other alone gives the direction; kinds 1 and
    // 2 together cancel out.
    if (kS != 0 && kD != 0) return;
    if (kS == 1 || kD == 1) ReduceAbilityStamina(ability, StaminaDraw());
    else if (kS == 2 || kD == 2) AddAbilityStamina(ability, StaminaDraw());
}

}  // namespace

void ComputeStudFactorDraws(const StudFactorInputs& in, uint32_t* rolls, uint32_t* chances) {
    const uint32_t* s = in.sums;
    // Three rolls, or two when the line lacks flag A. The deductions below can bring a count to 0,
    // for instance factor 6 on surface 1 without the flag.
    const int32_t base = 3 - static_cast<int32_t>(in.missingFlagA);
    const uint32_t v = in.speed, e = in.distanceCategory;
    const int32_t surfaceLess = in.surface == 0 ? 1 : in.surface == 1 ? 2 : 0;
    const int32_t flagRolls = in.temper1 == 0 ? 3 : in.temper1 == 3 ? 1 : 2;
    rolls[0] = Rolls(base + (in.lineKind == 1 ? 1 : 0));
    rolls[1] = Rolls(base + (in.lineKind == 2 ? 1 : 0));
    rolls[2] = Rolls(base - (in.health1 != 0 ? 0 : 1));
    rolls[3] = Rolls(base - (in.flexibility2 != 0 ? 0 : 1));
    rolls[4] = Rolls(base - (in.guts1 != 0 ? 0 : 1));
    rolls[5] = Rolls(base - surfaceLess);
    rolls[6] = Rolls(flagRolls - static_cast<int32_t>(in.missingFlagA));
    // Each chance grows with the factor's own sum and is held down by other figures. Speed 70,
    // s[0] 10, s[1] 6 and distance category 2 give 7 + (30 - 8) = 29 percent.
    chances[0] = Min80(v / 10 + Floor2(3 * s[0], e + s[1]));
    chances[1] = Cap80(Floor2(4 * s[1], v / 10 + s[0]), e);
    chances[2] = Cap80(Floor2(3 * s[2], s[3] + 12), 5 * in.health1);
    chances[3] = Cap80(Floor2(3 * s[3], s[4] + 12), 5 * in.flexibility2);
    // The 12 comes off after the cap, so this chance never exceeds 68.
    chances[4] = Min80(Floor2(Cap80(2 * s[4], 5 * in.guts1 + s[6] / 2), 12));
    chances[5] = Cap80(Floor2(3 * s[5], s[3]), 6 * in.surface);
    chances[6] = Min80(Floor2(s[4] / 2 + 2 * s[6], 5 * in.temper1));
    if (in.female != 0) {
        // Whole division: the cap of 80 becomes 13 for a female, and the floor of 2 becomes 0.
        for (uint32_t k = 0; k < kStudFactorDraws; ++k) chances[k] /= 6;
    }
}

uint32_t CompressStudSpeed(uint32_t speed) {
    // 100 becomes 85 and 30 becomes 45. The quarter is rounded down, so 81 to 83 end at 80 and 47
    // to 49 at 50.
    if (speed > 80) return 80 + (speed - 80) / 4;
    if (speed < 50) return 50 - (50 - speed) / 4;
    return speed;
}

int32_t GetStudSpeedStep(uint32_t factorSum, uint32_t draw) {
    // Columns: draws below 5, 10, 15, 25, 30, 50, 75, 85, 90, 100.
    static constexpr uint32_t kBounds[10] = {5, 10, 15, 25, 30, 50, 75, 85, 90, 100};
    static constexpr int8_t kSteps[5][10] = {
        {-3, -3, -5, -5, -7, -7, -9, -11, -11, -13},
        {3, 3, -3, -3, -5, -5, -7, -9, -9, -13},
        {6, 6, 4, 4, 2, 2, -3, -8, -8, -13},
        {5, 4, 4, 3, 3, 2, -3, -13, -13, -13},
        {6, 5, 5, 4, 4, 3, 2, 2, -13, -13},
    };
    // Higher sums share the last row. With sum 2 and draw 40, five bounds are passed and column 5
    // gives a step of 2.
    const uint32_t row = std::min<uint32_t>(factorSum, 4);
    uint32_t column = 0;
    while (column < 9 && draw >= kBounds[column]) ++column;
    return kSteps[row][column];
}

void RegisterRetiredRacehorse(uint32_t registryId, uint32_t racehorse) {
    const uint32_t h = racehorse;
    const uint32_t line = GetHorseSireLine(h);
    const uint32_t sex = GetHorseSex(h);
    const uint32_t sire = SireRegistryOf(h);
    const uint32_t dam = DamRegistryOf(h);
    SetRegistryNameWord(registryId, 0, GetHorseNameWord(h, 0));
    SetRegistryNameWord(registryId, 1, GetHorseNameWord(h, 1));
    SetRegistryLine(registryId, line);
    SetRegistrySex(registryId, sex);
    const bool homeNamed = IsDomesticId(h);
    SetRegistryForeignName(registryId, homeNamed ? 0 : 1);
    SetRegistrySire(registryId, sire);
    SetRegistryDam(registryId, dam);

    const AncestorSums sums = SumAncestors(sire, dam);
    StudFactorInputs in;
    in.speed = GetHorseSpeed(h);
    in.distanceCategory = GetHorseDistanceCategory(h);
    in.health1 = GetHorseHealth1(h);
    in.flexibility2 = GetHorseFlexibility2(h);
    in.guts1 = GetHorseGuts1(h);
    in.temper1 = GetHorseTemper1(h);
    in.surface = GetHorseSurface(h);
    in.lineKind = GetSireLineKind(line);
    in.missingFlagA = GetSireLineFlagA(line) == 0 ? 1 : 0;
    in.female = sex == kStudRegistrationFemale ? 1 : 0;
    std::copy(sums.s, sums.s + 7, in.sums);
    uint32_t rolls[kStudFactorDraws], chances[kStudFactorDraws];
    ComputeStudFactorDraws(in, rolls, chances);
    void (*const setters[6])(uint32_t, uint32_t) = {SetRegistryFactor1, SetRegistryFactor2, SetRegistryFactor3,
                                                    SetRegistryFactor4, SetRegistryFactor5, SetRegistryFactor6};
    // The setters must stand in the order of the rolls and chances, which is also that of the
    // getters in SumAncestors.
    for (uint32_t k = 0; k < 6; ++k) setters[k](registryId, DrawFactor(rolls[k], chances[k], kFactorMax));
    SetRegistryFactorFlag(registryId, DrawFactor(rolls[6], chances[6], 1));

    SetRegistrySignedFactor(registryId, DrawSignedFactor(sums, GetHorseGrowthType(h), in.missingFlagA, in.female != 0));
    SetRegistryFactorsShown(registryId, sex == kStudRegistrationMale ? 1 : 0);
}

void AdjustNewStudAbility(uint32_t registryId, uint32_t abilityId) {
    const uint32_t sire = GetRegistrySire(registryId);
    const uint32_t dam = GetRegistryDam(registryId);
    const uint32_t sireLine = GetRegistryLine(sire);
    const uint32_t damLine = GetRegistryLine(dam);
    AdjustStaminaByLineKinds(abilityId, GetSireLineKind(sireLine), GetSireLineKind(damLine));

    uint16_t deep[kDeepAncestorList];
    // The share is worked out only from a full list; with gaps in the pedigree no penalty is
    // drawn.
    if (BuildAncestorList(sire, dam, deep, 1) == kDeepAncestorList && GetMatingInbreedingShare(deep) >= kInbreedingCut) {
        // The loss is spared only when both parents' lines have flag B.
        if (GetSireLineFlagB(sireLine) == 0 || GetSireLineFlagB(damLine) == 0) ReduceAbilityStamina(abilityId, StaminaDraw());
    }

    const uint32_t draw = RandomBelow(100);
    const int32_t step = GetStudSpeedStep(GetRegistryFactor1(sire) + GetRegistryFactor1(dam), draw);
    // The step table holds no 0, so the random bound is always at least 1. A step of 6 adds 0 to
    // 5, so either direction may change nothing.
    if (step > 0) AddAbilitySpeed(abilityId, RandomBelow(static_cast<uint16_t>(step)));
    else ReduceAbilitySpeed(abilityId, RandomBelow(static_cast<uint16_t>(-step)));
    // Compressed after the step, so gains above 80 shrink too: 90 plus 3 ends at 83.
    SetAbilitySpeed(abilityId, CompressStudSpeed(GetAbilitySpeed(abilityId)));
}
