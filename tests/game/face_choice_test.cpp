// The face choice screen, its paging and its question, the bitmap reader's checks and pixel
// conversion, and the conversation of an imported face, headless over the project's own data.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/player_params.h"
#include "database/entities/racehorse.h"
#include "database/storage/static_objects.h"
#include "framework/app.h"
#include "game/face_choice.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "gamekit/talk_window.h"
#include "media/message_context.h"
#include "media/message_script.h"
#include "tests/game/face_script.h"
#include "tests/game/new_game_choice_screen.h"
#include "tests/season/talk_screen.h"
#include "tests/support/game_tables.h"
#include "tests/support/golden.h"
#include "tests/support/project_data.h"
#include "tests/support/scripted_player.h"
#include "tests/support/test_support.h"
#include "tools/face_bitmap_writer.h"

namespace {

namespace fs = std::filesystem;
using picture_tool::BmpOptions;
using picture_tool::BuildBmp24;
using picture_tool::Picture;

// The tests of this fixture share this folder, so a file one of them writes can still be there for
// the next; SetUp therefore empties Facecg, whose listing the tests count on.
const std::string& DataRoot() { return test_support::ProjectDataRoot("face-choice-data"); }

// A green picture with a pure black top-left pixel.
Picture TestFace(int32_t w = 240, int32_t h = 240) {
    // 0x03E0 is full green in RGB555: bits 5 to 9 set, red and blue clear. Tests read the same
    // value back after the round trip through a bitmap file.
    Picture p(w, h, 0x03E0);
    // The one black pixel serves two checks: its place shows whether the rows come out top first,
    // and its value shows how black is treated.
    p.At(0, 0) = 0;
    return p;
}

class FaceChoiceTest : public testing::Test, protected talk_test::TalkScreen {
protected:
    void SetUp() override {
        StartScreen(DataRoot());
        // Closing first lets the open below start from a closed script, whatever an earlier test
        // left behind.
        g_MessageScript.CloseMessageScript();
        ASSERT_EQ(g_MessageScript.OpenMessageScript(32768), 1);
        test_support::AllocGameTables();
        ResetGameState();
        SetOwnerFace(kPlayerOwner, 0);
        // The block is allocated once and TearDown does not free it, so it outlives a test. That
        // is why it is zeroed below each time: a pixel left from an earlier import would otherwise
        // pass for a new one.
        if (!g_FacePictureBlock.GetData()) {
            ASSERT_EQ(g_FacePictureBlock.bAlloc(kFacePictureBytes), 1);
        }
        std::memset(g_FacePictureBlock.GetData(), 0, kFacePictureBytes);
        g_ModalEndFlag = 0;
        g_ModalResult = -1;
        // The import menu's rows and the file listing depend on exactly which files lie in Facecg,
        // so one file left over would shift the rows the tests click.
        fs::remove_all(DataRoot() + "/Facecg");
        fs::create_directories(DataRoot() + "/Facecg");
        fs::create_directories(DataRoot() + "/CASES");
    }
    void TearDown() override {
        g_MessageScript.CloseMessageScript();
        StopScreen();
    }
    // Takes a path as the game writes it, with backslashes, and turns them into slashes for the
    // host: "CASES\SHORT.BMP" ends up as CASES/SHORT.BMP under the data root.
    static void WriteGameFile(const std::string& gamePath, const std::vector<uint8_t>& bytes) {
        std::string host = gamePath;
        for (char& c : host)
            if (c == '\\') c = '/';
        test_support::WriteFileBytes(DataRoot() + "/" + host, bytes);
    }
    // Reads one pixel of the imported face: two bytes a pixel, 240 pixels a row, so (1, 0) is at
    // byte 2 and (0, 1) at byte 480. Both coordinates must lie in 0-239, as nothing here checks
    // them.
    static uint16_t FacePixel(int32_t x, int32_t y) {
        uint16_t v = 0;
        std::memcpy(&v, g_FacePictureBlock.GetData() + 2 * (240 * y + x), 2);
        return v;
    }
    // Rows of a centred file menu with a cancel row (rows of 24 pixels, the cancel row first).
    static Point MenuRow(int32_t rows, int32_t item) {
        // `rows` leaves out the cancel row, which the formula adds itself. For 3 rows the menu is
        // 24 * 4 + 24 = 120 high and starts at 240, so item 0 is clicked at 240 + 12 + 24 + 10 =
        // 286 and item 1 at 310.
        const int32_t top = (600 - (24 * (rows + 1) + 24)) / 2;
        return Point{400, top + 12 + 24 * (item + 1) + 10};
    }
};

TEST_F(FaceChoiceTest, PixelsConvertToRgb555AndOnlyPureBlackTurnsTransparent) {
    struct Case {
        const char* what;
        // In the order of a bitmap's bytes, blue first, which is how the pixel array below is
        // filled.
        uint8_t b, g, r;
        BlackPixelFlags before;
        uint16_t want;
        int firstBlackAfter;
    };
    // Each channel keeps its top five bits: 8, 16, 24 give 1, 2, 3, and 3 << 10 | 2 << 5 | 1 is
    // 0x0C41. A grey of 7 would give 0, the transparent value, so it becomes 0x0421, one step in
    // each channel. Pure black stays 0 unless both flags are clear.
    const Case cases[] = {
        {"a dark grey rounding to 0 stays black", 7, 7, 7, {}, 0x0421, 1},
        {"pure red", 0, 0, 248, {}, 0x7C00, 1},
        {"blue, green and red in their bits", 8, 16, 24, {}, 0x0C41, 1},
        {"the first pure black", 0, 0, 0, {}, 0, 0},
        {"a later pure black", 0, 0, 0, {0, 1}, 0, 0},
        {"pure black with both flags clear", 0, 0, 0, {0, 0}, 0x0421, 0},
    };
    for (const Case& c : cases) {
        BlackPixelFlags flags = c.before;
        const uint8_t pixel[3] = {c.b, c.g, c.r};
        // Starts at a value no case expects, so a conversion that writes nothing fails.
        uint16_t out = 0xFFFF;
        ConvertBmpRowToRgb555(1, pixel, &out, flags);
        EXPECT_EQ(out, c.want) << c.what;
        EXPECT_EQ(flags.firstBlack, c.firstBlackAfter) << c.what;
    }
}

TEST_F(FaceChoiceTest, TheReaderChecksInItsOrderAndReadsOnlyInsideTheFile) {
    // The size field claims 54 bytes here and nearly 4 GB in the next file. Both must still be
    // read, so the reader may not go by that field.
    std::vector<uint8_t> lyingSmall = BuildBmp24(TestFace(), BmpOptions{.fileSizeField = 54});
    std::vector<uint8_t> lyingHuge = BuildBmp24(TestFace(), BmpOptions{.fileSizeField = 0xFFFFFFF0});
    std::vector<uint8_t> shortRows = BuildBmp24(TestFace());
    // A row is 240 * 3 = 720 bytes, a multiple of four, so it has no padding and the byte cut off
    // belongs to a pixel.
    shortRows.resize(shortRows.size() - 1);
    std::vector<uint8_t> offsetOut = BuildBmp24(TestFace());
    // Bytes 10 to 13 hold the little-endian offset of the rows. With these two bytes it becomes
    // 0x00030040, or 196672, while the rows themselves take only 172800 bytes after the headers.
    offsetOut[10] = 0x40;   // the rows would start beyond the file's end
    offsetOut[12] = 0x03;
    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
        int want;
    };
    // Files with two faults fix the order of the checks: eight bits is reported before a wrong
    // height, and a wrong height before both a wrong width and a missing type mark.
    const Case cases[] = {
        {"HEIGHT.BMP", BuildBmp24(TestFace(240, 239)), kFaceBitmapWrongHeight},
        {"WIDTH.BMP", BuildBmp24(TestFace(239, 240)), kFaceBitmapWrongWidth},
        {"BOTH.BMP", BuildBmp24(TestFace(239, 239)), kFaceBitmapWrongHeight},
        {"EIGHT.BMP", BuildBmp24(TestFace(240, 239), BmpOptions{.bitsField = 8}), kFaceBitmapEightBits},
        {"THIRTY2.BMP", BuildBmp24(TestFace(), BmpOptions{.bitsField = 32}), kFaceBitmapNotUsable},
        {"NOTBM.BMP", BuildBmp24(TestFace(), BmpOptions{.typeMark = false}), kFaceBitmapNotUsable},
        {"NOTBM239.BMP", BuildBmp24(TestFace(240, 239), BmpOptions{.typeMark = false}), kFaceBitmapWrongHeight},
        {"SHORT.BMP", shortRows, kFaceBitmapNotUsable},
        {"OFFSET.BMP", offsetOut, kFaceBitmapNotUsable},
        {"TINY.BMP", std::vector<uint8_t>{'B', 'M', 0, 0}, kFaceBitmapNotUsable},
        {"LYINGSMALL.BMP", lyingSmall, kFaceBitmapRead},
        {"LYINGHUGE.BMP", lyingHuge, kFaceBitmapRead},
        {"HEADER124.BMP", BuildBmp24(TestFace(), BmpOptions{.infoHeaderBytes = 124}), kFaceBitmapRead},
    };
    std::vector<uint16_t> picture(240 * 240);
    for (const Case& c : cases) {
        const std::string path = std::string("CASES\\") + c.file;
        WriteGameFile(path, c.bytes);
        // Wipes the picture of the case before, whose pixels would otherwise satisfy the checks
        // below.
        std::fill(picture.begin(), picture.end(), 0xFFFF);
        // New flags for each file, because reading a black pixel changes them and the next file
        // would start from that state.
        BlackPixelFlags flags;
        ASSERT_EQ(ReadFaceBitmapFile(path.c_str(), picture.data(), flags), c.want) << c.file;
        if (c.want != kFaceBitmapRead) continue;
        // Top row first: the black corner is the first pixel, green everywhere else.
        EXPECT_EQ(picture[0], 0) << c.file;
        EXPECT_EQ(flags.firstBlack, 0) << c.file;
        EXPECT_EQ(picture[1], 0x03E0) << c.file;
        EXPECT_EQ(picture[240 * 239 + 239], 0x03E0) << c.file;
    }
    BlackPixelFlags flags;
    EXPECT_EQ(ReadFaceBitmapFile("CASES\\MISSING.BMP", picture.data(), flags), kFaceBitmapCannotOpen);
    // The data set's sample face imports, its black ground turned transparent.
    WriteGameFile("CASES\\SAMPLE.BMP", BuildBmp24(picture_tool::DrawSampleFace()));
    EXPECT_EQ(ReadFaceBitmapFile("CASES\\SAMPLE.BMP", picture.data(), flags), kFaceBitmapRead);
    EXPECT_EQ(flags.firstBlack, 0);
    EXPECT_EQ(picture[0], 0);
}

