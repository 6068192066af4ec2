// Writing host files: the exclusive lock comes before any change, files are replaced whole and
// durably, and the settings file reads only plain numbers and survives a full disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/host_files.h"
#include "platform/settings_file.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t EntryCount(const std::string& dir) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(HostFiles, ARefusedWriterChangesNothing) {
    std::string root = test_support::MakeTempDir("lock-order");
    plat::HostFiles files(root);
    int first = files.Open("SAVE.DAT", plat::OpenMode::CreateTruncate);
    ASSERT_GT(first, 0);
    ASSERT_EQ(files.Write(first, "first writer", 12), 12);
    for (plat::OpenMode mode : {plat::OpenMode::CreateTruncate, plat::OpenMode::Write, plat::OpenMode::ReadWrite}) {
        EXPECT_EQ(files.Open("SAVE.DAT", mode), 0);
        EXPECT_EQ(ReadText(root + "/SAVE.DAT"), "first writer");
    }
    files.Close(first);
    // Once the lock is free, creating empties the file as before.
    int second = files.Open("SAVE.DAT", plat::OpenMode::CreateTruncate);
    ASSERT_GT(second, 0);
    EXPECT_EQ(files.Size(second), 0);
    files.Close(second);
}

TEST(HostFiles, ReplacingIsWholeOrNothing) {
    std::string root = test_support::MakeTempDir("replace");
    plat::HostFiles files(root);
    std::string big(10000, 'n');
    // A new file, then a replacement of it.
    ASSERT_TRUE(files.ReplaceWhole("DATA.RZQ", "old", 3));
    EXPECT_EQ(ReadText(root + "/DATA.RZQ"), "old");
    EXPECT_EQ(fs::status(root + "/DATA.RZQ").permissions() & fs::perms::owner_read, fs::perms::owner_read);
    // Full disks: nothing left at all, or room for part of the bytes only.
    for (long long room : {0LL, 1LL, 9999LL}) {
        SCOPED_TRACE(room);
        plat::SetDiskSpaceForTests(room);
        EXPECT_FALSE(files.ReplaceWhole("DATA.RZQ", big.data(), big.size()));
        plat::SetDiskSpaceForTests(-1);
        EXPECT_EQ(ReadText(root + "/DATA.RZQ"), "old");
        EXPECT_EQ(EntryCount(root), 1u);   // the temporary file is gone
    }
    ASSERT_TRUE(files.ReplaceWhole("data.rzq", big.data(), big.size()));   // names match as on open
    EXPECT_EQ(ReadText(root + "/DATA.RZQ"), big);
    EXPECT_EQ(EntryCount(root), 1u);
    // A folder that does not exist: refused, reported.
    EXPECT_FALSE(files.ReplaceWhole("NONE\\DATA.RZQ", "x", 1));
}

