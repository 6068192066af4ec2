// Panel text output: escapes, tabs and line breaks, narrow, bold, dithered and vertical glyphs,
// the DrawText and Print families, and golden pictures of every face.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/text_output.h"
#include "framework/widget.h"
#include "tests/support/golden.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr uint16_t kBackground = 0x0842;
constexpr uint16_t kInk = 0x7C00;
constexpr uint16_t kShade = 0x001F;

struct Box {
    int minX = 9999, minY = 9999, maxX = -1, maxY = -1, count = 0;
    int Width() const { return maxX - minX + 1; }
    int Height() const { return maxY - minY + 1; }
};

class TextOutputTest : public testing::Test {
protected:
    static constexpr int kW = 160, kH = 48;

    void SetUp() override {
        test_support::StartMainWindow();
        SelectDefaultFont();
        NarrowGlyphs = 0;
        g_TextStyle = 1;
        w = std::make_unique<Widget>(kMainWindowId, 1, 0, 0, 0, kW, kH, 0);
        Reset();
    }
    void TearDown() override {
        SelectDefaultFont();
        NarrowGlyphs = 0;
        g_TextStyle = 1;
        std::fill(std::begin(g_EscapeColours), std::end(g_EscapeColours), 0);
    }
    void Reset() {
        std::fill_n(w->region.pixels, kW * kH, kBackground);
        w->SetTextColor(4, kInk, kShade);
        w->MoveTextCursor(0, 0);
        w->EscapeState() = 0;
        w->Dithering() = 0;
    }
    uint16_t At(int x, int y) { return *ImagePixel(w->region.pixels, kW, kH, 1, x, y); }
    // Pixels of the value inside [x0, x1) x [y0, y1).
    Box Find(uint16_t v, int x0 = 0, int y0 = 0, int x1 = kW, int y1 = kH) {
        Box b;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (At(x, y) == v) {
                    b.minX = std::min(b.minX, x), b.minY = std::min(b.minY, y);
                    b.maxX = std::max(b.maxX, x), b.maxY = std::max(b.maxY, y);
                    ++b.count;
                }
        return b;
    }
    std::vector<uint16_t> Pixels() { return std::vector<uint16_t>(w->region.pixels, w->region.pixels + kW * kH); }

    std::unique_ptr<Widget> w;
};

TEST_F(TextOutputTest, CursorMovesByCharacterTabAndLineBreak) {
    struct Case { const char* text; int narrow; int x, y; };
    const Case cases[] = {
        {"AB", 0, 36, 0},
        {"馬A", 0, 44, 0},
        {"ア１ー馬", 0, 84, 0},
        {"ア１ー馬", 1, 60, 0},   // narrow: katakana, digit and long vowel take half a cell
        {"\tB", 0, 136, 0},       // tab to the next multiple of 8 cells
        {"AB\nC", 0, 28, 20},     // line break returns to the line start
        {"ABC\rD", 0, 28, 0},
    };
    for (const Case& c : cases) {
        Reset();
        NarrowGlyphs = c.narrow;
        w->DrawTextAt(20, 0, c.text);
        EXPECT_EQ(w->textCursor.x, c.x) << c.text;
        EXPECT_EQ(w->textCursor.y, c.y) << c.text;
    }
}

TEST_F(TextOutputTest, MaxBytesCountsTabsToTheNextMultipleOfEight) {
    w->DrawText("\tAB", 4);
    EXPECT_EQ(w->textCursor.x, 128);
    EXPECT_EQ(Find(kInk).count, 0);
    Reset();
    w->DrawText("ABCDEF", 2);
    EXPECT_EQ(w->textCursor.x, 16);
}

