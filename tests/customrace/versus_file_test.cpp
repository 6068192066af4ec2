// Versus files as written and as hostile input, the file lists and paths of the chooser, and the
// clipboard text of a code.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "customrace/custom_horse.h"
#include "customrace/horse_code.h"
#include "customrace/versus_file.h"
#include "framework/numbers.h"
#include "info/dialogue.h"
#include "tests/customrace/code_tables.h"
#include "tests/race/sample_world.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Checks horses on their way into versus files and back. Files are written by the game's own
// writer or put together byte by byte in PutHorse, then read into an entrant table, and the tests
// compare the return value, the table and the messages spoken. SetUp must install the code tables
// before a horse is encoded, and it starts each fixture test with an empty table and an empty VS
// folder. A scripted dialogue answers for the player and records what was said. The path and
// clipboard tests check the text handling around this.
class VersusFiles : public race_test::SampleWorld {
protected:
    void SetUp() override {
        race_test::SampleWorld::SetUp();
        InstallBuiltTables();
        ClearEntrantTable(table_);
        // Each test lists only its own files.
        const fs::path folder = fs::path(platform_->files.HostPath("VS\\X.VS")).parent_path();
        // The chooser is answered by row number, so a file left over from another test would shift
        // the rows.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    std::string Host(const std::string& name) { return platform_->files.HostPath(("VS\\" + name).c_str()); }
    // A versus file of a made horse: the comment, the code and the line end, with `extra` bytes
    // more (or fewer when negative).
    void PutHorse(const std::string& name, const char* horseName, bool players, int extra = 0) {
        CustomHorse h{};
        FillVersusHorseFromGame(h, 30);
        // Name and owner have to be set before the two encodings below, which take the horse as it
        // stands at that moment.
        h.runner.SetName(horseName);
        h.runner.SetPlayerOwned(players ? 1 : 0);
        char code[kHorseCodeTextBytes + 1];
        EncodeHorsePassword(h, code);
        char comment[kVersusCommentBytes + 1];
        BuildVersusComment(h, comment);
        std::vector<uint8_t> bytes(comment, comment + kVersusCommentBytes);
        bytes.insert(bytes.end(), code, code + kHorseCodeTextBytes);
        bytes.push_back('\r');
        bytes.push_back('\n');
        if (extra > 0) bytes.insert(bytes.end(), static_cast<size_t>(extra), ' ');
        // With -1 only the final line feed goes: comment and code stay whole, so the length is the
        // one thing wrong with the file.
        if (extra < 0) bytes.resize(bytes.size() - static_cast<size_t>(-extra));
        test_support::WriteFileBytes(Host(name), bytes);
    }
    EntrantTable table_{};
};

// In Shift-JIS ソ is 83 5C and 表 is 95 5C, while 5C alone is the backslash. A plain byte search for
// the last backslash would stop inside 表 and return an empty name for the third path, so the
// search has to step over whole characters.
TEST(VersusPaths, FileNamePartsAndStringListsRespectDoubleByteCharacters) {
    struct Case {
        const char* path;
        const char* part;
    } cases[] = {
        {"VS\\ホース_４牡.VS", "ホース_４牡.VS"},
        {"VS\\", ""},
        {"ソ\\表", "表"},        // both end in the byte "\" as their second byte
        {"VS\\ソ表", "ソ表"},
        {"plain", "plain"},
    };
    for (const Case& c : cases) EXPECT_STREQ(GetFileNamePart(c.path), c.part) << c.path;

    // Three strings, then the empty one that ends the list. sizeof also takes in the literal's own
    // null, so counting must stop at the empty string and not at the given length.
    const char list[] = "VS\0A.VS\0B.VS\0\0";
    EXPECT_EQ(CountStringList(list, sizeof list), 3u);
    EXPECT_EQ(CountStringList("\0", 1), 0u);
    // A list cut before its terminator counts only its whole strings.
    const char cut[] = {'V', 'S', '\0', 'A', '.'};
    EXPECT_EQ(CountStringList(cut, sizeof cut), 1u);
}

TEST_F(VersusFiles, AWrittenFileIsOneHundredThirtyBytesAndReadsBackTheHorse) {
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    ASSERT_EQ(WriteVersusFile(40, "VS\\HORSE.VS"), 1);
    const std::vector<uint8_t> bytes = test_support::ReadFileBytes(Host("HORSE.VS"));
    ASSERT_EQ(bytes.size(), kVersusFileBytes);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "/* ");
    // The opening mark takes 3 bytes and the closing one starts at 43, which leaves 40 for the
    // text. With its line end the comment is 48 bytes; 80 of code and the last line end make 130.
    EXPECT_EQ(std::string(bytes.begin() + 43, bytes.begin() + 48), " */\r\n");
    EXPECT_EQ(std::string(bytes.end() - 2, bytes.end()), "\r\n");

