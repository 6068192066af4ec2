// The owner information window over the generated world: the favourite coat, the pie charts drawn
// off screen, the reputation's stars, the bottom row by the flag word, the page tabs, the name
// command, the visit, what the player's owner and the partner club leave out, and golden pictures
// of both pages.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "gamekit/buttons.h"
#include "gamekit/screen_buttons.h"
#include "info/owner_panels.h"
#include "info/owner_window.h"
#include "info/person_panels.h"
#include "info/window_hooks.h"
#include "tests/info/info_world_fixture.h"
#include "tests/support/screen_ground.h"

namespace {

constexpr uint32_t kOwnerTestPlayer = 56, kOwnerTestClub = 57;

// The pixels of a rectangle of a widget's image, row by row.
std::vector<uint16_t> OwnerArea(Widget& w, const Rect& r) {
    std::vector<uint16_t> out(static_cast<size_t>(r.w) * r.h);
    w.ReadPixels(r.x, r.y, r.w, r.h, out.data());
    return out;
}

// The pie pixel at `degrees` clockwise from twelve o'clock, `radius` from the centre, of chart 0
// (upper square) or 1.
uint16_t PiePixel(const std::vector<uint16_t>& block, int chart, double degrees, double radius) {
    const double a = (degrees - 90) * 3.141592653589793 / 180;
    const int x = static_cast<int>(72 + radius * std::cos(a));
    const int y = static_cast<int>(72 + radius * std::sin(a)) + chart * kOwnerPieSide;
    return block[static_cast<size_t>(y) * kOwnerPieSide + x];
}

class OwnerWindowTest : public info_test::InfoWindowTest {
public:
    void SetUp() override {
        InfoWindowTest::SetUp();
        savedHooks_ = g_WindowHooks;
    }
    void TearDown() override {
        g_WindowHooks = savedHooks_;
        InfoWindowTest::TearDown();
    }
    // An ordinary owner the player knows (rated, not the player, the club or a registered one).
    static uint32_t RatedOwner() {
        for (uint32_t o = 0; o < 48; ++o)
            if (GetOwnerRating(o) != 0) return o;
        SetOwnerRating(3, 60);
        return 3;
    }
    // The hooks the binary installed, given back after each test.
    WindowHooks savedHooks_{};
    static uint32_t UnratedOwner() {
        for (uint32_t o = 0; o < 48; ++o)
            if (GetOwnerRating(o) == 0) return o;
        SetOwnerRating(4, 0);
        return 4;
    }
};

TEST_F(OwnerWindowTest, TheFavouriteCoatIsTheOneSettingAt2) {
    struct Case {
        uint32_t s1, s2, s3, s4;
        const char* name;
    };
    const uint32_t o = RatedOwner();
    for (const Case& c : {Case{0, 2, 0, 0, "鹿毛"}, Case{2, 0, 2, 0, ""}, Case{1, 1, 1, 2, "芦毛"},
                          Case{2, 1, 0, 1, "栗毛・栃栗毛"}, Case{0, 0, 0, 0, ""}}) {
        SetOwnerSetting01(o, c.s1);
        SetOwnerSetting02(o, c.s2);
        SetOwnerSetting03(o, c.s3);
        SetOwnerSetting04(o, c.s4);
        EXPECT_STREQ(GetFavouriteCoatName(o), c.name) << c.s1 << c.s2 << c.s3 << c.s4;
    }
}

TEST_F(OwnerWindowTest, PieChartsSliceByTheirParametersFromTwelveOClockClockwise) {
    const uint32_t o = RatedOwner();
    std::vector<uint16_t> block(kOwnerPieSide * kOwnerPieSide * 2);
    // All zero: five equal slices of 72 degrees, the first colour at twelve o'clock; chart B's
    // four parameters all zero too: quarters.
    for (uint32_t n = 1; n <= 14; ++n) SetOwnerParam(o, n, 0);
    DrawOwnerPieCharts(o, block.data());
    const uint16_t sliceA[5] = {0x035F, 0x7FE0, 0x7C10, 0x281F, 0x02C2};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(PiePixel(block, 0, 72 * i + 36, 40), sliceA[i]) << "slice " << i;
        EXPECT_EQ(PiePixel(block, 0, 72 * i + 6, 60), sliceA[i]) << "start of slice " << i;
    }
    EXPECT_EQ(PiePixel(block, 0, 1, 70), 0x035F);
    const uint16_t sliceB[4] = {0x01FF, 0x57E0, 0x7E00, 0x7C00};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(PiePixel(block, 1, 90 * i + 45, 50), sliceB[i]) << "quarter " << i;
    // Outside the disc the block stays clear.
    EXPECT_EQ(block[2 * kOwnerPieSide + 2], 0);
    EXPECT_EQ(block[(kOwnerPieSide + 141) * kOwnerPieSide + 141], 0);

