// The race view: playing the snapshots back, the running order, the camera, the runner caption,
// the frame clock, the set-up and its memory, and whole shown races of the sample world on the
// virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "database/storage/calendar.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/race_master.h"
#include "database/entities/racehorse.h"
#include "database/storage/static_objects.h"
#include "database/storage/game_state.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/numbers.h"
#include "media/media_names.h"
#include "media/message_context.h"
#include "gamekit/base_window.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "media/sound.h"
#include "race/race_commentary.h"
#include "race/race_drivers.h"
#include "race/race_intro.h"
#include "race/race_programme.h"
#include "race/race_simulator.h"
#include "race/course_geometry.h"
#include "race/race_view.h"
#include "race/scenery_loader.h"
#include "race/winner_picture.h"
#include "tests/race/sample_world.h"
#include "tests/race/scenery_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_dialogue.h"
#include "tools/commentary_text_writer.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// ---- Playback over constructed snapshots ------------------------------------------------------------

class RaceViewPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        g_RunnerCount = 2;
        g_RaceDistance = 2400;
        g_RaceSim = RaceSimState{};
        std::memset(g_RaceSnapshots, 0, sizeof g_RaceSnapshots);
        RaceView& v = g_RaceView;
        v.flags.Reset(0);
        v.cameraMode = kCameraSide;
        v.playbackPosition = v.interpolationBase = v.playbackStep = 0;
        std::fill(std::begin(v.finishRates), std::end(v.finishRates), 0);
        v.ResetOrder();
    }
    void TearDown() override { g_RunnerCount = 0; }
    // Snapshot k is under the cursor of `count` snapshots.
    static void Cursor(uint32_t k, uint32_t count) {
        g_RaceSim.snapshotCount = count;
        g_RaceSim.snapshotIndex = k;
        g_RaceSim.current = &g_RaceSnapshots[std::min(k, kMaxRaceSnapshots - 1)];
    }
    RaceView& v = g_RaceView;
};

TEST_F(RaceViewPlayback, RunnersMoveTowardTheSnapshotByTheirShareOfTheSpan) {
    Cursor(1, 2);
    RaceSnapshot& s = g_RaceSnapshots[1];
    s.position = 1200;
    s.gap[0] = 30;   // target 1170
    s.gap[1] = 500;  // target 700: behind its base, so it stands
    s.lane[0] = 5;
    s.lane[1] = 2;
    v.interpolationBase = 1000;
    v.basePositions[0] = 980;
    v.basePositions[1] = 900;
    v.baseLanes[0] = 30;
    v.baseLanes[1] = v.actors[1].lane = 20;
    v.playbackPosition = 1100;
    v.Interpolate();
    EXPECT_EQ(v.actors[0].position, 1075);
    EXPECT_EQ(v.actors[0].lane, 40);
    EXPECT_EQ(v.actors[1].position, 900);
    EXPECT_EQ(v.actors[1].lane, 20);
    EXPECT_EQ(v.runningOrder[0], 0);
    EXPECT_EQ(v.place[1], 1);
    // Side view: the higher lane is painted first.
    EXPECT_EQ(v.drawOrder[0], 0);

}

TEST_F(RaceViewPlayback, TwoSnapshotsPassedInOneFramePutTheRunnersAtTheirTargets) {
    // Snapshots 1 and 2 lie at one place (a span of 0), or 2 lies behind the playback.
    for (uint32_t second : {1000u, 1050u}) {
        SetUp();
        Cursor(1, 3);
        g_RaceSnapshots[1].position = 1000;
        g_RaceSnapshots[2].position = second;
        g_RaceSnapshots[2].gap[0] = 30;
        g_RaceSnapshots[2].lane[0] = 5;
        v.playbackPosition = 1100;
        v.Interpolate();
        EXPECT_EQ(v.interpolationBase, 1000);
        EXPECT_EQ(v.actors[0].position, static_cast<int32_t>(second) - 30) << second;
        EXPECT_EQ(v.actors[0].lane, 50);
    }
}

TEST_F(RaceViewPlayback, ReachingASnapshotTakesItAsTheNewBase) {
    struct Case {
        int32_t playback, snapshotAt, gap, base;
    };
    // A gap larger than the playback gives 0; a playback past the snapshot counts from itself.
    for (const Case& c : {Case{50, 50, 80, 0}, Case{60, 50, 10, 50}, Case{1000, 1000, 30, 970}}) {
        SetUp();
        Cursor(0, 2);
        g_RaceSnapshots[0].position = static_cast<uint32_t>(c.snapshotAt);
        g_RaceSnapshots[0].gap[0] = c.gap;
        g_RaceSnapshots[0].lane[0] = 3;
        g_RaceSnapshots[1].position = static_cast<uint32_t>(c.snapshotAt + 200);
        g_RaceSnapshots[1].state[0] = kRunMovingUp;
        v.playbackPosition = c.playback;
        v.Interpolate();
        EXPECT_EQ(v.basePositions[0], c.base) << c.playback;
        EXPECT_EQ(v.interpolationBase, c.snapshotAt);
        EXPECT_EQ(v.baseLanes[0], 30);
        EXPECT_EQ(g_RaceSim.snapshotIndex, 1u);
        EXPECT_EQ(g_RaceSim.current, &g_RaceSnapshots[1]);
        EXPECT_EQ(v.actors[0].pose, 1) << "moving up";
    }
}

TEST_F(RaceViewPlayback, AfterTheLastSnapshotEachRunnerKeepsItsFinishRate) {
    struct Case {
        uint32_t finalSpeed, leaderSpeed;
        int32_t rate;
    };
    // A leader speed below 1 counts as 1.
    for (const Case& c : {Case{180, 200, 180}, Case{180, 0, 36000}}) {
        SetUp();
        Cursor(1, 1);
        g_RaceSnapshots[0].leaderSpeed = c.leaderSpeed;
        g_RaceSnapshots[0].gap[0] = 10;
        g_RaceSim.finalSpeeds[0] = c.finalSpeed;
        g_RaceSim.finalSpeeds[1] = 200;
        v.playbackPosition = 1000;
        v.Interpolate();
        EXPECT_EQ(v.finishRates[0], c.rate);
        EXPECT_EQ(v.actors[0].position, 990);
        v.playbackPosition = 1100;
        v.Interpolate();
        EXPECT_EQ(v.actors[0].position, 990 + c.rate / 2);
        v.playbackPosition = 1200;
        v.Interpolate();
        EXPECT_EQ(v.basePositions[0], 990 + c.rate);
        EXPECT_EQ(v.interpolationBase, 1200);
    }
}

TEST_F(RaceViewPlayback, ARunnerAtTheGoalShowsPoseZero) {
    Cursor(0, 2);
    g_RaceSnapshots[0].position = 24000;
    g_RaceSnapshots[1].position = 24200;
    g_RaceSnapshots[1].state[0] = g_RaceSnapshots[1].state[1] = kRunMovingUp;
    g_RaceSnapshots[0].gap[1] = 100;
    v.playbackPosition = 24000;
    v.Interpolate();
    EXPECT_EQ(v.actors[0].pose, 0);
    EXPECT_EQ(v.actors[1].pose, 1);
}