    ASSERT_EQ(ReadVersusFile("VS\\HORSE.VS", 1, table_, false), 1);
    CustomHorse built{};
    char code[kHorseCodeTextBytes + 1];
    // Built again from the same game horse, so the name read back is compared with the source and
    // not with the file.
    BuildVersusHorse(40, built, code);
    ASSERT_EQ(table_.count, 1u);
    EXPECT_STREQ(table_.horses[0].runner.GetName(), built.runner.GetName());
    EXPECT_TRUE(script.talks.empty()) << script.Transcript();
}

TEST_F(VersusFiles, RefusedFilesAreReportedAndLeaveTheTable) {
    PutHorse("LONG.VS", "ロングファイル", true, 1);
    PutHorse("SHORT.VS", "ショートファイル", true, -1);
    PutHorse("OTHER.VS", "ヨソノウマ", false);
    // The right length on purpose: the file passes the size check and is refused for its content,
    // with 35023 instead of 35020.
    std::vector<uint8_t> garbled(kVersusFileBytes, 'A');
    test_support::WriteFileBytes(Host("GARBLED.VS"), garbled);
    struct Case {
        const char* path;
        bool trial;
        uint32_t message;
    } cases[] = {
        {"VS\\NONE.VS", false, 35019},
        {"VS\\LONG.VS", false, 35020},
        {"VS\\SHORT.VS", false, 35020},
        {"VS\\GARBLED.VS", false, 35023},
        {"VS\\OTHER.VS", true, 35022},
    };
    // One horse goes in first, because a read that wrongly cleared the table would go unnoticed if
    // it were empty.
    ASSERT_TRUE(AddEntrantFromGame(table_, 30));
    const EntrantTable before = table_;
    for (const Case& c : cases) {
        test_support::ScriptedDialogue script;
        ScopedDialogue use(script);
        EXPECT_EQ(ReadVersusFile(c.path, 1, table_, c.trial), 0) << c.path;
        ASSERT_EQ(script.talks.size(), 1u) << c.path;
        EXPECT_EQ(script.talks[0].message, c.message) << c.path;
        // Comparing the whole struct also catches a half-written entry beyond the count.
        EXPECT_EQ(std::memcmp(&before, &table_, sizeof table_), 0) << c.path;
    }
    // The horse of another owner is welcome outside the trial.
    EXPECT_EQ(ReadVersusFile("VS\\OTHER.VS", 1, table_, false), 1);
    EXPECT_EQ(table_.count, 2u);
}

TEST_F(VersusFiles, TheTrialTakesOnlyThePlayersHorseAndReplacesItsOwn) {
    PutHorse("MINE.VS", "ジブンノウマ", true);
    ASSERT_TRUE(AddEntrantFromGame(table_, 30));
    // A string of its own, so that the old name stays at hand when the table entry changes.
    const std::string old = table_.horses[0].runner.GetName();
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    script.answers = {false, true};   // keep the old horse once, then replace it
    script.choices = {0};
    EXPECT_EQ(ImportVersusFiles(table_, true), 0u);
    EXPECT_EQ(table_.horses[0].runner.GetName(), old);
    EXPECT_EQ(ImportVersusFiles(table_, true), 1u);
    // The new horse takes the place of the old one, so the count stays at one.
    ASSERT_EQ(table_.count, 1u);
    EXPECT_STREQ(table_.horses[0].runner.GetName(), "ジブンノウマ");
    EXPECT_EQ(script.talks[0].message, 35027u);
}

