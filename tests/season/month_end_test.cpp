// The month end on the crafted world: the statement's values, the settlement, the fixed steps by
// month and the visiting jockeys.
#include <gtest/gtest.h>

#include <cstdint>

#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/jockey.h"
#include "database/entities/race_master.h"
#include "database/rules/race_plan.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/entities/ranch.h"
#include "database/entities/season_services.h"
#include "framework/numbers.h"
#include "season/month_end.h"
#include "tests/season/plan_fixture.h"

namespace {

using namespace plan_test;

// Checks the month end in parts and then as a whole: the amounts that go into a statement, the
// settlement that moves the player's funds, and the monthly steps for horses and jockeys. A
// statement is an array of numbered values; building it reads the horses' stored results and the
// month's booked sums, and showing it settles the funds and clears those sums. The fixture starts
// each test with 10000 in funds and automatic advance on, and no test here scripts a click or a
// line of talk.
class MonthEnd : public PlanWorld {
protected:
    void SetUp() override {
        PlanWorld::SetUp();
        SetAutoAdvanceWeeks(10);
        SetPlayerFunds(10000);
    }

    // Splits a week of the year into a period of four weeks and a week within it, so week 11 is
    // period 2, week 3. The race test uses it to prove that its chosen weeks fall on the right
    // sides of a month's border.
    static uint32_t MonthOf(uint32_t weekOfYear) {
        uint32_t month = 0;
        uint32_t weekInMonth = 0;
        WeekToCalendar(weekOfYear / 4, weekOfYear % 4, &month, &weekInMonth);
        return month;
    }

