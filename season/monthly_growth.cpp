// Monthly growth of young horses and racehorses, and the overseas two-year-olds' first season.
#include "season/monthly_growth.h"

#include <algorithm>
#include <vector>

#include "database/entities/ability.h"
#include "database/storage/calendar.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "framework/numbers.h"
#include "season/race_choice.h"

namespace {

constexpr uint32_t kOverseasPrizes[2][3] = {{300, 150, 75}, {240, 120, 60}};


// The three growth values of a horse in training: a the reserve it spends, b the strength gained
// at 80-89, c the strength lost once the reserve is spent. Drawn in this order.
struct GrowthValues {
    uint32_t a, b, c;
};

GrowthValues DrawGrowthValues(uint32_t type) {
    GrowthValues v{};
    switch (type) {
        case 0:
            v.a = 2;
            v.b = 3;
            v.c = ChancePercent(75) ? 2 : 1;
            break;
        case 1:
            v.a = 1 + RandomBelow(2);
            v.b = 2 + RandomBelow(2);
            v.c = ChancePercent(25) ? 2 : 1;
            break;
        case 2:
            v.a = 1;
            v.b = 1 + RandomBelow(2);
            v.c = ChancePercent(75) ? 1 : 0;
            break;
        default:
            v.a = RandomBelow(2);
            v.b = 1 + RandomBelow(2);
            v.c = ChancePercent(75) ? 1 : 0;
            break;
    }
    return v;
}

bool IsSturdy(uint32_t horse) { return GetHorseHealth2(horse) >= 2 && GetHorseGuts2(horse) >= 2; }

// Whether the trainer's speciality suits the horse, for the extra form-cap point.
bool SpecialityFits(uint32_t speciality, uint32_t horse) {
    const uint32_t distance = GetHorseDistance(horse);
    const uint32_t type = GetHorseGrowthType(horse);
    switch (speciality) {
        case 1: return GetHorseSex(horse) == 1;
        case 2: return distance <= 1600;
        case 3: return (type == 1 || type == 3) && distance > 1600 && distance <= 2400;
        case 4: return distance > 2400;
        case 5: return type == 0;
        case 6: return IsSturdy(horse);
        default: return false;
    }
}

// At pasture a ranch without the facility takes its toll; half the time at its first level.
bool PastureTakesToll(uint32_t level) { return level == 0 || (level == 1 && ChancePercent(50)); }

// Sorts by `value` largest first, keeping the id order among equal values.
void SortByValueDescending(std::vector<uint32_t>& ids, uint32_t (*value)(uint32_t)) {
    std::stable_sort(ids.begin(), ids.end(), [value](uint32_t a, uint32_t b) { return value(a) > value(b); });
}

void StartOverseasGroup(uint32_t group, uint32_t first, uint32_t end) {
    std::vector<uint32_t> horses;
    for (uint32_t horse = first; horse < end; ++horse) {
        if (!IsRacehorseSlotFree(horse) && GetHorseAge(horse) == 2) horses.push_back(horse);
    }
    SortByValueDescending(horses, GetHorseSpeed);
    // Speed places by position in the group's own id range.
    std::vector<uint32_t> speedPlace(end - first, 0);
    for (uint32_t i = 0; i < horses.size(); ++i) speedPlace[horses[i] - first] = i;
    SortByValueDescending(horses, GetHorseStrength);
    // One planning pass for the group: its steps write horses only, never the calendar or the
    // race master, so each calendar week is compared once for all its plans.
    HomeScheduleScope pass;
    for (uint32_t s = 0; s < horses.size(); ++s) {
        const uint32_t horse = horses[s];
        const uint32_t v = speedPlace[horse - first];
        const uint32_t chance = (v < 300 ? 300 - v : 0) / 3;
        const uint32_t placings = s / 50 < 4 ? 4 - s / 50 : 0;
        const bool dirt = group == 0 && GetHorseSurface(horse) != 0;
        uint32_t got[4] = {};
        for (uint32_t n = 0; n < placings; ++n) {
            uint32_t place = 0;
            while (place < 3 && !ChancePercent(chance)) ++place;
            ++got[place];
            if (dirt) {
                IncHorseDirtPlacings(horse, place);
            } else {
                IncHorseTurfPlacings(horse, place);
            }
        }
        uint32_t prize = 0;
        for (uint32_t place = 0; place < 3; ++place) prize += got[place] * kOverseasPrizes[group][place];
        AddHorseTotalEarnings(horse, prize);
        SetHorsePlace(horse, 0);
        SetHorseInTraining(horse, 1);
        PlanNextRace(horse, 0, 0);
    }
}

}  // namespace

