// The pixel routines: blend weights, darkening, patterned rows, frames, lines, tiles and block moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "framework/raster.h"

namespace {

// A small top-down image with a pixel accessor.
struct Image {
    Image(int w, int h, uint16_t fill = 0) : w(w), h(h), px(static_cast<size_t>(w) * h, fill) {}
    uint16_t& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
    uint16_t* origin() { return px.data(); }
    int w, h;
    std::vector<uint16_t> px;
};

TEST(RasterBlend, LevelsWeighNewAgainstOld) {
    // White over black: each channel is 31 * a / c, truncated.
    const int expected[11] = {7, 15, 23, 27, 24, 21, 18, 12, 9, 6, 3};
    for (int level = 0; level <= 10; ++level) {
        uint16_t c = static_cast<uint16_t>(expected[level]);
        EXPECT_EQ(BlendPixel(0x7FFF, 0, GetBlendWeights(level)), (c << 10) | (c << 5) | c) << "level " << level;
    }
    EXPECT_EQ(BlendPixel(0x7FFF, 0x0000, GetBlendWeights(1)), 0x3DEF);
    // Any level outside 0-10 is level 0: one part new to three parts old.
    for (int level : {-1, 11, 255, -100000})
        EXPECT_EQ(BlendPixel(0x7C00, 0x001F, GetBlendWeights(level)), BlendPixel(0x7C00, 0x001F, GetBlendWeights(0)));
    // Bit 15 of either pixel never reaches the result.
    EXPECT_EQ(BlendPixel(0xFFFF, 0xFFFF, GetBlendWeights(1)), 0x7FFF);
}

TEST(RasterBlend, RowMixesAgreeWithTheDivision) {
    // Block blends multiply and shift instead of dividing; every channel pair of every level (and
    // the fallback of levels outside 0-10) must give the weights' results, bit 15 set or not.
    for (int level = -1; level <= 11; ++level) {
        for (uint32_t i = 0; i < 32 * 32 * 2; ++i) {
            uint16_t n = static_cast<uint16_t>((i & 31) * 0x0421 | ((i & 1024) << 5));
            uint16_t d = static_cast<uint16_t>(((i >> 5) & 31) * 0x0421 ^ 0x5AB5);
            ASSERT_EQ(MixPixel(n, d, GetBlendMix(level)), BlendPixel(n, d, GetBlendWeights(level)))
                << "level " << level << " " << n << " over " << d;
        }
    }
}

// The block routines of every mode, and the blends with a colour, against the per-pixel rule, over
// rows of several widths and a bottom-up source, so that a row handled in pieces keeps its ends
// right.
TEST(RasterBlock, ModesMatchThePixelRuleOnEveryWidth) {
    constexpr uint16_t kKey = 0x2D6B;
    std::vector<uint16_t> pool(64 * 3);
    for (size_t i = 0; i < pool.size(); ++i)
        pool[i] = (i % 5 == 0) ? 0 : (i % 5 == 2) ? kKey : static_cast<uint16_t>(i * 2654435761u >> 13);
    // Modes 0-4 as the pixel plotter does them, the blends by the division formula; with a colour,
    // the blends mix that colour alone and the rest covers (but for mode 6's zero).
    auto rule = [](int mode, uint16_t key, uint16_t s, uint16_t d, int level) -> uint16_t {
        if (key != 0 && s != key) return mode == kRasterBlendNonZero && s == 0 ? d : s;
        if (mode == kRasterBlend || (mode == kRasterBlendNonZero && s)) return BlendPixel(s, d, GetBlendWeights(level));
        if (mode != kRasterBlendNonZero) PlotPixel(&d, mode, s);
        return d;
    };
    for (int mode = kRasterCopy; mode <= kRasterBlendNonZero; ++mode)
        for (uint16_t key : {uint16_t{0}, kKey}) {
            const bool blend = mode == kRasterBlend || mode == kRasterBlendNonZero;
            if (key != 0 && !blend) continue;
            for (int w : {1, 7, 8, 9, 15, 16, 17, 33, 64})
                for (int level : {0, 3, 10}) {
                    SCOPED_TRACE(::testing::Message() << "mode " << mode << " key " << key << " width " << w
                                                      << " level " << level);
                    Image dst(w, 3);
                    for (int y = 0; y < 3; ++y)
                        for (int x = 0; x < w; ++x) dst.at(x, y) = static_cast<uint16_t>(0x7FFF - x * 37 - y * 1000);
                    Image want = dst;
                    // The source's rows run upwards from its last row in the pool.
                    const uint16_t* srcFirst = pool.data() + 2 * 64;
                    for (int y = 0; y < 3; ++y)
                        for (int x = 0; x < w; ++x)
                            want.at(x, y) = rule(mode, key, srcFirst[x - y * 64], dst.at(x, y), level);
                    if (key != 0)
                        BlockBlendKeyed(w, 3, w, -64, srcFirst, dst.origin(), level, key, mode == kRasterBlendNonZero);
                    else
                        BlockCombine(mode, w, 3, w, -64, srcFirst, dst.origin(), level);
                    ASSERT_EQ(dst.px, want.px);
                }
        }
}

// A source row that overlaps its destination row (a block combined onto itself, shifted) gives
// what combining pixel after pixel from the left gives, whichever way the rows are shifted.
TEST(RasterBlock, OverlappingRowsCombinePixelByPixel) {
    for (int mode : {kRasterXor, kRasterAnd, kRasterOr, kRasterCopyNonZero})
        for (int shift : {-3, 3, 9}) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << " shift " << shift);
            std::vector<uint16_t> row(64);
            for (size_t i = 0; i < row.size(); ++i) row[i] = (i % 4 == 1) ? 0 : static_cast<uint16_t>(0x1234 + i * 977);
            std::vector<uint16_t> want = row;
            uint16_t* dst = want.data() + 20;
            const uint16_t* src = dst + shift;
            for (int x = 0; x < 33; ++x) PlotPixel(dst + x, mode, src[x]);
            BlockCombine(mode, 33, 1, 64, 64, row.data() + 20 + shift, row.data() + 20, 0);
            ASSERT_EQ(row, want);
        }
}

