// The ranch scene behind the main screen: the layout look-ups, the notable-horse pictures and the
// horse figures on the pasture, placed and stepped on fixtures with a seeded random source.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "breeding/ranch_layout.h"
#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/ranch.h"
#include "database/entities/young_horse.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/numbers.h"
#include "framework/raster.h"
#include "game/game_flow.h"
#include "game/main_loop.h"
#include "game/main_screen.h"
#include "game/main_screen_panels.h"
#include "game/ranch_figures.h"
#include "game/start_up.h"
#include "game/title_menu.h"
#include "gamekit/base_window.h"
#include "gamekit/program_entry.h"
#include "media/media_names.h"
#include "media/picture_archive.h"
#include "media/sound.h"
#include "tests/game/program_reset.h"
#include "tests/support/golden.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using plat::null::NullPlatform;

// Checks the ranch scene from its tables up to the finished picture. The first two tests read the
// layout and picture tables without a game. The fixture's tests start a new game, clear the
// player's ranch of horses and move in a few foals with their dams; Place then lets the main
// screen set out its figures, which are counted, measured or compared with a stored picture. Two
// tests step or click a sprite of their own instead. The screen, the calendar and the random seed
// are global, so the seed is fixed and the screen closed around a test.
const fs::path kRanchSceneInstall(RZQQV_INSTALL_DIR);

