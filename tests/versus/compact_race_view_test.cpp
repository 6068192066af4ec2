// The compact race display: its lanes and screen places, the camera, the playback between
// snapshots, and a versus race run shown, unseen, and with no room for its pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/storage/race_slot_code.h"
#include "database/entities/race_result.h"
#include "database/entities/racehorse.h"
#include "database/storage/static_objects.h"
#include "database/storage/versus_state.h"
#include "framework/numbers.h"
#include "media/sound.h"
#include "race/race_conditions.h"
#include "race/race_simulator.h"
#include "race/runner_source.h"
#include "tests/support/test_support.h"
#include "tests/versus/versus_world.h"
#include "tools/wave_writer.h"
#include "versus/compact_race_view.h"
#include "versus/versus_season.h"

namespace {

// The y values fall by 20 a lane: from 388 for lane 0 to 48 for lane 17, which is 17 steps of 20.
TEST(CompactRaceGeometry, LanesScreenPlacesAndTheFollowingCamera) {
    EXPECT_EQ(RunnerLaneY(0), 388);
    EXPECT_EQ(RunnerLaneY(17), 48);

    // One unit of position is two pixels. Unreversed, x is 719 + 2 x (position - camera), so
    // camera 136 and position 95 give 719 - 82 = 637. Reversed, x is 240 + 2 x (camera -
    // position), so camera 500 and position 460 give 320. The gate stands 8 pixels left of
    // position 0 unreversed and 18 left reversed, and its x may lie off the screen, as -289 and
    // 1222 do.
    struct Case {
        bool reversed;
        int32_t camera, position, x, gate;
    } places[] = {
        {false, 136, 0, 447, 439},     // the start before the camera moves
        {false, 136, 95, 637, 439},
        {false, 500, 460, 639, -289},  // the leader 40 behind a following camera
        {true, 136, 0, 512, 494},
        {true, 500, 460, 320, 1222},
    };
    CompactRaceView view;
    for (const Case& c : places) {
        view.reversed = c.reversed;
        view.camera = c.camera;
        EXPECT_EQ(view.ScreenX(c.position), c.x) << c.reversed << " " << c.camera << " " << c.position;
        EXPECT_EQ(view.GateX(), c.gate) << c.reversed << " " << c.camera;
    }

    // Pairs of leader position and expected camera. The camera keeps 40 ahead of the leader but
    // not below its start of 136, so 96 is the last position that leaves it still and 200 takes it
    // to 240.
    const int32_t follow[][2] = {{0, 136}, {95, 136}, {96, 136}, {200, 240}};
    view.camera = kCompactStartCamera;
    for (const auto& f : follow) {
        view.Follow(f[0]);
        EXPECT_EQ(view.camera, f[1]) << f[0];
    }
}

// Drives the interpolation with hand-made snapshots instead of a simulated race, so each expected
// position can be worked out from a reference and a gap.
class CompactRacePlayback : public ::testing::Test {
protected:
    // Snapshots and the playback both change the global simulator state, so each test works on it
    // between this copy and the restore in TearDown.
    void SetUp() override { saved_ = g_RaceSim; }
    void TearDown() override { g_RaceSim = saved_; }
    // Snapshots at the references given; at snapshot s runner i is (s + 1) x gaps[i] behind.
    void Snapshots(std::vector<uint32_t> references, std::vector<int32_t> gaps) {
        for (size_t s = 0; s < references.size(); ++s) {
            g_RaceSnapshots[s] = RaceSnapshot{};
            g_RaceSnapshots[s].position = references[s];
            // The gap grows with the snapshot index: a gap of 10 is 10 at the first snapshot and
            // 20 at the second.
            for (size_t i = 0; i < gaps.size(); ++i) g_RaceSnapshots[s].gap[i] = gaps[i] * static_cast<int32_t>(s + 1);
        }
        g_RaceSim.snapshotCount = static_cast<uint32_t>(references.size());
        // The count is set and the entries filled before playback is rewound. The view's clock and
        // previous reference go back to 0 with it, so that a second call in one test starts a new
        // playback.
        RaceSimulator::ResetSnapshots();
        view_.runnerCount = static_cast<uint32_t>(gaps.size());
        view_.clock = 0;
        view_.previousReference = 0;
    }
    // Moves the clock and interpolates once. The view and the snapshot index carry over from call
    // to call, so the clocks in a test have to rise until Snapshots is called again.
    int32_t At(int32_t clock, uint32_t runner) {
        view_.clock = clock;
        view_.Interpolate();
        return view_.runners[runner].position;
    }