// Damaged headers and cut files: any answer will do, the sanitizers watch the reads.
TEST_F(FaceChoiceTest, RandomDamageNeverReadsOutsideTheFile) {
    // The fixed seed makes the rounds the same on each run, so the round number in a failure
    // message is enough to find the damaged file again.
    std::mt19937 rng(33);
    const std::vector<uint8_t> good = BuildBmp24(TestFace(), BmpOptions{.infoHeaderBytes = 108});
    std::vector<uint16_t> picture(240 * 240);
    for (int i = 0, rounds = test_support::FuzzRounds(200); i < rounds; ++i) {
        std::vector<uint8_t> bytes = good;
        // One to four bytes change within the first 64, which hold the 14-byte file header and the
        // start of the info header, where sizes and offsets stand.
        for (int h = 1 + static_cast<int>(rng() % 4); h > 0; --h) bytes[rng() % 64] = static_cast<uint8_t>(rng());
        // About one file in three is also cut, to any length from 0 up to one byte less than
        // whole, so an empty file can occur too.
        if (rng() % 3 == 0) bytes.resize(rng() % bytes.size());
        WriteGameFile("CASES\\DAMAGED.BMP", bytes);
        BlackPixelFlags flags;
        const int r = ReadFaceBitmapFile("CASES\\DAMAGED.BMP", picture.data(), flags);
        // The range check relies on the result codes being consecutive numbers, with
        // kFaceBitmapCannotOpen the lowest and kFaceBitmapRead the highest.
        ASSERT_TRUE(r >= kFaceBitmapCannotOpen && r <= kFaceBitmapRead) << i;
    }
}

