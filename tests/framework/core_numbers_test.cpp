// Integer helpers, bit fields, the random generator and its repeatable per-entity draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "framework/numbers.h"

namespace {

// Checks the integer helpers, the mask-addressed bit fields and the random generator against fixed
// numbers. The generator is one shared 32-bit state: a test seeds it, draws, then reads the seed
// back to see whether and how far it moved. StepRandomState supplies the expected next state from
// a given one. Because that state outlives a test, the random tests set their own seed before
// drawing.
TEST(CoreNumbers, ArithmeticHelpers) {
    // A zero divisor is a defined input here: one helper answers with all bits set, the other with
    // 0.
    EXPECT_EQ(MulDiv(7, 3, 0), 0xFFFFFFFFu);
    EXPECT_EQ(MulDivOrZero(7, 3, 0), 0u);
    EXPECT_EQ(MulDiv(100000, 100000, 1), 1410065408u);   // the product modulo 2^32
    EXPECT_EQ(MulDiv(7, 3, 2), 10u);
    EXPECT_EQ(PercentOf(250, 40), 100u);
    EXPECT_EQ(AddWithCap(5, 7, 10), 10u);
    EXPECT_EQ(AddWithCap(5, 4, 10), 9u);
    EXPECT_EQ(AddWithCap(0xFFFFFFF0u, 0x20, 100), 100u);   // a sum past 2^32 is capped, not wrapped
    EXPECT_EQ(SubtractWithFloor(10, 3, 7), 7u);
    EXPECT_EQ(SubtractWithFloor(11, 3, 7), 8u);
    EXPECT_EQ(SubtractToZero(3, 5), 0u);
    EXPECT_EQ(SubtractToZero(5, 3), 2u);
    EXPECT_EQ(MinInt(-1, 1), -1);
    // 0xFFFFFFFF must compare as the largest unsigned value; read as signed it would be -1 and win
    // the minimum.
    EXPECT_EQ(MinUint(0xFFFFFFFFu, 1), 1u);
    EXPECT_EQ(MaxInt(-1, 1), 1);
    EXPECT_EQ(MaxUint(0xFFFFFFFFu, 1), 0xFFFFFFFFu);
    EXPECT_EQ(AbsInt(-5), 5);
    // INT_MIN has no positive counterpart in 32 bits, so it comes back unchanged and the result
    // can still be negative.
    EXPECT_EQ(AbsInt(INT_MIN), INT_MIN);
}

TEST(CoreNumbers, BitFields) {
    struct Case {
        uint32_t value, mask, field;
    } gets[] = {
        {0x1234, 0x0F00, 2}, {0x1234, 0x000F, 4}, {0x80000000u, 0x80000000u, 1},
        {0xFFFFFFFFu, 0x00FFFF00u, 0xFFFF}, {0x1234, 0, 0},
    };
    for (const Case& c : gets) {
        SCOPED_TRACE(c.mask);
        // The field is shifted down to bit 0: 0x1234 & 0x0F00 is 0x0200, which reads as 2. An
        // empty mask reads as 0.
        EXPECT_EQ(GetBits(c.value, c.mask), c.field);
        EXPECT_EQ(GetBits16(static_cast<uint16_t>(c.value), static_cast<uint16_t>(c.mask)),
                  GetBits(c.value & 0xFFFF, c.mask & 0xFFFF));
        EXPECT_EQ(GetBits8(static_cast<uint8_t>(c.value), static_cast<uint8_t>(c.mask)),
                  GetBits(c.value & 0xFF, c.mask & 0xFF));
    }

    uint32_t v32 = 0xFFFF;
    // Bits 4 to 7 are cleared and refilled: 0xFFFF becomes 0xFF0F, then 5 << 4 adds 0x50. Bits
    // outside the mask keep their values.
    SetBits(&v32, 5, 0x00F0);
    EXPECT_EQ(v32, 0xFF5Fu);
    SetBits(&v32, 1, 0x80000000u);
    EXPECT_EQ(v32, 0x8000FF5Fu);
    uint16_t v16 = 0xFFFF;
    SetBits16(&v16, 0, 0x0F00);
    EXPECT_EQ(v16, 0xF0FF);
    uint8_t v8 = 0x0F;
    SetBits8(&v8, 3, 0xC0);
    EXPECT_EQ(v8, 0xCF);
}

TEST(CoreNumbers, GeneratorSequenceIsFixed) {
    // Saved games and scrambled files depend on this exact sequence.
    uint32_t saved = GetRandomSeed();
    SetRandomSeed(1);
    EXPECT_EQ(NextRandom(), 15496);
    // The draw above is the upper half of this new state: 1015568748 >> 16 is 15496.
    EXPECT_EQ(GetRandomSeed(), 1015568748u);
    // The return value is the seed just set, not the one it replaces.
    EXPECT_EQ(SetRandomSeed(12345), 12345u);
    std::vector<int> first;
    for (int i = 0; i < 8; ++i) first.push_back(NextRandom());
    SetRandomSeed(12345);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(NextRandom(), first[i]);
    EXPECT_EQ(NextKeystreamByte(0), 0x3B);
    EXPECT_EQ(NextKeystreamByte(1), static_cast<uint8_t>(0x65 + 0x3B));
    SetRandomSeed(saved);
}

TEST(CoreNumbers, RandomBelowDrawsOnlyForRealChoices) {
    SetRandomSeed(777);
    EXPECT_EQ(RandomBelow(0), 0);
    EXPECT_EQ(RandomBelow(1), 0);
    // Limits 0 and 1 leave only one answer, so the state must not move; the limit of 2 below costs
    // exactly one step.
    EXPECT_EQ(GetRandomSeed(), 777u);
    RandomBelow(2);
    EXPECT_EQ(GetRandomSeed(), StepRandomState(777));

    SetRandomSeed(4242);
    for (int i = 0; i < 2000; ++i) {
        // Read afresh in each round, so the expected draw holds whether or not the chance calls
        // below move the state.
        uint32_t before = GetRandomSeed();
        uint16_t r = RandomBelow(37);
        EXPECT_LT(r, 37);
        EXPECT_EQ(r, static_cast<uint16_t>(StepRandomState(before) >> 16) % 37);
        EXPECT_FALSE(ChancePercent(0));
        EXPECT_TRUE(ChancePercent(100));
        EXPECT_FALSE(ChanceIn(0, 10));
        EXPECT_TRUE(ChanceIn(10, 10));
    }
}

TEST(CoreNumbers, Shuffles) {
    SetRandomSeed(99);
    ShuffleUint16(nullptr, 0, 10);   // nothing to touch, nothing drawn
    uint16_t one = 7;
    ShuffleUint16(&one, 1, 10);
    EXPECT_EQ(one, 7);
    EXPECT_EQ(GetRandomSeed(), 99u);

    std::vector<uint32_t> a = {1, 2, 3, 4, 5, 6, 7, 8};
    ShuffleUint32(a.data(), static_cast<uint32_t>(a.size()), 0);
    EXPECT_EQ(GetRandomSeed(), 99u);
    ShuffleUint32(a.data(), static_cast<uint32_t>(a.size()), 20);
    EXPECT_NE(GetRandomSeed(), 99u);
    // Sorting a copy proves that no value was lost or doubled, without fixing the shuffled order.
    std::vector<uint32_t> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(CoreNumbers, RepeatableDrawsLeaveTheSequenceAlone) {
    SetRandomSeed(555);
    int a = DrawRepeatable(1234, [] { return RandomBelow(1000); });
    EXPECT_EQ(GetRandomSeed(), 555u);
    NextRandom();
    // The sequence has moved on since the first draw, so equal results show that the key 1234
    // decides the value, not the current seed.
    int b = DrawRepeatable(1234, [] { return RandomBelow(1000); });
    EXPECT_EQ(a, b);
    {
        ScopedRandomSeed scope(42);
        EXPECT_EQ(GetRandomSeed(), 42u);
        NextRandom();
    }
    // Only the NextRandom between the two repeatable draws counts; the step taken inside the scope
    // is undone when it closes.
    EXPECT_EQ(GetRandomSeed(), StepRandomState(555));
}

TEST(CoreNumbers, ChurnFlag) {
    SetIdleRandomChurn(0);
    EXPECT_EQ(GetIdleRandomChurn(), 0);
    SetIdleRandomChurn(1);
    EXPECT_EQ(GetIdleRandomChurn(), 1);
}

}  // namespace
