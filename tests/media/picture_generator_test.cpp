// The stand-in picture files written from a text description, read back through the game's own
// packs, caches and archives, and drawn into a golden picture (written again only with
// RZQQV_UPDATE_GOLDEN=1).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "framework/font.h"
#include "framework/widget.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "tests/media/picture_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/test_paths.h"
#include "tools/picture_generator.h"
#include "tools/text_painter.h"

namespace {

using picture_tool::PictureSpec;

std::vector<PictureSpec> Parse(const std::string& text, std::string& error) {
    std::vector<PictureSpec> specs;
    if (!picture_tool::ParsePictureDescription(text, "test.txt", specs, error)) specs.clear();
    return specs;
}

TEST(PictureDescriptionTest, LinesAreCheckedAndCaptionsFilledIn) {
    std::string error;
    std::vector<PictureSpec> specs = Parse(
        "# comment\n"
        "pack 5724-5733 8x12 label {n}   # digits\n"
        "\n"
        "pack 1068-1070 56x24 button/pressed OK|CLOSE|BACK\n"
        "RZQDATA6 3 800x472 background Week {n+1} of {id}\n",
        error);
    ASSERT_EQ(specs.size(), 3u) << error;
    EXPECT_EQ(picture_tool::CaptionFor(specs[0], 5730), "6");
    EXPECT_EQ(specs[1].kind, picture_tool::PictureKind::Button);
    EXPECT_EQ(specs[1].variant, "pressed");
    EXPECT_EQ(picture_tool::CaptionFor(specs[1], 1069), "CLOSE");
    EXPECT_EQ(picture_tool::CaptionFor(specs[2], 3), "Week 1 of 3");

    struct Case {
        const char* line;
        const char* complaint;
    };
    const Case bad[] = {
        {"pack 1 8x8", "expected"},
        {"atlas 1 8x8 icon", "unknown store"},
        {"pack 9-3 8x8 icon", "bad ids"},
        {"pack 6394-6395 8x8 icon", "0 to 6394"},
        {"pack 1 8by8 icon", "bad size"},
        {"pack 1 0x8 icon", "bad size"},
        {"pack 1 8x8 sparkle", "unknown kind"},
        {"RZQDATA6 8 800x600 scene/picnic", "unknown scene"},
        {"pack 1-3 8x8 icon A|B", "one caption per id"},
        {"portrait 1 200x200 portrait", "240x240"},
        {"RZQDATA6 1 4000x1 background", "bad size"},
        {"RZQDATA6 26 800x600 background", "full-screen"},
    };
    for (const Case& c : bad) {
        std::string why;
        EXPECT_TRUE(Parse(std::string("pack 0 8x8 icon\n") + c.line + "\n", why).empty()) << c.line;
        EXPECT_NE(why.find("test.txt:2"), std::string::npos) << why;
        EXPECT_NE(why.find(c.complaint), std::string::npos) << why;
    }
}

// Every picture a player meets shows what it stands for: no description holds a developer's
// stand-in caption. A deliberate exception is named here with its reason.
// A set of buttons that names its text height shows every name at that height, short or long,
// in each state; without it a short name grows to the largest size its face holds.
TEST(PictureDescriptionTest, AButtonsTextSizeHoldsForEveryNameAndState) {
    std::string error;
    const std::vector<PictureSpec> specs = Parse(
        "pack 10-11 86x38 button/text16 " + picture_tool::Utf8Literal(u8"馬主|国内競走馬") + "\n" +
            "pack 12-13 86x38 button/pressed-text16 " + picture_tool::Utf8Literal(u8"馬主|国内競走馬") + "\n" +
            "pack 14 86x38 button/hover-text16 " + picture_tool::Utf8Literal(u8"馬主") + "\n" +
            "pack 15 86x38 button " + picture_tool::Utf8Literal(u8"馬主") + "\n",
        error);
    ASSERT_EQ(specs.size(), 4u) << error;
    auto textHeight = [](const PictureSpec& s, int32_t id) {
        std::vector<picture_tool::TextArea> areas;
        picture_tool::GeneratePicture(s, id, &areas);
        return areas.size() == 1 ? areas[0].h : -1;
    };
    for (int i = 0; i < 3; ++i)
        for (int32_t id = specs[i].first; id <= specs[i].last; ++id) EXPECT_EQ(textHeight(specs[i], id), 16 + 2) << id;
    EXPECT_GT(textHeight(specs[3], 15), 16 + 2);
    // The size is no colour: the sized buttons keep the hue of their name as the plain ones do.
    EXPECT_EQ(picture_tool::GeneratePicture(specs[0], 10).At(43, 2), picture_tool::GeneratePicture(specs[3], 15).At(43, 2));
}

TEST(PictureDescriptionTest, NoCaptionOfTheSampleSetIsAStandIn) {
    struct Exception {
        int32_t first;
        const char* why;
    };
    // The shine font's Latin letters of horse names from abroad: each picture is the letter itself.
    const Exception exceptions[] = {
        {5099, "shine glyphs A-H"}, {5107, "shine glyph I"},  {5108, "shine glyphs J-Z"}, {5125, "shine glyphs a-e"},
        {5130, "shine glyph f"},    {5131, "shine glyphs g-h"}, {5133, "shine glyph i"}, {5134, "shine glyph j"},
        {5135, "shine glyph k"},    {5136, "shine glyph l"},  {5137, "shine glyphs m-q"}, {5142, "shine glyph r"},
        {5143, "shine glyph s"},    {5144, "shine glyph t"},  {5145, "shine glyphs u-z"},
    };
    std::vector<PictureSpec> specs;
    std::string error;
    ASSERT_TRUE(picture_tool::LoadPictureDescription(std::string(RZQQV_SOURCE_DIR) + "/data/pictures", specs, error))
        << error;
    for (const PictureSpec& s : specs) {
        const bool excepted = s.store == "pack" && std::any_of(std::begin(exceptions), std::end(exceptions),
                                                               [&](const Exception& e) { return e.first == s.first; });
        if (!excepted) {
            EXPECT_EQ(picture_tool::FindStandInCaption(s), "") << s.where;
        }
    }

    // The check itself: planted stand-ins are refused, real captions pass.
    const char* refused[] = {"pack 3380 64x72 button CMD 160", "pack 3778-3783 88x48 button LIST {n}",
                             "pack 6148 64x24 label ROW 0",  "pack 1736 440x356 panel @12,21 SWITCH 3",
                             "pack 5336-5339 16x16 icon C{n}", "RZQDATA6 14 800x472 background SCENE",
                             "pack 3933-3935 32x32 icon {id}", "RZQDATA6 2 800x472 background 14",
                             "pack 5651-5652 16x16 icon M|F"};
    for (const char* line : refused) {
        std::vector<PictureSpec> one = Parse(line, error);
        ASSERT_EQ(one.size(), 1u) << line << error;
        EXPECT_NE(picture_tool::FindStandInCaption(one[0]), "") << line;
    }
    // (UTF-8 as the description files are; the narrow literals of this file are Shift-JIS.)
    const char8_t* passed[] = {u8"pack 4968-5017 32x24 label {n}位", u8"pack 5724-5733 8x16 label {n}",
                               u8"pack 3400 64x72 button 閉じる", u8"pack 1764 544x432 panel 自動進行 @92,26,16 終了日",
                               u8"pack 1696 488x325 plate/wheat =194,46,276,212 @40,82 重賞",
                               u8"pack 220 32x32 tile STYLE1", u8"pack 1742 60x24 label 1 2"};
    for (const char8_t* text : passed) {
        const std::string line(reinterpret_cast<const char*>(text));
        std::vector<PictureSpec> one = Parse(line + "\n", error);
        ASSERT_EQ(one.size(), 1u) << line << error;
        EXPECT_EQ(picture_tool::FindStandInCaption(one[0]), "") << line;
    }
}

// The data builder refuses a Latin word drawn into a picture, whether a caption brought it or a
// picture's own drawing code, and a badge's words past its oval: the words drawn, not the
// description, are what a player reads.
TEST(PictureDescriptionTest, TheBuilderRefusesALatinWordDrawnIntoAPicture) {
    struct Case {
        const char8_t* line;
        const char* refused;   // the text the error names, or null when the pictures pass
    };
    const Case cases[] = {
        {u8"pack 10 64x24 button OK", "test.txt:1 pack 10: OK"},
        {u8"pack 5651 16x16 icon 牡", nullptr},
        // The silks editor's board and frame letter their groups in Japanese.
        {u8"RZQDATA6 89 784x472 silks/board", nullptr},
        {u8"pack 1843 144x144 silks/frame", nullptr},
        // The shine font's letters are the one place a Latin letter is drawn.
        {u8"pack 5099-5101 16x28 label/7C1F A|B|C", nullptr},
        {u8"pack 5098 16x28 label/7C1F Z", "pack 5098: Z"},
        // A badge's words stay inside its oval: one too small for them is refused too.
        {u8"pack 5340 72x20 icon/oval 長距離", nullptr},
        {u8"pack 5340 32x16 icon/oval 長距離", "wider than their oval"},
    };
    for (const Case& c : cases) {
        const std::string line(reinterpret_cast<const char*>(c.line));
        std::string error;
        std::vector<PictureSpec> one = Parse(line + "\n", error);
        ASSERT_EQ(one.size(), 1u) << line << error;
        picture_tool::TakeDrawnLatinTexts();
        for (int32_t id = one[0].first; id <= one[0].last; ++id) picture_tool::GeneratePicture(one[0], id);
        error.clear();
        EXPECT_EQ(picture_tool::CheckNoLatinTextDrawn(error), c.refused == nullptr) << line << error;
        if (c.refused) {
            EXPECT_NE(error.find(c.refused), std::string::npos) << error;
        }
    }
    // A word a tool draws by itself, outside any described picture, is refused as well.
    picture_tool::Picture plain(64, 16, 0);
    picture_tool::DrawEdgedText(plain, "RESET", picture_tool::TextFace::Gothic, 12, 0x7FFF, 0x0421, 0, 0);
    std::string error;
    EXPECT_FALSE(picture_tool::CheckNoLatinTextDrawn(error));
    EXPECT_NE(error.find("RESET"), std::string::npos) << error;
    EXPECT_TRUE(picture_tool::CheckNoLatinTextDrawn(error)) << "the check forgets what it reported";
}

// The race-day pages and the full-screen scenes are copied without a key: a pixel left unpainted
// shows as black.
// The shine font's letters are real letters of the gothic: the i keeps its dot apart from its stem
// and the l its full height (the 5 x 7 letters gave a small raised mark for both), each, kana too,
// in whole pixels of the key colour the shine replaces, ringed in ink.
TEST(PictureDescriptionTest, TheShineFontDrawsWholeLetters) {
    std::vector<PictureSpec> specs;
    std::string error;
    ASSERT_TRUE(picture_tool::LoadPictureDescription(std::string(RZQQV_SOURCE_DIR) + "/data/pictures", specs, error))
        << error;
    auto letter = [&](int32_t id) {
        for (const PictureSpec& s : specs)
            if (s.store == "pack" && id >= s.first && id <= s.last) return picture_tool::GeneratePicture(s, id);
        ADD_FAILURE() << "no picture " << id;
        return picture_tool::Picture(1, 1, 0);
    };
    struct Case {
        int32_t id;
        char what;
        int32_t minRows;   // rows holding the letter
        int32_t parts;     // runs of such rows
    };
    for (const Case& c : {Case{5133, 'i', 14, 2}, Case{5136, 'l', 16, 1}, Case{5137, 'm', 11, 1}, Case{5111, 'M', 16, 1},
                          Case{5163, 'k', 16, 1}}) {   // the kana キ
        const picture_tool::Picture p = letter(c.id);
        int32_t rows = 0, parts = 0;
        bool before = false;
        for (int32_t y = 0; y < p.height; ++y) {
            bool any = false;
            for (int32_t x = 0; x < p.width; ++x) {
                const uint16_t px = p.At(x, y);
                EXPECT_TRUE(px == 0 || px == 0x7C1F || px == 0x0421) << c.what << " at " << x << "," << y;
                any = any || px == 0x7C1F;
            }
            if (any && !before) ++parts;
            rows += any ? 1 : 0;
            before = any;
        }
        EXPECT_GE(rows, c.minRows) << c.what;
        EXPECT_EQ(parts, c.parts) << c.what;
    }
}

TEST(PictureDescriptionTest, TheCopiedScenesPaintEveryPixel) {
    for (const char* line : {"RZQDATA6 33-42 800x600 racescene/paddock", "RZQDATA6 95-104 800x600 racescene/overview",
                             "RZQDATAZ 20 800x600 scene/title", "RZQDATA6 26 800x600 scene/training-east",
                             "RZQDATA6 32 800x600 scene/reception", "RZQDATA6 106 800x600 scene/sale-home"}) {
        std::string error;
        std::vector<PictureSpec> one = Parse(std::string(line) + "\n", error);
        ASSERT_EQ(one.size(), 1u) << line << error;
        for (int32_t key = one[0].first; key <= one[0].last; ++key) {
            const picture_tool::Picture scene = picture_tool::GeneratePicture(one[0], key);
            const auto hole = std::find(scene.pixels.begin(), scene.pixels.end(), 0);
            if (hole != scene.pixels.end()) {
                const auto at = static_cast<int32_t>(hole - scene.pixels.begin());
                ADD_FAILURE() << line << " key " << key << " leaves (" << at % scene.width << ", " << at / scene.width
                              << ") unpainted";
            }
        }
    }
}

class GeneratedFilesTest : public picture_test::PictureFilesTest {
protected:
    void WriteDescription(const std::string& text) {
        std::filesystem::create_directories(source_ + "/pictures");
        std::ofstream(source_ + "/pictures/test.txt") << text;
    }
    bool Generate(std::string& error) { return tools::WritePictureFiles(source_, root_, error); }

