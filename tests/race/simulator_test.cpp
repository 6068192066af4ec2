// The race simulator up to the end of the middle phase: movement rules on hand-built fields, stamina
// targets, the pace index, the snapshot list, the start's draws, and whole races over the sample
// world frozen as digests.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "database/entities/jockey.h"
#include "database/entities/racehorse.h"
#include "framework/numbers.h"
#include "race/race_conditions.h"
#include "race/race_simulator.h"
#include "race/runner_source.h"
#include "tests/race/sample_world.h"

namespace {

struct Runner {
    int32_t rel;
    int32_t gap;
    uint8_t lane;
};

// A field of hand-made runners in the current snapshot, placed by their gaps.
void HandField(uint32_t leaderSpeed, const std::vector<Runner>& runners) {
    g_RunnerCount = static_cast<uint32_t>(runners.size());
    g_RaceSetup.paceStandard = 160;
    g_RaceSim = RaceSimState{};
    RaceSimulator::ResetSnapshots();
    RaceSnapshot& s = *g_RaceSim.current;
    s = RaceSnapshot{};
    s.position = 4000;
    s.leaderSpeed = leaderSpeed;
    for (uint32_t i = 0; i < runners.size(); ++i) {
        s.relativeSpeed[i] = runners[i].rel;
        s.gap[i] = runners[i].gap;
        s.lane[i] = runners[i].lane;
        s.order[i] = static_cast<uint8_t>(i);
    }
    RaceSimulator::SortByGap();
}

std::vector<int32_t> Gaps() {
    const RaceSnapshot& s = *g_RaceSim.current;
    return std::vector<int32_t>(s.gap, s.gap + g_RunnerCount);
}
std::vector<int32_t> Speeds() {
    const RaceSnapshot& s = *g_RaceSim.current;
    return std::vector<int32_t>(s.relativeSpeed, s.relativeSpeed + g_RunnerCount);
}
std::vector<uint8_t> Order() {
    const RaceSnapshot& s = *g_RaceSim.current;
    return std::vector<uint8_t>(s.order, s.order + g_RunnerCount);
}

TEST(RaceMovement, AdvanceTakesTheFirstToArriveAsReference) {
    struct Case {
        const char* what;
        uint32_t leaderSpeed;
        std::vector<Runner> field;
        uint32_t newLeaderSpeed;
        uint32_t timeStep;
        std::vector<int32_t> gaps;
        std::vector<int32_t> speeds;
        std::vector<uint8_t> order;
    };
    const std::vector<Case> cases = {
        {"the leader stays the reference", 160, {{0, 0, 0}, {4, 10, 1}}, 160, 125, {0, 5}, {0, 4}, {0, 1}},
        {"a fast runner behind arrives first", 160, {{0, 0, 0}, {40, 10, 1}}, 200, 105, {32, 0}, {-40, 0}, {1, 0}},
        // Both need exactly 1250: the better place keeps the lead.
        {"a tie goes to the better place", 160, {{0, 0, 0}, {32, 40, 1}}, 160, 125, {0, 0}, {0, 32}, {0, 1}},
        // A runner standing still or running backwards never arrives first, and nothing divides by 0.
        {"a stopped runner", 160, {{0, 0, 0}, {-160, 10, 1}}, 160, 125, {0, 210}, {0, -160}, {0, 1}},
        {"a runner going backwards", 160, {{0, 0, 0}, {-170, 10, 1}}, 160, 125, {0, 222}, {0, -170}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandField(c.leaderSpeed, c.field);
        RaceSimulator::Advance(200);
        EXPECT_EQ(g_RaceSim.current->leaderSpeed, c.newLeaderSpeed);
        EXPECT_EQ(g_RaceSim.current->timeStep, c.timeStep);
        EXPECT_EQ(Gaps(), c.gaps);
        EXPECT_EQ(Speeds(), c.speeds);
        EXPECT_EQ(Order(), c.order);
    }

    // A leader at speed 0 divides by 1, not by zero.
    HandField(0, {{0, 0, 0}, {0, 5, 1}});
    RaceSimulator::Advance(200);
    EXPECT_EQ(g_RaceSim.current->timeStep, 20000u);
}

TEST(RaceMovement, SpeedChangesOfTheLeaderMoveTheReference) {
    HandField(160, {{0, 0, 0}, {3, 10, 1}, {-2, 20, 2}});
    RaceSimulator::ChangeSpeed(0, 5);
    EXPECT_EQ(g_RaceSim.current->leaderSpeed, 165u);
    EXPECT_EQ(Speeds(), (std::vector<int32_t>{0, -2, -7}));
    RaceSimulator::ChangeSpeed(1, -4);
    EXPECT_EQ(Speeds(), (std::vector<int32_t>{0, -6, -7}));
    RaceSimulator::ChangeSpeed(0, -200);
    EXPECT_EQ(g_RaceSim.current->leaderSpeed, 0u) << "the leader speed stops at 0";
    EXPECT_EQ(Speeds(), (std::vector<int32_t>{0, 194, 193}));
}

TEST(RaceMovement, FollowersInTheSameLaneAreHeldUp) {
    // Runner 1 would close to 1 dm behind runner 0 in lane 3; runner 2 runs free in lane 4.
    HandField(160, {{0, 0, 3}, {8, 20, 3}, {8, 20, 4}});
    RaceSimulator::AdvanceWithBlocking(200, false, true);
    const RaceSnapshot& s = *g_RaceSim.current;
    // Held to the leader's speed: it keeps its 20 dm; the free runner closes to 10.
    EXPECT_EQ(s.gap[1], 20);
    EXPECT_EQ(s.gap[2], 10);
    EXPECT_EQ(s.relativeSpeed[1], 0);
    EXPECT_NE(g_RaceSim.stepFlags[1] & kStepHeldUp, 0);
    EXPECT_EQ(g_RaceSim.stepFlags[1] & kStepHoldUpCountMask, 0x1000);
    EXPECT_EQ(g_RaceSim.stepFlags[2] & kStepHeldUp, 0);

    // The clamp holds the leader speed within the band around the pace standard.
    HandField(200, {{0, 0, 0}, {0, 40, 1}});
    g_RaceSim.speedBand = 3;
    RaceSimulator::AdvanceWithBlocking(200, true, false);
    EXPECT_EQ(g_RaceSim.current->leaderSpeed, 162u);
    EXPECT_EQ(g_RaceSim.stepFlags[1], 0);
}

TEST(RaceMovement, LanesAndRunnersAhead) {
    // Runner 0 in lane 0 at the front, 1 alongside it in lane 1, 2 in lane 1 further back, 3 alone
    // in lane 17, 4 behind 2 in lane 1.
    HandField(160, {{0, 0, 0}, {0, 20, 1}, {0, 60, 1}, {0, 30, 17}, {0, 90, 1}});
    EXPECT_EQ(RaceSimulator::NearestAheadInLane(4, 1), 2u);
    EXPECT_EQ(RaceSimulator::NearestAheadInLane(2, 1), 1u);
    EXPECT_EQ(RaceSimulator::NearestAheadInLane(1, 1), kNoRunner);
    EXPECT_EQ(RaceSimulator::NearestAheadInLane(4, 0), 0u);
    EXPECT_EQ(RaceSimulator::NearestAheadInLane(4, -1), kNoRunner) << "no lane inside lane 0";
    EXPECT_EQ(RaceSimulator::NearestAheadInLane(4, 18), kNoRunner) << "no lane outside lane 17";
    EXPECT_EQ(RaceSimulator::SidesAlongside(1), 1u);
    EXPECT_EQ(RaceSimulator::SidesAlongside(3), 0u);

    EXPECT_EQ(RaceSimulator::TryChangeLane(1, false), 0) << "runner 0 is alongside in lane 0";
    EXPECT_EQ(RaceSimulator::TryChangeLane(0, false), 0) << "nothing inside lane 0";
    EXPECT_EQ(RaceSimulator::TryChangeLane(3, true), 0) << "nothing outside lane 17";
    EXPECT_EQ(RaceSimulator::ShiftLaneIfClear(3, false), 1);
    EXPECT_EQ(g_RaceSim.current->lane[3], 16);
    EXPECT_EQ(RaceSimulator::ShiftLaneIfClear(0, true), 0) << "runner 1 is alongside one lane out";
    EXPECT_EQ(RaceSimulator::ShiftLaneIfClear(4, false), 0) << "lane 1 cannot move two inside";
    EXPECT_EQ(RaceSimulator::TryChangeLane(4, false), 1);
    EXPECT_EQ(g_RaceSim.current->lane[4], 0);
}

TEST(RaceSnapshots, PaceIndexAtTheCheckpointAndTheLastSlot) {
    struct Case {
        uint32_t position;
        uint32_t time;   // hundredths to the checkpoint; standard 4000 * 100 / 160 = 2500
        uint32_t index;
    };
    for (const Case& c : std::vector<Case>{{4000, 2425, 2}, {4000, 2500, 4}, {4000, 2575, 6}, {4000, 2300, 0},
                                           {4000, 2700, 8}, {3800, 2500, kNoPaceIndex}}) {
        HandField(160, {{0, 0, 0}});
        g_RaceSim.paceCheckpoint = 4000;
        g_RaceSim.current->position = c.position;
        g_RaceSim.current->timeStep = c.time;
        RaceSimulator::PushSnapshot();
        EXPECT_EQ(g_RaceSim.paceIndex, c.index) << c.time;
        EXPECT_EQ(g_RaceSim.totalTime, c.time);
        EXPECT_EQ(g_RaceSim.snapshotCount, 1u);
        EXPECT_EQ(g_RaceSim.current, &g_RaceSnapshots[1]);
        EXPECT_EQ(g_RaceSim.current->leaderSpeed, 160u) << "carried";
    }

    // Pushing past the last slot keeps the count at 68 and the working snapshot inside the array.
    HandField(160, {{0, 0, 0}});
    for (uint32_t k = 0; k < 80; ++k) RaceSimulator::PushSnapshot();
    EXPECT_EQ(g_RaceSim.snapshotCount, kMaxRaceSnapshots);
    EXPECT_EQ(g_RaceSim.current, &g_RaceSnapshots[kMaxRaceSnapshots - 1]);
}

TEST(RaceSetUp, GroupsFromPlaces) {
    g_RunnerCount = 16;
    const std::vector<uint32_t> groups = {0, 0, 0, 2, 2, 2, 2, 4, 4, 4, 4, 4, 4, 6, 6, 6};
    for (uint32_t p = 0; p < 16; ++p) EXPECT_EQ(RaceSimulator::GroupFromPlace(p), groups[p]) << p;
}

// ---- Over the sample world ------------------------------------------------------------------------

class RaceSim : public race_test::SampleWorld {
protected:
    void SetUp() override {
        race_test::SampleWorld::SetUp();
        g_RaceMode = kRaceModeCustom;
        g_RaceWeather = 0;
        g_RaceFlags = kRaceFlagShown;
        g_RaceDistance = 2000;
        g_RaceSetup.paceStandard = 160;
        g_RaceSetup.straightLength = 350;
    }

    // n plain runners: stamina 60, every aptitude 0, form 1, front-runners ridden by jockey 400.
    static void PlainField(uint32_t n) {
        g_RunnerCount = n;
        for (uint32_t i = 0; i < n; ++i) {
            g_RaceRunners[i] = RaceRunner{};
            g_RaceRunners[i].SetStamina(60);
            g_RaceRunners[i].SetTrait1(1);
            g_RunnerJockeys[i] = kJockeyCount;
            g_RaceDayForms[i] = 1;
            g_UsualStyles[i] = kStyleFront;
            g_RaceDaySpeeds[i] = 80;
            g_RaceTempers[i] = 1;
        }
    }

    static void UpToFinalPhase() {
        RaceSimulator::Init(g_CustomRaceConditions, g_CustomRunnerSource);
        RaceSimulator::RunStart();
        RaceSimulator::RunEarlyPhase();
        RaceSimulator::RunMiddlePhase();
    }

    // FNV-1a over every closed snapshot and the simulator's per-runner state.
    static uint64_t Digest() {
        uint64_t h = 1469598103934665603ull;
        auto fold = [&h](const void* p, size_t bytes) {
            const uint8_t* b = static_cast<const uint8_t*>(p);
            for (size_t k = 0; k < bytes; ++k) h = (h ^ b[k]) * 1099511628211ull;
        };
        auto word = [&fold](uint32_t v) {
            const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                                  static_cast<uint8_t>(v >> 24)};
            fold(b, 4);
        };
        const RaceSimState& s = g_RaceSim;
        for (uint32_t k = 0; k < s.snapshotCount; ++k) {
            const RaceSnapshot& snap = g_RaceSnapshots[k];
            word(snap.position);
            word(snap.leaderSpeed);
            word(snap.timeStep);
            for (uint32_t i = 0; i < kMaxRunners; ++i) word(static_cast<uint32_t>(snap.relativeSpeed[i]));
            for (uint32_t i = 0; i < kMaxRunners; ++i) word(static_cast<uint32_t>(snap.gap[i]));
            for (uint32_t i = 0; i < kMaxRunners; ++i) word(snap.reserve[i]);
            fold(snap.state, kMaxRunners);
            fold(snap.lane, kMaxRunners);
            fold(snap.order, kMaxRunners);
            fold(snap.place, kMaxRunners);
        }
        fold(s.groups, kMaxRunners);
        for (uint32_t i = 0; i < kMaxRunners; ++i) word(s.stepFlags[i]);
        word(s.eventFlags);
        word(s.paceIndex);
        word(s.totalTime);
        word(GetRandomSeed());
        return h;
    }
};

TEST_F(RaceSim, StaminaTargets) {
    struct Case {
        uint32_t distance;
        uint32_t stamina[2];
        uint32_t aptitude3[2];
        uint32_t full[2];
        uint32_t quick[2];
    };
    const std::vector<Case> cases = {
        {2000, {80, 50}, {2, 0}, {2100, 2080}, {2120, 2100}},   // one beyond the goal: capped at c
        {2400, {60, 40}, {0, 0}, {2524, 2032}, {2544, 2052}},   // none beyond: scaled by c over the largest
        // One falls short of 600 m before the goal: the spread is squeezed to within 480 of c, and
        // only the full simulation squeezes it.
        {2400, {60, 10}, {0, 0}, {2524, 2044}, {2544, 1314}},
    };
    for (const Case& c : cases) {
        PlainField(2);
        g_RaceDistance = static_cast<uint16_t>(c.distance);
        for (uint32_t i = 0; i < 2; ++i) {
            g_RaceRunners[i].SetStamina(static_cast<int32_t>(c.stamina[i]));
            g_RaceRunners[i].SetAptitude3(static_cast<int32_t>(c.aptitude3[i]));
        }
        for (uint8_t full : {1, 0}) {
            g_RaceSim.fullSimulation = full;
            RaceSimulator::SetRunnerTargets();
            const uint32_t* want = full ? c.full : c.quick;
            EXPECT_EQ(g_RaceSim.reserves[0], want[0]) << c.distance << " full " << int{full};
            EXPECT_EQ(g_RaceSim.reserves[1], want[1]) << c.distance << " full " << int{full};
        }
    }

    // The going trait costs on a dry day, form 0 costs on any.
    PlainField(2);
    g_RaceDistance = 2400;
    g_RaceRunners[0].SetGoingTrait(2);
    g_RaceDayForms[1] = 0;
    g_RaceSim.fullSimulation = 0;
    RaceSimulator::SetRunnerTargets();
    EXPECT_EQ(g_RaceSim.reserves[0], 2468u);   // e = 54: 23 * 54 + 1000, scaled by 2544 / 2311
    EXPECT_EQ(g_RaceSim.reserves[1], 2544u);   // e = 57: 23 * 57 + 1000 = 2311, the largest
    g_RaceWeather = 2;
    RaceSimulator::SetRunnerTargets();
    EXPECT_EQ(g_RaceSim.reserves[0], 2544u) << "no cost in the rain";
}

TEST_F(RaceSim, CrowdedGroupsHandOnMembers) {
    PlainField(9);
    for (uint32_t i = 0; i < 9; ++i) g_RaceDaySpeeds[i] = static_cast<uint8_t>(50 + i);
    g_UsualStyles[8] = kStyleDeepCloser;
    g_RaceSim = RaceSimState{};
    RaceSimulator::FormGroups();
    // Eight front-runners: the slowest move back one group at a time until none has 4.
    EXPECT_EQ(std::vector<uint8_t>(g_RaceSim.groups, g_RaceSim.groups + 9),
              (std::vector<uint8_t>{2, 2, 1, 1, 1, 0, 0, 0, 6}));

    // Nine closers: the fastest fill the empty group before them, then the slowest move back.
    for (uint32_t i = 0; i < 9; ++i) g_UsualStyles[i] = kStyleCloser;
    RaceSimulator::FormGroups();
    EXPECT_EQ(std::vector<uint8_t>(g_RaceSim.groups, g_RaceSim.groups + 9),
              (std::vector<uint8_t>{5, 5, 5, 4, 4, 4, 3, 3, 3}));
}

// With every runner in forms that only try slow (or only good) starts, the generator has made
// exactly two draws per runner for the normal start, one per runner tried, two per special start
// and the leader's speed draws: nothing for the runners after the fourth.
TEST_F(RaceSim, AtMostFourSlowAndFourGoodStarts) {
    struct Pass {
        const char* what;
        uint8_t form;
        uint16_t flag;
    };
    for (const Pass& pass : {Pass{"slow", 0, kStepSlowStart}, Pass{"good", 4, kStepGoodStart}}) {
        SCOPED_TRACE(pass.what);
        uint32_t fourthBeforeLast = 0;
        for (uint32_t seed = 1; seed <= 400; ++seed) {
            PlainField(18);
            for (uint32_t i = 0; i < 18; ++i) {
                g_RaceRunners[i].SetTrait1(1);
                g_RaceRunners[i].SetCondition(pass.form == 0 ? 0 : 100);
                g_RaceDayForms[i] = pass.form;
            }
            g_RaceSeed = seed;
            RaceSimulator::Init(g_CustomRaceConditions, g_CustomRunnerSource);
            RaceSimulator::RunStart();
            uint32_t taken = 0;
            uint32_t tried = 18;
            for (uint32_t i = 0; i < 18; ++i) {
                if ((g_RaceSim.stepFlags[i] & pass.flag) == 0) continue;
                if (++taken == 4) tried = i + 1;
            }
            ASSERT_LE(taken, 4u) << seed;
            // The leader's speed draws s only when nobody started well, then the front-runners' draw.
            const bool anyGood = pass.flag == kStepGoodStart && taken > 0;
            const uint32_t leaderDraws = anyGood ? 1 : 2;
            uint32_t state = seed;
            for (uint32_t k = 0; k < 2 * 18 + tried + 2 * taken + leaderDraws; ++k) state = StepRandomState(state);
            ASSERT_EQ(GetRandomSeed(), state) << seed;
            if (taken == 4 && tried < 18) ++fourthBeforeLast;
        }
        EXPECT_GT(fourthBeforeLast, 0u) << "some seed takes the fourth before the last runner";
    }
}

TEST_F(RaceSim, FastRunnersEaseOffInTheEarlyPhase) {
    PlainField(8);
    for (uint32_t i = 0; i < 8; ++i) g_RaceRunners[i].SetAptitude4(3);   // would gain 3 when moving up
    g_RaceSeed = 99;
    RaceSimulator::Init(g_CustomRaceConditions, g_CustomRunnerSource);
    RaceSimulator::RunStart();
    // Make the last runner 9 faster than the leader before the first early step.
    RaceSnapshot& s = *g_RaceSim.current;
    const uint32_t last = s.order[7];
    s.relativeSpeed[last] = 9;
    const int32_t before = static_cast<int32_t>(s.leaderSpeed) + 9;
    RaceSimulator::RunEarlyPhase();
    const RaceSnapshot& first = g_RaceSnapshots[1];
    EXPECT_EQ(first.state[last], kRunEasing);
    EXPECT_LT(static_cast<int32_t>(first.leaderSpeed) + first.relativeSpeed[last], before);

    // Over the whole early phase: a runner 7 or more faster than the leader at a step's start eases
    // off in that step and does not gain speed.
    for (uint32_t k = 2; k < 20; ++k) {
        const RaceSnapshot& a = g_RaceSnapshots[k - 1];
        const RaceSnapshot& b = g_RaceSnapshots[k];
        for (uint32_t i = 0; i < 8; ++i) {
            if (a.relativeSpeed[i] < 7) continue;
            EXPECT_EQ(b.state[i], kRunEasing) << k;
            EXPECT_LE(static_cast<int32_t>(b.leaderSpeed) + b.relativeSpeed[i],
                      static_cast<int32_t>(a.leaderSpeed) + a.relativeSpeed[i]) << k;
        }
    }
}

TEST_F(RaceSim, GoldenRunsUpToTheFinalPhase) {
    struct Case {
        uint32_t firstHorse;
        uint32_t runners;
        uint32_t course;
        uint32_t distanceIndex;
        uint32_t distance;
        uint32_t seed;
        uint32_t snapshots;
        uint64_t digest;
    };
    const std::vector<Case> cases = {
        {0, 12, 8, 0, 1000, 1234, 20, 0xc7d3e6da13650e15ull},
        {200, 16, 8, 17, 2450, 777, 28, 0x4eb06e14780bc539ull},
        {400, 18, 8, 27, 4000, 31337, 35, 0x0aeeb96e6821e00cull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        PrepareWorldField(c.firstHorse, c.runners, c.course, c.distanceIndex, c.distance, c.seed);
        UpToFinalPhase();
        EXPECT_EQ(g_RaceSim.snapshotCount, c.snapshots);
        const RaceSnapshot& last = g_RaceSnapshots[g_RaceSim.snapshotCount - 1];
        EXPECT_EQ(last.position, 10 * c.distance - 6000);
        // Frozen after looking at the snapshots; changed only on purpose.
        const uint64_t first = Digest();
        EXPECT_EQ(first, c.digest) << std::hex << first;

        // The same race again from the same prepared field gives the same bytes.
        PrepareWorldField(c.firstHorse, c.runners, c.course, c.distanceIndex, c.distance, c.seed);
        UpToFinalPhase();
        EXPECT_EQ(Digest(), first);
    }
}

TEST_F(RaceSim, ARaceAfterALongerOneStartsFromCleanSnapshots) {
    // The long race leaves 36 slots written; the short one after it must leave every slot as it
    // would after a start from an all-clear array, not only the ones it reaches.
    PrepareWorldField(400, 18, 8, 27, 4000, 31337);
    UpToFinalPhase();
    ASSERT_EQ(g_RaceSim.snapshotCount, 35u);
    PrepareWorldField(0, 12, 8, 0, 1000, 1234);
    UpToFinalPhase();
    const uint64_t afterLong = Digest();
    std::vector<uint8_t> afterLongBytes(sizeof g_RaceSnapshots);
    std::memcpy(afterLongBytes.data(), g_RaceSnapshots, sizeof g_RaceSnapshots);

    std::memset(g_RaceSnapshots, 0, sizeof g_RaceSnapshots);
    PrepareWorldField(0, 12, 8, 0, 1000, 1234);
    UpToFinalPhase();
    EXPECT_EQ(Digest(), afterLong);
    EXPECT_EQ(std::memcmp(afterLongBytes.data(), g_RaceSnapshots, sizeof g_RaceSnapshots), 0);
}

}  // namespace
