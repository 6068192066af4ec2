// Monthly growth of racehorses and young horses, and the overseas two-year-olds' first season, on
// the crafted world.
#include <gtest/gtest.h>

#include <cstdint>

#include "database/entities/ability.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "framework/numbers.h"
#include "season/monthly_growth.h"
#include "tests/season/plan_fixture.h"

namespace {

using namespace plan_test;

// Runs the monthly growth on horses whose strength and reserve are known and compares what is left
// afterwards. Horses in training spend their growth reserve to gain strength, while those not yet
// in a stable and the young horses gain a point without that cost. Steps that depend on a draw are
// repeated over many seeds and checked by their range and tendency. The last test ranks whole
// groups of overseas two-year-olds, so each group has to be complete before the season is started.
constexpr uint32_t kGrowthRanch = 3;

// Adds the ranch where the test horses are kept, plus helpers to put a horse in training and to
// total its placings.
class MonthlyGrowth : public PlanWorld {
protected:
    void SetUp() override {
        PlanWorld::SetUp();
        MakeRanch(kGrowthRanch, 0);
    }

    // A type-0 horse in training with growth reserve 10, kept at the test ranch.
    uint32_t InTraining(uint32_t id, uint32_t strength, uint32_t place) {
        // Tests call this again for the same id with each case or seed, which puts back the
        // strength and reserve that the last growth changed.
        Racer(id, 3);
        SetHorseInTraining(id, 1);
        SetHorseGrowthType(id, 0);
        SetHorseGrowthReserve(id, 10);
        SetHorseStrength(id, strength);
        SetHorseKeptRanch(id, kGrowthRanch);
        SetHorsePlace(id, place);
        return id;
    }

    // Adds up the four placing counters of one surface, which gives the number of races run on it.
    static uint32_t Placings(uint32_t horse, bool dirt) {
        uint32_t n = 0;
        for (uint32_t i = 0; i < 4; ++i) n += dirt ? GetHorseDirtPlacings(horse, i) : GetHorseTurfPlacings(horse, i);
        return n;
    }
};

TEST_F(MonthlyGrowth, TypeZeroHorseInItsStableAndAtPasture) {
    struct Case {
        uint32_t strength, place, reserve, expected;
    };
    // The gain is not even across strengths: 85 gains 3, while 75 and 90 gain 2. At the pasture
    // the reserve falls by 4 instead of 2, and the horse ends at 86, two short of the 88 it
    // reaches in its stable.
    const Case cases[] = {
        {85, 0, 8, 88}, {75, 0, 8, 77}, {90, 0, 8, 92},
        // At a pasture without the facility the reserve is spent twice and the strength pays for it.
        {85, 1, 6, 86},
    };
    for (const Case& k : cases) {
        InTraining(1, k.strength, k.place);
        GrowRacehorseMonthly(1);
        EXPECT_EQ(GetHorseGrowthReserve(1), k.reserve) << "strength " << k.strength << " place " << k.place;
        EXPECT_EQ(GetHorseStrength(1), k.expected) << "strength " << k.strength << " place " << k.place;
    }
}

TEST_F(MonthlyGrowth, SpentReserveCostsStrength) {
    uint32_t losses[3] = {};
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SetRandomSeed(seed);
        InTraining(1, 80, 0);
        SetHorseGrowthReserve(1, 2);
        GrowRacehorseMonthly(1);
        const uint32_t loss = 80 - GetHorseStrength(1);
        // The subtraction is unsigned, so a horse that gained strength would give a huge loss.
        // Stopping here also keeps the index into losses within its three elements.
        ASSERT_TRUE(loss == 1 || loss == 2) << "seed " << seed << " loss " << loss;
        ++losses[loss];
    }
    EXPECT_GT(losses[2], losses[1]);
}

