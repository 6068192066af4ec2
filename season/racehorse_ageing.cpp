// The racehorses' year end: the retired leave the table, the others grow a year older, and a light
// racehorse of seven starts again as a young one with a new name, sire and dam name.
#include "season/racehorse_ageing.h"

#include <algorithm>

#include "database/entities/ability.h"
#include "database/storage/calendar.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/horse_names.h"
#include "database/entities/racehorse.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "framework/numbers.h"
#include "season/young_horse_promotion.h"

namespace {

// Carries racehorses over the year end in two separate steps. One clears a given list of retired
// horses out of the table. The other walks every occupied slot: detailed horses lose some
// popularity and gain a year, while light horses gain a year or, once old enough, are rebuilt in
// place from a stallion. That pass first fills the shared sire list and builds the name usage,
// because each rebuilt horse draws its sire from the one and its names against the other.
constexpr uint32_t kRetiredToBreeding = 2;
constexpr uint32_t kRenewalAge = 7;

// The renewal sires of one run of the ageing, in stallion order.
uint16_t g_RenewalSires[kStallionNone + 1];
// Only the entries below this count are valid; ListRenewalSires must have run before a sire is
// drawn.
uint32_t g_RenewalSireCount = 0;

// Each part is the sire's plus one draw minus another (the subtracted one drawn first), within 0-cap.
uint32_t InheritPart(uint32_t sirePart, uint32_t cap) {
    // The result moves at most one step from the sire's part. The plus is added before the minus
    // comes off, so a sire part of 0 with both draws 1 stays 0 rather than becoming 1.
    const uint32_t minus = RandomBelow(2);
    const uint32_t plus = RandomBelow(2);
    return std::min(SubtractToZero(sirePart + plus, minus), cap);
}

// Folds areas 3 and 4 into regions 1 and 2, so the result can be compared with a stallion's
// region.
uint32_t RegionOfLightHorse(uint32_t h) {
    const uint32_t area = AffiliationToArea(GetHorseStableLocation(h));
    if (area == 3) return 1;
    if (area == 4) return 2;
    return area;
}

// A horse with any retire state is left untouched, its age included.
void AgeDetailedHorse(uint32_t h) {
    if (GetHorseRetireState(h) != 0) return;
    ReduceHorsePopularity(h, PercentOf(GetHorsePopularity(h), 5));
    if (GetHorseStrength(h) == 100) {
        const uint32_t coat = GetHorseCoatColour(h);
        // One step a year: coat 6 becomes 7 and, a year later, 7 becomes 8, where it stays.
        if (coat == 6 || coat == 7) SetHorseCoatColour(h, coat + 1);
    }
    IncHorseAge(h);
}

void RenewLightHorse(uint32_t h) {
    const uint32_t region = RegionOfLightHorse(h);
    ClearHorseNextRace(h);
    SetHorseAgeCode(h, (h >= 9300 && h <= 9399) ? 1 : 0);
    SetHorseClass(h, h < kRacehorseOverseasLightFirst ? 0 : 6);
    SetHorseGradeWinLevel2(h, 0);
    SetHorseGradeWinLevel3(h, 0);
    SetHorseClassEarnings(h, 0);
    SetHorseTotalEarnings(h, 0);
    ClearHorseMajorWins(h);
    ClearHorseTopWins(h);
    ClearHorseLastRace(h);
    ClearHorseLastWin(h);
    ClearHorseTurfPlacings(h);
    ClearHorseDirtPlacings(h);

    // The horse keeps its ability record, which is overwritten below with the new values.
    const uint32_t a = GetHorseAbilityId(h);
    SetHorseFlag3(h, ChancePercent(20) ? 1 : 0);
    SetHorseFlag4(h, ChancePercent(20) ? 1 : 0);
    SetAbilityExtraFlag(a, ChancePercent(20) ? 1 : 0);

    const uint32_t sire = ChooseRenewalSire(region);
    SetHorseSire(h, sire);
    SetHorseWeightCode(h, DrawRenewalWeightCode());

    const uint32_t sireCoat = GetStallionCoatColour(sire);
    uint32_t coat = 0;
    // Coat 9 is not passed on as such: four times in five the horse gets 6, 7 or 8, otherwise 0.
    if (sireCoat == 9) {
        if (ChancePercent(80)) coat = 6 + RandomBelow(3);
    } else if (ChancePercent(80)) {
        coat = sireCoat;
    }
    SetAbilityCoatColour(a, coat);
    SetAbilityFaceMark(a, ChancePercent(80) ? GetStallionFaceMark(sire) : 0);
    for (uint32_t leg = 0; leg < 4; ++leg) SetAbilityLegMark(a, leg, ChancePercent(20) ? 1 : 0);

    const uint32_t s = GetStallionSpeed(sire);
    uint32_t speed;
    if (h < kRacehorseOverseasLightFirst) {
        // A sire speed of 100 gives 50 to 74 here. Results above 70 lose up to 10, and those below
        // 41 are redrawn as 40 to 45.
        speed = s / 2 + RandomBelow(static_cast<uint16_t>(s / 4));
        if (speed > 70) speed = SubtractToZero(speed, RandomBelow(11));
        if (speed < 41) speed = 40 + RandomBelow(6);
    } else {
        // The wider draw gives 50 to 99 for a sire speed of 100, and the low results are lifted to
        // 55 to 65.
        speed = s / 2 + RandomBelow(static_cast<uint16_t>(s / 2));
        if (speed > 70) speed = SubtractToZero(speed, RandomBelow(6));
        if (speed < 56) speed = 55 + RandomBelow(11);
        speed = std::min(speed, 100u);
    }
    SetAbilitySpeed(a, speed);
    const uint32_t t = GetStallionStamina(sire);
    // Stays below the sire's own stamina: 80 gives 40 to 79.
    SetAbilityStamina(a, t / 2 + RandomBelow(static_cast<uint16_t>(t / 2)));

    SetAbilityTemper1(a, InheritPart(GetStallionTemper1(sire), 3));
    SetAbilityHealth1(a, InheritPart(GetStallionHealth1(sire), 3));
    SetAbilityFlexibility1(a, InheritPart(GetStallionFlexibility1(sire), 3));
    SetAbilityFlexibility2(a, InheritPart(GetStallionFlexibility2(sire), 3));
    SetAbilityGuts1(a, InheritPart(GetStallionGuts1(sire), 3));
    SetAbilityTemper2(a, InheritPart(GetStallionTemper2(sire), 3));
    SetAbilityHealth2(a, InheritPart(GetStallionHealth2(sire), 3));
    SetAbilityGuts2(a, InheritPart(GetStallionGuts2(sire), 3));
    SetAbilitySurface(a, InheritPart(GetStallionSurface(sire), 2));
    SetAbilityGrowthType(a, InheritPart(GetStallionGrowthType(sire), 3));
    SetAbilityGrowthPersistence(a, InheritPart(GetStallionGrowthPersistence(sire), 3));

    RecomputeAbilityDistance(a);
    SetHorsePictureIndex(h, 0);
    GiveGeneratedDamName(h);
    AssignGeneratedName(h);
}

}  // namespace