// Compares field by field. Used with EXPECT_TRUE, a failure reports only false, not the two
// rectangles.
bool Same(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

TEST(RanchLayout, LookUpsKeepInsideTheirTables) {
    EXPECT_TRUE(Same(GetPastureRect(0), Rect{469, 77, 331, 193}));
    // A pasture may begin outside the screen: this one starts 41 pixels to the left of it.
    EXPECT_TRUE(Same(GetPastureRect(1), Rect{-41, 152, 378, 235}));
    // Layouts run from 0 to 13. Any index beyond, up to the largest unsigned value, gives the
    // whole 800 by 600 screen.
    EXPECT_TRUE(Same(GetPastureRect(14), Rect{0, 0, 800, 600}));
    EXPECT_TRUE(Same(GetPastureRect(0xFFFFFFFFu), Rect{0, 0, 800, 600}));
    EXPECT_TRUE(Same(GetSiteRect(0, 9), Rect{-30, 287, 570, 313}));
    EXPECT_EQ(GetLayoutSlotKind(0, 4), 2u);
    // Layout 13, site 10 is a real entry whose kind is 0. The two look-ups after it lie outside
    // the table and give 0 as well, so a 0 alone does not tell the cases apart.
    EXPECT_EQ(GetLayoutSlotKind(13, 10), 0u);
    EXPECT_EQ(GetLayoutSlotKind(14, 4), 0u);
    EXPECT_EQ(GetLayoutSlotKind(0, 11), 0u);
    // A layout outside the table still gives a usable entry, with site 1 at (0, 59).
    const LayoutEntry outside = GetLayoutEntry(20, 3);
    EXPECT_EQ(outside.x, 0);
    EXPECT_EQ(outside.y, 59);
    EXPECT_EQ(outside.site, 1u);
    EXPECT_EQ(GetLayoutEntry(10, 10).x, 278);
    // Every layout has one site of each kind 0-4 and six free building sites.
    for (uint32_t layout = 0; layout < kRanchLayoutCount; ++layout) {
        // The kind serves as the index here, so kinds must lie between 0 and 12.
        std::vector<int> kinds(13);
        for (uint32_t site = 0; site < kLayoutSiteCount; ++site) ++kinds[GetLayoutSlotKind(layout, site)];
        for (uint32_t kind = 0; kind <= 4; ++kind) EXPECT_EQ(kinds[kind], 1) << layout << " " << kind;
    }
}

TEST(RanchFigures, PicturesComeFromTheTablesOrTheFirstFigure) {
    // Group 2, action 3 and coat 10 are outside the tables and give 2008, which is also the
    // picture of the row with zeros throughout. The rows with 2187 and 2188 check the seam where
    // the pictures of kind 0, group 0 end and those of kind 1 begin.
    struct Case {
        int32_t kind;
        uint32_t group, coat, action, frame;
        int32_t picture;
    } cases[] = {
        {1, 1, 7, 2, 21, 2745}, {1, 2, 7, 2, 21, 2008}, {1, 0, 0, 3, 0, 2008}, {0, 0, 10, 0, 0, 2008},
        {0, 0, 0, 0, 0, 2008},  {0, 0, 3, 2, 24, 2187}, {0, 1, 5, 1, 0, 2393}, {1, 0, 2, 0, 0, 2188},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FigurePicture(c.kind, c.group, c.coat, c.action, c.frame), c.picture)
            << c.kind << " " << c.group << " " << c.coat << " " << c.action << " " << c.frame;
    // The count depends on kind and action. For kind 0, action 2 it is 25, so the last frame is
    // 24, the one used for picture 2187 above.
    EXPECT_EQ(FigureFrameCount(0, 2), 25u);
    EXPECT_EQ(FigureFrameCount(1, 0), 22u);
}

// Starts a test with an empty player's ranch and a fixed random sequence, so that the figures
// found later come from the horses the test moved in.
class RanchSceneTest : public testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kRanchSceneInstall / "RZQDATA1.RZQ")) GTEST_SKIP() << "the sample data set is not built";
        ForgetEarlierRun();
        platform_ = &StartedNewGame(kRanchSceneInstall.string());
        SetAutoAdvanceWeeks(0);
        // The seed is set after the game has started, so draws made during the start cannot shift
        // the sequence the tests see.
        SetRandomSeed(777);
        EmptyThePlayersRanch();
    }
    // Removes the figures before closing the screen, because Place puts them on the global screen
    // even where a test never builds it. This also runs after a skipped SetUp.
    void TearDown() override {
        g_MainScreen.RemoveFigures();
        g_MainScreen.Close(0);
        ForgetEarlierRun();
    }

    // Months count from 0, so 3 is April. The test gets the first week of that month in year 1.
    static void SetMonth(uint32_t month) {
        uint32_t period = 0, week = 0;
        CalendarToPeriod(month, 1, &period, &week);
        SetYearCounter(1);
        SetPeriodCounter(period);
        SetWeekCounter(week);
    }

    // Nobody lives at the player's ranch until a test puts horses there.
    static void EmptyThePlayersRanch() {
        // The horses are moved to the neighbouring ranch number rather than deleted, so their
        // records stay valid. kBroodmareNone is the end of the valid numbers.
        for (uint32_t m = 0; m < kBroodmareNone; ++m)
            if (GetBroodmareRanch(m) == kRanchPlayer) SetBroodmareRanch(m, kRanchPlayer - 1);
        for (uint32_t y = 0; y < kYoungHorseNone; ++y)
            if (GetYoungHorseKeptRanch(y) == kRanchPlayer) SetYoungHorseKeptRanch(y, kRanchPlayer - 1);
    }

    // Young horses made this year's foals and moved to the player's ranch with their dams (in
    // breeding) beside them.
    std::vector<uint16_t> YoungHorsesWithDams(uint32_t count) {
        std::vector<uint16_t> moved;
        // Has room for every young horse number, since the search below writes its results here
        // without being told a size.
        std::vector<uint16_t> ids(kYoungHorseNone + 1);
        std::vector<uint32_t> dams;
        const uint32_t n = FindYoungHorses(0, nullptr, ids.data());
        for (uint32_t i = 0; i < n && moved.size() < count; ++i) {
            const uint32_t dam = GetYoungHorseDam(ids[i]);
            // Skips foals without a recorded dam and foals whose dam was already used. Two foals
            // sharing a mare would break the tests that expect as many mares as foals.
            if (dam >= kBroodmareNone || std::find(dams.begin(), dams.end(), dam) != dams.end()) continue;
            SetYoungHorseKeptRanch(ids[i], kRanchPlayer);
            SetYoungHorseAge(ids[i], 0);   // this year's foals
            SetBroodmareRanch(dam, kRanchPlayer);
            // State 0 means the mare is in breeding; a test sets 1 to take her out of it.
            SetBroodmareBreedingState(dam, 0);
            dams.push_back(dam);
            moved.push_back(ids[i]);
        }
        // Fails when the data has too few suitable foals, or when another young horse was still at
        // the ranch.
        EXPECT_EQ(FindYoungHorsesOfRanch(0x84000000u, nullptr, nullptr, kRanchPlayer), count);
        return moved;
    }

    // How many figure slots of each sort are filled after a placing.
    struct Placed {
        int mares = 0, young = 0;
    };
    // Clears the old figures first, so that calling it again after a change of layout or month
    // counts just the new ones. An empty slot is a null pointer.
    static Placed Place() {
        g_MainScreen.RemoveFigures();
        g_MainScreen.PlaceRanchHorses();
        Placed p;
        for (int32_t i = 0; i < kRanchFigureSlots; ++i) {
            p.mares += g_MainScreen.broodmares[i] != nullptr;
            p.young += g_MainScreen.youngHorses[i] != nullptr;
        }
        return p;
    }

    NullPlatform* platform_ = nullptr;
};

