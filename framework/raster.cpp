// The pixel routines under all drawing: block combines, fills, blends, patterns, lines and moves.
#include "framework/raster.h"

#include <cstring>
#include <utility>

#include "framework/vector_clones.h"

namespace {

// Rows are always addressed from the block's first pixel, so no pointer ever leaves the image,
// whichever way the rows run.
inline uint16_t* RowAt(uint16_t* first, ptrdiff_t stride, int row) { return first + stride * row; }
inline const uint16_t* RowAt(const uint16_t* first, ptrdiff_t stride, int row) { return first + stride * row; }

// Each entry gives the new pixel's share a, the old pixel's share b and the divisor c. In every
// entry a + b equals c, so two equal channels blend to themselves and no result passes 31. The
// levels are not in order of strength: 0 to 2 take a quarter, a half and three quarters of the new
// pixel, then 3 to 10 fall from nine tenths to one tenth, without five tenths because level 1 is
// that.
constexpr BlendWeights kBlendLevels[11] = {
    {1, 3, 4}, {1, 1, 2}, {3, 1, 4}, {9, 1, 10}, {8, 2, 10}, {7, 3, 10},
    {6, 4, 10}, {4, 6, 10}, {3, 7, 10}, {2, 8, 10}, {1, 9, 10},
};

// Eight pixels handled as one value, the width every x86-64 machine has (and no wider, so the
// value passes between functions the same way in every copy of a routine).
typedef uint16_t Pixels8 __attribute__((vector_size(16)));
// Must stay the size of Pixels8 in pixels: 16 bytes at 2 bytes each.
constexpr int kPixelLanes = 8;

// Compares addresses as integers, since ordering pointers into different arrays has no defined
// result. The ranges are half open, so rows that only touch do not overlap: with w = 10, rows at
// bytes 100 and 120 are apart, because 120 < 100 + 20 fails.
inline bool RowsOverlap(const uint16_t* d, const uint16_t* s, int w) {
    const auto dAt = reinterpret_cast<uintptr_t>(d), sAt = reinterpret_cast<uintptr_t>(s);
    const uintptr_t bytes = static_cast<uintptr_t>(w) * 2;
    return dAt < sAt + bytes && sAt < dAt + bytes;
}

// Always inlined, so that each block routine (and each of its copies for wider vectors) has the
// row loop with its own pixel rule in it. A rule written for Pixels8 as well (kWide) takes rows
// eight pixels at a time: the optimiser does not turn such loops into vector code by itself at
// the level the program is built with. Rows that overlap go pixel by pixel, which keeps the
// result of a pixel that an earlier one in the same row overwrote.
template <bool kWide, typename Op>
[[gnu::always_inline]] inline void ForEachPair(int w, int h, ptrdiff_t dstStride, ptrdiff_t srcStride,
                                               const uint16_t* src, uint16_t* dst, Op op) {
    if (w <= 0 || h <= 0) return;
    for (int r = 0; r < h; ++r) {
        uint16_t* d = RowAt(dst, dstStride, r);
        const uint16_t* s = RowAt(src, srcStride, r);
        int x = 0;
        if constexpr (kWide) {
            if (!RowsOverlap(d, s, w)) {
                // Stops at the last full group of eight and leaves x there for the loop below: a
                // row of 20 pixels takes two steps here and 4 single pixels after. For overlapping
                // rows or a narrow rule x is still 0, and that loop takes the whole row.
                for (; x + kPixelLanes <= w; x += kPixelLanes) {
                    Pixels8 dv, sv;
                    // A row may start at any pixel, so the address need not be a multiple of 16;
                    // memcpy loads and stores without asking for that alignment.
                    std::memcpy(&dv, d + x, sizeof dv);
                    std::memcpy(&sv, s + x, sizeof sv);
                    dv = op(dv, sv);
                    std::memcpy(d + x, &dv, sizeof dv);
                }
            }
        }
        for (; x < w; ++x) d[x] = op(d[x], s[x]);
    }
}

inline uint16_t NonZeroOver(uint16_t d, uint16_t s) { return s ? s : d; }
// Comparing vectors gives a lane of all ones where s is 0 and all zeros elsewhere. So d passes the
// mask only under a clear source pixel, where s adds nothing to the OR: s = 0 over d = 0x1234
// gives 0x1234, and s = 5 gives 5.
inline Pixels8 NonZeroOver(Pixels8 d, Pixels8 s) { return s | (d & reinterpret_cast<Pixels8>(s == 0)); }

// Turns the division by c into a shift by 11. The scale is 2048 / c rounded up: 205 for c = 10,
// 512 for 4, 1024 for 2. Rounding down would lose whole quotients: with both channels 10 at
// tenths, 100 * 204 >> 11 is 9, while 100 * 205 >> 11 is the right 10.
constexpr BlendMix MixOf(const BlendWeights& w) {
    int32_t scale = (2048 + w.c - 1) / w.c;
    return BlendMix{static_cast<uint16_t>(w.a * scale), static_cast<uint16_t>(w.b * scale)};
}

constexpr BlendMix kBlendMixes[11] = {
    MixOf(kBlendLevels[0]), MixOf(kBlendLevels[1]), MixOf(kBlendLevels[2]), MixOf(kBlendLevels[3]),
    MixOf(kBlendLevels[4]), MixOf(kBlendLevels[5]), MixOf(kBlendLevels[6]), MixOf(kBlendLevels[7]),
    MixOf(kBlendLevels[8]), MixOf(kBlendLevels[9]), MixOf(kBlendLevels[10]),
};

// Every level's scaled weights and shift give the division's result for every pair of channels,
// and no sum leaves 16 bits.
constexpr bool MixesAreExact() {
    // Tries all 32 by 32 channel pairs at each level. The largest sum is 31 * 10 * 205 = 63550,
    // which still fits in 16 bits.
    for (int level = 0; level < 11; ++level) {
        const BlendWeights& w = kBlendLevels[level];
        const BlendMix& mix = kBlendMixes[level];
        for (int n = 0; n < 32; ++n)
            for (int o = 0; o < 32; ++o) {
                // Kept in int, so a sum too large for 16 bits is seen here and not wrapped. At
                // level 3 with n = 31 and o = 0, 31 * 1845 = 57195, shifted to 27, the same as 31
                // * 9 / 10.
                int scaled = n * mix.a + o * mix.b;
                if (scaled > 0xFFFF || scaled >> 11 != (n * w.a + o * w.b) / w.c) return false;
            }
    }
    return true;
}
// A changed weight or divisor that breaks the shortcut stops the build here.
static_assert(MixesAreExact());

}  // namespace

