// The game date and calendar: counters, month tables, date arithmetic with year carries, seasons,
// classifications and the fixed race slots.
#include <gtest/gtest.h>

#include <vector>

#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/storage/race_slot_code.h"

namespace {

// Checks the game date, held as period (0 to 12), week (0 to 3), phase and year, against a year of
// twelve months with four or five weeks. Both views meet in the week of the year, period * 4 +
// week, which runs from 0 to 51. The date lives in shared game state, so the fixture loads a
// zeroed block before a test sets its own day. Further tables pin down seasons, distance
// categories, countries and race slot codes.
class Calendar : public ::testing::Test {
protected:
    void SetUp() override { LoadGameState(std::vector<uint8_t>(kGameStateBytes, 0).data()); }
    void SetToday(uint32_t period, uint32_t week) {
        SetPeriodCounter(period);
        SetWeekCounter(week);
    }
};

TEST_F(Calendar, CountersStepAndIgnoreValuesOutOfRange) {
    SetPeriodCounter(12);
    EXPECT_EQ(StepPeriodCounter(), 0u);
    SetWeekCounter(3);
    EXPECT_EQ(StepWeekCounter(), 0u);
    SetWeekPhase(2);
    EXPECT_EQ(StepWeekPhase(), 0u);
    // The year reads back in 16 bits, 0x1FFFF as 0xFFFF, and a step from there stays put instead
    // of wrapping to 0.
    SetYearCounter(0x1FFFF);
    EXPECT_EQ(GetYear(), 0xFFFFu);
    EXPECT_EQ(StepYearCounter(), 0xFFFFu);
    SetYearCounter(12345);
    EXPECT_EQ(GetYearMod10000(), 2345u);

    SetToday(5, 2);
    SetWeekPhase(1);
    // Week 4, phase 3 and period 13 are each one past the largest value, so the setters must keep
    // 2, 1 and 5.
    SetWeekCounter(4);
    SetWeekPhase(3);
    SetPeriodCounter(13);
    EXPECT_EQ(GetPeriod(), 5u);
    EXPECT_EQ(GetWeekOfPeriod(), 2u);
    EXPECT_EQ(GetWeekPhase(), 1u);
    EXPECT_EQ(GetWeekOfYear(), 22u);
    // The date sits in the low byte of the first option word, next to the birthday.
    EXPECT_EQ(GetGameStateBlock()[36], 5 | (2 << 4) | (1 << 6));
}

TEST_F(Calendar, WeeksOfTheYearMapToMonthsAndBack) {
    struct Case {
        uint32_t period, week, month, weekInMonth;
    };
    // Period 3 week 0 is week 12; January and February use up 8, leaving index 4, the fifth week
    // of March.
    const Case cases[] = {
        {0, 0, 0, 0}, {1, 3, 1, 3}, {2, 0, 2, 0}, {3, 0, 2, 4}, {12, 3, 11, 3}, {7, 3, 7, 1},
    };
    for (const Case& c : cases) {
        uint32_t m = 99, w = 99;
        WeekToCalendar(c.period, c.week, &m, &w);
        EXPECT_EQ(m, c.month) << c.period << "/" << c.week;
        EXPECT_EQ(w, c.weekInMonth) << c.period << "/" << c.week;
        EXPECT_EQ(CalendarToWeekOfYear(c.month, c.weekInMonth), c.period * 4 + c.week);
        uint32_t p = 99, k = 99;
        CalendarToPeriod(c.month, c.weekInMonth, &p, &k);
        EXPECT_EQ(p, c.period);
        EXPECT_EQ(k, c.week);
    }
    uint32_t m = 99, w = 99;
    // Period 13 would be week 52, past the year's end; both outputs are still written, as 0,
    // replacing the 99s.
    WeekToCalendar(13, 0, &m, &w);
    EXPECT_EQ(m, 0u);
    EXPECT_EQ(w, 0u);
    EXPECT_EQ(CalendarToWeekOfYear(2, 4), 12u);
    // March ends at index 4, so 5 is rejected. The 0 returned is also the answer for the first
    // week of January, so the result alone does not reveal a bad date.
    EXPECT_EQ(CalendarToWeekOfYear(2, 5), 0u);
    EXPECT_EQ(CalendarToWeekOfYear(12, 0), 0u);
    uint32_t p = 99, k = 99;
    CalendarToPeriod(1, 4, &p, &k);   // February has four weeks: nothing is written
    EXPECT_EQ(p, 99u);
    EXPECT_EQ(GetWeeksInMonth(12), 0u);
    uint32_t total = 0;
    for (uint32_t month = 0; month < 12; ++month) total += GetWeeksInMonth(month);
    EXPECT_EQ(total, 52u);
}

TEST_F(Calendar, AddingWeeksCarriesYears) {
    struct Case {
        uint32_t period, week;
        int32_t n;
        uint32_t outPeriod, outWeek;
        int32_t carry;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0},       {0, 0, -1, 12, 3, -1},   {12, 3, 1, 0, 0, 1},
        {0, 0, -53, 12, 3, -2},   {0, 0, -52, 0, 0, -1},   {5, 2, 104, 5, 2, 2},
        {12, 3, 53, 0, 0, 2},     {3, 1, -13, 0, 0, 0},    {3, 1, -14, 12, 3, -1},
    };
    // The results match a division by 52 rounded down, which keeps the week in 0 to 51 for
    // negative sums: 0 - 53 = -2 * 52 + 51 gives period 12 week 3 with carry -2.
    for (const Case& c : cases) {
        uint32_t p = 99, w = 99;
        EXPECT_EQ(AddWeeksToDate(c.period, c.week, c.n, &p, &w), c.carry)
            << c.period << "/" << c.week << " + " << c.n;
        EXPECT_EQ(p, c.outPeriod);
        EXPECT_EQ(w, c.outWeek);
    }
    SetToday(12, 3);
    uint32_t p, w;
    EXPECT_EQ(AddWeeksToToday(2, &p, &w), 1);
    EXPECT_EQ(p * 4 + w, 1u);
}