TEST_F(RaceViewPlayback, TheBendPaintsTheFarRunnersFirstAndTheStraightTheInsideLanes) {
    g_RunnerCount = 3;
    g_RaceSim.finalStretchStart = 10000;
    v.flags.Reset(kViewDirection);
    // Runner 0 deep in the bend (near the stands), 1 early in it, 2 not yet in it.
    v.actors[0].position = 10600;
    v.actors[1].position = 10100;
    v.actors[2].position = 9900;
    for (uint32_t i = 0; i < 3; ++i) v.actors[i].lane = 30;
    v.SortRunners(kCameraCorner);
    EXPECT_EQ(std::vector<int>(v.drawOrder, v.drawOrder + 3), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(std::vector<int>(v.runningOrder, v.runningOrder + 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(v.place[2], 2);
    v.actors[0].lane = 50;
    v.actors[1].lane = 0;
    v.actors[2].lane = 20;
    v.SortRunners(kCameraStraight);
    EXPECT_EQ(std::vector<int>(v.drawOrder, v.drawOrder + 3), (std::vector<int>{1, 2, 0}));
    v.SortRunners(kCameraSide);
    EXPECT_EQ(std::vector<int>(v.drawOrder, v.drawOrder + 3), (std::vector<int>{0, 2, 1}));
}

// ---- Camera ----------------------------------------------------------------------------------------------

TEST_F(RaceViewPlayback, TheCameraOfTheStraightLeadsTheLeaderMoreAsTheGoalNears) {
    v.cameraMode = kCameraStraight;
    v.followedRunner = 0;
    for (const auto& [lead, camera] : std::map<int32_t, int32_t>{{23000, 23006}, {23500, 23527}, {24100, 24112}}) {
        v.actors[0].position = lead;
        v.UpdateCamera();
        EXPECT_EQ(v.cameraPosition, camera) << lead;
    }
}

TEST_F(RaceViewPlayback, WithoutARunnerToFollowTheCameraCreepsTowardTheLeader) {
    v.cameraMode = kCameraSide;
    v.followedRunner = 1;
    v.playbackStep = 0;
    v.playbackPosition = 5000;
    struct Case {
        int32_t camera, lead, after;
    };
    for (const Case& c : {Case{1000, 1100, 1006}, Case{1000, 990, 999}, Case{1000, 900, 998}, Case{1000, 991, 1000}}) {
        v.cameraPosition = c.camera;
        v.actors[0].position = c.lead;
        v.UpdateCamera();
        EXPECT_EQ(v.cameraPosition, c.after) << c.lead;
        EXPECT_EQ(v.pathMark, c.lead + 19);
    }
    // Following runner 1 (the leader is runner 0): toward 66 ahead of it, never past the leader + 9.
    v.flags.Set(kViewFollowRunner);
    struct Follow {
        int32_t camera, followed, lead, after;
    };
    for (const Follow& c : {Follow{1000, 1000, 1200, 1006}, Follow{1000, 900, 1200, 998}, Follow{1000, 990, 990, 999},
                            Follow{1100, 1000, 1200, 1098}}) {
        v.cameraPosition = c.camera;
        v.actors[1].position = c.followed;
        v.actors[0].position = c.lead;
        v.UpdateCamera();
        EXPECT_EQ(v.cameraPosition, c.after) << c.camera << " " << c.followed;
    }
    v.flags.Clear(kViewFollowRunner);
    v.actors[0].position = 991;
    v.cameraPosition = 1000;
    // Nothing moves without a followed runner.
    v.followedRunner = kNoRunner;
    v.UpdateCamera();
    EXPECT_EQ(v.cameraPosition, 1000);
}

TEST_F(RaceViewPlayback, RunnersWithinTheCameraSpanAreOnScreen) {
    v.cameraPosition = 1000;
    for (const auto& [at, shown] : std::map<int32_t, int>{{867, 0}, {868, 1}, {1000, 1}, {1001, 0}}) {
        v.actors[1].position = at;
        EXPECT_EQ(v.IsRunnerOnScreen(1), shown) << at;
    }
    v.actors[2].position = 950;
    EXPECT_EQ(v.IsRunnerOnScreen(2), 0) << "not in the field";
}

// ---- Camera modes ------------------------------------------------------------------------------------------

TEST(RaceViewModes, TheGateAndTheStraightComposeTheirSideStripAndPlaceTheirLayers) {
    test_support::StartMainWindow();
    race_test::LentAreas areas;
    RaceView& v = g_RaceView;
    v.conditions = &g_CustomRaceConditions;
    g_RunnerCount = 0;
    auto fill = [&](int region, size_t from, size_t bytes, uint8_t value) {
        const SceneryPlace at = v.GetSceneryRegion(region);
        ASSERT_GE(at.size, from + bytes);
        std::memset(at.at + from, value, bytes);
    };
    const size_t row = kGroundWidth * 2, upper = row * kGroundHalfHeight;
    fill(kRegionGround, 0, upper, 0x11);
    fill(kRegionGround, upper, upper, 0x22);
    fill(kRegionNearGround0, 0, row * kNearGround0Height, 0x33);
    fill(kRegionNearGround1, 0, row * kNearGround1Height, 0x44);
    const SceneryPlace strip = v.GetSceneryRegion(kRegionSideStrip);
    auto holds = [&](size_t from, size_t bytes, uint8_t value) {
        return std::all_of(strip.at + from, strip.at + from + bytes, [&](uint8_t b) { return b == value; });
    };
    for (const bool lowRail : {false, true}) {
        v.flags.Reset(lowRail ? kViewLowRail : kViewDirection);
        v.SetCameraMode(kCameraGate);
        EXPECT_TRUE(holds(0, upper, 0x11));
        EXPECT_TRUE(holds(upper, row * kNearGround0Height, 0x33));
        EXPECT_EQ(v.sideLayer.bandY, 48);
        EXPECT_EQ(v.sideLayer.tileHeight, 552);
        EXPECT_EQ(v.farLayer.tileHeight, kFarStripHeight);
        EXPECT_EQ(v.railLayer.bandY, 403);
        // The start's picture scrolls the other way round when the direction flag is clear.
        EXPECT_EQ(v.farLayer.reverse, lowRail);

        v.SetCameraMode(kCameraStraight);
        EXPECT_TRUE(holds(0, upper, 0x22));
        EXPECT_TRUE(holds(upper, row * kNearGround1Height, 0x44));
        EXPECT_EQ(v.sideLayer.bandY, 104);
        EXPECT_EQ(v.sideLayer.tileHeight, 496);
        EXPECT_EQ(v.farLayer.tileHeight, kRailStripHeight);
        EXPECT_EQ(v.railLayer.bandY, lowRail ? 518 : 459);
        EXPECT_EQ(v.farLayer.reverse, !lowRail);
        EXPECT_EQ(v.frameCount, 0);
    }
    v.flags.Reset(0);
    v.conditions = nullptr;
}

// ---- Caption and frame clock -------------------------------------------------------------------------------

TEST(RaceViewCaption, TheCaptionStaysOnTheScreenRightOfAndAboveTheCursor) {
    struct Case {
        Point cursor;
        int32_t width;
        Point at;
    };
    for (const Case& c : {Case{{790, 10}, 244, {556, 0}}, Case{{10, 599}, 100, {26, 580}},
                          Case{{100, 300}, 100, {116, 284}}, Case{{-40, 20}, 452, {0, 4}}}) {
        const Point at = RaceView::CaptionPlace(c.cursor, c.width);
        EXPECT_EQ(at.x, c.at.x) << c.cursor.x << "," << c.cursor.y;
        EXPECT_EQ(at.y, c.at.y) << c.cursor.x << "," << c.cursor.y;
    }
}

TEST(RaceViewClock, ALateFrameShortensTheNextByItsLatenessAtMostOnePeriod) {
    EXPECT_EQ(RaceView::NextFrameDeadline(1000, 1000, 33), 1033u);
    EXPECT_EQ(RaceView::NextFrameDeadline(1000, 1010, 33), 1033u) << "a wait of 23 ms";
    EXPECT_EQ(RaceView::NextFrameDeadline(1000, 1050, 33), 1050u) << "a deadline of now";

    plat::null::NullPlatform& p = test_support::StartMainWindow();
    RaceView& v = g_RaceView;
    v.StartFrameClock(33);
    const uint64_t start = p.shared.now;
    EXPECT_EQ(v.WaitFrame(33), 0);
    EXPECT_EQ(p.shared.now, start + 33) << "the headless clock moves by itself";
    EXPECT_EQ(v.frameDeadline, static_cast<uint32_t>(start + 66));
    // A deadline far ahead is pulled back to now.
    v.frameDeadline = static_cast<uint32_t>(p.shared.now + 500);
    const uint64_t before = p.shared.now;
    v.WaitFrame(33);
    EXPECT_EQ(p.shared.now, before);
}

// ---- The scene -----------------------------------------------------------------------------------------------

TEST(RaceViewScene, PolesAndTheGoalPostStandWhereTheGoalPutsThem) {
    struct Case {
        int32_t metres, pixel;
    };
    for (const Case& c : {Case{600, 90020}, Case{400, 100020}, Case{200, 110020}, Case{100, 115020}})
        EXPECT_EQ(DistancePolePixel(24000, c.metres), c.pixel) << c.metres;
    EXPECT_EQ(GoalPostPixel(24000), 120124);
}

TEST(RaceViewScene, TheCourseMapDotFollowsTheLeaderAndStaysOnTheGoalsPoint) {
    RaceView& v = g_RaceView;
    g_RaceDistance = 2400;
    g_RunnerCount = 1;
    CourseGeometry& g = g_CourseGeometry;
    g.pointCount = 3;
    g.points[0] = CoursePoint{10, 20, 2400, 1};
    g.points[1] = CoursePoint{50, 20, 1800, 2};
    g.points[2] = CoursePoint{90, 60, 0, 100};
    v.runningOrder[0] = 0;
    struct Case {
        int32_t leader, playback;
        bool dot;
        Point at;
    };
    v.courseMap = CourseMapCursor{-1, 0};
    for (const Case& c : {Case{0, 0, true, {10, 20}}, Case{4500, 4500, true, {40, 20}}, Case{6000, 6000, true, {50, 20}},
                          Case{24000, 24000, true, {90, 60}}, Case{24600, 24600, true, {90, 60}}}) {
        v.actors[0].position = c.leader;
        v.playbackPosition = c.playback;
        Point at{-1, -1};
        EXPECT_EQ(v.PlaceCourseMapDot(at), c.dot) << c.leader;
        EXPECT_EQ(at.x + 510, c.at.x + 510) << c.leader;
        EXPECT_EQ(at.y + 426, c.at.y + 426) << c.leader;
    }
    // A race whose start has no point shows no dot.
    v.courseMap = CourseMapCursor{-1, -1};
    Point at;
    EXPECT_FALSE(v.PlaceCourseMapDot(at));
}

class SceneOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::StartMainWindow();
        RaceView& v = g_RaceView;
        g_RunnerCount = 3;
        v.dropCount = 0;
        v.followedRunner = kNoRunner;
        v.flags.Reset(0);
        for (uint8_t i = 0; i < 3; ++i) v.runningOrder[i] = v.drawOrder[i] = i;
        // No scenery and no sprites: what earlier tests left is gone.
        v.poolArea = v.sceneryBuffer = nullptr;
        v.poolAreaBytes = v.sceneryBufferBytes = 0;
        for (ScrollLayer* layer : {&v.farLayer, &v.railLayer, &v.extraRailLayer, &v.standLayer, &v.sideLayer,
                                   static_cast<ScrollLayer*>(&v.pathLayer)})
            layer->tiles16 = {}, layer->tiles8 = {};
        v.pathLayer.currentItem = -1;
        g_ActorStage.sprites = RaceSprites{};
        for (uint32_t i = 0; i < 3; ++i) {
            v.actors[i].Reset(i);
            v.actors[i].SetMode(kActorSide);
        }
        screen_.InitOnScreen(0, 0, 800, 600);
    }
    Surface16 screen_;
};

TEST_F(SceneOnScreen, TheTopThreeShowFor20OfEvery33ComputedFrames) {
    g_RaceView.topThreeBlink = 0;
    int shown = 0;
    for (int k = 0; k < 66; ++k) {
        const bool on = g_RaceView.DrawTopThree(screen_);
        shown += on;
        EXPECT_EQ(on, k % 33 < 20) << k;
    }
    EXPECT_EQ(shown, 40);
}

TEST_F(SceneOnScreen, TheInsetSlidesInEightPixelsAFrameOnceTheCameraIsPast1000) {
    RaceView& v = g_RaceView;
    v.cameraMode = kCameraSide;
    v.insetOffset = -88;
    v.cameraPosition = 999;
    v.DrawCameraMode1(screen_);
    EXPECT_EQ(v.insetOffset, -88);
    std::vector<int32_t> offsets;
    for (int k = 0; k < 12; ++k) {
        v.cameraPosition = 1000 + k;
        v.DrawCameraMode1(screen_);
        offsets.push_back(v.insetOffset);
    }
    EXPECT_EQ(offsets, (std::vector<int32_t>{-80, -72, -64, -56, -48, -40, -32, -24, -16, -8, 0, 0}));
}

TEST_F(SceneOnScreen, TheStraightDrawsNothingBeforeTheLeaderReachesIt) {
    RaceView& v = g_RaceView;
    v.cameraMode = kCameraStraight;
    v.straightStart = 5000;
    v.actors[0].position = 4999;
    screen_.FillRect(0, 0, 800, 600, 0x1234);
    v.DrawCameraMode3(screen_, 0);
    for (int y = 0; y < 600; y += 7)
        for (int x = 0; x < 800; x += 7) ASSERT_EQ(*g_Display.BackPixel(x, y), 0x1234) << x << "," << y;
}

// ---- Set-up, memory and shown races of the sample world ------------------------------------------------------

bool BuiltDataSet() { return fs::exists(fs::path(RZQQV_INSTALL_DIR) / "RZQDATAC.RZQ"); }

class RaceViewWorld : public race_test::SampleWorld {
protected:
    void SetUp() override {
        SampleWorld::SetUp();
        if (!g_ScratchHeap.GetData()) { ASSERT_TRUE(g_ScratchHeap.Init(kScratchHeapBytes)); }
        pool_.assign(kPicturePoolBytes, 0);
        // The race world has no picture packs: the pool is there, its sources are not.
        g_PackPictureCache.InitPool(pool_.data(), kPicturePoolBytes);
        g_RaceView.flags.Reset(0);
        // The caption board reads the commentary text whenever the view takes its memory.
        std::string error;
        ASSERT_TRUE(tools::WriteCommentaryText(std::string(RZQQV_SOURCE_DIR) + "/data", platform_->files.Root(), error))
            << error;
    }
    void TearDown() override {
        SetRaceViewFrameHook(nullptr);
        g_PackPictureCache.Term();
        g_ScratchHeap.Release();
    }
    // Both sub-heaps can give the race view's blocks, and nothing is lent.
    static void ExpectMemoryBack() {
        EXPECT_TRUE(RaceView::CanTakeMemory());
        EXPECT_FALSE(g_PackPictureCache.IsLent());
        EXPECT_EQ(g_RaceView.sceneryBuffer, nullptr);
        EXPECT_EQ(g_RaceView.commentaryText, nullptr);
        EXPECT_EQ(g_RaceView.commentary, nullptr);
        EXPECT_FALSE(g_RaceView.captionImage.HasRegion());
    }
    // Sets race `index` of the programme up in its week, fields filled.
    static void SetUpProgrammeRace(uint32_t index, int shown) {
        uint32_t week = 0;
        ProgrammeRace race{};
        // The race's seed depends on the year.
        SetProgrammeDate(3, 0);
        ASSERT_TRUE(FindRaceWeek(index, week, race)) << index;
        FillWeekEntries(1);
        SetWeekPhase(race.meetingType <= 2 ? race.day + 1 : 1);
        SetUpMainGameRace(race.meetingType, race.number, shown);
        g_RaceMode = kRaceModeMain;
    }
    std::vector<uint8_t> pool_;
};

TEST_F(RaceViewWorld, SetUpDrawsTheSameTempersSpeakersAndDropsForTheSameSeed) {
    SetUpProgrammeRace(654, 1);
    struct Case {
        uint8_t weather, going;
        int32_t drops;
        int16_t fastest;
    };
    for (const Case& c : {Case{1, 3, 0, 0}, Case{2, 3, 200, 5}, Case{2, 0, 150, 5}, Case{3, 3, 600, 5}, Case{4, 2, 300, 1}}) {
        g_RaceWeather = c.weather;
        g_RaceGoing = c.going;
        g_RaceView.SetUp(g_MainRaceConditions, g_MainRunnerSource);
        EXPECT_EQ(g_RaceView.dropCount, c.drops) << int(c.weather) << "/" << int(c.going);
        int16_t fastest = 0;
        for (int32_t k = 0; k < c.drops; ++k) {
            fastest = std::max(fastest, g_RaceView.drops[k].speed);
            EXPECT_GE(g_RaceView.drops[k].speed, 1);
            EXPECT_LT(g_RaceView.drops[k].x, 800);
            EXPECT_LT(g_RaceView.drops[k].y, 600);
        }
        EXPECT_EQ(fastest, c.fastest);
    }
    auto snapshot = [] {
        std::ostringstream out;
        const RaceView& v = g_RaceView;
        for (uint32_t i = 0; i < g_RunnerCount; ++i) out << int(v.tempers[i]);
        out << " " << int(v.callerChoice) << " " << int(v.announcer) << " " << v.dropCount;
        for (int32_t k = 0; k < v.dropCount; ++k) out << " " << v.drops[k].x << "," << v.drops[k].y << "," << v.drops[k].speed;
        return out.str();
    };
    g_RaceView.SetUp(g_MainRaceConditions, g_MainRunnerSource);
    const std::string first = snapshot();
    SetRandomSeed(12345);
    g_RaceView.SetUp(g_MainRaceConditions, g_MainRunnerSource);
    EXPECT_EQ(snapshot(), first);
    EXPECT_EQ(g_RaceView.cameraPosition, 100);
    EXPECT_EQ(g_RaceView.followedRunner, kNoRunner);
    EXPECT_EQ(g_RaceView.insetOffset, -88);
    EXPECT_EQ(g_RaceView.lastIndex, g_RunnerCount - 1);
}

// Conditions whose grade and meeting type the case chooses.
class ViewChosenConditions : public MainRaceConditions {
public:
    int gradeOne = 0;
    uint32_t meeting = 0;
    int IsGradeOne() override { return gradeOne; }
    uint32_t GetMeetingType() override { return meeting; }
};

TEST_F(RaceViewWorld, TheAnnouncerFollowsTheGradeTheSexConditionAndTheMeeting) {
    uint32_t fillies = kRaceCount, open = kRaceCount;
    for (uint32_t r = 0; r < kRaceCount && (fillies == kRaceCount || open == kRaceCount); ++r)
        (GetRaceSexCondition(r) == 2 ? fillies : open) = std::min(GetRaceSexCondition(r) == 2 ? fillies : open, r);
    ASSERT_LT(fillies, kRaceCount);
    struct Case {
        int gradeOne;
        uint32_t race, meeting;
        uint8_t announcer;
    };
    ViewChosenConditions c;
    g_RaceView.conditions = &c;
    g_RaceView.source = &g_MainRunnerSource;
    g_RaceMode = kRaceModeMain;
    // No runner of the player's, whatever field an earlier test left: abroad the caller is then 0.
    g_PlayerRunnerIndex = kNoRunner;
    for (const Case& k : {Case{1, fillies, 0, 1}, Case{1, open, 1, 2}, Case{1, open, 3, 2}, Case{1, open, 0, 0},
                          Case{0, fillies, 1, 3}}) {
        c.gradeOne = k.gradeOne;
        c.meeting = k.meeting;
        g_RaceId = static_cast<uint16_t>(k.race);
        g_RaceView.ChooseAnnouncer();
        EXPECT_EQ(g_RaceView.announcer, k.announcer) << k.race << " meeting " << k.meeting;
        EXPECT_EQ(g_RaceView.callerChoice, k.meeting == 1 ? 1 : 0);
    }
}

TEST_F(RaceViewWorld, TheRunnerCaptionIsBoundedByItsImage) {
    SetUpProgrammeRace(654, 1);
    // As a run does: the view knows its race before it takes its memory.
    g_RaceView.SetUp(g_MainRaceConditions, g_MainRunnerSource);
    ASSERT_TRUE(g_RaceView.PrepareMemory());
    uint16_t longest = 0;
    for (uint16_t j = 0; j < 400; ++j)
        if (std::strlen(GetJockeyFullName(j)) > std::strlen(GetJockeyFullName(longest))) longest = j;
    g_RunnerJockeys[9] = longest;
    g_Brackets[9] = 7;
    // 28 bytes of full-width letters and symbols.
    ASSERT_EQ(g_RaceRunners[9].SetName("ＡＢＣＤＥＦＧＨ！？＆＃＠＄"), 1);
    g_RaceView.MakeRunnerCaption(9);
    EXPECT_EQ(g_RaceView.captionRunner, 9);
    EXPECT_LE(g_RaceView.captionWidth, kCaptionImageWidth);
    EXPECT_GT(g_RaceView.captionWidth, 8 * 40);
    EXPECT_EQ((g_RaceView.captionWidth - 4) % 8, 0);
    // A runner drawn across the bottom edge: the lowest row and beyond never select it. The
    // others stand in post order, as the gate leaves them, with no picture of their own yet.
    for (uint32_t i = 0; i < kMaxRunners; ++i) g_RaceView.drawOrder[i] = static_cast<uint8_t>(i);
    const std::vector<uint16_t> frame(kSheetFrameWidth * kSheetFrameHeight, 0x7FFF);
    HorseActor& a = g_RaceView.actors[g_RaceView.drawOrder[0]];
    a.mainFrame = frame.data();
    a.mainRect = Rect{0, 560, kSheetFrameWidth, kSheetFrameHeight};
    g_RaceView.cameraMode = kCameraSide;
    EXPECT_EQ(g_RaceView.RunnerAt(Point{10, 599}), g_RaceView.drawOrder[0]);
    EXPECT_EQ(g_RaceView.RunnerAt(Point{10, 600}), kNoRunner);
    EXPECT_EQ(g_RaceView.RunnerAt(Point{200, 590}), kNoRunner);
    a.mainFrame = nullptr;
    g_RaceView.Close();
    ExpectMemoryBack();
}

TEST_F(RaceViewWorld, WithoutItsMemoryAShownRaceStaysUnseenWithItsResult) {
    SetUpProgrammeRace(654, 1);
    g_RaceFlags |= kRaceFlagShown;
    // Another user holds most of the work sub-heap.
    void* held = g_WorkHeap.Alloc(kWorkHeapBytes - kSceneryBufferBytes);
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(RaceView::CanTakeMemory());
    int frames = 0;
    SetRaceViewFrameHook([&](const RaceViewFrame&) { ++frames; });
    const uint64_t start = platform_->shared.now;
    g_RaceView.Run(g_MainRaceConditions, g_MainRunnerSource);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(platform_->shared.now, start);
    EXPECT_GT(g_RaceSetup.finishTimes[0], 0u);
    EXPECT_FALSE(g_PackPictureCache.IsLent());
    g_WorkHeap.Free(held);
    ExpectMemoryBack();
}

// A shown race with the built scenery, sounds and the race of the start switch.
class ShownRace : public RaceViewWorld {
protected:
    void SetUp() override {
        if (!BuiltDataSet()) GTEST_SKIP() << "the sample data set is not built";
        RaceViewWorld::SetUp();
        const fs::path built(RZQQV_INSTALL_DIR), root(platform_->files.Root());
        for (const char* name : {"RZQDATAC.RZQ", "RZQQV4.RZQ", "RZQDATAE.RZQ", "RZQDATAV.RZQ", "RZQDATA6.RZQ"})
            fs::copy_file(built / name, root / name, fs::copy_options::overwrite_existing);
        OpenKeyedArchive(g_KeyedArchives[kSceneArchive], GetKeyedArchiveFileName(kSceneArchive));
        // The fanfares, the winner picture's cheer and the race's sounds.
        for (int wave = 0; wave <= 138; ++wave) {
            if (wave == 22) wave = 35;
            if (wave == 36) wave = 97;
            std::string path;
            for (const char* c = WaveFileName(wave); *c; ++c) path += *c == '\\' ? '/' : *c;
            if (!fs::exists(built / path)) continue;
            fs::create_directories((root / path).parent_path());
            fs::copy_file(built / path, root / path, fs::copy_options::overwrite_existing);
        }
        ASSERT_EQ(InitSound(), 1);
        // A new game's options: sounds, music and the race options as the player first finds them.
        ResetGameState();
        SetUpProgrammeRace(654, 1);
        g_RaceFlags |= kRaceFlagShown;
        mark_ = platform_->shared.log.size();
        // The post parade's offer is answered no unless a test answers it.
        dialogue_ = std::make_unique<test_support::ScriptedDialogue>();
        scope_ = std::make_unique<ScopedDialogue>(*dialogue_);
    }
    void TearDown() override {
        if (!BuiltDataSet()) return;
        scope_.reset();
        SetCommentaryHook(nullptr);
        g_KeyedArchives[kSceneArchive].Close();
        TermSound();
        RaceViewWorld::TearDown();
    }
    // The frames at which the camera mode changed and the last one: "mode frame ms".
    std::string Run(std::function<void(const RaceViewFrame&)> also = nullptr) {
        std::ostringstream out;
        int mode = -1;
        RaceViewFrame last;
        const uint64_t start = platform_->shared.now;
        // The commentary's lines: camera mode, frame, message and speaker.
        talk_.clear();
        SetCommentaryHook([&](uint32_t message, int32_t speaker) {
            talk_ += std::to_string(g_RaceView.cameraMode) + " " + std::to_string(g_RaceView.frameCount) + " " +
                     std::to_string(message) + " " + std::to_string(speaker) + "\n";
        });
        SetRaceViewFrameHook([&](const RaceViewFrame& f) {
            if (f.phase == 0) {
                // A race ends only once its finish has been said to the end.
                finishShown_ = g_RaceView.commentary && g_RaceView.commentary->IsFinishSaid() &&
                               g_RaceView.commentary->IsCaptionShown();
                if (f.cameraMode != mode) out << int(f.cameraMode) << " " << f.frameCount << " " << f.ms - start << "\n";
                mode = f.cameraMode;
                last = f;
            }
            if (also) also(f);
            // The photo of a close finish waits for a click.
            if (f.phase == 2) Click();
        });
        g_RaceView.Run(g_MainRaceConditions, g_MainRunnerSource);
        out << "end " << int(last.cameraMode) << " " << last.frameCount << " " << last.ms - start << " playback "
            << last.playbackPosition << " camera " << last.cameraPosition << "\n";
        return out.str();
    }
    void Click() {
        plat::Event down{plat::EventKind::LeftDown}, up{plat::EventKind::LeftUp};
        down.x = up.x = 400;
        down.y = up.y = 300;
        platform_->input.Push(down, platform_->shared.now + 10);
        platform_->input.Push(up, platform_->shared.now + 60);
    }
    // The wave lines of the log; a run of volume changes (the hooves and the crowd following the
    // race) is one line per channel with its first and last volume and its length.
    std::string SoundLog() const {
        std::string out;
        std::vector<std::string> order;
        std::map<std::string, std::pair<std::string, std::string>> ends;
        std::map<std::string, int> counts;
        auto flush = [&] {
            for (const std::string& run : order)
                out += run + ends[run].first + " ... " + ends[run].second + " (" + std::to_string(counts[run]) + ")\n";
            order.clear();
            ends.clear();
            counts.clear();
        };
        for (size_t i = mark_; i < platform_->shared.log.size(); ++i) {
            const std::string& line = platform_->shared.log[i];
            if (line.rfind("wave|", 0) != 0) continue;
            const size_t cut = line.rfind('|');
            if (line.rfind("wave|volume|", 0) == 0) {
                const std::string run = line.substr(0, cut + 1), value = line.substr(cut + 1);
                if (!counts[run]++) {
                    order.push_back(run);
                    ends[run].first = value;
                }
                ends[run].second = value;
                continue;
            }
            flush();
            out += line + "\n";
        }
        flush();
        return out;
    }
    size_t mark_ = 0;
    std::string talk_;
    bool finishShown_ = false;
    std::unique_ptr<test_support::ScriptedDialogue> dialogue_;
    std::unique_ptr<ScopedDialogue> scope_;
};

TEST_F(ShownRace, ARaceWithALateBendPlaysThroughAllThreeCameraModesToItsEnd) {
    ASSERT_TRUE(g_RaceFlags & kRaceFlagLateStretch) << "race 654 starts its final stretch in the bend";
    const int32_t goal = g_RaceDistance * 10;
    bool sideShot = false, straightShot = false;
    const std::string changes = Run([&](const RaceViewFrame& f) {
        // The side view once the inset is in and the top three show, the bend, and the straight
        // with the goal post.
        const int32_t blink = g_RaceView.topThreeBlink;
        if (f.cameraMode == kCameraSide && f.frameCount >= 200 && !sideShot && f.frameCount % 2 == 0 && blink >= 1 &&
            blink <= 20) {
            EXPECT_EQ(g_RaceView.insetOffset, 0);
            test_support::ExpectPresentedMatchesGolden("race_view_mode1");
            sideShot = true;
        }
        if (f.cameraMode == kCameraCorner && f.frameCount == 110) test_support::ExpectPresentedMatchesGolden("race_view_mode2");
        if (f.cameraMode == kCameraStraight && f.cameraPosition >= goal + 60 && !straightShot) {
            test_support::ExpectPresentedMatchesGolden("race_view_mode3");
            straightShot = true;
        }
    });
    EXPECT_TRUE(sideShot);
    EXPECT_TRUE(straightShot);
    EXPECT_TRUE(finishShown_);
    // The parade declined: the race is shown as without the offer.
    EXPECT_EQ(dialogue_->Transcript(), "ask 15034 → no\n");
    // The commentary (camera mode, frame, message, speaker): the introduction and the start at the
    // gate, the start reports, the leader, the tour and the field's length, the leader again, the
    // checkpoint and the announcer's pace, the favourite's story, the bend, the 620 m remark, the
    // 400 m call and the phases of the last 400, 200 and 120 m, the finish, the fight for second
    // and the winner's line, which tells of the favourite winning as expected and ends the finish.
    EXPECT_EQ(talk_,
              "0 0 25 0\n0 195 28 0\n1 39 40 0\n1 57 42 0\n1 75 48 0\n1 107 54 0\n1 148 59 0\n1 164 71 0\n"
              "1 179 103 0\n1 205 103 0\n1 242 103 0\n1 281 81 0\n1 306 72 0\n1 330 85 0\n1 355 94 0\n1 378 89 0\n"
              "1 396 90 0\n1 409 89 0\n1 430 90 0\n1 448 91 0\n1 469 81 0\n1 492 78 0\n1 517 110 0\n1 540 116 0\n"
              "1 570 55 0\n1 604 62 0\n1 624 69 0\n1 653 73 0\n1 674 81 0\n1 692 156 0\n1 732 355 1\n1 761 119 0\n"
              "1 782 154 0\n1 808 55 0\n1 842 62 0\n1 862 69 0\n1 900 72 0\n1 922 81 0\n1 940 73 0\n1 961 76 0\n"
              "1 995 72 0\n1 1019 79 0\n1 1046 93 0\n1 1067 88 0\n1 1085 91 0\n1 1101 88 0\n1 1123 85 0\n2 8 160 0\n"
              "2 25 159 0\n2 49 169 0\n2 83 166 0\n2 107 162 0\n3 199 171 0\n3 214 175 0\n3 248 184 0\n3 271 189 0\n"
              "3 295 192 0\n3 313 197 0\n3 340 206 0\n3 365 184 0\n3 388 189 0\n3 412 192 0\n3 430 197 0\n"
              "3 457 206 0\n3 480 215 0\n3 500 220 0\n3 522 223 0\n3 543 215 0\n3 563 222 0\n3 587 233 0\n"
              "3 602 234 0\n3 619 239 0\n3 642 241 0\n3 665 246 0\n3 687 252 0\n3 706 254 0\n3 727 267 0\n"
              "3 752 274 0\n3 767 309 0\n");
    // Camera mode, frame count and virtual milliseconds since the start of each mode change and of
    // the end: the intro's 3 s and the header's 6 s, the walk-in with the introduction, the pause and
    // the start call, the bend at 1,620 m, the straight, and the last runner home with the finish said.
    EXPECT_EQ(changes,
              "0 0 9000\n1 0 15740\n2 0 53360\n3 0 58720\nend 3 954 90202 playback 20705 camera 20112\n");
    // The big race's movie in the intro; the crowd of the walk-in faded at the start, the start
    // sounds (gate and the big race's cheer), the side gallop, then in the bend its fade
    // and the near gallop and the crowd rising as the leader comes round; the straight's ramp, the
    // finish cheer, the crowd and the cheer fading past the goal; the fade at the end.
    EXPECT_EQ(SoundLog(),
              "wave|shutdown\nwave|init|8\nwave|load|0|WAVE\\MAIN\\603_01_1.WAV\n"
              "wave|volume|0|22 ... 22 (1)\nwave|play|0|WAVE\\MAIN\\603_01_1.WAV|loop\n"
              "wave|stop|0|3000\nwave|load|1|WAVE\\MAIN\\605_01_1.WAV\nwave|volume|1|65 ... 65 (1)\n"
              "wave|play|1|WAVE\\MAIN\\605_01_1.WAV\nwave|load|2|WAVE\\MAIN\\610_01_1.WAV\n"
              "wave|volume|2|71 ... 71 (1)\nwave|play|2|WAVE\\MAIN\\610_01_1.WAV\n"
              "wave|load|3|WAVE\\MAIN\\601_11_1.WAV\nwave|volume|3|50 ... 50 (1)\n"
              "wave|play|3|WAVE\\MAIN\\601_11_1.WAV|loop\nwave|volume|0|22 ... 22 (1)\n"
              "wave|play|0|WAVE\\MAIN\\603_01_1.WAV|loop\nwave|stop|3|2000\n"
              "wave|load|4|WAVE\\MAIN\\602_11_1.WAV\nwave|volume|4|0 ... 0 (1)\n"
              "wave|play|4|WAVE\\MAIN\\602_11_1.WAV|loop\nwave|stop|0|0\nwave|unload|0\n"
              "wave|load|0|WAVE\\MAIN\\603_01_1.WAV\nwave|volume|0|21 ... 21 (1)\n"
              "wave|play|0|WAVE\\MAIN\\603_01_1.WAV|loop\nwave|volume|4|31 ... 58 (26)\n"
              "wave|volume|0|19 ... 24 (26)\nwave|volume|3|50 ... 50 (1)\n"
              "wave|play|3|WAVE\\MAIN\\601_11_1.WAV|loop\nwave|volume|4|60 ... 98 (373)\n"
              "wave|volume|0|24 ... 98 (373)\nwave|load|5|WAVE\\MAIN\\608_01_1.WAV\n"
              "wave|play|5|WAVE\\MAIN\\608_01_1.WAV\nwave|volume|4|98 ... 100 (35)\n"
              "wave|volume|0|98 ... 55 (146)\nwave|volume|5|100 ... 55 (111)\nwave|stop|3|3000\n"
              "wave|stop|4|3000\nwave|stop|0|3000\nwave|unload|3\nwave|unload|4\nwave|unload|0\n"
              "wave|unload|1\nwave|unload|2\nwave|unload|5\n");
    ExpectMemoryBack();
}

// A race whose final stretch starts in the straight: the commentary from the gate to the winner.
TEST_F(ShownRace, ARaceWithItsStretchInTheStraightIsCalledFromTheGateToTheWinner) {
    SetUpProgrammeRace(1059, 1);
    g_RaceFlags |= kRaceFlagShown;
    ASSERT_FALSE(g_RaceFlags & kRaceFlagLateStretch) << "race 1059 starts its final stretch in the straight";
    bool gateShot = false;
    const std::string changes = Run([&](const RaceViewFrame& f) {
        // The introduction typed out at the gate.
        if (f.phase == 0 && f.cameraMode == kCameraGate && f.frameCount == 40) {
            test_support::ExpectPresentedMatchesGolden("race_view_gate_introduction");
            gateShot = true;
        }
    });
    EXPECT_TRUE(gateShot);
    EXPECT_TRUE(finishShown_);
    // Straight from the side view into the straight: the 620 m remark comes while the field still
    // runs on the side and reopens the leader report; in the straight the bend's calls, the 400 m
    // call and the phases, the finish, the margin (the rest far behind the first two) and the
    // winner's line about his jockey, the favourite beaten.
    EXPECT_EQ(talk_,
              "0 0 25 0\n0 383 28 0\n1 39 35 0\n1 65 37 0\n1 78 48 0\n1 107 50 0\n1 146 54 0\n1 187 60 0\n"
              "1 204 72 0\n1 224 84 0\n1 239 89 0\n1 255 73 0\n1 277 72 0\n1 302 103 0\n1 338 80 0\n1 354 90 0\n"
              "1 371 79 0\n1 391 82 0\n1 416 89 0\n1 440 90 0\n1 518 75 0\n1 553 88 0\n1 572 89 0\n1 608 93 0\n"
              "1 632 78 0\n1 665 109 0\n1 698 156 0\n1 739 363 1\n1 766 120 0\n1 792 154 0\n1 817 55 0\n1 851 64 0\n"
              "1 870 67 0\n1 892 71 0\n1 905 81 0\n1 922 85 0\n1 950 88 0\n1 969 81 0\n1 991 82 0\n1 1016 89 0\n"
              "1 1035 84 0\n1 1056 79 0\n1 1075 103 0\n1 1116 91 0\n1 1136 79 0\n1 1194 75 0\n1 1278 97 0\n"
              "1 1299 89 0\n1 1319 73 0\n1 1338 78 0\n1 1359 110 0\n1 1382 55 0\n1 1416 64 0\n1 1434 66 0\n"
              "1 1461 71 0\n1 1475 159 0\n1 1494 55 0\n1 1528 62 0\n1 1546 67 0\n3 17 161 0\n3 32 168 0\n"
              "3 55 164 0\n3 75 163 0\n3 159 171 0\n3 174 184 0\n3 195 189 0\n3 217 192 0\n3 234 197 0\n"
              "3 260 206 0\n3 285 184 0\n3 306 189 0\n3 328 192 0\n3 345 197 0\n3 371 206 0\n3 395 184 0\n"
              "3 416 189 0\n3 438 215 0\n3 456 220 0\n3 476 225 0\n3 493 215 0\n3 511 220 0\n3 531 225 0\n"
              "3 547 233 0\n3 562 242 0\n3 580 247 0\n3 602 252 0\n3 619 256 0\n3 643 242 0\n3 661 249 0\n"
              "3 678 265 0\n3 702 277 0\n3 721 310 0\n");
    EXPECT_EQ(changes,
              "0 0 9000\n1 0 22320\n3 0 73404\nend 3 954 104886 playback 24830 camera 24112\n");
    ExpectMemoryBack();
}

TEST_F(ShownRace, TheSkipButtonHeldInTheStraightEndsTheRaceOnceTheLeaderIsHome) {
    bool held = false;
    const std::string changes = Run([&](const RaceViewFrame& f) {
        if (f.phase != kFramePhaseRace || f.cameraMode != kCameraStraight || held) return;
        plat::Event down{plat::EventKind::RightDown};
        down.x = 400;
        down.y = 300;
        platform_->input.Push(down, platform_->shared.now);
        held = true;
    });
    // With the button held no frame waits: the race runs on at once and ends with the leader home
    // once the finish has been said.
    EXPECT_EQ(changes,
                       "0 0 9000\n1 0 15740\n2 0 53360\n3 0 58720\nend 3 808 58720 playback 20267 camera 20112\n");
    const int32_t goal = g_RaceDistance * 10;
    EXPECT_GT(g_RaceView.actors[g_RaceView.runningOrder[0]].position, goal);
    EXPECT_LT(g_RaceView.actors[g_RaceView.runningOrder[g_RaceView.lastIndex]].position, goal);
    ExpectMemoryBack();
}

// A close finish: a race of the programme whose second finisher comes home a nose behind.
TEST_F(ShownRace, ACloseFinishReplaysTheLastTenMetresSlowlyThenShowsThePhoto) {
    SetUpProgrammeRace(659, 1);
    g_RaceFlags |= kRaceFlagShown;
    std::vector<RaceViewFrame> replay;
    bool photo = false;
    const int32_t goal = g_RaceDistance * 10;
    Run([&](const RaceViewFrame& f) {
        if (f.phase == 1) replay.push_back(f);
        if (f.phase == 1 && replay.size() == 6) test_support::ExpectPresentedMatchesGolden("race_view_close_finish");
        if (f.phase != 2) return;
        photo = true;
        // The print's lines: every 20 pixels, the middle one in green over a white bar.
        for (int y : {5, 300, 420}) {
            EXPECT_EQ(*g_Display.BackPixel(400, y), 0x6AE6) << y;
            EXPECT_EQ(*g_Display.BackPixel(399, y), 0x7FFF) << y;
            EXPECT_EQ(*g_Display.BackPixel(401, y), 0x7FFF) << y;
            EXPECT_EQ(*g_Display.BackPixel(20, y), 0x7FFF) << y;
            EXPECT_EQ(*g_Display.BackPixel(780, y), 0x7FFF) << y;
        }
        test_support::ExpectPresentedMatchesGolden("race_view_photo");
    });
    ASSERT_GE(replay.size(), 2u);
    EXPECT_EQ(replay.front().playbackPosition, goal - 100);
    EXPECT_EQ(replay.front().cameraPosition, goal + 80);
    for (size_t k = 1; k < replay.size(); ++k) {
        EXPECT_EQ(replay[k].ms - replay[k - 1].ms, 280u) << k;
        EXPECT_EQ(replay[k].playbackPosition - replay[k - 1].playbackPosition, 10) << k;
        EXPECT_EQ(replay[k].cameraPosition, goal + 80) << "the camera stands still";
    }
    EXPECT_EQ(g_RaceSetup.margins[1], 0u);
    EXPECT_TRUE(photo);
    EXPECT_GE(g_RaceView.actors[g_FinishOrder[0]].frame, 0);
    EXPECT_LT(g_RaceView.actors[g_FinishOrder[0]].frame, 8);
    const std::string sounds = SoundLog();
    // The cheer of the photo is the last wave started.
    EXPECT_NE(sounds.find("610_01_1.WAV", sounds.rfind("wave|play|")), std::string::npos) << sounds;
    ExpectMemoryBack();
}

// ---- The post parade and the winning run ------------------------------------------------------------

// The lines the commentary said, message numbers only, in order.
std::vector<uint32_t> ParadeTalkMessages(const std::string& talk) {
    std::vector<uint32_t> out;
    std::istringstream in(talk);
    int mode = 0, frame = 0, speaker = 0;
    uint32_t message = 0;
    while (in >> mode >> frame >> message >> speaker) out.push_back(message);
    return out;
}

bool IsRunnerFirstLine(uint32_t m) { return m >= 17001 && m <= 17194; }
bool IsRunnerSecondLine(uint32_t m) { return m >= 17195 && m <= 17201; }

// A shown race whose parade is watched, with the announcer's lines from the message database.
class ShownParade : public ShownRace {
protected:
    void SetUp() override {
        ShownRace::SetUp();
        if (IsSkipped()) return;
        fs::copy_file(fs::path(RZQQV_INSTALL_DIR) / "RZQDATAA.RZQ", fs::path(platform_->files.Root()) / "RZQDATAA.RZQ",
                      fs::copy_options::overwrite_existing);
        ASSERT_EQ(OpenMessageScript(32768), 1);
        dialogue_->answers.push_back(true);
    }
    void TearDown() override {
        CloseMessageScript();
        ShownRace::TearDown();
    }
};

TEST_F(ShownParade, TheLeadPoniesAndEveryRunnerComeBeforeTheRaceAndThePlayersWinnerRunsOn) {
    const uint8_t player = g_PlayerRunnerIndex;
    ASSERT_LT(player, g_RunnerCount);
    RaceView& v = g_RaceView;
    bool title = false, ponies = false, poniesShot = false, introShot = false, runShot = false;
    std::vector<int32_t> firstRunner;   // runner 0's position on the first computed frames
    int32_t firstCamera = -1, introFrom = -1;
    const uint8_t* paradeScenery = nullptr;
    struct RunFrame {
        uint64_t ms;
        int32_t position, camera;
    };
    std::vector<RunFrame> run;
    Run([&](const RaceViewFrame& f) {
        if (f.phase == kFramePhaseParade && !title) {
            test_support::ExpectPresentedMatchesGolden("race_parade_title");
            paradeScenery = v.sceneryBuffer;
            title = true;
            return;
        }
        // The race goes on in the scenery buffer the parade kept, with its side-view sprites.
        if (f.phase == kFramePhaseIntro) {
            EXPECT_TRUE(v.flags.Has(kViewSceneryKept));
            EXPECT_EQ(v.sceneryBuffer, paradeScenery);
        }
        if (f.phase == kFramePhaseParade && !ponies) {
            // The ponies in their pairs; runner 0 made a cantering runner in form 3.
            const int32_t at[5][2] = {{140, 100}, {0, 90}, {0, 110}, {-140, 90}, {-140, 110}};
            for (int k = 0; k < 5; ++k) {
                EXPECT_EQ(v.actors[k].position, at[k][0]) << k;
                EXPECT_EQ(v.actors[k].lane, at[k][1]) << k;
                EXPECT_EQ(v.actors[k].runner, 18u) << k;
            }
            v.tempers[0] = 2;
            g_RaceDayForms[0] = 3;
            ponies = true;
        }
        if (f.phase == kFramePhaseParade && f.frameCount == 40 && !poniesShot) {
            test_support::ExpectPresentedMatchesGolden("race_parade_lead_ponies");
            poniesShot = true;
        }
        // The introductions go on counting the parade's frames; runner 0 on the first computed ones.
        if (f.phase == kFramePhaseParadeRunners && introFrom < 0) introFrom = f.frameCount;
        const int32_t intro = f.frameCount - introFrom;
        if (f.phase == kFramePhaseParadeRunners && f.frameCount % 2 == 0 && firstRunner.size() < 3) {
            firstRunner.push_back(v.actors[0].position);
            if (firstCamera < 0) firstCamera = v.cameraPosition;
        }
        if (f.phase == kFramePhaseParadeRunners && intro == 40 && !introShot) {
            test_support::ExpectPresentedMatchesGolden("race_parade_introduction");
            introShot = true;
        }
        // The player's runner wins clear.
        if (f.phase == kFramePhaseRace) {
            g_FinishOrder[0] = player;
            g_RaceSetup.margins[1] = 5;
        }
        if (f.phase == kFramePhaseWinningRun) {
            if (f.frameCount % 2 == 0) run.push_back({f.ms, v.actors[player].position, v.cameraPosition});
            if (f.frameCount == 40 && !runShot) {
                test_support::ExpectPresentedMatchesGolden("race_winning_run");
                runShot = true;
            }
        }
    });
    EXPECT_TRUE(title && ponies && poniesShot && introShot && runShot);
    EXPECT_TRUE(dialogue_->Has("ask 15034 → yes")) << dialogue_->Transcript();
    // Runner 0 canters at 115 from position 0, the camera following it.
    EXPECT_EQ(firstRunner, (std::vector<int32_t>{115, 230, 345}));
    EXPECT_EQ(firstCamera, (115 + 0 + 336) / 5);
    // The announcer: the opening, the champion, two lines for every runner, the closing; then the
    // race's own commentary from its introduction.
    const std::vector<uint32_t> said = ParadeTalkMessages(talk_);
    ASSERT_GE(said.size(), 3 + 2 * g_RunnerCount);
    EXPECT_EQ(said[0], 31000u);
    EXPECT_GE(said[1], 31021u);
    EXPECT_LE(said[1], 31023u);
    for (uint32_t i = 0; i < g_RunnerCount; ++i) {
        EXPECT_TRUE(IsRunnerFirstLine(said[2 + 2 * i])) << i << ": " << said[2 + 2 * i];
        EXPECT_TRUE(IsRunnerSecondLine(said[3 + 2 * i])) << i << ": " << said[3 + 2 * i];
    }
    EXPECT_EQ(said[2 + 2 * g_RunnerCount], 31025u);
    EXPECT_EQ(said[3 + 2 * g_RunnerCount], 25u);
    EXPECT_NE(std::find(said.begin(), said.end(), 367u), said.end());
    // The winner gallops 110 a computed frame with the camera on it, then slows to 55 with the
    // camera standing; the run ends 1.5 s after it slowed.
    ASSERT_GE(run.size(), 10u);
    size_t slowFrom = 0;
    for (size_t k = 1; k < run.size(); ++k) {
        const int32_t step = run[k].position - run[k - 1].position;
        if (step == 110) {
            EXPECT_EQ(run[k].camera, (run[k].position + 330) / 5) << k;
            EXPECT_EQ(slowFrom, 0u) << "galloping again at " << k;
        } else {
            EXPECT_EQ(step, 55) << k;
            if (!slowFrom) slowFrom = k;
            EXPECT_EQ(run[k].camera, run[slowFrom - 1].camera) << k;
        }
    }
    ASSERT_GT(slowFrom, 0u);
    EXPECT_GE(run.back().ms - run[slowFrom].ms, 1400u);
    EXPECT_LE(run.back().ms - run[slowFrom].ms, 1600u);
    ExpectMemoryBack();
}

TEST_F(ShownParade, TheSkipButtonMovesTheIntroductionsOnAndEndsThemAtTheLastRunner) {
    bool inParade = true;
    SetCommentaryHook([&](uint32_t message, int32_t) {
        talk_ += "0 0 " + std::to_string(message) + " 0\n";
        if (!inParade || !IsRunnerFirstLine(message)) return;
        plat::Event down{plat::EventKind::RightDown}, up{plat::EventKind::RightUp};
        down.x = up.x = 400;
        down.y = up.y = 300;
        platform_->input.Push(down, platform_->shared.now);
        platform_->input.Push(up, platform_->shared.now + 100);
    });
    SetRaceViewFrameHook([&](const RaceViewFrame& f) {
        if (f.phase != kFramePhaseParade && f.phase != kFramePhaseParadeRunners) inParade = false;
    });
    g_RaceView.Run(g_MainRaceConditions, g_MainRunnerSource);
    // Each skip ends the runner's first line and takes the next: no second lines, no closing.
    const std::vector<uint32_t> said = ParadeTalkMessages(talk_);
    const size_t first = static_cast<size_t>(std::count_if(said.begin(), said.end(), IsRunnerFirstLine));
    EXPECT_EQ(first, g_RunnerCount);
    EXPECT_EQ(std::count_if(said.begin(), said.end(), IsRunnerSecondLine), 0);
    EXPECT_EQ(std::count(said.begin(), said.end(), 31025u), 0);
    EXPECT_EQ(std::count(said.begin(), said.end(), 25u), 1) << "the race is still introduced";
    ExpectMemoryBack();
}

TEST_F(ShownRace, TheSkipButtonEndsTheWinningRunAndTheSoundsStillFade) {
    const uint8_t player = g_PlayerRunnerIndex;
    int runFrames = 0;
    size_t mark = 0;
    Run([&](const RaceViewFrame& f) {
        if (f.phase == kFramePhaseRace) {
            g_FinishOrder[0] = player;
            g_RaceSetup.margins[1] = 5;
        }
        if (f.phase != kFramePhaseWinningRun || runFrames++ > 0) return;
        mark = platform_->shared.log.size();
        plat::Event down{plat::EventKind::RightDown};
        down.x = 400;
        down.y = 300;
        platform_->input.Push(down, platform_->shared.now);
    });
    EXPECT_EQ(runFrames, 1);
    std::string after;
    for (size_t i = mark; i < platform_->shared.log.size(); ++i) after += platform_->shared.log[i] + "\n";
    // The winner's gallop and the crowd (the two waves loaded for the run) fade over 3 s.
    EXPECT_NE(after.find("wave|stop|0|3000\nwave|stop|1|3000\n"), std::string::npos) << after;
    ExpectMemoryBack();
}

TEST(RaceParade, TheCrowdIsLouderForTheMorePopularRunners) {
    for (auto [rank, volume] : {std::pair{0u, 100}, {3u, 55}, {5u, 25}, {6u, 20}, {17u, 20}})
        EXPECT_EQ(RaceView::ParadeCrowdVolume(rank), volume) << rank;
}

TEST_F(ShownRace, TheSkipButtonDuringTheReplayEndsTheCloseFinishWithoutPhotoOrCheer) {
    bool photo = false, held = false;
    size_t mark = 0;
    Run([&](const RaceViewFrame& f) {
        g_RaceSetup.margins[1] = 1;
        if (f.phase == 2) photo = true;
        if (f.phase != 1 || held) return;
        mark = platform_->shared.log.size();
        plat::Event down{plat::EventKind::RightDown};
        down.x = 400;
        down.y = 300;
        platform_->input.Push(down, platform_->shared.now);
        held = true;
    });
    EXPECT_TRUE(held);
    EXPECT_FALSE(photo);
    for (size_t i = mark; i < platform_->shared.log.size(); ++i)
        EXPECT_EQ(platform_->shared.log[i].find("610_01_1.WAV"), std::string::npos) << platform_->shared.log[i];
    ExpectMemoryBack();
}

}  // namespace