bool IsRenewalSire(uint32_t stallion) { return GetStallionYearsAtRanch(stallion) >= 4; }

// Walks the list once from a random place, wrapping round: with 5 sires and start 3 it tries 3, 4,
// 0, 1, 2. The empty list returns early, which also keeps the modulo from dividing by zero.
uint32_t ChooseRenewalSire(uint32_t region) {
    const uint32_t n = g_RenewalSireCount;
    if (n == 0) return kStallionNone;
    const uint32_t b = RandomBelow(static_cast<uint16_t>(n));
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t s = g_RenewalSires[(b + k) % n];
        if (GetStallionRegion(s) == region) return s;
    }
    return kStallionNone;
}

uint32_t DrawRenewalWeightCode() {
    const uint32_t plus = RandomBelow(21);
    const uint32_t minus = RandomBelow(21);
    // The two draws pull against each other, so codes run from 30 to 70 and gather around 50.
    return SubtractToZero(50 + plus, minus);
}

void GiveGeneratedDamName(uint32_t h) {
    uint16_t pair[2] = {0xFFFF, 0xFFFF};
    GenerateYoungHorseName(h, pair);
    // Reserved at once, so that the horse's own name, assigned next, is drawn with this pair
    // already taken.
    ReserveNamePair(pair);
    const uint32_t index = ToRacehorse2Index(h);
    SetHorse2DamNameWord(index, 0, pair[0]);
    SetHorse2DamNameWord(index, 1, pair[1]);
}

void ListRenewalSires() {
    g_RenewalSireCount = 0;
    for (uint32_t s = 0; s < kStallionNone; ++s) {
        if (!IsStallionSlotFree(s) && IsRenewalSire(s)) g_RenewalSires[g_RenewalSireCount++] = static_cast<uint16_t>(s);
    }
    // The array has one element more than there are stallions, so this end mark fits even when
    // every one is listed.
    g_RenewalSires[g_RenewalSireCount] = static_cast<uint16_t>(kStallionNone);
}

void ClearRetiredRacehorses(const uint16_t* retiring) {
    for (uint32_t i = 0; retiring[i] < kRacehorseNone; ++i) {
        const uint32_t h = retiring[i];
        // The ability id is read from the horse's record, so this must come before ClearRacehorse.
        if (GetHorseRetireState(h) != kRetiredToBreeding) ClearAbilityEntry(GetHorseAbilityId(h));
        const uint32_t slot = FindHorseExtraSlot(h);
        if (slot < kExtraSlotCount) ClearHorseExtraSlot(slot);
        ClearRacehorse(h);
    }
}

void AgeRacehorsesYearly() {
    ListRenewalSires();
    BuildNameUsage(0);
    for (uint32_t h = 0; h < kRacehorseNone; ++h) {
        if (IsRacehorseSlotFree(h)) continue;
        // A renewed horse is not aged in the same pass. One that turns 7 here races on for a year
        // and is renewed at the next year end.
        if (h < kRacehorseLightFirst) {
            AgeDetailedHorse(h);
        } else if (GetHorseAge(h) >= kRenewalAge) {
            RenewLightHorse(h);
        } else {
            IncHorseAge(h);
        }
    }
    FreeNameUsage();
}