// A level outside 0 to 10 counts as level 0, so the table is never read past its ends.
BlendMix GetBlendMix(int level) {
    if (level < 0 || level > 10) level = 0;
    return kBlendMixes[level];
}

// The same levels and the same fallback as GetBlendMix, but as plain weights for the dividing form
// in BlendPixel.
BlendWeights GetBlendWeights(int level) {
    if (level < 0 || level > 10) level = 0;
    return kBlendLevels[level];
}

// Channels are five bits each, at bits 10, 5 and 0; bit 15 is dropped. The parts are joined
// without masks, which relies on a + b not exceeding c; c must not be 0. At level 0 a new channel
// of 31 over 0 gives 31 / 4 = 7, and 0 over 31 gives 93 / 4 = 23.
uint16_t BlendPixel(uint16_t n, uint16_t d, const BlendWeights& w) {
    uint32_t r = (((n >> 10) & 31u) * w.a + ((d >> 10) & 31u) * w.b) / w.c;
    uint32_t g = (((n >> 5) & 31u) * w.a + ((d >> 5) & 31u) * w.b) / w.c;
    uint32_t b = ((n & 31u) * w.a + (d & 31u) * w.b) / w.c;
    return static_cast<uint16_t>((r << 10) | (g << 5) | b);
}

// Lowers each channel by the amount but never below 1. With an amount of 4, 20 becomes 16, 6
// becomes 2, and 5 or less becomes 1. The result is therefore never 0: a pixel of 0 comes out as
// 0x0421.
uint16_t DarkenPixel(uint16_t p, uint32_t amount) {
    auto channel = [amount](uint32_t v) -> uint32_t {
        // v > n + 1 in wide arithmetic, so a huge amount cannot wrap into a brighter pixel.
        return static_cast<uint64_t>(v) > static_cast<uint64_t>(amount) + 1 ? v - amount : 1u;
    };
    uint32_t r = channel((p >> 10) & 31u), g = channel((p >> 5) & 31u), b = channel(p & 31u);
    return static_cast<uint16_t>((r << 10) | (g << 5) | b);
}