uint32_t YoungStrengthGrowth(uint32_t ability, uint32_t age) {
    if (age > 1) return 1;
    const uint32_t ranch = GetAbilityRanch(ability);
    const uint32_t level = age == 0 ? GetRanchFacilityB(ranch) : GetRanchFacilityE(ranch);
    return ChancePercent(10 * std::min<uint32_t>(level, 2)) ? 2 : 1;
}

uint32_t YoungFormCapGrowth(uint32_t ability, uint32_t age) {
    const uint32_t ranch = GetAbilityRanch(ability);
    uint32_t gain = ChancePercent(5 * (GetAbilityTemper2(ability) + 15)) ? 1 : 0;
    gain += ChancePercent(5 * (GetRanchPersonSkill4(GetRanchPerson(ranch)) + 8)) ? 1 : 0;
    // The foaling paddock serves foals all year and yearlings until autumn; older horses use the
    // training facility.
    const bool paddock = age == 0 || (age == 1 && GetCalendarMonth() < 10);
    const uint32_t level = paddock ? GetRanchFacilityD(ranch) : GetRanchFacilityC(ranch);
    gain += ChancePercent(20 * std::min<uint32_t>(level, 2)) ? 1 : 0;
    return gain;
}

void GrowYoungHorsesMonthly() {
    for (uint32_t horse = 0; horse < kYoungHorseNone; ++horse) {
        if (IsYoungHorseSlotFree(horse)) continue;
        const uint32_t ability = GetYoungHorseAbilityId(horse);
        AddYoungHorseStrength(horse, YoungStrengthGrowth(ability, GetYoungHorseAge(horse)));
        AddYoungHorseFormCap(horse, YoungFormCapGrowth(ability, GetYoungHorseAge(horse)));
    }
}

void GrowRacehorseMonthly(uint32_t horse) {
    const uint32_t ability = GetHorseAbilityId(horse);
    if (IsHorseBeforeStable(horse)) {
        AddHorseStrength(horse, YoungStrengthGrowth(ability, GetHorseAge(horse)));
        AddHorseFormCap(horse, YoungFormCapGrowth(ability, GetHorseAge(horse)));
        return;
    }
    const uint32_t facilityJ = GetRanchFacilityJ(GetHorseKeptRanch(horse));
    const uint32_t trainer = GetHorseTrainer(horse);
    const uint32_t speciality = IsTrainerDetailed(trainer) ? GetTrainerSpeciality(trainer) : 0;
    const GrowthValues v = DrawGrowthValues(GetHorseGrowthType(horse));
    uint32_t spend = v.a;
    // A hard trainer gets more out of a horse that is not built to last.
    if (ChancePercent(50) && IsDomesticId(horse) && speciality == 6 && GetHorseHealth2(horse) < 2 &&
        GetHorseGuts2(horse) < 2) {
        spend = v.a + 1;
    }
    const bool pasture = IsHorseAtPasture(horse) != 0;
    if (pasture && PastureTakesToll(facilityJ)) ReduceHorseGrowthReserve(horse, v.a);
    ReduceHorseGrowthReserve(horse, spend);
    if (GetHorseGrowthReserve(horse) == 0) {
        ReduceHorseStrength(horse, v.c);
    } else {
        const uint32_t strength = GetHorseStrength(horse);
        AddHorseStrength(horse, strength >= 80 && strength <= 89 ? v.b : v.a);
    }
    if (pasture) {
        if (PastureTakesToll(facilityJ)) ReduceHorseStrength(horse, v.a);
        return;
    }
    uint32_t gain = ChancePercent(5 * (GetHorseTemper2(horse) + 15)) ? 1 : 0;
    gain += ChancePercent(5 * (GetTrainerSkillE(trainer) + 8)) ? 1 : 0;
    if (ChancePercent(50) && SpecialityFits(speciality, horse)) ++gain;
    AddHorseFormCap(horse, gain);
}

void GrowRacehorsesMonthly() {
    for (uint32_t horse = 0; horse < kRacehorseLightFirst; ++horse) {
        if (IsRacehorseSlotFree(horse) || !IsHorseRacing(horse)) continue;
        GrowRacehorseMonthly(horse);
    }
}

void StartOverseasTwoYearOlds() {
    StartOverseasGroup(0, kRacehorseOverseasFirst, kRacehorseSecondOverseasFirst);
    StartOverseasGroup(1, kRacehorseSecondOverseasFirst, kRacehorseLightFirst);
}
