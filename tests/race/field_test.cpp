// Fields built from the race entries of the sample world: the same seed builds the same field,
// an entry slot that is not there leaves no field, a change of jockey may cost a temper step, and
// the fading runner is only picked where it may be.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "database/storage/calendar.h"
#include "database/entities/jockey.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/storage/versus_state.h"
#include "framework/numbers.h"
#include "race/odds_board.h"
#include "race/race_conditions.h"
#include "race/runner_source.h"
#include "tests/race/sample_world.h"

namespace {

class FieldBuild : public race_test::SampleWorld {
protected:
    // A race of the first regular meeting day of a week of year 3 with these entries
    // (jockey j + 100 rides entry j); returns its code, 0xFFFF when the calendar has none.
    uint16_t Enter(const std::vector<uint32_t>& horses) {
        for (uint32_t week = 0; week < 52; ++week) {
            SetDate(3, week);
            for (uint32_t number = 0; number < 11; ++number) {
                const uint16_t code = MakeRaceCode(week / 4, week % 4, 0, 0, number, 3);
                if (!IsRaceCodeValid(code) || GetRaceIndexFromCode(code) >= kRaceCount) continue;
                const uint32_t slot = GetEntrySlotOfCode(code, 1);
                if (!IsEntrySlotValid(slot) || GetEntrySlotFieldSize(slot) < horses.size()) continue;
                ClearEntrySlot(slot);
                for (uint32_t j = 0; j < horses.size(); ++j) AddEntry(slot, horses[j], j + 100);
                SetUpMainRaceConditions(code, 1);
                return code;
            }
        }
        return 0xFFFF;
    }

    // Everything a built field leaves behind, in one list of numbers.
    static std::vector<uint32_t> Snapshot() {
        std::vector<uint32_t> s = {g_RunnerCount, g_PlayerRunnerIndex, g_MainRunnerSource.GetFadingRunner(),
                                   g_MainRunnerSource.GetInjuryCandidateCount()};
        for (uint32_t i = 0; i < g_RunnerCount; ++i) {
            s.insert(s.end(), g_RaceRunners[i].bytes, g_RaceRunners[i].bytes + kRunnerRecordBytes);
            s.insert(s.end(), {g_MainRunnerSource.GetHorseId(i), g_RunnerJockeys[i], g_RunnerMarkers[i],
                               g_CarriedWeights[i], g_TravelFlags[i], g_Brackets[i], g_UsualStyles[i],
                               g_RaceDaySpeeds[i], g_RaceTempers[i], g_RaceDayForms[i], g_RaceRatings[i],
                               g_RaceAbilities[i], g_PopularityOrder[i], g_OddsBoard.GetVotes(i)});
        }
        return s;
    }

