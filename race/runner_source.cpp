// The per-runner arrays, both runner sources, field building from the race entries, brackets and
// the injury candidates with the fading runner.
#include "race/runner_source.h"

#include "database/rules/carried_weight.h"
#include "database/entities/jockey.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/storage/versus_state.h"
#include "framework/app.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "framework/strings.h"
#include "race/pair_index.h"

// Builds the field of a race in global per-runner arrays and answers questions about its runners
// through one of two sources. In the main source, BuildField shuffles the entry list under the
// race seed, fills runners, jockeys and a short-lived cache of last results, prepares the field
// and then picks the runner that may fade. Its last-race getters go through LastRaceCode and
// LastPlaceIn, which try that cache before they search the stored results. The custom source has
// no horse ids or past races and answers with the none values. The runner count must be set before
// the loops over the field run.
uint16_t g_RunnerJockeys[kMaxRunners];
uint8_t g_RunnerMarkers[kMaxRunners];
uint8_t g_CarriedWeights[kMaxRunners];
uint8_t g_TravelFlags[kMaxRunners];
uint8_t g_Brackets[kMaxRunners];
uint8_t g_UsualStyles[kMaxRunners];
uint8_t g_RecordStyles[kMaxRunners];
uint8_t g_RaceDaySpeeds[kMaxRunners];
uint8_t g_RaceTempers[kMaxRunners];
uint8_t g_RaceDayForms[kMaxRunners];
uint16_t g_RaceRatings[kMaxRunners];
uint16_t g_RaceAbilities[kMaxRunners];
uint8_t g_PopularityOrder[kMaxRunners];
uint8_t g_PopularityRanks[kMaxRunners];
// Starts at a value that no runner count allowed by SetRunnerCount exceeds, so HasPlayerRunner
// answers 0 until a real post is stored here.
uint8_t g_PlayerRunnerIndex = kNoRunner;

MainRunnerSource g_MainRunnerSource;
CustomRunnerSource g_CustomRunnerSource;

namespace {

constexpr uint32_t kShuffleSwaps = 36;
constexpr uint32_t kLongRestWeeks = 8;
constexpr uint32_t kNoStyle = 4;
constexpr uint32_t kPlayerMarker = 0;
constexpr uint32_t kNoMarker = 2;
constexpr uint32_t kCareerStyleCount = 4;   // a style used this often in the first two is the horse's

// Styles of the player's horse's first and second places, counted by the career walk.
uint32_t g_CareerStyleCounts[4];

// Callback of the career walk in GetRunningStyle. It gets no context argument, so it tallies into
// g_CareerStyleCounts, which the caller must zero first. Places count from 0, so place <= 1 means
// first or second. A style of 4 or more is left out, which also keeps the index inside the four
// counters.
uint32_t CountPlacedStyle(uint32_t, uint16_t code, uint32_t place, uint32_t yearsAgo) {
    if (place <= 1) {
        const uint32_t style = GetResultRunningStyle(code, place, yearsAgo);
        if (style < 4) ++g_CareerStyleCounts[style];
    }
    return 0;
}

}  // namespace

void AssignBrackets() {
    const uint32_t n = GetFieldRunnerCount();
    if (n <= kBracketCount) {
        for (uint32_t i = 0; i < n; ++i) g_Brackets[i] = static_cast<uint8_t>(i);
        return;
    }
    // Dealt from the last post backwards; the brackets after the odd ones take one post fewer.
    uint32_t run = (n + 7) / 8;
    // With 18 runners run is 25 / 8 = 3 and shorter is 8 - 2 = 6: brackets 7 and 6 take three
    // posts, brackets 5 to 0 take two, 6 + 12 = 18. With 16 runners shorter is 8, which no bracket
    // equals, so run stays 2 throughout.
    const uint32_t shorter = 8 - n % 8;
    int32_t post = static_cast<int32_t>(n) - 1;
    for (int32_t bracket = 7; bracket >= 0; --bracket) {
        for (uint32_t k = 0; k < run && post >= 0; ++k) g_Brackets[post--] = static_cast<uint8_t>(bracket);
        // The cut comes after this bracket has been dealt, so the bracket numbered shorter still
        // gets the longer run.
        if (static_cast<uint32_t>(bracket) == shorter) --run;
    }
}

