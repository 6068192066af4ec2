// Checks on the runners of the current race and their stored results.
#include "raceday/runner_checks.h"

#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "race/race_conditions.h"
#include "race/race_runner.h"
#include "race/runner_source.h"

namespace {

// Answers yes-or-no questions about a horse from its stored last race code and the results kept
// per race and season. A race code names a slot in the calendar and also carries an age, so the
// checks turn the age in the horse's last code into a number of seasons back before they look up a
// result. Checks that return a race, runner or weight through a pointer depend on IsRaceCodeValid
// or a found flag, and their return value tells whether the answer holds. Those with the
// RunnerCheck signature can also be handed to FindOtherRunner to ask the same question of the rest
// of the field.
struct BigRaceSlot {
    uint16_t race;
    uint16_t code;
};

// The slot each big race runs in, for looking up last year's winner.
constexpr BigRaceSlot kBigRaceSlots[] = {
    {643, 0x3A68},  {654, 0x3E60},  {690, 0x4668},  {725, 0x4A60},  {735, 0x3270},  {742, 0x5260},
    {751, 0x5660},  {762, 0x5A60},  {828, 0x6668},  {975, 0xA668},  {990, 0xAE60},  {1009, 0xAA68},
    {1026, 0xB668}, {1043, 0xBA68}, {1059, 0xBE60}, {2272, 0xC268}, {2273, 0xC660}, {1108, 0x9E60},
    {1123, 0xCE60}, {1590, 0x1E60}, {2010, 0xBE40},
};

constexpr uint32_t kRecentWeeks = 12;
constexpr uint32_t kFemaleWeightBonus = 2;

bool WonThisSeason(uint32_t horse, uint16_t code) { return DidHorseWinRace(horse, code, 0) != 0; }

// Seasons back to the race of a code that carries the horse's age then; kResultSeasons when the
// code is newer than the horse.
uint32_t SeasonsAgo(uint32_t horse, uint16_t code) {
    // A horse now 5 whose code carries age 3 ran that race 2 seasons ago. The comparison comes
    // first because the ages are unsigned and a higher code age would wrap around.
    const uint32_t age = GetHorseAge(horse);
    const uint32_t then = GetCodeAge(code);
    return then <= age ? age - then : kResultSeasons;
}

}  // namespace

bool HasNoPreviousRace(uint32_t horse) {
    return IsRaceCodeValid(static_cast<uint16_t>(GetHorseLastRace(horse))) == 0;
}

bool HasNoWins(uint32_t horse) {
    uint16_t placings[4] = {};
    GetHorseRaceRecord(horse, placings);
    return placings[0] == 0;
}

// The codes are the slots kBigRaceSlots gives for the earlier legs: races 654 and 751 before 1009,
// and 643 and 742 before 975. A slot changed in the table has to be changed here and in
// IsDoubleBid too.
bool IsTripleCrownBid(uint32_t horse, uint32_t race) {
    if (race == 1009) return WonThisSeason(horse, 0x3E60) && WonThisSeason(horse, 0x5660);
    if (race == 975) return WonThisSeason(horse, 0x3A68) && WonThisSeason(horse, 0x5260);
    return false;
}

bool IsDoubleBid(uint32_t horse, uint32_t race) {
    if (race == 751) return WonThisSeason(horse, 0x3E60);
    if (race == 742) return WonThisSeason(horse, 0x3A68);
    return false;
}

bool IsDefendingChampion(uint32_t horse, uint32_t race) {
    if (!IsGradeOneRace(race) || GetHorseAge(horse) == 2) return false;
    for (const BigRaceSlot& slot : kBigRaceSlots) {
        if (slot.race == race) return DidHorseWinRace(horse, slot.code, 1) != 0;
    }
    // A grade-one race without an entry in the table counts as not defended, even if the horse did
    // win it last year.
    return false;
}

