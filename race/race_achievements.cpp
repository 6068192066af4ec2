// The all-time records and the player's titles, crowns and chronicle entries after a race.
#include <cstdio>
#include <string>

#include "database/rules/big_races.h"
#include "database/entities/broodmare.h"
#include "database/rules/chronicle_census.h"
#include "database/storage/chronicle.h"
#include "database/queries/find_queries.h"
#include "database/entities/game_records.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/entities/stallion.h"
#include "race/odds_board.h"
#include "race/race_runner.h"
#include "race/race_story_flags.h"
#include "race/result_recording.h"

namespace {

// Starting value of the dam under test, before a search has named one.
constexpr uint32_t kNoDam = 0xFFFFFFFF;

// The search predicate takes a racehorse and nothing else, so the dam it compares with travels
// through this variable.
uint32_t g_DamUnderTest = kNoDam;

// One race group: the player has won all of a range of the won-race bits.
struct RaceGroup {
    // Story flag raised once the group is complete.
    uint32_t storyFlag;
    // First won-race bit of the group. The range ends at first + count - 1, so {6, 197, 33} covers
    // bits 197 to 229.
    uint32_t first;
    uint32_t count;
};

// Rows: home, overseas, regional meetings; columns: grade one, two, three.
constexpr RaceGroup kRaceGroups[9] = {
    {5, 0, 21},    {6, 197, 33},  {7, 402, 64},
    {19, 21, 168}, {20, 230, 164}, {21, 466, 167},
    {14, 189, 8},  {15, 394, 8},  {16, 633, 30},
};
// Each row constant is the index of its row's first entry, so row + column addresses the flat
// table: an overseas grade two race is 3 + 1 = 4, which is flag 20 with bits 230 to 393.
constexpr uint32_t kHomeRow = 0;
constexpr uint32_t kOverseasRow = 3;
constexpr uint32_t kRegionalRow = 6;

// A runner's name as a record holder, copied at the first record it beats (most runners beat
// none): the getter's buffer is handed out again a few names later.
class HolderName {
public:
    explicit HolderName(uint32_t horse) : horse_(horse) {}
    // Copies the name on the first call and returns the same text afterwards. The pointer belongs
    // to this object and must not outlive it.
    const char* Text() {
        if (!made_) text_ = GetHorseName(horse_, 0), made_ = true;
        return text_.c_str();
    }

private:
    uint32_t horse_;
    bool made_ = false;
    std::string text_;
};

// The two overloads let Beat take either finished text or a HolderName, whose name is fetched only
// after the record has fallen.
const char* TextOf(const char* text) { return text; }
const char* TextOf(HolderName& holder) { return holder.Text(); }

// Replaces a record held by a horse only when strictly beaten; the holder's name goes first.
template <typename GetValue, typename SetName, typename SetValue, typename Holder>
bool Beat(uint32_t value, GetValue get, SetName setName, SetValue setValue, Holder&& holder) {
    // An equal value leaves the earlier holder in place.
    if (value <= get()) return false;
    setName(TextOf(holder));
    setValue(value);
    return true;
}

}  // namespace

// Must be called before a search that uses IsGradeOneWinnerOfDam, which reads the value set here.
void SetDamUnderTest(uint32_t broodmare) { g_DamUnderTest = broodmare; }

// Predicate for FindPlayerHorses: 1 for a foal of the dam under test with at least one major win,
// otherwise 0.
uint32_t IsGradeOneWinnerOfDam(uint32_t racehorse) {
    return GetHorseDam(racehorse) == g_DamUnderTest && GetHorseMajorWins(racehorse) != 0 ? 1 : 0;
}

