// The conditions several events share: the coat colours of the horses they are about, and an
// owner's grade-one winner of last week.
#include "events/event_conditions.h"

#include "database/entities/broodmare.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/entities/racehorse.h"
#include "database/entities/stallion.h"
#include "database/entities/young_horse.h"
#include "database/queries/find_queries.h"
#include "database/storage/calendar.h"
#include "database/storage/race_slot_code.h"
#include "framework/merge_sort.h"

namespace {

// Racing horses among ids 0-2899 whose best graded win is a GI.
constexpr uint32_t kGradeOneWinnersQuery = kFindDetailedHome | (1u << 16);

bool IsGreyOrWhite(uint32_t coat) { return coat >= 6 && coat <= 9; }

}  // namespace

bool IsRacehorseGreyOrWhite(uint32_t horse) { return IsGreyOrWhite(GetHorseCoatColour(horse)); }
bool IsStallionGreyOrWhite(uint32_t stallion) { return IsGreyOrWhite(GetStallionCoatColour(stallion)); }
bool IsYoungHorseGreyOrWhite(uint32_t youngHorse) { return IsGreyOrWhite(GetYoungHorseCoatColour(youngHorse)); }
bool IsBroodmareGreyOrWhite(uint32_t broodmare) { return IsGreyOrWhite(GetBroodmareCoatColour(broodmare)); }

// Codes outside both this set and the one in IsYoungHorseChestnut, 6 for example, fail both tests,
// so one answer being false doesn't make the other true.
bool IsYoungHorseDarkCoat(uint32_t youngHorse) {
    const uint32_t coat = GetYoungHorseCoatColour(youngHorse);
    return coat == 1 || coat == 4 || coat == 5;
}

bool IsYoungHorseChestnut(uint32_t youngHorse) {
    const uint32_t coat = GetYoungHorseCoatColour(youngHorse);
    return coat == 2 || coat == 3;
}

// Narrows the owner's graded winners to those whose last race meets the conditions, then sorts
// them by race. The work arrays are static, so a nested call would overwrite them. On 0, out is
// left untouched; it may also be null when only the answer matters.
int FindEventCandidates(uint32_t owner, int overseasOnly, uint16_t* out) {
    static uint16_t found[kRacehorseCount + 1];
    static uint16_t kept[kRacehorseCount];
    static uint32_t keys[kRacehorseCount];
    const uint32_t n = FindRacehorsesOfOwner(kGradeOneWinnersQuery, nullptr, found, owner);
    if (n == 0) return 0;
    // In the first week of a year last week's races are last season's.
    const uint32_t yearsAgo = GetWeekOfYear() == 0 ? 1 : 0;
    int32_t count = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t horse = found[i];
        const uint16_t code = static_cast<uint16_t>(GetHorseLastRace(horse));
        // The validity check comes first, so an invalid code drops the horse before the race
        // lookups below use it.
        if (!IsRaceCodeValid(code) || !IsHorseRaceLastWeek(code, horse)) continue;
        if (overseasOnly && !IsOverseasRaceCode(code)) continue;
        const uint16_t race = GetRaceIndexFromCode(code);
        // A result of 0 counts as the win here; any other value drops the horse.
        if (!IsGradeOneRace(race) || FindResultRunner(code, horse, yearsAgo) != 0) continue;
        // The horse and its key share one index, which lets the sort below move them as pairs.
        kept[count] = static_cast<uint16_t>(horse);
        keys[count] = GetRaceSlotCodeOf(race);
        ++count;
    }
    if (count == 0) return 0;
    // The horses are carried along with their slot codes, so kept[0] belongs to the first key
    // afterwards. The early return above guarantees that it exists.
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys, kept, nullptr, count, 1, CompareKeys, 1);
    if (out != nullptr) *out = kept[0];
    return 1;
}