TEST_F(RanchSceneTest, TheRanchLayoutDecidesTheFigureSizeAndWhereTheBasicFacilitiesStand) {
    // backRow is the exact value the query returns, 1 or 0. Of these layouts only layout 1 has its
    // pasture outside the first slot group.
    struct Case {
        uint32_t layout;
        int backRow;
    } cases[] = {{0, 1}, {1, 0}, {2, 1}, {4, 1}};
    for (const Case& c : cases) {
        SetRanchLayout(kRanchPlayer, c.layout);
        EXPECT_EQ(IsPastureInFirstSlotGroup(kRanchPlayer), c.backRow) << c.layout;
    }
    for (uint32_t layout = 0; layout < kRanchLayoutCount; ++layout) {
        SCOPED_TRACE(layout);
        // The sites are emptied before the assignment, so a facility left from the previous layout
        // cannot be taken for one of this layout.
        for (uint32_t site = 0; site < kLayoutSiteCount; ++site) SetRanchSlotFacility(kRanchPlayer, site, 0);
        AssignLayoutFacilitySlots(kRanchPlayer, static_cast<int32_t>(layout));
        for (uint32_t site = 0; site < kLayoutSiteCount; ++site) {
            const uint32_t kind = GetLayoutSlotKind(layout, site);
            // A basic facility's number is its kind plus one: kind 2 is stored as 3. Sites of a
            // higher kind are free building sites and stay 0.
            EXPECT_EQ(GetRanchSlotFacility(kRanchPlayer, site), kind <= 4 ? kind + 1 : 0u) << site;
        }
    }
    // -1 takes the ranch's own layout; a layout above 13 changes nothing.
    SetRanchLayout(kRanchPlayer, 3);
    for (uint32_t site = 0; site < kLayoutSiteCount; ++site) SetRanchSlotFacility(kRanchPlayer, site, 0);
    // Layout 14 does not exist, so the emptied sites stay empty.
    AssignLayoutFacilitySlots(kRanchPlayer, 14);
    for (uint32_t site = 0; site < kLayoutSiteCount; ++site) EXPECT_EQ(GetRanchSlotFacility(kRanchPlayer, site), 0u);
    AssignLayoutFacilitySlots(kRanchPlayer, -1);
    // Layout 3 was set on the ranch and -1 uses it: its site of kind 2 now holds facility 3.
    EXPECT_EQ(GetRanchSlotFacility(kRanchPlayer, FindLayoutSite(3, 2)), 3u);
}

