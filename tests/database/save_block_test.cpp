// The save-block codec: the exact container layout, round trips of every length, damaged blocks
// and malformed lengths.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "database/storage/save_block.h"
#include "framework/numbers.h"

namespace {

std::vector<uint8_t> RandomBytes(std::mt19937& random, uint32_t n) {
    std::vector<uint8_t> v(n);
    for (uint8_t& b : v) b = static_cast<uint8_t>(random());
    return v;
}

std::vector<uint8_t> Encode(const std::vector<uint8_t>& plain) {
    std::vector<uint8_t> block(plain.size() + 4);
    EXPECT_EQ(EncodeSaveBlock(plain.data(), block.data(), static_cast<uint32_t>(plain.size())),
              plain.size() + 4);
    return block;
}

// The layout written out by hand from the recorded constants, so that a change of the keystream
// or of the checksum shows here and not only as an unreadable save file.
TEST(SaveBlock, LayoutFollowsTheRecordedKeystream) {
    const std::vector<uint8_t> plain = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x01, 0x02, 0x03};
    SetRandomSeed(1);
    std::vector<uint8_t> block = Encode(plain);

    // The seed is the one number drawn: the top half of the generator's first state from 1.
    const uint32_t state = 1u * 1664525u + 1013904223u;
    const uint16_t seed = static_cast<uint16_t>(state >> 16);
    EXPECT_EQ(GetRandomSeed(), state);
    EXPECT_EQ(block[2] | (block[3] << 8), seed);

    // Checksum: 16-bit words, the odd last byte counted on its own.
    const uint32_t sum = (0x2010 + 0x4030 + 0x6050 + 0x8070 + 0x0201 + 0x03) & 0xFFFF;
    EXPECT_EQ(block[0] | (block[1] << 8), sum);

    uint32_t k = seed;
    for (int w = 0; w < 2; ++w) {
        k = k * 1664525u + 1013904223u;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(block[4 + w * 4 + i], plain[w * 4 + i] ^ static_cast<uint8_t>(k >> (8 * i)))
                << "word " << w << " byte " << i;
        }
    }
    uint8_t b = static_cast<uint8_t>(seed);
    for (int j = 8; j < 11; ++j) {
        b = static_cast<uint8_t>(b * 0x65 + 0x3B);
        EXPECT_EQ(block[4 + j], plain[j] ^ b) << "tail byte " << j;
    }
}

// Longer blocks against the keystream stepped one word at a time: every word of every length
// takes the next key in order, whichever way the codec spreads the steps over its pass.
TEST(SaveBlock, LongBlocksFollowTheKeystreamWordByWord) {
    std::mt19937 random(25);
    SetRandomSeed(31337);
    for (uint32_t n : {63u, 64u, 65u, 66u, 67u, 68u, 127u, 131u, 1000u, 4099u, 76965u}) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> plain = RandomBytes(random, n);
        std::vector<uint8_t> block = Encode(plain);
        const uint16_t seed = static_cast<uint16_t>(block[2] | (block[3] << 8));
        std::vector<uint8_t> expected(n + 4);
        expected[0] = static_cast<uint8_t>(SumWords16(plain.data(), n));
        expected[1] = static_cast<uint8_t>(SumWords16(plain.data(), n) >> 8);
        expected[2] = block[2];
        expected[3] = block[3];
        uint32_t k = seed;
        uint32_t j = 0;
        for (; j + 4 <= n; j += 4) {
            k = k * 1664525u + 1013904223u;
            for (int i = 0; i < 4; ++i) expected[4 + j + i] = plain[j + i] ^ static_cast<uint8_t>(k >> (8 * i));
        }
        uint8_t b = static_cast<uint8_t>(seed);
        for (; j < n; ++j) {
            b = static_cast<uint8_t>(b * 0x65 + 0x3B);
            expected[4 + j] = plain[j] ^ b;
        }
        ASSERT_EQ(block, expected);
        // Decoding in place gives the plain bytes back.
        ASSERT_TRUE(DecodeSaveBlock(block.data(), n + 4, block.data() + 4, n));
        ASSERT_TRUE(std::equal(plain.begin(), plain.end(), block.begin() + 4));
    }
}

TEST(SaveBlock, EmptyDataIsChecksumAndSeedOnly) {
    SetRandomSeed(77);
    uint8_t block[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(EncodeSaveBlock(nullptr, block, 0), 4u);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[1], 0);
    EXPECT_TRUE(DecodeSaveBlock(block, 4, nullptr, 0));
}