// ---- Shared operations of both sources -------------------------------------------------------------------

uint32_t RunnerSource::AdjustTemperForJockey(uint32_t i, uint32_t temper) {
    const uint32_t jockey = g_RunnerJockeys[ClampRunnerIndex(i)];
    // The raise stops at 3, the top of the temper scale.
    return HasJockeySpecialSkill10(jockey) ? MinUint(temper + 1, 3) : temper;
}

uint32_t RunnerSource::SetRunnerCount(uint32_t n) {
    // The clamp keeps loops up to the runner count inside the per-runner arrays. The stored count
    // is returned so that a caller can go on with the clamped value.
    g_RunnerCount = MinUint(n, kMaxRunners);
    return g_RunnerCount;
}

// ---- Main source -----------------------------------------------------------------------------------------

uint32_t MainRunnerSource::AdjustTemperForJockey(uint32_t i, uint32_t temper) {
    i = ClampRunnerIndex(i);
    uint32_t s = RunnerSource::AdjustTemperForJockey(i, temper);
    const uint32_t jockey = g_RunnerJockeys[i];
    // This skill spares the jockey the loss below, while a raise from the shared step is already
    // in s and stays.
    if (HasJockeySpecialSkill08(jockey)) return s;
    const uint32_t last = GetLastJockey(i);
    // GetLastJockey answers kJockeyCount for a runner without a valid last race, so a first start
    // costs nothing. A change of jockey takes off 0 or 1 step, never going below 0. The draw is
    // made only on a change, so altering this condition shifts the random numbers that later steps
    // receive.
    if (last < kJockeyCount && last != jockey) {
        const uint32_t d = RandomBelow(2);
        s = s > d ? s - d : 0;
    }
    return s;
}

void MainRunnerSource::AssignWeights(RaceConditions& c) {
    const uint32_t n = GetFieldRunnerCount();
    uint32_t weights[kMaxRunners];
    // A race whose weight rule gives nothing carries the standard weights.
    for (uint32_t i = 0; i < n; ++i) {
        weights[i] = GetStandardWeightCarried(g_RaceRunners[i].GetAge(), g_RaceRunners[i].GetSex());
    }
    // The weights array is both input and output here: it must already hold the standard weights,
    // in the same post order as horseIds_.
    ComputeCarriedWeights(c.GetRaceCode(), horseIds_, weights, n);
    // Capped before the cast, because a larger value would wrap in eight bits: 300 would be stored
    // as 44.
    for (uint32_t i = 0; i < n; ++i) g_CarriedWeights[i] = static_cast<uint8_t>(MinUint(weights[i], 255));
}

// The meeting type picks the rule. Types 2 and 5 flag the whole field with 1, types 0 and 1 flag
// horses whose stable location differs from the type's own number, and types 3 and 4 look at where
// the horse last ran and give 2. Another type leaves the flag at 0.
void MainRunnerSource::MarkTravellers(RaceConditions& c) {
    const uint32_t m = c.GetMeetingType();
    const uint32_t v = c.GetVenueKind();
    const uint32_t kind = GetRacecourseKind(g_RaceCourse);
    for (uint32_t i = 0; i < GetFieldRunnerCount(); ++i) {
        uint32_t flag = 0;
        if (m == 2 || m == 5) {
            flag = 1;
        } else if (m == 0) {
            flag = GetHorseStableLocation(horseIds_[i]) != 0 ? 1 : 0;
        } else if (m == 1) {
            flag = GetHorseStableLocation(horseIds_[i]) != 1 ? 1 : 0;
        } else if (m == 3 || m == 4) {
            const uint16_t code = LastRaceCode(i);
            // A horse without a valid last race gets 0 in these meetings, even though nothing
            // shows where it was before.
            if (code != kNoRaceCode) {
                const uint32_t r = GetRaceIndexFromCode(code);
                // A graded race abroad names its course: a horse that ran at a course of this
                // kind is already here. Other races only say where they were held.
                const bool moved = GetRaceGrade(r) >= 8 ? GetRacecourseKind(GetRaceRacecourse(r)) != kind
                                                        : GetRaceVenueKind(r) != v;
                flag = moved ? 2 : 0;
            }
        }
        g_TravelFlags[i] = static_cast<uint8_t>(flag);
    }
}