TEST_F(RanchSceneTest, ThePastureShowsNoMoreGroupsThanTheFacilityAndTheLayoutAllow) {
    // Four pairs are one more than the largest expected group count, so the limit comes from the
    // facility or the layout and not from a lack of horses.
    const std::vector<uint16_t> young = YoungHorsesWithDams(4);
    ASSERT_EQ(young.size(), 4u);
    SetMonth(3);
    // The smaller of two limits holds. On layout 0 the facility values 0, 1 and 3 allow 1, 2 and 3
    // groups; with facility 3, layouts 2 and 5 allow one group, 7 allows two, and 8 and 13 none.
    struct Case {
        uint32_t layout, facilityA;
        int groups;
    } cases[] = {
        {0, 0, 1}, {0, 1, 2}, {0, 3, 3}, {1, 5, 3}, {2, 3, 1}, {5, 3, 1}, {7, 3, 2}, {8, 3, 0}, {13, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << " facility " << c.facilityA);
        SetRanchLayout(kRanchPlayer, c.layout);
        SetRanchFacilityA(kRanchPlayer, c.facilityA);
        const Placed p = Place();
        EXPECT_EQ(p.young, c.groups);
        EXPECT_EQ(p.mares, c.groups);
    }
    // Each young horse stands 12 right and 4 below its dam.
    SetRanchLayout(kRanchPlayer, 0);
    SetRanchFacilityA(kRanchPlayer, 3);
    Place();
    const Rect pasture = GetPastureRect(0);
    // Offsets from the pasture's corner. Layout 0 has its corner at (469, 77), so the first mare
    // stands at (709, 177) and her foal at (721, 181).
    const Point points[3] = {{240, 100}, {196, 80}, {150, 96}};
    for (int i = 0; i < 3; ++i) {
        const BroodmareSprite& mare = *g_MainScreen.broodmares[i];
        const YoungHorseSprite& foal = *g_MainScreen.youngHorses[i];
        EXPECT_EQ(mare.place.x, pasture.x + points[i].x) << i;
        EXPECT_EQ(mare.place.y, pasture.y + points[i].y) << i;
        EXPECT_EQ(foal.place.x, mare.place.x + 12) << i;
        EXPECT_EQ(foal.place.y, mare.place.y + 4) << i;
        // A mare and her foal share the same slot index in the two arrays.
        EXPECT_EQ(GetYoungHorseDam(foal.horse), mare.horse) << i;
        EXPECT_EQ(foal.group, 1u);   // the pasture of layout 0 lies in the back row
        EXPECT_NE(std::find(young.begin(), young.end(), foal.horse), young.end());
    }
}

TEST_F(RanchSceneTest, AYoungHorseWhoseDamLeftBreedingOrLivesElsewhereStandsAlone) {
    const std::vector<uint16_t> young = YoungHorsesWithDams(2);
    ASSERT_EQ(young.size(), 2u);
    SetMonth(8);
    SetRanchLayout(kRanchPlayer, 0);
    SetRanchFacilityA(kRanchPlayer, 3);
    // The first dam stays at the ranch but leaves breeding; the second stays in breeding but moves
    // away. Either is enough to keep her off the pasture, while her foal is still shown.
    SetBroodmareBreedingState(GetYoungHorseDam(young[0]), 1);
    SetBroodmareRanch(GetYoungHorseDam(young[1]), kRanchPlayer + 1);
    const Placed p = Place();
    EXPECT_EQ(p.young, 2);
    EXPECT_EQ(p.mares, 0);
}

TEST_F(RanchSceneTest, FromJanuaryToMarchOnlyBroodmaresAndWithAutomaticAdvanceNobody) {
    YoungHorsesWithDams(3);
    SetRanchLayout(kRanchPlayer, 0);
    // Facility 1 on layout 0 allows two groups, so two of the three mares appear in March and no
    // foal.
    SetRanchFacilityA(kRanchPlayer, 1);
    SetMonth(2);
    Placed p = Place();
    EXPECT_EQ(p.young, 0);
    EXPECT_EQ(p.mares, 2);
    SetMonth(3);
    // April would show foals too, so the empty pasture comes from the automatic advance alone.
    SetAutoAdvanceWeeks(4);
    p = Place();
    EXPECT_EQ(p.young + p.mares, 0);
}

