// The end of a race: margins, standard times, the quick simulation, dead heats at the goal, the
// standard-time lift and the record check, and whole fully simulated races frozen as goldens.
#include <gtest/gtest.h>

#include <vector>

#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "framework/numbers.h"
#include "race/race_conditions.h"
#include "race/race_simulator.h"
#include "race/runner_source.h"
#include "tests/race/sample_world.h"

namespace {

TEST(RaceMargins, CodesOfTimeDifferences) {
    // The pairs sit on both sides of the steps: 13 is still code 0 and 14 is code 1, 89 is 3 and
    // 90 is 4. From 1800 on the code stays at 19, so 90000 gives no higher one.
    const std::vector<std::pair<uint32_t, uint32_t>> cases = {
        {0, 0}, {13, 0}, {14, 1}, {89, 3}, {90, 4}, {719, 13}, {720, 13}, {900, 14}, {1799, 18}, {1800, 19}, {90000, 19}};
    for (const auto& [x, code] : cases) EXPECT_EQ(RaceSimulator::MarginCode(x), code) << x;
}

// Builds a field straight in the race globals, so that a test can run the whole simulator or just
// one of its closing stages on known input.
class RaceEnd : public race_test::SampleWorld {
protected:
    // A prepared custom race of plain runners (stamina 60, jockey 400) with these race-day
    // speeds and abilities.
    static void CustomField(uint32_t course, uint32_t distanceIndex, const std::vector<uint8_t>& speeds,
                            const std::vector<uint16_t>& abilities) {
        RaceConditions& c = g_CustomRaceConditions;
        c.SetCourse(course);
        c.SetSurface(0);
        c.SetDistanceIndex(distanceIndex);
        c.SetGoing(0);
        c.SetWeather(0);
        g_RaceMode = kRaceModeCustom;
        c.Prepare(0);
        // The speeds alone give the field size; abilities is read at the same indexes and must be
        // at least as long.
        g_RunnerCount = static_cast<uint32_t>(speeds.size());
        for (uint32_t i = 0; i < g_RunnerCount; ++i) {
            // The record is cleared first, so that no trait of a runner from an earlier test stays
            // under the few values set here.
            g_RaceRunners[i] = RaceRunner{};
            g_RaceRunners[i].SetStamina(60);
            g_RaceRunners[i].SetTrait1(1);
            g_RunnerJockeys[i] = 400;
            g_RaceDayForms[i] = 1;
            // The styles go round 0 to 3 by post: six runners get 0, 1, 2, 3, 0, 1.
            g_UsualStyles[i] = static_cast<uint8_t>(i % 4);
            g_RaceDaySpeeds[i] = speeds[i];
            g_RaceAbilities[i] = abilities[i];
        }
    }

