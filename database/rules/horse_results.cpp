// Walks back through a racehorse's career over the previous-race codes of its stored results, the
// counts and crown progress built on them, and the horse taking a record time.
#include "database/rules/horse_results.h"

#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/entities/racehorse.h"
#include "database/storage/calendar.h"
#include "database/storage/race_slot_code.h"

namespace {

// Answers questions about a horse's career by walking its stored results backwards from the last
// race, each result giving the code of the race before it. The public counts and yes-or-no tests
// hand a small callback to WalkCareer, which counts, stops or goes on according to the answer.
// Crown and double progress instead look up fixed race codes in one season, and the record
// functions write straight into a record entry. Two of the callbacks take their context from
// file-level variables that are set before the walk and cleared after it, so such walks must not
// be nested.
constexpr uint32_t kNoPlace = kResultPlaces;
// A horse runs at most once a week, so no career within the six kept seasons is longer than this;
// a walk that goes on (a damaged chain of previous races) is cut here.
constexpr uint32_t kLongestCareer = kResultSeasons * 52;

// The legs stand in running order, which GetSeriesProgress relies on. Callers also pass a smaller
// count to ask about the first legs only: kTripleCrown with count 2 is the classic double, and
// kFillyCrown serves counts of 4, 3 and 2.
const uint16_t kTripleCrown[3] = {0x3E60, 0x5660, 0xAA68};
const uint16_t kFillyCrown[4] = {0x3A68, 0x5260, 0xA668, 0xB668};
const uint16_t kEuropeanCrown[3] = {0x58F8, 0x7438, 0x9D38};
const uint16_t kAmericanCrown[3] = {0x4498, 0x4C58, 0x5818};
const uint16_t kDoubleA[2] = {0x4668, 0xAE60};
const uint16_t kDoubleB[2] = {0x5A60, 0xBA68};
const uint16_t kDoubleC[2] = {0x3270, 0x9E60};

struct WalkResult {
    uint32_t count = 0;     // races answered 1
    uint32_t visited = 0;   // races visited
    uint32_t first = 0;     // the first non-zero answer
};

// The callback steers the walk by its answer: 0 goes on, 1 counts the race and goes on, and 2 ends
// the walk uncounted. With stopAtFirst a 1 ends it too. A null callback counts each race visited.
WalkResult WalkCareer(uint32_t horse, CareerCallback callback, int32_t max, bool stopAtFirst) {
    WalkResult result;
    uint16_t code = static_cast<uint16_t>(GetHorseLastRace(horse));
    uint32_t age = GetHorseAge(horse);
    while (IsRaceCodeRacingAge(code) && result.visited < kLongestCareer) {
        // A negative max sets no limit. A max of 0 stops before the first race, so nothing is
        // visited or counted.
        if (max >= 0 && result.visited >= static_cast<uint32_t>(max)) break;
        uint32_t codeAge = GetCodeAge(code);
        // A race later than the horse's age, or older than the kept seasons, has no result left.
        if (codeAge > age || age - codeAge >= kResultSeasons) break;
        uint32_t yearsAgo = age - codeAge;
        uint32_t place = FindResultRunner(code, horse, yearsAgo);
        uint32_t answer = callback != nullptr ? callback(horse, code, place, yearsAgo) : 1;
        ++result.visited;
        if (answer != 0 && result.first == 0) result.first = answer;
        if (answer == 1) ++result.count;
        if (answer == 2 || (stopAtFirst && answer != 0)) break;
        // The link to the previous race is stored with the runner's own place, so a horse not
        // found in the field leaves no link to follow and the chain ends here.
        code = place < kNoPlace ? static_cast<uint16_t>(GetResultPrevRace(code, place, yearsAgo)) : kRaceCodeNone;
    }
    return result;
}

// Context of the walkers built on the callbacks below (one walk at a time, on the main thread).
uint16_t g_WantedCode = kRaceCodeNone;

// Counts a win and goes on; the first defeat ends the walk.
uint32_t WinInRow(uint32_t, uint16_t, uint32_t place, uint32_t) { return place == 0 ? 1 : 2; }

// The walk runs from the newest race to older ones, so the first race of an earlier season means
// this season is finished. Answering 2 there ends the walk without counting that race. The two
// callbacks below do the same.
uint32_t LossThisSeason(uint32_t, uint16_t, uint32_t place, uint32_t yearsAgo) {
    if (yearsAgo >= 1) return 2;
    return place != 0 ? 1 : 0;
}
uint32_t GradeOneWinThisSeason(uint32_t, uint16_t code, uint32_t place, uint32_t yearsAgo) {
    if (yearsAgo >= 1) return 2;
    return place == 0 && IsGradeOneRace(GetRaceIndexFromCode(code)) ? 1 : 0;
}
uint32_t GradedWinThisSeason(uint32_t, uint16_t code, uint32_t place, uint32_t yearsAgo) {
    if (yearsAgo >= 1) return 2;
    return place == 0 && IsGradedRace(GetRaceIndexFromCode(code)) ? 1 : 0;
}
uint32_t GradedWin(uint32_t, uint16_t code, uint32_t place, uint32_t) {
    return place == 0 && IsGradedRace(GetRaceIndexFromCode(code)) ? 1 : 0;
}
uint32_t DirtGradedWin(uint32_t, uint16_t code, uint32_t place, uint32_t) {
    uint16_t race = GetRaceIndexFromCode(code);
    return place == 0 && IsGradedRace(race) && IsDirtRace(race) ? 1 : 0;
}
// The place is ignored in the three start callbacks, so a start counts wherever the horse
// finished.
uint32_t GradedStart(uint32_t, uint16_t code, uint32_t, uint32_t) {
    return IsGradedRace(GetRaceIndexFromCode(code)) ? 1 : 0;
}
uint32_t GradeOneStart(uint32_t, uint16_t code, uint32_t, uint32_t) {
    return IsGradeOneRace(GetRaceIndexFromCode(code)) ? 1 : 0;
}
uint32_t AwayStart(uint32_t, uint16_t code, uint32_t, uint32_t) {
    return IsAwayRace(GetRaceIndexFromCode(code)) ? 1 : 0;
}
uint32_t WonWantedCode(uint32_t, uint16_t code, uint32_t place, uint32_t) {
    return code == g_WantedCode && place == 0 ? 1 : 0;
}

bool HasLegPassed(uint16_t code) { return IsRaceCodeBeforeWeek(code, -1) != 0; }

// The season in which the horse was three, for the crown series; 6 when it is too young or the
// season's results are no longer kept.
uint32_t ClassicSeasonOf(uint32_t horse) {
    uint32_t age = GetHorseAge(horse);
    if (age < 3 || age - 3 >= kResultSeasons) return kResultSeasons;
    return age - 3;
}

// Turns the horse's age into the season to look up: a five-year-old was three 2 seasons ago, so
// its legs are read with yearsAgo 2. A horse of the wrong sex, too young or too old for the kept
// results gets 0.
uint32_t CrownProgress(uint32_t horse, uint32_t count, const uint16_t* codes, bool fillies) {
    if (fillies && GetHorseSex(horse) != 1) return 0;
    uint32_t season = ClassicSeasonOf(horse);
    if (season >= kResultSeasons) return 0;
    return GetSeriesProgress(horse, count, codes, season);
}

// Progress 2 means that the earlier legs are won and the last one is still to be run. A race
// number of kRaceCount or more skips the race test and asks about the horse alone.
int GoingFor(uint32_t race, uint32_t named, uint32_t progress) {
    return (race == named || race >= kRaceCount) && progress == 2 ? 1 : 0;
}

uint16_t* g_HeavyGoingCounts = nullptr;
// Places 0, 1 and 2 have a counter each and the rest share counter 3. Going below 2 answers 0, so
// such a race is passed over but the walk continues.
uint32_t CountHeavyGoing(uint32_t, uint16_t code, uint32_t place, uint32_t yearsAgo) {
    if (GetResultGoing(code, yearsAgo) < 2) return 0;
    if (g_HeavyGoingCounts != nullptr) ++g_HeavyGoingCounts[place < 3 ? place : 3];
    return 1;
}

}  // namespace

