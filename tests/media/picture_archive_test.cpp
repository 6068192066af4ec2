// Keyed pictures drawn strip under strip, portraits read strip after strip across the two strip
// archives, and archives whose index or strips lie about their pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "framework/archive.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "tests/media/picture_fixture.h"

namespace {

using archive_tool::Storage;
using picture_test::MakePicture;
using picture_tool::KeyedPicture;
using picture_tool::Picture;

constexpr uint16_t kGround = 0x1234;

class KeyedPictureTest : public picture_test::PictureFilesTest {
protected:
    void SetUp() override {
        PictureFilesTest::SetUp();
        screen_.geom->w = 800;
        screen_.geom->h = 600;
        screen_.SetViewRect(Rect{0, 0, 800, 600});
        screen_.DrawBox(0, 0, 800, 600, 0, 0, kGround);
    }
    void WriteArchive(const std::string& name, const std::vector<KeyedPicture>& pictures, Storage storage) {
        std::string error;
        std::vector<uint8_t> bytes = picture_tool::BuildKeyedArchive(pictures, storage, error);
        ASSERT_FALSE(bytes.empty()) << error;
        WriteFile(name, bytes);
    }
    // The back buffer's pixels of a rectangle, rows from the top.
    std::vector<uint16_t> Screen(int32_t x, int32_t y, int32_t w, int32_t h) {
        std::vector<uint16_t> out(static_cast<size_t>(w) * h);
        screen_.ReadPixels(x, y, w, h, out.data());
        return out;
    }
    bool ScreenIsBlank() {
        for (uint16_t v : Screen(0, 0, 800, 600))
            if (v != kGround) return false;
        return true;
    }