TEST_F(TextOutputTest, EscapesChangeColourShadeModeAndWidth) {
    g_EscapeColours[3] = 0x03E0;
    w->DrawText("I\x1B" "C3I");
    EXPECT_GT(Find(kInk, 0, 0, 8, 16).count, 0);
    EXPECT_GT(Find(0x03E0, 8, 0, 16, 16).count, 0);
    EXPECT_EQ(w->textStyle.mode, 4u);
    EXPECT_EQ(Find(kShade).count, 0);   // mode 4 leaves the clear bits alone

    Reset();
    w->DrawText("\x1B" "M0\x1B" "B5I");   // mode 0 paints the clear bits in the shade colour
    EXPECT_EQ(w->textStyle.mode, 0u);
    EXPECT_EQ(w->textStyle.shade, 5u);
    EXPECT_GT(Find(5, 0, 0, 8, 16).count, 60);

    Reset();
    w->DrawText("\x1B" "Bz\x1B" "Cz");    // non-digits: B gives -1, C changes nothing
    EXPECT_EQ(w->textStyle.shade, 0xFFFFFFFFu);
    EXPECT_EQ(w->textStyle.colour, kInk);

    Reset();
    w->DrawText("\x1B" "H1アア\x1B" "H0ア");
    EXPECT_EQ(w->textCursor.x, 32);
    EXPECT_EQ(NarrowGlyphs, 0);

    Reset();
    w->DrawText("\x1BQ\x1BW\x1B" "C3A");   // unknown letters keep the escape open; W does nothing
    EXPECT_EQ(w->textStyle.colour, 0x03E0u);
    EXPECT_EQ(w->textCursor.x, 8);
}

TEST_F(TextOutputTest, SkipDropsOnlyTheLeadByte) {
    // "あ" is 82 A0: the lead byte goes, A0 is then drawn as a single byte.
    w->DrawText("\x1BSあB");
    EXPECT_EQ(w->textCursor.x, 16);
    EXPECT_EQ(w->EscapeState(), 0);
    Reset();
    // A lead byte after the skipped one starts a character again: 82 A0 82 A2 -> A0, "い".
    w->DrawText("\x1BSあい");
    EXPECT_EQ(w->textCursor.x, 24);
}

TEST_F(TextOutputTest, StateCarriesOverIntoTheNextText) {
    w->DrawText("\x1B");
    EXPECT_EQ(w->EscapeState(), 1);
    w->DrawText("M0");
    EXPECT_EQ(w->textStyle.mode, 0u);
    const char half[] = {static_cast<char>(0x94), 0};
    w->DrawText(half);   // the lead byte of 馬 waits for its trail
    EXPECT_EQ(w->EscapeState(), 0x94);
    w->DrawText("n");
    EXPECT_EQ(w->textCursor.x, 16);
    EXPECT_EQ(w->EscapeState(), 0);
}

TEST_F(TextOutputTest, DitheringKeepsACheckerboard) {
    w->DrawText("\x1BN1馬");
    Box ink = Find(kInk);
    ASSERT_GT(ink.count, 20);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (At(x, y) == kInk) {
                EXPECT_EQ((x + y) % 2, 0) << x << "," << y;
            }
}

TEST_F(TextOutputTest, BoldThickensTowardTheBoldDirectionButKeepsGapsOpen) {
    // Each stroke grows one pixel toward the bold direction, except into a one-pixel gap between
    // two strokes: "M" and "W" at 16 pixels would otherwise fill up into solid blocks.
    struct Case {
        const char* text;
        int width;
        bool hasGaps;
    } cases[] = {{"l", 8, false}, {"M", 8, true}, {"W", 8, true}, {"馬", 16, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Reset();
        SelectDefaultFont();
        w->DrawText(c.text);
        std::vector<uint16_t> bold = Pixels();
        Reset();
        g_CurrentFont.bold = 0;
        w->DrawText(c.text);
        int step = g_BoldDirection == 1 ? 1 : -1;
        int thicker = 0, gapsKept = 0;
        auto plainAt = [&](int x, int y) { return x >= 0 && x < c.width && At(x, y) == kInk; };
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < c.width; ++x) {
                bool plain = plainAt(x, y);
                bool grows = plainAt(x - step, y);
                bool gap = !plain && grows && plainAt(x + step, y);
                bool expected = plain || (grows && !gap);
                EXPECT_EQ(bold[static_cast<size_t>(kH - 1 - y) * kW + x] == kInk, expected) << x << "," << y;
                thicker += expected && !plain;
                gapsKept += gap;
            }
        EXPECT_GT(thicker, 5);
        EXPECT_EQ(gapsKept > 0, c.hasGaps);
    }
}