// ---- Career walks ---------------------------------------------------------------------------------

uint32_t CountCareerRaces(uint32_t horse, CareerCallback callback, int32_t max) {
    return WalkCareer(horse, callback, max, false).count;
}

// Only a first non-zero answer of 1 is a hit. A callback that answers 2 first has given up, and
// the result is 0.
int AnyCareerRace(uint32_t horse, CareerCallback callback, int32_t max) {
    return WalkCareer(horse, callback, max, true).first == 1 ? 1 : 0;
}

// Differs from AnyCareerRace only when no race was visited, which counts as yes here.
int AnyCareerRaceOrNone(uint32_t horse, CareerCallback callback, int32_t max) {
    WalkResult walk = WalkCareer(horse, callback, max, true);
    if (walk.visited == 0) return 1;
    return walk.first == 1 ? 1 : 0;
}

// The count is written even when the answer is false. Three wins in a row from five starts with
// three wins give true, while three from three give false because starts do not exceed wins.
bool GetWinningStreak(uint32_t horse, uint32_t* streak) {
    // The bounded career walk: a stored result chain that loops back on itself still ends.
    *streak = CountCareerRaces(horse, WinInRow, -1);
    return *streak >= 2 && GetHorseTotalStarts(horse) > GetHorseTotalWins(horse);
}