// ---- The intro, the header and the walk-in --------------------------------------------------------------------

namespace {

TEST(RaceIntroTitle, TheTitleTakesTheLargestFontItFitsIn) {
    struct Case {
        size_t bytes;
        int font;
        int32_t x;
        int result;
    };
    for (const Case& c : {Case{19, 12, 21, 0}, Case{20, 11, 81, 1}, Case{33, 8, 104, 3}, Case{66, 18, 137, 5}}) {
        const std::string title(c.bytes, 'A');
        const IntroTitleFit fit = FitIntroTitle(title.c_str());
        EXPECT_EQ(fit.font, c.font) << c.bytes;
        EXPECT_EQ(fit.x, c.x) << c.bytes;
        EXPECT_EQ(fit.result, c.result) << c.bytes;
    }
    // The title's row follows its font: 40 pixels a byte at y 108, the default font's 8 at 172.
    EXPECT_EQ((94 - FitIntroTitle("AAAA").charWidth) * 2, 108);
    EXPECT_EQ((94 - FitIntroTitle(std::string(66, 'A').c_str()).charWidth) * 2, 172);
}

TEST(RaceIntroFanfare, TheFanfareFollowsTheRacecourseTheRaceAndItsGrade) {
    struct Case {
        uint32_t course, race;
        bool gradeOne, graded, label;
        int wave;
    };
    for (const Case& c : {Case{12, 0, false, false, false, 1}, Case{53, 0, true, true, false, 17},
                          Case{53, 0, false, true, false, 18}, Case{20, 52, false, false, false, 9},
                          Case{0, 0, true, true, false, 13}, Case{0, 0, false, true, false, 14},
                          Case{2, 0, true, true, false, 15}, Case{2, 0, false, false, true, 19},
                          Case{2, 0, false, false, false, 12}, Case{45, 0, true, true, false, 7},
                          Case{45, 0, false, false, false, 8}, Case{70, 0, true, true, false, -1}}) {
        IntroFanfareRace r;
        r.racecourse = c.course;
        r.raceId = c.race;
        r.gradeOne = c.gradeOne;
        r.graded = c.graded;
        r.classLabel = c.label;
        EXPECT_EQ(ChooseIntroFanfare(r), c.wave) << "racecourse " << c.course << " race " << c.race;
    }
}

TEST(RaceHeaderLayout, RunnersStandInOneOrTwoColumnsAndRecordsReadAsTimes) {
    // 8 runners with a 40-byte longest line: one column, runner 3 on the fourth row.
    EXPECT_EQ(HeaderRunnerPlace(8, 40, 3).x, 240);
    EXPECT_EQ(HeaderRunnerPlace(8, 40, 3).y, 263);
    // 9 runners: still one column; 18: two columns of nine.
    EXPECT_EQ(HeaderRunnerPlace(9, 40, 8).x, HeaderRunnerPlace(9, 40, 0).x);
    const Point first = HeaderRunnerPlace(18, 40, 0), tenth = HeaderRunnerPlace(18, 40, 9);
    EXPECT_EQ(tenth.y, first.y);
    EXPECT_EQ(tenth.x - first.x, (800 - 640) / 3 + 320);
    EXPECT_EQ(HeaderRunnerPlace(18, 40, 17).y, first.y + 160);

    char line[96];
    FormatRecordLine(line, sizeof line, true, 1435, "ABC");
    EXPECT_NE(std::string(line).find("2.23.5 ABC"), std::string::npos) << line;
    FormatRecordLine(line, sizeof line, false, 0xFFFF, "ABC");
    EXPECT_EQ(std::string(line), "コースＲ -.--.- －－－－－－－－－");
    // A holder longer than the line's room is cut at the buffer, never past it.
    const std::string holder(200, 'H');
    char small[40];
    std::memset(small, 'x', sizeof small);
    FormatRecordLine(small, sizeof small, true, 1435, holder.c_str());
    EXPECT_LT(std::strlen(small), sizeof small);
}

// The walk-in's steps on the view's own fields.
class GateWalk : public RaceViewWorld {
protected:
    void SetUp() override {
        RaceViewWorld::SetUp();
        SetUpProgrammeRace(654, 1);
        g_RaceView.SetUp(g_MainRaceConditions, g_MainRunnerSource);
        g_RaceView.cameraMode = kCameraGate;
    }
    void TearDown() override {
        g_RaceView.Close();
        RaceViewWorld::TearDown();
    }
};

TEST_F(GateWalk, RunnersStartBehindTheGateTheFurthestBackLast) {
    const uint32_t saved = g_RunnerCount;
    g_RunnerCount = 18;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SetRandomSeed(seed);
        g_RaceView.PlaceRunnersBehindGate();
        for (uint32_t i = 0; i < 18; ++i) {
            const int32_t base = -160 - 4 * static_cast<int32_t>(i) - (i % 2 ? 40 : 0);
            EXPECT_LE(g_RaceView.actors[i].position, base) << i;
            EXPECT_GE(g_RaceView.actors[i].position, base - 7) << i;
            EXPECT_EQ(g_RaceView.actors[i].lane, 10 * static_cast<int32_t>(i));
            EXPECT_LE(g_RaceView.gateState[i] & 3, 3);
        }
        EXPECT_GE(g_RaceView.actors[17].position, -275);
        EXPECT_LE(g_RaceView.actors[17].position, -268);
    }
    g_RunnerCount = saved;
}

