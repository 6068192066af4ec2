// Tests of the keyed text scrambler: round trips, wrong keys, failures and mangled input.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "quelmarr/quelmarr.h"
#include "tests/quelmarr/exact_buffer.h"

namespace {

// The coder hands back a block that the caller must release with Func0203, so the text is copied
// first. EXPECT is used because ASSERT cannot return from a function with a result; the null check
// then stops the copy after a failure.
std::string Scramble(const std::string& text, uint32_t key) {
    char* coded = nullptr;
    EXPECT_EQ(Func0201(ExactText(text).get(), key, &coded), 1);
    if (coded == nullptr) return {};
    std::string result(coded);
    Func0203(coded);
    return result;
}

TEST(TextScrambler, RoundTripsWithTheSameKey) {
    const std::string texts[] = {
        "a", "ab", "abc", "owner|17|Hoskavel", "\x94\x6e\x8e\xe5\x96\xbc",  // Shift-JIS bytes
        std::string(1000, 'x'),
    };
    for (const std::string& text : texts) {
        // For "a" the block is 1 + 5 = 6 bytes, two full groups, so 8 characters; for "ab" it is 7
        // bytes, and the single byte left over adds two, giving 10.
        const std::string coded = Scramble(text, 0xC0FFEE11u);
        // Four head bytes, the text and its terminator, six-bit coded.
        const size_t block = text.size() + 5;
        EXPECT_EQ(coded.size(), 4 * (block / 3) + (block % 3 == 0 ? 0 : block % 3 + 1)) << text;
        for (char c : coded) ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_');

        char* plain = nullptr;
        ASSERT_EQ(Func0202(ExactText(coded).get(), 0xC0FFEE11u, &plain), 1) << text;
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(std::string(plain), text);
        Func0203(plain);
    }
}

TEST(TextScrambler, WrongKeyGivesAnotherTextWithoutError) {
    const std::string text = "the lobby keeps this private";
    const std::string coded = Scramble(text, 1234u);
    char* plain = nullptr;
    // The key is not verified: a wrong one still returns 1 with a block to release, so a caller
    // cannot use the result to tell whether the key was right.
    ASSERT_EQ(Func0202(coded.c_str(), 1235u, &plain), 1);
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(std::string(plain, std::strlen(plain)), text);
    Func0203(plain);
}

TEST(TextScrambler, FailuresLeaveTheOutPointerNull) {
    char* out = reinterpret_cast<char*>(&out);  // anything but null, to see it cleared
    EXPECT_EQ(Func0201("", 1u, &out), 0);
    EXPECT_EQ(out, nullptr);
    // The pointer is set to a non-null value again, since the call before has cleared it and a
    // null left over would prove nothing.
    out = reinterpret_cast<char*>(&out);
    EXPECT_EQ(Func0201(nullptr, 1u, &out), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(Func0201("text", 1u, nullptr), 0);

    // Four head bytes and a terminator make 5 the least. "AAAA" gives 3 bytes, "AAAAA" also 3
    // because its second group has one digit, and "A!AAAAAAAA" gives 0.
    const std::string tooShort[] = {"", "AAAA", "AAAAA", "A!AAAAAAAA"};  // decode to fewer than 5 bytes
    for (const std::string& coded : tooShort) {
        out = reinterpret_cast<char*>(&out);
        EXPECT_EQ(Func0202(ExactText(coded).get(), 1u, &out), 0) << coded;
        EXPECT_EQ(out, nullptr) << coded;
    }
    // Eight digits decode to 6 bytes, which is long enough, so the null out pointer is the reason
    // for this failure.
    EXPECT_EQ(Func0202("AAAAAAAA", 1u, nullptr), 0);
    Func0203(nullptr);
}

// Scrambled texts mangled at random must decode or fail cleanly, never overrun.
TEST(TextScrambler, DescramblerSurvivesMutatedText) {
    std::mt19937 rng(0x2020u);
    const std::string base = Scramble("a reply from somewhere else", 77u);
    ASSERT_FALSE(base.empty());
    for (int iteration = 0; iteration < 3000; ++iteration) {
        std::string text = base;
        // Up to six changes are applied in turn, and the loop ends early if a cut or an erasure
        // leaves nothing to pick a position from.
        const int mutations = 1 + static_cast<int>(rng() % 6);
        for (int m = 0; m < mutations && !text.empty(); ++m) {
            const size_t at = rng() % text.size();
            switch (rng() % 4) {
                case 0: text[at] = static_cast<char>(1 + rng() % 255); break;
                case 1: text.erase(at, 1); break;
                case 2: text.insert(at, 1, base[rng() % base.size()]); break;
                default: text.resize(at); break;
            }
        }
        char* out = nullptr;
        // The key is random as well, so the head and text come out as arbitrary bytes even where
        // the coded text is barely changed.
        const int32_t ok = Func0202(ExactText(text).get(), static_cast<uint32_t>(rng()), &out);
        // Success and a non-null block must go together, so that a caller can rely on either one.
        // Func0203 then accepts both outcomes, as it takes null.
        ASSERT_EQ(ok == 1, out != nullptr);
        Func0203(out);
    }
}

}  // namespace