TEST_F(TextOutputTest, NarrowKatakanaAreHalfACell) {
    NarrowGlyphs = 1;
    w->DrawText("カ");
    Box narrow = Find(kInk);
    EXPECT_GT(narrow.count, 10);
    EXPECT_LT(narrow.maxX, 8);
    Reset();
    NarrowGlyphs = 0;
    w->DrawText("カ");
    EXPECT_GT(Find(kInk).maxX, 8);
    // Fit: too long for its room, so drawn narrow; the switch is off again afterwards.
    Reset();
    w->DrawTextFit("カタカナ", 6);
    EXPECT_EQ(w->textCursor.x, 32);
    EXPECT_EQ(NarrowGlyphs, 0);
    Reset();
    w->DrawTextFitAt(8, 4, "カタ", 6);
    EXPECT_EQ(w->textCursor.x, 40);
    // Narrowed digits leave five kanji too wide for 14 places: they are squeezed to 14 pixels.
    Reset();
    w->DrawTextFit("３歳以上１０００万下", 14);
    EXPECT_EQ(w->textCursor.x, 5 * 8 + 5 * 14);
    EXPECT_LT(Find(kInk).maxX, 14 * 8);
    EXPECT_EQ(NarrowGlyphs, 0);
    // Drawn plainly again afterwards.
    Reset();
    w->DrawText("万下");
    EXPECT_EQ(w->textCursor.x, 32);
}

TEST_F(TextOutputTest, VerticalWritingTurnsGlyphs) {
    SelectFont(0);   // vertical gothic, 16 pixels
    w->DrawTextAt(0, 0, "ー");
    Box bar = Find(kInk, 0, 0, 16, 16);
    EXPECT_GT(bar.Height(), 2 * bar.Width());   // the long vowel mark stands upright
    EXPECT_EQ(w->textCursor.y, 16);
    EXPECT_EQ(w->textCursor.x, 0);
    Reset();
    w->DrawTextAt(20, 0, "。");
    Box stop = Find(kInk, 20, 0, 36, 16);
    EXPECT_GE(stop.minX, 28);   // the full stop sits in the top right quarter
    EXPECT_LT(stop.maxY, 8);
    Reset();
    w->DrawTextAt(40, 0, "AB");
    Box a = Find(kInk, 40, 0, 56, 8);
    EXPECT_GT(a.Width(), a.Height());   // half-width letters lie on their side
    EXPECT_EQ(w->textCursor.y, 16);
    EXPECT_GT(Find(kInk, 40, 8, 56, 16).count, 5);
}

TEST_F(TextOutputTest, RomanNumeralsUseTheCustomGlyphs) {
    std::vector<uint8_t> block(128, 0xFF);
    SetCustomGlyph32(0x7635, block.data());
    SelectFont(4);   // 32 pixels
    w->DrawText("Ⅰ");
    Box b = Find(kInk);
    EXPECT_EQ(b.count, 32 * 32);
    SelectFont(7);   // 48 pixels: no custom glyph of that size, so the 32-pixel one is scaled
    Reset();
    w->DrawText("Ⅰ");
    EXPECT_EQ(Find(kInk).count, g_CurrentFont.w * g_CurrentFont.h);
    std::fill(block.begin(), block.end(), 0);
    SetCustomGlyph32(0x7635, block.data());
    SetCustomGlyph12(0x7635, block.data());
    // Without the glyph file the font's own numeral stands between "Ｇ" and what follows.
    for (int font : {2, 4}) {
        SelectFont(font);
        Reset();
        w->DrawText("Ⅰ");
        EXPECT_GT(Find(kInk).count, g_CurrentFont.h / 2) << "font " << font;
    }
}

TEST_F(TextOutputTest, PrintDrawsWhatFormatStringMakes) {
    w->PrintAt(4, 2, "%=*s%3d%w", 6, "ab", 42, 7);
    std::vector<uint16_t> printed = Pixels();
    int x = w->textCursor.x;
    Reset();
    char text[64];
    FormatString(text, "%=*s%3d%w", 6, "ab", 42, 7);
    w->DrawTextAt(4, 2, text);
    EXPECT_EQ(Pixels(), printed);
    EXPECT_EQ(w->textCursor.x, x);
    // h draws its text narrow and switches back.
    Reset();
    w->Print("%h|", "カタ");
    EXPECT_EQ(w->textCursor.x, 24);
    EXPECT_EQ(NarrowGlyphs, 0);
    EXPECT_EQ(TextWriter::GetTarget(), w.get());
}

using test_support::ExpectPresentedMatchesGolden;