    static std::vector<uint32_t> Ids(uint32_t first, uint32_t count) {
        std::vector<uint32_t> ids;
        for (uint32_t i = 0; i < count; ++i) ids.push_back(first + i);
        return ids;
    }
};

TEST_F(FieldBuild, SameSeedAndEntriesBuildTheSameField) {
    const std::vector<uint32_t> entries = Ids(40, 12);
    ASSERT_NE(Enter(entries), 0xFFFF);
    g_MainRunnerSource.BuildField(g_MainRaceConditions);
    ASSERT_EQ(g_RunnerCount, 12u);
    const std::vector<uint32_t> first = Snapshot();

    // Posts are a shuffle of the entries; each horse keeps its jockey; body weights lose 0-4 kg.
    std::vector<uint32_t> posted;
    for (uint32_t i = 0; i < 12; ++i) {
        const uint32_t horse = g_MainRunnerSource.GetHorseId(i);
        posted.push_back(horse);
        const auto at = std::find(entries.begin(), entries.end(), horse) - entries.begin();
        EXPECT_EQ(g_RunnerJockeys[i], at + 100);
        const uint32_t weight = g_RaceRunners[i].GetBodyWeight();
        const uint32_t stored = GetHorseWeight(horse) & ~1u;
        EXPECT_TRUE(weight == stored || weight + 2 == stored || weight + 4 == stored) << horse;
    }
    // The day's abilities are worked out; a weak runner may be cut down to 0 by them, not all.
    EXPECT_GT(std::count_if(g_RaceAbilities, g_RaceAbilities + 12, [](uint16_t a) { return a > 0; }), 6);
    EXPECT_NE(posted, entries) << "the posts are drawn";
    std::sort(posted.begin(), posted.end());
    EXPECT_EQ(posted, entries);

    // Another race in between changes the generator; the same race builds the same field again.
    SetRandomSeed(12345);
    Enter(entries);
    g_MainRunnerSource.BuildField(g_MainRaceConditions);
    EXPECT_EQ(Snapshot(), first);
}

TEST_F(FieldBuild, NoEntrySlotLeavesNoField) {
    ASSERT_NE(Enter(Ids(40, 8)), 0xFFFF);
    g_MainRunnerSource.BuildField(g_MainRaceConditions);
    ASSERT_EQ(g_RunnerCount, 8u);
    // The custom conditions name no slot code at all.
    g_MainRunnerSource.BuildField(g_CustomRaceConditions);
    EXPECT_EQ(g_RunnerCount, 0u);
}

TEST_F(FieldBuild, ChangedJockeyMayCostOneTemperStep) {
    const uint32_t horse = 60;
    const uint32_t age = GetHorseAge(horse);
    const uint16_t last = MakeRaceCode(2, 1, 0, 0, 3, age);
    ASSERT_TRUE(IsRaceCodeValid(last));
    SetResultRunner(last, 0, 0, horse);
    SetResultJockey(last, 0, 0, 5);
    SetHorseLastRace(horse, last);
    g_RunnerCount = 1;
    g_MainRunnerSource.SetRunner(0, horse);
    ASSERT_EQ(g_MainRunnerSource.GetLastJockey(0), 5u);

    struct Case {
        const char* what;
        uint32_t jockey, skill8, temper;
        std::vector<uint32_t> possible;
        bool draws;
    };
    const std::vector<Case> cases = {
        {"new jockey", 6, 0, 2, {1, 2}, true},
        {"new jockey, temper 0", 6, 0, 0, {0}, true},
        {"new jockey with skill 8", 6, 200, 2, {2}, false},
        {"same jockey", 5, 0, 2, {2}, false},
    };
    for (const Case& c : cases) {
        for (uint32_t n = 1; n <= 12; ++n) SetJockeySpecialSkill(c.jockey, n, 0);
        SetJockeySpecialSkill(c.jockey, 8, c.skill8);
        g_RunnerJockeys[0] = static_cast<uint16_t>(c.jockey);
        std::vector<int> seen(4, 0);
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            SetRandomSeed(seed);
            ++seen[g_MainRunnerSource.AdjustTemperForJockey(0, c.temper)];
            EXPECT_EQ(GetRandomSeed() != seed, c.draws) << c.what;
        }
        for (uint32_t t = 0; t < 4; ++t) {
            const bool allowed = std::find(c.possible.begin(), c.possible.end(), t) != c.possible.end();
            EXPECT_EQ(seen[t] > 0, allowed) << c.what << " temper " << t;
        }
    }
}

TEST_F(FieldBuild, LastRaceLinesAreReadAfreshOnceTheBuildIsOver) {
    const uint32_t horse = 60;
    std::vector<uint32_t> entries = Ids(40, 12);
    entries[5] = horse;
    ASSERT_NE(Enter(entries), 0xFFFF);
    const uint16_t last = MakeRaceCode(2, 1, 0, 0, 3, GetHorseAge(horse));
    ASSERT_TRUE(IsRaceCodeValid(last));
    SetResultRunner(last, 2, 0, horse);
    SetResultJockey(last, 2, 0, 7);
    SetHorseLastRace(horse, last);
    g_MainRunnerSource.BuildField(g_MainRaceConditions);
    uint32_t runner = 0;
    while (runner < g_RunnerCount && g_MainRunnerSource.GetHorseId(runner) != horse) ++runner;
    ASSERT_LT(runner, g_RunnerCount);
    EXPECT_EQ(g_MainRunnerSource.GetLastFinish(runner), 2u);
    EXPECT_EQ(g_MainRunnerSource.GetLastJockey(runner), 7u);

    // The result is rewritten after the build (a race recorded, a season moved on): the field's
    // readers see the new line, not the one the build looked up.
    SetResultRunner(last, 2, 0, 41);
    SetResultRunner(last, 0, 0, horse);
    SetResultJockey(last, 0, 0, 9);
    EXPECT_EQ(g_MainRunnerSource.GetLastFinish(runner), 0u);
    EXPECT_EQ(g_MainRunnerSource.GetLastJockey(runner), 9u);
}