    CompactRaceView view_;
    RaceSimState saved_;
};

TEST_F(CompactRacePlayback, RunnersMoveInProportionBetweenSnapshots) {
    // Runner 1 aims for 400 - 10 = 390 at the first snapshot and 800 - 20 = 780 at the second.
    Snapshots({400, 800}, {0, 10});
    EXPECT_EQ(At(0, 0), 0);
    EXPECT_EQ(At(100, 0), 100);
    EXPECT_EQ(At(200, 1), 195);       // half of the 390 it has to make
    EXPECT_EQ(At(400, 1), 390);       // the snapshot reached: clock minus its gap
    EXPECT_EQ(view_.previousReference, 400);
    EXPECT_EQ(At(600, 0), 600);
    EXPECT_EQ(At(600, 1), 585);       // 390 + (800 - 20 - 390) / 2
    EXPECT_EQ(At(800, 0), 800);
    EXPECT_EQ(g_RaceSim.snapshotIndex, 2u);
    EXPECT_EQ(At(850, 0), 800);       // nothing moves once no snapshot is left
}

TEST_F(CompactRacePlayback, TwoSnapshotsAtOneReferenceMoveNothing) {
    // The clock passes the first snapshot to find the next one at the same reference.
    Snapshots({400, 400, 800}, {0, 5});
    // A single step goes from clock 0 past reference 400. Runners are placed by the clock, 450,
    // less the first snapshot's gap, which gives 450 and 445. The second snapshot spans no
    // distance from the first, so its gap of 10 does not pull runner 1 back to 440.
    EXPECT_EQ(At(450, 0), 450);
    EXPECT_EQ(view_.runners[1].position, 445);
    // Gaps larger than the clock floor the positions at 0.
    Snapshots({400, 800}, {0, 700});
    // 400 - 700 would be -300.
    EXPECT_EQ(At(400, 1), 0);
}

// A versus race of 18 in hand, with race waves the headless recorder can play.
class CompactRaceShowing : public VersusWorld {
protected:
    void SetUp() override {
        VersusWorld::SetUp();
        p_ = &test_support::StartMainWindow();
        p_->window.SetClientSize(800, 600);
        // One second of silence on one channel, enough for the sound code to have a real file to
        // play.
        std::vector<uint8_t> second = tools::WriteWaveFile(std::vector<int16_t>(tools::kSampleRate), 1, tools::kSampleRate);
        for (int wave : {97, 131}) {
            std::string path = p_->files.Root() + "/";
            // The wave names may hold backslashes, which become slashes so that the file lands in
            // the right folder under the test root.
            for (const char* c = WaveFileName(wave); *c; ++c) path += *c == '\\' ? '/' : *c;
            ASSERT_TRUE(tools::WriteMediaFile(path, second));
        }
        ASSERT_EQ(InitSound(), 1);
        g_CompactRaceView = CompactRaceView();

        races_.SetRace(5, {.grade = 10, .fieldSizeCode = 3});
        code_ = MakeRaceCode(2, 0, 0, 0, 9, 2);
        races_.Schedule(code_, 5);
        races_.Install();
        // Horse 10 is the participant's runner; the thirty made below supply the rest of the field
        // of 18.
        MakeHorse(10, 4, 0, 40);
        for (uint32_t id = 100; id < 130; ++id) {
            MakeHorse(id, 4, 0);
            SetHorseSpeed(id, 65 + id % 5);
            // The ids run through all ten coat values, so the horses drawn for the field can
            // differ in coat class.
            SetHorseCoatColour(id, id % 10);
        }
        // The entry has to be in place before the week advances, and the conditions before the
        // field is built from them.
        SetHorseNextRace(10, code_, 1);
        ASSERT_TRUE(AdvanceVersusWeek());
        SetUpMainRaceConditions(code_, 0);
        g_MainRunnerSource.BuildField(g_MainRaceConditions);
        ApplyRaceDayCondition(g_MainRunnerSource, g_MainRaceConditions);
        ASSERT_EQ(GetFieldRunnerCount(), 18u);
        // Taken last, so that Waves leaves out whatever the set-up itself logged.
        mark_ = p_->shared.log.size();
    }
    void TearDown() override {
        // Sound is ended while the world it was started in still stands, the reverse of the order
        // in SetUp.
        EndSound();
        VersusWorld::TearDown();
    }
    // Picks the log lines that begin with "wave|" from the mark onwards, in the order they were
    // written.
    std::vector<std::string> Waves() const {
        std::vector<std::string> out;
        for (size_t i = mark_; i < p_->shared.log.size(); ++i)
            if (p_->shared.log[i].rfind("wave|", 0) == 0) out.push_back(p_->shared.log[i]);
        return out;
    }