TEST_F(Calendar, AddingWeeksToCalendarMonthsWrapsWithoutCarry) {
    uint32_t m, w;
    AddWeeksToCalendar(11, 3, 1, &m, &w);
    EXPECT_EQ(m, 0u);
    EXPECT_EQ(w, 0u);
    AddWeeksToCalendar(0, 0, -52, &m, &w);
    EXPECT_EQ(m, 0u);
    EXPECT_EQ(w, 0u);
    AddWeeksToCalendar(2, 4, 1, &m, &w);   // the fifth week of March, then April
    EXPECT_EQ(m, 3u);
    EXPECT_EQ(w, 0u);
    SetToday(1, 3);
    AddWeeksToTodayCalendar(-1, &m, &w);
    EXPECT_EQ(m, 1u);
    EXPECT_EQ(w, 2u);
}

TEST_F(Calendar, LastWeekOfMonthSeasonsAndOrder) {
    SetToday(3, 0);   // week 12, the fifth week of March
    EXPECT_TRUE(IsLastWeekOfMonth());
    EXPECT_EQ(GetCalendarMonth(), 2u);
    EXPECT_EQ(GetCalendarWeek(), 4u);
    EXPECT_EQ(GetCurrentSeason(), 0u);
    SetToday(2, 3);   // week 11
    EXPECT_FALSE(IsLastWeekOfMonth());
    SetToday(12, 3);
    EXPECT_TRUE(IsLastWeekOfMonth());
    EXPECT_EQ(GetCurrentSeason(), 3u);

    const uint32_t seasons[12] = {3, 3, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3};
    for (int32_t m = 0; m < 12; ++m) EXPECT_EQ(GetSeasonOfMonth(m), seasons[m]) << m;
    // A month outside 0 to 11 gets season 3, the same as December to February.
    EXPECT_EQ(GetSeasonOfMonth(-1), 3u);
    EXPECT_EQ(GetSeasonOfMonth(40), 3u);

    EXPECT_TRUE(IsDateBefore(3, 3, 4, 0));
    EXPECT_FALSE(IsDateBefore(4, 0, 4, 0));
    SetToday(4, 1);
    EXPECT_TRUE(IsBeforeToday(4, 0));
    EXPECT_FALSE(IsBeforeToday(4, 1));
    EXPECT_EQ(GetLastDayOfMonth(1), 28u);
    EXPECT_EQ(GetLastDayOfMonth(0), 30u);
    EXPECT_EQ(GetLastDayOfMonth(12), 28u);
}