// ---- Block from a source block -------------------------------------------------------------------

void BlockCopy(int w, int h, ptrdiff_t dstStride, ptrdiff_t srcStride, const uint16_t* src, uint16_t* dst) {
    // A negative width would turn into a huge byte count below. The rows must not overlap, as
    // memcpy requires; MoveBlock is the routine for moves within one image.
    if (w <= 0 || h <= 0) return;
    for (int r = 0; r < h; ++r)
        std::memcpy(RowAt(dst, dstStride, r), RowAt(src, srcStride, r), static_cast<size_t>(w) * 2);
}

void BlockXor(int w, int h, ptrdiff_t dstStride, ptrdiff_t srcStride, const uint16_t* src, uint16_t* dst) {
    // The generic rule serves both single pixels and Pixels8. The cast to the type of d brings a
    // single pixel back from int to 16 bits.
    ForEachPair<true>(w, h, dstStride, srcStride, src, dst, [](auto d, auto s) { return decltype(d)(d ^ s); });
}

void BlockAnd(int w, int h, ptrdiff_t dstStride, ptrdiff_t srcStride, const uint16_t* src, uint16_t* dst) {
    // A source pixel of 0xFFFF leaves the target as it is and 0 clears it; for XOR and OR it is 0
    // that changes nothing.
    ForEachPair<true>(w, h, dstStride, srcStride, src, dst, [](auto d, auto s) { return decltype(d)(d & s); });
}

void BlockOr(int w, int h, ptrdiff_t dstStride, ptrdiff_t srcStride, const uint16_t* src, uint16_t* dst) {
    ForEachPair<true>(w, h, dstStride, srcStride, src, dst, [](auto d, auto s) { return decltype(d)(d | s); });
}

// The choice between source and target is made by mask in the wide loop, so clear and solid pixels
// cost the same.
RZQQV_VECTOR_CLONES
void BlockCopyNonZero(int w, int h, ptrdiff_t dstStride, ptrdiff_t srcStride, const uint16_t* src,
                      uint16_t* dst) {
    ForEachPair<true>(w, h, dstStride, srcStride, src, dst, [](auto d, auto s) { return NonZeroOver(d, s); });
}

RZQQV_VECTOR_CLONES
void BlockBlend(int w, int h, ptrdiff_t dstStride, ptrdiff_t srcStride, const uint16_t* src, uint16_t* dst,
                int level) {
    // Looked up once, so the level is checked and the weights fetched before the rows and not per
    // pixel.
    const BlendMix mix = GetBlendMix(level);
    // The rule is called with the target pixel first, but MixPixel is given the source first;
    // swapping them would exchange the two shares.
    ForEachPair<false>(w, h, dstStride, srcStride, src, dst,
                       [mix](uint16_t d, uint16_t s) { return MixPixel(s, d, mix); });
}

RZQQV_VECTOR_CLONES
void BlockBlendNonZero(int w, int h, ptrdiff_t dstStride, ptrdiff_t srcStride, const uint16_t* src,
                       uint16_t* dst, int level) {
    const BlendMix mix = GetBlendMix(level);
    ForEachPair<false>(w, h, dstStride, srcStride, src, dst,
                [mix](uint16_t d, uint16_t s) { return s ? MixPixel(s, d, mix) : d; });
}

