// The weekly magazine's rules: its tab tables, the scrolling arithmetic, the headline store, the
// rotating topic, the win streak and the featured horse chosen from last week's results of a
// crafted world.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "database/storage/calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/entities/racehorse.h"
#include "gamekit/scroll_bar.h"
#include "magazine/magazine_pages.h"
#include "magazine/magazine_window.h"
#include "tests/season/plan_fixture.h"

namespace {

using namespace plan_test;

TEST(MagazineTables, CategoryTabsStandInARowWithTheCloseTabApart) {
    const int32_t xs[kMagazineCategoryCount] = {42, 118, 192, 256, 300, 346, 424, 478, 562};
    for (int32_t c = 0; c < kMagazineCategoryCount; ++c) EXPECT_EQ(CategoryTabX(c), xs[c]) << "category " << c;
}

TEST(MagazineTables, PagesTabsAndCategoriesMapBothWays) {
    // Every tab value of the category lists leads to a page whose tab is that value again.
    for (int32_t c = 0; c < kMagazineCategoryCount; ++c) {
        int32_t tabs[kMagazineTabCount];
        CategoryTabValues(c, tabs);
        for (int32_t i = 0; i < kMagazineTabCount; ++i) {
            if (tabs[i] == kNoTabValue) continue;
            const int32_t page = TabValueToPageType(tabs[i]);
            EXPECT_EQ(PageTypeToTabValue(page), tabs[i]);
            EXPECT_EQ(PageTypeToCategory(page), c);
            EXPECT_EQ(FindTabIndex(tabs, tabs[i]), i);
        }
    }
    int32_t rankings[kMagazineTabCount];
    CategoryTabValues(5, rankings);
    EXPECT_EQ(FindTabIndex(rankings, 12), 5);   // past the gap in the column
    EXPECT_EQ(FindTabIndex(rankings, kNoTabValue), -1);
    EXPECT_EQ(FindTabIndex(rankings, 3), 0);    // not in the list
    EXPECT_EQ(PageTypeToTabValue(17), 13);
    EXPECT_EQ(PageTypeToTabValue(0), kNoTabValue);
    EXPECT_EQ(PageTypeToCategory(22), 7);
    EXPECT_EQ(CategoryDefaultPage(5), 10);
}

TEST(MagazineScrolling, CommandsAndTheWheelStayInsideThePage) {
    struct Case {
        uint32_t code;
        int32_t from, height, to;
    } cases[] = {
        {kScrollLineDown, 580, 1076, 584},  // the last position, not a whole step further
        {kScrollLineDown, 584, 1076, 584},
        {kScrollLineDown, 0, 1076, 16},
        {kScrollLineUp, 8, 1076, 0},
        {kScrollPageDown, 0, 1076, 492},
        {kScrollPageDown, 492, 1076, 584},
        {kScrollPageUp, 300, 1076, 0},
        {kScrollLineDown, 0, 492, 0},       // a page that fits never moves
        {kScrollPageDown, 0, 492, 0},
        {57349, 100, 1076, 100},            // not a scroll command
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrolledPosition(c.code, c.from, c.height), c.to) << c.code << " from " << c.from;
    // Any wheel event moves 32 pixels, however many steps it carries.
    EXPECT_EQ(WheelPosition(-1, 100, 1076), 132);
    EXPECT_EQ(WheelPosition(-5, 100, 1076), 132);
    EXPECT_EQ(WheelPosition(3, 100, 1076), 68);
    EXPECT_EQ(WheelPosition(-1, 570, 1076), 584);
    EXPECT_EQ(WheelPosition(1, 20, 1076), 0);
    EXPECT_EQ(WheelPosition(-1, 0, 400), 0);
    // A headline's stored position beyond a shorter page's end shows the page's last view.
    EXPECT_EQ(ClampScroll(580, 600), 108);
    EXPECT_EQ(ClampScroll(580, 1076), 580);
    EXPECT_EQ(ClampScroll(304, 492), 0);
}

TEST(MagazineHeadlines, TextIsCopiedAsItIsAndCutBetweenCharacters) {
    auto data = std::make_unique<MagazineData>();
    std::memset(data.get(), 0, sizeof(MagazineData));
    // A name from another player's file: "%s" must come out as it went in.
    std::string text = "%s";
    while (text.size() < 60) text += "\x83\x41";   // katakana a, two bytes each
    SetContentsHeadline(*data, 3, 7, text.c_str(), 120);
    const std::string stored = data->headlineText[3];
    EXPECT_EQ(stored.size(), 54u);
    EXPECT_EQ(stored.substr(0, 2), "%s");
    EXPECT_EQ(stored, text.substr(0, 54));
    EXPECT_EQ(data->headlineValid[3], 1);
    EXPECT_EQ(data->headlineLink[3], 7);
    EXPECT_EQ(data->headlineScroll[3], 120);
    // An odd start puts a two-byte character across byte 54: it is left out whole.
    SetContentsHeadline(*data, 4, 0, ("a" + text).c_str(), 0);
    EXPECT_EQ(std::strlen(data->headlineText[4]), 53u);
    SetContentsHeadline(*data, 12, 0, "out of range", 0);   // no thirteenth headline
}

TEST(MagazineTopics, TheRotatingTopicFollowsTheWeek) {
    struct Case {
        uint32_t week;
        int32_t message, link, scroll;
    } cases[] = {
        {51, 25007, 10, 304}, {8, 25009, 10, 580}, {0, 25001, 13, 0}, {5, 25006, 10, 48}, {3, 25004, 12, 0},
    };
    for (const Case& c : cases) {
        const RotatingTopic t = GetRotatingTopic(c.week);
        EXPECT_EQ(t.message, c.message) << "week " << c.week;
        EXPECT_EQ(t.link, c.link) << "week " << c.week;
        EXPECT_EQ(t.scroll, c.scroll) << "week " << c.week;
    }
}

// ---- Last week's winners on the crafted world ---------------------------------------------------------

class Featured : public PlanWorld {
protected:
    static constexpr uint32_t kWeek = 20;   // today; last week is week 19
    void SetUp() override {
        PlanWorld::SetUp();
        SetToday(kWeek / 4, kWeek % 4);
        data_ = std::make_unique<MagazineData>();
        std::memset(data_.get(), 0, sizeof(MagazineData));
    }

