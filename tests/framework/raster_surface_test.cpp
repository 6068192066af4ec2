// Surfaces over raw buffers: clipping, shading, row copies, keyed and silk blits, images and text.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/app.h"
#include "framework/display.h"
#include "framework/surface.h"
#include "tests/support/test_support.h"

namespace {

// A top-down 16-bit surface over its own buffer.
struct Buffer16 {
    Buffer16(int w, int h, uint16_t fill = 0) : w(w), px(static_cast<size_t>(w) * h, fill) {
        s.Init(w, h, Surface16::kTopDown16, px.data());
    }
    uint16_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    int w;
    std::vector<uint16_t> px;
    Surface16 s;
};

TEST(Surface, FillAndBlitCutToTheClip) {
    Buffer16 b(8, 8, 0);
    b.s.clip = Rect{2, 2, 4, 4};
    b.s.FillRect(0, 0, 4, 4, 7);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(b.at(x, y), (x >= 2 && x < 4 && y >= 2 && y < 4) ? 7 : 0) << x << "," << y;
    // A source whose left columns are clipped starts at the right source column.
    uint16_t src[3 * 2] = {1, 2, 3, 4, 5, 6};
    b.s.Blit16(1, 4, 3, 2, 3, src);
    EXPECT_EQ(b.at(1, 4), 0);
    EXPECT_EQ(b.at(2, 4), 2);
    EXPECT_EQ(b.at(3, 5), 6);
    // Wholly outside, or past the buffer even when the clip says otherwise: nothing.
    b.s.clip = Rect{-100, -100, 1000, 1000};
    b.s.FillRect(8, 0, 4, 4, 9);
    b.s.FillRect(-4, -4, 4, 4, 9);
    for (uint16_t p : b.px) EXPECT_NE(p, 9);
}

TEST(Surface, BottomUpBlitsReadTheLastStoredRowAsTheTop) {
    Buffer16 b(2, 2, 0);
    uint16_t stored[4] = {3, 4, 1, 2};   // bottom row first
    b.s.Blit16Flipped(0, 0, 2, 2, 2, stored);
    EXPECT_EQ(b.px, (std::vector<uint16_t>{1, 2, 3, 4}));
    uint16_t keyed[4] = {0, 9, 9, 0};
    b.s.BlitKeyed16Flipped(0, 0, 2, 2, 2, keyed);
    EXPECT_EQ(b.px, (std::vector<uint16_t>{9, 2, 3, 9}));
    // A bottom-up surface over a caller's buffer: row 0 is the last stored row.
    std::vector<uint16_t> raw(4, 0);
    Surface16 up;
    up.Init(2, 2, Surface16::kBottomUp16, raw.data());
    up.FillRect(0, 0, 2, 1, 5);
    EXPECT_EQ(raw, (std::vector<uint16_t>{0, 0, 5, 5}));
}

TEST(Surface, ShadeRectLevels) {
    Buffer16 b(4, 1, 0x7FFF);
    b.s.ShadeRect(0, 0, 1, 1, 0, 0);
    EXPECT_EQ(b.at(0, 0), 0x7FFF);
    b.s.ShadeRect(1, 0, 1, 1, 0, 8);
    EXPECT_EQ(b.at(1, 0), (15 << 10) | (15 << 5) | 15);
    b.s.ShadeRect(2, 0, 1, 1, 0x1234, 16);
    EXPECT_EQ(b.at(2, 0), 0x1234);
    // The colour's low five bits tint the red channel.
    Buffer16 black(1, 1, 0);
    black.s.ShadeRect(0, 0, 1, 1, 0x001F, 8);
    EXPECT_EQ(black.at(0, 0), 15 << 10);
    // An 8-bit surface is left alone.
    std::vector<uint8_t> idx(4, 3);
    Surface16 s8;
    s8.Init(2, 2, Surface16::kIndexed8, idx.data());
    s8.ShadeRect(0, 0, 2, 2, 0, 16);
    EXPECT_EQ(idx, (std::vector<uint8_t>(4, 3)));
}

TEST(Surface, CopyRowsOnlyWhenBothRangesFit) {
    Buffer16 b(2, 16, 0);
    for (int y = 0; y < 16; ++y) b.px[y * 2] = b.px[y * 2 + 1] = static_cast<uint16_t>(y);
    std::vector<uint16_t> before = b.px;
    b.s.CopyRows(10, 5, 12);   // target rows 12-16 leave the surface
    EXPECT_EQ(b.px, before);
    b.s.CopyRows(10, 5, 11);   // overlapping: rows 10-14 to 11-15, the last first
    for (int y = 11; y <= 15; ++y) EXPECT_EQ(b.at(0, y), y - 1);
    EXPECT_EQ(b.at(0, 10), 10);
}

TEST(Surface, KeyedBlitSkipsThreeColours) {
    Buffer16 b(4, 1, 0x1111);
    uint16_t src[4] = {0x0000, 0x03E0, 0x7C1F, 0x0421};
    b.s.BlitKeyed16(0, 0, 4, 1, 4, src);
    EXPECT_EQ(b.px, (std::vector<uint16_t>{0x1111, 0x1111, 0x1111, 0x0421}));
}

TEST(Surface, PalettedBlitsAndRemappedRanges) {
    uint16_t pal[256];
    for (int i = 0; i < 256; ++i) pal[i] = static_cast<uint16_t>(0x1000 + i);
    Buffer16 b(4, 1, 0x7777);
    b.s.SetPalette(pal);
    uint8_t src[4] = {0, 1, 0x6D, 0x75};
    b.s.BlitPaletted(0, 0, 4, 1, 4, src);
    EXPECT_EQ(b.px, (std::vector<uint16_t>{0x7777, 0x1001, 0x106D, 0x1075}));
    b.s.Blit8(0, 0, 1, 1, 4, src);
    EXPECT_EQ(b.at(0, 0), 0x1000);   // the opaque form copies index 0 too

    // Ramp kind 4 (109-116) in silks colour 3: slot 4 of ramp set 1 starts at 165.
    uint8_t silk[3] = {109, 109 + 7, 109 + 8};
    b.s.BlitRamped(0, 0, 3, 1, 3, silk, 4, 3);
    EXPECT_EQ(b.at(0, 0), 0x1000 + 165);
    EXPECT_EQ(b.at(1, 0), 0x1000 + 165 + 7);   // length 7 includes the end
    EXPECT_EQ(b.at(2, 0), 0x1000 + 117);
    // Kinds 8-13 take the colour as the slot itself: kind 10 in colour 3 moves 225 to 37 + 4.
    uint8_t gear[1] = {225};
    b.s.BlitRamped(0, 0, 1, 1, 1, gear, 10, 3);
    EXPECT_EQ(b.at(0, 0), 0x1000 + 41);
}

TEST(Surface, RampedAndSilksBlitsDrawNothingForValuesOutsideTheTables) {
    uint16_t pal[256];
    for (int i = 0; i < 256; ++i) pal[i] = static_cast<uint16_t>(0x1000 + i);
    uint8_t src[2] = {225, 109};
    // Runner values come from other players' horses and replays: a colour slot of 14 or more, or a
    // ramp kind past 13, reads no table and draws nothing; a silks colour past 12 is slot 0.
    struct Case {
        int kind, colour;
        uint16_t first;
    } cases[] = {{10, 13, 0x1000 + 225 - 221 + 118}, {10, 14, 0x7777}, {10, -1, 0x7777}, {14, 0, 0x7777},
                 {-1, 0, 0x7777}};
    for (const Case& c : cases) {
        Buffer16 b(2, 1, 0x7777);
        b.s.SetPalette(pal);
        b.s.BlitRamped(0, 0, 1, 1, 2, src, c.kind, c.colour);
        EXPECT_EQ(b.at(0, 0), c.first) << c.kind << "/" << c.colour;
    }
    Buffer16 wild(1, 1, 0x7777);
    wild.s.SetPalette(pal);
    wild.s.BlitRamped(0, 0, 1, 1, 1, src + 1, 4, 200);
    EXPECT_EQ(wild.at(0, 0), 0x1000 + 133);   // colour 200 is slot 0
    for (int bracket : {14, -1, 99}) {
        Buffer16 far(2, 1, 0x7777), near(2, 1, 0x7777);
        far.s.BlitSilks(0, 0, 2, 1, 2, src, 1, 2, bracket);
        near.s.BlitSilksNear(0, 0, 2, 1, 2, src, 1, 2, bracket);
        EXPECT_EQ(far.px, (std::vector<uint16_t>{0x7777, 0x7777}));
        EXPECT_EQ(near.px, (std::vector<uint16_t>{0x7777, 0x7777}));
    }
}

TEST(Surface, SilksBlitsMoveTheFarPairsAndTheNearRamps) {
    uint16_t pal[256];
    for (int i = 0; i < 256; ++i) pal[i] = static_cast<uint16_t>(0x1000 + i);
    uint8_t pairs[4] = {162, 165, 167, 170};
    Buffer16 p(4, 1, 0);
    p.s.SetPalette(pal);
    p.s.BlitSilks(0, 0, 4, 1, 4, pairs, 1, 2, 3);   // colour 1 -> slot 7, colour 2 -> slot 2, bracket 3
    EXPECT_EQ(p.px, (std::vector<uint16_t>{0x10C4, 0x10C3, 0x10C3, 0x10AA}));
    uint8_t ramps[5] = {0, 109, 124, 101, 125};
    Buffer16 n(5, 1, 0x7777);
    n.s.SetPalette(pal);
    n.s.BlitSilksNear(0, 0, 5, 1, 5, ramps, 1, 2, 3);   // to 189, 149 and 157 of set 1
    EXPECT_EQ(n.px, (std::vector<uint16_t>{0x7777, 0x1000 + 189, 0x1000 + 149 + 7, 0x1000 + 157, 0x1000 + 125}));
}

TEST(Surface, BlendAndMeshOnlyWhollyInside) {
    Buffer16 b(4, 3, 0x7FFF);
    b.s.clip = Rect{0, 0, 4, 2};
    b.s.BlendRect(0, 1, 4, 2, 0);   // reaches past the clip: nothing
    b.s.DarkenMesh(2, 0, 3, 1);     // past the buffer: nothing
    EXPECT_EQ(b.px, std::vector<uint16_t>(12, 0x7FFF));
    const uint8_t mask[4] = {1, 0, 0, 1};
    b.s.BlendRect(0, 0, 2, 2, 0x2108, mask);
    EXPECT_EQ(b.at(0, 0), ((31 + 8) / 2) * 0x0421);   // each channel halved towards 8
    EXPECT_EQ(b.at(1, 0), 0x7FFF);
    EXPECT_EQ(b.at(1, 1), ((31 + 8) / 2) * 0x0421);
    Buffer16 m(3, 2, 0x1234);
    m.s.DarkenMesh(0, 0, 3, 2);
    EXPECT_EQ(m.px, (std::vector<uint16_t>{0, 0x1234, 0, 0x1234, 0, 0x1234}));
}

// A fake font: every character is a solid 4 x 4 block (half width for single bytes).
bool BlockGlyphs(unsigned code, PainterGlyph& out) {
    out.w = code > 0xFF ? 4 : 2;
    out.h = 4;
    out.bits.assign(4, 0xF0);
    return true;
}

class PainterTest : public testing::Test {
protected:
    void SetUp() override { TextPainter::SetGlyphSource(BlockGlyphs, 4, 4); }
    void TearDown() override { TextPainter::SetGlyphSource(nullptr, 16, 16); }
};

TEST_F(PainterTest, OutlinedNeedsRoomAllRoundShadowedDoesNot) {
    Buffer16 a(20, 10, 0), b(20, 10, 0);
    TextPainter::DrawOutlined(a.s, 0, 2, "A", 0x7FFF, 0x0421);
    for (uint16_t p : a.px) EXPECT_EQ(p, 0);
    TextPainter::DrawShadowed(b.s, 0, 2, "A", 0x7FFF, 0x0421);
    EXPECT_EQ(b.at(0, 2), 0x7FFF);
    EXPECT_EQ(b.at(2, 6), 0x0421);   // the shadow one pixel right and down
    TextPainter::DrawOutlined(a.s, 2, 2, "A", 0x7FFF, 0x0421);
    EXPECT_EQ(a.at(1, 2), 0x0421);
    EXPECT_EQ(a.at(2, 2), 0x7FFF);
}

TEST_F(PainterTest, PutCharWrapsAndKeepsLeadBytes) {
    Buffer16 b(8, 20, 0);
    b.s.foreground = 5;
    b.s.textMode = 4;
    TextPainter::DrawStringAt(b.s, 6, 0, "ab");   // 'b' would pass the right limit: next line
    EXPECT_EQ(b.at(6, 0), 5);
    EXPECT_EQ(b.at(0, 8), 5);
    EXPECT_EQ(b.s.textCursor.x, 2);
    EXPECT_EQ(b.s.textCursor.y, 8);
    TextPainter::PutChar(b.s, 0x82);   // a lead byte draws nothing yet
    EXPECT_EQ(b.s.pendingLead, 0x82);
    EXPECT_EQ(b.s.textCursor.x, 2);
    TextPainter::PutChar(b.s, 0xA0);
    EXPECT_EQ(b.s.textCursor.x, 6);     // two-byte characters advance a whole cell
    TextPainter::PutChar(b.s, '\n');
    EXPECT_EQ(b.s.textCursor.y, 16);
    TextPainter::PutChar(b.s, '\n');     // the next line would reach the bottom: y stays
    EXPECT_EQ(b.s.textCursor.y, 16);
}

TEST(DibImageTest, CaptureAndDrawBackScaled) {
    test_support::StartMainWindow();
    for (int x = 0; x < 4; ++x) *g_Display.BackPixel(10 + x, 20) = static_cast<uint16_t>(x + 1);
    DibImage img;
    img.CaptureScreen(Rect{10, 20, 4, 1});
    ASSERT_TRUE(img.HasRegion());
    EXPECT_EQ(img.size.x, 4);
    img.DrawScaled(100, 100, 8, 2, 0);
    EXPECT_EQ(*g_Display.BackPixel(100, 100), 1);
    EXPECT_EQ(*g_Display.BackPixel(101, 101), 1);
    EXPECT_EQ(*g_Display.BackPixel(107, 100), 4);
    // Mode 4 leaves out zero pixels; a capture off the screen is cut to it.
    DibImage edge;
    edge.CaptureScreen(Rect{798, 598, 10, 10});
    EXPECT_EQ(edge.size.x, 2);
    EXPECT_EQ(edge.size.y, 2);
    *g_Display.BackPixel(0, 0) = 0x1234;
    edge.DrawScaled(0, 0, 2, 2, 4);
    EXPECT_EQ(*g_Display.BackPixel(0, 0), 0x1234);
    img.FreeRegion();
    EXPECT_FALSE(img.HasRegion());
    img.DrawScaled(100, 100, 8, 2, 0);   // nothing left to draw
}

}  // namespace
