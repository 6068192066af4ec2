// The participants' racehorses before the first versus week: trainers and debuts.
#include "versus/versus_stables.h"

#include <vector>

#include "database/storage/calendar.h"
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/ability.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "season/young_horse_promotion.h"

namespace {

// Turns the participants' yearlings into two-year-old racehorses, gives them trainers and plans
// their first races. TrimVersusRacehorses counts the incoming horses in advance, so it belongs
// before the conversions it makes room for. ConvertYearlingToRacehorse fills one slot at a time
// with a start value as trainer, which AssignVersusTrainers replaces owner by owner.
// PlanVersusDebuts chooses by stable location and growth type, so both must be settled before it
// runs.
constexpr uint32_t kYoungestRacingAge = 2;

uint32_t SpeedClassOf(uint32_t speed) { return speed >= 60 ? 0 : speed >= 50 ? 1 : 2; }

// The newcomer races of the year's first two schedule weeks of meeting types 0-2, shuffled.
std::vector<uint16_t> DebutCandidates() {
    std::vector<uint16_t> list;
    for (uint32_t type = 0; type <= 2; ++type) {
        for (uint32_t period = 0; period < 13; ++period) {
            for (uint32_t week = 0; week < 4; ++week) {
                if (GetScheduleWeekIndex(type, period, week) >= 2) continue;
                for (uint32_t day = 0; day < 2; ++day) {
                    for (uint32_t number = 0; number < 16; ++number) {
                        const uint16_t race = GetScheduledRace(type, period, week, day, number);
                        // Numbers from kRaceCount up are no race and are dropped before the grade
                        // is looked up.
                        if (race >= kRaceCount || GetRaceGrade(race) != 0) continue;
                        list.push_back(MakeScheduledRaceCode(type, period, week, day, number));
                    }
                }
            }
        }
    }
    ShuffleUint16(list.data(), static_cast<uint32_t>(list.size()), static_cast<uint32_t>(list.size()));
    return list;
}

// Type 2 suits every stable; type 0 goes with location 0 and type 1 with any other location.
bool FitsDebut(uint16_t code, uint32_t location, uint32_t growthType) {
    const uint32_t type = GetCodeType(code);
    if (type != 2 && type != (location != 0 ? 1u : 0u)) return false;
    uint32_t month = 0, weekInMonth = 0;
    WeekToCalendar(GetCodePeriod(code), GetCodeWeek(code), &month, &weekInMonth);
    if (month <= 4) month += 12;   // the year's first months belong to the end of the season
    // Each growth type has a window of three months: 5 to 7 for type 0, 11 to 13 for type 3.
    // January counts as 13 after the shift above and so falls into the last window.
    return month >= 2 * growthType + 5 && month <= 2 * growthType + 7;
}

}  // namespace

uint32_t PickTrainerByClass(uint32_t affiliation, uint32_t speedClass) {
    static constexpr uint32_t kBounds[3][2] = {{0, 19}, {20, 39}, {40, 255}};
    const uint32_t* b = kBounds[MinUint(speedClass, 2)];
    uint16_t list[100];
    uint32_t n = 0;
    for (uint32_t t = 0; t < 100; ++t) {
        if (IsTrainerSlotEmpty(t) || GetTrainerStableLocation(t) > 1) continue;
        const uint32_t place = GetTrainerRankHistory(t, 0);
        if (place >= b[0] && place < b[1]) list[n++] = static_cast<uint16_t>(t);
    }
    if (n == 0) return kTrainerCount;
    ShuffleUint16(list, n, n);
    // In 70 of 100 cases the first trainer of the owner's affiliation in the shuffled list is
    // taken. Otherwise, or when none matches, the head of the list decides, who may still be of
    // that affiliation.
    if (ChancePercent(70)) {
        for (uint32_t i = 0; i < n; ++i) {
            if (GetTrainerStableLocation(list[i]) == affiliation) return list[i];
        }
    }
    return list[0];
}

void AssignVersusTrainers(uint32_t owner) {
    uint16_t horses[kRacehorseOverseasFirst];   // the detailed home range
    int32_t speeds[kRacehorseOverseasFirst];
    uint32_t n = 0;
    for (uint32_t h = 0; h < kRacehorseOverseasFirst; ++h) {
        if (IsRacehorseSlotFree(h) || GetHorseOwner(h) != owner || GetHorseAge(h) != kYoungestRacingAge) continue;
        horses[n] = static_cast<uint16_t>(h);
        speeds[n] = static_cast<int32_t>(GetHorseSpeed(h));
        ++n;
    }
    MergeSortArrays<int32_t, uint16_t, uint32_t>(speeds, horses, nullptr, static_cast<int32_t>(n), 0, CompareKeys, 0);
    const uint32_t level = MinUint(GetOwnerTrainerRelation(owner), 2);
    // Levels 0, 1 and 2 reserve the 2, 4 or 6 fastest for the owner's trainers, half for each. At
    // level 1 with 10 horses, places 0 and 1 go to the first trainer, 2 and 3 to the second, 4 to
    // 9 by class. With few horses both limits shrink to n, and first never exceeds g, so g - first
    // cannot wrap.
    const uint32_t g = MinUint(2 * level + 2, n);
    // Only the reserved group is shuffled, so chance decides which of the fastest goes to which
    // trainer.
    ShuffleUint16(horses, g, g);
    const uint32_t own0 = GetOwnerTrainer(owner, 0);
    const uint32_t own1 = GetOwnerTrainer(owner, 1);
    const uint32_t first = MinUint(level + 1, n);
    uint32_t i = 0;
    if (own0 < kTrainerCount) {
        for (; i < first; ++i) SetHorseTrainer(horses[i], own0);
    }
    // The second trainer's horses start at the top when the first trainer is none.
    if (own1 < kTrainerCount) {
        for (uint32_t k = 0; k < g - first; ++k, ++i) SetHorseTrainer(horses[i], own1);
    }
    const uint32_t affiliation = GetOwnerAffiliation(owner);
    // i carries on from the loops above, so horses that a missing own trainer leaves over are
    // placed by class here.
    for (; i < n; ++i) SetHorseTrainer(horses[i], PickTrainerByClass(affiliation, SpeedClassOf(GetHorseSpeed(horses[i]))));
}