TEST_F(RanchSceneTest, AFigureStepsEveryHundredMillisecondsAndChoosesAnewAfterItsLoop) {
    // The sprite is made on its own, outside the main screen, and gets its ticks by hand.
    YoungHorseSprite foal(0, 0, Point{100, 100});
    InputEvent tick;
    tick.type = kEventTick;
    tick.time = 5000;
    foal.OnTick(tick);   // the clock starts
    // Exactly 100 ms after the clock started is not yet enough; the step comes at 5101, once more
    // than 100 ms have passed.
    tick.time = 5100;
    foal.OnTick(tick);
    EXPECT_EQ(foal.frame, 0u);
    tick.time = 5101;
    foal.OnTick(tick);
    EXPECT_EQ(foal.frame, 1u);
    EXPECT_EQ(foal.action, 1u);
    // At the end of the loop the counter starts again with a new action, and nothing is drawn.
    foal.frame = FigureFrameCount(1, foal.action);
    std::vector<uint16_t> before(64 * 64), after(64 * 64);
    foal.ReadPixels(0, 0, 64, 64, before.data());
    // 5300 lies 199 ms after the last step, so this tick is due. It picks an action from 0 to 2,
    // and the equal pixels show that the old picture stays until the next step.
    tick.time = 5300;
    foal.OnTick(tick);
    foal.ReadPixels(0, 0, 64, 64, after.data());
    EXPECT_EQ(foal.frame, 0u);
    EXPECT_LE(foal.action, 2u);
    EXPECT_EQ(before, after);
    // The screen does not know this sprite, so TearDown cannot remove it and its region is
    // released here.
    g_Display.ReleaseRegion(&foal.region);
}

TEST_F(RanchSceneTest, AClickedBroodmareNeighsOnChannelThreeOnlyWhileItIsSilent) {
    BroodmareSprite mare(0, 0, Point{100, 100});
    // Draws the first picture; before it there would be no body to search for or click on.
    mare.Step();
    // An opaque pixel of the drawn mare, and her see-through corner.
    Point body{-1, -1};
    std::vector<uint16_t> pixels(64 * 64);
    mare.ReadPixels(0, 0, 64, 64, pixels.data());
    // Pixel i is column i % 64 of row i / 64, so i = 1430 is the point (22, 22). Columns and rows
    // up to 20 are passed over to keep away from the corner used as the see-through spot.
    for (int i = 0; i < 64 * 64 && body.x < 0; ++i)
        if (pixels[i] != 0 && i % 64 > 20 && i / 64 > 20) body = Point{i % 64, i / 64};
    // Without a body pixel the point would stay (-1, -1) and the clicks below would miss the mare.
    ASSERT_GE(body.x, 0);
    ASSERT_EQ(pixels[0], 0);
    // Turns a point of the picture into a screen position by adding the sprite's place at (100,
    // 100).
    auto click = [&](Point at) {
        InputEvent e;
        e.type = kEventLeftButton;
        e.pos = Point{100 + at.x, 100 + at.y};
        return mare.OnLeftButton(e);
    };
    // Collects the lines for started waves from the platform's log, in the order they were played.
    auto neighs = [&] {
        std::vector<std::string> lines;
        for (const std::string& l : platform_->shared.log)
            if (l.rfind("wave|play|", 0) == 0) lines.push_back(l);
        return lines;
    };
    // An unchanged seed proves that the click on the see-through corner made no random draw, not
    // merely that no sound followed.
    const uint32_t seed = GetRandomSeed();
    EXPECT_EQ(click(Point{0, 0}), 0);
    EXPECT_EQ(GetRandomSeed(), seed);   // a click beside her draws nothing
    const size_t before = neighs().size();
    // The return value is 0 for a hit just as for a miss, so the caller cannot tell from it
    // whether she was struck.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(click(body), 0);   // the click goes on to the screen
    const std::vector<std::string> after = neighs();
    // One neigh, one of waves 85-93, on channel 3: the later clicks found it still sounding.
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_TRUE(IsWavePlaying(3));
    bool known = false;
    for (int wave = 85; wave <= 93; ++wave) {
        std::string name = WaveFileName(wave);
        // Tests whether the log line ends with the file name. The length is compared first,
        // because the subtraction would wrap around for a line shorter than the name.
        if (after.back().size() >= name.size() && after.back().compare(after.back().size() - name.size(), name.size(), name) == 0)
            known = true;
    }
    EXPECT_TRUE(known) << after.back();
    g_Display.ReleaseRegion(&mare.region);
}

