/*
 * Checks the calendar rules and the sorting of the versus ranking. The tests write the date
 * counters or the entries of g_VersusRanking directly, then ask it for its end, its checkpoints or
 * its order. Sorting gives each entry a position; a sort with argument 1 also moves the old
 * standing to previousStanding and stores the new one. The ranking is global, so the fixture
 * resets it before each test.
 */
#include <gtest/gtest.h>

#include "database/storage/calendar.h"
#include "database/storage/versus_state.h"
#include "tests/support/game_tables.h"
#include "tests/support/test_support.h"

namespace {

void SetWeekIndex(uint32_t index) {
    // A year is 52 weeks in 13 periods of four. Week 73 becomes year 1, period 5, week 1.
    SetYearCounter(index / 52);
    SetPeriodCounter(index % 52 / 4);
    SetWeekCounter(index % 4);
}

// The last week of a calendar month of the given year.
void SetLastWeekOfMonth(uint32_t year, uint32_t month) {
    uint32_t period = 0, week = 0;
    // Weeks count from 0 within the month, hence the 1 taken off.
    CalendarToPeriod(month, GetWeeksInMonth(month) - 1, &period, &week);
    SetYearCounter(year);
    SetPeriodCounter(period);
    SetWeekCounter(week);
}

class RankingTest : public testing::Test {
protected:
    void SetUp() override {
        test_support::FreshPlatform();
        test_support::AllocGameTables();
        test_support::ClearGameTables();
        g_VersusRanking.Init(1, 4);
    }
    void Set(uint32_t slot, int32_t prize, int32_t firsts, int32_t gradeOne) {
        g_VersusRanking.entries[slot].prize = prize;
        g_VersusRanking.entries[slot].finishes[0] = firsts;
        g_VersusRanking.entries[slot].gradeOneWins = gradeOne;
    }
};

TEST_F(RankingTest, EndAndFinalWeeksFollowTheLength) {
    // Lengths 1, 2 and 5 end with the last week of year length + 1: 2 gives 3 * 52 - 1 = 155.
    // Length 0 ends at 73, and the lengths outside 0-5 tried here end with the first year, at 51.
    struct Case {
        int32_t length;
        uint32_t end;
    } cases[] = {{0, 73}, {1, 103}, {2, 155}, {5, 311}, {6, 51}, {-1, 51}};
    for (const Case& c : cases) {
        g_VersusRanking.length = c.length;
        EXPECT_EQ(g_VersusRanking.GetEndWeekIndex(), c.end) << c.length;
    }
    g_VersusRanking.length = 0;
    SetWeekIndex(68);
    EXPECT_FALSE(g_VersusRanking.IsInFinalWeeks());
    // The final stretch is five weeks long, 69 to 73, with the last week included.
    SetWeekIndex(69);
    EXPECT_TRUE(g_VersusRanking.IsInFinalWeeks());
    EXPECT_FALSE(g_VersusRanking.IsLastWeek());
    SetWeekIndex(73);
    EXPECT_TRUE(g_VersusRanking.IsLastWeek());
    // This is year 10001, which counts as year 1, so the week matches index 73 again.
    SetWeekIndex(10000 * 52 + 73);   // the year counts modulo 10000
    EXPECT_TRUE(g_VersusRanking.IsLastWeek());
}

TEST_F(RankingTest, CheckpointsAreQuarterEndsExceptTheFirstJune) {
    // Months count from 0, so 5 is June. Year 0 is the first year, and checkpoints 0 turns them
    // off altogether.
    struct Case {
        uint32_t year, month;
        int32_t checkpoints;
        bool expected;
    } cases[] = {
        {0, 5, 1, false}, {1, 5, 1, true}, {1, 2, 1, true}, {0, 8, 1, true},
        {0, 11, 1, true}, {0, 7, 1, false}, {1, 2, 0, false},
    };
    for (const Case& c : cases) {
        g_VersusRanking.checkpoints = c.checkpoints;
        SetLastWeekOfMonth(c.year, c.month);
        EXPECT_EQ(g_VersusRanking.IsCheckpointWeek(), c.expected) << c.year << " " << c.month;
    }
    // Not the last week of the month.
    g_VersusRanking.checkpoints = 1;
    uint32_t period = 0, week = 0;
    // The year is still 1 from the last case, where the last week of March is a checkpoint; the
    // week alone makes the answer false.
    CalendarToPeriod(2, 0, &period, &week);
    SetPeriodCounter(period);
    SetWeekCounter(week);
    EXPECT_FALSE(g_VersusRanking.IsCheckpointWeek());
}

TEST_F(RankingTest, TiesFallToTheNextKeysThenTheSlot) {
    // Key 0: equal prizes order by first places, then grade-one wins, then slot.
    Set(0, 500, 2, 0);
    Set(1, 500, 3, 0);
    Set(2, 500, 2, 1);
    Set(3, 500, 2, 0);
    SortVersusRanking(1);
    // Slot 1 leads with three first places, slot 2 follows by its grade-one win, and slots 0 and 3
    // tie on everything and keep slot order.
    const uint32_t order0[] = {1, 2, 0, 3};
    for (int32_t p = 0; p < 4; ++p) EXPECT_EQ(g_VersusRanking.ParticipantAt(p), order0[p]) << p;
    for (uint32_t s = 0; s < 4; ++s) {
        EXPECT_EQ(g_VersusRanking.entries[s].standing, g_VersusRanking.entries[s].position);
        EXPECT_EQ(g_VersusRanking.entries[s].previousStanding, -1);
    }
    // The ranking has room for eight slots, so 8 is no valid slot and marks a place out of range,
    // although four take part here.
    EXPECT_EQ(g_VersusRanking.ParticipantAt(4), 8u);   // the count itself
    EXPECT_EQ(g_VersusRanking.ParticipantAt(-1), 8u);

    // Key 2 and a display sort: positions move, standings stay.
    g_VersusRanking.key = 2;
    Set(3, 1, 0, 5);
    SortVersusRanking(0);
    EXPECT_EQ(g_VersusRanking.ParticipantAt(0), 3u);
    EXPECT_EQ(g_VersusRanking.ParticipantAt(1), 2u);
    EXPECT_EQ(g_VersusRanking.entries[3].standing, 3);
    SortVersusRanking(1);
    // The display sort left standing at 3, so that is what this sort hands on before storing 0.
    EXPECT_EQ(g_VersusRanking.entries[3].previousStanding, 3);
    EXPECT_EQ(g_VersusRanking.entries[3].standing, 0);

    // Prize money compares unsigned and without ties one pass decides.
    g_VersusRanking.key = 0;
    Set(0, 10, 0, 0);
    Set(1, 30, 0, 0);
    Set(2, 20, 0, 0);
    Set(3, 40, 9, 9);
    SortVersusRanking(0);
    const uint32_t order1[] = {3, 1, 2, 0};
    for (int32_t p = 0; p < 4; ++p) EXPECT_EQ(g_VersusRanking.ParticipantAt(p), order1[p]) << p;
    EXPECT_EQ(g_VersusRanking.GetKeyValue(3), 40u);
    g_VersusRanking.key = 1;
    EXPECT_EQ(g_VersusRanking.GetKeyValue(3), 9u);
}

TEST_F(RankingTest, InitClearsTotalsSettingsAndUploadRecords) {
    Set(2, 9, 9, 9);
    g_VersusRanking.entries[2].finishes[3] = 4;
    // Nine first places and four in the last counter; the race count is the sum of the finishes.
    EXPECT_EQ(g_VersusRanking.GetRaceCount(2), 13);
    g_VersusRanking.uploadRecords[7][203] = 1;
    g_VersusRanking.stakePoints[1] = 30;
    g_VersusRanking.Init(0, 3);
    EXPECT_EQ(g_VersusRanking.kind, 0);
    EXPECT_EQ(g_VersusRanking.count, 3);
    EXPECT_EQ(g_VersusRanking.length, 5);
    EXPECT_EQ(g_VersusRanking.stakePoints[1], 0u);
    EXPECT_EQ(g_VersusRanking.uploadRecords[7][203], 0);
    EXPECT_EQ(g_VersusRanking.GetRaceCount(2), 0);
    // -1 means not yet ranked, as 0 is the first place.
    EXPECT_EQ(g_VersusRanking.entries[2].position, -1);
    EXPECT_EQ(g_VersusRanking.entries[2].standing, -1);
}

}  // namespace
