// The racehorses' weekly step: condition states, weight and form in the stable, rests at pasture,
// the veterinary report chance, the trainer's rest talk and the rests that start this week, on
// the crafted world of the database tests with automatic advance on (no talk windows).
#include <gtest/gtest.h>

#include <vector>

#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/rules/race_plan.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/entities/ranch.h"
#include "database/entities/trainer.h"
#include "framework/numbers.h"
#include "gamekit/talk_window.h"
#include "season/racehorse_weekly.h"
#include "season/turn_date.h"
#include "tests/database/world11_fixture.h"

namespace {

// Each test crafts a few horses in trainer 0's stable, overrides the values one weekly rule
// depends on, runs that rule or the whole weekly pass, and reads the result back through the
// database getters. Rules with a random part run over a range of seeds: either the result must
// stay within bounds for each seed, or both outcomes must turn up somewhere in the range. The date
// lives in two places, the calendar set by SetToday and the g_Turn globals, so tests that let time
// pass move both where the called rule may read them.
constexpr uint32_t kRanch = 5;

class RacehorseWeekly : public world11::World {
protected:
    void SetUp() override {
        World::SetUp();
        MakeTrainer(0, 0);
        MakeRanch(kRanch, 0);
        SetAutoAdvanceWeeks(4);
        // These globals outlive a test, and some tests below move them to a later period, so each
        // test starts again from week 0.
        g_TurnPeriod = 0;
        g_TurnWeek = 0;
    }

    // A horse of trainer 0 in its stable: condition 90, fatigue 30, 480 kg on a base of 480.
    uint32_t Racer(uint32_t id, uint32_t owner = 0, uint32_t age = 4) {
        MakeHorse(id, age, 0, owner);
        SetHorseTrainer(id, 0);
        SetHorseKeptRanch(id, kRanch);
        SetHorseInTraining(id, 1);
        SetHorseCondition(id, 90);
        SetHorseFatigue(id, 30);
        // The base weight is stored in steps of 2 kg above 370, so 480 kg becomes code 55.
        SetHorseBaseWeightCode(id, (480 - 370) / 2);
        SetHorseWeight(id, 480);
        SetHorseFormCap(id, 100);
        SetHorseForm(id, 100);
        // Only the player's horses get an extra slot here; the tests that read a horse's race plan
        // find it through that slot.
        if (owner == kPlayerOwner) AllocHorseExtraSlot(id);
        return id;
    }

    // Sets the three values of trainer 0 only, the trainer Racer gives its horses; values above
    // the table's limit cannot be tested this way.
    static void SetTrainer(uint32_t l, uint32_t v, uint32_t e) {
        SetTrainerConditioning(0, l);
        SetTrainerConditioning2(0, v);
        SetTrainerSkillE(0, e);
    }