TEST_F(MonthlyGrowth, HardTrainerSpendsMoreOfAFragileHorse) {
    SetTrainerSpeciality(0, 6);
    bool sawExtra = false;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SetRandomSeed(seed);
        InTraining(1, 85, 0);
        GrowRacehorseMonthly(1);
        const uint32_t reserve = GetHorseGrowthReserve(1);
        // The ordinary spend is 2, from 10 to 8. The trainer's extra point comes by a draw, so
        // either result is allowed for a seed and one 7 among the twenty is enough.
        ASSERT_TRUE(reserve == 7 || reserve == 8) << "seed " << seed;
        sawExtra = sawExtra || reserve == 7;
    }
    EXPECT_TRUE(sawExtra);
}

TEST_F(MonthlyGrowth, HorsesBeforeTheirStableGrowLikeYoungHorses) {
    Racer(1, 2);
    SetHorseStrength(1, 60);
    SetHorseGrowthReserve(1, 10);
    SetHorseKeptRanch(1, kGrowthRanch);
    MakeYoungHorse(5, kGrowthRanch, 0, 0);
    SetYoungHorseStrength(5, 50);
    SetYoungHorseFormCap(5, 20);
    GrowRacehorsesMonthly();
    GrowYoungHorsesMonthly();
    EXPECT_EQ(GetHorseStrength(1), 61u);
    // The reserve stays at 10, which tells this growth apart from that of a horse in training.
    EXPECT_EQ(GetHorseGrowthReserve(1), 10u);
    // Without facility B a foal gains exactly 1 strength; the form cap gains up to 3.
    EXPECT_EQ(GetYoungHorseStrength(5), 51u);
    EXPECT_LE(GetYoungHorseFormCap(5), 23u);
}

TEST_F(MonthlyGrowth, OverseasTwoYearOldsPlacingsByStrengthAndSpeed) {
    // Group A: 201 equal horses, so the strength and speed places follow the ids.
    for (uint32_t i = 0; i <= 200; ++i) {
        MakeHorse(2900 + i, 2, 0);
        SetHorseStrength(2900 + i, 70);
        SetAbilitySurface(GetHorseAbilityId(2900 + i), 1);
    }
    SetAbilitySurface(GetHorseAbilityId(2901), 0);
    // Group B: the strongest is the slowest of 301; the next is the fastest.
    for (uint32_t i = 0; i <= 300; ++i) {
        MakeHorse(3700 + i, 2, 0);
        SetHorseStrength(3700 + i, i == 0 ? 90 : 70);
        SetHorseSpeed(3700 + i, i == 0 ? 10 : i == 1 ? 90 : 50);
    }
    // Strength decides how many races a horse gets and speed how it places in them, so the group B
    // horse that leads in one trails in the other.
    StartOverseasTwoYearOlds();

    EXPECT_EQ(GetHorseDirtPlacings(2900, 0), 4u);
    // Four wins at 300 each; in group B below, four wins bring 960, or 240 each.
    EXPECT_EQ(GetHorseTotalEarnings(2900), 1200u);
    EXPECT_EQ(Placings(2901, false), 4u);
    EXPECT_EQ(Placings(2901, true), 0u);
    struct Case {
        uint32_t horse, placings;
    };
    // These ids sit at the borders of the strength order: the 50th horse still runs four times and
    // the 51st three, the 200th runs once and the 201st not at all. Even that last one enters
    // training.
    const Case cases[] = {{2949, 4}, {2950, 3}, {3099, 1}, {3100, 0}};
    for (const Case& k : cases) {
        EXPECT_EQ(Placings(k.horse, true) + Placings(k.horse, false), k.placings) << "horse " << k.horse;
        EXPECT_NE(GetHorseInTraining(k.horse), 0u) << "horse " << k.horse;
        EXPECT_EQ(GetHorsePlace(k.horse), 0u);
    }
    EXPECT_EQ(GetHorseTurfPlacings(3701, 0), 4u);
    EXPECT_EQ(GetHorseTotalEarnings(3701), 960u);
    // The strongest horse gets its full four races, but as the slowest it finishes each in the
    // last placing group and earns nothing.
    EXPECT_EQ(GetHorseTurfPlacings(3700, 3), 4u);
    EXPECT_EQ(GetHorseTotalEarnings(3700), 0u);
    EXPECT_NE(GetHorseInTraining(4000), 0u);
}

}  // namespace