// A horse that has not run this season has no loss either and also gets 1.
int IsUnbeatenThisYear(uint32_t horse) { return CountCareerRaces(horse, LossThisSeason, -1) == 0 ? 1 : 0; }

// The stored winner flag is tested first, so a horse that never won at this level costs no walk.
// HasWonGradedThisYear and the graded win counts use the same shortcut.
int HasWonGradeOneThisYear(uint32_t horse) {
    if (!IsHorseGradeOneWinner(horse)) return 0;
    return AnyCareerRace(horse, GradeOneWinThisSeason, -1);
}

int HasWonGradedThisYear(uint32_t horse) {
    if (!IsHorseGradedWinner(horse)) return 0;
    return AnyCareerRace(horse, GradedWinThisSeason, -1);
}

uint32_t CountGradedWins(uint32_t horse) {
    return IsHorseGradedWinner(horse) ? CountCareerRaces(horse, GradedWin, -1) : 0;
}
uint32_t CountDirtGradedWins(uint32_t horse) {
    return IsHorseGradedWinner(horse) ? CountCareerRaces(horse, DirtGradedWin, -1) : 0;
}
uint32_t CountGradedStarts(uint32_t horse) { return CountCareerRaces(horse, GradedStart, -1); }
uint32_t CountGradeOneStarts(uint32_t horse) { return CountCareerRaces(horse, GradeOneStart, -1); }
uint32_t CountAwayRaceStarts(uint32_t horse) { return CountCareerRaces(horse, AwayStart, -1); }

uint32_t GetHorseTotalStarts(uint32_t horse) {
    return SumHorseTurfPlacings(horse, nullptr) + SumHorseDirtPlacings(horse, nullptr);
}
uint32_t GetHorseTotalWins(uint32_t horse) { return GetHorseTurfPlacings(horse, 0) + GetHorseDirtPlacings(horse, 0); }
// Checks the second, third and remaining counters on both surfaces. A horse without any start
// passes as well.
int IsHorseUnbeaten(uint32_t horse) {
    for (uint32_t i = 1; i < 4; ++i) {
        if (GetHorseTurfPlacings(horse, i) != 0 || GetHorseDirtPlacings(horse, i) != 0) return 0;
    }
    return 1;
}

// ---- Single results ----------------------------------------------------------------------------------

int DidHorseFinishInTop(uint32_t horse, uint16_t code, uint32_t n, uint32_t yearsAgo) {
    // n counts from zero, as the stored places do: 0 asks for a win and 1 for a place in the first
    // two. Keep n below kResultPlaces, the value from which a place means that the horse was not
    // in the field.
    if (yearsAgo >= kResultSeasons) return 0;
    if (yearsAgo > 0) {
        uint32_t age = GetHorseAge(horse);
        // Works out the age at the time of the race. A four-year-old asked about 3 years ago was 1
        // then, so the answer is 0 without looking at the result.
        uint32_t then = age > yearsAgo ? age - yearsAgo : 0;
        // Too young to have run then: the id belonged to another horse.
        if (then < 2) return 0;
    }
    return FindResultRunner(code, horse, yearsAgo) <= n ? 1 : 0;
}