    // One parameter alone fills its chart with its colour.
    SetOwnerParam(o, 12, 7);
    SetOwnerParam(o, 4, 3);
    DrawOwnerPieCharts(o, block.data());
    for (double degrees : {10.0, 100.0, 200.0, 300.0, 355.0}) {
        EXPECT_EQ(PiePixel(block, 0, degrees, 50), 0x7C10) << degrees;
        EXPECT_EQ(PiePixel(block, 1, degrees, 50), 0x7C00) << degrees;
    }
}

TEST(OwnerStars, OneStarForEveryFull2500PointsUpTo20) {
    struct Case {
        uint32_t reputation;
        int32_t stars;
    };
    for (const Case& c : {Case{0, 0}, Case{2499, 0}, Case{2500, 1}, Case{12600, 5}, Case{50000, 20}, Case{90000, 20}})
        EXPECT_EQ(CountReputationStars(c.reputation), c.stars) << c.reputation;
}

TEST_F(OwnerWindowTest, TheBottomRowStandsByTheFlagWord) {
    const uint32_t o = RatedOwner();
    struct Case {
        uint32_t flags;
        int32_t visitX, markX, nameX;
        bool visitActive, nameActive;
    };
    for (const Case& c : {Case{15, 638, 562, 562, true, false}, Case{33, 638, 638, 638, false, true},
                          Case{0x1F, 638, 562, 486, true, false}}) {
        OwnerInfoWindow w;
        w.Build(o, c.flags, 1, 0, 0, 0, 0);
        EXPECT_EQ(w.close->place.x, 714) << c.flags;
        EXPECT_EQ(w.visit->place.x, c.visitX) << c.flags;
        EXPECT_EQ(w.mark->place.x, c.markX) << c.flags;
        EXPECT_EQ(w.nameButton->place.x, c.nameX) << c.flags;
        EXPECT_EQ(w.visit->active != 0, c.visitActive) << c.flags;
        EXPECT_EQ(w.nameButton->active != 0, c.nameActive) << c.flags;
        w.Hide();
    }
    // Neither the player, the club nor an owner the player does not know is visited.
    for (uint32_t other : {kOwnerTestPlayer, kOwnerTestClub, UnratedOwner()}) {
        OwnerInfoWindow w;
        w.Build(other, 15, 1, 0, 0, 0, 0);
        EXPECT_EQ(w.visit->active, 0) << other;
        w.Hide();
    }
}

TEST_F(OwnerWindowTest, TheTabsSwitchThePagesOnceAndKeepOneLatched) {
    const uint32_t o = RatedOwner();
    OwnerInfoWindow w;
    w.Build(o, 15, 1, 0, 0, 0, 0);
    RunFor(1500);
    const auto childOf = [&w](Widget* p) { return p->owner == &w; };
    const auto latched = [&w](int i) { return w.tabs->buttons[i]->IsPressed() != 0; };
    EXPECT_TRUE(latched(0));
    EXPECT_FALSE(latched(1));
    for (int click = 0; click < 2; ++click) {
        ClickAt(696 + 23 + 32, 287 + 142 + 28, 20);
        RunFor(1500);
        EXPECT_EQ(w.page, 0u) << click;
        EXPECT_EQ(w.ownerPortrait->pageFlag, 0u);
        EXPECT_TRUE(childOf(w.profile));
        EXPECT_FALSE(childOf(w.rank));
        for (size_t i = 1; i < w.panels.size(); ++i) EXPECT_FALSE(childOf(w.panels[i])) << i;
        EXPECT_TRUE(childOf(w.panels[0]));   // the name stays
        EXPECT_FALSE(latched(0));
        EXPECT_TRUE(latched(1));
    }
    // Paging keeps the page; the basic tab brings the four panels back.
    w.Build(UnratedOwner(), 15, 1, 0, 1, 0, 0);
    EXPECT_EQ(w.page, 0u);
    EXPECT_EQ(w.profile->entityId, UnratedOwner());
    ClickAt(696 + 23 + 32, 287 + 86 + 28, 20);
    RunFor(1500);
    EXPECT_EQ(w.page, 1u);
    EXPECT_TRUE(childOf(w.rank));
    EXPECT_FALSE(childOf(w.profile));
    EXPECT_TRUE(latched(0));
    w.Hide();
}

TEST_F(OwnerWindowTest, TheNameCommandRenamesAndRepaintsTheNameAtOnce) {
    static uint32_t renamed = 0;
    renamed = kOwnerCount;
    g_WindowHooks.runNameChangeMenu = [](uint32_t owner) {
        renamed = owner;
        SetOwnerAlias(owner, "新しい冠名会");
    };
    const uint32_t o = RatedOwner();
    SetOwnerAlias(o, "");
    OwnerInfoWindow w;
    w.Build(o, 33, 1, 0, 0, 0, 0);
    RunFor(1500);
    const Rect nameArea{24, 8, 260, 28};
    const std::vector<uint16_t> before = OwnerArea(*w.panels[0], nameArea);
    ClickAt(638 + 32, 528 + 36, 20);
    RunFor(1500);
    EXPECT_EQ(renamed, o);
    EXPECT_NE(OwnerArea(*w.panels[0], nameArea), before);
    w.Hide();
}

