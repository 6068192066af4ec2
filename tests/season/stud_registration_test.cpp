// The inheritance-factor draws and the breeder's speed rules of a racehorse going to stud.
#include <gtest/gtest.h>

#include "season/stud_registration.h"

namespace {

// The pairs fit a band from 50 to 80 that is left alone, with a quarter of the distance kept
// outside it, in whole points: 100 gives 80 + 20 / 4 = 85, 30 gives 50 - 20 / 4 = 45, and 49 gives
// 50 because 1 / 4 is 0.
TEST(StudSpeed, CompressionPullsTowardTheMiddle) {
    const uint32_t cases[][2] = {{100, 85}, {84, 81}, {80, 80}, {50, 50}, {49, 50}, {46, 49}, {30, 45}, {1, 38}};
    for (const auto& c : cases) EXPECT_EQ(CompressStudSpeed(c[0]), c[1]) << c[0];
}

// The loop runs through the draws 0 to 99, so sum 4 raises the speed on exactly 85 of them and sum
// 0 lowers it on each.
TEST(StudSpeed, FactorSumDecidesRaiseOrLower) {
    for (uint32_t m = 0; m < 100; ++m) {
        EXPECT_EQ(GetStudSpeedStep(4, m) > 0, m < 85) << "sum 4, draw " << m;
        EXPECT_LT(GetStudSpeedStep(0, m), 0) << "sum 0, draw " << m;
    }
    // Neighbouring draws pin the thresholds: sum 3 turns from 2 to -3 between 49 and 50, sum 2
    // from -3 to -8 between 74 and 75.
    const int32_t cases[][3] = {{4, 0, 6}, {4, 84, 2}, {3, 49, 2}, {3, 50, -3}, {2, 74, -3}, {2, 75, -8},
                                {1, 9, 3}, {1, 10, -3}, {0, 99, -13}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetStudSpeedStep(static_cast<uint32_t>(c[0]), static_cast<uint32_t>(c[1])), c[2]) << c[0] << "/" << c[1];
    }
}

TEST(StudFactors, ChancesAndRollsByHorseAndAncestors) {
    StudFactorInputs colt;
    colt.speed = 75;
    colt.distanceCategory = 2;
    colt.health1 = 2;
    colt.flexibility2 = 1;
    colt.guts1 = 3;
    colt.temper1 = 1;
    colt.surface = 2;
    colt.sums[0] = 10;
    colt.sums[1] = 4;
    uint32_t rolls[kStudFactorDraws], chances[kStudFactorDraws];
    ComputeStudFactorDraws(colt, rolls, chances);
    // The same formula as in the next check with the two sums swapped: 4*10 - (7 + 4) = 29, then +
    // 2.
    EXPECT_EQ(chances[0], 31u);
    EXPECT_EQ(chances[1], 4u) << "4*4 - (7 + 10) floors at 2, then + 2";
    EXPECT_EQ(chances[2], 12u) << "floor 2 plus five per health part";
    const uint32_t full[kStudFactorDraws] = {3, 3, 3, 3, 3, 3, 2};
    for (uint32_t k = 0; k < kStudFactorDraws; ++k) EXPECT_EQ(rolls[k], full[k]) << k;

    StudFactorInputs filly = colt;
    filly.female = 1;
    uint32_t fillyRolls[kStudFactorDraws], fillyChances[kStudFactorDraws];
    ComputeStudFactorDraws(filly, fillyRolls, fillyChances);
    EXPECT_EQ(fillyChances[0], 5u);
    // Whole division lets a small chance vanish for a filly: 31 becomes 5, 12 becomes 2 and 4
    // becomes 0.
    for (uint32_t k = 0; k < kStudFactorDraws; ++k) EXPECT_EQ(fillyChances[k], chances[k] / 6) << k;

    StudFactorInputs plain = colt;   // a line without flag A, of kind 1, a horse with no gifts
    plain.missingFlagA = 1;
    plain.lineKind = 1;
    plain.health1 = plain.flexibility2 = plain.guts1 = plain.temper1 = plain.surface = 0;
    ComputeStudFactorDraws(plain, rolls, chances);
    const uint32_t fewer[kStudFactorDraws] = {3, 2, 1, 1, 1, 1, 2};
    for (uint32_t k = 0; k < kStudFactorDraws; ++k) EXPECT_EQ(rolls[k], fewer[k]) << k;

    StudFactorInputs rich = colt;   // chances never pass 80
    for (uint32_t& s : rich.sums) s = 200;
    rich.speed = 100;
    ComputeStudFactorDraws(rich, rolls, chances);
    for (uint32_t k = 0; k < kStudFactorDraws; ++k) EXPECT_LE(chances[k], 80u) << k;
}

}  // namespace