TEST_F(Calendar, DistanceCategories) {
    struct Case {
        uint32_t d, r, category;
    };
    const Case cases[] = {
        {1400, 0, 0},   {1401, 0, 1},   {2600, 0, 3},   {2601, 0, 4},   {1200, 200, 0},
        {1201, 200, 1}, {2401, 200, 4}, {1600, 400, 5}, {2200, 400, 6}, {2201, 400, 7},
        {1600, 600, 5}, {2400, 600, 8}, {2401, 600, 7}, {0, 100, 5},
    };
    // Limits are inclusive and depend on the second value: with 0, 1400 is still category 0 and
    // 1401 is 1, while with 200 that step comes after 1200.
    for (const Case& c : cases) EXPECT_EQ(GetDistanceCategoryOf(c.d, c.r), c.category) << c.d << " " << c.r;
}

TEST_F(Calendar, AffiliationsCountriesAndAreas) {
    const uint32_t country[] = {0, 0, 1, 4, 3, 7, 10, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const uint32_t area[] = {0, 0, 1, 2, 2, 2, 4, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (uint32_t loc = 0; loc < 23; ++loc) {
        EXPECT_EQ(AffiliationToCountry(loc), country[loc]) << loc;
        EXPECT_EQ(AffiliationToArea(loc), area[loc]) << loc;
    }
    const uint32_t countryArea[] = {0, 1, 1, 2, 2, 2, 2, 2, 3, 3, 4, 5, 0};
    for (uint32_t c = 0; c < 13; ++c) EXPECT_EQ(CountryToArea(c), countryArea[c]) << c;
    const uint32_t groups[] = {0, 0, 0, 1, 2, 3, 4, 5, 0, 0};
    // Kinds 3 to 7 map to kind - 2; the others tested share group 0.
    for (uint32_t k = 0; k < 10; ++k) EXPECT_EQ(RacecourseKindGroup(k), groups[k]) << k;
    EXPECT_EQ(RanchAreaToOriginCountry(6), 0);
    EXPECT_EQ(RanchAreaToOriginCountry(7), 1);
    EXPECT_EQ(RanchAreaToOriginCountry(12), 6);
    EXPECT_EQ(RanchAreaToOriginCountry(-3), 0);
}

// The fixed slots are matched whatever the horse's age in the code.
TEST_F(Calendar, FixedRaceSlotsIgnoreTheAgeField) {
    EXPECT_TRUE(IsFixedRaceSlotA(0xBE60));
    // 0xBE60 and 0xBE65 differ only in the low three bits, which hold the age, so both must match.
    EXPECT_TRUE(IsFixedRaceSlotA(0xBE65));
    EXPECT_FALSE(IsFixedRaceSlotA(0xBE40));
    EXPECT_TRUE(IsFixedRaceSlotC(0xBE47));
    EXPECT_TRUE(IsTrialGatedSlotA(0x4669));
    EXPECT_TRUE(IsTrialGatedSlotA(0xAE60));
    EXPECT_TRUE(IsFixedRaceSlotB(0x3271));
    EXPECT_TRUE(IsFixedRaceSlotB(0xBA68));
    EXPECT_FALSE(IsFixedRaceSlotB(0x1E60));
    EXPECT_TRUE(IsTrialGatedSlotB(0xAA6F));
    EXPECT_FALSE(IsTrialGatedSlotB(0xFFFF));
    // 11 << 12, 3 << 10 and 9 << 6 add up to 0xBE40; the mask removes the age bits before
    // comparing.
    EXPECT_EQ(MakeRaceCode(11, 3, 0, 0, 9, 4) & 0xFFF8, 0xBE40);
}

TEST_F(Calendar, SkipWeeklyTurnFlag) {
    EXPECT_EQ(GetSkipWeeklyTurn(), 0);
    SetSkipWeeklyTurn(1);
    EXPECT_EQ(GetSkipWeeklyTurn(), 1);
    // Leaves the flag at 0, the value this test expects on entry.
    SetSkipWeeklyTurn(0);
}

}  // namespace
