// Weather and going of the week, and the race-class changes of fixed weeks of the year, on the
// crafted world of the database tests.
#include <gtest/gtest.h>

#include <string>

#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/storage/versus_state.h"
#include "framework/numbers.h"
#include "season/turn_date.h"
#include "season/weekly_going.h"
#include "tests/database/world11_fixture.h"

namespace {

class WeeklyGoing : public world11::World {
protected:
    // The turn and the game both at the week of the year.
    static void SetWeek(uint32_t weekOfYear) {
        SetToday(weekOfYear / 4, weekOfYear % 4);
        g_TurnPeriod = static_cast<int32_t>(weekOfYear / 4);
        g_TurnWeek = static_cast<int32_t>(weekOfYear % 4);
    }

    static std::string Weathers() {
        std::string s;
        for (uint32_t region = 0; region < kWeatherRegions; ++region) {
            for (uint32_t day = 0; day < kRaceDays; ++day) s += static_cast<char>('0' + GetRegionWeather(region, day));
            s += ' ';
        }
        return s;
    }
};

TEST(WeeklyWeather, DrawsGiveTheMonthsWeatherAndTheGoingTable) {
    const uint32_t june = 5;
    EXPECT_EQ(WeatherOfMonthDraw(june, 80), 2u);
    EXPECT_EQ(WeatherOfMonthDraw(june, 88), 3u);
    EXPECT_EQ(WeatherOfMonthDraw(june, 49), 0u);
    EXPECT_EQ(WeatherOfMonthDraw(june, 50), 1u);
    for (uint32_t r = 0; r < 100; ++r) EXPECT_EQ(WeatherOfOverseasDraw(8, r), 0u) << r;
    EXPECT_EQ(WeatherOfOverseasDraw(7, 94), 2u);

    struct Case {
        uint32_t weather, previous, first, second;
    };
    const Case cases[] = {
        {0, 0, 0, 0},   // fine on day 0 (its own weather as the previous): firm
        {2, 3, 2, 3},   // rain after heavy rain
        {4, 4, 3, 3},   // snow counts as heavy rain
        {3, 1, 1, 2},
        {1, 2, 0, 1},
    };
    for (const Case& c : cases) {
        uint32_t first = 9, second = 9;
        GetGoingPair(c.weather, c.previous, &first, &second);
        EXPECT_EQ(first, c.first) << c.weather << " after " << c.previous;
        EXPECT_EQ(second, c.second) << c.weather << " after " << c.previous;
    }
}

TEST_F(WeeklyGoing, GoingFollowsTheWeatherOfTheDayAndTheDayBefore) {
    for (uint32_t week : {1u, 23u, 49u}) {   // January, June, December
        SetWeek(week);
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            SetRandomSeed(seed * 7919);
            RollWeeklyGoing();
            for (uint32_t region = 0; region < kWeatherRegions; ++region) {
                for (uint32_t day = 0; day < kRaceDays; ++day) {
                    const uint32_t weather = GetRegionWeather(region, day);
                    uint32_t first = 0, second = 0;
                    GetGoingPair(weather, GetRegionWeather(region, day == 0 ? 0 : day - 1), &first, &second);
                    for (uint32_t surface : {0u, 1u}) {
                        // The overseas regions keep one going a week, the middle day's.
                        if (region >= 6 && day != 1) continue;
                        const uint32_t going = GetRegionGoing(region, day, surface);
                        EXPECT_TRUE(going == first || going == second) << week << " " << region << " " << day;
                    }
                    if (day == 0 && weather == 0) {
                        EXPECT_EQ(GetRegionGoing(region, 0, 0) + GetRegionGoing(region, 0, 1), 0u);
                    }
                    if (region == 8) {
                        EXPECT_EQ(weather, 0u);
                    }
                    if (region >= 6) {
                        EXPECT_EQ(weather, GetRegionWeather(region, 0));
                    }
                    // Snow only in the home regions of the winter months, and the first region
                    // never keeps a heavy rain then.
                    if (weather == kWeatherSnow) {
                        EXPECT_TRUE(region < 6 && week != 23);
                    }
                    if (week != 23 && region == 0) {
                        EXPECT_NE(weather, 3u);
                    }
                }
            }
        }
    }
}