class GoldenText : public testing::Test {
protected:
    void SetUp() override {
        test_support::StartMainWindow();
        ReleaseGlyphSystem();
        InitGlyphSystem();
        NarrowGlyphs = 0;
        g_TextStyle = 1;
        screen = std::make_unique<Widget>(kMainWindowId, 7, 0, 0, 0, 800, 600, 0);
        screen->Show();
        g_Display.HoldUpdates(0);
        screen->DrawBox(0, 0, 800, 600, 0, 0, 0x7FFF);
    }
    void TearDown() override {
        if (screen) screen->Hide();
        SelectDefaultFont();
        NarrowGlyphs = 0;
        g_TextStyle = 1;
    }
    // Ends the hold begun in SetUp, so the whole picture reaches the window at once.
    void Present() { g_Display.HoldUpdates(1); }

    void Line(int font, int x, int y, const char* text) {
        if (font < 0) SelectDefaultFont();
        else SelectFont(font);
        screen->SetTextColor(4, 0x0421, 0);
        screen->DrawTextAt(x, y, text);
        SelectDefaultFont();
    }
    std::unique_ptr<Widget> screen;
};

TEST_F(GoldenText, GothicFacesAtEverySize) {
    Line(6, 8, 4, "8  競馬の調教師は厩舎に馬を預ける。ABCgy0123");
    Line(10, 8, 16, "10 競馬の調教師は厩舎に馬を預ける。ABCgy0123");
    Line(2, 8, 30, "12 競馬の調教師は厩舎に馬を預ける。ABCgy0123");
    Line(-1, 8, 46, "16 競馬の調教師は厩舎に馬を預ける。ABCgy0123");
    Line(9, 8, 66, "24 優駿牧場の繁殖牝馬。Aa1");
    Line(4, 8, 94, "32 皐月賞、日本ダービー");
    Line(8, 8, 130, "36 菊花賞で三冠");
    Line(7, 8, 170, "48 有馬記念");
    Line(11, 8, 222, "64 天皇賞");
    Line(12, 8, 290, "80 馬主");
    Line(-1, 8, 380, "16 MOW WIM mw MMWW 太字の騎手");   // bold capitals keep their gaps
    // The vertical faces, one column each, at the right.
    Line(5, 740, 4, "縦書き、８ｐｘ。ABC");
    Line(1, 700, 4, "縦書きの馬名「ー」。AB");
    Line(0, 660, 4, "調教師（ベテラン）、ー。");
    Line(3, 600, 4, "縦書きの日本語。");
    Present();
    ExpectPresentedMatchesGolden("text_gothic");
}

TEST_F(GoldenText, MinchoFacesAndTextFeatures) {
    Line(13, 8, 4, "明朝16 競馬の調教師は厩舎に馬を預ける。ABCgy0123");
    Line(14, 8, 24, "明朝32 皐月賞と天皇賞");
    Line(15, 8, 60, "明朝48 有馬記念");
    Line(16, 8, 112, "64 優駿");
    Line(17, 240, 100, "80 馬");

    screen->SetTextColor(0, 0x7C00, 0x03FF);
    screen->DrawTextAt(8, 200, "赤に水色の地\x1B" "C0黒で地なし\x1B" "M0\x1B" "B3黒に地の色\x1B" "M4 もとに戻す");
    screen->SetTextColor(4, 0x0421, 0);
    screen->DrawTextAt(8, 224, "普通のカタカナ１２３ー \x1BH1細いカタカナ１２３ー\x1BH0 漢字");
    screen->DrawTextAt(8, 248, "\x1BN1網掛けの文字です\x1BN0 普通の文字です");
    screen->DrawTextAt(8, 272, "A\tタブ\tB\n改行した行");
    screen->DrawTextAt(8, 316, "太字（既定）：調教師ＡＢＣabc");
    g_CurrentFont.bold = 0;
    screen->DrawTextAt(8, 336, "細字（比較）：調教師ＡＢＣabc");
    SelectDefaultFont();
    screen->DrawTextFitAt(8, 360, "ウマノコウケイシャ", 12);
    SelectFont(2);
    screen->DrawTextAt(8, 384, "12px カタカナ \x1BH1カタカナ\x1BH0");
    g_TextStyle = 2;
    screen->DrawTextAt(8, 400, "小さい字 カタカナ \x1BH1カタカナ\x1BH0");
    g_TextStyle = 1;
    SelectFont(0);
    screen->DrawTextAt(760, 200, "\x1BN1縦の網\x1BN0縦ー");
    SelectDefaultFont();
    screen->PrintAt(8, 424, "賞金 %k 円 / %K / 第%2w回 / %y頭 / %05d", 123456, 3, 5, 7, -42);
    Present();
    ExpectPresentedMatchesGolden("text_mincho_features");
}

}  // namespace
