// Panel drawing into a widget's image and into the back buffer: clipping, modes and marking.
#include <gtest/gtest.h>

#include <vector>

#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/widget.h"
#include "tests/support/test_support.h"

namespace {

class PanelDrawTest : public testing::Test {
protected:
    void SetUp() override {
        p = &test_support::StartMainWindow();
        w = std::make_unique<Widget>(kMainWindowId, 1, 0, 0, 0, 16, 16, 0);
    }
    uint16_t At(int x, int y) { return *ImagePixel(w->region.pixels, 16, 16, 1, x, y); }
    void FillImage(uint16_t v) { std::fill_n(w->region.pixels, 16 * 16, v); }
    // The touched area as (min x, min y, max x, max y) and the count of pixels equal to v.
    std::vector<int> Extent(uint16_t v) {
        int minX = 99, minY = 99, maxX = -1, maxY = -1, count = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (At(x, y) == v) {
                    minX = std::min(minX, x), minY = std::min(minY, y);
                    maxX = std::max(maxX, x), maxY = std::max(maxY, y);
                    ++count;
                }
        return {minX, minY, maxX, maxY, count};
    }
    plat::null::NullPlatform* p = nullptr;
    std::unique_ptr<Widget> w;
};

TEST_F(PanelDrawTest, BoxesAreCutAtEveryEdge) {
    struct Case { Rect box; std::vector<int> extent; };
    const Case cases[] = {
        {{-3, 5, 6, 2}, {0, 5, 2, 6, 6}},        // left edge
        {{5, -3, 2, 6}, {5, 0, 6, 2, 6}},        // top edge
        {{13, 5, 6, 2}, {13, 5, 15, 6, 6}},      // right edge
        {{5, 13, 2, 6}, {5, 13, 6, 15, 6}},      // bottom edge
        {{-5, -5, 30, 30}, {0, 0, 15, 15, 256}}, // all four
        {{16, 0, 4, 4}, {99, 99, -1, -1, 0}},    // wholly outside
        {{3, 3, 0, 4}, {99, 99, -1, -1, 0}},     // no width
    };
    for (const Case& c : cases) {
        FillImage(0);
        w->DrawBox(c.box.x, c.box.y, c.box.w, c.box.h, 0, kRasterCopy, 7);
        EXPECT_EQ(Extent(7), c.extent) << c.box.x << "," << c.box.y;
    }
    // The view rectangle cuts too.
    FillImage(0);
    w->SetViewRect(Rect{4, 4, 8, 8});
    w->DrawBox(0, 0, 16, 16, 0, kRasterCopy, 7);
    EXPECT_EQ(Extent(7), (std::vector<int>{4, 4, 11, 11, 64}));
}

TEST_F(PanelDrawTest, FrameWiderThanThePanelKeepsTopAndBottom) {
    w->DrawBox(-2, 3, 20, 6, 1, kRasterCopy, 7);
    EXPECT_EQ(Extent(7), (std::vector<int>{0, 3, 15, 8, 32}));
    EXPECT_EQ(At(0, 4), 0);
    EXPECT_EQ(At(15, 4), 0);
}

TEST_F(PanelDrawTest, DarkenFillsBlackWithTheFloor) {
    w->Darken(3);
    EXPECT_EQ(Extent(0x0421)[4], 256);
    w->DrawBox(0, 0, 2, 2, 0, kRasterDarken, 3);   // again: 1 is the floor
    EXPECT_EQ(At(0, 0), 0x0421);
}

TEST_F(PanelDrawTest, ImageAtNegativeCornerDrawsItsBottomRight) {
    std::vector<uint16_t> img(64);
    for (int i = 0; i < 64; ++i) img[i] = static_cast<uint16_t>(i + 1);
    w->BlitImage(-4, -4, 8, 8, kRasterCopy, img.data(), 0);
    EXPECT_EQ(At(0, 0), 4 * 8 + 4 + 1);
    EXPECT_EQ(At(3, 3), 7 * 8 + 7 + 1);
    EXPECT_EQ(At(4, 0), 0);
    EXPECT_EQ(Extent(0)[4], 256 - 16);
}

TEST_F(PanelDrawTest, ReadPixelsThenBlitLeavesThePanelUnchanged) {
    for (int i = 0; i < 256; ++i) w->region.pixels[i] = static_cast<uint16_t>(i * 7);
    std::vector<uint16_t> before(w->region.pixels, w->region.pixels + 256);
    std::vector<uint16_t> buf(10 * 10, 0xBEEF);
    EXPECT_FALSE(w->ReadPixels(10, 10, 10, 10, buf.data()));   // only 6 x 6 lie on the panel
    EXPECT_EQ(buf[0], At(10, 10));
    EXPECT_EQ(buf[6], 0xBEEF);                   // the rest of the buffer is left as it was
    w->BlitImage(10, 10, 10, 10, kRasterCopy, buf.data(), 0);
    EXPECT_EQ(std::vector<uint16_t>(w->region.pixels, w->region.pixels + 256), before);
    // Only a block wholly on the panel and inside its view reads as whole.
    std::vector<uint16_t> whole(16 * 16);
    EXPECT_TRUE(w->ReadPixels(0, 0, 16, 16, whole.data()));
    EXPECT_EQ(whole[0], At(0, 0));
    EXPECT_EQ(whole[255], At(15, 15));
    w->SetViewRect(Rect{0, 0, 16, 8});
    EXPECT_FALSE(w->ReadPixels(0, 0, 16, 16, whole.data()));
    EXPECT_TRUE(w->ReadPixels(0, 0, 16, 8, whole.data()));
}

TEST_F(PanelDrawTest, BlockCopiedFromAnotherPanelOnlyWhenWholeOnBoth) {
    for (int i = 0; i < 256; ++i) w->region.pixels[i] = static_cast<uint16_t>(i * 7 + 1);
    Widget other(kMainWindowId, 2, 0, 0, 0, 16, 16, 0);
    auto otherAt = [&](int x, int y) { return *ImagePixel(other.region.pixels, 16, 16, 1, x, y); };
    EXPECT_FALSE(other.CopyBlockFrom(*w, 8, 8, 10, 10));   // past both panels' edges
    EXPECT_EQ(otherAt(8, 8), 0);
    w->SetViewRect(Rect{0, 0, 16, 8});
    EXPECT_FALSE(other.CopyBlockFrom(*w, 0, 0, 16, 16));   // past the source's view
    w->SetViewRect(Rect{0, 0, 16, 16});
    ASSERT_TRUE(other.CopyBlockFrom(*w, 2, 3, 12, 10));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= 2 && x < 14 && y >= 3 && y < 13;
            ASSERT_EQ(otherAt(x, y), inside ? At(x, y) : 0) << x << "," << y;
        }
}