void PlanVersusDebuts(const uint16_t* horses, uint32_t count) {
    const std::vector<uint16_t> candidates = DebutCandidates();
    const uint32_t n = static_cast<uint32_t>(candidates.size());
    // The horses' plans stay untouched when there is no newcomer race; the modulo below also needs
    // n above 0.
    if (n == 0) return;
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t h = horses[k];
        const uint32_t start = RandomBelow(static_cast<uint16_t>(MinUint(n, 65535)));
        // The fallback is the race the scan reaches last: with n = 5 and start 3 the order is 3,
        // 4, 0, 1, 2, so candidate 2. Races are not used up, and several horses can get the same
        // one.
        uint16_t chosen = candidates[(start + n - 1) % n];
        for (uint32_t step = 0; step < n; ++step) {
            const uint16_t code = candidates[(start + step) % n];
            if (FitsDebut(code, GetHorseStableLocation(h), GetHorseGrowthType(h) & 3)) {
                chosen = code;
                break;
            }
        }
        SetHorseNextRace(h, chosen, 0);
    }
}

uint32_t ConvertYearlingToRacehorse(uint32_t y) {
    const uint32_t r = FindFreeRacehorseIdLow();
    // Leaves before anything is written, so the yearling is unchanged when no slot is found.
    if (!IsDetailedDomesticId(r)) return kRacehorseNone;
    ClearRacehorse(r);
    // The racehorse takes over the yearling's ability entry by its id; no new entry is made.
    SetHorseAbilityId(r, GetYoungHorseAbilityId(y));
    SetHorseDam(r, GetYoungHorseDam(y));
    SetHorseSire(r, GetYoungHorseSire(y));
    ClearHorseJockey(r);
    SetHorseSex(r, GetYoungHorseSex(y));
    SetHorseBirthRanch(r, GetYoungHorseRanch(y));
    SetHorseAcquisition(r, GetYoungHorseAcquisition(y));
    SetHorsePriceCode(r, GetYoungHorseValueCode(y));
    const uint32_t flag3 = GetYoungHorseFlag3(y);
    const uint32_t flag4 = GetYoungHorseFlag4(y);
    const uint32_t extra = GetYoungHorseExtraFlag(y);
    // The weight has a random part, so it is worked out once and shared by the base weight, the
    // current weight and the trait code.
    const uint32_t w =
        ComputeBaseWeightCode(GetYoungHorsePictureVariant1(y), RandomBelow(11), GetYoungHorseSpeed(y), GetYoungHorseStamina(y),
                              GetYoungHorseSurface(y), GetYoungHorseFlexibility2(y), GetYoungHorseHealth1(y), extra, flag3, flag4);
    SetHorseFlag3(r, flag3);
    SetHorseFlag4(r, flag4);
    SetHorseBaseWeightCode(r, w);
    SetHorseWeightCode(r, w);
    SetHorseGrowthReserve(r, 100);
    SetHorseFormCap(r, 100);
    SetHorsePictureVariant1(r, GetYoungHorsePictureVariant1(y));
    SetHorsePictureVariant2(r, GetYoungHorsePictureVariant2(y));
    SetHorseClass(r, 0);
    SetHorsePopularity(r, GetYoungHorsePopularity(y) / 2);
    SetHorseRestCode2(r, 0);
    SetHorsePlace(r, 0);
    const uint32_t trait = TraitCodeForWeight(w, GetYoungHorseHealth1(y), GetYoungHorseFlexibility1(y), extra, flag3, flag4);
    if (trait != 0) SetHorseTraitCode(r, trait);
    SetHorseRunnerCodeA(r, GetYoungHorseRunnerCodeA(y));
    SetHorseRunnerCodeB(r, GetYoungHorseRunnerCodeB(y));
    SetHorseRunnerCodeC(r, GetYoungHorseRunnerCodeC(y));
    SetHorsePictureIndex(r, GetYoungHorsePictureIndex(y));
    SetHorseOwner(r, GetYoungHorseOwner(y));
    static constexpr uint32_t kStrengthByGrowth[4] = {60, 55, 50, 45};
    SetHorseStrength(r, kStrengthByGrowth[GetHorseGrowthType(r) & 3]);
    SetHorseTrainer(r, 0);
    AssignGeneratedName(r);
    // Comes after the last read of the yearling's fields.
    ClearYoungHorse(y);
    return r;
}

uint32_t TrimVersusRacehorses(uint16_t* kept, uint32_t count, uint32_t incoming) {
    constexpr uint32_t kStockLimit = 800;
    if (count + incoming <= kStockLimit) return 0;
    ShuffleUint16(kept, count, count);
    // 700 kept and 150 incoming remove 50. When the incoming horses alone pass 800, the cap at
    // count removes all kept ones and the total still ends above the limit.
    const uint32_t remove = MinUint(count + incoming - kStockLimit, count);
    for (uint32_t i = 0; i < remove; ++i) {
        // The ability entry goes first, because its id is read from the racehorse that the next
        // line clears. The array is not shortened: its first entries, as many as the returned
        // number, are deleted horses afterwards.
        ClearAbilityEntry(GetHorseAbilityId(kept[i]));
        ClearRacehorse(kept[i]);
    }
    return remove;
}