    // Reads the times in g_RaceSetup, by finishing place. The simulator keeps its own list in
    // g_RaceSim, and the two can differ after CheckRecords.
    static std::vector<uint32_t> Times() {
        return std::vector<uint32_t>(g_RaceSetup.finishTimes, g_RaceSetup.finishTimes + g_RunnerCount);
    }
    static std::vector<uint32_t> Margins() {
        return std::vector<uint32_t>(g_RaceSetup.margins, g_RaceSetup.margins + g_RunnerCount);
    }
};

TEST_F(RaceEnd, StandardRaceTimes) {
    g_CustomRaceConditions.SetCourse(0);
    ASSERT_EQ(GetRacecourseCountry(0), 0u);
    g_RaceSurface = 0;
    g_RaceDistanceIndex = 17;   // 2400 m
    // Surface and distance come from the globals, so changing g_RaceSurface alone is enough to
    // move the answer from 1435 to 1500.
    EXPECT_EQ(RaceSimulator::GetStandardRaceTime(), 1435u);
    g_RaceSurface = 1;
    EXPECT_EQ(RaceSimulator::GetStandardRaceTime(), 1500u);
    g_RaceDistanceIndex = 28;
    EXPECT_EQ(RaceSimulator::GetStandardRaceTime(), kNoStandardTime);
}

TEST_F(RaceEnd, QuickSimulation) {
    CustomField(0, 17, {80, 78, 78, 70, 75, 60}, {300, 280, 260, 240, 220, 200});
    g_RaceSeed = 4321;
    RaceSimulator::Run(g_CustomRaceConditions, g_CustomRunnerSource);
    EXPECT_EQ(Times(), (std::vector<uint32_t>{1437, 1439, 1440, 1444, 1445, 1450}));
    EXPECT_EQ(Margins(), (std::vector<uint32_t>{0, 6, 4, 10, 4, 12}));
    EXPECT_EQ(std::vector<uint8_t>(g_FinishOrder, g_FinishOrder + 6), (std::vector<uint8_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(g_RaceSetup.paceIndex, kNoPaceIndex);
    EXPECT_EQ(g_RaceSim.snapshotCount, 0u);
    EXPECT_EQ(g_RaceSetup.recordMarks, 0u) << "custom races set no records";

    // Four runners are not a race: nothing is run.
    g_RaceSetup.paceIndex = 3;
    g_RunnerCount = 4;
    RaceSimulator::Run(g_CustomRaceConditions, g_CustomRunnerSource);
    // The 3 was planted before the call. A race that ran would have replaced it, as the six-runner
    // one left kNoPaceIndex, so finding it again shows that Run returned early.
    EXPECT_EQ(g_RaceSetup.paceIndex, 3u);
}

TEST_F(RaceEnd, DeadHeatsAtTheGoal) {
    // Runners 1, 2 and 4 level at the goal, runner 0 five dm behind, runner 3 at exactly the time
    // that runner 0 needs.
    CustomField(0, 13, {80, 80, 80, 80, 80}, {250, 250, 250, 250, 250});
    // Finish is called here without Run, so the test has to supply what it reads: the snapshots,
    // their count and the final speeds.
    g_RaceSim = RaceSimState{};
    g_RaceSim.snapshotCount = 2;
    g_RaceSnapshots[0] = RaceSnapshot{};
    g_RaceSnapshots[0].position = 2000;
    g_RaceSnapshots[0].timeStep = 1000;
    RaceSnapshot& last = g_RaceSnapshots[1];
    last = RaceSnapshot{};
    last.position = 20000;
    last.timeStep = 11000;
    last.leaderSpeed = 200;
    const int32_t gaps[5] = {5, 0, 0, 5, 0};
    for (uint32_t i = 0; i < 5; ++i) {
        last.gap[i] = gaps[i];
        // The order handed in is plain post order, although runner 0 is behind 1, 2 and 4. The
        // rising times expected below therefore need Finish to sort the field itself.
        last.order[i] = static_cast<uint8_t>(i);
        g_RaceSim.finalSpeeds[i] = 200;
    }
    SetRandomSeed(5);
    RaceSimulator::Finish();

    uint32_t winners = 0;
    for (uint32_t i : {1u, 2u, 4u}) {
        EXPECT_NE(g_RaceSim.stepFlags[i] & kStepLevelAtGoal, 0);
        winners += last.gap[i] == 0 ? 1 : 0;
    }
    // Just one of the three level runners keeps gap 0. Which one is left open, so the check does
    // not depend on what seed 5 gives.
    EXPECT_EQ(winners, 1u);
    EXPECT_EQ(RaceSimulator::CountLevelAtFinish(), 3u);
    // 120 s of leader time; the two beaten at 1 dm take 5 ms, then one more each as needed.
    const uint32_t base = 10 * 12000;
    // At speed 200 a gap of 1 dm is worth 5 ms and 5 dm 25 ms. Equal times are pushed up by 1 ms,
    // which turns 5, 5 into 5, 6 and 25, 25 into 25, 26, so no two places share a time.
    const std::vector<uint32_t> want = {base, base + 5, base + 6, base + 25, base + 26};
    EXPECT_EQ(std::vector<uint32_t>(g_RaceSim.finishTimes, g_RaceSim.finishTimes + 5), want);
    EXPECT_EQ(g_RaceSim.snapshotIndex, 2u) << "the time walk ends at the snapshot count";
    // This is the timeStep of the last snapshot alone; the 1000 of the first is not counted.
    EXPECT_EQ(RaceSimulator::LeaderTimeOverLast(200), 11000u);
}

TEST_F(RaceEnd, StandardTimeLiftTrimAndRecords) {
    // 2000 m turf at racecourse 0: standard time 1120.
    CustomField(0, 13, {80, 80, 80, 80, 80}, {250, 250, 250, 250, 250});
    const uint32_t standard = GetStandardTime(0, 0, 13, nullptr);
    ASSERT_EQ(standard, 1120u);
    g_RaceSim = RaceSimState{};
    // Clearing the state also drops these two pointers, and CheckRecords is called here without
    // Run, so they are set by hand.
    g_RaceSim.conditions = &g_CustomRaceConditions;
    g_RaceSim.source = &g_CustomRunnerSource;
    const uint32_t times[5] = {1100, 1102, 1110, 1200, 1500};
    // Fills both lists of times again, because CheckRecords changes them in place and the second
    // half must start from the unlifted values.
    auto set = [&] {
        for (uint32_t p = 0; p < 5; ++p) {
            g_RaceSim.finishTimes[p] = times[p];
            g_RaceSetup.finishTimes[p] = times[p];
            g_RaceSim.finishOrder[p] = static_cast<uint8_t>(p);
        }
    };
    set();
    RaceSimulator::CheckRecords();
    // Lifted by 20 to the standard time; the straggler (1520) then trimmed to 1375 on the
    // simulator's side only, which is still behind the runner before it.
    EXPECT_EQ(Times(), (std::vector<uint32_t>{1120, 1122, 1130, 1220, 1520}));
    // The lift is 1120 - 1100 = 20 for every place, and the trim comes after it. 1375 is 255 above
    // 1120, which here is both the standard time and the winner's time.
    EXPECT_EQ(std::vector<uint32_t>(g_RaceSim.finishTimes, g_RaceSim.finishTimes + 5),
              (std::vector<uint32_t>{1120, 1122, 1130, 1220, 1375}));

    // A distance the table lacks (1100 m turf here): no lift, no trim.
    set();
    // Only the global is changed; the conditions still hold index 13. That no lift follows shows
    // that the lookup goes by the global.
    g_RaceDistanceIndex = 1;
    ASSERT_EQ(GetStandardTime(0, 0, 1, nullptr), kNoStandardTime);
    RaceSimulator::CheckRecords();
    EXPECT_EQ(Times(), (std::vector<uint32_t>(times, times + 5)));
    EXPECT_EQ(g_RaceSetup.recordMarks, 0u);
}

TEST_F(RaceEnd, RecordsOnlyForMainRegularRacesOfRealHorses) {
    // A regular race of the main game at its own course and distance.
    uint16_t code = kNoRaceCode;
    for (uint32_t race = 0; race < kRaceCount && code == kNoRaceCode; ++race) {
        code = FindCodeOfRace(race);
        if (code == kNoRaceCode) continue;
        SetDate(3, 0);
        SetUpMainRaceConditions(code, 0);
        if (!g_MainRaceConditions.IsRegularRace() || GetStandardTime(g_RaceCourse, g_RaceSurface, g_RaceDistanceIndex, nullptr) == kNoStandardTime) {
            // Dropping the code keeps the loop going. It stops at the first race that fits, so the
            // globals set up last belong to that race and the lookup after the loop can use them.
            code = kNoRaceCode;
        }
    }
    ASSERT_NE(code, kNoRaceCode);
    const uint32_t standard = GetStandardTime(g_RaceCourse, g_RaceSurface, g_RaceDistanceIndex, nullptr);
    g_RunnerCount = 5;
    for (uint32_t i = 0; i < 5; ++i) g_MainRunnerSource.SetRunner(i, 100 + i);

    struct Case {
        const char* what;
        uint8_t mode;
        RunnerSource* source;
        uint8_t marks;
    };
    // The order of the cases matters: the first two must leave the held records alone, the third
    // beats them, and the fourth runs the same times against the new records, where equalling is
    // not enough.
    for (const Case& c : {Case{"a replay", kRaceModeCustom, &g_MainRunnerSource, 0},
                          Case{"custom horses", kRaceModeMain, &g_CustomRunnerSource, 0},
                          Case{"the main game", kRaceModeMain, &g_MainRunnerSource, 3},
                          Case{"the same time again", kRaceModeMain, &g_MainRunnerSource, 0}}) {
        g_RaceMode = c.mode;
        g_RaceSim = RaceSimState{};
        g_RaceSim.conditions = &g_MainRaceConditions;
        g_RaceSim.source = c.source;
        for (uint32_t p = 0; p < 5; ++p) {
            // The winner runs exactly the standard time, so there is nothing to lift and the times
            // are checked as written.
            g_RaceSim.finishTimes[p] = standard + p;   // the held records are slower
            g_RaceSim.finishOrder[p] = static_cast<uint8_t>(p);
        }
        RaceSimulator::CheckRecords();
        EXPECT_EQ(g_RaceSetup.recordMarks, c.marks) << c.what;
    }
}

TEST_F(RaceEnd, FullSimulationGoldens) {
    struct Case {
        uint32_t firstHorse;
        uint32_t runners;
        uint32_t distanceIndex;
        uint32_t seed;
        uint32_t snapshots;
        std::vector<uint8_t> order;
        std::vector<uint32_t> times;
        std::vector<uint32_t> margins;
        uint32_t pace;
    };
    const std::vector<Case> cases = {
        {0, 12, 0, 1234, 50, {8, 9, 2, 0, 6, 4, 7, 1, 11, 3, 5, 10},
         {574, 581, 586, 587, 593, 594, 595, 596, 597, 601, 603, 607},
         {0, 13, 10, 5, 12, 2, 5, 1, 5, 10, 6, 10}, 4},
        {200, 16, 17, 777, 58, {4, 15, 5, 11, 12, 3, 8, 6, 9, 13, 0, 14, 10, 1, 7, 2},
         {1496, 1497, 1503, 1505, 1508, 1509, 1509, 1510, 1510, 1511, 1512, 1513, 1514, 1515, 1516, 1519},
         {0, 3, 12, 7, 8, 4, 2, 2, 3, 3, 5, 1, 5, 1, 6, 8}, 4},
        {400, 18, 27, 31337, 65, {13, 16, 17, 9, 12, 15, 8, 4, 5, 3, 11, 2, 6, 1, 14, 0, 7, 10},
         {2491, 2492, 2495, 2496, 2499, 2500, 2500, 2503, 2504, 2506, 2507, 2507, 2507, 2508, 2509, 2509, 2510, 2512},
         {0, 3, 8, 3, 9, 3, 3, 8, 3, 7, 3, 0, 2, 4, 3, 0, 4, 5}, 4},
    };
    for (const Case& c : cases) {
        // The 2450 shows in the snapshot count: 50, plus (2450 - 1000) / 200 = 7, plus 1 for the
        // part left over, makes 58, where 2400 would give 57.
        PrepareWorldField(c.firstHorse, c.runners, 8, c.distanceIndex, c.distanceIndex == 17 ? 2450 : 0, c.seed);
        RaceSimulator::Run(g_CustomRaceConditions, g_CustomRunnerSource);
        // Frozen after looking at the races' last 600 m; changed only on purpose.
        EXPECT_EQ(g_RaceSim.snapshotCount, c.snapshots);
        EXPECT_EQ(std::vector<uint8_t>(g_FinishOrder, g_FinishOrder + c.runners), c.order);
        EXPECT_EQ(Times(), c.times);
        // Margins cannot be worked out from the times above. In the second race 1511 to 1512 has
        // code 5 but 1512 to 1513 code 1, so finer differences lie behind them.
        EXPECT_EQ(Margins(), c.margins);
        EXPECT_EQ(g_RaceSetup.paceIndex, c.pace);
        // The two arrays must be inverses: in the first race runner 8 wins, so g_FinishOrder[0] is
        // 8 and g_FinishPlace[8] is 0.
        for (uint32_t p = 0; p < c.runners; ++p) EXPECT_EQ(g_FinishPlace[g_FinishOrder[p]], p);
    }
}

}  // namespace
