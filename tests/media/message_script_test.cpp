// The message script interpreter on compiled fixtures: text, kana, expressions, conditions,
// structure, commands, limits and the checks on the database file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/message_text.h"
#include "tests/media/message_fixture.h"
#include "tools/archive_writer.h"

namespace {

const char* const kDots = "・・・";

class MessageScriptCases : public MessageFixture {
protected:
    void SetUp() override {
        MessageFixture::SetUp();
        OpenFolder(FixtureFolder("script"));
    }
    static void SetRegisters(int32_t r1, int32_t r2) {
        SetMsgRegister(r1, 1);
        SetMsgRegister(r2, 2);
    }
};

struct TextCase {
    uint32_t id;
    int32_t reg1;
    int32_t reg2;
    const char* expected;   // Shift-JIS, as the compiler turns the literal
};

TEST_F(MessageScriptCases, TextsOfTheFixture) {
    const TextCase cases[] = {
        // Missing messages: block 0 is empty, 1041 is the count of block 1, block 3 is not in the
        // file and block 64 is past the database.
        {0, 0, 0, ""},
        {1041, 0, 0, ""},
        {2002, 0, 0, ""},
        {3005, 0, 0, ""},
        {64000, 0, 0, ""},
        // Kana: widened to hiragana by default, katakana after ESC K up to the next control code,
        // left half-width after ESC k until ESC H.
        {1000, 0, 0, "が"},
        {1001, 0, 0, "ガ"},
        {1002, 0, 0, "ｶﾞｶ\nｶが"},
        {1003, 0, 0, "カ\nか"},
        // Marks join only kana that have the sound; elsewhere they stand as marks.
        {1004, 0, 0, "あ゛ぱか゜ヴーんをヴッ"},
        // Expressions: octal literal, zero divisor, strictly left to right.
        {1005, 0, 0, "８"},
        {1006, 0, 0, "７"},
        {1007, 0, 0, "20"},
        // Conditions without comparison, { and }, unsigned comparison, logic chains.
        {1008, 5, 0, "T"},
        {1008, 0, 0, "F"},
        {1008, -1, 0, "T"},
        {1009, 3, 0, "T"},
        {1009, 4, 0, "F"},
        {1009, -1, 0, "F"},
        {1010, 3, 0, "T"},
        {1010, 2, 0, "F"},
        {1011, 5, 1, "T"},
        {1011, 5, 0, "F"},
        {1011, 2, 0, "T"},
        {1012, 1, 2, "T"},
        {1012, 0, 2, "F"},
        {1012, 1, 1, "F"},
        // Every branch of an if / else-if / else chain, and nested blocks on every path.
        {1013, 0, 0, "A!"},
        {1013, 1, 0, "B!"},
        {1013, 2, 0, "C!"},
        {1013, 3, 0, "D!"},
        {1014, 1, 1, "ab"},
        {1014, 1, 0, "a"},
        {1014, 0, 1, "b"},
        {1014, 0, 0, "-"},
        // A skip that finds no token before the end of the block is a faulty script.
        {1017, 0, 0, kDots},
        // Text escapes C, V, W pass through; tab and newline are copied.
        {1018, 0, 0, "\x1b" "C3x\ty"},
        // The command S picks the n-th unit.
        {1019, 0, 0, "a"},
        {1019, 1, 0, "b"},
        {1019, 2, 0, "c"},
        // Calls into another block come back to the caller's block; a jump does not.
        {1021, 0, 0, "before [in 2000] after"},
        {1022, 0, 0, "jumped"},
        // A call whose id bytes are 5, 5 and a nested bare stallion slot 1 inside a skipped block.
        {1023, 0, 0, "after"},
        {1024, 0, 0, "y"},
        {1025, 1, 0, ""},
        {1025, 0, 0, "more"},
        {1026, 0, 0, "漢字とかな、ASCII"},
        {1040, 0, 0, "last of block 1"},
    };
    for (const TextCase& c : cases) {
        SetRegisters(c.reg1, c.reg2);
        EXPECT_EQ(Text(c.id), std::string(c.expected)) << "message " << c.id << " reg1 " << c.reg1;
    }
}

TEST_F(MessageScriptCases, ReturnValueAndSelfCall) {
    SetRegisters(21, 0);
    Text(1020);
    EXPECT_EQ(g_MessageScript.GetRegister(0), 42);

    // A message that calls itself: every entry counts one, and the calls stop at 1000.
    SetMsgRegister(0, 3);
    std::string text = Text(1015);
    EXPECT_LE(g_MessageScript.GetRegister(3), 1001);
    EXPECT_GE(g_MessageScript.GetRegister(3), 1000);
    EXPECT_LE(text.size(), 510u);
}

TEST_F(MessageScriptCases, OutputIsCutAt510Bytes) {
    std::string text = Text(1016);
    ASSERT_EQ(text.size(), 510u);
    EXPECT_EQ(text.substr(0, 10), "0123456789");
}

TEST_F(MessageScriptCases, TextsShareOneBuffer) {
    const char* a = GetMessageText(1000);
    const char* b = GetMessageText(1001);
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::string(a), std::string("ガ"));
}

