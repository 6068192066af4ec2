// The owner-versus reports: the potential of the participants' horses and the reports judged by
// it, the quarter talks of the best-horses window, and the final window with its own row.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "database/entities/ability.h"
#include "database/storage/calendar.h"
#include "database/entities/racehorse.h"
#include "database/storage/versus_state.h"
#include "media/message_context.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_player.h"
#include "tests/versus/versus_screen_fixture.h"
#include "versus/owner_versus_mode.h"
#include "versus/versus_reports.h"

namespace {

using test_support::ScriptedPlayer;

class VersusReports : public versus_test::VersusScreenTest {
protected:
    void SetUp() override {
        VersusScreenTest::SetUp();
        EightParticipants();
        g_OwnerVersusMode = 1;
    }
    void TearDown() override {
        g_OwnerVersusMode = 0;
        VersusScreenTest::TearDown();
    }
    // A racehorse of participant `slot`, its ability record of the same number.
    static void Horse(uint32_t id, uint32_t slot, uint32_t age, uint32_t growth, uint32_t popularity, uint32_t speed,
                      uint32_t earnings, uint32_t distanceCode = 7) {
        ClearRacehorse(id);
        ClearAbilityEntry(id);
        SetHorseAbilityId(id, id);
        SetHorseAgeCode(id, age - 2);
        SetHorseOwner(id, kVersusFirstOwner + slot);
        SetHorseGrowthType(id, growth);
        SetHorsePopularity(id, popularity);
        SetHorseSpeed(id, speed);
        SetHorseTotalEarnings(id, earnings);
        SetAbilityDistanceCode(id, distanceCode);
    }
    // Ten horses of four participants, by earnings 100-109; at age 4 with growth type 1 the
    // potential is popularity + speed. The top earner is third by potential.
    static void TenHorses() {
        static const uint32_t kSlots[10] = {2, 0, 2, 1, 2, 0, 1, 3, 1, 3};
        static const uint32_t kSpeeds[10] = {80, 95, 90, 50, 51, 52, 53, 54, 40, 70};
        for (uint32_t i = 0; i < 10; ++i)
            Horse(100 + i, kSlots[i], 4, 1, 0, kSpeeds[i], i < 8 ? 8000 - 1000 * i : 0);
    }
    // The last week of calendar month m of year 0.
    static void EndOfMonth(uint32_t m) {
        for (uint32_t d = 0; d < 52; ++d) {
            uint32_t month = 0, week = 0;
            WeekToCalendar(d / 4, d % 4, &month, &week);
            if (month != m) continue;
            SetYearCounter(0);
            SetPeriodCounter(d / 4);
            SetWeekCounter(d % 4);
        }
    }
};

TEST_F(VersusReports, PotentialByAgeAndGrowthType) {
    struct Case {
        uint32_t age, growth, popularity, speed, slot, potential;
    } cases[] = {
        {5, 1, 40, 60, 0, 90}, {2, 3, 40, 60, 7, 60}, {7, 3, 40, 60, 3, 100}, {3, 0, 33, 0, 1, 33},
        {5, 1, 40, 60, 8, 0},   // owner 48: not a participant
    };
    for (const Case& c : cases) {
        Horse(50, c.slot, c.age, c.growth, c.popularity, c.speed, 0);
        EXPECT_EQ(HorsePotential(50), c.potential) << c.age << "/" << c.growth;
    }
}

TEST_F(VersusReports, ReportsJudgeTheListedHorsesByPotential) {
    TenHorses();
    const std::vector<uint16_t> list = ListVersusTopHorses();
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[0], 100);
    // Third by potential: of ten (300 + 5) / 10, of eight (375 + 5) / 10.
    EXPECT_EQ(TopHorsePercentile(list), 30u);
    const std::vector<uint16_t> eight(list.begin(), list.begin() + 8);
    EXPECT_EQ(TopHorsePercentile(eight), 38u);
    EXPECT_EQ(BestOtherHorse(list), 101u);
    EXPECT_EQ(BestMiler(list), 10000u);
    SetAbilityDistanceCode(104, 3);   // 1600 m
    SetAbilityDistanceCode(103, 2);   // 1400 m, weaker
    EXPECT_EQ(BestMiler(list), 104u);
    EXPECT_EQ(BestHorseOutsideList(list), 109u);
    EXPECT_EQ(BestHorseOutsideList(eight), 10000u);
    uint32_t number = 0;
    EXPECT_EQ(OwnerWithMostListed(list, number), 42u);
    EXPECT_EQ(number, 3u);
    // Stables: 0 147, 1 143, 2 221, 3 124 (the best outside the list counts too).
    int32_t place = -1;
    uint32_t best = 0;
    RankStableStrength(0, place, best);
    EXPECT_EQ(place, 1);
    EXPECT_EQ(best, 42u);
    RankStableStrength(2, place, best);
    EXPECT_EQ(place, 0);
    EXPECT_EQ(best, 40u);
}

TEST_F(VersusReports, QuarterStandingsTalkByMonth) {
    g_VersusRanking.waitForClick = 0;
    TenHorses();
    struct Case {
        uint32_t month;
        const char* lines;
    } cases[] = {
        {2, "special 0: 60096\nspecial 0: 60097\n"},
        {5, "special 0: 60096\nspecial 0: 60101\n"},
        {8, "special 0: 60096\nspecial 0: 60104\nspecial 5: 60105\n"},
        {11, "special 0: 60096\nspecial 0: 60107\n"},
        {7, "special 0: 60096\n"},
    };
    for (const Case& c : cases) {
        EndOfMonth(c.month);
        dialogue_.Forget();
        std::vector<std::string> texts;
        dialogue_.onTalk = [&texts](const test_support::TalkRecord& t) { texts.push_back(t.text); };
        VersusStandingsWindow w;
        w.Run();
        EXPECT_EQ(dialogue_.Scene(), c.lines);
        // Every line is a text of its own (a faulty script gives "・・・", a missing message nothing).
        for (const std::string& t : texts) EXPECT_TRUE(!t.empty() && t != "・・・") << c.month;
        EXPECT_FALSE(dialogue_.IsTalking());
    }
}