    Panel screen_;   // draws straight into the back buffer
};

TEST_F(KeyedPictureTest, AKeyedPictureIsDrawnStripUnderStripInsideOneHold) {
    Picture tall = MakePicture(60, 240, 1);
    WriteArchive("RZQDATA6.RZQ",
                 {KeyedPicture{3, MakePicture(20, 10, 2), 0}, KeyedPicture{7, tall, 100}, KeyedPicture{9, MakePicture(8, 8, 3), 0}},
                 Storage::Coded);
    OpenKeyedArchives();
    KeyedPictureArchive& archive = g_KeyedArchives[kSceneArchive];
    ASSERT_EQ(archive.GetRecordCount(), 5);
    PictureRun run;
    ASSERT_TRUE(archive.MeasureKey(7, kStripBufferBytes, run));
    EXPECT_EQ(run.strips, 3);
    EXPECT_EQ(run.width, 60);
    EXPECT_EQ(run.height, 240);

    int32_t holds = g_Display.holdCount;
    int presents = platform_->window.presentCount;
    DrawPictureByKey(archive, 7, 100, 50, 0, screen_);
    EXPECT_EQ(g_Display.holdCount, holds);
    EXPECT_EQ(platform_->window.presentCount, presents + 1);   // three strips, one update
    // Strips of 100, 100 and 40 rows land at y, y + 100 and y + 200.
    EXPECT_EQ(Screen(100, 50, 60, 240), tall.pixels);
    EXPECT_EQ(Screen(100, 290, 60, 1), std::vector<uint16_t>(60, kGround));
    EXPECT_EQ(Screen(160, 50, 1, 240), std::vector<uint16_t>(240, kGround));

    DrawPictureByKey(archive, 8, 0, 0, 0, screen_);   // no such key
    DrawPictureByKey(archive, -1, 0, 0, 0, screen_);
    EXPECT_EQ(Screen(0, 0, 20, 10), std::vector<uint16_t>(200, kGround));
    DrawPictureByKey(archive, 3, 0, 0, 0, screen_);
    EXPECT_EQ(Screen(0, 0, 20, 10), MakePicture(20, 10, 2).pixels);
}

// A picture larger than the strip buffer lands the same, copied or see-through, in one update.
TEST_F(KeyedPictureTest, APictureLargerThanTheStripBufferIsDrawnWholeInOneUpdate) {
    Picture wide = MakePicture(320, 240, 4);   // 153,600 bytes in strips of 100, 100 and 40 rows
    WriteArchive("RZQDATA6.RZQ", {KeyedPicture{5, wide, 100}}, Storage::Coded);
    OpenKeyedArchives();
    for (int mode : {kRasterCopy, kRasterCopyNonZero}) {
        SCOPED_TRACE(mode);
        screen_.DrawBox(0, 0, 800, 600, 0, 0, kGround);
        const int presents = platform_->window.presentCount;
        DrawPictureByKey(g_KeyedArchives[kSceneArchive], 5, 100, 50, mode, screen_);
        EXPECT_EQ(platform_->window.presentCount, presents + 1);
        EXPECT_EQ(Screen(100, 50, 320, 240), wide.pixels);
        EXPECT_EQ(Screen(100, 290, 320, 1), std::vector<uint16_t>(320, kGround));
    }
}

// A picture whose strip cannot be read is drawn not at all, whether read the plain way or through
// the memo, small enough to be read whole into the strip buffer or not: copied over the screen it
// leaves its rectangle in the ground colour 0, so that nothing under it looks live; see-through it
// leaves the screen as it was. The window is updated at most once, so it never shows the strips
// above the damaged one. Each picture is named once.
TEST_F(KeyedPictureTest, APictureWithAStripThatCannotBeReadIsDrawnNotAtAll) {
    std::string error;
    // Key 7 fits the strip buffer whole (28,800 bytes), key 11 does not (153,600 bytes); each has
    // strips of 100, 100 and 40 rows, entries 2-4 and 5-7.
    std::vector<uint8_t> bytes = picture_tool::BuildKeyedArchive(
        {KeyedPicture{3, MakePicture(20, 10, 2), 0}, KeyedPicture{7, MakePicture(60, 240, 1), 100},
         KeyedPicture{11, MakePicture(320, 240, 5), 100}},
        Storage::Coded, error);
    ASSERT_FALSE(bytes.empty()) << error;
    // The coded stream of each one's last strip (its offset big-endian in the directory) begins
    // with a run of ones no number has.
    for (size_t entry : {4, 7}) {
        const size_t offsetAt = Archive::kHeaderSize + Archive::kEntrySize * entry + 8;
        const size_t stream = (size_t{bytes[offsetAt]} << 24) | (size_t{bytes[offsetAt + 1]} << 16) |
                              (size_t{bytes[offsetAt + 2]} << 8) | bytes[offsetAt + 3];
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(stream), 16, uint8_t{0xFF});
    }
    WriteFile("RZQDATA6.RZQ", bytes);
    OpenKeyedArchives();
    KeyedPictureArchive& archive = g_KeyedArchives[kSceneArchive];
    PictureRun run;
    ASSERT_TRUE(archive.MeasureKey(7, kStripBufferBytes, run));
    ASSERT_TRUE(archive.MeasureKey(11, kStripBufferBytes, run));
    struct Case {
        const char* what;
        int32_t key, width;
        int mode;
        bool memo;
        uint16_t left;   // what the picture's rectangle holds afterwards
    } cases[] = {
        {"copied", 7, 60, kRasterCopy, false, 0},
        {"copied through the memo", 7, 60, kRasterCopy, true, 0},
        {"see-through", 7, 60, kRasterCopyNonZero, false, kGround},
        {"see-through through the memo", 7, 60, kRasterCopyNonZero, true, kGround},
        {"larger than the buffer, copied", 11, 320, kRasterCopy, false, 0},
        {"larger than the buffer, see-through", 11, 320, kRasterCopyNonZero, false, kGround},
    };
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screen_.DrawBox(0, 0, 800, 600, 0, 0, kGround);
        KeyedPictureMemo memo;
        const int presents = platform_->window.presentCount;
        if (c.memo)
            memo.Draw(archive, c.key, 100, 50, c.mode, screen_);
        else
            DrawPictureByKey(archive, c.key, 100, 50, c.mode, screen_);
        EXPECT_LE(platform_->window.presentCount, presents + 1);
        EXPECT_EQ(Screen(100, 50, c.width, 240), std::vector<uint16_t>(static_cast<size_t>(c.width) * 240, c.left));
        EXPECT_EQ(Screen(100, 290, c.width, 1), std::vector<uint16_t>(static_cast<size_t>(c.width), kGround));
        EXPECT_EQ(Screen(99, 50, 1, 240), std::vector<uint16_t>(240, kGround));
        memo.DropUndrawn();
        EXPECT_EQ(memo.GetCount(), 0u);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "RZQQV: picture 7 of RZQDATA6.RZQ cannot be read; it is not drawn\n"
              "RZQQV: picture 11 of RZQDATA6.RZQ cannot be read; it is not drawn\n");
    // Its neighbour still draws.
    DrawPictureByKey(archive, 3, 0, 0, 0, screen_);
    EXPECT_EQ(Screen(0, 0, 20, 10), MakePicture(20, 10, 2).pixels);
}