TEST(RasterBlend, BlockBlendNonZeroLeavesUnderZero) {
    Image dst(2, 1, 0x001F);
    uint16_t src[2] = {0x7C00, 0};
    BlockBlendNonZero(2, 1, 2, 2, src, dst.origin(), 1);
    EXPECT_EQ(dst.at(0, 0), (15 << 10) | 15);
    EXPECT_EQ(dst.at(1, 0), 0x001F);
}

TEST(RasterDarken, ChannelsDropButStayAtLeastOne) {
    struct Case { uint16_t in; uint32_t amount; uint16_t out; };
    const Case cases[] = {
        {4 << 10, 3, (1 << 10) | (1 << 5) | 1},      // red 4 -> 1 (4 is not above 3 + 1)
        {30 << 10, 3, (27 << 10) | (1 << 5) | 1},    // red 30 -> 27
        {0x0000, 3, 0x0421},                         // black becomes the near-black floor
        {0x7FFF, 0xFFFFFFFFu, 0x0421},               // a huge amount cannot wrap around
        {0x7FFF, 0, 0x7FFF},
    };
    for (const Case& c : cases) EXPECT_EQ(DarkenPixel(c.in, c.amount), c.out) << std::hex << c.in;
    Image img(3, 2, 0);
    BoxFill(3, 2, img.origin(), 3, 3, kRasterDarken);
    for (uint16_t p : img.px) EXPECT_EQ(p, 0x0421);
}

TEST(RasterBoxFill, BlendModesDrawNothing) {
    Image img(2, 2, 0x1234);
    BoxFill(2, 2, img.origin(), 2, 0x7FFF, kRasterBlend);
    BoxFill(2, 2, img.origin(), 2, 0x7FFF, kRasterBlendNonZero);
    for (uint16_t p : img.px) EXPECT_EQ(p, 0x1234);
}

