// The course scenery: which entries a race reads, the memory plan, the built files against it, and
// golden pictures of the composed scenery.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

#include "framework/archive.h"
#include "framework/display.h"
#include "framework/surface.h"
#include "race/corner_path.h"
#include "race/course_scenery.h"
#include "race/horse_actor.h"
#include "race/race_conditions.h"
#include "race/race_runner.h"
#include "race/runner_source.h"
#include "race/race_view.h"
#include "race/race_view_palettes.h"
#include "race/scenery_loader.h"
#include "tests/race/sample_world.h"
#include "tests/race/scenery_fixture.h"
#include "tests/race/sprite_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Both constants are bits of `SceneryRace::raceFlags`, so a case can OR them together: 0x0082 is a
// race with the direction bit and its own picture.
constexpr uint16_t kDirection = 0x0002, kOwnPicture = 0x0080;

// Checks the entry selection on numbers alone, without opening an archive. The set depends on
// racecourse, surface and flags together: racecourse 35 on surface 0 gives set 22 with the
// direction bit and 23 without it.
TEST(CourseScenery, ScenerySetsAndEntriesOfARace) {
    struct SetCase {
        uint32_t course, surface;
        uint16_t flags;
        int set;
    } sets[] = {
        {0, 1, 0, 5}, {6, 0, 0, 14}, {35, 0, kDirection, 22}, {35, 0, 0, 23}, {55, 1, kOwnPicture | kDirection, 19},
        {68, 0, 0, 0}, {29, 1, 0, 24}, {50, 0, kOwnPicture, 25}, {9, 1, 0, 9}, {20, 1, 0, 21},
    };
    for (const SetCase& c : sets)
        EXPECT_EQ(SelectScenerySet(c.course, c.surface, c.flags), c.set) << "racecourse " << c.course << ", surface " << c.surface;

    // The surface matters here as well as the racecourse: racecourse 5 gives post 432 on surface 1
    // but 427 on surface 0. Entry 427 is also what racecourses 60 and 70 get on surface 1.
    struct PostCase {
        uint32_t course, surface;
        uint16_t post;
    } posts[] = {{5, 1, 432}, {15, 0, 428}, {40, 0, 429}, {5, 0, 427}, {60, 1, 427}, {70, 1, 427}, {2, 1, 433}, {8, 1, 431}};
    for (const PostCase& c : posts) EXPECT_EQ(GetFinishPostEntry(c.course, c.surface), c.post) << "racecourse " << c.course;
    EXPECT_EQ(GetCourseLayoutEntry(3, 1), 443);
    EXPECT_EQ(GetCourseLayoutEntry(80, 0), 438) << "an invalid racecourse counts as 0";

    // Set 20 (racecourses 10-28 on turf) and its corner parts in both directions.
    SceneryRace race;
    race.course = 10;
    // The direction is held twice, as a bool and as a bit of `raceFlags`. Both are set together
    // here so that the lookup gets the same answer whichever of them it reads.
    for (bool direction : {true, false}) {
        race.direction = direction;
        race.raceFlags = direction ? kDirection : 0;
        // Corner parts 1 to 3 in order, with the entry for the set direction on the left of each
        // pair. With the direction set the three are 393, 408 and 425, otherwise 401, 414 and 426.
        const int32_t expected[3] = {direction ? 393 : 401, direction ? 408 : 414, direction ? 425 : 426};
        EXPECT_EQ(GetSceneryEntry(race, kPartCornerPart1).entry, expected[0]);
        EXPECT_EQ(GetSceneryEntry(race, kPartCornerPart2).entry, expected[1]);
        EXPECT_EQ(GetSceneryEntry(race, kPartCornerPart3).entry, expected[2]);
        EXPECT_EQ(GetSceneryEntry(race, kPartCornerBand).entry, direction ? 418 : 421);
    }
    // A race with its own picture: the special ground and corner, a going of 0 in step 1 and 2 after.
    race.course = 50;
    race.going = 1;
    // Assigning the flags instead of OR-ing them drops the direction bit left by the loop above,
    // which agrees with `direction` being false on the next line.
    race.raceFlags = kOwnPicture;
    race.direction = false;
    EXPECT_EQ(GetSceneryEntry(race, kPartGround).entry, 204);
    EXPECT_EQ(GetSceneryEntry(race, kPartSkyTile).entry, 217);
    EXPECT_EQ(GetSceneryEntry(race, kPartGroundBand).entry, 277);
    EXPECT_EQ(GetSceneryEntry(race, kPartCornerBase).entry, 322);
    EXPECT_EQ(GetSceneryEntry(race, kPartCornerSky).entry, 388);
    // Racecourses 6 and 67 read their course maps from the second file, 67 its course picture too.
    race.course = 67;
    // `file` is an index into the two archives: 0 is the main scenery archive and 1 the extra one,
    // in the order the built-files test opens them.
    EXPECT_EQ(GetSceneryEntry(race, kPartCourseMap).file, 1);
    EXPECT_EQ(GetSceneryEntry(race, kPartCourseLayout).file, 1);
    race.course = 6;
    EXPECT_EQ(GetSceneryEntry(race, kPartCourseMap).entry, kExtraMapOfCourse6);
    EXPECT_EQ(GetSceneryEntry(race, kPartCourseLayout).file, 0);
    // An entry whose `read` is false is not to be loaded, so its file and entry numbers are not
    // checked. Announcer 3 has no second caption to read.
    race.announcer = 3;
    EXPECT_FALSE(GetSceneryEntry(race, kPartCaption2).read);
}