TEST_F(GateWalk, RunnersWalkAtTheirPaceAndABalkerBacksOffForTwelveToFifteenFrames) {
    ASSERT_GE(g_RunnerCount, 3u);
    RaceView& v = g_RaceView;
    for (uint32_t i = 0; i < g_RunnerCount; ++i) {
        v.actors[i].position = 0;
        v.gateState[i] = 0;
    }
    v.actors[0].position = -200;   // pace 0
    v.actors[1].position = -200;
    v.gateState[1] = 3;            // pace 3
    v.actors[2].position = -101;
    v.gateState[2] = 0x04;         // pace 0, may balk
    v.StepWalkIn();
    EXPECT_EQ(v.actors[0].position, -197);
    EXPECT_EQ(v.actors[1].position, -194);
    // Into the balking stretch: it balks at once the first time.
    EXPECT_EQ(v.actors[2].position, -98);
    EXPECT_TRUE(v.gateState[2] & 0x08);
    int back = 0;
    while (v.gateState[2] >> 4) {
        const int32_t before = v.actors[2].position;
        v.StepWalkIn();
        EXPECT_EQ(v.actors[2].position, before - 2);
        EXPECT_EQ(v.actors[2].backingOff, 1);
        ++back;
    }
    EXPECT_GE(back, 12);
    EXPECT_LE(back, 15);
    // Then it walks on; a runner in its stall stays there.
    const int32_t before = v.actors[2].position;
    v.StepWalkIn();
    EXPECT_EQ(v.actors[2].position, before + 3);
    EXPECT_EQ(v.actors[3 % g_RunnerCount].position, 0);
}

}  // namespace