// The memo draws what the archive draws, from memory once a picture was read, keeps only the
// pictures of the last scene, and forgets everything when the archives close.
TEST_F(KeyedPictureTest, TheMemoDrawsTheArchivesPixelsAndKeepsOnlyTheLastScene) {
    Picture tall = MakePicture(60, 240, 1);
    WriteArchive("RZQDATA6.RZQ", {KeyedPicture{3, MakePicture(20, 10, 2), 0}, KeyedPicture{7, tall, 100}},
                 Storage::Coded);
    OpenKeyedArchives();
    KeyedPictureArchive& archive = g_KeyedArchives[kSceneArchive];
    KeyedPictureMemo memo;
    int presents = platform_->window.presentCount;
    memo.Draw(archive, 7, 100, 50, 0, screen_);
    EXPECT_EQ(platform_->window.presentCount, presents + 1);   // three strips, one update
    EXPECT_EQ(Screen(100, 50, 60, 240), tall.pixels);
    EXPECT_EQ(Screen(100, 290, 60, 1), std::vector<uint16_t>(60, kGround));
    memo.Draw(archive, 3, 0, 0, 0, screen_);
    memo.Draw(archive, 8, 0, 20, 0, screen_);   // no such key: nothing drawn, nothing kept
    memo.Draw(archive, -1, 0, 20, 0, screen_);
    EXPECT_EQ(Screen(0, 20, 20, 10), std::vector<uint16_t>(200, kGround));
    memo.DropUndrawn();
    EXPECT_EQ(memo.GetCount(), 2u);

    // With the file closed behind the memo's back, what was kept still draws; nothing else does.
    archive.Close();
    screen_.DrawBox(0, 0, 800, 600, 0, 0, kGround);
    memo.Draw(archive, 7, 0, 300, 0, screen_);
    EXPECT_EQ(Screen(0, 300, 60, 240), tall.pixels);
    memo.DropUndrawn();
    EXPECT_EQ(memo.GetCount(), 1u);   // the scene changed: key 3 was not drawn and is gone
    memo.Draw(archive, 3, 0, 0, 0, screen_);
    EXPECT_EQ(Screen(0, 0, 20, 10), std::vector<uint16_t>(200, kGround));

    OpenKeyedArchives();
    g_RanchPictureMemo.Draw(g_KeyedArchives[kSceneArchive], 3, 0, 0, 0, screen_);
    EXPECT_EQ(g_RanchPictureMemo.GetCount(), 1u);
    CloseKeyedArchives();
    EXPECT_EQ(g_RanchPictureMemo.GetCount(), 0u);
}