// Only pixels of the key colour mix, so the new pixel's share of each channel is one number for the
// whole block: a pixel costs three multiplications fewer than in the whole blend.
template <bool kSkipZero>
[[gnu::always_inline]] inline void BlendKeyedRows(int w, int h, ptrdiff_t dstStride, ptrdiff_t srcStride,
                                                  const uint16_t* src, uint16_t* dst, BlendMix mix, uint16_t key) {
    // These shares fit in 16 bits: the largest weight is 1845, and 31 * 1845 = 57195.
    const uint16_t r = static_cast<uint16_t>(((key >> 10) & 31) * mix.a);
    const uint16_t g = static_cast<uint16_t>(((key >> 5) & 31) * mix.a);
    const uint16_t b = static_cast<uint16_t>((key & 31) * mix.a);
    const uint16_t old = mix.b;
    // One select per pixel and no branch, so whole rows go through many pixels at a time.
    ForEachPair<false>(w, h, dstStride, srcStride, src, dst, [r, g, b, old, key](uint16_t d, uint16_t s) {
        // The sum stays within 16 bits, as MixesAreExact proves for each level. At level 1 a key
        // channel of 31 over an old 0 gives 31 * 1024 >> 11 = 15.
        const auto mixR = static_cast<uint16_t>(static_cast<uint16_t>(r + ((d >> 10) & 31) * old) >> 11);
        const auto mixG = static_cast<uint16_t>(static_cast<uint16_t>(g + ((d >> 5) & 31) * old) >> 11);
        const auto mixB = static_cast<uint16_t>(static_cast<uint16_t>(b + (d & 31) * old) >> 11);
        const uint16_t cover = (!kSkipZero || s) ? s : d;
        // The key test comes before the zero rule, so with a key of 0 clear source pixels mix even
        // when zeros are to be skipped.
        return s == key ? static_cast<uint16_t>((mixR << 10) | (mixG << 5) | mixB) : cover;
    });
}

RZQQV_VECTOR_CLONES
void BlockBlendKeyed(int w, int h, ptrdiff_t dstStride, ptrdiff_t srcStride, const uint16_t* src, uint16_t* dst,
                     int level, uint16_t key, bool skipZero) {
    // Source pixels of any other colour than the key are copied unmixed. The zero rule is picked
    // here once as a template argument, which keeps that test out of the pixel loop.
    const BlendMix mix = GetBlendMix(level);
    if (skipZero)
        BlendKeyedRows<true>(w, h, dstStride, srcStride, src, dst, mix, key);
    else
        BlendKeyedRows<false>(w, h, dstStride, srcStride, src, dst, mix, key);
}

void BlockCombine(int mode, int w, int h, ptrdiff_t dstStride, ptrdiff_t srcStride, const uint16_t* src,
                  uint16_t* dst, int level) {
    // The level matters to the two blend modes only. A mode without a case here leaves the target
    // untouched.
    switch (mode) {
    case kRasterCopy: BlockCopy(w, h, dstStride, srcStride, src, dst); break;
    case kRasterXor: BlockXor(w, h, dstStride, srcStride, src, dst); break;
    case kRasterAnd: BlockAnd(w, h, dstStride, srcStride, src, dst); break;
    case kRasterOr: BlockOr(w, h, dstStride, srcStride, src, dst); break;
    case kRasterCopyNonZero: BlockCopyNonZero(w, h, dstStride, srcStride, src, dst); break;
    case kRasterBlend: BlockBlend(w, h, dstStride, srcStride, src, dst, level); break;
    case kRasterBlendNonZero: BlockBlendNonZero(w, h, dstStride, srcStride, src, dst, level); break;
    default: break;
    }
}

// ---- Block with one colour -----------------------------------------------------------------------