    // The prize table's row whose first prize is the given amount.
    static uint32_t PrizeRow(uint32_t first) {
        for (uint32_t i = 0; i < 128; ++i) {
            if (GetPrizeOfIndex(i) == first) return i;
        }
        // One past the last row searched means that no row matched, so a caller has to check for
        // it before using the row as a prize index.
        return 128;
    }
};

TEST_F(MonthEnd, StatementValues) {
    EXPECT_EQ(ComputeFacilityMaintenance(), 120u);
    SetRanchFacilityA(kRanchPlayer, 3);
    SetRanchFacilityB(kRanchPlayer, 2);
    for (auto set : {SetRanchFacilityC, SetRanchFacilityD, SetRanchFacilityE, SetRanchFacilityF, SetRanchFacilityG,
                     SetRanchFacilityH, SetRanchFacilityI, SetRanchFacilityJ}) {
        set(kRanchPlayer, 2);
    }
    EXPECT_EQ(ComputeFacilityMaintenance(), 4180u);
    // The second call must give the same sum: computing the maintenance leaves nothing behind that
    // a later call would add to.
    EXPECT_EQ(ComputeFacilityMaintenance(), 4180u);
    EXPECT_EQ(ComputeTourismIncome(2, 3, 1, 2), 5000u);

    struct Case {
        uint32_t race, grade, ageCondition, fee;
    };
    // Grade and age condition do not settle the fee alone: races 975 and 1009 are both grade 10
    // with condition 1, yet cost 30 and 40.
    const Case fees[] = {
        {975, 10, 1, 30}, {725, 10, 1, 30}, {1009, 10, 1, 40}, {1010, 10, 0, 10}, {1011, 10, 2, 30},
        {1012, 9, 0, 5},  {1013, 9, 2, 10}, {1014, 8, 2, 5},   {1015, 7, 2, 3},   {1016, 0, 0, 1},
    };
    for (const Case& k : fees) {
        Race r;
        r.grade = k.grade;
        r.ageCondition = k.ageCondition;
        races_.SetRace(k.race, r);
    }
    races_.Install();
    for (const Case& k : fees) EXPECT_EQ(GetRaceEntryFee(k.race), k.fee) << "race " << k.race;
}

TEST_F(MonthEnd, SettlementMovesOnlyTourismAgainstRunningCosts) {
    MonthStatement s;
    s.values[10] = 5000;
    s.values[13] = 120;
    s.values[17] = 100;
    s.values[18] = 100;
    s.values[20] = 40;
    s.values[22] = 1000;
    // Booked when they happened: prize money, the other items.
    s.values[6] = 2400;
    s.values[14] = 700;
    s.values[19] = 300;
    SettleMonthStatement(s);
    // 10000 + 5000 - (120 + 100 + 100 + 40 + 1000) = 13640. The 2400, 700 and 300 have no part in
    // it, as counting them here would book them twice.
    EXPECT_EQ(GetPlayerFunds(), 13640u);
    s.values[10] = 0;
    SetPlayerFunds(1000);
    SettleMonthStatement(s);
    // The costs of 1360 exceed the 1000 left, so the unsigned funds stop at 0 instead of wrapping
    // round.
    EXPECT_EQ(GetPlayerFunds(), 0u);
}

TEST_F(MonthEnd, PlayersRacesOfTheMonth) {
    // Two races in the current month and one in the month before.
    const uint32_t today = 11;
    // If the calendar put these weeks in other months, the counts below would be wrong for a
    // reason that has nothing to do with the statement, so this is checked first.
    ASSERT_EQ(MonthOf(10), MonthOf(today));
    ASSERT_NE(MonthOf(6), MonthOf(today));
    SetToday(today / 4, today % 4);
    const uint32_t row = PrizeRow(3000);
    ASSERT_LT(row, 128u);
    Race r = Open();
    r.prizeIndex = row;
    const uint16_t old = AddRace(100, Aged(Code(6), 3), r);
    const uint16_t first = AddRace(101, Aged(Code(10), 3), r);
    const uint16_t win = AddRace(102, Aged(Code(today), 3), r);
    Racer(1, 3);
    SetHorseOwner(1, kPlayerOwner);
    ASSERT_LT(AllocHorseExtraSlot(1), kExtraSlotCount);
    SetResultRunner(old, 0, 0, 1);
    SetResultRunner(first, 7, 0, 1);
    // The results form a chain from the newest back: the horse's last race is win, which leads to
    // first, which leads to old. Each link sits at the same position as the runner it belongs to,
    // here 7.
    SetResultPrevRace(first, 7, 0, old);
    SetResultRunner(win, 0, 0, 1);
    SetResultPrevRace(win, 0, 0, first);
    SetHorseLastRace(1, win);
    SetMonthIncome1(7);
    SetMonthExpense2(9);

    const MonthStatement s = BuildMonthStatement();
    EXPECT_EQ(s.values[0], 1u);
    // The walk counts win and first and leaves out old, which lies in the month before although
    // the chain reaches it.
    EXPECT_EQ(s.values[1], 2u);
    EXPECT_EQ(s.values[2], 1u);
    EXPECT_EQ(s.values[5], 1u);
    // The win pays 2400 of the 3000 first prize, four fifths of it.
    EXPECT_EQ(s.values[6], 2400u);
    EXPECT_EQ(s.values[7], 7u);
    EXPECT_EQ(s.values[18], 50u);
    EXPECT_EQ(s.values[20], 6u);
    EXPECT_EQ(s.values[12], 2407u);
    // The total of the costs is 185 and that of the income is 2400 + 7 = 2407, which leaves a
    // balance of 2222.
    EXPECT_EQ(s.values[23], 120u + 9 + 50 + 6);
    EXPECT_EQ(s.Balance(), 2407 - (120 + 9 + 50 + 6));

    ShowMonthAccounts();
    // The funds fall by 176 to 9824. The prize, the income of 7 and the expense of 9 count in the
    // statement but do not move the funds again.
    EXPECT_EQ(GetPlayerFunds(), 10000u - (120 + 50 + 6));
    EXPECT_EQ(GetMonthIncome1(), 0u);
    EXPECT_EQ(GetMonthExpense2(), 0u);

    // A stored result that points back at itself ends the walk all the same.
    SetResultPrevRace(win, 0, 0, win);
    // The walk gives up after 8 races, which is what keeps a looping chain from hanging the month
    // end.
    EXPECT_EQ(BuildMonthStatement().values[1], 8u);
}

TEST_F(MonthEnd, DebutPlanningOnlyFromFebruaryToNovember) {
    const uint16_t november = AddRace(100, Code(8, 0, 1), Race{});
    Racer(1, 2, 0, 0, 0, 1, 5);
    // The two months without planning come first. Were November first, the horse would already
    // have its race and the other two could show nothing.
    for (uint32_t month : {11u, 0u, 10u}) {
        uint32_t period = 0;
        uint32_t week = 0;
        // Weeks of a month count from 0, so the last one is the number of weeks less one.
        CalendarToPeriod(month, GetWeeksInMonth(month) - 1, &period, &week);
        SetToday(period, week);
        RunMonthEnd();
        if (month != 10) {
            EXPECT_TRUE(IsHorseBeforeStable(1)) << "month " << month;
        }
    }
    EXPECT_EQ(Slot(GetHorseNextRace(1)), Slot(november));
    EXPECT_FALSE(IsEndRequested());
}

TEST_F(MonthEnd, VisitingJockeys) {
    const uint32_t jockey = kJockeyDetailedCount + 5;
    MakeJockey(jockey, 2);
    // Without a portrait of his own nobody takes part: no visit, whatever the draw.
    SetJockeyFace(jockey, 1023);
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SetRandomSeed(seed);
        InviteVisitingJockeys(kAmericanJockeys);
        EXPECT_FALSE(IsJockeyVisiting(jockey));
    }
    SetJockeyFace(jockey, 12);
    uint32_t invited = 0;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SetRandomSeed(seed);
        InviteVisitingJockeys(kAmericanJockeys);
        const bool visiting = IsJockeyVisiting(jockey) != 0;
        invited += visiting ? 1 : 0;
        // Only the visits of the named affiliations end.
        EndJockeyVisits(kEuropeanJockeys);
        EXPECT_EQ(IsJockeyVisiting(jockey) != 0, visiting);
        // Ending the visit also clears the way for the next seed, which would otherwise find the
        // jockey still visiting and count him again.
        EndJockeyVisits(kAmericanJockeys);
        EXPECT_FALSE(IsJockeyVisiting(jockey));
    }
    // The visit hangs on a draw, so over eight seeds it has to happen at least once and fail at
    // least once.
    EXPECT_GT(invited, 0u);
    EXPECT_LT(invited, 8u);
}

}  // namespace