    // A race of last week won by the horse; the race index doubles as its prize table index.
    uint16_t Won(uint32_t race, uint32_t horse, uint32_t type = 0, uint32_t number = 5, uint32_t day = 0,
                 uint32_t popularity = 0, uint32_t margin = 2) {
        Race r = Open();
        r.prizeIndex = race % 60;
        const uint32_t age = horse < kRacehorseLightFirst ? GetHorseAge(horse) : 4;
        const uint16_t code = AddRace(race, Code(kWeek - 1, type, number, day, age), r);
        SetResultRunner(code, 0, 0, horse);
        SetResultRunner(code, 1, 0, horse + 1000);
        SetResultPopularity(code, 0, 0, popularity);
        SetResultTimeOffset(code, 0, 0, 10);
        SetResultTimeOffset(code, 1, 0, 10 + margin);
        if (horse < kRacehorseLightFirst) SetHorseLastRace(horse, code);
        return code;
    }
    // Wins before the last race, chained back week by week from it.
    void EarlierWins(uint32_t horse, uint32_t count) {
        uint16_t later = static_cast<uint16_t>(GetHorseLastRace(horse));
        for (uint32_t k = 1; k <= count; ++k) {
            // Each horse's earlier races in a race number of its own.
            const uint16_t code = Code(kWeek - 1 - 2 * k, 0, 1 + horse % 8, 0, GetHorseAge(horse));
            SetResultRunner(code, 0, 0, horse);
            SetResultPrevRace(later, 0, 0, code);
            later = code;
        }
    }