uint32_t GetWeeksSinceLastRace(uint32_t horse) {
    const uint16_t last = static_cast<uint16_t>(GetHorseLastRace(horse));
    if (!IsRaceCodeValid(last)) return kNoWeeks;
    uint16_t today = static_cast<uint16_t>(g_MainRaceConditions.GetRaceCode());
    // The last race's code carries the horse's age at that time, so today's code gets its present
    // age. The week count can then reach across seasons.
    SetCodeAge(&today, GetHorseAge(horse));
    const int32_t weeks = GetWeeksBetweenCodes(last, today);
    // A last race that comes out later than today counts as 0 weeks, since the cast would
    // otherwise make a huge number of it.
    return weeks < 0 ? 0 : static_cast<uint32_t>(weeks);
}

// The race index is written even when the answer is false, so a caller must not take a filled
// index as a sign of a win. A win 12 weeks ago still counts, one 13 weeks ago does not.
bool WonLastRaceRecently(uint32_t horse, uint32_t* race) {
    const uint16_t last = static_cast<uint16_t>(GetHorseLastRace(horse));
    if (!IsRaceCodeValid(last)) {
        *race = kNoRaceIndex;
        return false;
    }
    *race = GetRaceIndexFromCode(last);
    if (GetWeeksSinceLastRace(horse) > kRecentWeeks) return false;
    return DidHorseWinRace(horse, last, SeasonsAgo(horse, last)) != 0;
}

bool IsUnbeatenWithThreeStarts(uint32_t horse) {
    return IsHorseUnbeaten(horse) != 0 && GetHorseTotalStarts(horse) >= 3;
}

bool BeatFavouriteLastTime(uint32_t horse, uint32_t* race) {
    // The first entry of the popularity order is today's favourite. A horse that is itself the
    // favourite has nobody to compare with and fails below.
    const uint32_t favourite = g_MainRunnerSource.GetHorseId(ClampRunnerIndex(g_PopularityOrder[0]));
    if (favourite == horse) return false;
    const uint16_t mine = static_cast<uint16_t>(GetHorseLastRace(horse));
    const uint16_t theirs = static_cast<uint16_t>(GetHorseLastRace(favourite));
    if (!IsRaceCodeValid(mine) || !IsRaceCodeValid(theirs) || !IsSameRaceSlot(mine, theirs)) return false;
    const uint32_t seasons = SeasonsAgo(horse, mine);
    if (seasons >= kResultSeasons) return false;
    *race = GetRaceIndexFromCode(mine);
    // The lookups return finishing places, so the smaller number is the better one. Both use the
    // season worked out from this horse's own last code.
    return FindResultRunner(mine, horse, seasons) < FindResultRunner(mine, favourite, seasons);
}

bool GetLastRaceBodyWeight(uint32_t horse, uint32_t* kg) {
    const uint16_t last = static_cast<uint16_t>(GetHorseLastRace(horse));
    if (!IsRaceCodeValid(last)) return false;
    const uint32_t seasons = SeasonsAgo(horse, last);
    if (seasons >= kResultSeasons) return false;
    const uint32_t place = FindResultRunner(last, horse, seasons);
    // A place of kMaxRunners or more means the horse is not in that result. The weight is then
    // left unwritten, as on the other failures.
    if (place >= kMaxRunners) return false;
    *kg = GetResultBodyWeight(last, place, seasons);
    return true;
}

uint32_t GetTopAdjustedWeight() {
    uint32_t top = 0;
    for (uint32_t i = 0; i < GetFieldRunnerCount(); ++i) {
        uint32_t weight = g_CarriedWeights[i];
        // A runner of sex 1 carrying 55 counts as 57 and so tops one of another sex carrying 56.
        // An empty field gives 0.
        if (g_RaceRunners[i].GetSex() == 1) weight += kFemaleWeightBonus;
        if (weight > top) top = weight;
    }
    return top;
}

bool FindOtherRunner(uint32_t horse, uint32_t race, uint32_t* runner, RunnerCheck check) {
    bool found = false;
    for (uint32_t i = 0; i < GetFieldRunnerCount(); ++i) {
        const uint32_t other = g_MainRunnerSource.GetHorseId(i);
        // The loop runs on after a match, so with several matches the highest runner index stays.
        // Without a match the caller's value is untouched.
        if (other == horse || !check(other, race)) continue;
        *runner = i;
        found = true;
    }
    return found;
}
