// The race drivers over weeks of the sample programme: which races record and set story flags,
// and a busy week run twice from freshly loaded tables giving the same bytes.
#include <gtest/gtest.h>

#include <vector>

#include "database/storage/calendar.h"
#include "database/entities/player_params.h"
#include "database/rules/chronicle_census.h"
#include "database/storage/chronicle.h"
#include "database/storage/game_state.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/entities/racecourse.h"
#include "database/storage/table_module.h"
#include "race/odds_board.h"
#include "race/race_drivers.h"
#include "race/race_simulator.h"
#include "race/race_story_flags.h"
#include "tests/race/sample_week.h"
#include "tests/race/sample_world.h"
#include "tests/support/table_hook_stand_ins.h"

namespace {

class RaceDrivers : public race_test::SampleWorld {
protected:
    static void SetUpAndRun(const race_test::SampleRace& r) {
        SetWeekPhase(r.meetingType <= 2 ? r.day + 1 : 1);
        SetUpMainGameRace(r.meetingType, r.number, 0);
        g_RaceMode = kRaceModeMain;
        RunRace(g_MainRaceConditions, g_MainRunnerSource);
    }

    // The first grade-one race of year 3, with the date set to its week.
    static bool FindGradeOneWeek(race_test::SampleRace* found) {
        for (uint32_t week = 0; week < 52; ++week) {
            SetDate(3, week);
            for (const race_test::SampleRace& r : race_test::FillSampleWeek(0)) {
                SetUpMainRaceConditions(r.code, 0);
                if (g_MainRaceConditions.IsGradeOne()) {
                    *found = r;
                    return true;
                }
            }
        }
        return false;
    }
};

TEST_F(RaceDrivers, EveryRaceOfTheProgrammeHasAStandardTime) {
    for (uint32_t race = 0; race < kRaceCount; ++race) {
        EXPECT_NE(GetStandardTime(GetRaceRacecourse(race), GetRaceSurface(race), GetRaceDistanceIndex(race), nullptr),
                  kNoStandardTime)
            << race;
    }
}

TEST_F(RaceDrivers, StoryFlagsOnlyForThePlayersGradedRacesOfTheMainGame) {
    race_test::SampleRace g1{};
    ASSERT_TRUE(FindGradeOneWeek(&g1));

    // Without the player's runner: run and recorded, no flag.
    race_test::FillSampleWeek(0);
    SetUpAndRun(g1);
    EXPECT_GE(g_RunnerCount, 5u);
    EXPECT_EQ(g_RaceSim.snapshotCount, 0u) << "nobody watches: the quick simulation";
    EXPECT_EQ(IsRaceStoryFlagSet(kStoryRanGraded), 0);

    // A replay of the same race with the player's runner runs fully but sets nothing.
    race_test::FillSampleWeek(1);
    SetWeekPhase(g1.meetingType <= 2 ? g1.day + 1 : 1);
    SetUpMainGameRace(g1.meetingType, g1.number, 0);
    ASSERT_LT(g_PlayerRunnerIndex, g_RunnerCount);
    g_RaceMode = kRaceModeCustom;
    RunRace(g_MainRaceConditions, g_MainRunnerSource);
    EXPECT_EQ(g_RaceSim.snapshotCount, 50u + (g_RaceDistance - 1000) / 200 + ((g_RaceDistance % 200) != 0 ? 1 : 0));
    EXPECT_EQ(IsRaceStoryFlagSet(kStoryRanGraded), 0);
    EXPECT_EQ(IsRaceStoryFlagSet(kStoryRanGradeOne), 0);

    // The main game's grade-one race with the player's runner sets both.
    SetUpAndRun(g1);
    EXPECT_EQ(IsRaceStoryFlagSet(kStoryRanGraded), 1);
    EXPECT_EQ(IsRaceStoryFlagSet(kStoryRanGradeOne), 1);
}

TEST_F(RaceDrivers, BusyWeekGivesTheSameBytes) {
    const uint32_t week = race_test::FindBusyWeek(3);
    auto runWeek = [&](bool input, uint32_t* races, uint32_t* records) {
        SampleWorld::SetUp();   // freshly loaded tables
        // The next races of the computer-run horses are the season's to choose: what the recording
        // asks for is part of the bytes.
        test_support::TableHookStandIns hooks;
        // The game state, the chronicle and the story flags are not part of the loaded world: the
        // recording of the first run must not carry into the second.
        ResetGameState();
        ResetChronicle();
        ClearRaceStoryFlags();
        SetDate(3, week);
        SetAutoAdvanceWeeks(4);
        const std::vector<race_test::SampleRace> week = race_test::FillSampleWeek(4);
        if (input) {
            for (int vk : {plat::VK_RETURN, plat::VK_ESCAPE, plat::VK_SPACE, plat::VK_DOWN}) platform_->input.PushKey(vk);
        }
        uint64_t h = 1469598103934665603ull;
        auto fold = [&h](uint32_t v) {
            for (int k = 0; k < 4; ++k) h = (h ^ ((v >> (8 * k)) & 0xFF)) * 1099511628211ull;
        };
        *races = 0;
        *records = 0;
        std::vector<uint16_t> codes;
        for (const race_test::SampleRace& r : week) {
            SetUpAndRun(r);
            codes.push_back(static_cast<uint16_t>(g_MainRaceConditions.GetRaceCode()));
            ++*races;
            *records += g_RaceSetup.recordMarks != 0 ? 1 : 0;
            const RaceSetup& s = g_RaceSetup;
            for (uint32_t v : {uint32_t{g_RaceDistance}, uint32_t{g_RaceGoing}, uint32_t{g_RaceWeather}, uint32_t{g_RaceCourse},
                               uint32_t{g_RaceId}, g_RaceSeed, uint32_t{s.paceStandard}, uint32_t{g_RaceFlags}, s.paceIndex,
                               uint32_t{s.recordMarks}, g_RunnerCount}) {
                fold(v);
            }
            for (uint32_t i = 0; i < GetFieldRunnerCount(); ++i) {
                for (uint32_t v : {uint32_t{g_FinishOrder[i]}, s.finishTimes[i], s.margins[i], uint32_t{g_RaceDaySpeeds[i]},
                                   uint32_t{g_RaceDayForms[i]}, uint32_t{g_RaceTempers[i]}, uint32_t{g_RaceAbilities[i]},
                                   uint32_t{g_PopularityOrder[i]}, uint32_t{g_CarriedWeights[i]}, g_OddsBoard.GetVotes(i)}) {
                    fold(v);
                }
            }
            for (uint32_t k = 0; k < g_RaceSim.snapshotCount; ++k) {
                const RaceSnapshot& snap = g_RaceSnapshots[k];
                fold(snap.position);
                fold(snap.timeStep);
                for (uint32_t i = 0; i < GetFieldRunnerCount(); ++i) {
                    fold(static_cast<uint32_t>(snap.gap[i]));
                    fold(snap.reserve[i]);
                    fold(snap.lane[i]);
                }
            }
        }
        // What the recording wrote: the people and horses, the stored results, records and state.
        auto foldBytes = [&fold](const uint8_t* bytes, uint32_t n) {
            for (uint32_t k = 0; bytes != nullptr && k < n; ++k) fold(bytes[k]);
        };
        for (TableModule* t : {&g_RacehorseTable, &g_RacehorseTable2, &g_JockeyTable, &g_JockeyTable2, &g_TrainerTable,
                               &g_TrainerTable2, &g_OwnerTable, &g_OwnerTable2, &g_RanchTable, &g_RanchTable2}) {
            foldBytes(t->Data(), t->BlockBytes());
        }
        for (uint16_t code : codes) foldBytes(GetResultRecord(code, 0), kResultBytes200);
        foldBytes(GetGameStateBlock(), kGameStateBytes);   // the all-time records live here too
        for (const test_support::ReplanAsk& ask : hooks.ReplanAsks()) {
            for (uint32_t v : {ask.race, ask.horse, ask.place}) fold(v);
        }
        return h;
    };
    uint32_t races = 0;
    uint32_t records = 0;
    const uint64_t first = runWeek(false, &races, &records);
    uint32_t racesAgain = 0;
    uint32_t recordsAgain = 0;
    EXPECT_EQ(runWeek(true, &racesAgain, &recordsAgain), first) << "queued input changes nothing";
    EXPECT_EQ(racesAgain, races);
    EXPECT_GT(races, 30u);
    // The held records are the best times the sample world's own races ran: a week beats few of
    // them, not every first race at a course.
    EXPECT_LT(records * 8, races);
    // Frozen; changed only on purpose, as a golden picture is (last: the sample world's horses of
    // picture index 15 given index 0, which has a figure).
    EXPECT_EQ(first, 0xa645af2dca807be1ull) << std::hex << first;
}

}  // namespace