int DidHorseWinRace(uint32_t horse, uint16_t code, uint32_t yearsAgo) {
    return DidHorseFinishInTop(horse, code, 0, yearsAgo);
}
int DidHorseFinishTopTwo(uint32_t horse, uint16_t code, uint32_t yearsAgo) {
    return DidHorseFinishInTop(horse, code, 1, yearsAgo);
}

// The callback has no parameter for the wanted race, so the code is lent to it through
// g_WantedCode and taken back once the walk is over.
int HasWonRaceInCareer(uint32_t horse, uint16_t code, int32_t max) {
    g_WantedCode = code;
    int won = AnyCareerRace(horse, WonWantedCode, max);
    g_WantedCode = kRaceCodeNone;
    return won;
}

// ---- Series ----------------------------------------------------------------------------------------

uint32_t GetSeriesWinner(uint32_t count, const uint16_t* codes) {
    if (codes == nullptr || count == 0) return kRacehorseNone;
    for (uint32_t i = 0; i < count; ++i) {
        // One leg still to come is enough to name no winner, so a series is decided only when it
        // is complete.
        if (!HasLegPassed(codes[i])) return kRacehorseNone;
    }
    uint32_t winner = GetResultRunner(codes[0], 0, 0);
    if (winner >= kRacehorseNone) return kRacehorseNone;
    for (uint32_t i = 1; i < count; ++i) {
        if (GetResultRunner(codes[i], 0, 0) != winner) return kRacehorseNone;
    }
    return winner;
}

uint32_t GetTripleCrownWinner() { return GetSeriesWinner(3, kTripleCrown); }
// Uses the first three of the four filly codes, so the fourth race has no say in this winner.
uint32_t GetFillyCrownWinner() { return GetSeriesWinner(3, kFillyCrown); }
uint32_t GetEuropeanCrownWinner() { return GetSeriesWinner(3, kEuropeanCrown); }
uint32_t GetAmericanCrownWinner() { return GetSeriesWinner(3, kAmericanCrown); }

uint32_t GetSeriesProgress(uint32_t horse, uint32_t count, const uint16_t* codes, uint32_t yearsAgo) {
    if (codes == nullptr || count == 0) return 0;
    // Looks at the legs before the last. The result is 0 once one is lost, 1 while one of them is
    // still to come, 2 when only the last is left, 3 when the last was lost and 4 when all are
    // won. With two of three legs won and the third not yet run it is 2.
    for (uint32_t i = 0; i + 1 < count; ++i) {
        if (yearsAgo == 0 && !HasLegPassed(codes[i])) return 1;
        if (!DidHorseWinRace(horse, codes[i], yearsAgo)) return 0;
    }
    uint16_t last = codes[count - 1];
    // Only the current season can have a leg still to come, so an earlier season goes straight to
    // 3 or 4. That is why only a three-year-old can reach 2 through CrownProgress.
    if (yearsAgo < 1 && !HasLegPassed(last)) return 2;
    return DidHorseWinRace(horse, last, yearsAgo) ? 4 : 3;
}

uint32_t GetTripleCrownProgress(uint32_t horse) { return CrownProgress(horse, 3, kTripleCrown, false); }
uint32_t GetClassicDoubleProgress(uint32_t horse) { return CrownProgress(horse, 2, kTripleCrown, false); }
uint32_t GetFillyQuadrupleProgress(uint32_t horse) { return CrownProgress(horse, 4, kFillyCrown, true); }
uint32_t GetFillyCrownProgress(uint32_t horse) { return CrownProgress(horse, 3, kFillyCrown, true); }
uint32_t GetFillyDoubleProgress(uint32_t horse) { return CrownProgress(horse, 2, kFillyCrown, true); }
uint32_t GetEuropeanCrownProgress(uint32_t horse) { return CrownProgress(horse, 3, kEuropeanCrown, false); }
uint32_t GetEuropeanDoubleProgress(uint32_t horse) { return CrownProgress(horse, 2, kEuropeanCrown, false); }
uint32_t GetAmericanCrownProgress(uint32_t horse) { return CrownProgress(horse, 3, kAmericanCrown, false); }
uint32_t GetAmericanDoubleProgress(uint32_t horse) { return CrownProgress(horse, 2, kAmericanCrown, false); }