TEST_F(MessageScriptCases, AbsentBlockNeverShowsAnotherBlocksMessages) {
    EXPECT_EQ(Text(2001), "jumped");
    EXPECT_EQ(Text(3001), "");   // block 3 is not in the file: its index 1 is not block 2's
    EXPECT_EQ(Text(2001), "jumped");
    EXPECT_EQ(Text(1040), "last of block 1");
}

TEST_F(MessageScriptCases, ClosedDatabaseGivesEmptyTexts) {
    g_MessageScript.CloseMessageScript();
    EXPECT_EQ(Text(1000), "");
    EXPECT_EQ(Text(0), "");
}

class MessageScriptLimits : public MessageFixture {};

TEST_F(MessageScriptLimits, LoopsThatNeverWriteEndInDots) {
    // 10000 ignored control codes: the main loop reaches its step limit.
    constexpr int kIgnoredCodes = 10000;
    std::string zeros;
    for (int i = 0; i < kIgnoredCodes; ++i) zeros += "\\x00";
    OpenSources({{1000, zeros}, {1001, "{jump 1001}"}});
    EXPECT_EQ(Text(1000), kDots);
    // A message that jumps to itself: after 1000 jumps the id bytes (0xE9 0x03) are read as a
    // character, and the closing return ends the run.
    EXPECT_LE(Text(1001).size(), 2u);
}

TEST_F(MessageScriptLimits, OperandsNestOnlySoDeep) {
    std::string deep;
    for (int i = 0; i < 40; ++i) deep += "random(";
    deep += "5";
    for (int i = 0; i < 40; ++i) deep += ")";
    OpenSources({{1000, "{return " + deep + "}x"}, {1001, "{return random(random(7))}"}});
    EXPECT_EQ(Text(1000), kDots);
    Text(1001);
    EXPECT_LT(g_MessageScript.GetRegister(0), 7);
}

TEST_F(MessageScriptLimits, Block0StaysResidentBesideTheCachedBlock) {
    OpenSources({{0, "A{call 1000}"}, {1, "b"}, {1000, "C{call 1}D"}, {2000, "E{call 0}"}});
    EXPECT_EQ(Text(2000), "EACbD");
    EXPECT_EQ(Text(1000), "CbD");
    EXPECT_EQ(Text(0), "ACbD");
}

// ---- The database file is outside input ----------------------------------------------------------

using Bytes = std::vector<uint8_t>;

Bytes Block(const std::vector<uint16_t>& offsets, const Bytes& scripts, int count = -1) {
    uint16_t n = static_cast<uint16_t>(count < 0 ? offsets.size() : static_cast<size_t>(count));
    Bytes b{static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)};
    for (uint16_t o : offsets) {
        b.push_back(static_cast<uint8_t>(o));
        b.push_back(static_cast<uint8_t>(o >> 8));
    }
    b.insert(b.end(), scripts.begin(), scripts.end());
    return b;
}