    std::string source_ = test_support::MakeTempDir("picture-source");
};

const char kDescription[] =
    "pack 0 64x24 button OK\n"
    "pack 732-733 56x24 button/pressed OK|CANCEL\n"
    "pack 741 56x24 mark\n"
    "pack 5724-5733 8x12 label {n}\n"
    "pack 1666 200x100 panel HORSE\n"
    "pack 396 240x240 frame\n"
    "pack 220 32x32 tile\n"
    "portrait 7 240x240 portrait\n"
    "RZQDATA6 31 800x592 background Year-end review\n"
    "RZQDATAT 223 272x208 background Pasture\n"
    "RZQDATAT 45 272x208 horse\n"
    "RZQDATAY 2 128x160 horse\n";

TEST_F(GeneratedFilesTest, EveryPictureComesBackAtItsSizeAndTheRestAsPlaceholders) {
    WriteDescription(std::string(kDescription) + "portrait 301 240x240 portrait\n");
    std::string error;
    ASSERT_TRUE(Generate(error)) << error;
    // Exactly the files the tests link from the built data set by name.
    std::vector<std::string> written;
    // (The glyph cache is the display's, built when the main window was attached.)
    for (const auto& e : std::filesystem::directory_iterator(root_)) {
        if (e.path().filename() != kGlyphCacheFileName) written.push_back(e.path().filename().string());
    }
    std::vector<std::string> named = tools::PictureFileNames();
    std::sort(written.begin(), written.end());
    std::sort(named.begin(), named.end());
    EXPECT_EQ(written, named);
    std::vector<uint8_t> pool(kPicturePoolBytes);
    ASSERT_EQ(g_PackPictureCache.InitPool(pool.data(), kPicturePoolBytes), 1);
    struct Case {
        int32_t id, w, h;
    };
    for (const Case& c : std::initializer_list<Case>{{0, 64, 24}, {732, 56, 24}, {733, 56, 24}, {5733, 8, 12}, {396, 240, 240},
                                                      {1, 7, 9}, {6394, 19, 9}, {2008, 19, 9}}) {
        int32_t w = 0, h = 0;
        EXPECT_EQ(g_PackPictureCache.GetPictureSize(c.id, &w, &h), static_cast<uint32_t>(c.w * c.h * 2)) << c.id;
        EXPECT_EQ(w, c.w) << c.id;
        EXPECT_EQ(h, c.h) << c.id;
    }
    // The fast coder's strips decode to exactly the drawn pixels.
    OpenKeyedArchives();
    std::vector<PictureSpec> specs;
    ASSERT_TRUE(picture_tool::LoadPictureDescription(source_ + "/pictures", specs, error));
    for (const PictureSpec& s : specs) {
        if (s.store != "RZQDATAT" && s.store != "RZQDATA6" && s.store != "RZQDATAY") continue;
        KeyedPictureArchive& archive = g_KeyedArchives[s.store == "RZQDATA6" ? kSceneArchive
                                                       : s.store == "RZQDATAT" ? kHorsePictureArchive
                                                                                : kHorseFigureArchive];
        PictureRun run;
        ASSERT_TRUE(archive.MeasureKey(static_cast<uint32_t>(s.first), kStripBufferBytes, run)) << s.where;
        std::vector<uint16_t> pixels;
        for (int32_t strip = 0; strip < run.strips; ++strip) {
            std::vector<uint8_t> buffer(kStripBufferBytes);
            uint32_t got = archive.ReadStrip(run, strip, buffer.data(), kStripBufferBytes, nullptr);
            ASSERT_NE(got, 0u) << s.where;
            std::vector<uint16_t> part = picture_test::ToPixels(buffer.data(), got / 2);
            pixels.insert(pixels.end(), part.begin(), part.end());
        }
        EXPECT_EQ(pixels, picture_tool::GeneratePicture(s, s.first).pixels) << s.where;
    }
    // Portraits run from key 0 to the highest one described, split after key 299.
    g_StripPictureCache.Init();
    EXPECT_EQ(g_StripPictureCache.GetArchive(0).GetRecordCount() > 0, true);
    int archive = -1;
    uint32_t local = 0;
    ASSERT_TRUE(g_StripPictureCache.LocateKey(301, &archive, &local));
    EXPECT_EQ(archive, 1);
    EXPECT_EQ(local, 1u);
    EXPECT_TRUE(g_StripPictureCache.IsValidId(0));
    EXPECT_FALSE(g_StripPictureCache.IsValidId(302));
}

TEST_F(GeneratedFilesTest, APictureDescribedTwiceIsAMistake) {
    WriteDescription("pack 10-20 8x8 icon\npack 15 8x8 icon\n");
    std::string error;
    EXPECT_FALSE(Generate(error));
    EXPECT_NE(error.find("test.txt:2: pack 15 is already described at test.txt:1"), std::string::npos) << error;
}

// The build writes the project's pictures with the data set (and fails when the description does
// not write); the tests link them from there by these names.
TEST(SampleDataTest, TheBuiltDataSetHoldsEveryPictureFile) {
    const std::filesystem::path built(RZQQV_INSTALL_DIR);
    if (!std::filesystem::exists(built / "RZQDATAA.RZQ")) GTEST_SKIP() << "the sample data set is not built";
    for (const std::string& name : tools::PictureFileNames()) {
        EXPECT_TRUE(std::filesystem::is_regular_file(built / name)) << name;
        EXPECT_GT(std::filesystem::file_size(built / name), 0u) << name;
    }
}

// A full-screen window whose paint draws the pictures of the fixture description.
class PictureBoard : public Widget {
public:
    PictureBoard() : Widget(kMainWindowId, 1, kWidgetNoRaise, 0, 0, 800, 600, 0) {}
    void Paint() override {
        DrawBox(0, 0, 800, 600, 0, 0, 0x0842);
        DrawPictureByKey(g_KeyedArchives[kSceneArchive], 31, 0, 0, 0, *this);
        TilePicturesAt(16, 16);
        DrawPicture(g_PackPictureCache, 0, 16, 60, 0, *this, 1);
        DrawPicture(g_PackPictureCache, 732, 90, 60, 4, *this, 1);
        DrawPicture(g_PackPictureCache, 733, 156, 60, 4, *this, 1);
        DrawPicture(g_PackPictureCache, 741, 156, 60, 4, *this, 1);   // the marker over a button
        for (int32_t d = 0; d < 10; ++d) DrawPicture(g_PackPictureCache, 5724 + d, 16 + 8 * d, 100, 4, *this, 1);
        DrawPicture(g_PackPictureCache, 1666, 16, 130, 0, *this, 1);
        DrawPicture(g_PackPictureCache, 2500, 16, 240, 0, *this, 1);  // undescribed: its number
        DrawPicture(g_PackPictureCache, 396, 240, 60, 0, *this, 1);
        DrawPicture(g_StripPictureCache, 7, 240, 60, 4, *this, 1);    // face over its frame
        DrawPictureClipped(g_StripPictureCache, 3, 500, 60, 120, 120, 4, *this);
        DrawPictureByKey(g_KeyedArchives[kHorsePictureArchive], 223, 500, 320, 0, *this);
        DrawPictureByKey(g_KeyedArchives[kHorsePictureArchive], 45, 500, 320, 4, *this);
        DrawPictureByKey(g_KeyedArchives[kHorseFigureArchive], 2, 300, 380, 4, *this);
    }

private:
    void TilePicturesAt(int32_t x, int32_t y) {
        for (int32_t i = 0; i < 4; ++i) DrawPicture(g_PackPictureCache, 220, x + 32 * i, y, 0, *this, 1);
    }
};

TEST_F(GeneratedFilesTest, DrawnPicturesMatchTheGoldenPicture) {
    WriteDescription(kDescription);
    std::string error;
    ASSERT_TRUE(Generate(error)) << error;
    std::vector<uint8_t> pool(kPicturePoolBytes);
    ASSERT_EQ(g_PackPictureCache.InitPool(pool.data(), kPicturePoolBytes), 1);
    g_StripPictureCache.Init();
    OpenKeyedArchives();

    PictureBoard board;
    board.Show();
    const std::vector<uint16_t>& shown = platform_->window.presented;
    ASSERT_EQ(shown.size(), 800u * 600u);
    // What the picture must show, whatever the golden file says.
    std::vector<PictureSpec> specs = Parse(kDescription, error);
    ASSERT_FALSE(specs.empty()) << error;
    auto shownAt = [&](int32_t x, int32_t y) { return shown[static_cast<size_t>(y) * 800 + x]; };
    picture_tool::Picture ok = picture_tool::GeneratePicture(specs[0], 0);
    picture_tool::Picture cancel = picture_tool::GeneratePicture(specs[1], 733);
    picture_tool::Picture frame = picture_tool::GeneratePicture(specs[5], 396);
    EXPECT_EQ(shownAt(16 + 32, 60 + 12), ok.At(32, 12));
    EXPECT_EQ(shownAt(156 + 28, 60 + 12), cancel.At(28, 12));   // through the marker's open middle
    EXPECT_NE(shownAt(156, 60 + 12), cancel.At(0, 12));         // the marker's edge
    EXPECT_EQ(shownAt(240 + 3, 60 + 3), frame.At(3, 3));        // the face leaves the frame's corner
    EXPECT_NE(shownAt(240 + 120, 60 + 110), frame.At(120, 110));

    test_support::ExpectPresentedMatchesGolden("picture_draw");
    board.Hide();
}

}  // namespace