void BoxFill(int w, int h, uint16_t* first, ptrdiff_t stride, uint32_t colour, int mode) {
    if (w <= 0 || h <= 0) return;
    uint16_t c = static_cast<uint16_t>(colour);
    const bool copies = mode == kRasterCopy || mode == kRasterCopyNonZero;
    // A row copy needs rows that do not overlap, so the stride must be at least the width in
    // either direction. Narrower strides take the loop below.
    if (copies && (stride >= w || stride <= -w)) {
        // One row stored pixel by pixel, the others copied from it: full-screen boxes are filled
        // every frame, and a row copy runs many times faster than a store per pixel.
        for (int x = 0; x < w; ++x) first[x] = c;
        for (int r = 1; r < h; ++r) std::memcpy(RowAt(first, stride, r), first, static_cast<size_t>(w) * 2);
        return;
    }
    for (int r = 0; r < h; ++r) {
        uint16_t* d = RowAt(first, stride, r);
        switch (mode) {
        case kRasterCopy:
        case kRasterCopyNonZero:
            for (int x = 0; x < w; ++x) d[x] = c;
            break;
        case kRasterXor: for (int x = 0; x < w; ++x) d[x] ^= c; break;
        case kRasterAnd: for (int x = 0; x < w; ++x) d[x] &= c; break;
        case kRasterOr: for (int x = 0; x < w; ++x) d[x] |= c; break;
        // Here the colour is an amount, passed in its full 32 bits and not cut to c; Panel::Darken
        // sends its amount this way.
        case kRasterDarken: for (int x = 0; x < w; ++x) d[x] = DarkenPixel(d[x], colour); break;
        default: return;
        }
    }
}

void BoxTint(int w, int h, ptrdiff_t stride, uint16_t colour, uint16_t* first, int level) {
    if (w <= 0 || h <= 0) return;
    const BlendMix mix = GetBlendMix(level);
    for (int r = 0; r < h; ++r) {
        uint16_t* d = RowAt(first, stride, r);
        // The one colour stands where BlockBlend has its source pixel, so a level means the same
        // strength in both.
        for (int x = 0; x < w; ++x) d[x] = MixPixel(colour, d[x], mix);
    }
}

// ---- Patterns, frames, tiles and lines -----------------------------------------------------------

void ExpandPattern16(uint16_t pattern, uint16_t on, uint16_t off, uint16_t out[16]) {
    // The highest bit is the first pixel: 0xF000 gives four entries of on and then twelve of off.
    for (int k = 0; k < 16; ++k) out[k] = (pattern & (0x8000u >> k)) ? on : off;
}

void PlotPixel(uint16_t* p, int mode, uint16_t value) {
    switch (mode) {
    case kRasterCopy: *p = value; break;
    case kRasterXor: *p ^= value; break;
    case kRasterAnd: *p &= value; break;
    case kRasterOr: *p |= value; break;
    case kRasterCopyNonZero:
        // A value of 0 draws nothing in this mode. With an off colour of 0, the gaps of a pattern
        // thus stay see-through here, while kRasterCopy writes them as 0.
        if (value) *p = value;
        break;
    default: break;
    }
}

namespace {

void ExpandedRow(int count, uint16_t* first, int mode, const uint16_t values[16]) {
    // The sixteen values repeat along the row, counted from the first pixel passed in: pixel 16
    // takes value 0 again.
    for (int k = 0; k < count; ++k) PlotPixel(first + k, mode, values[k & 15]);
}

void ExpandedColumn(int count, uint16_t* first, ptrdiff_t stride, int mode, const uint16_t values[16]) {
    for (int k = 0; k < count; ++k) PlotPixel(RowAt(first, stride, k), mode, values[k & 15]);
}

// A range test, so it depends on the order of the mode constants: inserting or moving one changes
// what the pattern, frame, tile and line routines accept.
bool IsPlainMode(int mode) { return mode >= kRasterCopy && mode <= kRasterCopyNonZero; }

}  // namespace

void PatternRow(const Rect& clip, uint16_t* first, int mode, uint16_t on, uint16_t off, uint16_t pattern) {
    // Only the width of clip is used; first must already point at the clip's first pixel.
    if (!IsPlainMode(mode) || clip.w <= 0) return;
    uint16_t values[16];
    ExpandPattern16(pattern, on, off, values);
    ExpandedRow(clip.w, first, mode, values);
}

void PatternColumn(const Rect& clip, uint16_t* first, ptrdiff_t stride, int mode, uint16_t on, uint16_t off,
                   uint16_t pattern) {
    if (!IsPlainMode(mode) || clip.h <= 0) return;
    uint16_t values[16];
    ExpandPattern16(pattern, on, off, values);
    ExpandedColumn(clip.h, first, stride, mode, values);
}