    // A race of the home meetings the given weeks ahead of today (week 0).
    static uint16_t RaceIn(uint32_t weeks, uint32_t age = 4) { return MakeRaceCode(weeks / 4, weeks % 4, 0, 0, 5, age); }
};

TEST_F(RacehorseWeekly, ConditionStatesFollowFatigueConditionAndRaceWeek) {
    struct Case {
        const char* what;
        uint32_t condition, fatigue, state, trainerL;
        bool raceThisWeek;
        uint32_t newState, low, high;   // condition afterwards within [low, high]
    };
    // The state must come out the same for each seed, while the condition only has to land in its
    // range. In the first row the upper bound of 103 makes sure that a condition of 104 really
    // falls.
    const Case cases[] = {
        {"tired horses rest", 104, 85, 3, 5, false, 0, 55, 103},
        {"a peak not renewed drops to 100", 103, 30, 0, 5, false, 1, 100, 100},
        {"a rested weak horse starts to build", 60, 0, 0, 5, false, 2, 55, 70},
    };
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 10; ++seed) {
            // The horse is built again for each seed because the update writes back the condition
            // and state that the next run starts from.
            const uint32_t horse = Racer(10);
            SetTrainer(c.trainerL, 7, 7);
            SetHorseCondition(horse, c.condition);
            SetHorseFatigue(horse, c.fatigue);
            SetHorseConditionState(horse, c.state);
            if (c.raceThisWeek) SetHorseNextRace(horse, RaceIn(0), 1);
            SetRandomSeed(seed);
            UpdateRacehorseCondition(horse);
            EXPECT_EQ(GetHorseConditionState(horse), c.newState) << c.what;
            EXPECT_GE(GetHorseCondition(horse), c.low) << c.what;
            EXPECT_LE(GetHorseCondition(horse), c.high) << c.what;
        }
    }
    // A fresh horse at its best in race week peaks with a chance of L x L / 2 percent.
    uint32_t peaks = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        const uint32_t horse = Racer(10);
        // With L at 10 the chance is 10 x 10 / 2 = 50 percent, so about half of the 20 seeds
        // should peak.
        SetTrainer(10, 7, 7);
        SetHorseCondition(horse, 96);
        SetHorseFatigue(horse, 10);
        SetHorseConditionState(horse, 2);
        SetHorseNextRace(horse, RaceIn(0), 1);
        SetRandomSeed(seed);
        UpdateRacehorseCondition(horse);
        // State 3 marks the peak; a seed that misses it says nothing about the peak's condition
        // range, so it is skipped.
        if (GetHorseConditionState(horse) != 3) continue;
        ++peaks;
        EXPECT_GE(GetHorseCondition(horse), 101u);
        EXPECT_LE(GetHorseCondition(horse), 105u);
    }
    // Strict bounds on both sides prove that the peak is a real chance: it must happen at least
    // once and fail at least once.
    EXPECT_GT(peaks, 0u);
    EXPECT_LT(peaks, 20u);
}

TEST_F(RacehorseWeekly, WeightMovesTowardsTheBaseAndTheRaceWeight) {
    // Conditioning 15 leaves no room for the random terms; 12 leaves R(1), which is 0 too. The
    // trainer table keeps its values at 10 and below, so the values are passed straight in.
    struct Case {
        const char* what;
        uint32_t owner, intensity, v, weight;
        int32_t raceWeeks;   // -1 no race
        uint32_t expected;
    };
    // Against the base of 480, a horse 10 kg too light regains 4 kg in a normal week and 6 kg with
    // a race close by, and one 20 kg too heavy loses 6 kg.
    const Case cases[] = {
        {"race far off", 0, 0, 15, 470, -1, 474},
        {"race next week", 0, 0, 15, 470, 1, 476},
        {"heavy horse", 0, 0, 15, 500, -1, 494},
        {"the player's horse worked hard", kPlayerOwner, 3, 12, 470, -1, 474},
    };
    for (const Case& c : cases) {
        const uint32_t horse = Racer(10, c.owner);
        SetHorseWeight(horse, c.weight);
        // Horses that are not the player's are passed a fixed intensity of 4, so the table's
        // intensity matters only in the last row. The final argument is true for a race this week
        // or next, which makes -1 count as no race near.
        ApplyWeeklyWeight(horse, static_cast<int32_t>(c.v), c.owner == kPlayerOwner ? static_cast<int32_t>(c.intensity) : 4,
                          c.raceWeeks == 0 || c.raceWeeks == 1);
        EXPECT_EQ(GetHorseWeight(horse), c.expected) << c.what;
    }
}

TEST_F(RacehorseWeekly, FormClimbsToItsShareOfTheCap) {
    const uint32_t horse = Racer(10);
    SetHorseFormCap(horse, 80);
    SetHorseForm(horse, 50);
    // Without a last race there is no long break to punish, so the form only climbs, here by 8
    // from 50.
    ApplyWeeklyForm(horse, 15, kRaceCodeNone);
    EXPECT_EQ(GetHorseForm(horse), 58u);
    // Long without a race, a horse at its share loses R(5 - E / 2) + 3: skill 10 gives exactly 3.
    const uint16_t longAgo = MakeRaceCode(0, 0, 0, 0, 5, 3);
    // The last race was run at age 3 and the horse is now 4, so together with the later date the
    // break is long enough for the loss.
    SetToday(5, 0);
    SetHorseForm(horse, 80);
    ApplyWeeklyForm(horse, 10, longAgo);
    EXPECT_EQ(GetHorseForm(horse), 77u);
}