// A scene drawn again with the same list gets back what the first drawing left, whatever lay under
// it; a changed list, a picture reaching outside the first one or a drawing not joined into one
// update draws picture by picture as before.
TEST_F(KeyedPictureTest, TheMemoKeepsAWholeSceneOnlyWhileItsListAndPlaceStay) {
    Picture holed = MakePicture(10, 10, 2);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x)
            if ((x + y) % 3 == 0) holed.At(x, y) = 0;
    WriteArchive("RZQDATA6.RZQ",
                 {KeyedPicture{1, MakePicture(40, 30, 1), 0}, KeyedPicture{2, holed, 0},
                  KeyedPicture{3, MakePicture(10, 10, 3), 0}},
                 Storage::Coded);
    OpenKeyedArchives();
    KeyedPictureArchive* archive = &g_KeyedArchives[kSceneArchive];
    auto plain = [&](const std::vector<SceneDraw>& draws, uint16_t ground) {
        screen_.DrawBox(0, 0, 800, 600, 0, 0, ground);
        for (const SceneDraw& d : draws) DrawPictureByKey(*d.archive, d.key, d.x, d.y, d.mode, screen_);
        return Screen(0, 0, 60, 40);
    };
    auto scene = [&](const std::vector<SceneDraw>& draws, uint16_t ground) {
        screen_.DrawBox(0, 0, 800, 600, 0, 0, ground);
        g_RanchPictureMemo.DrawScene(draws, screen_);
        return Screen(0, 0, 60, 40);
    };
    const std::vector<SceneDraw> cut = {{archive, 1, 0, 0, 0}, {archive, 2, 5, 5, 4}, {archive, -1, 0, 0, 4},
                                        {archive, 3, -4, 20, 4}};   // the last reaches past the screen
    std::vector<SceneDraw> moved = cut;
    moved[1].x = 6;
    std::vector<SceneDraw> outside = cut;
    outside[2] = SceneDraw{archive, 2, 35, 25, 4};
    struct Case {
        const char* what;
        const std::vector<SceneDraw>* draws;
        bool kept;
    };
    const Case cases[] = {{"first", &cut, true},   {"again", &cut, true},        {"moved", &moved, true},
                          {"back", &cut, true},    {"outside", &outside, false}, {"after", &cut, true}};
    g_Display.HoldUpdates(0);
    uint16_t ground = 0x0421;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ground ^= 0x7FFF;   // each time over another ground
        const std::vector<uint16_t> want = plain(*c.draws, ground);
        EXPECT_EQ(scene(*c.draws, ground), want);
        EXPECT_EQ(g_RanchPictureMemo.HasScene(), c.kept);
    }
    g_Display.HoldUpdates(1);

    // Unjoined, each picture is still its own update.
    int presents = platform_->window.presentCount;
    scene(cut, kGround);
    EXPECT_EQ(platform_->window.presentCount, presents + 1 + 3);

    g_RanchPictureMemo.Clear();
    EXPECT_FALSE(g_RanchPictureMemo.HasScene());
    CloseKeyedArchives();
}

