// Tests of the two random generators against numbers worked out by hand from their steps.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "quelmarr/quelmarr.h"

namespace {

struct Expected {
    uint32_t seed;
    uint32_t first[4];
    uint32_t afterRefill;  // the number after the first refill of the words
};

// Lag-521: the 522nd number comes from the fifth refresh.
const Expected kLag521[] = {
    {0, {0x273A199Bu, 0x475E3D06u, 0x72090046u, 0x3F091D65u}, 0x2F07F4A6u},
    {1, {0x42160BCEu, 0xB2A59CD2u, 0x091F0D24u, 0x2D8FC213u}, 0x46A6C97Bu},
};

// Subtractive: the 56th number comes from the fifth refresh.
const Expected kSubtractive[] = {
    {0, {0xC4875487u, 0x11A5E762u, 0xF69F97F3u, 0x509BDC03u}, 0x61E68846u},
    {1, {0x092F409Cu, 0x98C5D036u, 0x4EA622EBu, 0xD4170CBEu}, 0x28C333BCu},
};

TEST(Lag521Random, SharedAndPrivateStatesGiveTheKnownSequence) {
    for (const Expected& e : kLag521) {
        Func0301(e.seed);
        GfsrState* own = Func0304(e.seed);
        ASSERT_NE(own, nullptr);
        std::vector<uint32_t> shared, mine;
        for (int i = 0; i < 522; ++i) {
            shared.push_back(Func0302());
            mine.push_back(Func0305(own));
        }
        Func0306(own);
        EXPECT_EQ(shared, mine) << e.seed;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(shared[static_cast<size_t>(i)], e.first[i]) << e.seed << " #" << i;
        EXPECT_EQ(shared[521], e.afterRefill) << e.seed;
    }
    Func0306(nullptr);
}

TEST(Lag521Random, DoubleIsTheWordTimesTwoToTheMinus32) {
    Func0301(1);
    // Scaled by 2^-32 exactly, so even 0xFFFFFFFF stays below 1.0.
    EXPECT_EQ(Func0303(), 0x42160BCEu / 4294967296.0);
}

TEST(SubtractiveRandom, GivesTheKnownSequence) {
    for (const Expected& e : kSubtractive) {
        Func0401(e.seed);
        std::vector<uint32_t> numbers;
        for (int i = 0; i < 56; ++i) numbers.push_back(Func0402());
        for (int i = 0; i < 4; ++i) EXPECT_EQ(numbers[static_cast<size_t>(i)], e.first[i]) << e.seed << " #" << i;
        EXPECT_EQ(numbers[55], e.afterRefill) << e.seed;
    }
}

TEST(SubtractiveRandom, DoubleIsTheWordOverTwoToThe32MinusOne) {
    // Divided by 2^32 - 1 exactly, so 0xFFFFFFFF gives 1.0.
    Func0401(0);
    EXPECT_EQ(Func0403(), 0xC4875487u / 4294967295.0);
}

}  // namespace