// Walks the regions in index order and keeps a running total for both areas. A region has to start
// exactly where the previous one of its area ended, so the plan has neither gaps nor overlaps.
// Changing the size of one region therefore moves the offsets of the later regions in that area.
TEST(CourseScenery, TheMemoryPlanFillsItsAreasInOrder) {
    uint32_t used[2] = {0, 0};
    for (int r = 0; r < kSceneryRegionCount; ++r) {
        const SceneryRegionPlan plan = GetSceneryRegionPlan(r);
        EXPECT_EQ(plan.offset, used[plan.area]) << "region " << r;
        used[plan.area] += plan.size;
    }
    // The exact totals pin the layout: a changed region size fails here even when the offsets
    // still follow on from each other. The pool total must also fit the bytes set aside for it.
    EXPECT_EQ(used[kPoolArea], 4647424u);
    EXPECT_LE(used[kPoolArea], kPoolAreaBytes);
    EXPECT_EQ(used[kSceneryBuffer], 17369156u);
    // The index one past the last region yields an empty plan, so a caller that runs over the end
    // gets size 0.
    EXPECT_EQ(GetSceneryRegionPlan(kSceneryRegionCount).size, 0u);
}

// Runs on small written scenery files, so it needs no built data set. `areas_` is a plain member
// and exists before `SetUp` and until the fixture is destroyed, which spans the loads in the test
// body.
class SceneryVariants : public ::testing::Test {
protected:
    void SetUp() override {
        platform_ = &test_support::StartMainWindow();
        // The files go into the root of the platform that has just been started, because the
        // archives are opened relative to it. The window must therefore come first.
        race_test::WriteSceneryFiles(platform_->files.Root());
        g_LoaderThread.Reset();
        g_RunnerCount = 4;
    }
    plat::null::NullPlatform* platform_ = nullptr;
    race_test::LentAreas areas_;
};