TEST_F(OwnerWindowTest, TheVisitEndsTheBrowseOnARatedOwnerWithItsPosition) {
    uint16_t ids[] = {static_cast<uint16_t>(UnratedOwner()), static_cast<uint16_t>(RatedOwner())};
    int32_t index = 1;
    ClickAt(638 + 32, 528 + 36, 1500);
    EXPECT_EQ(BrowseOwnerInfo(2, &index, ids, 15, 1, 0, nullptr, 0, 0), kInfoVisit);
    EXPECT_EQ(index, 1);
    // Shown alone, the mark button (left of the close) picks and ends the window.
    ClickAt(638 + 32, 528 + 36, 1500);
    EXPECT_EQ(ShowOwnerInfo(RatedOwner(), 0x11, 1, 0, nullptr), kInfoMarked);
}

TEST_F(OwnerWindowTest, ThePlayerShowsNoGaugeAndItsNumberOnTheProfilePage) {
    OwnerInfoWindow w;
    w.Build(kOwnerTestPlayer, 15, 1, 0, 0, 0, 0);
    RunFor(1500);
    const Rect gaugeRow{32, 218, 230, 40};
    const auto seen = [&](uint32_t owner, uint32_t rating, uint32_t page) {
        SetOwnerRating(owner, rating);
        w.ownerPortrait->pageFlag = page;
        w.ownerPortrait->SetPerson(owner, 0);
        return OwnerArea(*w.ownerPortrait, gaugeRow);
    };
    EXPECT_EQ(seen(kOwnerTestPlayer, 10, 1), seen(kOwnerTestPlayer, 90, 1));
    EXPECT_NE(seen(kOwnerTestPlayer, 10, 1), seen(kOwnerTestPlayer, 10, 0));
    // The club shows neither gauge nor number.
    EXPECT_EQ(seen(kOwnerTestClub, 10, 1), seen(kOwnerTestClub, 90, 0));
    const uint32_t o = RatedOwner();
    EXPECT_NE(seen(o, 10, 1), seen(o, 90, 1));
    w.Hide();
}

TEST_F(OwnerWindowTest, TheProfileShowsOnlyItsBackgroundForStrangersAndDashesForTheClub) {
    const uint32_t stranger = UnratedOwner(), rated = RatedOwner();
    SetOwnerParam(rated, 9, 6);
    // The club is drawn once the player knows it, as any owner.
    SetOwnerRating(kOwnerTestClub, 50);
    OwnerProfilePanel panel(stranger);
    panel.Show();
    const Rect iconRow{80, 32, 160, 16}, words{544, 376, 120, 76}, trainers{472, 304, 220, 36};
    const auto seen = [&](uint32_t owner, const Rect& r) {
        panel.SetId(owner);
        return OwnerArea(panel, r);
    };
    const std::vector<uint16_t> bareRow = seen(stranger, iconRow), bareWords = seen(stranger, words);
    const std::vector<uint16_t> bareTrainers = seen(stranger, trainers);
    EXPECT_NE(seen(rated, iconRow), bareRow);
    EXPECT_EQ(seen(kOwnerTestClub, iconRow), bareRow);
    EXPECT_NE(seen(kOwnerTestClub, words), bareWords);
    EXPECT_NE(seen(kOwnerTestClub, trainers), bareTrainers);
    // The club's dashes are not the words of an owner.
    EXPECT_NE(seen(kOwnerTestClub, words), seen(rated, words));
    panel.Hide();
}

// ---- Pictures ---------------------------------------------------------------------------------------------

TEST_F(OwnerWindowTest, BothPagesOfAnOwnerLookAsDrawn) {
    const uint32_t o = RatedOwner();
    SetOwnerReputation(o, 12600);
    SetOwnerAlias(o, "青嵐");
    for (uint32_t i = 0; i < 5; ++i) SetOwnerRankHistory(o, i, 3 * i + 1);
    for (uint32_t n = 1; n <= 28; ++n) SetOwnerParam(o, n, (n * 3) % 11);
    SetOwnerSetting01(o, 0);
    SetOwnerSetting02(o, 2);
    SetOwnerSetting03(o, 1);
    SetOwnerSetting04(o, 0);
    const test_support::BusyGround ground;
    OwnerInfoWindow w;
    w.Build(o, 15, 1, 0, 0, 0, 0);
    RunFor(1500);
    ExpectGolden("owner_window_basic");
    ClickAt(696 + 23 + 32, 287 + 142 + 28, 20);
    RunFor(1500);
    ExpectGolden("owner_window_profile");
    w.Hide();
}

}  // namespace