    plat::null::NullPlatform* p_ = nullptr;
    uint16_t code_ = 0;
    size_t mark_ = 0;
};

TEST_F(CompactRaceShowing, ShownRacePlaysToTheGoalAndGivesItsBufferBack) {
    RunCompactRaceDisplay(true);
    const CompactRaceView& v = g_CompactRaceView;
    EXPECT_EQ(g_RaceSim.fullSimulation, 1);
    EXPECT_EQ(v.runnerCount, 18u);
    // Coats 0-1 bays, 2-3 chestnuts, 4-5 blacks, 6-9 greys; only the participant's horse wears the band.
    static const uint8_t kClassOfCoat[10] = {0, 0, 1, 1, 2, 2, 3, 3, 3, 3};
    for (uint32_t i = 0; i < v.runnerCount; ++i) {
        const uint32_t horse = g_MainRunnerSource.GetHorseId(i);
        EXPECT_EQ(v.runners[i].coatClass, kClassOfCoat[GetHorseCoatColour(horse) % 10]) << horse;
        EXPECT_EQ(v.runners[i].participant, horse == 10 ? 1 : 0) << horse;
    }
    // The display runs until the leader has covered the full length, and the camera is still 40
    // ahead of it at the end.
    EXPECT_GE(v.LeaderPosition(), v.length);
    EXPECT_EQ(v.camera, v.LeaderPosition() + 40);
    EXPECT_FALSE(v.IsLoaded());
    // The start wave has to be played once and the gallop wave as a loop; a play of the right file
    // in the wrong mode does not count.
    bool start = false, gallop = false;
    const std::string startWave = WaveFileName(131), gallopWave = WaveFileName(97);
    for (const std::string& w : Waves()) {
        const bool play = w.rfind("wave|play|", 0) == 0, loop = w.find("|loop") != std::string::npos;
        start = start || (play && !loop && w.find(startWave) != std::string::npos);
        gallop = gallop || (play && loop && w.find(gallopWave) != std::string::npos);
    }
    EXPECT_TRUE(start);
    EXPECT_TRUE(gallop);
    EXPECT_FALSE(IsWavePlaying(1));   // the loop stopped with the display
    // A block of the full buffer size can be had again only if the display returned its own.
    void* again = g_WorkHeap.Alloc(kCompactBufferBytes);
    EXPECT_NE(again, nullptr);
    g_WorkHeap.Free(again);
}

TEST_F(CompactRaceShowing, RaceNotShownOrWithoutRoomForPicturesRunsUnseen) {
    struct Case {
        const char* name;
        bool shown, heapFull;
    } cases[] = {{"not shown", false, false}, {"no room", true, true}};
    for (const Case& c : cases) {
        g_CompactRaceView = CompactRaceView();
        std::vector<void*> fill;
        // Takes half-size blocks until none is left, so a whole picture buffer cannot fit either.
        if (c.heapFull) {
            while (void* b = g_WorkHeap.Alloc(kCompactBufferBytes / 2)) fill.push_back(b);
        }
        const size_t before = p_->shared.log.size();
        RunCompactRaceDisplay(c.shown);
        // The blocks go back before the checks, so the heap is free again whatever they find.
        for (void* b : fill) g_WorkHeap.Free(b);
        // The simulation mode follows what was asked for, not whether pictures could be loaded:
        // the "no room" case still runs the full one.
        EXPECT_EQ(g_RaceSim.fullSimulation, c.shown ? 1 : 0) << c.name;
        EXPECT_GT(g_RaceSim.finishTimes[0], 0u) << c.name;   // the race was run all the same
        // The view was reset before the run, so no runners and a camera at its start show that the
        // display did not set itself up.
        EXPECT_EQ(g_CompactRaceView.runnerCount, 0u) << c.name;
        EXPECT_EQ(g_CompactRaceView.camera, kCompactStartCamera) << c.name;
        for (size_t i = before; i < p_->shared.log.size(); ++i)
            EXPECT_NE(p_->shared.log[i].rfind("wave|", 0), 0u) << c.name << ": " << p_->shared.log[i];
    }
}

}  // namespace