// The cases run one after another on the same global view. Comparing both bits at once means that
// a flag left over from the previous case fails as well: going from set 10 to set 20 has to clear
// the extra rail and set the low rail.
TEST_F(SceneryVariants, TheBackdropsSetTheExtraLayerAndTheLowRailBySet) {
    struct Case {
        uint32_t course, surface;
        uint16_t variants;
    } cases[] = {
        {4, 0, kViewExtraRail},   // set 0: near ground 221, near ground 1 244
        {1, 0, kViewExtraRail},   // set 10
        {10, 0, kViewLowRail},    // set 20: near ground 224, near ground 1 241
        {0, 1, kViewLowRail},     // set 5
    };
    for (const Case& c : cases) {
        SceneryRace race = race_test::FixtureRaceSet0();
        race.course = c.course;
        race.surface = c.surface;
        race_test::SetUpSceneryRace(race);
        // The variant flags are read only after a successful load, since it is the loaded near
        // grounds that decide them. A failed load ends the test here.
        ASSERT_EQ(g_RaceView.LoadBackdrops(), 1);
        EXPECT_EQ(g_RaceView.flags.Get() & (kViewExtraRail | kViewLowRail), c.variants) << "racecourse " << c.course;
    }
}

// ---- The built files ---------------------------------------------------------------------------------

bool SceneryDataSetBuilt() { return fs::exists(fs::path(RZQQV_INSTALL_DIR) / kSceneryArchive); }

// Goes through 69 racecourses, 2 surfaces, 4 goings, 4 flag sets and 4 announcers, which makes
// 8832 races, and looks up the parts of each. It reads entry sizes only and loads no picture.
TEST(CourseSceneryFiles, EveryEntryARaceReadsFitsItsPlace) {
    if (!SceneryDataSetBuilt()) GTEST_SKIP() << "the sample data set is not built";
    test_support::FreshPlatform(RZQQV_INSTALL_DIR);
    Archive files[2];
    ASSERT_TRUE(files[0].Open(kSceneryArchive));
    ASSERT_TRUE(files[1].Open(kExtraSceneryArchive));
    EXPECT_EQ(files[0].GetEntryCount(), static_cast<int32_t>(kSceneryArchiveEntries));
    // Many races share entries, so a combination of file, entry and part is checked once. The part
    // belongs to the key because the same entry could serve two parts with different size limits.
    std::set<std::tuple<int, int32_t, int>> checked;
    for (uint32_t course = 0; course <= 68; ++course)
        for (uint32_t surface = 0; surface < 2; ++surface)
            for (uint32_t going = 0; going < 4; ++going)
                for (uint16_t flags : {uint16_t{0}, kDirection, kOwnPicture, static_cast<uint16_t>(kDirection | kOwnPicture)})
                    for (uint8_t announcer = 0; announcer < 4; ++announcer) {
                        SceneryRace race;
                        race.course = course;
                        race.surface = surface;
                        race.going = going;
                        // Racecourse 50 always races with its own picture.
                        race.raceFlags = course == 50 ? static_cast<uint16_t>(flags | kOwnPicture) : flags;
                        race.direction = (flags & kDirection) != 0;
                        // Ties the caller to the announcer instead of adding another loop:
                        // announcers 0 to 3 go with callers 0, 1, 0, 1, so both callers occur.
                        race.caller = announcer % 2;
                        race.announcer = announcer;
                        for (int part = 0; part < kSceneryPartCount; ++part) {
                            const SceneryEntry e = GetSceneryEntry(race, part);
                            // `read` is tested first, so entries that are not loaded never enter
                            // the set and do not count towards the total checked at the end.
                            if (!e.read || !checked.insert({e.file, e.entry, part}).second) continue;
                            const SceneryPartPlan plan = GetSceneryPartPlan(part);
                            const uint32_t size = files[e.file].GetEntrySize(e.entry);
                            // The lower bound is at least 1 byte: a part whose plan needs 0 bytes
                            // still fails on an empty entry. The upper bound is the room the plan
                            // gives the part, which a longer entry would overrun.
                            EXPECT_TRUE(size >= std::max(plan.need, 1u) && size <= plan.capacity)
                                << "file " << e.file << " entry " << e.entry << " (part " << part << "): " << size
                                << " bytes for " << plan.need << "-" << plan.capacity;
                        }
                    }
    // Guards against a sweep that passes because it checked almost nothing, for instance if `read`
    // came back false throughout.
    EXPECT_GT(checked.size(), 300u);
}

