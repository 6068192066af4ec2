// The message compiler: the notation read back from script bytes compiles to the same bytes, for
// every source of the game and for random scripts, and malformed sources are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tools/message_compiler.h"

#include "tests/support/test_paths.h"

namespace {

using message_tool::Bytes;

// Each byte gives three characters, which with the closing zero just fill t. Comparing this text
// and not the raw bytes makes a failure readable.
std::string Hex(const Bytes& b) {
    std::string s;
    char t[4];
    for (uint8_t c : b) {
        std::snprintf(t, sizeof t, "%02x ", c);
        s += t;
    }
    return s;
}

// Disassembles and compiles again: the bytes must not change.
void ExpectRoundTrip(const Bytes& script, const std::string& what) {
    std::string notation = message_tool::DisassembleMessage(script);
    Bytes again;
    std::string error;
    // These fatal checks leave only this helper, not the test that called it, so a caller that
    // wants to stop has to ask HasFatalFailure itself.
    ASSERT_TRUE(message_tool::CompileMessage(notation, again, error))
        << what << ": " << error << "\nnotation: " << notation << "\nbytes: " << Hex(script);
    ASSERT_EQ(Hex(again), Hex(script)) << what << "\nnotation: " << notation;
}

TEST(MessageCompiler, SourcesOfTheGameAndFixturesRoundTrip) {
    const std::string root = RZQQV_SOURCE_DIR;
    std::vector<std::string> folders = {root + "/data/messages"};
    for (const auto& e : std::filesystem::directory_iterator(root + "/tests/fixtures/messages")) {
        if (e.is_directory()) folders.push_back(e.path().string());
    }
    for (const std::string& folder : folders) {
        std::map<uint32_t, Bytes> messages;
        std::string error;
        ASSERT_TRUE(message_tool::CompileMessageFolder(folder, messages, error)) << error;
        // The trip starts from compiled bytes and not from the source text, because sources that
        // differ in layout can compile to the same script.
        for (const auto& [id, script] : messages) ExpectRoundTrip(script, folder + " @" + std::to_string(id));
    }
}

TEST(MessageCompiler, RandomScriptsRoundTrip) {
    // Bytes drawn mostly from the script's own codes and their operands, so that constructs,
    // near-constructs and broken ones all turn up.
    const uint8_t alphabet[] = {1, 2, 3, 4, 5, 5, 5, 6, 0, 10, 27, 'C', 'J', 'R', 'S', 'F', 'M', 'K', 'H', 'k',
                                '+', '=', '{', '&', '0', '1', '7', '%', 1, 2, 5, 54, 55, 100, 101, 201, 150, 200,
                                0x82, 0xA0, 0xB6, 0xDE, 'a', ' ', '#', '\\', 0xFF, 0x81, 0x40, 9, 7, 8};
    std::mt19937 rng(20240601);
    for (int n = 0; n < 3000; ++n) {
        Bytes script;
        size_t len = 1 + rng() % 24;
        for (size_t i = 0; i < len; ++i) {
            uint32_t r = rng() % 100;
            // Eight draws in a hundred add a whole 5 5 n with n from 4 to 9. That range holds the
            // if, block and else marks, and also 5 5 5, the end mark, which may then stand in the
            // middle of a script.
            if (r < 8) {
                script.insert(script.end(), {5, 5, static_cast<uint8_t>(4 + rng() % 6)});
            } else {
                script.push_back(alphabet[rng() % sizeof alphabet]);
            }
        }
        // The compiler closes its scripts with 5 5 5, so one without it could not come back
        // unchanged.
        script.insert(script.end(), {5, 5, 5});
        ExpectRoundTrip(script, "random script " + std::to_string(n));
        if (testing::Test::HasFatalFailure()) return;
    }
}

TEST(MessageCompiler, NotationOfTheConstructs) {
    struct Case {
        const char* source;
        Bytes bytes;
    };
    // Numbers after call and jump are two bytes, low byte first: 1000 is E8 03. 1285 is 05 05, and
    // a 0 keeps it apart from the closing 5 5 5; stallion1, whose code is 5, gets "+0" and a 0 in
    // the same place. In conditions and expressions numbers stay digits, and operators follow a
    // byte such as 3, 4 or 6. The else branch has its own 5 5 6 and 5 5 7 around it. In the "lead"
    // case blanks at both ends of a line and the line break vanish, while each backslash keeps one
    // space.
    const Case cases[] = {
        {"a\\nb", {'a', 10, 'b', 5, 5, 5}},
        {"{if reg1 >= 2 | reg2}x{else}y{end}",
         {5, 5, 4, 2, 56, 4, '}', '2', 6, '|', 2, 57, 5, 5, 6, 'x', 5, 5, 7, 5, 5, 8, 5, 5, 6, 'y', 5, 5, 7, 5, 5, 5}},
        {"{call 1285}", {1, 'C', 5, 5, 0, 5, 5, 5}},
        {"{jump 1000}", {1, 'J', 0xE8, 0x03, 5, 5, 5}},
        {"{return reg1 * 2}", {1, 'R', 2, 56, 3, '*', '2', 0, 5, 5, 5}},
        {"{skip random(3)}", {1, 'S', 2, 101, '3', 0, 5, 5, 5}},
        {"{wait 2}", {1, 'F', 0, '2', 0, 5, 5, 5}},
        {"{set owner0 = owner1}", {1, 'M', 2, 41, 2, 42, 0, 5, 5, 5}},
        {"{stallion1}", {2, 5, 3, '+', '0', 0, 5, 5, 5}},
        {"{racehorse0.name}", {2, 1, 200, 5, 5, 5}},
        {"{= player.funds}", {2, 54, 101, 5, 5, 5}},
        {"{month}", {2, 204, 5, 5, 5}},
        {"{kata}{half}{hira}{esc C3}", {27, 'K', 27, 'k', 27, 'H', 27, 'C', '3', 5, 5, 5}},
        {"a{wrap}b", {'a', 27, 'W', 'b', 5, 5, 5}},
        {"  lead\\ \n  \\ trail  ", {'l', 'e', 'a', 'd', ' ', ' ', 't', 'r', 'a', 'i', 'l', 5, 5, 5}},
        {"\xEF\xBD\xB6\xEF\xBE\x9E", {0xB6, 0xDE, 5, 5, 5}},   // ｶﾞ in UTF-8
    };
    for (const Case& c : cases) {
        Bytes out;
        std::string error;
        std::vector<message_tool::MessageSource> parsed;
        // The case goes through the source parser first, because trimming and line joining are
        // part of the expected result.
        std::string source = std::string("@1000\n") + c.source + "\n";
        ASSERT_TRUE(message_tool::ParseMessageSource(source, "case", parsed, error)) << error;
        ASSERT_EQ(parsed.size(), 1u);
        ASSERT_TRUE(message_tool::CompileMessage(parsed[0].body, out, error)) << c.source << ": " << error;
        EXPECT_EQ(Hex(out), Hex(c.bytes)) << c.source;
    }
}

TEST(MessageCompiler, MalformedSourcesAreRefused) {
    struct Case {
        const char* body;
        // A piece of the error text that must appear, so a source refused on some other ground
        // still fails the test.
        const char* reason;
    };
    // Several entries sit just past a limit: racehorse3 and reg6 follow the last names that exist,
    // racehorse2 and reg5, 123456789012 has 12 digits where 11 are allowed, and 70000 does not fit
    // the two bytes of a call.
    const Case cases[] = {
        {"{if reg1}x", "without its {end}"},
        {"{end}", "without an {if}"},
        {"{if reg1}a{else}b{else}c{end}", "twice"},
        {"{elif reg1}", "outside an {if}"},
        {"{unknown3}", "unknown name"},
        {"{racehorse3}", "unknown name"},
        {"{reg6}", "unknown name"},
        {"{racehorse0.colour}", "unknown property"},
        {"{return chance(5) + 1}", "put them last"},
        {"{return (1 + 2)}", "no parentheses"},
        {"{12}", "must start with a reference"},
        {"{return 123456789012}", "at most 11"},
        {"{call 70000}", "up to 65535"},
        {"{set player = 1}", "needs an entity slot"},
        {"a{b", "without its }"},
        {"a}b", "without its {"},
        {"\\x05", "script codes"},
        {"\\q", "unknown escape"},
        {"\xF0\x9F\x90\x8E", "no Shift-JIS form"},
        {"{esc Z1}", "{esc} takes"},
    };
    for (const Case& c : cases) {
        Bytes out;
        std::string error;
        EXPECT_FALSE(message_tool::CompileMessage(c.body, out, error)) << c.body;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.body << " gave: " << error;
    }

    std::vector<message_tool::MessageSource> parsed;
    std::string error;
    EXPECT_FALSE(message_tool::ParseMessageSource("@5\na\n@5\nb\n", "f", parsed, error));
    EXPECT_NE(error.find("twice"), std::string::npos);
    parsed.clear();
    EXPECT_FALSE(message_tool::ParseMessageSource("text first\n", "f", parsed, error));
    parsed.clear();
    EXPECT_FALSE(message_tool::ParseMessageSource("@64000\n", "f", parsed, error));
    parsed.clear();
    // Comment lines, the blank line, the remark after the number and the indentation must all go,
    // which leaves the body "x".
    EXPECT_TRUE(message_tool::ParseMessageSource("# comment\n\n@7 # seven\n  # inside\n  x\n", "f", parsed, error));
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0].body, "x");
}