namespace {

// Everything before the start of race 654 (a big race with a long fanfare): the intro, the header
// in its two phases, the walk-in and its pause, on the virtual clock.
TEST_F(ShownRace, TheIntroHeaderAndWalkInComeBeforeTheStart) {
    const uint64_t start = platform_->shared.now;
    uint64_t introAt = 0, phase2At = 0, allInAt = 0, readyAt = 0, raceAt = 0;
    int introShots = 0;
    bool phase1Shot = false, phase2Shot = false, walkShot = false;
    Run([&](const RaceViewFrame& f) {
        const uint64_t ms = f.ms - start;
        if (f.phase == kFramePhaseIntro) {
            introAt = ms;
            ++introShots;
            test_support::ExpectPresentedMatchesGolden("race_intro_big_race");
        }
        if (f.phase == kFramePhaseHeader) {
            if (!phase1Shot) test_support::ExpectPresentedMatchesGolden("race_header_course");
            phase1Shot = true;
            if (ms >= introAt + 6000 && phase2At == 0) {   // the header began 3 s after the intro
                phase2At = ms;
                test_support::ExpectPresentedMatchesGolden("race_header_runners");
                phase2Shot = true;
            }
        }
        if (f.phase != kFramePhaseRace) return;
        if (f.cameraMode == kCameraGate) {
            bool allIn = true;
            for (uint32_t i = 0; i < g_RunnerCount; ++i) allIn = allIn && g_RaceView.actors[i].position == 0;
            if (allIn && !allInAt) allInAt = ms;
            const bool ready = g_RaceView.commentary && g_RaceView.commentary->IsGateReady() &&
                               g_RaceView.commentary->IsCaptionShown();
            if (allIn && ready && !readyAt) readyAt = ms;
            if (f.frameCount == 60 && !walkShot) {
                test_support::ExpectPresentedMatchesGolden("race_view_walk_in");
                walkShot = true;
            }
        }
        if (f.cameraMode == kCameraSide && !raceAt) raceAt = ms;
    });
    EXPECT_EQ(introShots, 1);
    EXPECT_TRUE(phase1Shot && phase2Shot && walkShot);
    // The header turns to its runners 3 s in and ends 6 s in (a big race's intro plays its movie,
    // no fanfare); every runner stands in its stall before the introduction has been typed out,
    // and the walk-in waits for it; then 800 ms of pause before the start.
    EXPECT_EQ(phase2At, 6000u);
    EXPECT_LT(allInAt, readyAt);
    EXPECT_GE(raceAt, readyAt + 800);
    EXPECT_LE(raceAt, readyAt + 800 + 2 * kGateFramePeriod + kFramePeriod);
    // The walk-in's crowd fades at the start, then the gate opens with its sound and the big
    // race's cheer.
    const std::string sounds = SoundLog();
    const size_t fade = sounds.find("wave|stop|0|3000"), gate = sounds.find("605_01_1.WAV"),
                 cheer = sounds.find("610_01_1.WAV");
    ASSERT_NE(cheer, std::string::npos) << sounds;
    EXPECT_LT(fade, gate);
    EXPECT_LT(gate, cheer);
}

}  // namespace

