// The formatters' bytes: every flag and conversion, missing arguments, and bounded output.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "framework/ascii_format.h"
#include "framework/text_format.h"

namespace {

std::string SjisBytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

std::string Format(const char* format, const std::vector<FormatArg>& args) {
    char buffer[256];
    int32_t n = FormatStringArgs(buffer, sizeof buffer, format, args.data(), args.size());
    EXPECT_EQ(static_cast<size_t>(n), std::strlen(buffer)) << format;
    return std::string(buffer, static_cast<size_t>(n));
}

struct Case {
    const char* format;
    std::vector<FormatArg> args;
    std::string expected;
};

TEST(FormatString, IntegersFollowFlagsWidthAndPrecision) {
    const Case cases[] = {
        {"%5d", {42}, "   42"},
        {"%-5d", {42}, "42   "},
        {"%05d", {-42}, "-0042"},
        {"%=6d", {42}, "  42  "},
        {"%=5d", {42}, " 42  "},
        {"%+d", {7}, "+7"},
        {"% d", {7}, " 7"},
        {"%+ d", {7}, "+7"},          // "+" cancels " "
        {"%-05d", {7}, "7    "},      // "-" cancels "0"
        {"%=05d", {7}, "  7  "},      // so does "="
        {"%.3d", {7}, "007"},
        {"%6.3d", {-7}, "  -007"},
        {"%+d", {-7}, "-7"},
        {"%#d", {7}, "7"},
        {"%d", {INT_MIN}, "-2147483648"},
        {"%u", {-1}, "4294967295"},
        {"%+u", {5}, "+5"},
        {"%#x", {255}, "0xff"},
        {"%#X", {255}, "0XFF"},
        {"%#06x", {255}, "0x00ff"},
        {"%x", {-1}, "ffffffff"},
        {"%+x", {255}, "ff"},
        {"%#o", {8}, "010"},
        {"%o", {8}, "10"},
        {"%ld %Fd %Nd", {1, 2, 3}, "1 2 3"},
        {"%*d", {4, 9}, "   9"},
        {"%.*d", {3, 9}, "009"},
        {"%c%c", {'A', 0x142}, "AB"},
        {"100%%", {}, "100%"},
        {"ab%", {}, "ab"},
        {"%q%d", {5}, "5"},           // an unknown conversion takes no argument
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.format, c.args), c.expected) << c.format;
}

TEST(FormatString, TextsAndNarrowTexts) {
    const Case cases[] = {
        {"%=*s", {10, "abcd"}, "   abcd   "},
        {"%-6s|", {"ab"}, "ab    |"},
        {"%6s", {"ab"}, "    ab"},
        {"%06s", {"ab"}, "0000ab"},
        {"%.2s", {"abcdef"}, "ab"},
        {"%.9s", {"abc"}, "abc"},
        // The precision never keeps half of a double-byte character.
        {"%.3s|", {"アイ"}, "ア|"},
        {"%-4.3s|", {"aアイ"}, "aア |"},
        {"%.4s", {"アイ"}, "アイ"},
        // h counts two bytes as one character when filling.
        {"%4h", {"アイ"}, "  アイ"},
        {"%-4h|", {"アイ"}, "アイ  |"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.format, c.args), c.expected) << c.format;
}

TEST(FormatString, FullWidthDigitsAndAmounts) {
    const Case cases[] = {
        {"%2w", {5}, SjisBytes({0x20, 0x20, 0x82, 0x54})},
        {"%02w", {5}, SjisBytes({0x82, 0x4F, 0x82, 0x54})},
        {"%-2w|", {5}, SjisBytes({0x82, 0x54, 0x20, 0x20, '|'})},
        {"%+w", {5}, SjisBytes({0x81, 0x7B, 0x82, 0x54})},
        {"% w", {5}, SjisBytes({0x20, 0x20, 0x82, 0x54})},
        {"%.2w", {5}, SjisBytes({0x82, 0x4F, 0x82, 0x54})},
        {"%w", {12}, SjisBytes({0x82, 0x50, 0x82, 0x51})},
        {"%y", {12}, "12"},
        {"%y", {3}, SjisBytes({0x82, 0x52})},
        {"%3y", {3}, SjisBytes({0x20, 0x20, 0x20, 0x20, 0x82, 0x52})},
        {"%k", {12345}, SjisBytes({0x31, 0x89, 0xAD, 0x32, 0x33, 0x34, 0x35, 0x96, 0x9C})},
        {"%k", {20000}, SjisBytes({0x32, 0x89, 0xAD})},
        {"%k", {500}, SjisBytes({'5', '0', '0', 0x96, 0x9C})},
        {"%k", {0}, SjisBytes({'0', 0x96, 0x9C})},
        {"%10k", {500}, SjisBytes({' ', ' ', ' ', ' ', ' ', '5', '0', '0', 0x96, 0x9C})},
        {"%k", {-5}, SjisBytes({' ', '-', '5', 0x96, 0x9C})},
        {"%K", {3}, SjisBytes({0x82, 0x52, 0x96, 0x9C})},
        {"%K", {-10001}, SjisBytes({0x81, 0x7C, 0x82, 0x50, 0x89, 0xAD, 0x82, 0x50, 0x96, 0x9C})},
        {"%k", {INT_MIN}, SjisBytes({' ', '-', '2', '1', '4', '7', '4', '8', 0x89, 0xAD, '3', '6', '4', '8', 0x96, 0x9C})},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.format, c.args), c.expected) << c.format;
}