TEST(RasterBoxFill, CopyFillsOnlyTheBlockWhicheverWayRowsRun) {
    // A 3 x 2 box inside a 5 x 4 image, rows running down and then up from the box's first row.
    for (ptrdiff_t stride : {ptrdiff_t{5}, ptrdiff_t{-5}}) {
        for (int mode : {kRasterCopy, kRasterCopyNonZero}) {
            Image img(5, 4, 0x1111);
            const int firstRow = stride > 0 ? 1 : 2;
            BoxFill(3, 2, &img.at(1, firstRow), stride, 0x10000 | 0x0ABC, mode);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 5; ++x) {
                    const bool inside = x >= 1 && x <= 3 && y >= 1 && y <= 2;
                    EXPECT_EQ(img.at(x, y), inside ? 0x0ABC : 0x1111) << stride << " " << x << "," << y;
                }
        }
    }
}

TEST(RasterPattern, DashedRowInCopyAndNonZeroModes) {
    Image copy(16, 1, 0x1111), keep(16, 1, 0x1111);
    Rect row{0, 0, 16, 1};
    PatternRow(row, copy.origin(), kRasterCopy, 0x7FFF, 0, 0xF0F0);
    PatternRow(row, keep.origin(), kRasterCopyNonZero, 0x7FFF, 0, 0xF0F0);
    for (int x = 0; x < 16; ++x) {
        bool on = (x / 4) % 2 == 0;
        EXPECT_EQ(copy.at(x, 0), on ? 0x7FFF : 0) << x;
        EXPECT_EQ(keep.at(x, 0), on ? 0x7FFF : 0x1111) << x;
    }
    // Pixel k uses value k mod 16: the pattern repeats past 16 pixels.
    Image longRow(20, 1, 0);
    PatternRow(Rect{0, 0, 20, 1}, longRow.origin(), kRasterCopy, 1, 2, 0x8000);
    EXPECT_EQ(longRow.at(0, 0), 1);
    EXPECT_EQ(longRow.at(16, 0), 1);
    EXPECT_EQ(longRow.at(17, 0), 2);
}

TEST(RasterLine, XMajorAndYMajorPoints) {
    auto plotted = [](Point a, Point b) {
        Image img(8, 8, 0);
        Rect box{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x) + 1, std::abs(b.y - a.y) + 1};
        DrawLineRaster(a, b, box, img.origin(), img.w, kRasterCopy, 9, 0, 0xFFFF);
        std::set<std::pair<int, int>> points;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (img.at(x, y)) points.insert({x, y});
        return points;
    };
    std::set<std::pair<int, int>> xMajor{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}};
    EXPECT_EQ(plotted({0, 0}, {4, 2}), xMajor);
    EXPECT_EQ(plotted({4, 2}, {0, 0}), xMajor);   // drawn from the left whichever end comes first
    std::set<std::pair<int, int>> diagonal{{0, 0}, {1, 1}, {2, 2}};
    EXPECT_EQ(plotted({0, 0}, {2, 2}), diagonal);
    EXPECT_EQ(plotted({2, 0}, {0, 2}), (std::set<std::pair<int, int>>{{2, 0}, {1, 1}, {0, 2}}));
}

TEST(RasterLine, PointsOutsideTheClipAreSkipped) {
    Image img(8, 8, 0);
    DrawLineRaster({0, 0}, {4, 2}, Rect{2, 0, 3, 3}, img.origin(), img.w, kRasterCopy, 9, 0, 0xFFFF);
    int count = 0;
    for (uint16_t p : img.px) count += p != 0;
    EXPECT_EQ(count, 3);
    EXPECT_EQ(img.at(2, 1), 9);
    EXPECT_EQ(img.at(0, 0), 0);
}

