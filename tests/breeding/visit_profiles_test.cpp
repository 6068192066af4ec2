// The breeder, owner and trainer visits over the generated world, with the drawn ranch the breeding
// layer hands the breeder's screen: which best-horse panels a ranch shows, the breeder's buttons in
// the first weeks, the order of the best horses, the leave and the right click, the young-horse
// pick ended by a purchase, and golden pictures of a farm, an owner and a trainer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "breeding/ranch_view.h"
#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/entities/owner.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/storage/static_objects.h"
#include "database/entities/trainer.h"
#include "honours/visit_profiles.h"
#include "info/info_panels.h"
#include "info/window_hooks.h"
#include "tests/info/info_world_fixture.h"
#include "tests/support/scripted_player.h"

namespace {

constexpr uint32_t kVisitKeptInAreas = 0x80000000u, kVisitDetailedHorses = 0xB0000000u;
constexpr Point kVisitLeave{714 + 32, 528 + 36};

class VisitProfileTest : public info_test::InfoWindowTest {
public:
    void SetUp() override {
        InfoWindowTest::SetUp();
        savedHooks_ = g_WindowHooks;
        if (g_ListHeap.GetData() == nullptr) { ASSERT_EQ(g_ListHeap.Init(kListHeapBytes), 1); }
        g_WindowHooks.drawRanchView = DrawRanchView;
        savedYear_ = GetYear();
        savedPeriod_ = GetPeriod();
        savedWeek_ = GetWeekOfPeriod();
        SetYearCounter(1);
    }
    void TearDown() override {
        // The date lives in the game state, which loading the databases leaves alone: later tests
        // of the binary rank horses by age and must see the date they started with.
        SetYearCounter(savedYear_);
        SetPeriodCounter(savedPeriod_);
        SetWeekCounter(savedWeek_);
        g_WindowHooks = savedHooks_;
        InfoWindowTest::TearDown();
    }
    // A detailed ranch with (or without) stallions kept there, given the suffix kind.
    static uint32_t RanchWithStallions(bool stallions, uint32_t suffix) {
        for (uint32_t r = 0; r < 48; ++r) {
            if (IsPlayerRanch(r)) continue;
            if ((FindStallionsOfRanchNoFilter(kVisitKeptInAreas, nullptr, r) != 0) != stallions) continue;
            if (FindBroodmaresOfRanchNoFilter(kVisitKeptInAreas, nullptr, r) < 2) continue;
            SetRanchSuffix(r, suffix);
            return r;
        }
        return kRanchCount;
    }
    // The owner's detailed racehorses.
    static std::vector<uint16_t> HorsesOf(uint32_t owner) {
        std::vector<uint16_t> ids(10001);
        ids.resize(FindRacehorsesOfOwnerNoFilter(kVisitDetailedHorses, ids.data(), owner));
        return ids;
    }
    static uint32_t OwnerWithHorses(size_t atLeast) {
        for (uint32_t o = 0; o < 48; ++o)
            if (HorsesOf(o).size() >= atLeast) return o;
        return kOwnerCount;
    }
    // The hooks the binary installed, given back after each test.
    WindowHooks savedHooks_{};
    uint32_t savedYear_ = 0, savedPeriod_ = 0, savedWeek_ = 0;
    static const RankedHorseListPanel* Best(DialogWindow* w) { return dynamic_cast<RankedHorseListPanel*>(w); }
    // Puts the calendar in week `week` of month index `month`.
    static void SetCalendarWeek(uint32_t month, uint32_t week) {
        for (uint32_t p = 0; p < 13; ++p)
            for (uint32_t w = 0; w < 4; ++w) {
                SetPeriodCounter(p);
                SetWeekCounter(w);
                if (GetCalendarMonth() == month && GetCalendarWeek() == week) return;
            }
        ADD_FAILURE() << "no week " << week << " in month " << month;
    }
};

TEST_F(VisitProfileTest, AStudShowsItsStallionsAFarmItsMaresOnTopWithoutStallionsAndAPlainRanchNeither) {
    struct Case {
        const char* what;
        bool stallions;
        uint32_t suffix;
        int32_t stallionRow, mareRow;   // -1: no panel
    };
    for (const Case& c : {Case{"stud", true, 3, 8, -1}, Case{"stud without stallions", false, 4, 8, -1},
                          Case{"farm", true, 1, 8, 88}, Case{"farm without stallions", false, 2, -1, 8},
                          Case{"no suffix kind", true, 0, -1, -1}}) {
        const uint32_t ranch = RanchWithStallions(c.stallions, c.suffix);
        ASSERT_LT(ranch, kRanchCount) << c.what;
        BreederProfileScreen screen;
        screen.Build(ranch);
        int32_t stallionRow = -1, mareRow = -1;
        for (DialogWindow* w : {screen.first, screen.second}) {
            const RankedHorseListPanel* p = Best(w);
            if (!p) continue;
            (p->kind == BestHorseKind::FarmStallions ? stallionRow : mareRow) = p->row;
        }
        EXPECT_EQ(stallionRow, c.stallionRow) << c.what;
        EXPECT_EQ(mareRow, c.mareRow) << c.what;
        screen.Hide();
    }
}

TEST_F(VisitProfileTest, TheBreedersButtonsComeOnlyFromFebruarysSecondWeekOfTheFirstYear) {
    const uint32_t ranch = RanchWithStallions(true, 1);
    struct Case {
        uint32_t year, month, week;
        bool available;
    };
    for (const Case& c : {Case{0, 0, 0, false}, Case{0, 1, 0, false}, Case{0, 1, 1, true}, Case{1, 0, 0, true}}) {
        SetYearCounter(c.year);
        SetCalendarWeek(c.month, c.week);
        test_support::ScriptedDialogue script;
        ScopedDialogue scope(script);
        BreederProfileScreen screen;
        screen.Build(ranch);
        RunFor(500);
        EXPECT_EQ(screen.summary->available, c.available) << c.month << "/" << c.week;
        EXPECT_EQ(screen.summary->buttons[0] != nullptr, c.available);
        // A click where the first button stands browses only when the button is there.
        int browsed = 0;
        static int* counter = nullptr;
        counter = &browsed;
        g_WindowHooks.browseStallionsFromList = [](uint32_t, uint16_t*, uint32_t) { ++*counter; };
        ClickAt(680 + 18 + 44, 343 + 13 + 24, 20);
        RunFor(1500);
        EXPECT_EQ(browsed, c.available ? 1 : 0) << c.year << " " << c.month << "/" << c.week;
        screen.Hide();
    }
}

TEST_F(VisitProfileTest, AnOwnersOldHorsesSortAfterEveryEarningHorseAndEqualKeysKeepTheirOrder) {
    const uint32_t owner = OwnerWithHorses(4);
    ASSERT_LT(owner, kOwnerCount);
    const std::vector<uint16_t> horses = HorsesOf(owner);
    for (uint16_t h : horses) SetHorseTotalEarnings(h, 0);
    const auto set = [](uint16_t h, uint32_t age, uint32_t earnings) {
        SetHorseAgeCode(h, age - 2);
        SetHorseTotalEarnings(h, earnings);
    };
    // The oldest ones earned the most, but their key is 0.
    set(horses[0], 9, 90000);
    set(horses[1], 9, 50000);
    set(horses[2], 4, 10);         // key 50
    set(horses[3], 6, 100);        // key 300
    uint16_t best[2];
    ASSERT_TRUE(FindBestTwoHorses(BestHorseKind::OwnerRacehorses, owner, best));
    EXPECT_EQ(best[0], horses[3]);
    EXPECT_EQ(best[1], horses[2]);
    // Nobody else earning: the keys of 0 keep the list order.
    set(horses[2], 4, 0);
    set(horses[3], 6, 0);
    ASSERT_TRUE(FindBestTwoHorses(BestHorseKind::OwnerRacehorses, owner, best));
    EXPECT_EQ(best[0], horses[0]);
    EXPECT_EQ(best[1], horses[1]);
    // Without memory for the keys nobody is named.
    g_ListHeap.Release();
    EXPECT_FALSE(FindBestTwoHorses(BestHorseKind::OwnerRacehorses, owner, best));
    EXPECT_EQ(best[0], kRacehorseCount);
    ASSERT_EQ(g_ListHeap.Init(kListHeapBytes), 1);
    // A trainer without horses names none.
    for (uint32_t t = 0; t < kTrainerCount; ++t) {
        if (FindRacehorsesOfTrainerNoFilter(kVisitDetailedHorses, nullptr, t) != 0) continue;
        ASSERT_TRUE(FindBestTwoHorses(BestHorseKind::TrainerRacehorses, t, best));
        EXPECT_EQ(best[0], kRacehorseCount);
        EXPECT_EQ(best[1], kRacehorseCount);
        break;
    }
}

TEST_F(VisitProfileTest, LeavingByTheButtonOrARightClickGivesTheSameRemark) {
    const uint32_t ranch = RanchWithStallions(true, 1);
    const uint32_t owner = OwnerWithHorses(1);
    struct Case {
        const char* what;
        void (*visit)(uint32_t);
        uint32_t id;
        std::string remark;
    };
    for (const Case& c : {Case{"ranch", RunBreederProfile, ranch, "say 6001"},
                          Case{"owner", RunOwnerProfile, owner, "say 6019"},
                          Case{"trainer", RunTrainerProfile, 0, "say 6075"}}) {
        for (bool right : {false, true}) {
            test_support::ScriptedDialogue script;
            ScopedDialogue scope(script);
            test_support::ScriptedPlayer player(*platform_);
            if (right)
                player.RightClick(Point{300, 300});
            else
                player.Click(kVisitLeave);
            c.visit(c.id);
            EXPECT_EQ(script.Count("say"), 1u) << c.what << (right ? " right" : " leave");
            EXPECT_TRUE(script.Has(c.remark)) << c.what << "\n" << script.Transcript();
        }
    }
}

TEST_F(VisitProfileTest, BuyingAYoungHorseEndsTheOwnersPickLoop) {
    uint32_t owner = kOwnerCount;
    for (uint32_t o = 0; o < 48 && owner == kOwnerCount; ++o)
        if (FindYoungHorsesOfOwnerNoFilter(kVisitKeptInAreas, nullptr, o) >= 2) owner = o;
    ASSERT_LT(owner, kOwnerCount);
    test_support::ScriptedDialogue script;
    ScopedDialogue scope(script);
    // The first pick is looked at and closed, the second bought.
    script.picks = {{{0}}, {{1}}, {{0}}};
    script.infos = {{kInfoLeft}, {kInfoClosed}};
    test_support::ScriptedPlayer player(*platform_);
    player.Click(Point{680 + 18 + 44, 382 + 52 + 24}).Click(kVisitLeave);
    RunOwnerProfile(owner);
    EXPECT_EQ(script.Count("pick young-horse"), 2u) << script.Transcript();
    EXPECT_EQ(script.Count("info young-horse"), 2u) << script.Transcript();
    EXPECT_EQ(script.picks.size(), 1u);
    EXPECT_TRUE(script.Has("say 6019"));
}

// ---- Pictures ---------------------------------------------------------------------------------------------

TEST_F(VisitProfileTest, AFarmAnOwnerAndATrainerLookAsDrawn) {
    const uint32_t ranch = RanchWithStallions(true, 1);
    {
        BreederProfileScreen screen;
        screen.Build(ranch);
        RunFor(1500);
        ExpectGolden("visit_farm");
        screen.Hide();
    }
    const uint32_t owner = OwnerWithHorses(2);
    {
        OwnerProfileScreen screen;
        screen.Build(owner);
        RunFor(1500);
        ExpectGolden("visit_owner");
        screen.Hide();
    }
    uint32_t trainer = 0;
    while (trainer < 100 && FindRacehorsesOfTrainerNoFilter(kVisitDetailedHorses, nullptr, trainer) < 2) ++trainer;
    {
        TrainerProfileScreen screen;
        screen.Build(trainer);
        RunFor(1500);
        ExpectGolden("visit_trainer");
        screen.Hide();
    }
}

}  // namespace
