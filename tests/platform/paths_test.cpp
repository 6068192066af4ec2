// Game paths on the host: separators, case, Shift-JIS names and no way out of the folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/host_files.h"
#include "platform/sjis.h"
#include "tests/support/test_support.h"
#include "tools/data_set.h"

namespace {

TEST(HostFiles, MapsGamePathsOntoTheInstallationFolder) {
    std::string root = test_support::MakeTempDir("paths");
    std::filesystem::create_directories(root + "/SaveData");
    ASSERT_TRUE(tools::WriteWholeFile(root + "/SaveData/svdata1a.rzq", "x", 1));
    ASSERT_TRUE(tools::WriteWholeFile(root + "/" + plat::SjisToUtf8("馬.txt"), "y", 1));
    plat::HostFiles files(root);
    EXPECT_EQ(files.HostPath("SAVEDATA\\SVDATA1A.RZQ"), root + "/SaveData/svdata1a.rzq");
    EXPECT_EQ(files.HostPath("馬.TXT"), root + "/" + plat::SjisToUtf8("馬.txt"));
    EXPECT_EQ(files.HostPath("..\\..\\etc\\passwd"), root + "/etc/passwd");
    EXPECT_EQ(files.HostPath("NEW\\FILE.RZQ"), root + "/NEW/FILE.RZQ");
}

TEST(HostFiles, OpeningIsExclusiveAndReadsAreWhole) {
    std::string root = test_support::MakeTempDir("open");
    plat::HostFiles files(root);
    int h = files.Open("A.BIN", plat::OpenMode::CreateTruncate);
    ASSERT_GT(h, 0);
    EXPECT_EQ(files.Write(h, "hello", 5), 5);
    EXPECT_EQ(files.Open("a.bin", plat::OpenMode::Read), 0);   // no sharing
    files.Close(h);
    h = files.Open("a.bin", plat::OpenMode::Read);
    ASSERT_GT(h, 0);
    EXPECT_EQ(files.Size(h), 5);
    char buf[8] = {};
    EXPECT_EQ(files.Read(h, buf, 8), 5);
    EXPECT_STREQ(buf, "hello");
    files.Close(h);
    EXPECT_EQ(files.Open("MISSING.BIN", plat::OpenMode::Read), 0);
    std::filesystem::create_directories(root + "/DIR");
    EXPECT_EQ(files.Open("DIR", plat::OpenMode::Read), 0);   // a folder is no file
}

TEST(Sjis, RoundTripsAndSurvivesBadBytes) {
    std::string text = "ＮＯ  ＤＡＴＡ ｶﾞ 漢字";
    EXPECT_EQ(plat::Utf8ToSjis(plat::SjisToUtf8(text)), text);
    EXPECT_EQ(plat::SjisToUtf8(std::string("\x82", 1)), "");          // a lone lead byte at the end
    EXPECT_EQ(plat::SjisToUtf8(std::string("A\x82\x20" "B", 4)).substr(0, 1), "A");
    EXPECT_EQ(plat::SjisToCodePoint(0x82A0), 0x3042u);   // あ
}

}  // namespace