TEST_F(RanchSceneTest, TheMainScreenInAprilAndWithNotableHappeningsLooksAsDrawn) {
    YoungHorsesWithDams(3);
    SetMonth(3);
    SetRanchLayout(kRanchPlayer, 0);
    SetRanchFacilityA(kRanchPlayer, 3);
    g_MainScreen.Build(1, -1);
    test_support::ExpectPresentedMatchesGolden("main_screen_april_pasture");
    // The screen is closed before the layout and the flags change, so the second picture comes
    // from a new build.
    g_MainScreen.Close(0);
    SetRanchLayout(kRanchPlayer, 5);
    SetNotableHorseFlag(3, 1);
    SetNotableHorseFlag(5, 1);
    g_MainScreen.Build(1, -1);
    test_support::ExpectPresentedMatchesGolden("main_screen_notable_layout5");
}

// Under automatic advance the new images of the screen and its panels are not cleared before
// they are painted: whatever images they are handed (here freed ones full of another colour),
// they end up as cleared ones would, with the scene kept, read anew or missing altogether.
TEST_F(RanchSceneTest, UnderAutomaticAdvanceTheScreensImageEndsAsAClearedOneWould) {
    SetMonth(5);
    SetRanchLayout(kRanchPlayer, 0);
    // The screen's image and its panels' after one another.
    const auto image = [] {
        MainScreen& m = g_MainScreen;
        std::vector<uint16_t> all;
        // The order of the list is fixed, so two results can be compared pixel by pixel. A panel
        // of a different size would shift everything after it and show up as a difference.
        for (const Widget* w : std::initializer_list<const Widget*>{&m, m.status, m.commands, m.lists, m.visits,
                                                                     m.endTurn, m.horses, m.system}) {
            const DisplayRegion& r = w->region;
            all.insert(all.end(), r.pixels, r.pixels + static_cast<size_t>(r.imageW) * r.imageH);
        }
        return all;
    };
    // Kept uses the scene remembered from the build just before, ReadAnew clears that memory
    // first, and Missing has no archives to read from.
    enum class Scene { Kept, ReadAnew, Missing };
    for (const Scene scene : {Scene::Kept, Scene::ReadAnew, Scene::Missing}) {
        SCOPED_TRACE(static_cast<int>(scene));
        // Missing must stay the last case, because the archives are opened again only after the
        // loop.
        if (scene == Scene::Missing) CloseKeyedArchives();
        SetAutoAdvanceWeeks(0);
        g_MainScreen.Build(0, -1);
        // The reference is built with the automatic advance off, when the new images are cleared
        // before painting.
        const std::vector<uint16_t> want = image();
        g_MainScreen.Close(0);
        SetAutoAdvanceWeeks(4);
        if (scene == Scene::ReadAnew) g_RanchPictureMemo.Clear();
        {
            // These widgets are filled with one colour and destroyed at the end of the block, so
            // the next build can be handed their images with that colour still in them.
            std::vector<std::unique_ptr<Widget>> used;
            // The sizes of the screen and of three panels large enough to be handed freed images.
            const Point sizes[] = {{800, 600}, {296, 232}, {260, 648}, {208, 392}};
            for (const Point size : sizes) {
                used.push_back(std::make_unique<Widget>(kMainWindowId, static_cast<uint16_t>(300 + used.size()),
                                                        kWidgetNoRaise, 0, 0, size.x, size.y, 0));
                used.back()->DrawBox(0, 0, size.x, size.y, 0, kRasterCopy, 0x7C1F);
            }
        }
        g_Display.HoldUpdates(0);
        g_MainScreen.Build(0, -1);
        g_Display.HoldUpdates(1);
        // Without an image there would be no pixels to read, so the test stops here instead of
        // comparing.
        ASSERT_TRUE(g_MainScreen.HasImage());
        EXPECT_EQ(image(), want);
        g_MainScreen.Close(0);
    }
    // The archives are global and were closed for the last case; later tests need them open.
    OpenKeyedArchives();
}

}  // namespace
