// The scenery loader: its readiness flags, stops, the inline path without a thread, a data file it
// cannot open, its waits on the headless clock, and reads bounded by their regions.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "platform/null/null_platform.h"
#include "race/course_geometry.h"
#include "race/race_runner.h"
#include "race/race_view.h"
#include "race/scenery_loader.h"
#include "tests/race/scenery_fixture.h"
#include "tests/support/test_support.h"

namespace {

using race_test::LentAreas;

constexpr uint16_t kReadyFlags = kViewBackdropsReady | kViewSpritesReady | kViewCornerReady;

bool FailToMakeThread(std::thread&, std::function<void()>) { return false; }

// A thread that waits for the test's word before its body runs.
std::promise<void>* g_Gate = nullptr;
bool MakeHeldThread(std::thread& thread, std::function<void()> entry) {
    std::shared_future<void> open = g_Gate->get_future().share();
    thread = std::thread([open, entry = std::move(entry)] {
        open.wait();
        entry();
    });
    return true;
}

class SceneryLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform_ = &test_support::StartMainWindow();
        race_test::WriteSceneryFiles(platform_->files.Root());
        // A geometry file of empty entries: the course loads with no points.
        test_support::WriteFileBytes(platform_->files.Root() + "/RZQDATAE.RZQ", std::vector<uint8_t>(68 * 20 + 112, 0));
        g_LoaderThread.Reset();
        race_test::SetUpSceneryRace(race_test::FixtureRace());
        g_RunnerCount = 6;
    }
    void TearDown() override {
        LoaderThread::SetPollHook(nullptr);
        g_LoaderThread.Reset();
        LoaderThread::SetThreadMaker(nullptr);
    }
    // Loads the scenery on a thread of its own, or inline, and waits for the end.
    void Load(bool onThread) {
        LoaderThread::SetThreadMaker(onThread ? nullptr : FailToMakeThread);
        if (!g_LoaderThread.Start(LoadCourseScenery)) LoadCourseScenery(nullptr);
        g_LoaderThread.Wait();
    }
    std::string Root() const { return platform_->files.Root(); }
    plat::null::NullPlatform* platform_ = nullptr;
    LentAreas areas_;
};