TEST(SettingsFile, ReadsOnlyPlainDecimalNumbersInRange) {
    const struct {
        const char* text;
        bool ok;
        uint32_t value;
    } cases[] = {
        {"0", true, 0},          {"4294967295", true, 4294967295u}, {"00042", true, 42},
        {"4294967296", false, 0}, {"99999999999", false, 0},         {"-1", false, 0},
        {"+1", false, 0},        {" 1", false, 0},                  {"1 ", false, 0},
        {"\t7", false, 0},       {"", false, 0},                    {"0x10", false, 0},
        {"12a", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        uint32_t v = 12345;
        EXPECT_EQ(plat::ParseSettingsNumber(c.text, v), c.ok);
        EXPECT_EQ(v, c.ok ? c.value : 12345u);   // a refused value changes nothing
    }
    auto all = plat::ParseSettingsText("a|x=1\nb|y=-1\nc|z= 2\r\nd|w=3\r\nnoequals\n");
    EXPECT_EQ(all, (std::map<std::string, uint32_t>{{"a|x", 1}, {"d|w", 3}}));
}

TEST(SettingsFile, AFullDiskKeepsTheOldFileAndReportsTheFailure) {
    std::string root = test_support::MakeTempDir("settings");
    std::string path = root + "/settings.txt";
    plat::FileSettings settings(path);
    ASSERT_TRUE(settings.SetNumber("Game", "Volume", 7));
    ASSERT_TRUE(settings.SetNumber("Game", "Speed", 2));
    const std::string before = ReadText(path);
    plat::SetDiskSpaceForTests(0);
    EXPECT_FALSE(settings.SetNumber("Game", "Volume", 9));
    plat::SetDiskSpaceForTests(-1);
    EXPECT_EQ(ReadText(path), before);
    uint32_t v = 0;
    EXPECT_TRUE(settings.GetNumber("Game", "Volume", v));
    EXPECT_EQ(v, 7u);
    EXPECT_EQ(EntryCount(root), 1u);
    // A value written by hand that is no plain number reads as missing: the caller's default.
    std::ofstream(path, std::ios::trunc) << "Game|Volume=-1\nGame|Speed=3\n";
    EXPECT_FALSE(settings.GetNumber("Game", "Volume", v));
    EXPECT_TRUE(settings.GetNumber("Game", "Speed", v));
    EXPECT_EQ(v, 3u);
}

// A writer that ended while replacing the settings left its temporary beside them: the next start
// removes those, and nothing else of the folder.
TEST(SettingsFile, LeftoversOfItsOwnWriterGoAndNothingElse) {
    const std::string root = test_support::MakeTempDir("settings-leftovers");
    plat::FileSettings settings(root + "/settings.txt");
    ASSERT_TRUE(settings.SetNumber("Game", "Volume", 7));
    const struct {
        const char* name;
        bool stays;
    } names[] = {
        {"settings.txt.Ab3dE9", false}, {"settings.txt.000000", false},
        {"settings.txt.Ab3dE", true},   {"settings.txt.Ab3dE9x", true}, {"settings.txt.Ab-dE9", true},
        {"settings.txt.TMP", true},     {"other.txt.Ab3dE9", true},     {"settings.txtAb3dE9.", true},
    };
    for (const auto& n : names) std::ofstream(root + "/" + n.name) << "Game|Volume=1\n";
    fs::create_directories(root + "/settings.txt.Folder");   // not a file the writer makes
    settings.RemoveLeftovers();
    for (const auto& n : names) EXPECT_EQ(fs::exists(root + "/" + n.name), n.stays) << n.name;
    EXPECT_TRUE(fs::is_directory(root + "/settings.txt.Folder"));
    uint32_t v = 0;
    EXPECT_TRUE(settings.GetNumber("Game", "Volume", v));
    EXPECT_EQ(v, 7u);
}

// Damaged settings texts: every line read is a plain number in range, and writing what was read
// and reading it again gives the same.
TEST(SettingsFile, DamagedTextsReadOnlyPlainNumbers) {
    const std::string base = "Game|Volume=7\nGame|Speed=4294967295\nWindow|Full=0\n";
    const char pieces[] = "=|-+ \t\r\n0123456789xA";
    std::mt19937 rng(31);
    for (int i = 0, rounds = test_support::FuzzRounds(3000); i < rounds; ++i) {
        std::string text = base;
        for (int h = 1 + static_cast<int>(rng() % 4); h > 0; --h) {
            size_t at = rng() % (text.size() + 1);
            switch (rng() % 3) {
            case 0: text.insert(at, 1, pieces[rng() % (sizeof pieces - 1)]); break;
            case 1: if (at < text.size()) text.erase(at, 1 + rng() % 12); break;
            default: if (at < text.size()) text[at] = static_cast<char>(rng()); break;
            }
        }
        auto all = plat::ParseSettingsText(text);
        std::string again;
        for (const auto& [k, v] : all) {
            if (k.find('\n') != std::string::npos) continue;
            again += k + "=" + std::to_string(v) + "\n";
        }
        for (const auto& [k, v] : plat::ParseSettingsText(again)) ASSERT_EQ(all.at(k), v) << text;
    }
}

}  // namespace
