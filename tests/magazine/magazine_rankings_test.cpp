// The magazine's rankings and shared services on the crafted world: shared ranks, the jockeys'
// tie-break, leading progeny, the expectation score, the milestone win, line shares and the
// week's data table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "database/storage/calendar.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/entities/racehorse.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/storage/static_objects.h"
#include "framework/merge_sort.h"
#include "framework/text_format.h"
#include "magazine/magazine_cards.h"
#include "magazine/magazine_data_tables.h"
#include "magazine/magazine_rankings.h"
#include "magazine/magazine_sections.h"
#include "magazine/magazine_tables.h"
#include "magazine/magazine_window.h"
#include "tests/season/plan_fixture.h"

namespace {

using namespace plan_test;

// A rank is the zero-based position of the first entry with the same key, so a tie leaves a gap
// behind it: the three 4s all get 1, and the 1 after them gets 4. The keys of each case are
// already in descending order.
TEST(MagazineRanks, EqualKeysShareTheRankOfTheirFirst) {
    struct Case {
        std::vector<uint32_t> keys;
        std::vector<uint8_t> ranks;
    } cases[] = {
        {{9, 9, 7}, {0, 0, 2}},
        {{5, 4, 4, 4, 1}, {0, 1, 1, 1, 4}},
        {{3}, {0}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> ranks(c.keys.size());
        AssignTiedRanks(static_cast<uint32_t>(c.keys.size()), c.keys.data(), ranks.data());
        EXPECT_EQ(ranks, c.ranks);
    }
}

TEST(MagazineRanks, ShareBarsAndTheWeeksDataTable) {
    // The widths fit a fifth of the share, rounded down (37 gives 7), with two limits: a non-zero
    // share keeps at least one pixel (3 gives 1 instead of 0), and the bar stops at 80, which 400
    // reaches and 450 does not pass.
    for (auto [share, width] : {std::pair{3u, 1}, {37u, 7}, {450u, 80}, {0u, 0}, {400u, 80}})
        EXPECT_EQ(LineShareBarWidth(share), width) << share;
    // Two weeks go to one index, rounded down: 13 gives 6, 14 gives 7 and the last week, 51, gives
    // 25.
    for (auto [week, table] : {std::pair{13u, 6}, {14u, 7}, {41u, 20}, {51u, 25}, {0u, 0}, {3u, 1}, {42u, 21}})
        EXPECT_EQ(DataTableIndexOfWeek(week), table) << week;
    // The std::string makes this a comparison of characters. Weeks 0-1 have index 0 and weeks 2-3
    // index 1, so the sharing shows only in the equal titles.
    EXPECT_EQ(std::string(DataTableTitle(0)), DataTableTitle(1));   // weeks 0-3 share the table
}

// The crafted world with an open magazine record: the window object only carries the computed
// bits, it is never shown.
class Rankings : public PlanWorld {
protected:
    static constexpr uint32_t kWeek = 20;
    void SetUp() override {
        PlanWorld::SetUp();
        // The heap is a global that may still be set up from an earlier test in the same process,
        // so it is initialised only when it has no memory yet.
        if (g_ListHeap.GetData() == nullptr) {
            ASSERT_EQ(g_ListHeap.Init(kListHeapBytes), 1);
        }
        SetToday(kWeek / 4, kWeek % 4);
        data_ = std::make_unique<MagazineData>();
        std::memset(data_.get(), 0, sizeof(MagazineData));
        window_ = std::make_unique<MagazineWindow>();
        window_->data = data_.get();
        // IsSectionComputed and the rank lookups take no data argument, so they depend on this
        // global. It has to be set before a test builds a ranking.
        g_Magazine = window_.get();
    }
    // The global and the window's plain pointer are cleared before the window goes, so nothing is
    // left pointing at it. The data block is owned by data_ and is freed with the fixture object.
    void TearDown() override {
        window_->data = nullptr;
        g_Magazine = nullptr;
        window_.reset();
        PlanWorld::TearDown();
    }

    std::unique_ptr<MagazineData> data_;
    std::unique_ptr<MagazineWindow> window_;
};

TEST_F(Rankings, OwnersEqualInEarningsShareTheirPlace) {
    // The earnings fall with the owner's number, so number and position agree. Only owners 3 and 4
    // are equal, at 5000.
    const uint32_t earnings[7] = {9000, 8000, 7000, 5000, 5000, 4000, 100};
    for (uint32_t o = 0; o < 7; ++o) {
        MakeOwner(o);
        SetOwnerEarnings(o, earnings[o]);
    }
    BuildOwnerRanking(*data_);
    const RankedTable<50>& t = data_->ownerRanking;
    ASSERT_GE(t.count, 7);
    std::vector<std::string> shown;
    for (uint32_t k = 3; k < 6; ++k) {
        char text[16];
        // Stored ranks start at 0, hence the added 1. The %y prints full-width digits, so rank 3
        // becomes "４位" twice and rank 5 becomes "６位", with no fifth place.
        FormatString(text, sizeof text, "%y位", t.ranks[k] + 1);
        shown.push_back(text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"４位", "４位", "６位"}));
    EXPECT_EQ(t.ids[3], 3);
    EXPECT_EQ(t.ids[4], 4);
    // The lookup returns the shared rank, not the row: owner 4 stands in row 4 but has rank 3.
    EXPECT_EQ(OwnerRankOf(4), 3);
    EXPECT_EQ(OwnerRankOf(5), 5);
    EXPECT_TRUE(IsSectionComputed(kSectionOwners));
}

TEST_F(Rankings, TheAgeListsOpenAndCloseWithTheirWeeks) {
    Racer(1, 4);            // open class from the start
    Racer(2, 3);            // a colt
    Racer(3, 3, 6, 1000, 1);   // a filly
    Racer(4, 3, 6, 1000, 2);   // a gelding: never in the open list at three
    Racer(5, 2);
    Racer(6, 4, 5);         // below the open class
    // Who is listed; the order follows the class earnings of the week.
    auto ids = [](const RankingList& l) {
        std::vector<uint16_t> v(l.ids, l.ids + l.count);
        std::sort(v.begin(), v.end());
        return v;
    };
    using Ids = std::vector<uint16_t>;
    // Read down the rows to follow a horse: the two-year-old 5 appears from 5/2, filly 3 moves to
    // the open list at 9/3 and colt 2 at 9/4. The gelding 4 and the lower-class horse 6 are
    // expected in no list.
    struct Case {
        uint32_t month, week;
        Ids open, colts, fillies, twoYearOlds;
    } cases[] = {
        {5, 1, {1}, {2}, {3}, {}},
        {5, 2, {1}, {2}, {3}, {5}},
        {9, 3, {1, 3}, {2}, {}, {5}},
        {9, 4, {1, 2, 3}, {}, {}, {5}},
    };
    for (const Case& c : cases) {
        const uint32_t w = CalendarToWeekOfYear(c.month, c.week);
        SetToday(w / 4, w % 4);
        // Both resets are needed for each date. A section whose computed bit is still set is not
        // built again, so the lists of the previous case would stay.
        std::memset(data_.get(), 0, sizeof(MagazineData));
        window_->computedSections = 0;
        // The loop relies on the section numbers of the four lists following one another from open
        // horses to two-year-olds.
        for (uint32_t s = kSectionOpenHorses; s <= kSectionTwoYearOlds; ++s) ComputeMagazineSection(*data_, s);
        EXPECT_EQ(ids(data_->openHorses), c.open) << c.month << "/" << c.week;
        EXPECT_EQ(ids(data_->colts3), c.colts) << c.month << "/" << c.week;
        EXPECT_EQ(ids(data_->fillies3), c.fillies) << c.month << "/" << c.week;
        EXPECT_EQ(ids(data_->twoYearOlds), c.twoYearOlds) << c.month << "/" << c.week;
    }
}

TEST_F(Rankings, JockeysEqualInWinsAndSecondsGoByThirdsThenFewerUnplaced) {
    // wins, seconds, thirds, unplaced
    const uint32_t placings[5][4] = {{0, 0, 2, 5}, {0, 0, 2, 3}, {0, 0, 3, 9}, {0, 0, 0, 0}, {0, 0, 2, 3}};
    for (uint32_t k = 0; k < 5; ++k) {
        MakeJockey(10 + k);
        for (uint32_t i = 0; i < 4; ++i) SetJockeyPlacings(10 + k, i, placings[k][i]);
    }
    BuildJockeyRanking(*data_);
    const RankedTable<10>& t = data_->jockeyRanking;
    ASSERT_GE(t.count, 4);
    EXPECT_EQ(std::vector<uint16_t>(t.ids, t.ids + 4), (std::vector<uint16_t>{12, 11, 14, 10}));
    // Only all four counters equal make a shared place; the jockey without rides comes later.
    EXPECT_EQ(std::vector<uint8_t>(t.ranks, t.ranks + 4), (std::vector<uint8_t>{0, 1, 1, 3}));
    EXPECT_EQ(JockeyRankOf(14), 1);
    EXPECT_EQ(JockeyRankOf(10), 3);
    // The four jockeys with rides fill positions 0 to 3, so the one with empty counters can have
    // no rank below 4.
    EXPECT_GE(JockeyRankOf(13), 4);
    // kJockeyCount stands for no jockey, and the lookup answers it with -1 instead of a rank.
    EXPECT_EQ(JockeyRankOf(kJockeyCount), -1);
}

TEST_F(Rankings, ASireWithoutHomeRacehorsesHasNoLeadingProgeny) {
    MakeRanch(0, 0);
    for (uint32_t s : {3u, 4u}) MakeStallion(s, 0);
    SetStallionEarningsMain(3, 900);
    SetStallionEarningsMain(4, 500);
    Racer(7, 4);
    SetHorseSire(7, 4);
    SetHorseTotalEarnings(7, 300);
    // This horse earned more than horse 7, but its number puts it outside the horses searched for
    // progeny. Sire 3 therefore leads on its own earnings while its progeny entry stays
    // kRacehorseNone.
    MakeHorse(3100, 4, 0);   // beyond the home horses
    SetHorseSire(3100, 3);
    SetHorseTotalEarnings(3100, 900);
    BuildSireRanking(*data_);
    const SireTopTen& r = data_->sireRanking;
    ASSERT_GE(r.top.count, 2);
    EXPECT_EQ(r.top.ids[0], 3);
    EXPECT_EQ(r.progeny[0], kRacehorseNone);
    EXPECT_EQ(r.top.ids[1], 4);
    EXPECT_EQ(r.progeny[1], 7);
}

TEST_F(Rankings, WithoutScratchRoomASectionStaysEmptyAndComputed) {
    MakeOwner(0);
    SetOwnerEarnings(0, 100);
    std::vector<void*> taken;
    // Blocks are taken in halving sizes, each size until it fails, down to 16 bytes. That leaves
    // no gap large enough for the ranking's scratch list.
    for (uint32_t size = kListHeapBytes; size >= 16; size /= 2)
        while (void* block = g_ListHeap.Alloc(size)) taken.push_back(block);
    BuildOwnerRanking(*data_);
    // The blocks go back before the checks because the heap is shared with later tests, and
    // because the second build below must have room: its count of 0 then comes from the computed
    // bit, not from a failed allocation.
    for (void* block : taken) g_ListHeap.Free(block);
    EXPECT_EQ(data_->ownerRanking.count, 0);
    EXPECT_TRUE(IsSectionComputed(kSectionOwners));
    BuildOwnerRanking(*data_);   // computed once per opening
    EXPECT_EQ(data_->ownerRanking.count, 0);
}

TEST_F(Rankings, TheExpectationOfAHorseForADistance) {
    // Home races of last week with a first prize of 8000.
    Race r = Open();
    // Race 300 is written again with each prize index until its first prize is 8000. The break
    // keeps that index in r, so race 301 below gets the same prize.
    for (r.prizeIndex = 0; r.prizeIndex < 80; ++r.prizeIndex) {
        AddRace(300, Code(kWeek - 1, 0, 5), r);
        if (GetRacePrize(300, 0) == 8000) break;
    }
    ASSERT_EQ(GetRacePrize(300, 0), 8000u);
    AddRace(301, Code(kWeek - 1, 0, 6), r);
    // Horse 1 has a full record and 4600 a light one. They get equal values and equal placings in
    // separate races, so a difference in score comes from the kind of record alone.
    for (uint32_t h : {1u, 4600u}) {
        MakeHorse(h, 4, 0);
        const uint32_t ability = GetHorseAbilityId(h);
        SetAbilityDistanceCode(ability, 5);   // 2000 m
        SetAbilityRangeCode(ability, 2);      // 400 m either side
        SetHorseClass(h, 6);
        SetHorseClassEarnings(h, 15000);
        SetHorsePopularity(h, 50);
        SetHorseSpeed(h, 60);
        SetHorseStrength(h, 60);
        // Second last time.
        const uint16_t code = Code(kWeek - 1, 0, h == 1 ? 5 : 6, 0, 4);
        SetResultRunner(code, 1, 0, h);
        SetHorseLastRace(h, code);
    }
    // These confirm that codes 5 and 2 really mean 2000 m and 400 m, on which the scores below
    // rest.
    ASSERT_EQ(GetHorseDistance(1), 2000u);
    ASSERT_EQ(GetHorseRange(1), 400u);
    EXPECT_EQ(GetRaceExpectation(1, 2000), 784u);
    // 600 m from the best distance costs 60 points (784 - 724), while 400 m, still within the
    // range, costs only 20 (784 - 764).
    EXPECT_EQ(GetRaceExpectation(1, 2600), 724u);
    EXPECT_EQ(GetRaceExpectation(1, 2400), 764u);   // inside the range
    EXPECT_EQ(GetRaceExpectation(1, 3000), 684u);   // 400 m beyond it
    // A light record: neither its popularity nor its strength counts.
    EXPECT_EQ(GetRaceExpectation(4600, 2000), 784u - 50 - 120);
    // Strength 60 was worth 120 points. At 40 all of them are gone, the same amount the light
    // record goes without.
    SetHorseStrength(1, 40);
    EXPECT_EQ(GetRaceExpectation(1, 2000), 784u - 120);
}

TEST_F(Rankings, TheLeadingFreshStallionIsANewHomeSireByFee) {
    MakeRanch(0, 0);
    EXPECT_EQ(FindLeadingFreshStallion(), kStallionNone);
    for (uint32_t s : {1u, 2u, 3u, 4u}) {
        MakeStallion(s, 0);
        SetStallionStudFee(s, 100 * s);
    }
    SetStallionStudYears(4, 1);   // a second season at stud
    SetStallionCountry(3, 1);     // bred abroad
    // Stallion 4 has the highest fee and 3 the next, but stud years rule out the one and country
    // the other. That leaves 2 with 200 against 1 with 100.
    EXPECT_EQ(FindLeadingFreshStallion(), 2u);
    SetStallionStudYears(2, 1);
    SetStallionStudFee(1, 0);     // without a fee it still counts
    EXPECT_EQ(FindLeadingFreshStallion(), 1u);
}

TEST_F(Rankings, TheMilestoneScanStopsAtTheHundredthWin) {
    MakeOwner(5);
    Racer(1, 4);
    Racer(2, 4);
    SetHorseOwner(1, 5);
    SetHorseOwner(2, 5);
    // Both races are in last week: this one is number 3 on day 0, the later one number 5 on day 1.
    const uint16_t earlier = Code(kWeek - 1, 0, 3, 0, 0);
    const uint16_t later = Code(kWeek - 1, 0, 5, 1, 0);
    AddRace(40, earlier);
    AddRace(41, later);
    SetResultRunner(earlier, 0, 0, 1);
    SetResultRunner(later, 0, 0, 2);
    for (uint16_t code : {earlier, later}) SetResultFieldSize(code, 0, 12);
    // The owner's total already includes both wins. With 200 the later race was the 200th; with
    // 201 the later was the 201st and the earlier the 200th; with 250 the two were the 250th and
    // 249th, so neither is a milestone.
    struct Case {
        uint32_t wins;
        uint16_t race;
    } cases[] = {{200, later}, {201, earlier}, {250, kNone}};
    for (const Case& c : cases) {
        window_->computedSections = 0;
        data_->weekFeature.milestoneOwner = 5;
        // With no jockey chosen, only the owner's wins can give a milestone. The race is reset
        // too, or the 250 case could show the one found before it.
        data_->weekFeature.milestoneJockey = static_cast<uint16_t>(kJockeyCount);
        data_->weekFeature.milestoneRace = kNone;
        SetOwnerWins(5, c.wins);
        FindMilestoneWin(*data_);
        EXPECT_EQ(Slot(data_->weekFeature.milestoneRace), Slot(c.race)) << c.wins;
        EXPECT_EQ(data_->weekFeature.milestoneRank, 0) << c.wins;
    }
}

TEST_F(Rankings, ACalendarRaceNamesItsWinnerOnlyOnceItsWeekIsPast) {
    Racer(1, 4);
    const uint16_t past = Code(kWeek - 1, 0, 9, 0, 2);
    const uint16_t current = Code(kWeek, 0, 9, 0, 2);
    // Both races have a stored winner, so the empty answer for the current week comes from the
    // date, not from a missing result.
    for (uint16_t code : {past, current}) SetResultRunner(code, 0, 0, 1);
    EXPECT_EQ(CalendarRaceWinner(past), 1u);
    EXPECT_EQ(CalendarRaceWinner(current), kRacehorseNone);
}

// Two used lines of their own group each, with shares given straight into the block.
class LineShares : public Rankings {
protected:
    void SetUp() override {
        Rankings::SetUp();
        for (uint32_t l : {0u, 1u}) {
            ASSERT_EQ(SetSireLineName(l, l == 0 ? "アルファ" : "ベータ"), 1);
            // A line that is its own parent heads its own group, so the shares of the two lines
            // are not added together.
            SetSireLineParent(l, l);
        }
        for (uint32_t l = 0; l < 100; ++l) ASSERT_EQ(IsSireLineFree(l) != 0, l > 1) << l;
        for (int32_t& f : data_->lineIsRoot) f = 1;
        // The block was zero-filled, and 0 would be read as stallion number 0, so each entry is
        // set to no stallion.
        for (LineShareEntry& e : data_->lineShares[0].entries) e.stallion = static_cast<uint16_t>(kStallionNone);
    }
};

TEST_F(LineShares, SharesBecomePerMilleAndPairedGroupsLead) {
    SireLineShares& b = data_->lineShares[0];
    b.entries[0].share = 100;
    b.entries[1].share = 300;
    // The total is 400, so 300 becomes 750 and 100 becomes 250 per mille, and the larger share
    // leads.
    RankLineShares(*data_, 0);
    EXPECT_EQ(b.topLines[0], 1);
    EXPECT_EQ(b.topShares[0], 750);
    EXPECT_EQ(b.topLines[1], 0);
    EXPECT_EQ(b.topShares[1], 250);
    // The entry itself is rewritten in per mille, which is why the raw shares are entered again
    // for the second ranking.
    EXPECT_EQ(b.entries[0].share, 250);
    // A group taking part in a pairing goes first; its share keeps its size.
    b.entries[0].share = 100;
    b.entries[1].share = 300;
    data_->lineIsRoot[0] = 0;
    RankLineShares(*data_, 0);
    EXPECT_EQ(b.topLines[0], 0);
    EXPECT_EQ(b.topShares[0], 250);
    EXPECT_EQ(b.topStallions[0], kStallionNone);
}

TEST_F(LineShares, ABlockWithoutSharesDividesNothing) {
    // The total is 0 here, so the per mille division has to be skipped and every share stays 0.
    RankLineShares(*data_, 0);
    const SireLineShares& b = data_->lineShares[0];
    for (uint32_t c = 0; c < 15; ++c) EXPECT_EQ(b.topShares[c], 0) << c;
    EXPECT_EQ(b.entries[0].share, 0);
}

}  // namespace