// A caller may leave its image uncleared only when the scene's one copy will write all of it.
TEST_F(KeyedPictureTest, TheMemoCoversThePanelOnlyWithAKeptSceneAsLargeAsTheImage) {
    WriteArchive("RZQDATA6.RZQ",
                 {KeyedPicture{1, MakePicture(800, 600, 1), 0}, KeyedPicture{2, MakePicture(40, 30, 2), 0},
                  KeyedPicture{3, MakePicture(10, 10, 3), 0}},
                 Storage::Coded);
    OpenKeyedArchives();
    KeyedPictureArchive* archive = &g_KeyedArchives[kSceneArchive];
    const std::vector<SceneDraw> whole = {{archive, 1, 0, 0, 0}, {archive, 3, 5, 5, 4}};
    const std::vector<SceneDraw> small = {{archive, 2, 0, 0, 0}, {archive, 3, 5, 5, 4}};
    std::vector<SceneDraw> other = whole;
    other[1].x = 6;
    g_Display.HoldUpdates(0);
    EXPECT_FALSE(g_RanchPictureMemo.CoversPanel(whole, screen_));   // nothing kept yet
    g_RanchPictureMemo.DrawScene(small, screen_);
    EXPECT_TRUE(g_RanchPictureMemo.HasScene());
    EXPECT_FALSE(g_RanchPictureMemo.CoversPanel(small, screen_));   // kept, but not over all of it
    g_RanchPictureMemo.DrawScene(whole, screen_);
    EXPECT_TRUE(g_RanchPictureMemo.CoversPanel(whole, screen_));
    EXPECT_FALSE(g_RanchPictureMemo.CoversPanel(other, screen_));
    g_Display.HoldUpdates(1);
    EXPECT_FALSE(g_RanchPictureMemo.CoversPanel(whole, screen_));   // unjoined: drawn picture by picture
    g_RanchPictureMemo.Clear();
    CloseKeyedArchives();
}

TEST_F(KeyedPictureTest, AMissingArchiveDrawsNothing) {
    OpenKeyedArchives();
    EXPECT_EQ(g_KeyedArchives[kTitleArchive].GetRecordCount(), 0);
    DrawPictureByKey(g_KeyedArchives[kTitleArchive], 0, 0, 0, 0, screen_);
    EXPECT_TRUE(ScreenIsBlank());
}

// Portrait keys count on from the first strip archive into the second; when the first is missing
// or refused, no key draws anything rather than the second archive's pictures.
TEST_F(KeyedPictureTest, AMissingFirstStripArchiveDrawsNoPortraitAtAll) {
    std::vector<Picture> faces;
    for (uint32_t k = 0; k < 2; ++k) faces.push_back(MakePicture(240, 240, 30 + k));
    WriteArchive("RZQDATA9.RZQ", {{0, faces[0], 0}, {1, faces[1], 0}}, Storage::Plain);
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "missing");
        if (refused) WriteFile("RZQDATA8.RZQ", std::vector<uint8_t>(300, 0x11));
        g_StripPictureCache.Init();
        for (int32_t key = 0; key < 4; ++key) {
            EXPECT_FALSE(g_StripPictureCache.IsValidId(key)) << key;
            DrawPicture(g_StripPictureCache, key, 0, 0, 0, screen_, 1);
        }
        EXPECT_TRUE(ScreenIsBlank());
        g_StripPictureCache.Term();
    }
}