namespace {

// A grade-one race that is no big race: its picture lettered with its name over the racecourse,
// and a fanfare of about 12 s that keeps the header up past its 6 s.
TEST_F(ShownRace, AnOrdinaryGradeOneRaceShowsItsPictureAndKeepsTheHeaderWhileItsFanfarePlays) {
    SetUpProgrammeRace(1224, 1);
    g_RaceFlags |= kRaceFlagShown;
    const uint64_t start = platform_->shared.now;
    uint64_t headerAt = 0, gateAt = 0;
    bool introShot = false, runnersShot = false;
    Run([&](const RaceViewFrame& f) {
        const uint64_t ms = f.ms - start;
        if (f.phase == kFramePhaseIntro) {
            test_support::ExpectPresentedMatchesGolden("race_intro_pictured");
            introShot = true;
        }
        if (f.phase == kFramePhaseHeader && !headerAt) headerAt = ms;
        if (f.phase == kFramePhaseHeader && ms >= headerAt + 3000 && !runnersShot) {
            test_support::ExpectPresentedMatchesGolden("race_header_two_columns");
            runnersShot = true;
        }
        if (f.phase == kFramePhaseRace && f.cameraMode == kCameraGate && !gateAt) gateAt = ms;
    });
    EXPECT_TRUE(introShot && runnersShot);
    EXPECT_EQ(dialogue_->Count("ask"), 0u) << "a grade-one race outside the big races offers no parade";
    ASSERT_EQ(g_RunnerCount, 18u);
    // The intro's 3 s; the header past its 6 s until the fanfare of about 12 s from the intro's
    // start has ended.
    EXPECT_EQ(headerAt, 3000u);
    EXPECT_GT(gateAt, headerAt + 6000 + 2000);
    EXPECT_LT(gateAt, 12500u);
}

// The skip button in the header ends it at once, the loader being done.
TEST_F(ShownRace, TheSkipButtonEndsTheHeaderEarly) {
    SetUpProgrammeRace(1224, 1);
    g_RaceFlags |= kRaceFlagShown;
    const uint64_t start = platform_->shared.now;
    uint64_t headerAt = 0, gateAt = 0;
    Run([&](const RaceViewFrame& f) {
        const uint64_t ms = f.ms - start;
        if (f.phase == kFramePhaseHeader && !headerAt) {
            headerAt = ms;
            plat::Event down{plat::EventKind::RightDown}, up{plat::EventKind::RightUp};
            down.x = up.x = 400;
            down.y = up.y = 300;
            platform_->input.Push(down, platform_->shared.now + 1000);
            platform_->input.Push(up, platform_->shared.now + 1100);
        }
        if (f.phase == kFramePhaseRace && f.cameraMode == kCameraGate && !gateAt) gateAt = ms;
    });
    EXPECT_TRUE(g_LoaderThread.IsLoadDone());
    EXPECT_GE(gateAt, headerAt + 1000);
    EXPECT_LT(gateAt, headerAt + 1200);
}

}  // namespace