TEST_F(RacehorseWeekly, RestsAtPastureEndAfterTheirWeeks) {
    struct Case {
        const char* what;
        uint32_t reason, weeks, stabling, vet;
        bool canEndEarly;
    };
    // Weeks is the longest a rest may last. Only the last row, with both facilities and reason 4,
    // may end sooner.
    const Case cases[] = {
        {"no facilities", 4, 3, 0, 0, false},
        {"a plain rest never ends early", 1, 4, 2, 2, false},
        {"an injury rest with the facilities", 4, 6, 2, 2, true},
    };
    for (const Case& c : cases) {
        bool early = false;
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            SetRanchFacilityG(kRanch, c.stabling);
            SetRanchFacilityI(kRanch, c.vet);
            const uint32_t horse = Racer(10, kPlayerOwner);
            // The state starts at 0 so that the 2 expected after the return can only come from the
            // weekly pass.
            SetHorseConditionState(horse, 0);
            SendHorseToPasture(horse, c.reason, c.weeks);
            SetRandomSeed(seed);
            uint32_t steps = 0;
            // The limit of 60 is far above the longest rest of 6 weeks; it keeps a horse that
            // never returns from hanging the test.
            while (IsHorseAtPasture(horse) && steps < 60) {
                UpdateRacehorsesWeekly();
                ++steps;
            }
            EXPECT_FALSE(g_TalkWindow.IsOpen());
            EXPECT_LE(steps, c.weeks) << c.what;
            if (!c.canEndEarly) {
                EXPECT_EQ(steps, c.weeks) << c.what;
            }
            // Ending early is a matter of chance, so one shorter stay among the 20 seeds is enough
            // to set the flag.
            early = early || steps < c.weeks;
            EXPECT_EQ(GetHorseConditionState(horse), 2u) << c.what;
            EXPECT_EQ(GetHorseRestReason(horse), 0u) << c.what;
            EXPECT_EQ(GetHorsePlace(horse), 0u) << c.what;
        }
        // Works both ways: the injury rest must have been shortened at least once, and the other
        // two not once.
        EXPECT_EQ(early, c.canEndEarly) << c.what;
    }
}

TEST_F(RacehorseWeekly, AComputerHorseBackFromPastureKeepsOnlyARaceAhead) {
    const uint32_t ahead = Racer(10);
    const uint32_t past = Racer(11);
    SetHorseNextRace(ahead, RaceIn(8), 0);
    SetHorseNextRace(past, RaceIn(3), 0);
    // A rest of one week lets the single update below bring both horses home.
    for (uint32_t horse : {ahead, past}) SendHorseToPasture(horse, 1, 1);
    // A month later the second horse's race lies behind the turn.
    g_TurnPeriod = 1;
    // Today is now four weeks after the start, so a race in week 3 has passed and one in week 8 is
    // still to come.
    SetToday(1, 0);
    UpdateRestingRacehorse(ahead);
    UpdateRestingRacehorse(past);
    EXPECT_FALSE(IsHorseAtPasture(ahead));
    EXPECT_EQ(GetHorseNextRace(ahead), RaceIn(8));
    // Only the stale race is ruled out; whether the horse has a new plan or none is left open.
    EXPECT_NE(GetHorseNextRace(past), RaceIn(3));
}

TEST_F(RacehorseWeekly, TheVeterinaryReportChanceGrowsWithTheBreak) {
    struct Case {
        uint32_t level;
        int32_t weeks;
        int32_t chance;
    };
    // Negative weeks count back to the last race. For level 2 a break of 8 weeks gives nothing and
    // one of 9 gives 9 percent, while level 7 after 30 weeks gets no more than level 2 after 26.
    const Case cases[] = {{2, -26, 45}, {0, -26, 5}, {1, -13, 12}, {2, -9, 9}, {2, -8, 0}, {0, 4, 0}, {7, -30, 45}};
    for (const Case& c : cases) EXPECT_EQ(ReturnReportChance(c.level, c.weeks), c.chance) << c.level << " " << c.weeks;
}