TEST_F(SceneryLoaderTest, ReadinessFlagsAreSetStepByStep) {
    // The flags each step's first poll sees: the steps before it are ready, no later one.
    std::vector<std::pair<std::string, uint16_t>> seen;
    LoaderThread::SetPollHook([&](const char* routine, int runner) {
        if (seen.empty() || seen.back().first != routine) seen.push_back({routine, g_RaceView.flags.Get() & kReadyFlags});
    });
    LoaderThread::SetThreadMaker(FailToMakeThread);
    ASSERT_FALSE(g_LoaderThread.Start(LoadCourseScenery));
    LoadCourseScenery(nullptr);
    const std::vector<std::pair<std::string, uint16_t>> expected = {
        {"backdrops", 0}, {"side", kViewBackdropsReady}, {"inset", kViewBackdropsReady},
        {"path strip", kViewBackdropsReady}, {"corner sheets", kViewBackdropsReady | kViewSpritesReady},
        {"corner", kViewBackdropsReady | kViewSpritesReady},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(g_RaceView.flags.Get() & kReadyFlags, kReadyFlags);
    EXPECT_TRUE(g_LoaderThread.IsLoadDone());
}

TEST_F(SceneryLoaderTest, AStopBetweenTwoRunnersEndsTheLoadThere) {
    std::vector<int> sideRunners;
    LoaderThread::SetPollHook([&](const char* routine, int runner) {
        if (std::string(routine) != "side") return;
        sideRunners.push_back(runner);
        if (runner == 4) g_LoaderThread.RequestStop();
    });
    ASSERT_TRUE(g_LoaderThread.Start(LoadCourseScenery));
    g_LoaderThread.Wait();
    EXPECT_EQ(sideRunners, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(g_LoaderThread.IsLoadDone());
    EXPECT_FALSE(g_LoaderThread.HoldsThread());
    EXPECT_EQ(g_RaceView.flags.Get() & kReadyFlags, kViewBackdropsReady) << "no flag after the stop";
}

TEST_F(SceneryLoaderTest, AStopIssuedBeforeTheBodyRunsIsKept) {
    std::promise<void> gate;
    g_Gate = &gate;
    LoaderThread::SetThreadMaker(MakeHeldThread);
    int polls = 0;
    LoaderThread::SetPollHook([&](const char*, int) { ++polls; });
    ASSERT_TRUE(g_LoaderThread.Start(LoadCourseScenery));
    g_LoaderThread.RequestStop();
    gate.set_value();
    g_LoaderThread.Wait();
    g_Gate = nullptr;
    EXPECT_EQ(polls, 1) << "the body gave up at its first poll";
    EXPECT_EQ(g_RaceView.flags.Get() & kReadyFlags, 0);
    EXPECT_TRUE(g_LoaderThread.IsLoadDone());
}

TEST_F(SceneryLoaderTest, InlineLoadingFillsTheSameBytesAsTheThread) {
    const uint64_t empty = areas_.Digest();
    Load(true);
    const uint64_t onThread = areas_.Digest();
    const uint16_t flagsOnThread = g_RaceView.flags.Get();
    EXPECT_NE(onThread, empty);
    EXPECT_EQ(flagsOnThread & kReadyFlags, kReadyFlags);

    std::fill(areas_.pool.begin(), areas_.pool.end(), 0);
    std::fill(areas_.scenery.begin(), areas_.scenery.end(), 0);
    race_test::SetUpSceneryRace(race_test::FixtureRace());
    Load(false);
    EXPECT_EQ(areas_.Digest(), onThread);
    EXPECT_EQ(g_RaceView.flags.Get(), flagsOnThread);
}

TEST_F(SceneryLoaderTest, WaitingForTheLoaderLeavesTheClockAlone) {
    // The intro waits 3 s of the clock from the loader's start; waiting for the loader itself adds
    // nothing, so both ways give the same time and the same frames after them.
    for (bool onThread : {true, false}) {
        SCOPED_TRACE(onThread ? "thread" : "inline");
        race_test::SetUpSceneryRace(race_test::FixtureRace());
        LoaderThread::SetThreadMaker(onThread ? nullptr : FailToMakeThread);
        const uint64_t before = platform_->clock.NowMs();
        g_RaceView.StartSceneryLoader();
        EXPECT_TRUE(g_RaceView.flags.Has(kViewBackdropsReady));
        g_RaceView.FinishSceneryLoader();
        EXPECT_EQ(platform_->clock.NowMs() - before, 3000u);
        EXPECT_EQ(g_RaceView.flags.Get() & kReadyFlags, kReadyFlags);
        EXPECT_FALSE(g_LoaderThread.HoldsThread());
    }
}

TEST_F(SceneryLoaderTest, AMissingSceneryFileShowsTheBoxOnceFromTheMainThread) {
    std::filesystem::remove(Root() + "/RZQDATAC.RZQ");
    for (bool onThread : {true, false}) {
        SCOPED_TRACE(onThread ? "thread" : "inline");
        platform_->shared.log.clear();
        LoaderThread::SetThreadMaker(onThread ? nullptr : FailToMakeThread);
        // The fatal exit surfaces here, on the main thread, once the loader has ended.
        try {
            g_RaceView.StartSceneryLoader();
            ADD_FAILURE() << "the program went on";
        } catch (const plat::ExitRequested& e) {
            EXPECT_EQ(e.code, 1);
        }
        // One box, and it names the file the loader could not open.
        int boxes = 0, naming = 0;
        for (const std::string& line : platform_->shared.log) {
            boxes += line.rfind("box|", 0) == 0 ? 1 : 0;
            naming += line.rfind("box|", 0) == 0 && line.find("RZQDATAC.RZQ") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(naming, 1);
        EXPECT_FALSE(g_LoaderThread.HoldsThread());
        EXPECT_EQ(g_RaceView.flags.Get() & kReadyFlags, 0);
    }
}

// ---- Reads bounded by their places ----------------------------------------------------------------------

bool AllZero(const SceneryPlace& place, uint32_t from = 0, uint32_t to = 0) {
    if (!place.at) return false;
    if (to == 0) to = place.size;
    for (uint32_t i = from; i < to; ++i)
        if (place.at[i]) return false;
    return true;
}

TEST_F(SceneryLoaderTest, AnEntryThatDoesNotFitItsPlaceLeavesItClearedAndTheViewGoesOn) {
    const SceneryRace race = race_test::FixtureRace();
    const int32_t gate = GetSceneryEntry(race, kPartGate).entry, sky = GetSceneryEntry(race, kPartSkyTile).entry;
    const uint32_t gateBytes = GetSceneryPartPlan(kPartGate).need, skyBytes = GetSceneryPartPlan(kPartSkyTile).need;
    // The far strip's rows above its band show the sky tile only.
    const uint32_t skyRows = 2u * kFarStripWidth * kBandOnFarStripY;
    struct Case {
        const char* name;
        int32_t entry;
        uint32_t bytes;
        int region;
        uint32_t from, to;   // the bytes of the region that must stay clear (0, 0: all)
    } cases[] = {
        {"a gate larger than its region", gate, gateBytes + 2, kRegionGate, 0, 0},
        {"a gate smaller than its picture", gate, gateBytes - 2, kRegionGate, 0, 0},
        {"a missing gate", gate, 0, kRegionGate, 0, 0},
        {"a sky tile larger than its place in the decode space", sky, skyBytes + 2, kRegionFarStrip, 0, skyRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        race_test::WriteSceneryFiles(Root(), {{c.entry, c.bytes}});
        std::fill(areas_.pool.begin(), areas_.pool.end(), 0xA5);
        race_test::SetUpSceneryRace(race);
        Load(false);
        EXPECT_TRUE(AllZero(g_RaceView.GetSceneryRegion(c.region), c.from, c.to));
        EXPECT_FALSE(AllZero(g_RaceView.GetSceneryRegion(kRegionGround)));
        EXPECT_EQ(g_RaceView.flags.Get() & kReadyFlags, kReadyFlags);
    }
}

}  // namespace