void FrameEdges(const Rect& box, const Rect& clip, uint16_t* first, ptrdiff_t stride, int mode, uint16_t colour,
                uint16_t pattern) {
    if (!IsPlainMode(mode) || clip.w <= 0 || clip.h <= 0) return;
    uint16_t values[16];
    ExpandPattern16(pattern, colour, 0, values);
    // Summed in 64 bits, because x + w can pass the range of 32 bits.
    int64_t clipRight = static_cast<int64_t>(clip.x) + clip.w, boxRight = static_cast<int64_t>(box.x) + box.w;
    int64_t clipBottom = static_cast<int64_t>(clip.y) + clip.h, boxBottom = static_cast<int64_t>(box.y) + box.h;
    // An edge is drawn only where the clip still reaches that side of the box, so a cut box gets
    // no false edge at the cut. A box at x = 10 of width 20 with a clip of 10 to 25 has 25 against
    // 30 on the right and stays open there.
    if (clip.y == box.y) ExpandedRow(clip.w, first, mode, values);
    if (clip.x == box.x) ExpandedColumn(clip.h, first, stride, mode, values);
    if (clipBottom == boxBottom) ExpandedRow(clip.w, RowAt(first, stride, clip.h - 1), mode, values);
    if (clipRight == boxRight) ExpandedColumn(clip.h, first + (clip.w - 1), stride, mode, values);
}

void TileFill(const Rect& block, uint16_t* first, ptrdiff_t stride, int mode, const uint16_t tile[16]) {
    if (!IsPlainMode(mode) || block.w <= 0 || block.h <= 0) return;
    for (int r = 0; r < block.h; ++r) {
        uint16_t* d = RowAt(first, stride, r);
        // The tile is 8 pixels wide and 2 high: even rows use entries 0 to 7, odd rows 8 to 15.
        // Both directions count from the corner of the block passed in.
        const uint16_t* values = tile + (r & 1) * 8;
        for (int x = 0; x < block.w; ++x) PlotPixel(d + x, mode, values[x & 7]);
    }
}

void DrawLineRaster(Point p1, Point p2, const Rect& clip, uint16_t* origin, ptrdiff_t stride, int mode,
                    uint16_t on, uint16_t off, uint16_t pattern) {
    if (!IsPlainMode(mode) || clip.w <= 0 || clip.h <= 0) return;
    uint16_t values[16];
    ExpandPattern16(pattern, on, off, values);
    // Unlike the routines above, this one gets the pixel at (0, 0) of the image, and the points
    // and clip are in image coordinates.
    uint16_t* clipFirst = origin + stride * clip.y + clip.x;
    // Fills the clip's whole height, so the clip must be cut from the line's own bounding box, as
    // Panel::DrawLine does. Otherwise the line would run past its end points. The level line below
    // relies on the same for its width.
    if (p1.x == p2.x) {
        ExpandedColumn(clip.h, clipFirst, stride, mode, values);
        return;
    }
    if (p1.y == p2.y) {
        ExpandedRow(clip.w, clipFirst, mode, values);
        return;
    }
    // A sloped line is walked from end to end and each pixel is tested against the clip. Since k
    // also counts the pixels left out, clipping does not shift the pattern along the line.
    auto plot = [&](int32_t x, int32_t y, int k) {
        if (x < clip.x || y < clip.y || x >= clip.x + clip.w || y >= clip.y + clip.h) return;
        PlotPixel(origin + stride * y + x, mode, values[k & 15]);
    };
    // Taken in 64 bits, as the distance between two 32-bit coordinates can exceed 32 bits.
    int64_t dx = p2.x > p1.x ? int64_t(p2.x) - p1.x : int64_t(p1.x) - p2.x;
    int64_t dy = p2.y > p1.y ? int64_t(p2.y) - p1.y : int64_t(p1.y) - p2.y;
    if (dy < dx) {
        // Always walked left to right, so a line covers the same pixels with the same pattern
        // whichever end is given first. The step must be worked out after this swap.
        if (p2.x < p1.x) std::swap(p1, p2);
        int32_t step = p1.y < p2.y ? 1 : -1;
        // Starting at half the length centres the steps. From (0, 0) to (4, 2) the error starts at
        // 2 and drops by 2 per column; each time it falls below 0, y moves on and 4 is added back,
        // giving y = 0, 0, 1, 1, 2.
        int64_t error = dx / 2;
        int32_t y = p1.y;
        int k = 0;
        // The counter is 64 bits wide, so the loop also ends when p2.x is the largest 32-bit
        // value.
        for (int64_t x = p1.x; x <= p2.x; ++x, ++k) {
            plot(static_cast<int32_t>(x), y, k);
            error -= dy;
            if (error < 0) {
                y += step;
                error += dx;
            }
        }
    } else {
        // Steep lines, and those of exactly 45 degrees, advance by rows and run from top to
        // bottom, so that no row is left without a pixel.
        if (p2.y < p1.y) std::swap(p1, p2);
        int32_t step = p1.x < p2.x ? 1 : -1;
        int64_t error = dy / 2;
        int32_t x = p1.x;
        int k = 0;
        for (int64_t y = p1.y; y <= p2.y; ++y, ++k) {
            plot(x, static_cast<int32_t>(y), k);
            error -= dx;
            if (error < 0) {
                x += step;
                error += dy;
            }
        }
    }
}