TEST_F(RacehorseWeekly, OnlyTheFastestReturnedHorseCanLoseARunnerCode) {
    SetRanchFacilityI(41, 2);
    std::vector<uint32_t> horses;
    for (uint32_t i = 0; i < 3; ++i) {
        const uint32_t horse = Racer(20 + i, kPlayerOwner, 3);
        // Speeds are 60, 70 and 80 with equal strength, so speed alone decides which horse ranks
        // first.
        SetHorseSpeed(horse, 60 + 10 * i);   // the last is the fastest
        SetHorseStrength(horse, 60);
        SetHorseRunnerCodeA(horse, 2);
        SetHorseRunnerCodeB(horse, 2);
        SetHorseRunnerCodeC(horse, 2);
        SetHorseLastRace(horse, MakeRaceCode(0, 0, 0, 0, 5, 2));   // a season back
        SendHorseToPasture(horse, 1, 1);
        horses.push_back(horse);
    }
    SetToday(1, 2);
    g_TurnPeriod = 1;
    g_TurnWeek = 2;
    bool lowered = false;
    for (uint32_t seed = 1; seed <= 10 && !lowered; ++seed) {
        // The pass of the previous seed brought the horses home and may have lowered a code, so
        // codes and rests are set again before each try.
        for (uint32_t horse : horses) {
            SetHorseRunnerCodeA(horse, 2);
            SetHorseRunnerCodeB(horse, 2);
            SetHorseRunnerCodeC(horse, 2);
            SendHorseToPasture(horse, 1, 1);
        }
        SetRandomSeed(seed);
        UpdateRacehorsesWeekly();
        const uint16_t* ids = nullptr;
        // Must stop the test on any other count, because the entries of the returned list are read
        // right after it.
        ASSERT_EQ(GetReturnedHorses(&ids), 3u);
        EXPECT_EQ(ids[0], horses[2]);
        for (uint32_t i = 0; i < 2; ++i) {
            // The three codes start at 2 each, so a sum of 6 means that a slower horse lost
            // nothing, whatever the seed.
            EXPECT_EQ(GetHorseRunnerCodeA(horses[i]) + GetHorseRunnerCodeB(horses[i]) + GetHorseRunnerCodeC(horses[i]), 6u);
        }
        // A sum of 5 means exactly one step lost over the three codes; the loop ends at the first
        // seed that shows it.
        lowered = GetHorseRunnerCodeA(horses[2]) + GetHorseRunnerCodeB(horses[2]) + GetHorseRunnerCodeC(horses[2]) == 5;
    }
    EXPECT_TRUE(lowered);
}

TEST_F(RacehorseWeekly, TheTrainerExplainsTheRest) {
    const uint32_t horse = Racer(10, kPlayerOwner);
    struct Case {
        uint32_t reason, bestGrade, growth;
        bool talks;
        uint32_t second, third;
    };
    // The second message follows the reason alone in these rows, while the third also depends on
    // the horse: reason 5 gives 9014 with a win level of 1 and growth 5, but 9017 with both at 0.
    // Reasons 0 and 6 lie outside the range that has a talk.
    const Case cases[] = {
        {4, 3, 0, true, 9007, 9013}, {1, 0, 5, true, 9011, 9019}, {2, 0, 5, true, 9010, 9018},
        {3, 3, 0, true, 9009, 9018}, {5, 1, 5, true, 9008, 9014}, {5, 0, 0, true, 9008, 9017},
        {0, 0, 5, false, 0, 0},      {6, 0, 5, false, 0, 0},
    };
    for (const Case& c : cases) {
        SetHorseGradeWinLevel1(horse, c.bestGrade);
        SetHorseGrowthReserve(horse, c.growth);
        uint32_t messages[3] = {};
        ASSERT_EQ(GetRestTalkMessages(horse, c.reason, messages), c.talks) << c.reason;
        if (!c.talks) continue;
        EXPECT_EQ(messages[0], 9006u);
        EXPECT_EQ(messages[1], c.second) << c.reason;
        EXPECT_EQ(messages[2], c.third) << c.reason;
    }
    EXPECT_EQ(RestTalkRegister(9), 2);
    EXPECT_EQ(RestTalkRegister(4), 0);
    EXPECT_EQ(RestTalkRegister(52), 11);
}

