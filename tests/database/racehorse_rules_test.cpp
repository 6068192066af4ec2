// Racehorse class rules and the race-above-class test, as tables of worked cases.
#include <gtest/gtest.h>

#include "database/rules/racehorse_rules.h"

namespace {

TEST(HorseClass, TwoYearOldsByPrize) {
    struct Case {
        uint32_t earnings, week, expected;
    };
    // Without earnings the first argument, 99, comes back unchanged. The same 300 gives class 6 in
    // week 20 but only 3 in week 40, where 600 is needed for 6.
    const Case cases[] = {{0, 20, 99}, {300, 20, 6}, {300, 40, 3}, {600, 40, 6}, {500, 35, 3}};
    for (const Case& c : cases) EXPECT_EQ(ClassFromPrize(99, c.earnings, c.week), c.expected) << c.earnings;
}

TEST(HorseClass, ThreeYearOldsByAgeThresholds) {
    struct Case {
        uint32_t earnings, week, age, expected;
    };
    // At age 3, earnings of 700 fall from class 6 in week 10 to 4 in week 21. With none, 99 is
    // kept in week 10 but becomes 3 by week 48, or at age 4.
    const Case cases[] = {
        {700, 10, 3, 6}, {700, 21, 3, 4}, {700, 30, 3, 4}, {0, 10, 3, 99}, {0, 48, 3, 3},
        {400, 10, 3, 3}, {1200, 30, 3, 5}, {1700, 30, 3, 6}, {0, 10, 4, 3}, {1000, 25, 3, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassByAge(99, c.earnings, c.week, c.age), c.expected) << c.earnings << " week " << c.week;
    }
}

TEST(HorseClass, OlderHorsesByEarnings) {
    // The pairs 1000/1001 and 3200/3201 pin the limits as inclusive for the lower class.
    const uint32_t cases[][2] = {{0, 3}, {1000, 3}, {1001, 4}, {2500, 5}, {3200, 5}, {3201, 6}};
    for (const auto& c : cases) EXPECT_EQ(ClassByEarnings(c[0]), c[1]) << c[0];
}

// Not a plain comparison: equal arguments give false for 2 but true for 3.
TEST(HorseClass, RaceAboveTheClass) {
    EXPECT_FALSE(IsRaceClassAbove(2, 2));
    EXPECT_TRUE(IsRaceClassAbove(2, 3));
    EXPECT_FALSE(IsRaceClassAbove(0, 1));
    EXPECT_TRUE(IsRaceClassAbove(3, 3));
    EXPECT_FALSE(IsRaceClassAbove(4, 3));
    EXPECT_TRUE(IsRaceClassAbove(5, 8));
    EXPECT_FALSE(IsRaceClassAbove(5, 1));
    EXPECT_FALSE(IsRaceClassAbove(6, 8));
}

}  // namespace