TEST(SaveBlock, RoundTripsEveryLengthUpTo4099) {
    std::mt19937 random(2104);
    SetRandomSeed(12345);
    for (uint32_t n = 0; n <= 4099; ++n) {
        std::vector<uint8_t> plain = RandomBytes(random, n);
        std::vector<uint8_t> block = Encode(plain);
        std::vector<uint8_t> decoded(n, 0xCC);
        ASSERT_TRUE(DecodeSaveBlock(block.data(), static_cast<uint32_t>(block.size()), decoded.data(), n))
            << "length " << n;
        ASSERT_EQ(decoded, plain) << "length " << n;
    }
}

TEST(SaveBlock, SameDataTwiceGivesDifferentBlocksThatDecodeAlike) {
    std::mt19937 random(7);
    std::vector<uint8_t> plain = RandomBytes(random, 100);
    SetRandomSeed(99);
    std::vector<uint8_t> first = Encode(plain);
    std::vector<uint8_t> second = Encode(plain);
    EXPECT_NE(first, second);
    std::vector<uint8_t> a(100), b(100);
    EXPECT_TRUE(DecodeSaveBlock(first.data(), 104, a.data(), 100));
    EXPECT_TRUE(DecodeSaveBlock(second.data(), 104, b.data(), 100));
    EXPECT_EQ(a, plain);
    EXPECT_EQ(b, plain);
}

// One changed byte of the checksum or of the scrambled data is always caught, whatever the length
// and wherever it sits: in a word, in the tail, or as the odd last byte.
TEST(SaveBlock, ChangedByteAnywhereFailsTheChecksum) {
    struct Case {
        uint32_t n;
        uint32_t position;   // byte of the block; 2 and 3 are the seed and are left out
    };
    const Case cases[] = {
        {1, 0},    {1, 1},    {1, 4},                 // a single tail byte
        {2, 4},    {2, 5},    {3, 6},                 // tail bytes only
        {4, 4},    {4, 7},    {5, 8},                 // one word; the odd fifth byte
        {8, 9},    {11, 14},  {11, 12},   {12, 15},
        {3252, 4}, {3252, 1000}, {3252, 3255},        // the game-state block
        {4099, 4}, {4099, 2051}, {4099, 4101}, {4099, 4102},
        {76965, 76968},                               // the odd length of the people database
    };
    std::mt19937 random(9);
    SetRandomSeed(4242);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "n " << c.n << " position " << c.position);
        std::vector<uint8_t> plain = RandomBytes(random, c.n);
        std::vector<uint8_t> block = Encode(plain);
        for (uint8_t flip : {0x01, 0x80, 0xFF}) {
            std::vector<uint8_t> damaged = block;
            damaged[c.position] ^= flip;
            std::vector<uint8_t> decoded(c.n);
            EXPECT_FALSE(DecodeSaveBlock(damaged.data(), c.n + 4, decoded.data(), c.n)) << int(flip);
        }
    }
}

TEST(SaveBlock, MalformedLengthsAreRefusedWithoutWriting) {
    std::vector<uint8_t> plain(64, 0x33);
    std::vector<uint8_t> block = Encode(plain);
    for (uint32_t blockBytes : {0u, 4u, 67u, 69u, 0xFFFFFFFFu}) {
        std::vector<uint8_t> decoded(64, 0xCC);
        EXPECT_FALSE(DecodeSaveBlock(block.data(), blockBytes, decoded.data(), 64)) << blockBytes;
        EXPECT_EQ(decoded, std::vector<uint8_t>(64, 0xCC));
    }
    // A plain length whose block would not fit 32 bits is refused by both sides.
    uint8_t small[8] = {};
    EXPECT_EQ(EncodeSaveBlock(small, small, 0xFFFFFFFDu), 0u);
    EXPECT_FALSE(DecodeSaveBlock(small, 8, small, 0xFFFFFFFFu));
}

TEST(SaveBlock, ChecksumSumsWordsAndTheOddLastByte) {
    const uint8_t data[] = {0xFF, 0xFF, 0x02, 0x00, 0x07};
    EXPECT_EQ(SumWords16(data, 4), 0x0001u);   // 0xFFFF + 2 wraps
    EXPECT_EQ(SumWords16(data, 5), 0x0008u);
    EXPECT_EQ(SumWords16(data, 0), 0u);
}

}  // namespace
