// The big-race lists, the milestone searches and the week's news lines on the crafted world.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/storage/calendar.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/entities/racehorse.h"
#include "database/queries/find_queries.h"
#include "magazine/big_race_lists.h"
#include "magazine/weekly_magazine.h"
#include "tests/season/plan_fixture.h"

namespace {

using namespace plan_test;

// Builds small racing worlds and compares the race codes and message numbers they lead to. Apart
// from this first test, which calls the lookups directly, the tests run on NewsWorld, whose set-up
// puts today in week 26. A test makes its horses and owners, adds races through RanLastWeek or
// RunsThisWeek, which rebuild the race plan table, and then reads a two-place list or News(). A
// race added with AddRace directly needs a later BuildRacePlanTable before the lists are read.
// Messages() drops the values and keeps the message numbers in their order, so a comparison also
// checks the sequence of lines.
TEST(BigRaceListTests, TrialTargetsAndIdLists) {
    for (auto [kind, race] : {std::pair{0u, 0xFFFFu}, {1u, 654u}, {7u, 725u}, {4u, 643u}, {8u, 0xFFFFu}})
        EXPECT_EQ(GetTrialTargetRace(kind), race) << kind;
    const uint16_t four[4] = {7, 9, 11, 13};
    EXPECT_TRUE(IsIdInFour(13, four));
    EXPECT_FALSE(IsIdInFour(8, four));
    EXPECT_FALSE(IsIdInList(3, 13, four));   // only the first three are asked
    // The argument counts weeks from one: zero-based week 4 in the quiet-week test shows its
    // notice line as week 5.
    EXPECT_TRUE(HasWeekNotice(5));
    EXPECT_FALSE(HasWeekNotice(23));
    EXPECT_TRUE(HasWeekNotice(49));
}

class NewsWorld : public PlanWorld {
protected:
    static constexpr uint32_t kWeek = 26;   // today (week 27 of the year has no notice)
    void SetUp() override {
        PlanWorld::SetUp();
        // Four weeks make a month and both parts count from zero, so week 26 becomes month 6, week
        // 2.
        SetToday(kWeek / 4, kWeek % 4);
    }