// ---- The winner picture and the race pictures ---------------------------------------------------------------

namespace {

TEST(WinnerPictureText, TheNameTakesItsGlyphsAndTheRaceNameItsFontByLength) {
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> glyphs;   // glyph, x
    };
    const Case cases[] = {
        {"ダービー", {{32, 304}, {0, 352}, {51, 400}, {0, 448}}},
        // A code without a glyph takes no room; an odd last byte is never read as half a code.
        {"ダABー", {{32, 328}, {0, 376}}},
        {"ダ\x83", {{32, 364}}},
    };
    for (const Case& c : cases) {
        NameGlyphPlace places[8];
        const int n = LayOutHorseName(c.name, places, 8);
        ASSERT_EQ(n, static_cast<int>(c.glyphs.size())) << c.name;
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(places[k].glyph, c.glyphs[k].first) << c.name << " " << k;
            EXPECT_EQ(places[k].x, c.glyphs[k].second) << c.name << " " << k;
        }
    }
    struct Place {
        size_t bytes;
        int32_t x, y;
        int font;
    };
    for (const Place& p : {Place{30, 280, 20, -1}, Place{24, 256, 16, 9}, Place{10, 340, 16, 9}}) {
        const RaceNamePlace at = PlaceWinnerRaceName(std::string(p.bytes, 'A').c_str());
        EXPECT_EQ(at.x, p.x) << p.bytes;
        EXPECT_EQ(at.y, p.y) << p.bytes;
        EXPECT_EQ(at.font, p.font) << p.bytes;
    }
}