TEST_F(FaceChoiceTest, PagesWrapRoundAndAClickedFaceIsTakenOnYes) {
    FaceChoiceScreen probe;
    probe.Show();
    // Stepping back from the first page wraps to the last: 48 faces at 12 a page put its first
    // face at 36, which is 538 + 36 = 574.
    probe.TurnPage(-1);
    EXPECT_EQ(probe.thumbnails.firstFace, 36);
    EXPECT_EQ(probe.CurrentFace(), 574);
    probe.SelectCell(11);
    EXPECT_EQ(probe.CurrentFace(), 585);
    // The selection returns to the first cell as the page turns; had cell 11 been kept, the face
    // would be 549 and not 538.
    probe.TurnPage(1);
    EXPECT_EQ(probe.CurrentFace(), 538);
    probe.Hide();

    // Back one page, a right click (nothing happens), a face refused, then another taken.
    test_support::ScriptedPlayer player(*platform_);
    // Cells count from 0. On the last page cell 3 is the face refused, and cell 11 the one taken:
    // 538 + 36 + 11 = 585.
    const Rect third = FaceCellRect(3);
    const Rect last = FaceCellRect(11);
    player.Click(Point{704 + 20, 527 + 32})
        .RightClick(Point{third.x + 10, third.y + 10})
        .Click(Point{third.x + 10, third.y + 10})
        .No()
        .Next()
        .Click(Point{last.x + 10, last.y + 10})
        .Yes();
    // The result is 0 for a stock face and 1 for an imported one. The answers must be queued
    // before this call, since it returns only once the choice is made.
    EXPECT_EQ(RunFaceChoice(), 0);
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_EQ(GetOwnerFace(kPlayerOwner), 585u);
}