TEST_F(VersusReports, CheckpointTalksOfTheBestHorses) {
    g_VersusRanking.waitForClick = 0;
    struct Case {
        uint32_t month;
        bool eightEarners;
        const char* said;
        uint16_t owner0;   // owner 0 as the month's line is said
    } cases[] = {
        {2, true, "special 5: 60113", 42},   // owner 0 the top earner's; owner 1 names the best other
        {5, true, "special 5: 60115", 238},  // no miler: nobody
        {8, true, "special 5: 60117", 43},
        {11, true, "special 5: 60118", 42},
        {5, false, "special 0: 60112", 0},
    };
    for (const Case& c : cases) {
        TenHorses();
        if (!c.eightEarners) SetHorseTotalEarnings(107, 0);
        EndOfMonth(c.month);
        dialogue_.Forget();
        uint16_t owner0 = 0;
        dialogue_.onTalk = [&owner0](const test_support::TalkRecord& t) {
            if (t.message >= 60113) owner0 = g_MessageScript.GetSlot(MsgSlotKind::Owner, 0);
            EXPECT_TRUE(!t.text.empty() && t.text != "・・・") << t.message;
        };
        VersusTopHorsesWindow w;
        w.Run(false);
        const std::string scene = dialogue_.Scene();
        EXPECT_NE(scene.find(c.said), std::string::npos) << scene;
        EXPECT_EQ(scene.find("60110") != std::string::npos, c.eightEarners) << scene;
        if (c.eightEarners) {
            EXPECT_EQ(owner0, c.owner0) << c.said;
        }
    }
}

TEST_F(VersusReports, BestHorseRowsLightUnderThePointerAndOpenTheirHorse) {
    TenHorses();
    VersusTopHorsesWindow w;
    std::vector<uint16_t> plain(550 * 24), lit(550 * 24), after(550 * 24);
    auto read = [&w](std::vector<uint16_t>& into) {
        return [&w, &into](plat::null::NullPlatform&, uint64_t) { w.ReadPixels(17, 96 + 48, 550, 24, into.data()); };
    };
    auto move = [](Point at) {
        return [at](plat::null::NullPlatform& p, uint64_t now) {
            plat::Event ev{plat::EventKind::MouseMove};
            ev.x = at.x;
            ev.y = at.y;
            p.input.Push(ev, now);
        };
    };
    const Point row2{108 + 17 + 200, 134 + 96 + 48 + 12};
    ScriptedPlayer player(*platform_);
    player.Then(read(plain)).Then(move(row2)).Then(read(lit)).Click(row2);
    player.Then(move(Point{20, 20})).Then(read(after)).Click(Point{108 + 512 + 28, 134 + 292 + 12});
    w.Run(true);
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_NE(plain[0], 0x6800);
    EXPECT_EQ(lit[0], 0x6800);                 // the outer frame
    EXPECT_EQ(lit[550 + 1], 0x6800);           // and the one inside it
    EXPECT_EQ(lit[550 * 12 + 100], plain[550 * 12 + 100]);
    EXPECT_EQ(after, plain);
    EXPECT_TRUE(dialogue_.Has("info racehorse 102 → " + std::to_string(kInfoClosed))) << dialogue_.Transcript();
}

// In internet play participant 0 is the player's own entry: its row of the final ranking is
// written in the highlight ink. Local play marks no row.
TEST_F(VersusReports, TheFinalRankingMarksThePlayersOwnRowInInternetPlay) {
    for (int32_t kind : {0, 1}) {
        g_VersusRanking.kind = kind;
        SortVersusRanking(0);
        const int32_t own = g_VersusRanking.entries[0].position;
        std::vector<int32_t> marked;
        VersusFinalWindow w;
        ScriptedPlayer player(*platform_, 6000);   // after the rows have come one by one
        player.Then([&](plat::null::NullPlatform&, uint64_t) {
                  std::vector<uint16_t> row(440 * 16);
                  for (int32_t p = 0; p < 8; ++p) {
                      w.ReadPixels(20, 100 + 24 * p, 440, 16, row.data());
                      if (std::count(row.begin(), row.end(), uint16_t{0x6800}) > 0) marked.push_back(p);
                  }
              })
            .Click(Point{160 + 408 + 28, 118 + 324 + 12});
        w.Run(0);
        EXPECT_EQ(player.Remaining(), 0u);
        EXPECT_EQ(marked, kind == 0 ? std::vector<int32_t>{own} : std::vector<int32_t>{}) << kind;
    }
}

TEST_F(VersusReports, LocalPlayEndsWithoutPointsOrUpload) {
    TenHorses();
    ScriptedPlayer player(*platform_, 6000);   // after the rows have come one by one
    player.Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("versus_final"); })
        .Click(Point{160 + 408 + 28, 118 + 324 + 12})
        .Click(Point{108 + 512 + 28, 134 + 292 + 12});
    ShowFinalVersusRanking();
    EXPECT_EQ(player.Remaining(), 0u);
    const std::string expected =
        "special 0: 60120\n"
        "special 0: 60121\n"
        "special 5: 60129\n"
        "special 0: 60136\n"
        "special 0: 60137\n"
        "special 5: 60139\n"
        "special 0: 60141\n";
    EXPECT_EQ(dialogue_.Scene(), expected);
}

}  // namespace
