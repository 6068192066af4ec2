// Trainers: the regard reducer that never goes below 2, the abilities of the special trainers,
// jockey references, finish counters, win rate and the short display name.
#include "database/entities/trainer.h"
#include "tests/database/people_fixture.h"

namespace {

using Trainers = PeopleTables;

// A regard that starts below 2 must come back unchanged, so the floor limits the fall and never
// lifts a low value.
TEST_F(Trainers, RegardFallsByTheAmountButNeverBelowTwo) {
    struct Case {
        uint32_t regard;
        uint32_t amount;
        uint32_t expected;
    };
    // 6 - 5 = 1 is held at 2, 7 - 5 lands on 2 exactly, and 10 - 5 stays clear of the floor.
    const Case cases[] = {{2, 5, 2}, {1, 5, 1}, {0, 5, 0}, {6, 5, 2}, {10, 5, 5}, {7, 5, 2}, {100, 0, 100}};
    for (const Case& c : cases) {
        SetTrainerRating(5, c.regard);
        EXPECT_EQ(SubTrainerRating(5, c.amount), c.expected) << c.regard << " - " << c.amount;
        EXPECT_EQ(GetTrainerRating(5), c.expected);
    }
    // 90 + 50 would be 140, so the adder has to stop at 100.
    SetTrainerRating(5, 90);
    EXPECT_EQ(AddTrainerRating(5, 50), 100u);
    // Light trainers have no regard.
    EXPECT_EQ(SubTrainerRating(150, 1), 0u);
    EXPECT_EQ(AddTrainerRating(150, 1), 0u);
    EXPECT_EQ(GetTrainerRating(150), 0u);
}

TEST_F(Trainers, AbilitiesAndJockeysByIdRange) {
    // The write of 11 is refused and leaves the 7 before it in place.
    SetTrainerJudgement(50, 7);
    SetTrainerJudgement(50, 11);
    EXPECT_EQ(GetTrainerJudgement(50), 7u);
    // Nothing is set for 201 or 205: their 8 comes from the id alone, while 206 and 222 already
    // read 0.
    EXPECT_EQ(GetTrainerJudgement(201), 8u);
    EXPECT_EQ(GetTrainerSkillE(205), 8u);
    EXPECT_EQ(GetTrainerJudgement(150), 0u);
    EXPECT_EQ(GetTrainerJudgement(206), 0u);
    EXPECT_EQ(GetTrainerJudgement(222), 0u);

    SetTrainerJockey(5, 17);
    SetTrainerJockey(5, 401);
    EXPECT_EQ(GetTrainerJockey(5), 17u);
    // 400 is the largest value the setter takes, and also what a trainer or index without such a
    // reference reads.
    SetTrainerJockey(5, 400);
    EXPECT_EQ(GetTrainerJockey(5), 400u);
    EXPECT_EQ(GetTrainerJockey(150), 400u);
    SetTrainerJockeyB(5, 1, 33);
    EXPECT_EQ(GetTrainerJockeyB(5, 1), 33u);
    EXPECT_EQ(GetTrainerJockeyB(5, 2), 400u);
    // The three jockey fields share one word: neither spills into the other.
    EXPECT_EQ(GetTrainerJockey(5), 400u);
    EXPECT_EQ(GetTrainerJockeyB(5, 0), 0u);
    EXPECT_EQ(GetTrainerValue14(222), 1023u);
}

TEST_F(Trainers, FinishCountersWinRateAndLastYear) {
    const uint32_t counts[4] = {3, 2, 1, 4};
    for (uint32_t id : {7u, 120u}) {
        for (uint32_t i = 0; i < 4; ++i) SetTrainerFinishes(id, i, counts[i]);
        EXPECT_EQ(GetTrainerStartsThisYear(id), 10u);
        // The four counters add up to 10 starts, and 3 firsts out of 10 give 300, so the rate is
        // in thousandths.
        EXPECT_EQ(GetTrainerWinRate(id), 300u);
        KeepTrainerFinishes(id);
        EXPECT_EQ(GetTrainerFinishesLastYear(id, 3), 4u);
    }
    // Trainer 8 has no starts, and the rate must be 0 rather than a division by zero.
    EXPECT_EQ(GetTrainerWinRate(8), 0u);
    // 999 is the ceiling: the increment stays there, and the direct write of 1000 below is
    // refused, leaving the 2 from the loop.
    SetTrainerFinishes(7, 0, 999);
    EXPECT_EQ(IncTrainerFinishes(7, 0), 999u);
    EXPECT_EQ(IncTrainerFinishes(7, 4), 0u);
    EXPECT_EQ(IncTrainerFinishes(222, 0), 0u);
    SetTrainerFinishes(7, 1, 1000);
    EXPECT_EQ(GetTrainerFinishes(7, 1), 2u);
}

TEST_F(Trainers, DisplayNameCarriesTheInitialOnlyWhenFlagged) {
    SetTrainerFamilyName(3, "山本");
    SetTrainerGivenName(3, "一郎");
    EXPECT_STREQ(GetTrainerDisplayName(3), "山本");
    // The flag adds the first whole character of the given name, not its first byte.
    SetTrainerShortNameInitial(3, 1);
    EXPECT_STREQ(GetTrainerDisplayName(3), "山本一");
    EXPECT_STREQ(GetTrainerFullName(3), "山本一郎");
    // Names longer than 8 bytes are refused whole.
    SetTrainerGivenName(3, "一二三四五");
    EXPECT_STREQ(GetTrainerGivenName(3), "一郎");
}

TEST_F(Trainers, RankHistoryShiftsTowardsTheOldEnd) {
    // Six places go into five entries, newest at index 0, so the first place pushed, 1, drops off
    // the end.
    for (uint32_t place = 1; place <= 6; ++place) ShiftTrainerRankHistory(9, place);
    const uint32_t expected[5] = {6, 5, 4, 3, 2};
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(GetTrainerRankHistory(9, i), expected[i]);
    EXPECT_EQ(GetTrainerRankHistory(9, 5), 0u);
    EXPECT_EQ(GetTrainerRankHistory(222, 0), 0u);
}

}  // namespace
