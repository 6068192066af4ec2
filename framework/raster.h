// The pixel routines under all drawing: block combines, fills, blends, patterns, lines and block
// moves on RGB555 pixels addressed by a first pixel and a signed row stride.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/geometry.h"

// Raster modes shared by the panel primitives, the box fills and the composition of windows.
enum RasterMode : int {
    kRasterCopy = 0,
    kRasterXor = 1,
    kRasterAnd = 2,
    kRasterOr = 3,
    kRasterCopyNonZero = 4,
    kRasterBlend = 5,
    kRasterBlendNonZero = 6,
    kRasterDarken = 7,
};

// Weights of one blend level: a for the new pixel, b for the one already there, c divides.
struct BlendWeights {
    int32_t a, b, c;
};

// Levels 0-10; anything else falls back to level 0 (one part new to three parts old).
BlendWeights GetBlendWeights(int level);
// Per 5-bit channel (newPixel * a + oldPixel * b) / c; bit 15 of the result is clear.
uint16_t BlendPixel(uint16_t newPixel, uint16_t oldPixel, const BlendWeights& w);
// A level's weights made ready for whole rows: both are multiplied by 2048 / c rounded up, so the
// division by c becomes a shift by 11. That is exact for every pair of 5-bit channels, and every
// step fits 16 bits, so a row of pixels is mixed many at a time.
struct BlendMix {
    uint16_t a, b;
};
BlendMix GetBlendMix(int level);
inline uint16_t MixChannel(uint16_t n, uint16_t o, BlendMix mix) {
    return static_cast<uint16_t>(static_cast<uint16_t>(n * mix.a + o * mix.b) >> 11);
}
// The same result as BlendPixel at the mix's level.
inline uint16_t MixPixel(uint16_t n, uint16_t o, BlendMix mix) {
    uint16_t r = MixChannel(static_cast<uint16_t>((n >> 10) & 31), static_cast<uint16_t>((o >> 10) & 31), mix);
    uint16_t g = MixChannel(static_cast<uint16_t>((n >> 5) & 31), static_cast<uint16_t>((o >> 5) & 31), mix);
    uint16_t b = MixChannel(static_cast<uint16_t>(n & 31), static_cast<uint16_t>(o & 31), mix);
    return static_cast<uint16_t>((r << 10) | (g << 5) | b);
}
// Every channel drops by the amount but never below 1, so a darkened pixel is never 0.
uint16_t DarkenPixel(uint16_t pixel, uint32_t amount);

// ---- Block from a source block (strides in pixels; negative for bottom-up images) ----------------
// The two blocks of a copy must not overlap.
void BlockCopy(int w, int h, ptrdiff_t dstStride, ptrdiff_t srcStride, const uint16_t* src, uint16_t* dst);
void BlockXor(int w, int h, ptrdiff_t dstStride, ptrdiff_t srcStride, const uint16_t* src, uint16_t* dst);
void BlockAnd(int w, int h, ptrdiff_t dstStride, ptrdiff_t srcStride, const uint16_t* src, uint16_t* dst);
void BlockOr(int w, int h, ptrdiff_t dstStride, ptrdiff_t srcStride, const uint16_t* src, uint16_t* dst);
void BlockCopyNonZero(int w, int h, ptrdiff_t dstStride, ptrdiff_t srcStride, const uint16_t* src,
                      uint16_t* dst);
void BlockBlend(int w, int h, ptrdiff_t dstStride, ptrdiff_t srcStride, const uint16_t* src, uint16_t* dst,
                int level);
void BlockBlendNonZero(int w, int h, ptrdiff_t dstStride, ptrdiff_t srcStride, const uint16_t* src,
                       uint16_t* dst, int level);
// Modes 5 (skipZero false) and 6 (true) with a blend colour: only source pixels of that colour mix,
// the rest cover, except that mode 6's zero pixels leave what is under them.
void BlockBlendKeyed(int w, int h, ptrdiff_t dstStride, ptrdiff_t srcStride, const uint16_t* src, uint16_t* dst,
                     int level, uint16_t key, bool skipZero);
// The block routine of a mode 0-6; other modes draw nothing.
void BlockCombine(int mode, int w, int h, ptrdiff_t dstStride, ptrdiff_t srcStride, const uint16_t* src,
                  uint16_t* dst, int level);

// ---- Block with one colour -----------------------------------------------------------------------
// Modes 0 and 4 fill, 1 XOR, 2 AND, 3 OR, 7 darken by the amount in `colour`; 5 and 6 do nothing.
void BoxFill(int w, int h, uint16_t* first, ptrdiff_t stride, uint32_t colour, int mode);
void BoxTint(int w, int h, ptrdiff_t stride, uint16_t colour, uint16_t* first, int level);

// ---- Patterns, frames, tiles and lines (modes 0-4; other modes draw nothing) -----------------------
// Pattern bits from the top bit down: set -> on colour, clear -> off colour.
void ExpandPattern16(uint16_t pattern, uint16_t on, uint16_t off, uint16_t out[16]);
void PlotPixel(uint16_t* p, int mode, uint16_t value);
// A row of clip.w pixels starting at `first` (the clip rectangle's top-left pixel).
void PatternRow(const Rect& clip, uint16_t* first, int mode, uint16_t on, uint16_t off, uint16_t pattern);
// A column of clip.h pixels starting at `first`.
void PatternColumn(const Rect& clip, uint16_t* first, ptrdiff_t stride, int mode, uint16_t on, uint16_t off,
                   uint16_t pattern);
// The edges of `box` that survive clipping to `clip`; `first` is clip's top-left pixel.
void FrameEdges(const Rect& box, const Rect& clip, uint16_t* first, ptrdiff_t stride, int mode, uint16_t colour,
                uint16_t pattern);
// A tile 8 pixels wide and 2 rows high, anchored at the block's first pixel.
void TileFill(const Rect& block, uint16_t* first, ptrdiff_t stride, int mode, const uint16_t tile[16]);
// A line between two points in image coordinates; `origin` is pixel (0, 0) of the image. Every
// plotted point lies in `clip`, which the caller made the overlap of the line's bounding box and
// its own clip.
void DrawLineRaster(Point p1, Point p2, const Rect& clip, uint16_t* origin, ptrdiff_t stride, int mode,
                    uint16_t on, uint16_t off, uint16_t pattern);

// ---- Moving a block inside one image (for scrolling) ---------------------------------------------
// `first` is the source rectangle's top-left pixel. Same rows: each row moves to dst.x; otherwise
// whole rows move to dst.y keeping their x, in an order that never overwrites an unmoved row.
void MoveBlock(const Rect& src, Point dst, ptrdiff_t stride, uint16_t* first);

// ---- Scaling (colour-on-colour: whole rows and columns are dropped or repeated, never averaged) ---
// Source column of destination column dx is dx * sw / dw, likewise for rows.
void StretchBlock(const uint16_t* src, ptrdiff_t srcStride, int sw, int sh, uint16_t* dst, ptrdiff_t dstStride,
                  int dw, int dh);