// ---- Moving a block ------------------------------------------------------------------------------

void MoveBlock(const Rect& src, Point dst, ptrdiff_t stride, uint16_t* first) {
    if (src.w <= 0 || src.h <= 0) return;
    if (dst.x == src.x && dst.y == src.y) return;
    size_t bytes = static_cast<size_t>(src.w) * 2;
    if (dst.y == src.y) {
        ptrdiff_t shift = static_cast<ptrdiff_t>(dst.x) - src.x;
        for (int r = 0; r < src.h; ++r) {
            uint16_t* row = RowAt(first, stride, r);
            // Old and new places may overlap within the row, which memmove allows and memcpy does
            // not.
            std::memmove(row + shift, row, bytes);
        }
        return;
    }
    // Once the row changes, dst.x is not used: the block keeps its columns. Panel::MoveArea works
    // out the area to repaint by the same rule.
    ptrdiff_t rows = static_cast<ptrdiff_t>(dst.y) - src.y;
    if (rows > 0) {
        // Moving down starts with the last row. Moving three rows down by one from the top would
        // overwrite row 1 with row 0 before row 1 had been moved.
        for (int r = src.h - 1; r >= 0; --r) {
            uint16_t* row = RowAt(first, stride, r);
            std::memmove(row + stride * rows, row, bytes);
        }
    } else {
        // Moving up is the mirror case: the first row goes first, since each write lands on rows
        // already moved or outside the block.
        for (int r = 0; r < src.h; ++r) {
            uint16_t* row = RowAt(first, stride, r);
            std::memmove(row + stride * rows, row, bytes);
        }
    }
}

// ---- Scaling -------------------------------------------------------------------------------------

void StretchBlock(const uint16_t* src, ptrdiff_t srcStride, int sw, int sh, uint16_t* dst, ptrdiff_t dstStride,
                  int dw, int dh) {
    // Besides skipping empty blocks, this keeps dh and dw from being 0 as divisors below.
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    for (int r = 0; r < dh; ++r) {
        // Takes the nearest source row at or above the exact place: 2 rows stretched to 5 are read
        // as 0, 0, 0, 1, 1. As r stays below dh, the index stays below sh, and the 64-bit product
        // cannot overflow.
        const uint16_t* s = RowAt(src, srcStride, static_cast<int>(static_cast<int64_t>(r) * sh / dh));
        uint16_t* d = RowAt(dst, dstStride, r);
        // Columns are picked the same way with no averaging: shrinking 4 columns to 2 keeps
        // columns 0 and 2 and drops the others.
        for (int x = 0; x < dw; ++x) d[x] = s[static_cast<int64_t>(x) * sw / dw];
    }
}