TEST_F(RaceViewWorld, RacePicturesComeFromTheirListsForGradeOneRacesOnly) {
    struct Case {
        uint32_t race;
        const char* file;
        int32_t entry;
    };
    for (const Case& c : {Case{1379, "RZQDATAV.RZQ", 340}, Case{2273, "RZQQV4.RZQ", 3}, Case{654, "RZQDATAV.RZQ", 156},
                          Case{35, "RZQQV4.RZQ", 13}}) {
        ASSERT_TRUE(IsGradeOneRace(c.race)) << c.race;
        const RacePictureEntry at = FindRacePicture(c.race);
        ASSERT_NE(at.file, nullptr) << c.race;
        EXPECT_STREQ(at.file, c.file) << c.race;
        EXPECT_EQ(at.entry, c.entry) << c.race;
    }
    // Every race the lists name is a grade one of the programme, so each picture can be seen.
    for (const bool extra : {true, false}) {
        for (int k = 0; RacePictureRace(extra, k) != 0xFFFF; ++k) {
            const uint32_t race = RacePictureRace(extra, k);
            EXPECT_TRUE(IsGradeOneRace(race)) << race;
            EXPECT_NE(FindRacePicture(race).file, nullptr) << race;
        }
    }
    // Without a picture no file is opened: none of the two is in the world's folder, and a file
    // that cannot be opened would end the program.
    uint32_t gradeTwo = kRaceCount, unlisted = kRaceCount;
    for (uint32_t r = 0; r < kRaceCount; ++r) {
        if (gradeTwo == kRaceCount && GetRaceClass(r) == 7) gradeTwo = r;
        if (unlisted == kRaceCount && IsGradeOneRace(r) && !FindRacePicture(r).file) unlisted = r;
    }
    ASSERT_LT(gradeTwo, kRaceCount);
    ASSERT_LT(unlisted, kRaceCount);
    std::vector<uint8_t> buffer(kRacePictureBytes);
    EXPECT_EQ(LoadRacePicture(gradeTwo, buffer.data(), kRacePictureBytes), 0);
    EXPECT_EQ(LoadRacePicture(unlisted, buffer.data(), kRacePictureBytes), 0);
    if (!BuiltDataSet()) GTEST_SKIP() << "the sample data set is not built";
    const fs::path built(RZQQV_INSTALL_DIR), root(platform_->files.Root());
    fs::copy_file(built / "RZQDATAV.RZQ", root / "RZQDATAV.RZQ", fs::copy_options::overwrite_existing);
    EXPECT_EQ(LoadRacePicture(654, buffer.data(), kRacePictureBytes), 1);
    // A buffer short of the picture and its palette reads nothing.
    EXPECT_EQ(LoadRacePicture(654, buffer.data(), kRacePictureBytes - 1), 0);
}

// A winner of race 654's field with its parts chosen for other races and horses.
class WinnerParts : public RaceViewWorld {
protected:
    void SetUp() override {
        RaceViewWorld::SetUp();
        SetUpProgrammeRace(654, 1);
        horse_ = g_MainRunnerSource.GetHorseId(0);
        picture_.Init(g_Brackets[0], horse_, g_RunnerJockeys[0], g_MainRaceConditions.GetRaceCode());
    }
    static bool Lists(const WinnerPicture& w, int32_t entry) {
        WinnerPart parts[20];
        const int n = w.ListParts(parts, 20);
        for (int k = 0; k < n; ++k)
            if (parts[k].entry == entry) return true;
        return false;
    }
    uint32_t horse_ = 0;
    WinnerPicture picture_;
};

TEST_F(WinnerParts, TheClassTheHorseAndItsPeopleChooseTheParts) {
    WinnerPicture& w = picture_;
    // An open race of class 5: the open plate, the middle strip and the middle class pictures.
    uint32_t open = kRaceCount;
    for (uint32_t r = 0; r < kRaceCount && open == kRaceCount; ++r)
        if (GetRaceClass(r) == 5 && IsOpenClassRace(r) && !IsGradeOneRace(r)) open = r;
    ASSERT_LT(open, kRaceCount);
    w.raceIndex = static_cast<uint16_t>(open);
    EXPECT_EQ(w.ClassPlateEntry(), 151);
    EXPECT_EQ(w.ClassStep(), 1u);
    EXPECT_EQ(w.StripPlace().x, 72);
    EXPECT_EQ(w.StripPlace().w, 664);
    EXPECT_TRUE(Lists(w, 129));
    // Bandages (order 2) hide the white legs: their markings are not even read.
    std::fill(std::begin(w.legMarks), std::end(w.legMarks), 1u);
    w.orders[1] = 2;
    EXPECT_FALSE(Lists(w, 66));
    w.orders[1] = 0;
    EXPECT_TRUE(Lists(w, 66));
    // The secretary, the owner's sex and the coat choose the picture of the horse and its people.
    uint32_t female = 0;
    while (female < 1000 && !IsOwnerFemale(female)) ++female;
    ASSERT_LT(female, 1000u);
    SetHorseCoatColour(horse_, 9);
    w.owner = static_cast<uint16_t>(female);
    w.secretary = 2;
    EXPECT_EQ(w.WinnerEntry(), 64);
    // Without the parts nothing has a palette; past the bank's 14 records neither with them.
    EXPECT_EQ(w.Palette(0), nullptr);
    if (!BuiltDataSet()) GTEST_SKIP() << "the sample data set is not built";
    const fs::path built(RZQQV_INSTALL_DIR), root(platform_->files.Root());
    fs::copy_file(built / "RZQDATAV.RZQ", root / "RZQDATAV.RZQ", fs::copy_options::overwrite_existing);
    ASSERT_TRUE(w.AllocParts());
    ASSERT_EQ(w.LoadWinnerPictureParts(), 1);
    EXPECT_NE(w.Palette(13), nullptr);
    EXPECT_EQ(w.Palette(14), nullptr);
    EXPECT_EQ(w.OrderPalette(15), nullptr);   // an order value of 15 from a damaged save
    EXPECT_NE(w.PartAt(64), nullptr);
    w.FreeParts();
}

}  // namespace

namespace {

// The winner of race 654's field in a full picture, with blinkers and bandages, until a click;
// without its parts block nothing is shown and nothing waits.
TEST_F(ShownRace, TheWinnerPictureShowsTheWinnerUntilAClick) {
    WinnerPicture w;
    const uint32_t horse = g_MainRunnerSource.GetHorseId(0);
    w.Init(g_Brackets[0], horse, g_RunnerJockeys[0], g_MainRaceConditions.GetRaceCode());
    w.orders[0] = 3;
    w.orders[1] = 5;
    w.silksPattern = 1;
    w.silksColours[2] = 2;
    const uint64_t start = platform_->shared.now;
    Click();
    w.Show();
    EXPECT_GT(platform_->shared.now, start);
    EXPECT_EQ(w.parts, nullptr);
    test_support::ExpectPresentedMatchesGolden("winner_picture");
    EXPECT_NE(SoundLog().find("wave|play"), std::string::npos);
    // The base window the picture showed would outlive the display otherwise.
    HideBaseWindow();

    void* held = g_WorkHeap.Alloc(kWorkHeapBytes - kWinnerPartsBytes + 1024);
    ASSERT_NE(held, nullptr);
    const uint64_t before = platform_->shared.now;
    w.Show();
    EXPECT_EQ(platform_->shared.now, before);
    g_WorkHeap.Free(held);
}

}  // namespace