TEST_F(KeyedPictureTest, PortraitsAreReadStripAfterStripAcrossBothStripArchives) {
    // Keys 0-2 in the first archive, so key 3 is the second archive's key 0.
    std::vector<Picture> faces;
    for (uint32_t k = 0; k < 5; ++k) faces.push_back(MakePicture(240, 240, 10 + k));
    WriteArchive("RZQDATA8.RZQ", {{0, faces[0], 50}, {1, faces[1], 0}, {2, faces[2], 7}}, Storage::Coded);
    WriteArchive("RZQDATA9.RZQ", {{0, faces[3], 0}, {1, faces[4], 120}}, Storage::Plain);
    g_StripPictureCache.Init();
    for (int32_t key = 0; key < 5; ++key) {
        int archive = -1;
        uint32_t local = 0;
        ASSERT_TRUE(g_StripPictureCache.LocateKey(key, &archive, &local)) << key;
        EXPECT_EQ(archive, key < 3 ? 0 : 1);
        EXPECT_EQ(local, static_cast<uint32_t>(key < 3 ? key : key - 3));
        std::vector<uint8_t> buffer(kPortraitBytes, 0xEE);
        EXPECT_EQ(ReadStripPicture(g_StripPictureCache, key, buffer.data(), kPortraitBytes), kPortraitBytes) << key;
        EXPECT_EQ(picture_test::ToPixels(buffer.data(), 240 * 240), faces[static_cast<size_t>(key)].pixels) << key;
    }
    EXPECT_FALSE(g_StripPictureCache.IsValidId(5));
    std::vector<uint8_t> buffer(kPortraitBytes + 4, 0xEE);
    EXPECT_EQ(ReadStripPicture(g_StripPictureCache, 5, buffer.data(), kPortraitBytes), 0u);
    EXPECT_EQ(std::count(buffer.begin(), buffer.begin() + kPortraitBytes, 0), static_cast<long>(kPortraitBytes));
    EXPECT_EQ(buffer[kPortraitBytes], 0xEE);

    // Through the cache: three portraits fill the pool, a fourth evicts the least recently used.
    for (int32_t key : {0, 3, 4, 1}) {
        DrawPicture(g_StripPictureCache, key, 0, 0, 0, screen_, 1);
        EXPECT_EQ(Screen(0, 0, 240, 240), faces[static_cast<size_t>(key)].pixels) << key;
    }
    EXPECT_EQ(g_StripPictureCache.GetCount(), 3);
    DrawPictureClipped(g_StripPictureCache, 4, 300, 0, 120, 120, 0, screen_);
    std::vector<uint16_t> half = Screen(300, 0, 120, 120);
    EXPECT_EQ(half[0], faces[4].At(0, 0));
    EXPECT_EQ(half[121], faces[4].At(2, 2));
}

// A keyed archive built by hand: entry 0 an index of {key, width, height}, then the strips as given.
std::vector<uint8_t> HandArchive(const std::vector<std::array<uint32_t, 3>>& records,
                                 const std::vector<std::vector<uint8_t>>& strips, uint32_t indexPadding = 0) {
    archive_tool::ArchiveWriter writer;
    std::vector<uint8_t> index;
    for (const auto& r : records)
        for (uint32_t v : r)
            for (int b = 0; b < 4; ++b) index.push_back(static_cast<uint8_t>(v >> (8 * b)));
    index.resize(index.size() + indexPadding, 0);
    writer.AddEntry(index, Storage::Plain);
    for (const auto& s : strips) writer.AddEntry(s, Storage::Plain);
    return writer.Build();
}

std::vector<uint8_t> ArchiveBytes(size_t n) { return std::vector<uint8_t>(n, 0x42); }

TEST_F(KeyedPictureTest, DamagedArchivesAreRefusedWithoutAFault) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        bool portraitReads = false;   // the strip buffer limits keyed pictures only
    };
    const Case cases[] = {
        {"index names more strips than there are", HandArchive({{{1, 4, 4}}, {{1, 4, 4}}}, {ArchiveBytes(32)})},
        {"strip widths differ within a key", HandArchive({{{1, 4, 4}}, {{1, 5, 4}}}, {ArchiveBytes(32), ArchiveBytes(40)})},
        {"strip bytes are not width x height x 2", HandArchive({{{1, 4, 4}}}, {ArchiveBytes(30)})},
        {"strip larger than the strip buffer", HandArchive({{{1, 200, 200}}}, {ArchiveBytes(80000)}), true},
        {"zero width", HandArchive({{{1, 0, 4}}}, {ArchiveBytes(0)})},
        {"dimensions that wrap", HandArchive({{{1, 0x80000000u, 2}}}, {ArchiveBytes(0)})},
        {"picture taller than any screen", HandArchive(std::vector<std::array<uint32_t, 3>>(3, {1, 1, 2000}), {ArchiveBytes(4000), ArchiveBytes(4000), ArchiveBytes(4000)})},
        {"index of no whole record", HandArchive({}, {ArchiveBytes(32)}, 11)},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.file.empty()) << c.what;
        WriteFile("RZQDATA6.RZQ", c.file);
        WriteFile("RZQDATA8.RZQ", c.file);
        OpenKeyedArchives();
        // A picture the index holds but that cannot be read is named once, however often drawn.
        testing::internal::CaptureStderr();
        DrawPictureByKey(g_KeyedArchives[kSceneArchive], 1, 0, 0, 0, screen_);
        DrawPictureByKey(g_KeyedArchives[kSceneArchive], 1, 0, 0, 0, screen_);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(ScreenIsBlank()) << c.what;
        EXPECT_EQ(said, g_KeyedArchives[kSceneArchive].FindKey(1) < 0
                            ? ""
                            : "RZQQV: picture 1 of RZQDATA6.RZQ cannot be read; it is not drawn\n")
            << c.what;
        CloseKeyedArchives();
        g_StripPictureCache.Init();
        std::vector<uint8_t> face(kPortraitBytes, 0xEE);
        EXPECT_EQ(ReadStripPicture(g_StripPictureCache, 1, face.data(), kPortraitBytes), c.portraitReads ? 80000u : 0u)
            << c.what;
        if (!c.portraitReads) {
            EXPECT_EQ(std::count(face.begin(), face.end(), 0), static_cast<long>(kPortraitBytes)) << c.what;
            DrawPicture(g_StripPictureCache, 1, 0, 0, 0, screen_, 1);
            EXPECT_TRUE(ScreenIsBlank()) << c.what;
        }
        g_StripPictureCache.Term();
    }
}