TEST_F(RacehorseWeekly, DecidedRestsSendHorsesToPasture) {
    const uint32_t plain = Racer(10, kPlayerOwner);
    const uint32_t injured = Racer(11, kPlayerOwner);
    const uint32_t computer = Racer(12);
    const uint32_t atPasture = Racer(13);
    SetHorseRestReason(plain, 1);
    SetHorseRestWeeks(plain, 6);
    SetHorseRestReason(injured, 4);
    SetHorseRestWeeks(injured, 20);
    // A race in the old plan shows that sending the horse away replaces the plan instead of adding
    // to it.
    SetPlannedRace(FindHorseExtraSlot(injured), 0, RaceIn(5));
    SetHorseRestReason(computer, 2);
    SetHorseRestWeeks(computer, 8);
    SetHorseNextRace(computer, RaceIn(5), 0);
    SendHorseToPasture(atPasture, 3, 4);
    ClearInvalidRacePlans();
    // A plain rest is not forced on the player's horse: it stays in the stable and the decision is
    // dropped, unlike the injury below.
    EXPECT_FALSE(IsHorseAtPasture(plain));
    EXPECT_EQ(GetHorseRestReason(plain), 0u);
    EXPECT_TRUE(IsHorseAtPasture(injured));
    EXPECT_EQ(GetHorseRestReason(injured), 4u);
    EXPECT_EQ(GetHorseRestWeeks(injured), 20u);
    // The old plan is gone; the pasture itself stands first in it.
    EXPECT_EQ(GetPlannedRace(FindHorseExtraSlot(injured), 0), MakeRestCode(20));
    EXPECT_EQ(GetPlannedRace(FindHorseExtraSlot(injured), 1), 0xFFFFu);
    EXPECT_TRUE(IsHorseAtPasture(computer));
    EXPECT_EQ(GetHorseRestWeeks(computer), 8u);
    // The race five weeks ahead falls within the eight weeks of rest, and the entry is left empty.
    EXPECT_EQ(GetHorseNextRace(computer), 0xFFFFu);
    // A horse already at pasture is passed over, so its rest neither restarts nor changes length.
    EXPECT_EQ(GetHorseRestWeeks(atPasture), 4u);
    EXPECT_FALSE(g_TalkWindow.IsOpen());
}

TEST_F(RacehorseWeekly, PlannedRestsStartWithoutAQuestionWhileAdvancingAutomatically) {
    const uint32_t player = Racer(10, kPlayerOwner);
    // A rest is planned in the same field as a race, as a special code that carries its number of
    // weeks.
    SetHorseNextRace(player, MakeRestCode(6), 0);
    ASSERT_TRUE(IsRaceCodeSpecial(static_cast<uint16_t>(GetHorseNextRace(player))));
    // A computer horse good enough to be spared (category 0-6) and a lesser one.
    const uint32_t star = Racer(11);
    SetHorseClass(star, 6);
    SetHorseClassEarnings(star, 20000);
    const uint32_t plain = Racer(12);
    SetHorseClass(plain, 3);
    const uint32_t soon = Racer(13);
    SetHorseClass(soon, 6);
    SetHorseClassEarnings(soon, 20000);
    // Star and plain share the same race and differ in class and earnings; star and soon share
    // those and differ in the race. Each refusal below therefore has a single cause: too low a
    // category, or a race only 10 weeks away instead of 14.
    SetHorseNextRace(star, RaceIn(14), 0);
    SetHorseNextRace(plain, RaceIn(14), 0);
    SetHorseNextRace(soon, RaceIn(10), 0);
    StartPlannedRests();
    EXPECT_TRUE(IsHorseAtPasture(player));
    EXPECT_EQ(GetHorseRestWeeks(player), 6u);
    EXPECT_EQ(GetHorseRestReason(player), 1u);
    EXPECT_TRUE(IsHorseAtPasture(star));
    // The computer horse has no rest code to take a length from; it gets 8 weeks, which end well
    // before its race in week 14.
    EXPECT_EQ(GetHorseRestWeeks(star), 8u);
    EXPECT_EQ(GetHorseRestReason(star), 1u);
    EXPECT_FALSE(IsHorseAtPasture(plain));
    EXPECT_FALSE(IsHorseAtPasture(soon));
    EXPECT_FALSE(g_TalkWindow.IsOpen());
}

}  // namespace