// Decides in falling order of evidence: one clearly prevailing style among the career's first two
// places, then a tie settled by the runner's own style or its neighbour, then the style of a good
// last race, and finally the runner's stored style.
uint32_t MainRunnerSource::GetRunningStyle(uint32_t i) {
    i = ClampRunnerIndex(i);
    const RaceRunner& r = g_RaceRunners[i];
    const uint32_t s = r.GetRunningStyle();
    // Only a player's horse with a valid last race is judged by its record; the others keep the
    // stored style and skip the career walk.
    if (r.IsPlayerOwned() == 0 || LastRaceCode(i) == kNoRaceCode) return s;

    // The counters are global and still hold the tally of the runner asked about before, so they
    // are cleared ahead of the walk.
    for (uint32_t& count : g_CareerStyleCounts) count = 0;
    CountCareerRaces(horseIds_[i], CountPlacedStyle, -1);
    uint32_t best = 0;
    for (uint32_t count : g_CareerStyleCounts) best = MaxUint(best, count);
    if (best >= kCareerStyleCount) {
        uint32_t tied = 0;
        uint32_t only = s;
        for (uint32_t style = 0; style < 4; ++style) {
            if (g_CareerStyleCounts[style] == best) {
                ++tied;
                only = style;
            }
        }
        if (tied == 1) return only;
        if (g_CareerStyleCounts[s] == best) return s;
        // Styles 0 and 1 form one half, 2 and 3 the other, and a tie is settled inside the half of
        // s. With counts 1, 5, 0, 5 and s = 0 the answer is 1. With counts 5, 5, 1, 0 and s = 2
        // neither 2 nor 3 is best, so the last race decides.
        const uint32_t half = s <= 1 ? 0 : 2;
        for (uint32_t style = half; style < half + 2; ++style) {
            if (g_CareerStyleCounts[style] == best) return style;
        }
    }
    // Places count from 0, so this takes the first three. A place that was not found is kNoRunner
    // and fails the test.
    if (GetLastFinish(i) <= 2) {
        const uint32_t last = GetLastRunningStyle(i);
        if (last < kNoStyle) return last;
    }
    return s;
}

uint32_t MainRunnerSource::GetHorseId(uint32_t i) { return horseIds_[ClampRunnerIndex(i)]; }

uint32_t MainRunnerSource::GetPlayerHorseId() {
    return HasPlayerRunner() ? horseIds_[ClampRunnerIndex(g_PlayerRunnerIndex)] : kRacehorseNone;
}

int MainRunnerSource::HasPlayerRunner() { return g_PlayerRunnerIndex < GetFieldRunnerCount() ? 1 : 0; }

// The one gate for a missing horse, a horse that never ran and an invalid code: all give
// kNoRaceCode, so callers have a single value to test before they take a code apart.
uint16_t MainRunnerSource::LastRaceCode(uint32_t i) {
    const uint32_t horse = horseIds_[ClampRunnerIndex(i)];
    if (horse >= kRacehorseNone) return kNoRaceCode;
    const uint16_t code = static_cast<uint16_t>(GetHorseLastRace(horse));
    return IsRaceCodeValid(code) ? code : kNoRaceCode;
}