// Works in two passes: first the horse records, finisher by finisher, then the payout records of
// the race. Within the first pass the tests narrow from all finishers to the winner alone, so the
// order of the blocks and their continue statements decides who can hold which record.
void ResultRecorder::UpdateGameRecords() {
    RaceConditions& c = *conditions;
    // Local copies of two records, used to avoid needless counting. A horse cannot have more
    // graded starts than starts, so one whose total does not exceed the record is skipped. The
    // copies are raised with the record, so later finishers are measured against the new value.
    uint32_t gradeOneStarts = GetRecordGradeOneStarts();
    uint32_t gradedStarts = GetRecordGradedStarts();
    const uint32_t runners = g_RunnerCount < kMaxRunners ? g_RunnerCount : kMaxRunners;
    const uint16_t code = static_cast<uint16_t>(c.GetRaceCode());
    for (uint32_t p = 0; p < runners; ++p) {
        const uint32_t h = HorseAt(p);
        if (h > kLastDetailedHorse) continue;
        const uint32_t r = RunnerAt(p);
        HolderName name(h);
        if (p <= 4 && c.IsOpenClass()) {
            UpdateTotalEarningsBest3(h);
            // Narrower than the total earnings above: the winner, plus the runner-up when the race
            // is graded.
            if (p == 0 || (p <= 1 && c.IsGraded())) UpdateClassEarningsBest3(h);
        }
        uint16_t counts[4] = {};
        const uint32_t starts = GetHorseRaceRecord(h, counts);
        Beat(starts, GetRecordMostStarts, SetRecordMostStartsName, SetRecordMostStarts, name);
        if (c.IsGraded()) {
            // With a record of 20 graded starts, a horse with 18 starts in all is passed over
            // without counting; one with 25 is counted and may still fall short.
            if (starts > gradedStarts) {
                const uint32_t n = CountGradedStarts(h);
                if (Beat(n, [&] { return gradedStarts; }, SetRecordGradedStartsName, SetRecordGradedStarts, name))
                    gradedStarts = n;
            }
            if (p == 0) Beat(CountGradedWins(h), GetRecordGradedWins, SetRecordGradedWinsName, SetRecordGradedWins, name);
        }
        if (c.IsGradeOne()) {
            if (starts > gradeOneStarts) {
                const uint32_t n = CountGradeOneStarts(h);
                if (Beat(n, [&] { return gradeOneStarts; }, SetRecordGradeOneStartsName, SetRecordGradeOneStarts,
                         name))
                    gradeOneStarts = n;
            }
            // The starts record above is open to the whole field; from here to the end of the loop
            // body just the winner counts. The other branch makes the same cut for races below
            // grade one.
            if (p != 0) continue;
            Beat(GetHorseMajorWins(h), GetRecordGradeOneWins, SetRecordGradeOneWinsName, SetRecordGradeOneWins, name);
            // The sire's record is held under the stallion's name, and only stallions that pass
            // the Japan test can take it.
            const uint32_t sire = GetHorseSire(h);
            if (IsStallionInJapan(sire))
                Beat(GetStallionProgenyGradeOneWins(sire), GetRecordSireGradeOneWins, SetRecordSireGradeOneWinsName,
                     SetRecordSireGradeOneWins, GetStallionName(sire));
        } else if (p != 0) {
            continue;
        }
        Beat(counts[0], GetRecordMostWins, SetRecordMostWinsName, SetRecordMostWins, name);
        const uint32_t body = g_RaceRunners[r].GetBodyWeight();
        // The lowest value wins here, so Beat, which looks for a higher one, cannot be used.
        if (body < GetRecordLightestWinner()) {
            SetRecordLightestWinnerName(name.Text());
            SetRecordLightestWinner(body);
        }
        Beat(body, GetRecordHeaviestWinner, SetRecordHeaviestWinnerName, SetRecordHeaviestWinner, name);
        // Carried weights are indexed by runner number, not by finishing place, hence r rather
        // than p.
        Beat(g_CarriedWeights[r], GetRecordTopWeightWinner, SetRecordTopWeightWinnerName, SetRecordTopWeightWinner,
             name);
        if (c.GetClass() != 0) {
            const uint16_t previous = static_cast<uint16_t>(GetResultPrevRace(code, 0, 0));
            if (IsRaceCodeValid(previous)) {
                const int32_t weeks = GetWeeksBetweenCodes(previous, code);
                // The difference is signed. Without this test a negative one would turn into a
                // huge unsigned number in the cast and take the record: -1 would become
                // 4294967295.
                if (weeks > 0)
                    Beat(static_cast<uint32_t>(weeks), GetRecordLongestLayoff, SetRecordLongestLayoffName,
                         SetRecordLongestLayoff, name);
            }
        }
    }

    // Payout records come from regular races with at least three runners; the horse records above
    // have no such limit.
    if (!c.IsRegularRace() || runners < 3) return;
    const uint32_t a = RunnerAt(0);
    const uint32_t b = RunnerAt(1);
    const uint32_t race = g_RaceId;
    // Odds are in tenths, so ten times the odds is the return on a stake of 100: odds of 25,
    // meaning 2.5, give 250.
    const uint32_t win = 10 * g_OddsBoard.WinOdds(a);
    if (win > GetRecordWinPayout()) {
        SetRecordWinPayoutName(GetHorseName(HorseAt(0), 0));
        SetRecordWinPayout(win);
        SetRecordWinPayoutRace(race);
    }
    // Seven runners or fewer have two paid places, eight or more have three.
    const uint32_t placesPaid = runners < 8 ? 2 : 3;
    for (uint32_t p = 0; p < placesPaid; ++p) {
        const uint32_t value = 10 * g_OddsBoard.PlacePayoutOdds(p);
        if (value <= GetRecordPlacePayout()) continue;
        SetRecordPlacePayoutName(GetHorseName(HorseAt(p), 0));
        SetRecordPlacePayoutPlace(p);
        SetRecordPlacePayout(value);
        SetRecordPlacePayoutRace(race);
    }
    // The quinella and wide records need at least nine runners.
    if (runners <= 8) return;
    const uint32_t quinella = 10 * g_OddsBoard.QuinellaOdds(a, b);
    if (quinella > GetRecordQuinellaPayout()) {
        SetRecordQuinellaPayoutName(0, GetHorseName(HorseAt(0), 0));
        SetRecordQuinellaPayoutName(1, GetHorseName(HorseAt(1), 0));
        SetRecordQuinellaPayout(quinella);
        SetRecordQuinellaPayoutRace(race);
    }
    // Finishing places behind each wide payout type: type 0 is first and second, type 1 first and
    // third, type 2 second and third. The same row supplies the names and the places stored with
    // the record.
    static constexpr uint32_t kWidePairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (uint32_t i = 0; i < 3; ++i) {
        const uint32_t value = 10 * g_OddsBoard.WidePayoutOdds(i);
        if (value <= GetRecordWidePayout()) continue;
        for (uint32_t k = 0; k < 2; ++k) {
            SetRecordWidePayoutName(k, GetHorseName(HorseAt(kWidePairs[i][k]), 0));
            SetRecordWidePayoutPlace(k, kWidePairs[i][k]);
        }
        SetRecordWidePayout(value);
        SetRecordWidePayoutRace(race);
    }
}