    std::unique_ptr<MagazineData> data_;
};

TEST_F(Featured, TheWinStreakCountsBackFromTheLastRace) {
    Racer(1, 4);
    Racer(2, 4);
    Racer(3, 4);
    Won(100, 1);
    EarlierWins(1, 3);
    uint32_t n = 0;
    EXPECT_TRUE(CountWinStreak(1, &n));
    EXPECT_EQ(n, 4u);
    Won(101, 2, 0, 6);
    EarlierWins(2, 2);
    EXPECT_FALSE(CountWinStreak(2, &n));
    EXPECT_EQ(n, 3u);
    EXPECT_FALSE(CountWinStreak(3, &n));   // no race at all
    EXPECT_EQ(n, 0u);
}

TEST_F(Featured, AGradeOneWinnerAlwaysWinsTheBox) {
    Racer(1, 4);
    Racer(2, 4);
    Won(100, 1, 0, 5);
    EarlierWins(1, 5);
    const uint16_t major = Won(101, 2, 1, 9);
    SetHorseMajorWins(2, 3);
    data_->bigRaces.majorCount = 1;
    data_->bigRaces.majorRaces[0] = major;
    SelectFeaturedHorse(*data_);
    EXPECT_EQ(data_->featuredHorse, 2);
    EXPECT_EQ(data_->featuredMessage, 25017);
    EXPECT_EQ(data_->featuredValue, 3);
    EXPECT_EQ(data_->featuredRace, 101);
}

TEST_F(Featured, ThePlayersHorseLeadsEqualStreaks) {
    Racer(1, 4);
    Racer(2, 4);
    SetHorseOwner(2, kPlayerOwner);
    Won(100, 1, 0, 3);
    EarlierWins(1, 4);
    Won(101, 2, 0, 7);   // scanned after horse 1
    EarlierWins(2, 4);
    SelectFeaturedHorse(*data_);
    EXPECT_EQ(data_->featuredHorse, 2);
    EXPECT_EQ(data_->featuredMessage, 25020);
    EXPECT_EQ(data_->featuredValue, 5);
    EXPECT_EQ(data_->featuredRace, 101);
}

TEST_F(Featured, UpsetsMarginsAndPrizesInTheirOrder) {
    Racer(1, 4);
    Racer(2, 4);
    Racer(3, 4);
    Won(40, 1, 0, 3, 0, 0, 8);    // a clear margin of 0.8 s
    Won(41, 2, 0, 4, 1, 11);      // the twelfth favourite
    SelectFeaturedHorse(*data_);
    EXPECT_EQ(data_->featuredHorse, 2);
    EXPECT_EQ(data_->featuredMessage, 25022);
    EXPECT_EQ(data_->featuredValue, 12);
    // Without the upset the margin counts; without a margin the biggest prize, shown as it is.
    SetResultPopularity(Code(kWeek - 1, 0, 4, 1), 0, 0, 1);
    SelectFeaturedHorse(*data_);
    EXPECT_EQ(data_->featuredHorse, 1);
    EXPECT_EQ(data_->featuredMessage, 25023);
    EXPECT_EQ(data_->featuredValue, 8);
    SetResultTimeOffset(Code(kWeek - 1, 0, 3, 0), 1, 0, 11);
    SelectFeaturedHorse(*data_);
    EXPECT_EQ(data_->featuredMessage, 25024);
    const uint32_t best = std::max(GetRacePrize(40, 0), GetRacePrize(41, 0));
    EXPECT_EQ(static_cast<uint32_t>(data_->featuredValue), best);
    EXPECT_EQ(data_->featuredHorse, GetRacePrize(40, 0) >= GetRacePrize(41, 0) ? 1 : 2);
}

TEST_F(Featured, LightRecordsAndAnIdleThirdMeetingAreNotScanned) {
    Racer(2, 4);
    Racer(3, 4);
    Won(40, 4500, 0, 3, 0, 15);   // an upset, but by a light record
    Won(41, 2, 0, 4);
    Won(42, 3, 2, 5, 0, 12);       // meeting type 2 without its first race
    SelectFeaturedHorse(*data_);
    EXPECT_EQ(data_->featuredHorse, 2);
    EXPECT_EQ(data_->featuredMessage, 25024);
    AddRace(43, Code(kWeek - 1, 2, 0, 0));   // now the meeting is held
    SelectFeaturedHorse(*data_);
    EXPECT_EQ(data_->featuredHorse, 3);
    EXPECT_EQ(data_->featuredMessage, 25022);
    EXPECT_EQ(data_->featuredValue, 13);
}

TEST_F(Featured, NoCountedWinnerLeavesTheBoxEmpty) {
    Won(40, 4600);
    SelectFeaturedHorse(*data_);
    EXPECT_EQ(data_->featuredHorse, kRacehorseNone);
    EXPECT_EQ(data_->featuredMessage, 0);
    EXPECT_EQ(FindRaceWonBy(4600), 40);
}

TEST_F(Featured, TheFirstWeekOfTheYearInEveryPhaseAndYear) {
    for (uint32_t year : {0u, 5u})
        for (uint32_t phase = 0; phase < 3; ++phase) {
            SetToday(0, 0, year);
            SetWeekPhase(phase);
            EXPECT_TRUE(IsFirstWeekOfYear());
            SetToday(0, 1, year);
            EXPECT_FALSE(IsFirstWeekOfYear());
        }
}

}  // namespace