uint32_t MainRunnerSource::LastPlace(uint32_t i, uint32_t* yearsAgo) {
    i = ClampRunnerIndex(i);
    return LastPlaceIn(i, LastRaceCode(i), yearsAgo);
}

uint32_t MainRunnerSource::LastPlaceIn(uint32_t i, uint16_t code, uint32_t* yearsAgo) {
    *yearsAgo = 0;
    const uint32_t age = g_RaceRunners[i].GetAge();
    // A code age above the horse's present age would make the unsigned subtraction below wrap, so
    // it counts as no place, with yearsAgo left at 0. Otherwise a horse of 5 with a code of age 3
    // looks two years back.
    if (code == kNoRaceCode || GetCodeAge(code) > age) return kNoRunner;
    *yearsAgo = age - GetCodeAge(code);
    const LastRaceLine& line = lastLines_[i];
    // Both code and years must match, since the same code can stand for a race of another year.
    // Outside BuildField the lines are emptied, and the stored result is searched instead.
    if (line.code == code && line.yearsAgo == *yearsAgo) return line.place;
    return FindResultRunner(code, horseIds_[i], *yearsAgo);
}

uint32_t MainRunnerSource::GetLastRaceIndex(uint32_t i) {
    const uint16_t code = LastRaceCode(i);
    return code == kNoRaceCode ? 0xFFFF : GetRaceIndexFromCode(code);
}

uint32_t MainRunnerSource::GetLastFinish(uint32_t i) {
    uint32_t yearsAgo = 0;
    return LastPlace(i, &yearsAgo);
}

// Shared path of the three getters below. The code is read once and handed on, which saves
// LastPlaceIn a second lookup. `none` covers only a missing last race: when the race is known but
// the horse's line is not found, the reader is still called, with place kNoRunner.
uint32_t MainRunnerSource::LastResult(uint32_t i, ResultReader read, uint32_t none) {
    i = ClampRunnerIndex(i);
    const uint16_t code = LastRaceCode(i);
    if (code == kNoRaceCode) return none;
    uint32_t yearsAgo = 0;
    const uint32_t place = LastPlaceIn(i, code, &yearsAgo);
    return read(code, place, yearsAgo);
}

uint32_t MainRunnerSource::GetLastPopularity(uint32_t i) { return LastResult(i, GetResultPopularity, kNoRunner); }
uint32_t MainRunnerSource::GetLastRunningStyle(uint32_t i) { return LastResult(i, GetResultRunningStyle, kNoStyle); }
uint32_t MainRunnerSource::GetLastJockey(uint32_t i) { return LastResult(i, GetResultJockey, kJockeyCount); }

int MainRunnerSource::IsAfterLongRest(RaceConditions& c, uint32_t i) {
    i = ClampRunnerIndex(i);
    const uint16_t last = LastRaceCode(i);
    if (last == kNoRaceCode) return 0;
    uint16_t code = static_cast<uint16_t>(c.GetRaceCode());
    // The race's code is given the runner's age before the comparison, as the code of its last
    // race carries an age too. A gap of exactly 8 weeks does not count as a long rest.
    SetCodeAge(&code, g_RaceRunners[i].GetAge());
    return GetWeeksBetweenCodes(last, code) > static_cast<int32_t>(kLongRestWeeks) ? 1 : 0;
}

int MainRunnerSource::IsFadingRunner(uint32_t i) { return ClampRunnerIndex(i) == fadingRunner_ ? 1 : 0; }

const char* MainRunnerSource::GetRunnerName(uint32_t i) {
    // One buffer serves all calls, so a returned name holds only until the next call; copy it
    // before asking for a second runner.
    static char buffer[64];
    const uint32_t horse = horseIds_[ClampRunnerIndex(i)];
    StrCopyN(buffer, GetHorseName(horse, GetHorseNameMark(horse) == 2 ? 1 : 0), sizeof buffer - 1);
    return buffer;
}