TEST_F(FaceChoiceTest, TheScriptedStockFaceIsTheOneTaken) {
    // Face 5 is on the first page and needs no paging. Face 40 is cell 4 of page 3, which the
    // script reaches by one step back, so both ways of ClickStockFace that matter at the ends are
    // run.
    for (int32_t n : {5, 40}) {
        // ChooseOwnerFace is called with the talk window already open and must leave it closed,
        // which the last check of the loop confirms.
        OpenTalkWindow(SpecialSpeaker(0), nullptr, g_MainWindowId);
        test_support::ScriptedPlayer player(*platform_);
        face_script::ChooseStockFace(player, n);
        ChooseOwnerFace();
        EXPECT_EQ(player.Remaining(), 0u) << n;
        EXPECT_EQ(GetOwnerFace(kPlayerOwner), static_cast<uint32_t>(538 + n));
        EXPECT_FALSE(g_TalkWindow.IsOpen());
    }
}

TEST_F(FaceChoiceTest, WithoutRoomForCachesThePreviewIsDrawnFromThePictures) {
    // Copies the 240 x 240 preview area off the screen, so that the two ways of drawing it can be
    // compared pixel by pixel.
    auto preview = [](FaceChoiceScreen& screen) {
        std::vector<uint16_t> pixels(240 * 240);
        screen.ReadPixels(548, 20, 240, 240, pixels.data());
        return pixels;
    };
    std::vector<uint16_t> cachedView;
    {
        FaceChoiceScreen screen;
        screen.Show();
        screen.SelectCell(2);
        screen.SelectCell(0);
        screen.SelectCell(2);   // now from its cache
        EXPECT_EQ(screen.cached[2], 1);
        cachedView = preview(screen);
        screen.Hide();
    }
    // Fills the work heap with 1 MiB blocks and then 4 KiB ones until neither fits, which leaves
    // the second screen no room for its caches. The first screen has already gone out of scope, so
    // it cannot give memory back after the heap is filled.
    std::vector<void*> taken;
    while (void* p = g_WorkHeap.Alloc(1 << 20)) taken.push_back(p);
    while (void* p = g_WorkHeap.Alloc(1 << 12)) taken.push_back(p);
    {
        FaceChoiceScreen screen;
        screen.Show();
        EXPECT_EQ(screen.cache[2], nullptr);
        screen.SelectCell(2);
        screen.SelectCell(0);
        screen.SelectCell(2);
        EXPECT_EQ(preview(screen), cachedView);
        screen.Hide();
    }
    // The heap is global and outlasts the test. The checks above are EXPECTs, which do not return
    // on failure, so this point is reached even when one fails.
    for (void* p : taken) g_WorkHeap.Free(p);
}