TEST_F(FieldBuild, FadingRunnerOnlyWhereItMayBe) {
    const std::vector<uint32_t> entries = Ids(40, 12);
    for (uint32_t horse : entries) {
        SetHorseFatigue(horse, 100);
        SetHorseHealth2(horse, 0);
        SetHorseRunnerCodeA(horse, 2);
    }
    ASSERT_NE(Enter(entries), 0xFFFF);
    g_MainRunnerSource.BuildField(g_MainRaceConditions);

    // Every runner is a candidate, fastest first and equal speeds in post order.
    g_RaceSetup.injuredPlayerHorses = 0;
    g_RaceSetup.injuredComputerHorses = 0;
    g_MainRunnerSource.PickFadingRunner(g_MainRaceConditions);
    ASSERT_EQ(g_MainRunnerSource.GetInjuryCandidateCount(), 12u);
    for (uint32_t k = 1; k < 12; ++k) {
        const uint32_t a = g_MainRunnerSource.GetInjuryCandidate(k - 1);
        const uint32_t b = g_MainRunnerSource.GetInjuryCandidate(k);
        const uint32_t sa = GetHorseSpeed(g_MainRunnerSource.GetHorseId(a));
        const uint32_t sb = GetHorseSpeed(g_MainRunnerSource.GetHorseId(b));
        EXPECT_TRUE(sa > sb || (sa == sb && a < b)) << k;
    }
    const uint32_t fading = g_MainRunnerSource.GetFadingRunner();
    ASSERT_LT(fading, 12u) << "tired horses fade";
    EXPECT_EQ(g_MainRunnerSource.IsFadingRunner(fading), 1);

    struct Case {
        const char* what;
        uint32_t player, computer;
        int versus;
    };
    const Case cases[] = {{"owner-versus race", 0, 0, 1}, {"both counts at their limits", 20, 70, 0}};
    for (const Case& c : cases) {
        g_RaceSetup.injuredPlayerHorses = static_cast<uint8_t>(c.player);
        g_RaceSetup.injuredComputerHorses = static_cast<uint8_t>(c.computer);
        g_OwnerVersusMode = c.versus;
        g_MainRunnerSource.PickFadingRunner(g_MainRaceConditions);
        EXPECT_EQ(g_MainRunnerSource.GetFadingRunner(), 18u) << c.what;
        EXPECT_EQ(g_MainRunnerSource.GetInjuryCandidateCount(), 0u) << c.what;
    }
    g_OwnerVersusMode = 0;

    // Horses from id 2900 are never candidates.
    const std::vector<uint32_t> light = Ids(3000, 12);
    for (uint32_t horse : light) {
        SetHorseFatigue(horse, 100);
        SetHorseHealth2(horse, 0);
    }
    ASSERT_NE(Enter(light), 0xFFFF);
    g_RaceSetup.injuredPlayerHorses = 0;
    g_RaceSetup.injuredComputerHorses = 0;
    g_MainRunnerSource.BuildField(g_MainRaceConditions);
    ASSERT_EQ(g_RunnerCount, 12u);
    EXPECT_EQ(g_MainRunnerSource.GetInjuryCandidateCount(), 0u);
    EXPECT_EQ(g_MainRunnerSource.GetFadingRunner(), 18u);
}

TEST_F(FieldBuild, PlayersRunnerKeepsTheStyleItPlacedWith) {
    // A front-running record (style 0) of the player's horse with a career of races, the latest
    // last; each race gives (place, style).
    const uint32_t horse = 70;
    SetHorseOwner(horse, kPlayerOwner);
    const uint32_t age = GetHorseAge(horse);
    struct Race {
        uint32_t place, style;
    };
    struct Case {
        const char* what;
        std::vector<Race> career;
        uint32_t style;
    };
    const std::vector<Case> cases = {
        {"four seconds as a closer", {{1, 2}, {0, 2}, {1, 2}, {0, 2}, {5, 0}}, 2},
        {"tie with the record's own style", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 3}, {0, 3}, {0, 3}, {0, 3}}, 0},
        {"tie settled in the record's half", {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 3}, {0, 3}, {0, 3}, {0, 3}}, 1},
        {"tie outside the half: the last race's style", {{1, 2}, {1, 2}, {1, 2}, {1, 2}, {0, 3}, {0, 3}, {0, 3}, {0, 3}}, 3},
        {"too few placings: third last time", {{0, 2}, {2, 3}}, 3},
        {"too few placings: unplaced last time", {{0, 2}, {3, 3}}, 0},
    };
    for (const Case& c : cases) {
        ClearStoredResults();
        uint16_t previous = 0xFFFF;
        for (uint32_t k = 0; k < c.career.size(); ++k) {
            const uint16_t code = MakeRaceCode(k / 4, k % 4, 0, 0, 1, age);
            SetResultRunner(code, c.career[k].place, 0, horse);
            SetResultRunningStyle(code, c.career[k].place, 0, c.career[k].style);
            SetResultPrevRace(code, c.career[k].place, 0, previous);
            previous = code;
        }
        SetHorseLastRace(horse, previous);
        g_RunnerCount = 1;
        g_MainRunnerSource.SetRunner(0, horse);
        RaceRunner& r = g_RaceRunners[0];
        r.SetTrait1(0);
        r.SetAptitude1(0);
        r.SetAptitude4(0);
        ASSERT_EQ(r.GetRunningStyle(), 0u);
        EXPECT_EQ(g_MainRunnerSource.GetRunningStyle(0), c.style) << c.what;
        // Other owners' horses run to their record.
        r.SetPlayerOwned(0);
        EXPECT_EQ(g_MainRunnerSource.GetRunningStyle(0), 0u) << c.what;
    }
}

}  // namespace