TEST_F(WeeklyGoing, OneSeedGivesTheRecordedWeek) {
    SetWeek(23);
    SetRandomSeed(4322);
    RollWeeklyGoing();
    const std::string weathers = Weathers();
    std::string goings;
    for (uint32_t region = 0; region < kWeatherRegions; ++region) {
        for (uint32_t day = 0; day < kRaceDays; ++day) {
            goings += static_cast<char>('0' + GetRegionGoing(region, day, 0));
            goings += static_cast<char>('0' + GetRegionGoing(region, day, 1));
        }
    }
    const uint32_t after = GetRandomSeed();
    EXPECT_EQ(weathers, "020 121 030 313 100 012 111 333 000 ");
    EXPECT_EQ(goings, "000100000111001111331112000000000001000000003300000000");
    // The same seed draws the same week again.
    SetRandomSeed(4322);
    RollWeeklyGoing();
    EXPECT_EQ(Weathers(), weathers);
    EXPECT_EQ(GetRandomSeed(), after);
}

TEST_F(WeeklyGoing, ClassesChangeOnTheirWeeks) {
    struct Case {
        uint32_t week, age, cls, earnings, expected;
    };
    const Case cases[] = {
        {28, 4, 6, 1000, 3}, {28, 4, 6, 1500, 4}, {28, 4, 3, 3201, 6}, {28, 3, 6, 1600, 5}, {28, 3, 6, 1601, 6},
        {20, 3, 6, 900, 4},  {20, 3, 6, 1100, 6}, {20, 3, 5, 900, 5},  {13, 3, 1, 0, 2},    {13, 3, 1, 10, 1},
        {47, 3, 1, 0, 3},    {35, 2, 6, 500, 3},  {35, 2, 6, 501, 6},  {29, 4, 6, 1000, 6},
    };
    for (const Case& c : cases) {
        MakeHorse(10, c.age, 0);
        SetHorseClass(10, c.cls);
        SetHorseClassEarnings(10, c.earnings);
        MakeHorse(4600, c.age, 0);   // a light record takes the same change
        SetHorseClass(4600, c.cls);
        SetHorseClassEarnings(4600, c.earnings);
        SetWeek(c.week);
        SetWeeklyRaceConditions();
        EXPECT_EQ(GetHorseClass(10), c.expected) << "week " << c.week << " age " << c.age << " earnings " << c.earnings;
        EXPECT_EQ(GetHorseClass(4600), c.expected) << "light, week " << c.week << " earnings " << c.earnings;
    }
}

TEST_F(WeeklyGoing, TheVersusModeChangesOnlyTheVersusOwnersHorses) {
    MakeHorse(10, 4, 0, 40);
    MakeHorse(11, 4, 0, 12);
    SetHorseClass(10, 6);
    SetHorseClass(11, 6);
    g_OwnerVersusMode = 1;
    SetWeek(28);
    SetWeeklyRaceConditions();
    EXPECT_EQ(GetHorseClass(10), 3u);
    EXPECT_EQ(GetHorseClass(11), 6u);
}

TEST_F(WeeklyGoing, TheDebutClassEndsWithTheDebutBlock) {
    // A two-year-old that ran its newcomer race in a type-0 meeting and has not won since.
    const uint16_t debut = MakeRaceCode(2, 1, 0, 0, 5, 2);
    const uint16_t second = MakeRaceCode(2, 2, 0, 0, 6, 2);
    struct Case {
        uint32_t week;
        uint32_t expected;
    };
    // Week 20 looks back at week 19, the end of a block inside the spring span: no change.
    // Week 32 looks back at week 31, the end of a block: the horse leaves the debut class.
    // Week 30 looks back at week 29, inside a block.
    for (const Case& c : {Case{20, 1}, Case{32, 2}, Case{30, 1}}) {
        MakeHorse(10, 2, 0);
        SetHorseClass(10, 1);
        SetResultRunner(debut, 3, 0, 10);
        SetResultPrevRace(debut, 3, 0, kRaceCodeNone);
        SetResultRunner(second, 0, 0, 10);
        SetResultPrevRace(second, 0, 0, debut);
        SetHorseLastRace(10, second);
        SetWeek(c.week);
        SetWeeklyRaceConditions();
        EXPECT_EQ(GetHorseClass(10), c.expected) << c.week;
    }
    EXPECT_EQ(FindDebutRace(10), debut);
}

TEST_F(WeeklyGoing, TheDebutWalkEndsOnDamagedResults) {
    MakeHorse(10, 3, 0);
    EXPECT_EQ(FindDebutRace(10), kRaceCodeNone);   // never raced
    // A result that names itself as its own previous race.
    const uint16_t race = MakeRaceCode(4, 0, 0, 0, 5, 3);
    SetResultRunner(race, 0, 0, 10);
    SetResultPrevRace(race, 0, 0, race);
    SetHorseLastRace(10, race);
    EXPECT_EQ(FindDebutRace(10), race);
    // A previous code that is no race ends the walk at the last valid one.
    SetResultPrevRace(race, 0, 0, 0xFFFE);
    EXPECT_EQ(FindDebutRace(10), race);
}

}  // namespace
