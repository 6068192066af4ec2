/*
 * Tests how an owner becomes a fixed-layout record, a lobby entry and a stored file, and how such
 * files are read back or refused. The fixture builds a fresh world for each test. An export
 * answers the save chooser from a script and lands in the test's own folder, where its bytes are
 * compared, or altered and put back. Reading hands an accepted file to a callback, which notes it
 * in globals, so a test clears what it is about to check there. The layout and rating tests need
 * none of this and run without the fixture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "database/storage/calendar.h"
#include "database/entities/owner.h"
#include "database/entities/ranch.h"
#include "database/storage/versus_state.h"
#include "framework/numbers.h"
#include "info/dialogue.h"
#include "tests/support/game_tables.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/test_support.h"
#include "tests/versus/owner_record_fixture.h"
#include "versus/lobby_commands.h"
#include "versus/owner_record.h"

namespace {

namespace fs = std::filesystem;

// A new world's tables, the player named, a scripted dialogue, and an owner folder of its own.
class OwnerFileTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = test_support::MakeTempDir("owner_files");
        platform_ = &test_support::FreshPlatform(root_);
        test_support::AllocGameTables();
        test_support::ClearGameTables();
        SetOwnerFamilyName(kOwnerPlayer, "山田");
        SetOwnerGivenName(kOwnerPlayer, "太郎");
        SetOwnerRanch(kOwnerPlayer, kRanchCount);
        SetYearCounter(3);
        g_OwnerVersusMode = 0;
        fs::create_directories(root_ + "/Owner");
    }
    // The mode is a global that outlives the fixture. Clearing it here also covers a test that
    // leaves early on a failed ASSERT while versus mode is on.
    void TearDown() override { g_OwnerVersusMode = 0; }
    std::vector<uint8_t> StoredFile(const std::string& name) {
        return test_support::ReadFileBytes(platform_->files.HostPath(("Owner\\" + name).c_str()));
    }
    void PutFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        test_support::WriteFileBytes(platform_->files.HostPath(("Owner\\" + name).c_str()), bytes);
    }
    // Exports through the save chooser under the given name.
    std::vector<uint8_t> Export(const std::string& name) {
        // The script is declared before the scope that uses it, so it is destroyed after it. The
        // single entry answers the chooser once; a name already stored would raise a further
        // question that this script has no answer for.
        test_support::ScriptedDialogue script;
        ScopedDialogue use(script);
        script.entries.push_back(name);
        EXPECT_EQ(ExportOwnerFile(), 2);
        return StoredFile(name);
    }

    std::string root_;
    // Points at the platform FreshPlatform returned by reference; the fixture does not own it and
    // never deletes it.
    plat::null::NullPlatform* platform_ = nullptr;
};

std::vector<uint8_t> g_TakenOwnerFile;
int g_OwnerFilesTaken = 0;
// Copies the bytes out, so a test can look at them after the read has ended. It takes
// kOwnerFileBytes without being told a length, so the caller must pass a whole file. The 1 it
// returns is what the import tests expect back from ReadOwnerFile.
int TakeOwnerFile(const uint8_t* file) {
    g_TakenOwnerFile.assign(file, file + kOwnerFileBytes);
    ++g_OwnerFilesTaken;
    return 1;
}


// Stored owner files, other games and the lobby server hold records in this layout: it never moves.
TEST(OwnerRecordLayout, StaysWhereStoredRecordsHaveIt) {
    struct Place {
        uint16_t offset, size;
        uint8_t firstBit, width;
    };
    // Rows stand in the order of kAll. A row that leaves out the bit columns gets zeros there, as
    // whole-byte fields have. As an example, {0, 4, 14, 10} covers bits 14 to 23 of the four bytes
    // at offset 0.
    const Place places[] = {
        {0, 4, 0, 1}, {0, 4, 1, 2}, {0, 4, 3, 2}, {0, 4, 5, 2}, {0, 4, 7, 5}, {0, 4, 12, 2}, {0, 4, 14, 10},
        {0, 4, 24, 1}, {0, 4, 25, 1}, {4, 4, 0, 1}, {4, 4, 1, 4}, {4, 4, 5, 4}, {4, 4, 9, 4}, {4, 4, 13, 4},
        {4, 4, 17, 4}, {4, 4, 21, 11}, {8, 2}, {10, 2}, {12, 2}, {14, 2}, {16, 4}, {20, 72}, {20, 4, 0, 7},
        {92, 20}, {112, 9}, {121, 9}, {130, 33}, {163, 11}, {174, 11}, {185, 1}, {186, 1},
    };
    // This must stop the test on a mismatch, since the loop uses one index for both arrays.
    ASSERT_EQ(std::size(places), std::size(owner_rec::kAll));
    for (size_t i = 0; i < std::size(places); ++i) {
        const OwnerField& f = owner_rec::kAll[i];
        EXPECT_EQ(f.offset, places[i].offset) << f.name;
        EXPECT_EQ(f.size, places[i].size) << f.name;
        EXPECT_EQ(f.firstBit, places[i].firstBit) << f.name;
        EXPECT_EQ(f.width, places[i].width) << f.name;
    }
    // No two fields share a bit, but the ranch's manager, which is part of the ranch's record.
    uint8_t owner[kOwnerExchangeBytes] = {};
    for (const OwnerField& f : owner_rec::kAll) {
        if (f == owner_rec::kRanchManager) continue;
        for (uint32_t bit = 0; bit < 8u * f.size; ++bit) {
            // A bit field claims only its own width, so several may share the same four bytes; a
            // field of another kind claims every bit of its size.
            const bool in = f.kind != OwnerFieldKind::Bits || (bit >= f.firstBit && bit < f.firstBit + f.width);
            if (!in) continue;
            // Bits count from the lowest of the first byte: bit 14 of a field at offset 0 is bit 6
            // of byte 1. Each claimed bit stays set, so a second field claiming it finds it taken.
            uint8_t& byte = owner[f.offset + bit / 8];
            EXPECT_EQ(byte & 1 << bit % 8, 0) << f.name << " bit " << bit;
            byte = static_cast<uint8_t>(byte | 1 << bit % 8);
        }
    }
}

TEST(PlayerRating, ScoresCareerFiguresAgainstTheYears) {
    struct Case {
        PlayerCareer career;
        uint32_t scores[5];
        uint32_t rating;
    } cases[] = {
        {{9, 5000, 50, 5, 1, 1}, {10, 5, 3, 2, 4}, 0},
        {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0},
        {{0, 30000, 500, 100, 25, 10}, {20, 20, 20, 20, 20}, 2},
        {{1, 1000, 20, 4, 1, 0}, {10, 10, 10, 10, 0}, 1},
    };
    // The expected ratings rise with the sum of the five scores: sums of 24 and 0 go with 0, 40
    // with 1, and 100 with 2.
    for (const Case& c : cases) {
        uint32_t scores[5];
        PlayerRatingScores(c.career, scores);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(scores[i], c.scores[i]) << c.career.year << " score " << i;
        EXPECT_EQ(PlayerRating(c.career), c.rating) << c.career.year;
    }
}

TEST_F(OwnerFileTest, RecordsOfOtherOwnersCarryNoPlayerFields) {
    using namespace owner_rec;
    using owner_rec_test::FieldString;
    const uint32_t owner = 3;
    SetOwnerRanch(owner, kRanchCount);
    struct Case {
        const char* alias;
        const char* part1;
        const char* part2;
    } cases[] = {
        {"ABCDEFGH", "ABCDEFGH", ""},
        {"ABCDEFGHIJKL", "ABCDEFGH", "IJKL"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SetOwnerAlias(owner, c.alias);
        // An alias takes the place of both names and is split after eight characters, so twelve
        // letters give "ABCDEFGH" and "IJKL". Only an empty alias lets the real names through, so
        // they are set just for that row.
        if (!*c.alias) {
            SetOwnerFamilyName(owner, "佐藤");
            SetOwnerGivenName(owner, "花子");
        }
        uint8_t r[kOwnerExchangeBytes];
        BuildOwnerRecord(owner, r);
        EXPECT_STREQ(FieldString(r, kFamilyName), *c.alias ? c.part1 : "佐藤") << c.alias;
        EXPECT_STREQ(FieldString(r, kGivenName), *c.alias ? c.part2 : "花子") << c.alias;
        // All ones mark the year and month as not given. The player's month, checked below, stays
        // under 12, so 255 cannot be mistaken for one.
        EXPECT_EQ(ReadOwnerField(r, kYear), 0xFFFFu);
        EXPECT_EQ(ReadOwnerField(r, kMonth), 255u);
        EXPECT_EQ(ReadOwnerField(r, kParamCheckBroken), 0u);
        EXPECT_EQ(ReadOwnerField(r, kParamRowChanged), 0u);
        EXPECT_EQ(OwnerRecLe(OwnerFieldBytes(r, kManagerFemale), 4), 0u);   // no manager of a ranch
        // No ranch: its manager alone, "none", and nothing else of the ranch's record.
        EXPECT_EQ(OwnerRecLe(OwnerFieldBytes(r, kRanch), 4), 102u);
        for (size_t i = 4; i < kRanch.size; ++i) ASSERT_EQ(OwnerFieldBytes(r, kRanch)[i], 0) << i;
    }
    uint8_t player[kOwnerExchangeBytes];
    BuildOwnerRecord(kOwnerPlayer, player);
    EXPECT_EQ(ReadOwnerField(player, kYear), 3u);
    EXPECT_LT(ReadOwnerField(player, kMonth), 12u);
}

TEST_F(OwnerFileTest, ThePlayersLobbyEntryCarriesHisIdentifierAndPassesItsCheck) {
    platform_->settings.values["lobby|id1"] = 41;
    LobbyEntry entry;
    BuildPlayerLobbyEntry(entry);
    // The identifier follows the owner record directly. It is read as a C string, so it needs its
    // terminator inside the entry.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(entry.bytes + kOwnerExchangeBytes)), PlayerLobbyId());
    EXPECT_EQ(PlayerLobbyId().size(), 15u);
    EXPECT_STREQ(owner_rec_test::FieldString(entry.bytes, owner_rec::kFamilyName), "山田");
    // Comes last because the check clears its own parts of the buffer it verifies.
    EXPECT_TRUE(VerifyOwnerCheck(entry.bytes, kLobbyEntryBytes));
}

TEST_F(OwnerFileTest, TwoExportsDifferAndImportToTheSameOwner) {
    // Seeded once, ahead of both exports, so the run repeats while the second export goes on from
    // where the first left the sequence.
    SetRandomSeed(11);
    const std::vector<uint8_t> a = Export("A.KZN");
    const std::vector<uint8_t> b = Export("B.KZN");
    ASSERT_EQ(a.size(), kOwnerFileBytes);
    ASSERT_EQ(b.size(), kOwnerFileBytes);
    EXPECT_NE(a, b);
    std::vector<uint8_t> plain(kOwnerFileBytes);
    BuildOwnerFile(plain.data());
    uint8_t cleared[kOwnerExchangeBytes];
    std::memcpy(cleared, plain.data(), sizeof cleared);
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    for (const char* name : {"Owner\\A.KZN", "Owner\\B.KZN"}) {
        g_TakenOwnerFile.clear();
        EXPECT_EQ(ReadOwnerFile(name, TakeOwnerFile), 1) << name;
        ASSERT_EQ(g_TakenOwnerFile.size(), kOwnerFileBytes);
        // The check parts are left cleared after the check; everything else is the plain file.
        WriteOwnerCheck(plain.data(), kOwnerFileBytes);
        // Called for its side effect, which brings the plain file to the state the reader leaves.
        // Writing the check anew beforehand lets the second pass start from parts already cleared.
        VerifyOwnerCheck(plain.data(), kOwnerFileBytes);
        EXPECT_EQ(g_TakenOwnerFile, plain) << name;
    }
    EXPECT_STREQ(owner_rec_test::FieldString(g_TakenOwnerFile.data(), owner_rec::kFamilyName), "山田");
    EXPECT_TRUE(script.lines.empty());
}

TEST_F(OwnerFileTest, SavingAsksBeforeReplacingAFile) {
    Export("SAME.KZN");
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    // The chooser is given the taken name, the question about replacing it is answered no, and the
    // empty entry then cancels the chooser, which makes the export return 0.
    script.entries.push_back("SAME.KZN");
    script.answers.push_back(false);
    script.entries.push_back(std::nullopt);
    EXPECT_EQ(ExportOwnerFile(), 0);
    ASSERT_GE(script.lines.size(), 2u);
    EXPECT_EQ(script.lines[0].rfind("enter file-name 65 → SAME.KZN", 0), 0u) << script.Transcript();
    EXPECT_NE(script.lines[1].find("SAME.KZN"), std::string::npos);
    EXPECT_TRUE(script.AllAnswered());
    EXPECT_EQ(ProposedOwnerFileName().find("山田"), 0u);
}

TEST_F(OwnerFileTest, ADamagedOrMisfitFileIsRefusedWithTheModesMessage) {
    SetRandomSeed(5);
    std::vector<uint8_t> good = Export("GOOD.KZN");
    // Three kinds of misfit: one flipped bit at the right length, two bytes missing, and one zero
    // byte too many behind otherwise intact contents.
    std::vector<uint8_t> byte0 = good;
    byte0[0] ^= 1;
    std::vector<uint8_t> shorter(good.begin(), good.end() - 2);
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    PutFile("BYTE0.KZN", byte0);
    PutFile("SHORT.KZN", shorter);
    PutFile("LONG.KZN", longer);
    struct Case {
        const char* path;
        int versus;
        uint32_t message;
    } cases[] = {
        {"Owner\\BYTE0.KZN", 0, 6078}, {"Owner\\BYTE0.KZN", 1, 60031}, {"Owner\\SHORT.KZN", 0, 6078},
        {"Owner\\LONG.KZN", 1, 60031},
    };
    for (const Case& c : cases) {
        test_support::ScriptedDialogue script;
        ScopedDialogue use(script);
        g_OwnerVersusMode = c.versus;
        g_OwnerFilesTaken = 0;
        EXPECT_EQ(ReadOwnerFile(c.path, TakeOwnerFile), 0) << c.path;
        // A refused file must never reach the callback.
        EXPECT_EQ(g_OwnerFilesTaken, 0);
        ASSERT_EQ(script.talks.size(), 1u) << c.path;
        EXPECT_EQ(script.talks[0].message, c.message) << c.path;
    }
    g_OwnerVersusMode = 0;
    // A file that is not there is passed over in silence.
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    EXPECT_EQ(ReadOwnerFile("Owner\\NONE.KZN", TakeOwnerFile), 0);
    EXPECT_TRUE(script.talks.empty());
}

TEST_F(OwnerFileTest, ChangedBytesOfAStoredFileNeverPassUnseen) {
    SetRandomSeed(7);
    const std::vector<uint8_t> good = Export("GOOD.KZN");
    std::mt19937 random(121);
    const int rounds = test_support::FuzzRounds(40);
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    for (int round = 0; round < rounds; ++round) {
        std::vector<uint8_t> bad = good;
        // One byte changed within the low 29 bits of its word, away from the seed word.
        const size_t at = random() % (kOwnerFileBytes - 4);
        // Byte 3 of each word holds bits 24 to 31, so 0x1F keeps the change to bits 24 to 28.
        const uint8_t mask = (at % 4 == 3) ? 0x1F : 0xFF;
        // The value runs from 1 to the mask and is never 0, so the XOR always changes the byte.
        bad[at] ^= static_cast<uint8_t>(1 + random() % mask) & mask;
        if (bad[at] == good[at]) bad[at] ^= 1;
        PutFile("BAD.KZN", bad);
        g_OwnerFilesTaken = 0;
        EXPECT_EQ(ReadOwnerFile("Owner\\BAD.KZN", TakeOwnerFile), 0) << at;
        EXPECT_EQ(g_OwnerFilesTaken, 0) << at;
    }
}

TEST_F(OwnerFileTest, ImportReadsTheMarkedFilesButNoneWhenThereAreTooMany) {
    SetRandomSeed(3);
    Export("A.KZN");
    Export("B.KZN");
    Export("C.KZN");
    // The three exports fill rows 0 to 2, which puts the confirm row at 3; another export would
    // shift it. Marking three files against a limit of 2 takes none of them, not the first two.
    // Choosing row 1 three times yields one file, not three, and -1 leaves the list without
    // reading.
    struct Case {
        uint32_t max;
        std::vector<int32_t> rows;   // marks, then the confirm row (3)
        int result;
        int taken;
    } cases[] = {
        {2, {0, 2, 3}, 1, 2},
        {2, {0, 1, 2, 3}, 0, 0},
        {8, {1, 1, 1, 3}, 1, 1},
        {8, {-1}, 0, 0},
    };
    for (const Case& c : cases) {
        test_support::ScriptedDialogue script;
        ScopedDialogue use(script);
        for (int32_t row : c.rows) script.choices.push_back(row);
        g_OwnerFilesTaken = 0;
        EXPECT_EQ(ImportOwnerFiles(c.max, TakeOwnerFile), c.result);
        EXPECT_EQ(g_OwnerFilesTaken, c.taken);
        // Two cases return 0. The four rows pick out the one with too many marks, as the cancelled
        // one has a single row and no such message is expected of it.
        if (c.result == 0 && c.rows.size() == 4) {
            EXPECT_TRUE(script.Has("say 「選択したファイル数が多すぎます。」")) << script.Transcript();
        }
    }
}

}  // namespace