// ---- Golden pictures of the built scenery -------------------------------------------------------------

class SceneryPicture : public race_test::SampleWorld {
protected:
    // `GTEST_SKIP` returns from `SetUp` at once and the test body is not run, so the copying below
    // can rely on the data set being there.
    void SetUp() override {
        if (!SceneryDataSetBuilt()) GTEST_SKIP() << "the sample data set is not built";
        SampleWorld::SetUp();
        for (const char* name : {kSceneryArchive, kExtraSceneryArchive, "RZQDATAE.RZQ"})
            fs::copy_file(fs::path(RZQQV_INSTALL_DIR) / name, fs::path(platform_->files.Root()) / name,
                          fs::copy_options::overwrite_existing);
        g_LoaderThread.Reset();
        // Created here and not as a plain member, so that the areas are lent only after
        // `SampleWorld::SetUp` has run.
        areas_ = std::make_unique<race_test::LentAreas>();
        g_RunnerCount = kMaxRunners;
    }
    // Also runs after a skipped `SetUp`; `areas_` is null then and the reset does nothing.
    void TearDown() override { areas_.reset(); }
    // Loads the scenery of a central race at a racecourse, going 0, in the racecourse's direction.
    void Load(uint32_t course, bool direction) {
        SceneryRace race;
        race.course = course;
        race.raceFlags = direction ? kDirection : 0;
        race.direction = direction;
        race.announcer = 1;
        race_test::SetUpSceneryRace(race);
        // The view borrows the race conditions for the load only. The pointer has to stay set
        // until `Wait` returns, because the loader may still be running up to then.
        g_RaceView.conditions = &g_MainRaceConditions;
        LoaderThread::SetThreadMaker(nullptr);
        // If no thread can be started, the same function runs directly on this thread. Either way
        // the scenery is loaded before the flag is tested below.
        if (!g_LoaderThread.Start(LoadCourseScenery)) LoadCourseScenery(nullptr);
        g_LoaderThread.Wait();
        g_RaceView.conditions = nullptr;
        ASSERT_TRUE(g_RaceView.flags.Has(kViewCornerReady));
    }
    // `offset` counts bytes, not pixels, since it is added before the cast. Skipping one 16-bit
    // picture therefore takes 2 * width * height.
    static const uint16_t* Pixels(int region, uint32_t offset = 0) {
        return reinterpret_cast<const uint16_t*>(g_RaceView.GetSceneryRegion(region).at + offset);
    }
    std::unique_ptr<race_test::LentAreas> areas_;
};