int IsGoingForTripleCrown(uint32_t horse, uint32_t race) {
    return GoingFor(race, 1009, GetTripleCrownProgress(horse));
}
int IsGoingForClassicDouble(uint32_t horse, uint32_t race) {
    return GoingFor(race, 751, GetClassicDoubleProgress(horse));
}
int IsGoingForFillyQuadruple(uint32_t horse, uint32_t race) {
    return GoingFor(race, 1026, GetFillyQuadrupleProgress(horse));
}
int IsGoingForFillyCrown(uint32_t horse, uint32_t race) { return GoingFor(race, 975, GetFillyCrownProgress(horse)); }
int IsGoingForFillyDouble(uint32_t horse, uint32_t race) { return GoingFor(race, 742, GetFillyDoubleProgress(horse)); }
int IsGoingForEuropeanCrown(uint32_t horse, uint32_t race) {
    return GoingFor(race, 52, GetEuropeanCrownProgress(horse));
}
int IsGoingForEuropeanCrownLeg2(uint32_t horse, uint32_t race) {
    return GoingFor(race, 117, GetEuropeanDoubleProgress(horse));
}
int IsGoingForAmericanCrown(uint32_t horse, uint32_t race) {
    return GoingFor(race, 284, GetAmericanCrownProgress(horse));
}
int IsGoingForAmericanCrownLeg2(uint32_t horse, uint32_t race) {
    return GoingFor(race, 267, GetAmericanDoubleProgress(horse));
}
// The three doubles are read in the current season directly, so unlike the crowns they set no
// condition on age or sex.
int IsGoingForDoubleA(uint32_t horse, uint32_t race) { return GoingFor(race, 990, GetSeriesProgress(horse, 2, kDoubleA, 0)); }
int IsGoingForDoubleB(uint32_t horse, uint32_t race) { return GoingFor(race, 1043, GetSeriesProgress(horse, 2, kDoubleB, 0)); }
int IsGoingForDoubleC(uint32_t horse, uint32_t race) { return GoingFor(race, 1108, GetSeriesProgress(horse, 2, kDoubleC, 0)); }

// ---- Placings ------------------------------------------------------------------------------------------

uint32_t CountHorseHeavyGoingPlacings(uint32_t id, uint16_t* out) {
    // The callback only adds to the counters, so they must be cleared first. Afterwards the four
    // of them add up to the returned number.
    if (out != nullptr) {
        for (int i = 0; i < 4; ++i) out[i] = 0;
    }
    g_HeavyGoingCounts = out;
    uint32_t n = CountCareerRaces(id, CountHeavyGoing, -1);
    g_HeavyGoingCounts = nullptr;
    return n;
}

// ---- Record holders -------------------------------------------------------------------------------------

bool UpdateRecordTime(uint32_t i, uint32_t horse, uint32_t offset) {
    // An offset of 255 or more is refused, because the entry keeps the offset in a single byte and
    // treats 255 as a value that cannot be beaten.
    if (i >= kUsedRecordEntries || horse >= kRacehorseNone || offset >= 255) return false;
    uint8_t* e = GetRecordTimeEntry(i);
    if (e == nullptr) return false;
    // An open entry takes the time whatever its stored offset. Otherwise the new one must be
    // strictly lower: against a held 12, another 12 is refused and 11 is accepted.
    if (e[15] != kRecordKindOpen && (e[14] == 255 || offset >= e[14])) return false;
    SetRecordHolderName(i, GetHorseName(horse, 0));
    e[15] = IsPlayerHorse(horse) ? kRecordKindPlayer : kRecordKindOther;
    e[14] = static_cast<uint8_t>(offset);
    return true;
}

// The index from the lookup is not tested here, since UpdateRecordTime refuses one beyond the used
// entries.
bool UpdateNationalRecord(uint32_t metres, uint32_t dirt, uint32_t horse, uint32_t offset) {
    return UpdateRecordTime(GetRecordTimeIndex(0, metres, dirt), horse, offset);
}

bool UpdateCourseRecord(uint32_t racecourse, uint32_t metres, uint32_t dirt, uint32_t horse, uint32_t offset) {
    return UpdateRecordTime(GetCourseRecordIndex(racecourse, metres, dirt), horse, offset);
}