// Message texts are used as formats: whatever they ask for, only the given arguments are read.
TEST(FormatMoney, EveryAmountReadsIn100MillionsAndTenThousands) {
    struct MoneyCase {
        int64_t amount;
        MoneyStyle style;
        std::string expected;
    };
    const MoneyCase cases[] = {
        {0, {}, "0万"},
        {500, {}, "500万"},
        {9999, {}, "9999万"},
        {10000, {}, "1億"},
        {14500, {}, "1億4500万"},
        {130000, {}, "13億"},
        {130220, {}, "13億220万"},
        {-130220, {}, "-13億220万"},
        {-6, {}, "-6万"},
        {14500, {.yen = true}, "1億4500万円"},
        {0, {.yen = true}, "0万円"},
        {12900, {.fullWidth = true}, "１億２９００万"},
        {-3, {.fullWidth = true}, "－３万"},
        {500, {.width = 10}, "     500万"},
        {130000, {.width = 3}, "13億"},
        {11218, {.width = 8, .manOnly = true}, " 11218万"},   // a race card's column, 億 left out
        {999999, {.manOnly = true}, "999999万"},
        {-12900, {.fullWidth = true, .manOnly = true}, "－１２９００万"},
        {int64_t{1} << 40, {}, "214748億3647万"},   // held at the 32-bit end
        {-(int64_t{1} << 40), {}, "-214748億3647万"},
    };
    for (const MoneyCase& c : cases) {
        char text[64];
        const int32_t n = FormatMoney(text, c.amount, c.style);
        EXPECT_EQ(text, c.expected) << c.amount;
        EXPECT_EQ(static_cast<size_t>(n), c.expected.size()) << c.amount;
    }
    char small[8];
    FormatMoney(small, 14500, {.yen = true});   // cut on a whole character
    EXPECT_STREQ(small, "1億4500");
}

TEST(FormatString, MissingOrMismatchedArgumentsReadAsEmpty) {
    const Case cases[] = {
        {"%d|%s|%k|%w", {}, SjisBytes({'0', '|', '|', '0', 0x96, 0x9C, '|', 0x82, 0x4F})},
        {"%d %d %s", {7}, "7 0 "},
        {"%s", {12}, ""},
        {"%d", {"text"}, "0"},
        {"%*d", {}, "0"},
        {"%s", {static_cast<const char*>(nullptr)}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.format, c.args), c.expected) << c.format;
    char buffer[8];
    EXPECT_EQ(FormatString(buffer, "%d%d", 4), 2);
    EXPECT_STREQ(buffer, "40");
    EXPECT_EQ(FormatString(buffer, static_cast<const char*>(nullptr)), 0);
    EXPECT_STREQ(buffer, "");
}

TEST(FormatString, HugeWidthsStayBounded) {
    char buffer[32];
    EXPECT_EQ(FormatString(buffer, "%999999999d", 1), 31);
    std::vector<char> big(10000);
    int32_t n = FormatString(big.data(), big.size(), "%*d", INT_MAX, 1);
    EXPECT_LE(n, 4096);
    EXPECT_GT(n, 100);
}