TEST_F(SceneryPicture, StripsAndTheCourseMapPanel) {
    Load(1, true);
    {
        // The inner block ends the hold, and with it the drawing, before the presented picture is
        // compared with the golden one.
        ScopedUpdateHold hold;
        Surface16 screen;
        screen.InitOnScreen(0, 0, 800, 600);
        // Paints the whole window first, so that the gaps between the pictures and the transparent
        // pixels of the keyed sprites have a fixed colour in the golden picture.
        screen.FillRect(0, 0, 800, 600, 0x2529);
        screen.Blit16(0, 0, kFarStripWidth, kFarStripHeight, kFarStripWidth, Pixels(kRegionFarStrip));
        screen.Blit16(0, 56, kRailStripWidth, kRailStripHeight, kRailStripWidth, Pixels(kRegionRailStrip));
        // The path strip's grandstand from its left end on, and an ordinary run with its landmark.
        const uint32_t path = 2u * kPathWidth * kPathHeight;
        // The width drawn and the row length of the source are separate arguments: 500 pixels are
        // shown of rows that are `kPathWidth` long. Picture 3 fills x 0 to 499 and picture 4 the
        // remaining 300 of the 800 pixels.
        screen.Blit16(0, 168, 500, kPathHeight, kPathWidth, Pixels(kRegionPathPictures, 3 * path));
        screen.Blit16(500, 168, 300, kPathHeight, kPathWidth, Pixels(kRegionPathPictures, 4 * path));
        screen.Blit16(0, 248, 500, kPathHeight, kPathWidth, Pixels(kRegionPathPictures, 0));
        screen.Blit16(500, 248, 300, kPathHeight, kPathWidth, Pixels(kRegionPathPictures, path));
        screen.Blit16(16, 336, kCourseMapWidth, kCourseMapPanelHeight, kCourseMapWidth, Pixels(kRegionCourseMapPanel));
        // The caller and the announcer, the distance poles and the small sprites beside it.
        const uint16_t* caption1 = Pixels(kRegionCaption1);
        screen.BlitKeyed16(264, 336, kPortraitWidth, kPortraitHeight, kPortraitWidth, caption1);
        screen.BlitKeyed16(400, 336, kPortraitWidth, kPortraitHeight, kPortraitWidth, Pixels(kRegionCaption2));
        const SceneryPlace posts = g_RaceView.GetSceneryRegion(kRegionFinishPosts);
        // The poles are 8-bit pictures whose palette lies in the same region. It has to be set
        // before they are drawn and stays in force for both.
        screen.SetPalette(reinterpret_cast<const uint16_t*>(posts.at + kPolePaletteAt));
        screen.BlitPaletted(540, 336, kPoleWidth, kTallPoleHeight, kPoleWidth, posts.at + kPole600At);
        screen.BlitPaletted(590, 336, kPoleWidth, kShortPoleHeight, kPoleWidth, posts.at + kPole100At);
        const SceneryPlace small = g_RaceView.GetSceneryRegion(kRegionSmallSprites);
        // These sprites bring no palette of their own here and use the view's shared sprite
        // palette, which replaces the poles' one.
        screen.SetPalette(GetRaceViewPalette(kSpritePalette));
        for (int n = 0; n < 3; ++n)
            screen.BlitPaletted(650 + 28 * n, 336, kNumberIconSide, kNumberIconSide, kNumberIconSide,
                                small.at + kNumberIconsAt + n * 576);
        screen.BlitPaletted(650, 370, kMapDotSide, kMapDotSide, kMapDotSide, small.at + kMapDotAt);
        const SceneryPlace goal = g_RaceView.GetSceneryRegion(kRegionCourseLayout);
        // The goal post takes one byte per pixel and its palette follows directly, so the palette
        // begins width * height bytes into the region.
        screen.SetPalette(reinterpret_cast<const uint16_t*>(goal.at + kGoalPostWidth * kGoalPostHeight));
        screen.BlitPaletted(264, 480, kGoalPostWidth, kGoalPostHeight, kGoalPostWidth, goal.at);
        screen.SetPalette(nullptr);
        g_Display.InvalidateArea(0, 0, 800, 600);
    }
    test_support::ExpectPresentedMatchesGolden("course_scenery_strips");
}