// Looks at the winner alone. The won-race bit is set first, then the group flags that depend on
// it, then the chronicle entries that read those flags, so a win that completes a group is logged
// in the same call.
void ResultRecorder::RecordPlayerAchievements() {
    RaceConditions& c = *conditions;
    const uint32_t h = HorseAt(0);
    const uint32_t race = g_RaceId;
    // A copy: the dam's name below comes through the same ring of buffers.
    const std::string kept = GetHorseName(h, 0);
    const char* name = kept.c_str();
    if (IsPlayerHorse(h)) {
        const bool graded = IsGradedRace(race) != 0;
        if (graded) {
            SetPlayerWonRace(race, 1);
            // Regular races use the home row, type 5 races the regional row and the rest the
            // overseas row. A regular class 7 race gives 0 + 1, the entry with flag 6.
            const uint32_t row = c.IsRegularRace() ? kHomeRow : c.IsType5Race() ? kRegionalRow : kOverseasRow;
            const uint32_t column = c.IsGradeOne() ? 0 : c.GetClass() == 7 ? 1 : 2;
            const RaceGroup& group = kRaceGroups[row + column];
            // The current win was recorded just above, so it counts towards the group.
            if (!IsRaceStoryFlagSet(group.storyFlag) && AreRaceBitsAllWon(group.first, group.count))
                SetRaceStoryFlag(group.storyFlag);
            // Flags 5 and 14 are the home and regional grade one groups; the title needs both.
            if (!HasAllDomesticGradeOnes() && IsRaceStoryFlagSet(5) && IsRaceStoryFlagSet(14))
                SetAllDomesticGradeOnes(1);
            if (!HasAllGradedRaces()) {
                bool all = true;
                for (const RaceGroup& g : kRaceGroups) all = all && IsRaceStoryFlagSet(g.storyFlag);
                if (all) {
                    // Nine complete groups include the grade one groups, so the two smaller titles
                    // are granted along with this one.
                    SetAllGradedRaces(1);
                    SetAllDomesticGradeOnes(1);
                    SetAllOverseasGradeOnes(1);
                }
            }
        }
        if (c.IsGradeOne()) {
            // A crown is credited only in its deciding race, and the horse must qualify for it as
            // well. The race numbers differ, so one win logs at most one crown.
            if (race == 1009 && IsGoingForTripleCrown(h, race)) {
                LogChronicle34009(name);
                IncTitleCount(0);
            } else if (race == 975 && IsGoingForFillyCrown(h, race)) {
                LogChronicle34010(name);
                IncTitleCount(1);
            } else if (race == 52 && IsGoingForEuropeanCrown(h, race)) {
                LogChronicle34012(name);
                IncTitleCount(2);
            } else if (race == 284 && IsGoingForAmericanCrown(h, race)) {
                LogChronicle34011(name);
                IncTitleCount(3);
            }
            // The chronicle flags make these entries once-only: the flag is tested before logging
            // and set right after it.
            if (!IsChronicleFlagSet(5)) {
                LogChronicle34007(name);
                SetChronicleFlag(5);
            }
            if (!IsChronicleFlagSet(0) && IsRaceStoryFlagSet(5)) {
                LogChronicle34000();
                SetChronicleFlag(0);
            }
            if (IsAwayRace(race) && !IsChronicleFlagSet(1) && IsRaceStoryFlagSet(19)) {
                LogChronicle34001();
                SetChronicleFlag(1);
                SetAllOverseasGradeOnes(1);
            }
        }
        // Needs all three regional groups, grades one to three.
        if (graded && IsSeriesRace(race) && !IsChronicleFlagSet(2) && IsRaceStoryFlagSet(14) &&
            IsRaceStoryFlagSet(15) && IsRaceStoryFlagSet(16)) {
            LogChronicle34002();
            SetChronicleFlag(2);
        }
        if (!IsChronicleFlagSet(4)) {
            LogChronicle34006(name);
            SetChronicleFlag(4);
        }
        if (graded && IsAwayRace(race) && !IsChronicleFlagSet(6)) {
            LogChronicle34008(name);
            SetChronicleFlag(6);
        }
    }
    // Stands outside the player-horse block: the winner may belong to someone else, as the
    // conditions concern its dam.
    if (c.IsGradeOne() && h <= kLastRecordedLineHorse) {
        const uint32_t dam = GetHorseDam(h);
        if (IsBroodmareAtPlayerRanch(dam) && GetBroodmareProduceGrade(dam) == 3 && !AreNotableBroodmareRecordsFull()) {
            // Has to precede the search, whose predicate compares against this dam. At least three
            // grade one winners among the horses found earn her the entry.
            SetDamUnderTest(dam);
            const bool enough = FindPlayerHorses(0, IsGradeOneWinnerOfDam, nullptr) >= 3;
            if (enough && !IsNotableBroodmareNoted(dam)) {
                LogChronicle34014(GetBroodmareName(dam));
                NoteNotableBroodmare(dam);
            }
        }
    }
    if (result->recordMarks != 0 && IsPlayerHorse(h)) {
        // Finish times are in tenths of a second: 1234 gives 2 minutes (1234 / 600), 3 seconds
        // (123 % 60) and 4 tenths.
        const uint32_t t = result->finishTimes[0];
        char text[32];
        std::snprintf(text, sizeof text, "%d分%d秒%d", static_cast<int>((t / 600) % 60),
                      static_cast<int>((t / 10) % 60), static_cast<int>(t % 10));
        LogChronicle34016(name, GetTrackName(g_RaceCourse), IsTurfRace(race), GetRaceDistance(race), text, 1);
    }
}
