// String helpers on Shift-JIS text, number conversion and raw memory.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/strings.h"

namespace {

// Literals are Shift-JIS at run time: "表" is 0x95 0x5C, a trail byte equal to a backslash.
const char kHyou[] = "表";
// Four bytes, so a limit of 3 falls inside the second character.
const char kHyouji[] = "表示";

TEST(CoreStrings, ShiftJisBytesOfTheFixtures) {
    // Two bytes confirm the Shift-JIS encoding the other expectations rely on; as UTF-8 the
    // character would take three.
    ASSERT_EQ(std::strlen(kHyou), 2u);
    EXPECT_EQ(static_cast<uint8_t>(kHyou[0]), 0x95);
    EXPECT_EQ(static_cast<uint8_t>(kHyou[1]), 0x5C);
    EXPECT_TRUE(IsSjisLeadByte(0x95));
    EXPECT_FALSE(IsSjisLeadByte(0x5C));
    // 0x80, 0xA0 and 0xFD lie just outside the two lead byte ranges, 0x81-0x9F and 0xE0-0xFC.
    EXPECT_FALSE(IsSjisLeadByte(0x80));
    EXPECT_FALSE(IsSjisLeadByte(0xA0));
    EXPECT_TRUE(IsSjisLeadByte(0xFC));
    EXPECT_FALSE(IsSjisLeadByte(0xFD));
}

// The limit counts bytes without the terminator. A double-byte character that would be cut is
// dropped whole: two full-width letters with a limit of 3 give one letter, with a limit of 1 none.
TEST(CoreStrings, CopyNeverSplitsACharacter) {
    struct Case {
        std::string src;
        uint32_t n;
        std::string want;
    } cases[] = {
        {"abc", 2, "ab"},
        {"abc", 0, ""},
        {"abc", 9, "abc"},
        {"ＡＢ", 3, "Ａ"},
        {"ＡＢ", 1, ""},
        {"ＡＢ", 4, "ＡＢ"},
        {kHyouji, 3, kHyou},
        {std::string("a") + kHyou + "b", 3, std::string("a") + kHyou},
        {std::string(kHyou) + "\\x", 3, std::string(kHyou) + "\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        char dst[16];
        // With the buffer full of 'Z', a missing terminator would show up as extra text in the
        // comparison.
        std::memset(dst, 'Z', sizeof dst);
        EXPECT_EQ(StrCopyN(dst, c.src.c_str(), c.n), dst);
        EXPECT_EQ(std::string(dst), c.want);
    }
    char buf[32] = "";
    StrCopy(buf, kHyou);
    StrAppend(buf, "ab");
    EXPECT_EQ(std::string(buf), std::string(kHyou) + "ab");
    // Length is in bytes: two for the kanji and two for "ab".
    EXPECT_EQ(StrLen(buf), 4u);
    EXPECT_EQ(StrLen(nullptr), 0u);
}

// Results are exactly -1, 0 or 1. Bytes compare as signed, so 0x81 counts as -127; the end of a
// string must still sort first, although its 0 is greater than -127.
TEST(CoreStrings, Compare) {
    struct Case {
        std::string a, b;
        int want;
    } cases[] = {
        {"abc", "abd", -1}, {"ab", "abc", -1}, {"abc", "ab", 1}, {"", "", 0}, {"abc", "abc", 0},
        {"\x81", "a", -1},         // bytes from 0x80 up sort below ASCII
        {"ab", "ab\x81", -1},      // a prefix sorts first even before a high byte
        {kHyou, "\x95\x5B", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " vs " + c.b);
        EXPECT_EQ(StrCompare(c.a.c_str(), c.b.c_str()), c.want);
    }
}

TEST(CoreStrings, SjisToJis) {
    EXPECT_EQ(SjisToJis(0x8140), 0x2121);   // full-width space
    // Lead 0x82 is the second lead byte and covers rows 0x23 and 0x24; a trail from 0x9F up
    // selects the later row, and 0xA0 - 0x7E gives 0x22.
    EXPECT_EQ(SjisToJis(0x82A0), 0x2422);
    EXPECT_EQ(SjisToJis(0x889F), 0x3021);
    EXPECT_EQ(SjisToJis(0x955C), 0x493D);   // the 0x5C trail byte
    // Trail bytes skip 0x7F, so from 0x80 on the offset grows by one: 0x80 - 0x20 is 0x60.
    EXPECT_EQ(SjisToJis(0x8180), 0x2160);
    // Lead bytes jump from 0x9F to 0xE0, yet the rows continue without a gap.
    EXPECT_EQ(SjisToJis(0xE040), 0x5F21);
}

TEST(CoreStrings, NumbersToAndFromText) {
    struct Parse {
        const char* text;
        int32_t want;
    } parses[] = {
        {"0x1F", 31}, {"017", 15}, {"-12", -12}, {"+7", 7}, {"-0x10", -3310}, {"", 0}, {"0", 0},
        {"0XfF", 255}, {"4294967295", -1},
    };
    for (const Parse& p : parses) {
        SCOPED_TRACE(p.text);
        // A prefix selects the base only at the very start. In "-0x10" the sign comes first, so
        // the digits are decimal and x counts as 33: 33 * 100 + 10 is 3310, negated. 4294967295
        // wraps to -1.
        EXPECT_EQ(ParseInt(p.text), p.want);
    }
    struct Format {
        int32_t value;
        int base;
        const char* want;
    } formats[] = {
        {-255, 16, "ffffff01"}, {-255, 10, "-255"}, {0, 10, "0"}, {INT32_MIN, 10, "-2147483648"},
        {255, 2, "11111111"}, {35, 36, "z"}, {-1, 8, "37777777777"},
    };
    for (const Format& f : formats) {
        // Base 2 needs the most room, 32 digits and a terminator. Only base 10 shows a sign here;
        // the other bases print the 32-bit pattern, so -255 in base 16 is ffffff01.
        char out[40];
        EXPECT_STREQ(IntToString(f.value, out, f.base), f.want);
    }
}

// Width is the longest line in bytes, with three-byte escapes counting nothing. A CR LF pair is
// one break, each lone CR is another, and a break at the end opens no further line.
TEST(CoreStrings, MeasureTextLines) {
    struct Case {
        std::string text;
        int32_t lines, width;
    } cases[] = {
        {"ab\r\ncde", 2, 3},
        {"ab\n", 1, 2},
        {"", 0, 0},
        {"a\r\rb", 3, 1},
        {"\x1b" "C1abc\n\x1b" "B2x", 2, 3},
        {std::string(kHyouji) + "\nx", 2, 4},
        {"ab\x1b", 1, 2},   // an escape cut off by the end of the text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from -1 shows that the count is written even for empty text.
        int32_t lines = -1;
        EXPECT_EQ(MeasureTextLines(&lines, c.text.c_str()), c.width);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(CoreStrings, RawMemory) {
    char buf[] = "abcdef";
    // A plain forward byte copy would reread its own output and give "ababab".
    CopyBytes(buf, buf + 2, 4);   // overlapping, source first
    EXPECT_STREQ(buf, "ababcd");
    // Only the low byte of the value is stored, and the fourth byte stays as it was.
    FillBytes(buf, 3, 0x17F);
    EXPECT_EQ(static_cast<uint8_t>(buf[0]), 0x7F);
    EXPECT_EQ(static_cast<uint8_t>(buf[2]), 0x7F);
    EXPECT_EQ(buf[3], 'b');
}

}  // namespace