// Passes no cache line, so a runner set outside BuildField leaves lastLines_ as it is.
void MainRunnerSource::SetRunner(uint32_t i, uint32_t horse) { FillRunner(i, horse, RunnerFillDate::Today(), nullptr); }

void MainRunnerSource::FillRunner(uint32_t i, uint32_t horse, const RunnerFillDate& date, LastRaceLine* line) {
    i = ClampRunnerIndex(i);
    horseIds_[i] = static_cast<uint16_t>(MinUint(horse, kRacehorseNone));
    RaceRunner& r = g_RaceRunners[i];
    r.FillFromHorse(horse, date, line);
    // Takes 0, 2 or 4 off the filled weight. This uses a random draw per runner, so the order in
    // which runners are filled is part of what a seed reproduces.
    r.SetBodyWeight(static_cast<int32_t>(r.GetBodyWeight()) - 2 * RandomBelow(3));
    g_RunnerMarkers[i] = static_cast<uint8_t>(IsPlayerHorse(horse) ? kPlayerMarker : kNoMarker);
}

void MainRunnerSource::BuildField(RaceConditions& c) {
    const uint32_t slot = GetEntrySlotOfCode(static_cast<uint16_t>(c.GetRaceCode()), 1);
    if (!IsEntrySlotValid(slot)) {
        // The previous field must not be run a second time.
        SetRunnerCount(0);
        return;
    }
    static_assert(kEntryPlaces <= kMaxRunners, "the entry list fills every place of a slot");
    uint16_t horses[kMaxRunners];
    uint16_t jockeys[kMaxRunners];
    const uint32_t entries = GetEntryList(slot, horses, jockeys);
    // The count is stored before the shuffle, so entries beyond the slot's field size are dropped
    // by their place in the list and not by chance.
    const uint32_t n = SetRunnerCount(MinUint(entries, GetEntrySlotFieldSize(slot)));
    // Seeding must come before the shuffle and the fills: the post order and the body weights then
    // come out the same when the field is built again from the same seed and data.
    SetRandomSeed(g_RaceSeed);
    uint16_t order[kMaxRunners];
    for (uint32_t i = 0; i < n; ++i) order[i] = static_cast<uint16_t>(i);
    ShuffleUint16(order, n, kShuffleSwaps);
    // The list read above holds every place below n (n is at most its count and the field size),
    // and filling a runner writes nothing of the entry slot. Nothing in the build changes the
    // date, the results or a horse's last race, so the lines filled here stay true until its end.
    const RunnerFillDate date = RunnerFillDate::Today();
    for (uint32_t i = 0; i < n; ++i) {
        FillRunner(i, horses[order[i]], date, &lastLines_[i]);
        // Horse and jockey are taken through the same shuffled index, which keeps the pair of one
        // entry together at its new post.
        g_RunnerJockeys[i] = jockeys[order[i]];
    }
    PrepareRunners(c);
    PickFadingRunner(c);
    for (LastRaceLine& line : lastLines_) line = LastRaceLine();
}