    // A graded race of last week (day 0, meeting type 0) with its winner.
    uint16_t RanLastWeek(uint32_t race, uint32_t number, uint32_t horse, Race r = Graded(10)) {
        const uint16_t code = AddRace(race, Code(kWeek - 1, 0, number), r);
        // The runner-up is simply horse + 1, whether or not the test made that racer, so
        // neighbouring ids should not be given another meaning in the same result.
        SetResultRunner(code, 0, 0, horse);
        SetResultRunner(code, 1, 0, horse + 1);
        SetResultFieldSize(code, 0, 8);
        BuildRacePlanTable();
        return code;
    }
    // A graded race of this week with `entries` horses entered (ids from 100 on).
    uint16_t RunsThisWeek(uint32_t race, uint32_t number, uint32_t entries, Race r = Graded(10)) {
        const uint16_t code = AddRace(race, Code(kWeek, 0, number), r);
        const uint32_t slot = GetEntrySlotOfCode(code, 1);
        // Each race number gets a block of 20 ids: race number 2 with three entries makes horses
        // 140, 141 and 142. More than 20 entries would run into the next number's block.
        for (uint32_t i = 0; i < entries; ++i) AddEntry(slot, Racer(100 + number * 20 + i, 4), 0);
        BuildRacePlanTable();
        return code;
    }
    static Race Graded(uint32_t grade) {
        Race r = Open();
        r.grade = grade;
        return r;
    }
    std::vector<NewsLineSource> News(int32_t* count = nullptr) {
        char lines[kNewsLineCount][kNewsLineBytes];
        NewsLineSource sources[kNewsLineCount] = {};
        // The return value is the number of places filled and becomes the vector's length, so the
        // zeroed places past it are not compared. The texts in lines are dropped.
        const int32_t n = BuildWeeklyNewsLines(lines, sources);
        if (count != nullptr) *count = n;
        return std::vector<NewsLineSource>(sources, sources + n);
    }
    static std::vector<int32_t> Messages(const std::vector<NewsLineSource>& v) {
        std::vector<int32_t> m;
        for (const NewsLineSource& s : v) m.push_back(s.message);
        return m;
    }
};

TEST_F(NewsWorld, LastWeeksListKeepsTheTwoEarliestByTheirOwnSlotCodes) {
    Racer(1, 4);
    // Calendar order 500, 501, 502; their own slot codes put 502 first and 500 last.
    RanLastWeek(500, 1, 1, Graded(8));
    RanLastWeek(501, 2, 1, Graded(9));
    RanLastWeek(502, 3, 1, Graded(10));
    races_.SetSlotCode(500, 0x3000);
    races_.SetSlotCode(501, 0x2000);
    races_.SetSlotCode(502, 0x1000);
    races_.Install();
    // A race of last week without a result and one of two weeks back are not listed.
    AddRace(503, Code(kWeek - 1, 0, 4), Graded(10));
    RanLastWeek(504, 5, 1);
    // The race stays in the plan and loses just its result, which makes it differ from race 503,
    // which was added without one.
    ClearResult(Code(kWeek - 1, 0, 5), 0);
    const uint16_t older = AddRace(505, Code(kWeek - 2, 0, 1), Graded(10));
    SetResultRunner(older, 0, 0, 1);
    SetResultFieldSize(older, 0, 8);
    BuildRacePlanTable();
    uint16_t codes[2] = {};
    // Three races qualify for two places. In ascending slot code they are 502 (0x1000), 501
    // (0x2000) and 500 (0x3000), so the last is dropped.
    ASSERT_EQ(ListLastWeekBigRaces(codes), 2u);
    EXPECT_EQ(GetRaceIndexFromCode(codes[0]), 502);
    EXPECT_EQ(GetRaceIndexFromCode(codes[1]), 501);
}

TEST_F(NewsWorld, ThisWeeksListNeedsMoreThanTwoEntries) {
    RunsThisWeek(600, 1, 2);
    RunsThisWeek(601, 2, 3);
    RunsThisWeek(602, 3, 0);
    uint16_t codes[2] = {};
    // Two entries are still too few and three are enough, which pins the limit from both sides.
    ASSERT_EQ(ListThisWeekBigRaces(codes), 1u);
    EXPECT_EQ(GetRaceIndexFromCode(codes[0]), 601);
}

TEST_F(NewsWorld, QuietWeeksGiveTheGreetingAndTheWeekLine) {
    struct Case {
        uint32_t weekOfYear;
        std::vector<int32_t> messages;
    } cases[] = {
        {26, {32000, 32062}},
        {4, {32000, 32062, 32063}},   // week 5 has a notice
        {0, {32068, 32069, 32070}},
    };
    for (const Case& c : cases) {
        SetToday(c.weekOfYear / 4, c.weekOfYear % 4);
        EXPECT_EQ(Messages(News()), c.messages) << "week " << c.weekOfYear;
    }
    // The first week's three lines come whatever ran the week before.
    Racer(1, 4);
    RanLastWeek(742, 1, 1);
    SetToday(0, 0);
    EXPECT_EQ(Messages(News()), (std::vector<int32_t>{32068, 32069, 32070}));
}

TEST_F(NewsWorld, CrownRacesAndOtherRacesPickTheirLines) {
    Racer(1, 3, 6, 1000, 1);
    Racer(2, 3, 6, 1000, 1);
    MakeOwner(80);
    SetHorseOwner(1, 80);   // no full owner record: no owner line
    SetHorseOwner(2, 80);
    // This is the result of the leg before race 742. Horse 1 winning both gives 32004; putting
    // horse 2 first in 742 makes it a new winner and gives 32005.
    SetResultRunner(0x3A68, 0, 0, 1);
    const uint16_t code = RanLastWeek(742, 1, 1);
    EXPECT_EQ(GetLastWeekRaceNews(code), 32004);
    SetResultRunner(code, 0, 0, 2);
    EXPECT_EQ(GetLastWeekRaceNews(code), 32005);
    // A fillies' trial outside the table, last week and this week.
    Race trial = Graded(9);
    trial.sexCondition = 2;
    trial.rightKind = 5;
    const uint16_t last = RanLastWeek(300, 2, 2, trial);
    EXPECT_EQ(GetLastWeekRaceNews(last), 32028);
    const uint16_t next = RunsThisWeek(301, 3, 4, trial);
    EXPECT_EQ(GetThisWeekRaceNews(next), 32057);
    // The order is greeting, last week's races, this week's race, week line.
    EXPECT_EQ(Messages(News()), (std::vector<int32_t>{32000, 32005, 32028, 32057, 32062}));
}

TEST_F(NewsWorld, AGradeOneWinnersMainOwnerGetsALine) {
    MakeOwner(12);
    SetOwnerGradedWins(12, 7);
    Racer(1, 4);
    SetHorseOwner(1, 12);
    RanLastWeek(654, 1, 1);
    const std::vector<NewsLineSource> news = News();
    ASSERT_EQ(Messages(news), (std::vector<int32_t>{32000, 32009, 32033, 32062}));
    EXPECT_EQ(news[2].value, 7);
}

TEST_F(NewsWorld, ThePlayersMilestoneComesBeforeEveryOther) {
    MakeOwner(kPlayerOwner);
    SetOwnerWins(kPlayerOwner, 1234);
    SetOwnerWinMilestone(kPlayerOwner, 1);
    MakeOwner(3);
    SetOwnerWins(3, 5000);
    SetOwnerWinMilestone(3, 1);
    MakeJockey(5);
    SetJockeyWins(5, 2100);
    SetJockeyWinMilestone(5, 1);
    EXPECT_EQ(FindMilestoneOwner(), kPlayerOwner);
    std::vector<NewsLineSource> news = News();
    ASSERT_EQ(news.size(), 3u);
    EXPECT_EQ(news[2].message, 32064);
    // The value is the hundred reached, not the wins themselves: 1234 gives 1200.
    EXPECT_EQ(news[2].value, 1200);
    // Without the player another owner's line; without owners the jockey's.
    SetOwnerWinMilestone(kPlayerOwner, 0);
    news = News();
    EXPECT_EQ(news.back().message, 32065);
    EXPECT_EQ(news.back().value, 5000);
    SetOwnerWinMilestone(3, 0);
    news = News();
    EXPECT_EQ(news.back().message, 32066);
    EXPECT_EQ(news.back().value, 2100);
    SetJockeyWinMilestone(5, 0);
    // Both searches answer with the count, one past the last valid id, when nobody has a
    // milestone.
    EXPECT_EQ(FindMilestoneOwner(), kOwnerCount);
    EXPECT_EQ(FindMilestoneJockey(), kJockeyCount);
    EXPECT_EQ(News().size(), 2u);
}

}  // namespace