TEST(MessageCompiler, BlocksKeepTheirLimits) {
    std::map<uint32_t, Bytes> messages;
    // The scripts are 130 bytes together, yet the refusal has to quote 133, so the builder counts
    // more than the script bytes alone.
    messages[0] = Bytes(120, 'a');
    messages[1] = Bytes(10, 'b');
    Bytes file;
    std::string error;
    EXPECT_FALSE(message_tool::BuildMessageDatabase(messages, file, error));
    EXPECT_NE(error.find("133"), std::string::npos);

    messages.clear();
    // Count, two offsets and the two scripts: one byte over the limit, then exactly at it.
    messages[2000] = Bytes(32628, 'c');
    messages[2001] = Bytes(2, 'd');
    EXPECT_FALSE(message_tool::BuildMessageDatabase(messages, file, error));
    messages[2001] = Bytes(1, 'd');
    EXPECT_TRUE(message_tool::BuildMessageDatabase(messages, file, error)) << error;
}

// A line of Japanese text writes its own digits full-width, as the game does everywhere; only what
// the line fills in while it runs ({reg0.value}, %d) comes in the game's ordinary digits.
TEST(MessageSources, JapaneseLinesWriteTheirDigitsFullWidth) {
    // Messages whose half-width digits are meant, with the reason.
    const std::map<uint32_t, const char*> allowed = {};
    // Matches what is filled in at run time, either a whole {...} or a format such as %02d, so the
    // digits inside them are not taken for the line's own.
    const std::regex filledIn(R"(\{[^}]*\}|%[-+ 0#]*[0-9]*[A-Za-z])");
    const std::string root = std::string(RZQQV_SOURCE_DIR) + "/data/messages";
    size_t lines = 0;
    for (const auto& e : std::filesystem::directory_iterator(root)) {
        if (e.path().extension() != ".msg") continue;
        std::ifstream in(e.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<message_tool::MessageSource> sources;
        std::string error;
        ASSERT_TRUE(message_tool::ParseMessageSource(text, e.path().filename().string(), sources, error)) << error;
        for (const message_tool::MessageSource& m : sources) {
            if (allowed.count(m.id)) continue;
            std::istringstream body(m.body);
            for (std::string line; std::getline(body, line);) {
                const std::string own = std::regex_replace(line, filledIn, "");
                // In UTF-8 each byte of a character outside ASCII has its top bit set, so one such
                // byte marks the line as Japanese. For the same reason the search for 0 to 9 below
                // cannot hit a full-width digit.
                const bool japanese = std::any_of(own.begin(), own.end(), [](char c) { return (c & 0x80) != 0; });
                if (!japanese) continue;
                ++lines;
                EXPECT_EQ(own.find_first_of("0123456789"), std::string::npos)
                    << e.path().filename().string() << " @" << m.id << ": " << line;
            }
        }
    }
    // Guards against an empty pass: with no files found, or no line taken for Japanese, the checks
    // above would never run.
    EXPECT_GT(lines, 1000u) << "the messages were read";
}

}  // namespace