TEST_F(KeyedPictureTest, APortraitLargerThanTheCallersBufferReadsAsEmpty) {
    WriteArchive("RZQDATA8.RZQ", {{0, MakePicture(240, 241, 1), 0}}, Storage::Plain);
    g_StripPictureCache.Init();
    std::vector<uint8_t> face(kPortraitBytes + 480, 0xEE);
    EXPECT_EQ(ReadStripPicture(g_StripPictureCache, 0, face.data(), kPortraitBytes), 0u);
    EXPECT_EQ(std::count(face.begin(), face.begin() + kPortraitBytes, 0), static_cast<long>(kPortraitBytes));
    EXPECT_EQ(face[kPortraitBytes], 0xEE);
}

TEST_F(KeyedPictureTest, RandomlyDamagedArchivesNeverFault) {
    std::string error;
    const std::vector<uint8_t> good = picture_tool::BuildKeyedArchive(
        {{4, MakePicture(30, 20, 1), 6}, {5, MakePicture(12, 12, 2), 0}, {6, MakePicture(40, 3, 3), 1}}, Storage::Coded,
        error);
    ASSERT_FALSE(good.empty()) << error;
    std::mt19937 random(2026);
    for (int round = 0; round < 250; ++round) {
        std::vector<uint8_t> bytes = good;
        int damage = 1 + static_cast<int>(random() % 6);
        for (int d = 0; d < damage; ++d) {
            // Past the literal table: the directory, the index and the coded strips.
            size_t at = 272 + random() % (bytes.size() - 272);
            bytes[at] = static_cast<uint8_t>(random());
        }
        if (random() % 10 == 0) bytes.resize(272 + random() % (bytes.size() - 272));
        WriteFile("RZQDATAY.RZQ", bytes);
        OpenKeyedArchive(g_KeyedArchives[kHorseFigureArchive], "RZQDATAY.RZQ");
        KeyedPictureArchive& archive = g_KeyedArchives[kHorseFigureArchive];
        for (int32_t key : {4, 5, 6, 0}) {
            DrawPictureByKey(archive, key, 700, 500, 4, screen_);
            PictureRun run;
            if (archive.MeasureKey(static_cast<uint32_t>(key), kStripBufferBytes, run)) {
                EXPECT_EQ(run.bytes, static_cast<uint32_t>(run.width) * static_cast<uint32_t>(run.height) * 2);
            }
        }
        archive.Close();
    }
}

}  // namespace