TEST_F(FaceChoiceTest, TheScreenMatchesTheGoldenPicture) {
    const setup_test::NewGameBackdrop backdrop;   // it opens in the new game
    FaceChoiceScreen screen;
    screen.Show();
    screen.SelectCell(4);
    // Gives the screen time to be presented, since the comparison looks at the presented picture
    // and not at the screen's own pixels.
    RunFor(200);
    test_support::ExpectPresentedMatchesGolden("face_choice");
    screen.Hide();
}

TEST_F(FaceChoiceTest, AnImportedFaceWithBlackPartsBecomesFace593) {
    // The name sorts before FACE.BMP, which puts the picture of the wrong height in row 0.
    // NOTES.TXT gets no row while the filter is on.
    WriteGameFile("Facecg\\A_SMALL.BMP", BuildBmp24(TestFace(240, 239)));
    WriteGameFile("Facecg\\FACE.BMP", BuildBmp24(TestFace()));
    WriteGameFile("Facecg\\NOTES.TXT", {'h', 'i'});
    // Menu rows: A_SMALL.BMP, FACE.BMP, the filter row.
    test_support::ScriptedPlayer player(*platform_);
    player.Click(Point{624 + 32, 527 + 32})   // the import button
        .Next()                                 // 7118
        .No()                                   // 7119: no rules
        .Click(MenuRow(3, 0))                   // the picture of the wrong height
        .Next()                                 // 7121
        .Click(MenuRow(3, 1))                   // the good one
        .Yes()                                  // 7127: black parts black
        .Yes();                                 // 7122: take it
    EXPECT_EQ(RunFaceChoice(), 1);
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_EQ(GetOwnerFace(kPlayerOwner), 593u);
    // Yes at 7127 keeps black visible: the corner is stored as 0x0421 and not as the transparent
    // 0.
    EXPECT_EQ(FacePixel(0, 0), 0x0421);
    EXPECT_EQ(FacePixel(1, 0), 0x03E0);
    EXPECT_FALSE(g_TalkWindow.IsOpen());
}

TEST_F(FaceChoiceTest, ARefusedPictureAndACancelledChoiceLeadBackToTheStockFaces) {
    WriteGameFile("Facecg\\FACE.BMP", BuildBmp24(TestFace()));
    test_support::ScriptedPlayer player(*platform_);
    const Rect first = FaceCellRect(0);
    player.Click(Point{624 + 32, 527 + 32})
        .Next()                                               // 7118
        .Yes()                                                // 7119: the rules
        .Next().Next().Next().Next()                          // 7123-7126
        .Click(MenuRow(2, 0))                                 // FACE.BMP
        .No()                                                 // 7127: black stays transparent
        .No()                                                 // 7122: not this one
        .Next()                                               // 7126
        .Click(MenuRow(2, 1))                                 // the filter row: all files
        .Key(plat::VK_ESCAPE)                                 // cancel the choice
        .Next()                                               // 7011
        .Click(Point{first.x + 10, first.y + 10})
        .Yes();
    EXPECT_EQ(RunFaceChoice(), 0);
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_EQ(GetOwnerFace(kPlayerOwner), 538u);
    // Pixel (1, 0) is green in FACE.BMP, so 0 here shows that nothing of the refused picture
    // stayed in the block. The corner would prove nothing, being black in the file as well.
    EXPECT_EQ(FacePixel(1, 0), 0);
}

TEST_F(FaceChoiceTest, TheFileChoiceListsOnlyPlainNamesInOrder) {
    // The files are empty because the listing goes by name alone. Their names show that the
    // extension matches in either case, and that a name starting with a dot is left out even when
    // all files are asked for.
    WriteGameFile("Facecg\\b.bmp", {});
    WriteGameFile("Facecg\\A.BMP", {});
    WriteGameFile("Facecg\\c.png", {});
    WriteGameFile("Facecg\\.hidden.bmp", {});
    EXPECT_EQ(ListFaceFiles(false), (std::vector<std::string>{"A.BMP", "b.bmp"}));
    EXPECT_EQ(ListFaceFiles(true), (std::vector<std::string>{"A.BMP", "b.bmp", "c.png"}));
}

}  // namespace