TEST_F(VersusFiles, SeveralFilesFillTheTableAndTheRestAreCounted) {
    {
        // An empty folder opens no chooser: the player is told there is no file to read.
        test_support::ScriptedDialogue script;
        ScopedDialogue use(script);
        EXPECT_EQ(ImportVersusFiles(table_, false), 0u);
        EXPECT_EQ(script.Count("menu"), 0u) << script.Transcript();
        ASSERT_EQ(script.talks.size(), 1u) << script.Transcript();
        EXPECT_EQ(script.talks[0].message, 35029u);
    }
    const char* names[] = {"アインス", "ツヴァイ", "ドライ", "フィーア", "フュンフ"};
    for (uint32_t i = 0; i < 5; ++i) PutHorse("H" + std::to_string(i) + ".VS", names[i], false);
    // Horses 30 to 44 fill fifteen places. Three of the five files bring the table to 18, and the
    // other two find no room.
    for (uint32_t i = 0; i < 15; ++i) ASSERT_TRUE(AddEntrantFromGame(table_, 30 + i));
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    script.choices = {0, 1, 2, 3, 4, 5};   // mark the five files, then confirm
    EXPECT_EQ(ImportVersusFiles(table_, false), 3u) << script.Transcript();
    EXPECT_EQ(table_.count, 18u);
    ASSERT_FALSE(script.talks.empty());
    EXPECT_EQ(script.talks.back().message, 35028u);
}

TEST_F(VersusFiles, SeededMutationsNeverCrashNorAddAHalfHorse) {
    PutHorse("GOOD.VS", "ミューテーション", false);
    const std::vector<uint8_t> good = test_support::ReadFileBytes(Host("GOOD.VS"));
    // The fixed seed gives the same files on each run, so a failing round can be repeated.
    std::mt19937 random(128);
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bad = good;
        const int changes = 1 + static_cast<int>(random() % 4);
        // One to four bytes are redrawn. A new value can equal the old one, so a round may leave
        // the file intact and the read may rightly succeed.
        for (int k = 0; k < changes; ++k) bad[random() % bad.size()] = static_cast<uint8_t>(random());
        // About one file in eight also gets a new length from 0 to 137. Longer ones are padded
        // with 0x83, a Shift-JIS lead byte, so the text can end in half a character.
        if (random() % 8 == 0) bad.resize(random() % (bad.size() + 8), 0x83);
        test_support::WriteFileBytes(Host("BAD.VS"), bad);
        ClearEntrantTable(table_);
        const int taken = ReadVersusFile("VS\\BAD.VS", 1, table_, round % 2 == 0);
        // The table was cleared just before, so its count has to equal the 0 or 1 returned; a
        // failed read that left an entry would show here.
        EXPECT_EQ(table_.count, static_cast<uint32_t>(taken));
        if (taken) { EXPECT_EQ(bad.size(), kVersusFileBytes); }
    }
}

TEST_F(VersusFiles, TheClipboardTextOfAFullCodeHasTwoLinesOfFourGroups) {
    CustomHorse h{};
    char code[kHorseCodeTextBytes + 1];
    BuildVersusHorse(40, h, code);
    const std::string line = VersusHorseLine(h);
    auto group = [&](int i) { return std::string(code + 10 * i, 10); };
    // Each line is indented by two blanks, and two more follow the last line end. The 80 code
    // characters make eight groups of ten.
    const std::string expected = "  /* " + line + " */\r\n\r\n" +
                                 "  " + group(0) + "  " + group(1) + "  " + group(2) + "  " + group(3) + "\r\n" +
                                 "  " + group(4) + "  " + group(5) + "  " + group(6) + "  " + group(7) + "\r\n  ";
    EXPECT_EQ(BuildClipboardText(line.c_str(), code), expected);

    ASSERT_EQ(CopyCodeToClipboard(line.c_str(), code), 1);
    EXPECT_EQ(platform_->text.clipboard, expected);
    // From here the headless clipboard refuses to open, and the copy has to report 0.
    platform_->text.clipboardOpens = false;
    EXPECT_EQ(CopyCodeToClipboard(line.c_str(), code), 0);
}

}  // namespace