// Output that does not fit is cut before the character or escape that would be split, and
// nothing is written past the buffer.
TEST(FormatString, BoundedOutputCutsOnWholeCharacters) {
    struct Cut {
        size_t size;
        const char* format;
        FormatArg arg;
        std::string expected;
    };
    const Cut cuts[] = {
        {6, "%s", "abアイ", "abア"},                     // the second katakana would be split
        {5, "%s", "abアイ", "abア"},
        {4, "%s", "abアイ", "ab"},
        {7, "%s", "abアイ", "abアイ"},
        {5, "ab%s", "\x1B" "C3x", "ab"},                // an escape is kept whole too
        {6, "ab%s", "\x1B" "C3x", "ab\x1B" "C3"},
        {4, "%k", 12345, "1億"},
        {1, "%d", 5, ""},
    };
    for (const Cut& c : cuts) {
        std::vector<char> area(c.size + 8, '#');
        int32_t n = FormatStringArgs(area.data(), c.size, c.format, &c.arg, 1);
        EXPECT_EQ(std::string(area.data(), static_cast<size_t>(n)), c.expected) << c.size << " " << c.format;
        EXPECT_EQ(area[static_cast<size_t>(n)], 0);
        for (size_t i = c.size; i < area.size(); ++i) EXPECT_EQ(area[i], '#') << "written past the end";
    }
    char untouched = '#';
    EXPECT_EQ(FormatStringArgs(&untouched, 0, "abc", nullptr, 0), 0);
    EXPECT_EQ(untouched, '#');
}

// A line of talk writes its numbers full-width, whoever formatted them; Latin words, escapes and
// characters that merely carry a digit's byte stay as they are, and a cut never splits a character.
TEST(WidenDigits, NumbersOfALineBecomeFullWidth) {
    struct Case {
        const char* text;
        size_t size;
        std::string expected;
    };
    const Case cases[] = {
        {"1500万でお譲りできますが", 64, "１５００万でお譲りできますが"},
        {"スピード72、底力4", 64, "スピード７２、底力４"},
        {"通算100勝、勝率0.25、1,200頭", 64, "通算１００勝、勝率０．２５、１，２００頭"},
        {"G1で2kg増、4月", 64, "G1で2kg増、４月"},
        {"" "C3赤" "V9頭", 64, "" "C3赤" "V９頭"},
        {"ア1", 64, "ア１"},                // "ア" ends in the byte of "A"; it is no Latin letter
        {"12", 4, "１"},                    // the second digit does not fit
        {"", 1, ""},
    };
    for (const Case& c : cases) {
        std::vector<char> area(c.size + 8, '#');
        std::strncpy(area.data(), c.text, c.size - 1);
        area[c.size - 1] = 0;
        const int32_t n = WidenDigits(area.data(), c.size);
        EXPECT_EQ(std::string(area.data(), static_cast<size_t>(n)), c.expected) << c.text;
        for (size_t i = c.size; i < area.size(); ++i) EXPECT_EQ(area[i], '#') << "written past the end";
    }
}

TEST(FormatAscii, BuildsTheRequestWithoutFill) {
    char buffer[512];
    const char* body = "a=1234567890&b=1234567890&c=1234567890&d=1234567890";
    int32_t n = FormatAscii(buffer,
                            "POST %s HTTP/1.0\r\nContent-type: application/x-www-form-urlencoded\r\n"
                            "Content-Length: %d\r\n\r\n%s",
                            "/cgi/lobby.cgi", 52, body);
    std::string expected = std::string("POST /cgi/lobby.cgi HTTP/1.0\r\n") +
                           "Content-type: application/x-www-form-urlencoded\r\n" + "Content-Length: 52\r\n\r\n" + body;
    EXPECT_EQ(std::string(buffer), expected);
    EXPECT_EQ(n, static_cast<int32_t>(expected.size()));
}

TEST(FormatAscii, KnowsOnlyThePlainConversions) {
    const Case cases[] = {
        {"%k%d", {5}, "5"},          // k writes nothing and leaves the argument
        {"%w%y%K%d", {6}, "6"},
        {"%hd", {7}, "7"},           // h is a size letter here
        {"%05d|%-3s|%#x", {-42, "a", 255}, "-0042|a  |0xff"},
        {"%=*s", {10, "abcd"}, "   abcd   "},
        {"%s", {}, ""},
    };
    for (const Case& c : cases) {
        char buffer[128];
        int32_t n = FormatAsciiArgs(buffer, sizeof buffer, c.format, c.args.data(), c.args.size());
        EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), c.expected) << c.format;
    }
    char small[8];
    EXPECT_EQ(FormatAscii(small, "%s", "0123456789"), 7);
    EXPECT_STREQ(small, "0123456");
}

}  // namespace