TEST_F(PanelDrawTest, DashedLinesAndSinglePixelsFollowTheMode) {
    FillImage(3);
    w->DrawLine(0, 0, 15, 0, 0xAAAA, kRasterCopy, 9);
    w->DrawLine(0, 1, 15, 1, 0xAAAA, kRasterCopyNonZero, 9);
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(At(x, 0), x % 2 == 0 ? 9 : 0) << x;
        EXPECT_EQ(At(x, 1), x % 2 == 0 ? 9 : 3) << x;
    }
    EXPECT_EQ(w->lineStyle.mode, static_cast<uint32_t>(kRasterCopyNonZero));
    w->SetLineStyle(kRasterXor, 0, 0);
    w->SetPixel(5, 5, 1);
    EXPECT_EQ(At(5, 5), 2);
    w->DrawLine(0, 0, 4, 2, 0xFFFF, kRasterCopy, 8);   // a slanted line through the panel
    EXPECT_EQ(At(2, 1), 8);
    EXPECT_EQ(At(4, 2), 8);
}

TEST_F(PanelDrawTest, GlyphRowsStartOnNewBytes) {
    // 12 pixels wide: two bytes a row; the first row solid, the second only its last pixel.
    const uint8_t glyph[4] = {0xFF, 0xF0, 0x00, 0x10};
    w->SetTextColor(kRasterCopy, 5, 6);
    w->DrawGlyph(0, 0, 12, 2, kRasterCopy, glyph);
    EXPECT_EQ(At(11, 0), 5);
    EXPECT_EQ(At(12, 0), 0);
    EXPECT_EQ(At(10, 1), 6);   // clear bits take the shade colour in mode 0
    EXPECT_EQ(At(11, 1), 5);
    // Whole, in mode 4: clear bits leave what was there, an empty byte included.
    FillImage(3);
    w->SetTextColor(kRasterCopyNonZero, 5, 6);
    w->DrawGlyph(2, 4, 12, 2, kRasterCopyNonZero, glyph);
    EXPECT_EQ(Extent(5), (std::vector<int>{2, 4, 13, 5, 13}));
    EXPECT_EQ(At(13, 5), 5);
    EXPECT_EQ(At(12, 5), 3);
    // Clipped, in mode 4 with text colour 0: no mark at all.
    FillImage(3);
    w->SetTextColor(kRasterCopyNonZero, 0, 6);
    w->DrawGlyph(-2, 0, 12, 2, kRasterCopyNonZero, glyph);
    EXPECT_EQ(Extent(3)[4], 256);
    // Clipped, in mode 4 with a colour: the set bits land shifted left by the clip.
    w->SetTextColor(kRasterCopyNonZero, 5, 6);
    w->DrawGlyph(-2, 0, 12, 2, kRasterCopyNonZero, glyph);
    EXPECT_EQ(At(9, 0), 5);
    EXPECT_EQ(At(10, 0), 3);
    EXPECT_EQ(At(9, 1), 5);
    EXPECT_EQ(At(8, 1), 3);
}