void MainRunnerSource::PickFadingRunner(RaceConditions&) {
    // Cleared before the early return below, so no candidate or fading runner of an earlier race
    // survives when none may be picked now.
    candidateCount_ = 0;
    fadingRunner_ = kNoRunner;
    const uint32_t player = g_RaceSetup.injuredPlayerHorses;
    const uint32_t computer = g_RaceSetup.injuredComputerHorses;
    if ((player >= kMaxInjuredPlayerHorses && computer >= kMaxInjuredComputerHorses) || g_OwnerVersusMode != 0) return;

    int32_t speeds[kMaxRunners];
    uint8_t runners[kMaxRunners];
    int32_t count = 0;
    for (uint32_t i = 0; i < GetFieldRunnerCount(); ++i) {
        const uint32_t horse = horseIds_[i];
        if (!IsDetailedDomesticId(horse)) continue;   // only the detailed home horses can fade
        // The player's horses and the others have separate limits, so a full side is skipped while
        // the other can still supply candidates.
        const bool room = IsPlayerHorse(horse) ? player < kMaxInjuredPlayerHorses : computer < kMaxInjuredComputerHorses;
        if (!room) continue;
        speeds[count] = static_cast<int32_t>(GetHorseSpeed(horse));
        runners[count] = static_cast<uint8_t>(i);
        ++count;
    }
    // Fastest first, equal speeds in post order; nothing is pumped, so nothing is drawn, and the
    // merges' order is reached by the stable sort without them.
    MergeSortArrays<int32_t, uint8_t, uint8_t>(speeds, nullptr, runners, count, 0, CompareKeys, 0);
    // The candidates are kept in sorted order whether or not one of them fades below.
    for (int32_t k = 0; k < count; ++k) candidates_[k] = runners[k];
    candidateCount_ = static_cast<uint8_t>(count);

    for (int32_t k = 0; k < count; ++k) {
        const uint32_t horse = horseIds_[runners[k]];
        const int32_t health = static_cast<int32_t>(GetHorseHealth2(horse));
        const int32_t fatigue = static_cast<int32_t>(GetHorseFatigue(horse));
        // A horse is at risk only from fatigue 10 * health + 50 upwards. With health 10, code A 2
        // and fatigue 160 the threshold is 150 and the chance 160 / 12 = 13 in 100.
        if (fatigue < 10 * health + 50) continue;
        const int32_t chance = fatigue / (health - static_cast<int32_t>(GetHorseRunnerCodeA(horse)) + 4);
        if (static_cast<int32_t>(RandomBelow(100)) < chance) {
            // The first hit ends the loop, so at most one runner fades, and faster horses get
            // their draw before slower ones.
            fadingRunner_ = runners[k];
            break;
        }
    }
}

// ---- Custom source ---------------------------------------------------------------------------------------

void CustomRunnerSource::AssignWeights(RaceConditions&) {}

void CustomRunnerSource::MarkTravellers(RaceConditions& c) {
    // Trial races abroad count every runner as come from afar.
    const uint8_t flag = g_RaceMode == kRaceModeTrial && c.IsAwayRace() ? 2 : 0;
    // Sets the whole array and not just the present runners, so no flag of an earlier field
    // remains.
    for (uint8_t& f : g_TravelFlags) f = flag;
}

uint32_t CustomRunnerSource::GetRunningStyle(uint32_t i) { return g_RaceRunners[ClampRunnerIndex(i)].GetRunningStyle(); }
// These runners have no entry in the horse tables. This answer and those below are the none values
// the main source also gives, so code working through RunnerSource needs no separate case for
// custom races.
uint32_t CustomRunnerSource::GetHorseId(uint32_t) { return kRacehorseNone; }
uint32_t CustomRunnerSource::GetPlayerHorseId() { return kRacehorseNone; }
int CustomRunnerSource::HasPlayerRunner() { return 0; }
uint32_t CustomRunnerSource::GetLastRaceIndex(uint32_t) { return 0xFFFF; }
uint32_t CustomRunnerSource::GetLastFinish(uint32_t) { return kNoRunner; }
uint32_t CustomRunnerSource::GetLastPopularity(uint32_t) { return kNoRunner; }
uint32_t CustomRunnerSource::GetLastRunningStyle(uint32_t) { return kNoStyle; }
uint32_t CustomRunnerSource::GetLastJockey(uint32_t) { return kJockeyCount; }
int CustomRunnerSource::IsAfterLongRest(RaceConditions&, uint32_t) { return 0; }
int CustomRunnerSource::IsFadingRunner(uint32_t) { return 0; }
const char* CustomRunnerSource::GetRunnerName(uint32_t i) { return g_RaceRunners[ClampRunnerIndex(i)].GetName(); }
