// Tests of the six-bit text coding: sizes, alphabet, round trips and hostile text.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "quelmarr/quelmarr.h"
#include "tests/quelmarr/exact_buffer.h"

namespace {

// Func0103 gives the capacity to offer, which is larger than the text: 204 bytes need 275 but
// yield 272 characters. The string is therefore cut to the length that Func0101 returns.
std::string Encode(const std::vector<unsigned char>& bytes) {
    std::string text(static_cast<size_t>(Func0103(static_cast<int32_t>(bytes.size()))), '\0');
    const int32_t length = Func0101(bytes.data(), static_cast<int32_t>(bytes.size()), text.data(),
                                    static_cast<int32_t>(text.size()));
    text.resize(static_cast<size_t>(length));
    return text;
}

// The alphabet as the coder uses it: a lone byte k below 64 codes to digit k then digit 0.
std::string AlphabetFromCoder() {
    std::string alphabet;
    // The low six bits of a byte go into the first digit, so for k below 64 that digit is k itself
    // and the second one holds the two zero bits left over.
    for (int k = 0; k < 64; ++k) alphabet += Encode({static_cast<unsigned char>(k)})[0];
    return alphabet;
}

TEST(SixBitCoding, BufferSizes) {
    struct Case { int32_t (*fn)(int32_t); int32_t arg; int32_t expected; };
    // The coder's size is 4n / 3 rounded up, plus 3: one byte gives 2 + 3 = 5. The decoder's size
    // is 3n / 4 rounded down, plus 1: 272 characters give 204 + 1 = 205. INT32_MAX still fits the
    // second formula but not the first, which answers 0.
    const Case cases[] = {
        {Func0103, 204, 275}, {Func0103, 0, 3}, {Func0103, 1, 5}, {Func0103, 3, 7},
        {Func0104, 272, 205}, {Func0104, 0, 1}, {Func0104, 4, 4},
        // No size for a negative count, and none that a 32-bit size cannot hold.
        {Func0103, -1, 0}, {Func0103, INT32_MAX, 0}, {Func0104, -5, 0},
        {Func0104, INT32_MAX, 1610612736},
    };
    for (const Case& c : cases) EXPECT_EQ(c.fn(c.arg), c.expected) << c.arg;
}

TEST(SixBitCoding, AlphabetIsSafeInFormsAndDigitsFollowTheLayout) {
    const std::string alphabet = AlphabetFromCoder();
    // A repeated character would make two digits decode alike, so the set must keep 64 members.
    ASSERT_EQ(std::set<char>(alphabet.begin(), alphabet.end()).size(), 64u);
    for (char c : alphabet) {
        EXPECT_TRUE(c > ' ' && c < 127) << int(c);
        EXPECT_EQ(std::string(" &=+%|\\").find(c), std::string::npos) << c;
    }
    // The reverse map turns a coded character back into its digit value for the layout checks
    // below.
    std::map<char, int> index;
    for (int i = 0; i < 64; ++i) index[alphabet[static_cast<size_t>(i)]] = i;

    // Bits are taken from the low end. The first digit is 0x01 & 63 = 1, the second takes the low
    // four bits of 0x02 shifted left by 2, which is 8, the third the low two bits of 0x03 shifted
    // left by 4, which is 48, and the last is 0x03 >> 2 = 0.
    const std::string text = Encode({0x01, 0x02, 0x03});
    ASSERT_EQ(text.size(), 4u);
    EXPECT_EQ(index[text[0]], 1);
    EXPECT_EQ(index[text[1]], 8);
    EXPECT_EQ(index[text[2]], 48);
    EXPECT_EQ(index[text[3]], 0);
}

TEST(SixBitCoding, TextLengthFollowsTheTail) {
    // A tail of one byte takes two digits and a tail of two bytes takes three, with no padding
    // characters.
    EXPECT_EQ(Encode({7}).size(), 2u);
    EXPECT_EQ(Encode({7, 8}).size(), 3u);
    EXPECT_EQ(Encode({7, 8, 9}).size(), 4u);
    EXPECT_EQ(Encode(std::vector<unsigned char>(204, 0x5A)).size(), 272u);
}

TEST(SixBitCoding, CoderRefusesShortBufferAndEmptyInput) {
    const std::vector<unsigned char> bytes(204, 0x5A);
    auto text = ExactBytes(274);
    char* out = reinterpret_cast<char*>(text.get());
    // The text would be 272 characters long, yet 274 is refused because the coder asks for the
    // full 275 of Func0103. The marker bytes show that the refusal comes before the first write.
    EXPECT_EQ(Func0101(bytes.data(), 204, out, 274), 0);
    for (int i = 0; i < 274; ++i) ASSERT_EQ(text[i], 0xA5) << "byte " << i << " was written";
    EXPECT_EQ(Func0101(bytes.data(), 0, out, 274), 0);
    EXPECT_EQ(Func0101(bytes.data(), -3, out, 274), 0);
    EXPECT_EQ(Func0101(nullptr, 3, out, 274), 0);
    EXPECT_EQ(Func0101(bytes.data(), 3, nullptr, 274), 0);
    EXPECT_EQ(text[0], 0xA5);
}

TEST(SixBitCoding, RoundTripAddsOneByteForAShortTail) {
    // The fixed seed makes the bytes the same on each run.
    std::mt19937 rng(20240101);
    for (int n = 1; n <= 40; ++n) {
        std::vector<unsigned char> bytes(static_cast<size_t>(n));
        for (auto& b : bytes) b = static_cast<unsigned char>(rng());
        const std::string text = Encode(bytes);
        const int32_t size = Func0104(static_cast<int32_t>(text.size()));
        auto out = ExactBytes(static_cast<size_t>(size));
        const int32_t decoded = Func0102(ExactText(text).get(), out.get(), size);
        // Two digits carry 12 bits and three carry 18, so a short tail leaves spare bits that the
        // decoder turns into one more zero byte. For n = 4 the six characters decode to 5 bytes,
        // which is exactly the size Func0104 gives.
        ASSERT_EQ(decoded, n % 3 == 0 ? n : n + 1) << n;
        for (int i = 0; i < n; ++i) ASSERT_EQ(out[i], bytes[static_cast<size_t>(i)]) << n << " at " << i;
        if (n % 3 != 0) {
            EXPECT_EQ(out[n], 0) << n;
        }
    }
}

TEST(SixBitCoding, DecoderTreatsAFullBufferAsExhausted) {
    const std::string three = Encode({1, 2, 3});
    auto exact = ExactBytes(3);
    // A full group needs one byte of room beyond its three, or the call returns 0. This is what
    // the extra byte in Func0104 is for: 4 characters give a size of 4.
    EXPECT_EQ(Func0102(three.c_str(), exact.get(), 3), 0);
    auto roomy = ExactBytes(4);
    EXPECT_EQ(Func0102(three.c_str(), roomy.get(), 4), 3);
}

TEST(SixBitCoding, DecoderStopsAtForeignCharacters) {
    const std::string alphabet = AlphabetFromCoder();
    const std::string six = Encode({10, 20, 30, 40, 50, 60});  // two full groups
    struct Case { std::string text; int32_t expected; };
    // A group counts once its first two digits are valid. Two digits followed by a foreign
    // character give 2 bytes, like a short tail, while a bad first or second digit adds nothing to
    // the groups before it.
    const Case cases[] = {
        {"", 0},
        {"!" + six.substr(1), 0},                       // first digit foreign
        {six.substr(0, 1) + "=" + six.substr(2), 0},    // second digit foreign
        {six.substr(0, 1), 0},                          // text ends after one digit
        {six.substr(0, 4) + "*" + six.substr(5), 3},    // a later group ends the decoding
        {six.substr(0, 2) + "\x82\xA0", 2},              // Shift-JIS bytes are not digits
        {std::string("\x82\xA0") + six, 0},
        {std::string(1, '\xFF') + six, 0},
    };
    for (const Case& c : cases) {
        auto out = ExactBytes(16);
        EXPECT_EQ(Func0102(ExactText(c.text).get(), out.get(), 16), c.expected) << c.text;
    }
    auto out = ExactBytes(16);
    EXPECT_EQ(Func0102(nullptr, out.get(), 16), 0);
    EXPECT_EQ(Func0102(six.c_str(), nullptr, 16), 0);
}

TEST(SixBitCoding, DecoderWritesNothingWithoutRoom) {
    const std::string text = Encode({1, 2, 3, 4});
    auto none = ExactBytes(0);
    EXPECT_EQ(Func0102(text.c_str(), none.get(), 0), 0);
    auto one = ExactBytes(1);
    // A negative size must count as no room; taken as unsigned it would look like a huge buffer.
    EXPECT_EQ(Func0102(text.c_str(), one.get(), -1), 0);
    EXPECT_EQ(one[0], 0xA5);
    EXPECT_EQ(Func0102(text.c_str(), one.get(), INT32_MIN), 0);
    EXPECT_EQ(one[0], 0xA5);
}

// Coded texts mangled at random, and plain noise, decoded into buffers of every small size.
TEST(SixBitCoding, DecoderSurvivesMutatedText) {
    std::mt19937 rng(0x5157u);
    const std::string alphabet = AlphabetFromCoder();
    for (int iteration = 0; iteration < 6000; ++iteration) {
        std::string text;
        // One round in four is plain noise, the others start from a valid text. Noise bytes run
        // from 1 to 255, because a zero would end the text early.
        if (iteration % 4 == 0) {
            const size_t length = rng() % 48;
            for (size_t i = 0; i < length; ++i) text += static_cast<char>(1 + rng() % 255);
        } else {
            std::vector<unsigned char> bytes(rng() % 40);
            for (auto& b : bytes) b = static_cast<unsigned char>(rng());
            // Zero bytes would encode to an empty text with nothing to mangle, so four alphabet
            // characters stand in, making one full group.
            text = bytes.empty() ? alphabet.substr(0, 4) : Encode(bytes);
            const int mutations = 1 + static_cast<int>(rng() % 4);
            // Erasing or cutting can empty the text, and the next rng() % text.size() would then
            // divide by zero.
            for (int m = 0; m < mutations && !text.empty(); ++m) {
                const size_t at = rng() % text.size();
                switch (rng() % 4) {
                    case 0: text[at] = static_cast<char>(1 + rng() % 255); break;
                    case 1: text.erase(at, 1); break;
                    case 2: text.insert(at, 1, alphabet[rng() % 64]); break;
                    default: text.resize(at); break;
                }
            }
        }
        auto input = ExactText(text);
        // Sizes run from 0 to two bytes above what Func0104 asks for, so buffers that are too
        // small, just right and roomy all occur.
        const int32_t size = static_cast<int32_t>(rng() % (Func0104(static_cast<int32_t>(text.size())) + 3));
        auto out = ExactBytes(static_cast<size_t>(size));
        const int32_t decoded = Func0102(input.get(), out.get(), size);
        ASSERT_GE(decoded, 0);
        ASSERT_LE(decoded, size) << text;
    }
}

}  // namespace
