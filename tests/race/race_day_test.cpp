// Race-day factors worked through on single runners of a custom field: race-day speed, rating,
// ability, the jockeys' influence, the race temper and form draws, and the popularity order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "database/rules/carried_weight.h"
#include "database/entities/jockey.h"
#include "framework/numbers.h"
#include "race/race_conditions.h"
#include "race/runner_source.h"
#include "tests/race/sample_world.h"

namespace {

// Equal ratings need not stay in runner order. With 300, 300, 500 the best runner, 2, changes
// places with runner 0, so runner 0 ends up behind runner 1, where a stable sort would give 2, 0,
// 1. Replacing the ranking with a stable sort therefore breaks this test.
TEST(Popularity, ExchangeOrderOfEqualRatings) {
    struct Case {
        std::vector<uint16_t> ratings;
        std::vector<uint8_t> order;
    };
    const std::vector<Case> cases = {
        {{300, 300, 500}, {2, 1, 0}},
        {{100, 400, 300, 200, 500}, {4, 1, 2, 3, 0}},
        {{200, 200, 200}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        g_RunnerCount = static_cast<uint32_t>(c.ratings.size());
        for (uint32_t i = 0; i < g_RunnerCount; ++i) g_RaceRatings[i] = c.ratings[i];
        g_CustomRunnerSource.RankRunners();
        EXPECT_EQ(std::vector<uint8_t>(g_PopularityOrder, g_PopularityOrder + g_RunnerCount), c.order);
        // The ranks must be the inverse of the order: the runner at place k has rank k, counted
        // from 0.
        for (uint32_t k = 0; k < g_RunnerCount; ++k) EXPECT_EQ(g_PopularityRanks[g_PopularityOrder[k]], k);
    }
}

// One runner of a custom field, ridden by a jockey of the sample world whose skills a case sets.
class RaceDay : public race_test::SampleWorld {
protected:
    static constexpr uint32_t kJockey = 0;

    // The race state lives in globals that outlast a test, so everything a case relies on gets a
    // known value here, after the sample world has been built. The jockey's special skills 1 to 12
    // are cleared because the world may give him some, and they would shift the expected figures.
    void SetUp() override {
        race_test::SampleWorld::SetUp();
        for (uint32_t n = 1; n <= 12; ++n) SetJockeySpecialSkill(kJockey, n, 0);
        g_RunnerCount = 1;
        g_RaceRunners[0] = RaceRunner{};
        g_RunnerJockeys[0] = kJockey;
        g_TravelFlags[0] = 0;
        g_RaceFlags = 0;
        g_RaceGoing = 0;
        g_RaceSurface = 0;
        g_RaceMode = kRaceModeCustom;
    }
    static void Skills(uint32_t front, uint32_t stalk, uint32_t deep) {
        SetJockeyFrontSkill(kJockey, front);
        SetJockeyStalkSkill(kJockey, stalk);
        SetJockeyDeepCloseSkill(kJockey, deep);
    }
    // Both are references to globals, so assigning a fresh RaceRunner to runner rewrites
    // g_RaceRunners[0], the record the source works from.
    RaceRunner& runner = g_RaceRunners[0];
    RunnerSource& source = g_CustomRunnerSource;
};

TEST_F(RaceDay, Speed) {
    struct Case {
        const char* what;
        uint32_t distance;
        uint16_t raceFlags;
        std::function<void(RaceRunner&)> set;
        uint32_t speed;
    };
    // All cases start from speed 80 and condition 40. The colt without flags comes to 77, which is
    // the figure to compare the flags of the others with. The two fillies differ only in distance:
    // 73 at 1200 and 69 at 2200.
    const std::vector<Case> cases = {
        {"filly, ability flag under bit 4", 2200, kRaceFlagLayout,
         [](RaceRunner& r) { r.SetSex(1); r.SetAbilityFlag(1); }, 69},
        {"filly at a sprint loses nothing", 1200, kRaceFlagLayout,
         [](RaceRunner& r) { r.SetSex(1); r.SetAbilityFlag(1); }, 73},
        {"colt", 2200, 0, [](RaceRunner&) {}, 77},
        {"weak and flag B under bit 1", 2200, kRaceFlagCourse0,
         [](RaceRunner& r) { r.SetWeakFlag(1); r.SetFlagB(1); }, 66},
        {"flag C without bit 1", 2200, 0, [](RaceRunner& r) { r.SetFlagC(1); }, 73},
    };
    for (const Case& c : cases) {
        // A fresh record for each case keeps the flags of the case before from adding up.
        runner = RaceRunner{};
        runner.SetSpeed(80);
        runner.SetCondition(40);
        c.set(runner);
        g_RaceDistance = static_cast<uint16_t>(c.distance);
        g_RaceFlags = c.raceFlags;
        EXPECT_EQ(source.GetRaceDaySpeed(0), c.speed) << c.what;
    }
}

TEST_F(RaceDay, Rating) {
    Skills(120, 90, 60);
    struct Case {
        int32_t best;
        uint32_t rating;
    };
    // 100 at the best distance, 80 inside the margin, less by a fifth of the metres outside it.
    const Case cases[] = {{1800, 1022}, {2000, 1042}, {1999, 1022}, {1700, 1002}, {1000, 942}};
    // Only the best distance varies, so the rest of the rating is a constant 942. A best distance
    // of 1700 is 300 off the race's 2000, 100 beyond the margin: 80 - 100 / 5 = 60, giving 1002.
    // For 1000 the sum would be 80 - 160, and the expected 942 shows that the distance share stops
    // at 0.
    for (const Case& c : cases) {
        runner = RaceRunner{};
        runner.SetBestDistance(c.best);
        runner.SetDistanceMargin(200);
        runner.SetAptitude7(1);
        runner.SetRating55(95);
        runner.SetMaturity(90);
        runner.SetGoingFactor(2);
        runner.SetValueB(40);
        runner.SetLastPrizeLevel(20);
        runner.SetEarningsLevel(50);
        runner.SetBodyWeight(480);
        runner.SetBestBodyWeight(476);
        runner.SetAptitude9(2);
        // The day's speed is put in directly, so this test does not hang on the speed calculation.
        g_RaceDaySpeeds[0] = 70;
        g_TravelFlags[0] = 1;
        g_RaceDistance = 2000;
        g_RaceGoing = 1;
        EXPECT_EQ(source.GetRaceDayRating(0), c.rating) << c.best;
    }
}

TEST_F(RaceDay, AbilityAndTheJockeysInfluence) {
    struct Case {
        const char* what;
        uint32_t distance, rating55, carriedBelow, ability;
    };
    const Case cases[] = {
        {"stamina short of the distance", 2000, 100, 0, 225},
        {"3 kg under the standard weight", 2000, 100, 3, 228},
        {"never above 334", 3000, 105, 3, 334},
    };
    for (const Case& c : cases) {
        runner = RaceRunner{};
        runner.SetAge(4);
        runner.SetRating55(static_cast<int32_t>(c.rating55));
        runner.SetMaturity(100);
        runner.SetStamina(100);
        runner.SetTrainer(222);
        runner.SetBodyWeight(480);
        runner.SetBestBodyWeight(480);
        // The case with rating 105 also gets the higher speed, to push the sum up to the limit of
        // 334.
        g_RaceDaySpeeds[0] = c.rating55 == 105 ? 100 : 80;
        // The weight is set relative to the standard for the runner's age, so the cases hold
        // whatever figure the table has. Three below it is worth three points: 225 becomes 228.
        g_CarriedWeights[0] = static_cast<uint8_t>(GetStandardWeightCarried(4, 0) - c.carriedBelow);
        g_RaceDistance = static_cast<uint16_t>(c.distance);
        source.ComputeRaceDayAbilities(g_CustomRaceConditions);
        EXPECT_EQ(g_RaceAbilities[0], c.ability) << c.what;
    }

    // The jockey's style skill cuts the day's ability: p = X / 100 + 10.
    struct Influence {
        const char* what;
        uint32_t style, distance, skill12, ability;
    };
    const Influence influences[] = {
        {"front-runner", kStyleFront, 2000, 0, 258},         // X = 80 + 3 x 120 = 440, p 14
        {"stalker", kStyleStalker, 2000, 0, 261},            // X = 120 + 240 = 360, p 13
        {"long-distance skill", kStyleFront, 2400, 200, 267}, // (300 + 10) less 14 %
    };
    // X counts the skill for the runner's own style three times. The percentage is cut to a whole
    // number before it is taken off: 14 % of 310 is 43.4, so 43 goes and 267 stays, whereas
    // scaling 310 by 86 % would give 266.
    Skills(120, 80, 40);
    for (const Influence& k : influences) {
        SetJockeySpecialSkill(kJockey, 12, k.skill12);
        // The influence is applied to the stored ability in place, so each case has to start again
        // from 300.
        g_RaceAbilities[0] = 300;
        g_UsualStyles[0] = static_cast<uint8_t>(k.style);
        g_RaceDistance = static_cast<uint16_t>(k.distance);
        ApplyRaceDayCondition(source, g_CustomRaceConditions);
        EXPECT_EQ(g_RaceAbilities[0], k.ability) << k.what;
    }
}

TEST_F(RaceDay, TemperFromAptitudesOrdersAndJockey) {
    struct Case {
        const char* what;
        std::function<void(RaceRunner&)> set;
        uint32_t skill10;
        std::vector<uint32_t> possible;
    };
    // The last two cases share aptitude 1 and the orders, but only the first of them is
    // player-owned; without that the orders have no effect and the temper stays 3.
    const std::vector<Case> cases = {
        {"experience raises it", [](RaceRunner& r) { r.SetAptitude1(1); r.SetAptitude6(1); r.SetExperience(15); }, 0, {2}},
        {"no orders keep it, skill 10 adds one",
         [](RaceRunner& r) { r.SetAptitude1(1); r.SetPlayerOwned(1); }, 200, {2}},
        {"order 1 alone from 1", [](RaceRunner& r) { r.SetAptitude1(1); r.SetPlayerOwned(1); r.SetOrder1(2); }, 0, {1, 2}},
        {"order 3 raising from 2", [](RaceRunner& r) { r.SetAptitude1(2); r.SetPlayerOwned(1); r.SetOrder3(1); }, 0, {2, 3}},
        {"orders 1 and 3, lower for aptitude 9 = 2",
         [](RaceRunner& r) { r.SetAptitude1(3); r.SetAptitude9(2); r.SetPlayerOwned(1); r.SetOrder1(1); r.SetOrder3(1); },
         0, {1, 2}},
        {"orders are the player's only", [](RaceRunner& r) { r.SetAptitude1(3); r.SetOrder1(1); r.SetOrder3(1); }, 0, {3}},
    };
    for (const Case& c : cases) {
        SetJockeySpecialSkill(kJockey, 10, c.skill10);
        std::vector<int> seen(4, 0);
        // The orders bring in chance, so each case runs over 40 fixed seeds. It must produce every
        // temper listed as possible and no other, which catches both a wrong result and a branch
        // that is never taken.
        for (uint32_t seed = 0; seed < 40; ++seed) {
            runner = RaceRunner{};
            c.set(runner);
            SetRandomSeed(seed);
            const uint32_t t = source.DecideRaceTemper(0);
            // This has to stop the test before the count below, because seen has just four places.
            ASSERT_LT(t, 4u) << c.what;
            ++seen[t];
        }
        for (uint32_t t = 0; t < 4; ++t) {
            const bool allowed = std::find(c.possible.begin(), c.possible.end(), t) != c.possible.end();
            EXPECT_EQ(seen[t] > 0, allowed) << c.what << " temper " << t;
        }
    }
}

// The random seed serves as a witness: if it is unchanged after the call, no number was drawn. An
// extra draw would shift every later result from the same seed, even where the form itself came
// out right.
TEST_F(RaceDay, FormDrawsOnlyWhatItTests) {
    // h = 10 + 2 x 10 + 10 - 105 + 105 = 40, and the runner is heavy: form 1 without a draw.
    runner.SetCondition(0);
    runner.SetBodyWeight(490);
    runner.SetBestBodyWeight(480);
    runner.SetValueA(30);
    runner.SetRating55(105);
    g_RaceTempers[0] = 0;
    SetRandomSeed(99);
    EXPECT_EQ(source.RollRaceDayForm(0), 1u);
    EXPECT_EQ(GetRandomSeed(), 99u);

    // Not heavy, it draws: top form one day in three for temper 2, else form 1.
    runner.SetBodyWeight(480);
    runner.SetValueA(90);   // h = 10 + 30 = 40 again
    g_RaceTempers[0] = 2;
    std::vector<int> seen(5, 0);
    // Sixty seeds are enough to meet both outcomes. The test asks only that forms 0 and 1 occur
    // and that 2 to 4 do not, and leaves the exact share of one in three unchecked.
    for (uint32_t seed = 0; seed < 60; ++seed) {
        SetRandomSeed(seed);
        ++seen[source.RollRaceDayForm(0)];
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_EQ(seen[2] + seen[3] + seen[4], 0);
}

}  // namespace