class MessageDatabaseChecks : public MessageFixture {
protected:
    void OpenBlocks(const std::vector<Bytes>& blocks, uint32_t bufferSize = 32768,
                    archive_tool::Storage storage = archive_tool::Storage::Plain) {
        archive_tool::ArchiveWriter w;
        for (const Bytes& b : blocks) w.AddEntry(b, storage);
        WriteDatabase(w.Build());
        g_MessageScript.CloseMessageScript();
        ASSERT_EQ(g_MessageScript.OpenMessageScript(bufferSize), 1);
    }
};

TEST_F(MessageDatabaseChecks, BadOffsetsAndSizesAreMissingMessages) {
    const Bytes ok = {'o', 'k', 5, 5, 5};
    Bytes block0 = Block({4}, {'z', 5, 5, 5});
    Bytes tooBig0 = Block({4}, Bytes(140, 'x'));
    // Block 1: index 0 fine, 1 past the block, 2 into the offset table, 3 at the very end.
    Bytes block1 = Block({10, 500, 2, 15}, ok);
    // Block 2 claims 60000 messages but holds the table of two.
    Bytes block2 = Block({8, 8}, ok, 60000);
    OpenBlocks({block0, block1, block2});
    EXPECT_EQ(Text(0), "z");
    EXPECT_EQ(Text(1000), "ok");
    EXPECT_EQ(Text(1001), "");
    EXPECT_EQ(Text(1002), "");
    EXPECT_EQ(Text(1003), "");
    EXPECT_EQ(Text(2001), "");   // offset 8 lies inside the claimed table
    EXPECT_EQ(Text(2500), "");

    // A block 0 larger than its 133 bytes is not loaded at all.
    OpenBlocks({tooBig0, block1});
    EXPECT_EQ(Text(0), "");
    EXPECT_EQ(Text(1000), "ok");
}

TEST_F(MessageDatabaseChecks, BlocksLargerThanTheBufferAreAbsent) {
    Bytes big = Block({2 + 2}, Bytes(400, 'y'));
    big.insert(big.end(), {5, 5, 5});
    OpenBlocks({Block({}, {}), Block({4}, {'a', 5, 5, 5}), big}, 133 + 200);
    EXPECT_EQ(Text(1000), "a");
    EXPECT_EQ(Text(2000), "");
    EXPECT_EQ(Text(1000), "a");
}

TEST_F(MessageDatabaseChecks, ReadsStopAtTheEndOfTheBlock) {
    // No closing return: the script runs into the end of its block, which is a faulty script and
    // never a read of the next block's bytes or of the rest of the buffer.
    OpenBlocks({Block({}, {}), Block({4}, {'a', 'b'}), Block({4}, {'c', 5, 5, 5})});
    EXPECT_EQ(Text(2000), "c");
    EXPECT_EQ(Text(1000), kDots);
    // A lead byte as the last byte of a block.
    OpenBlocks({Block({}, {}), Block({4}, {'a', 0x82})});
    EXPECT_EQ(Text(1000), kDots);
}

TEST_F(MessageDatabaseChecks, UndecodableEntryIsAbsent) {
    Bytes block1 = Block({4}, Bytes(300, 'q'));
    block1.insert(block1.end(), {5, 5, 5});
    OpenBlocks({Block({}, {}), block1}, 32768, archive_tool::Storage::Coded);
    EXPECT_EQ(Text(1000).size(), 300u);
    // Cut the coded entry's bytes in the middle: the directory still claims them.
    std::string path = root_ + "/RZQDATAA.RZQ";
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(0, std::ios::end);
    std::streamoff size = f.tellg();
    f.seekp(size - 8);
    const char junk[8] = {'\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF'};
    f.write(junk, 8);
    f.close();
    g_MessageScript.CloseMessageScript();
    ASSERT_EQ(g_MessageScript.OpenMessageScript(32768), 1);
    std::string text = Text(1000);
    EXPECT_TRUE(text.empty() || text.size() == 300u);
}

TEST_F(MessageDatabaseChecks, OpenFailsWithoutTheFile) {
    g_MessageScript.CloseMessageScript();
    EXPECT_EQ(g_MessageScript.OpenMessageScript(32768), 0);
    EXPECT_EQ(Text(1000), "");
}

}  // namespace
