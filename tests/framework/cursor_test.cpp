// The cursor manager's region tables and stack, and the cursor files our tools write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/app.h"
#include "framework/cursor.h"
#include "tests/support/test_support.h"
#include "tools/cursor_writer.h"

namespace {

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

// The program's four cursor files, as the data builder writes them.
void WriteCursorFiles(const std::string& root) {
    WriteFile(root + "/HAND.CUR", tools::WriteCursorFile(tools::DrawHandCursor(false)));
    WriteFile(root + "/HAND2.CUR", tools::WriteCursorFile(tools::DrawHandCursor(true)));
    WriteFile(root + "/MOUSE.ANI", tools::WriteAnimatedCursor(tools::DrawMouseCursorFrames(), 8));
    WriteFile(root + "/WAIT.ANI", tools::WriteAnimatedCursor(tools::DrawWaitCursorFrames(), 10));
}

// The cursor index the platform was last told to show ("cursor|set|H" -> handle H).
std::string LastSet(plat::null::NullPlatform& p) {
    for (auto it = p.shared.log.rbegin(); it != p.shared.log.rend(); ++it)
        if (it->rfind("cursor|set|", 0) == 0) return it->substr(11);
    return "";
}

class CursorTest : public testing::Test {
protected:
    void SetUp() override {
        std::string root = test_support::MakeTempDir("cursors");
        WriteCursorFiles(root);
        p = &test_support::StartMainWindow(root);
        InitCursors();
        p->input.SetCursor(10, 10);
    }
    plat::null::NullPlatform* p = nullptr;
};

TEST_F(CursorTest, WrittenCursorFilesLoad) {
    for (int i = 1; i < CursorManager::kCursorCount; ++i) EXPECT_TRUE(g_CursorManager.loaded[i]) << i;
    EXPECT_EQ(LastSet(*p), "0");   // the arrow
}

TEST_F(CursorTest, RegionTablesPickTheFirstMatch) {
    int32_t idx[] = {1, 2};
    Rect rects[] = {{0, 0, 100, 100}, {50, 50, 100, 100}};
    g_CursorManager.Push(2, idx, rects);
    struct { int x, y, cursor; } cases[] = {{10, 10, 1}, {60, 60, 1}, {120, 120, 2}, {300, 300, 0}};
    for (auto c : cases) {
        UpdateCursorAt(c.x, c.y);
        EXPECT_EQ(LastSet(*p), std::to_string(c.cursor == 0 ? 0 : g_CursorManager.handles[c.cursor]))
            << c.x << "," << c.y;
    }
}

TEST_F(CursorTest, StackHoldsTenTablesAndPopsBack) {
    for (int i = 0; i < 10; ++i) PushSingleCursor(i % 2 ? 1 : 2);
    EXPECT_EQ(g_CursorManager.Depth(), 10);
    PushSingleCursor(3);   // the eleventh is shown but not installed
    EXPECT_EQ(LastSet(*p), std::to_string(g_CursorManager.handles[3]));
    EXPECT_EQ(g_CursorManager.Depth(), 10);
    EXPECT_EQ(g_CursorManager.Current().indices[0], 1);   // the tenth stays current
    g_CursorManager.Pop();
    EXPECT_EQ(g_CursorManager.Current().indices[0], 2);   // back to the ninth
    PushSingleCursor(5);                                  // no such cursor: nothing changes
    EXPECT_EQ(g_CursorManager.Depth(), 9);
    while (g_CursorManager.Depth()) g_CursorManager.Pop();
    g_CursorManager.Pop();   // an empty stack: nothing happens
    EXPECT_EQ(g_CursorManager.Current().indices[0], 0);
}

TEST(CursorFiles, MissingOrMalformedFilesGiveAnEmptyCursor) {
    std::string root = test_support::MakeTempDir("bad-cursors");
    // HAND.CUR truncated, HAND2.CUR garbage, MOUSE.ANI missing, WAIT.ANI a cursor with a bad size.
    WriteCursorFiles(root);
    std::filesystem::resize_file(root + "/HAND.CUR", 40);
    WriteFile(root + "/HAND2.CUR", {'R', 'I', 'F', 'F', 'x', 'x', 'x', 'x', 'A', 'C', 'O', 'N'});
    std::filesystem::remove(root + "/MOUSE.ANI");
    auto& p = test_support::StartMainWindow(root);
    InitCursors();
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(g_CursorManager.loaded[i]) << i;
    EXPECT_TRUE(g_CursorManager.loaded[4]);
    EXPECT_TRUE(p.LogContains("cursor|missing|HAND.CUR"));
}

}  // namespace