TEST(RasterFrame, XorTwiceRestoresCornersIncluded) {
    Image img(6, 5, 0);
    for (size_t i = 0; i < img.px.size(); ++i) img.px[i] = static_cast<uint16_t>(i * 37);
    std::vector<uint16_t> before = img.px;
    Rect box{1, 1, 4, 3};
    FrameEdges(box, box, &img.at(1, 1), img.w, kRasterXor, 0x7FFF, 0xFFFF);
    EXPECT_NE(img.px, before);
    EXPECT_EQ(img.at(2, 2), before[2 * 6 + 2]);   // the inside is untouched
    FrameEdges(box, box, &img.at(1, 1), img.w, kRasterXor, 0x7FFF, 0xFFFF);
    EXPECT_EQ(img.px, before);
}

TEST(RasterFrame, OnlyEdgesThatSurviveClippingAreDrawn) {
    // A frame wider than the clip keeps its top and bottom edges only.
    Image img(6, 6, 0);
    Rect box{-2, 1, 10, 4};
    Rect clip{0, 1, 6, 4};
    FrameEdges(box, clip, &img.at(0, 1), img.w, kRasterCopy, 5, 0xFFFF);
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(img.at(x, 1), 5);
        EXPECT_EQ(img.at(x, 4), 5);
    }
    EXPECT_EQ(img.at(0, 2), 0);
    EXPECT_EQ(img.at(5, 3), 0);
}

TEST(RasterTile, TileIsAnchoredAtTheBlock) {
    uint16_t tile[16];
    for (int i = 0; i < 16; ++i) tile[i] = static_cast<uint16_t>(i + 1);
    Image img(12, 4, 0);
    TileFill(Rect{2, 1, 10, 3}, &img.at(2, 1), img.w, kRasterCopy, tile);
    EXPECT_EQ(img.at(2, 1), 1);     // block (0, 0)
    EXPECT_EQ(img.at(10, 1), 1);    // block column 8 wraps to tile column 0
    EXPECT_EQ(img.at(3, 2), 10);    // block row 1: second tile row
    EXPECT_EQ(img.at(2, 3), 1);     // block row 2 wraps
    EXPECT_EQ(img.at(1, 1), 0);
}

TEST(RasterMove, RowsMoveInAnOrderThatKeepsThem) {
    // One row down, in a bottom-up image (negative stride): the first row stays as it was.
    Image img(3, 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x) img.at(x, y) = static_cast<uint16_t>(y * 10 + x);
    // Seen bottom-up, image row r is buffer row 3 - r.
    uint16_t* firstOfRow0 = &img.at(0, 3);
    MoveBlock(Rect{0, 0, 3, 3}, Point{0, 1}, -3, firstOfRow0);
    EXPECT_EQ(img.at(0, 3), 30);    // image row 0 kept
    EXPECT_EQ(img.at(0, 2), 30);    // image row 1 = old row 0
    EXPECT_EQ(img.at(1, 1), 21);    // image row 2 = old row 1
    EXPECT_EQ(img.at(2, 0), 12);    // image row 3 = old row 2

    Image up(2, 4, 0);
    for (int y = 0; y < 4; ++y) up.at(0, y) = static_cast<uint16_t>(y + 1);
    MoveBlock(Rect{0, 1, 1, 3}, Point{1, 0}, 2, &up.at(0, 1));   // x of the destination is unused
    EXPECT_EQ(up.at(0, 0), 2);
    EXPECT_EQ(up.at(0, 1), 3);
    EXPECT_EQ(up.at(0, 2), 4);
    EXPECT_EQ(up.at(1, 0), 0);

    Image side(6, 1, 0);
    for (int x = 0; x < 4; ++x) side.at(x, 0) = static_cast<uint16_t>(x + 1);
    MoveBlock(Rect{0, 0, 4, 1}, Point{2, 0}, 6, side.origin());   // overlapping slide
    EXPECT_EQ(side.px, (std::vector<uint16_t>{1, 2, 1, 2, 3, 4}));
}

TEST(RasterStretch, DoublingRepeatsRowsAndColumns) {
    uint16_t src[4] = {1, 2, 3, 4};
    uint16_t dst[16] = {};
    StretchBlock(src, 2, 2, 2, dst, 4, 4, 4);
    const uint16_t want[16] = {1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(dst[i], want[i]) << i;
}

}  // namespace