TEST_F(SceneryPicture, TheCornerViewWithItsPiecesAndRunners) {
    // Racecourse 1 runs its turf with the direction flag set, racecourse 0 with it clear.
    for (bool direction : {true, false}) {
        Load(direction ? 1 : 0, direction);
        for (uint32_t i = 0; i < kMaxRunners; ++i) {
            g_RaceRunners[i] = RaceRunner{};
            // The remainders spread the looks over the field in a repeatable way: runner 0 gets
            // silks 2 and 9, runner 1 gets 7 and 12. Steps 5 and 3 share no factor with 13, so a
            // colour comes back only after 13 runners.
            g_RaceRunners[i].SetCoatGroup(static_cast<int32_t>(i % 5));
            g_RaceRunners[i].SetSilksColour1(static_cast<int32_t>((i * 5 + 2) % 13));
            g_RaceRunners[i].SetSilksColour2(static_cast<int32_t>((i * 3 + 9) % 13));
            // Spreads the field over brackets 0 to 7 in running order; the index is below
            // `kMaxRunners`, so the quotient stays below 8.
            g_Brackets[i] = static_cast<uint8_t>(i * 8 / kMaxRunners);
        }
        race_fixture::SpriteSet sprites;
        sprites.Paint(kMaxRunners, direction);
        // The painted sprites are lent to the drawing code, so `sprites` is declared outside the
        // drawing block and outlives it.
        sprites.Lend();
        g_ActorStage.directionSet = direction;
        g_ActorStage.lateCorner = true;
        // The window shows 800 pixels of a wider view. With the direction set it shows the part
        // from x 400 on, otherwise the left end.
        const int32_t pan = direction ? 400 : 0;
        {
            ScopedUpdateHold hold;
            Surface16 screen;
            screen.InitOnScreen(0, 0, 800, 600);
            screen.Blit16(-pan, 0, kCornerViewWidth, kCornerViewHeight, kCornerViewWidth, Pixels(kRegionCornerView));
            HorseActor runners[kMaxRunners];
            for (uint32_t i = 0; i < kMaxRunners; ++i) {
                runners[i].Reset(i);
                runners[i].SetMode(kActorCorner);
                // Places the field relative to the 3000 that `DrawCorner` is given below: runner 0
                // stands at 3040, runner 1 at 3084. The lanes jump about, 0, 70, 140, 40 and so
                // on, so neighbours do not run in one line.
                runners[i].position = 3000 + 40 + static_cast<int32_t>(i) * 44;
                runners[i].lane = static_cast<int32_t>((i * 7) % 17) * 10;
            }
            // The last argument picks the pass. Pass 0 goes below the corner pieces and pass 1
            // above them, so the order of these two loops and the pieces between them decides what
            // covers what.
            for (uint32_t i = 0; i < kMaxRunners; ++i) runners[i].DrawCorner(screen, 3000, Point{pan, 0}, 0);
            // The five pieces over the far runners, as the corner view draws them.
            struct Piece {
                int region;
                // In bytes from the start of the region. Parts 1 and 3 hold a second picture
                // behind the first one and its palette, hence 320 * 88 + `kPaletteBytes` for part
                // 1.
                uint32_t offset;
                int32_t base, y, w, h;
            } pieces[] = {
                {kRegionCornerPart1, 0, 880, 216, 320, 88},
                {kRegionCornerPart3, 0, 832, 216, 368, 88},
                {kRegionCornerPart2, 0, 808, 180, 392, 180},
                {kRegionCornerPart3, 368 * 88 + kPaletteBytes, 832, 180, 368, 36},
                {kRegionCornerPart1, 320 * 88 + kPaletteBytes, 880, 184, 320, 32},
            };
            for (const Piece& p : pieces) {
                const uint8_t* pixels = g_RaceView.GetSceneryRegion(p.region).at + p.offset;
                // Each piece is followed by its own palette, so it is set anew for every piece.
                screen.SetPalette(reinterpret_cast<const uint16_t*>(pixels + p.w * p.h));
                // `base` counts only with the direction set, when the pieces end at the right
                // edge: part 2 lands at 808 - 400 = 408 and its 392 pixels reach exactly 800. In
                // the mirrored view they start at x 0.
                screen.BlitPaletted((direction ? p.base : 0) - pan, p.y, p.w, p.h, p.w, pixels);
            }
            screen.SetPalette(nullptr);
            for (uint32_t i = 0; i < kMaxRunners; ++i) runners[i].DrawCorner(screen, 3000, Point{pan, 0}, 1);
            g_Display.InvalidateArea(0, 0, 800, 600);
        }
        // The stage is global, so its direction and late corner settings are put back to the
        // defaults before the next pass or test.
        g_ActorStage = ActorStage{};
        test_support::ExpectPresentedMatchesGolden(direction ? "course_scenery_corner" : "course_scenery_corner_mirrored");
    }
}

}  // namespace