TEST_F(PanelDrawTest, StretchTintAndMoves) {
    uint16_t src[4] = {1, 0, 3, 4};
    FillImage(9);
    w->StretchBlit(-2, 0, 4, 4, kRasterCopyNonZero, src, 2, 2);   // clipped: goes through the mode
    EXPECT_EQ(At(0, 0), 9);   // source column 1 of row 0 is 0: left as it was
    EXPECT_EQ(At(0, 2), 4);
    w->StretchBlit(8, 8, 4, 4, kRasterCopy, src, 2, 2);
    EXPECT_EQ(At(9, 9), 1);
    EXPECT_EQ(At(10, 9), 0);
    w->Tint(0, 15, 1, 1, 0x7FFF, 1);
    EXPECT_EQ(At(0, 15), BlendPixel(0x7FFF, 9, GetBlendWeights(1)));

    for (int x = 0; x < 16; ++x) w->region.pixels[(16 - 1 - 0) * 16 + x] = static_cast<uint16_t>(100 + x);
    w->MoveArea(0, 0, 16, 1, 0, 1);   // one row down
    EXPECT_EQ(At(3, 1), 103);
    EXPECT_EQ(At(3, 0), 103);
    w->MoveArea(0, 0, 4, 1, 2, 0);    // sideways within the row
    EXPECT_EQ(At(2, 0), 100);
    std::vector<uint16_t> before(w->region.pixels, w->region.pixels + 256);
    w->MoveArea(0, 10, 16, 8, 0, 12);   // would leave the image: refused
    w->MoveArea(0, 0, 4, 4, 14, 0);
    EXPECT_EQ(std::vector<uint16_t>(w->region.pixels, w->region.pixels + 256), before);
}

TEST_F(PanelDrawTest, PositionedPanelDrawsAtItsPlaceInItsTarget) {
    Panel button;
    button.SetBounds(Rect{5, 5, 4, 4});
    button.SetParent(w.get());
    button.DrawBox(-1, -1, 10, 10, 0, kRasterCopy, 7);   // cut to the panel's own view
    EXPECT_EQ(Extent(7), (std::vector<int>{5, 5, 8, 8, 16}));
    EXPECT_EQ(button.GetScreenOrigin().x, 5);
    w->place = Point{100, 50};
    EXPECT_EQ(button.GetScreenOrigin().x, 105);
    EXPECT_EQ(button.GetScreenOrigin().y, 55);
}

TEST_F(PanelDrawTest, NothingIsDrawnIntoAWidgetWithoutPixels) {
    Widget ghost(kMainWindowId, 2, kWidgetNoPixels, 0, 0, 8, 8, 0);
    ghost.DrawBox(0, 0, 8, 8, 0, kRasterCopy, 7);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(ghost.region.pixels[i], 0);
    Widget empty(kMainWindowId, 3, 0, 0, 0, 0, 8, 0);   // no image at all
    empty.DrawBox(0, 0, 8, 8, 0, kRasterCopy, 7);
    EXPECT_EQ(empty.region.pixels, nullptr);
}

TEST_F(PanelDrawTest, HeldDrawingOnlyWidensTheHeldRectangle) {
    w->HoldRedraw(1);
    w->DrawBox(1, 1, 2, 2, 0, kRasterCopy, 7);
    w->SetPixel(10, 12, 7);
    EXPECT_TRUE(RectsEqual(w->heldDirty, Rect{1, 1, 10, 12}));
    w->HoldRedraw(0);
    EXPECT_TRUE(w->heldDirty.IsEmpty());
}

TEST_F(PanelDrawTest, PanelWithoutTargetDrawsIntoTheBackBufferAtOnce) {
    Panel direct;
    direct.SetBounds(Rect{200, 100, 50, 50});
    int presents = p->window.presentCount;
    direct.DrawBox(10, 10, 5, 5, 0, kRasterCopy, 0x7C00);
    EXPECT_EQ(*g_Display.BackPixel(210, 110), 0x7C00);
    EXPECT_EQ(p->window.presentCount, presents + 1);
    EXPECT_EQ(p->window.presented[110 * 800 + 214], 0x7C00);
    EXPECT_EQ(p->window.presented[110 * 800 + 215], 0);
    // Held, the display only widens its dirty rectangle.
    g_Display.HoldUpdates(0);
    direct.DrawBox(0, 0, 2, 2, 0, kRasterCopy, 0x03E0);
    EXPECT_EQ(p->window.presentCount, presents + 1);
    EXPECT_TRUE(RectsEqual(g_Display.dirty, Rect{200, 100, 2, 2}));
    g_Display.HoldUpdates(1);
    EXPECT_EQ(p->window.presentCount, presents + 2);
    EXPECT_EQ(p->window.presented[100 * 800 + 200], 0x03E0);
}

}  // namespace
