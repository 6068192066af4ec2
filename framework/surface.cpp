// Drawing surfaces over raw pixel buffers, images with a region of their own, and glyph-by-glyph text.
#include "framework/surface.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "framework/display.h"
#include "framework/raster.h"
#include "platform/platform.h"
#include "platform/sjis.h"

namespace {

// Draws into 8-bit or 16-bit pixel memory supplied by the screen, a widget, an image or the
// caller. A surface takes its memory through SetBuffer, and one without memory ignores drawing.
// Blits trim their rectangle in ClipTarget and then write through Row8 or Row16, so the same code
// serves top-down and bottom-up storage. DibImage adds a region that it creates and frees itself.
// TextPainter turns bytes into glyphs and keeps its cursor and pending lead byte in the surface,
// while the default palette, glyph source and cell size are shared by all surfaces.
uint16_t g_DefaultPalette[256] = {};

// The silks colour ramps: per ramp kind its first index, length and ramp set; per set the first
// index of each colour slot's ramp; the slot of each silks colour; the far pairs by slot.
constexpr uint8_t kSlotColour[13] = {0, 7, 2, 4, 5, 9, 3, 11, 10, 13, 8, 12, 1};
// Kinds may share a base and still differ: 1 and 5 both start at 117 but have other lengths and
// ramp sets.
constexpr uint8_t kRampBase[kRampKindCount] = {123, 117, 193, 184, 109, 117, 1, 101, 2, 202, 221, 230, 129, 146};
// Each entry is the offset of a ramp's last index, not a count. BlitRemapRange includes the end,
// so 5 covers six indexes and 7 covers eight.
constexpr uint8_t kRampLength[kRampKindCount] = {5, 5, 8, 8, 7, 7, 7, 7, 7, 8, 8, 8, 5, 5};
constexpr uint8_t kRampSet[kRampKindCount] = {3, 3, 0, 0, 1, 1, 2, 1, 2, 0, 0, 0, 3, 3};
// Starts within a set lie at least one full ramp apart, 9 indexes in set 0, 8 in sets 1 and 2, 6
// in set 3, so the ramps of two slots never overlap. Keep that spacing when changing a start.
constexpr uint8_t kRampStart[kRampSetCount][kColourSlotCount] = {
    {10, 19, 28, 37, 46, 55, 127, 73, 64, 82, 91, 100, 109, 118},
    {133, 141, 149, 157, 165, 173, 237, 189, 181, 109, 205, 213, 221, 229},
    {16, 24, 32, 40, 48, 56, 120, 72, 64, 80, 88, 96, 104, 112},
    {1, 7, 13, 19, 25, 31, 79, 43, 37, 49, 55, 161, 67, 73},
};
// Each value is the first of two neighbouring indexes. Several slots share a pair, so distinct
// slots can look the same here.
constexpr uint8_t kPairStart[kColourSlotCount] = {192, 200, 194, 196, 192, 200, 192, 194, 200, 196, 196, 198, 198, 194};

// Silks colours and brackets come from records, other players' horses and replays among them: a
// slot outside the tables draws nothing rather than a colour read from beyond them.
bool IsSlot(int slot) { return slot >= 0 && slot < kColourSlotCount; }
bool IsRampKind(int kind) { return kind >= 0 && kind < kRampKindCount; }

// The sums are made in 64 bits, so a large position plus a size cannot wrap round and pass the
// test. An empty inner rectangle is never inside.
bool SurfaceRectInside(const Rect& inner, const Rect& outer) {
    return inner.w > 0 && inner.h > 0 && inner.x >= outer.x && inner.y >= outer.y &&
           static_cast<int64_t>(inner.x) + inner.w <= static_cast<int64_t>(outer.x) + outer.w &&
           static_cast<int64_t>(inner.y) + inner.h <= static_cast<int64_t>(outer.y) + outer.h;
}

}  // namespace

// The 256 entries are copied, so the caller's table need not outlive the call. A null pointer
// turns the whole palette to zero.
void SetDefaultPalette(const uint16_t* colours256) {
    if (colours256)
        std::memcpy(g_DefaultPalette, colours256, sizeof g_DefaultPalette);
    else
        std::memset(g_DefaultPalette, 0, sizeof g_DefaultPalette);
}

const uint16_t* GetDefaultPalette() { return g_DefaultPalette; }

// An unknown colour becomes slot 0, so the result can index the slot tables without a further
// test.
int GetRemapColour(int colour) { return colour >= 0 && colour < 13 ? kSlotColour[colour] : 0; }
int GetRampSet(int kind) { return IsRampKind(kind) ? kRampSet[kind] : 0; }
int GetRampBase(int kind) { return IsRampKind(kind) ? kRampBase[kind] : 0; }
int GetRampLength(int kind) { return IsRampKind(kind) ? kRampLength[kind] : 0; }
// An unknown set or slot gives -1, where the getters above fall back to 0.
int GetRampStart(int set, int slot) {
    return set >= 0 && set < kRampSetCount && IsSlot(slot) ? kRampStart[set][slot] : -1;
}
int GetSilkPairStart(int slot) { return IsSlot(slot) ? kPairStart[slot] : -1; }

// ---- Set-up --------------------------------------------------------------------------------------

void Surface16::SetBuffer(int32_t w, int32_t h, int newKind, uint8_t* topRow, ptrdiff_t rowStep) {
    g_Display.NotePixelWrite();
    // Any unusable argument yields the same empty state, with null memory and zero size.
    // ClipTarget and WhollyInside test top_, which is what makes later drawing do nothing.
    if (!topRow || w <= 0 || h <= 0 || newKind < kIndexed8 || newKind > kImage) {
        newKind = kNoBuffer;
        topRow = nullptr;
        w = h = 0;
    }
    size = Point{w, h};
    kind = newKind;
    top_ = topRow;
    rowStep_ = rowStep;
    // Clip and text area go back to the whole buffer, so a caller that wants narrower ones must
    // set them after this call.
    clip = Rect{0, 0, w, h};
    textOrigin = Point{0, 0};
    textRight = w;
    textBottom = h;
}

// Reports the whole clip area, not just the pixels touched. The drawing methods here do not call
// it themselves.
void Surface16::MarkDirty() { g_Display.InvalidateArea(clip.x, clip.y, clip.w, clip.h); }

void Surface16::InitOnScreen(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!g_Display.HasBackBuffer()) {
        SetBuffer(0, 0, kNoBuffer, nullptr, 0);
    } else {
        SetBuffer(g_Display.width, g_Display.height, kScreen, reinterpret_cast<uint8_t*>(g_Display.BackPixel(0, 0)),
                  g_Display.BackStride());
    }
    // These must follow SetBuffer, which resets them. The clip is stored as given even if it
    // leaves the screen, because ClipTarget cuts it to the surface size. textRight and textBottom
    // are measured from textOrigin, hence w and h rather than x + w and y + h.
    clip = Rect{x, y, w, h};
    textOrigin = Point{x, y};
    textRight = w;
    textBottom = h;
}

void Surface16::Init(int32_t w, int32_t h, int newKind, void* pixels) {
    uint8_t* base = static_cast<uint8_t*>(pixels);
    if (!base || w <= 0 || h <= 0) {
        SetBuffer(0, 0, kNoBuffer, nullptr, 0);
        return;
    }
    switch (newKind) {
    case kIndexed8: SetBuffer(w, h, newKind, base, w); break;
    case kTopDown16: SetBuffer(w, h, newKind, base, w); break;
    case kBottomUp16:
    case kScreen:
    case kImage: {
        // The top row is the last one in memory. With w = 4 and h = 3 it starts at pixel 8, and a
        // step of -4 leads to the rows below it at 4 and 0.
        uint16_t* top = reinterpret_cast<uint16_t*>(base) + static_cast<ptrdiff_t>(h - 1) * w;
        SetBuffer(w, h, newKind, reinterpret_cast<uint8_t*>(top), -static_cast<ptrdiff_t>(w));
        break;
    }
    default: SetBuffer(0, 0, kNoBuffer, nullptr, 0); break;
    }
}

void Surface16::InitOnWidget(Widget* widget) {
    if (!widget || !widget->region.pixels) {
        SetBuffer(0, 0, kNoBuffer, nullptr, 0);
        return;
    }
    const DisplayRegion& r = widget->region;
    // The surface only borrows the region's pixels, so it must be set up again if they are
    // replaced. The row direction ends up in the start address and the sign of the step.
    uint16_t* top = ImagePixel(r.pixels, r.imageW, r.imageH, r.rowDirection, 0, 0);
    SetBuffer(r.imageW, r.imageH, kBottomUp16, reinterpret_cast<uint8_t*>(top), ImageStride(r.imageW, r.rowDirection));
}

// Only the pointer is kept, so the table must live as long as the surface draws with it. Null goes
// back to the default palette.
void Surface16::SetPalette(const uint16_t* table) { palette_ = table; }

const uint16_t* Surface16::Palette() const { return palette_ ? palette_ : g_DefaultPalette; }

// Checks neither size nor clip, so x and y must lie on the surface. The result points to a byte or
// a 16-bit pixel depending on kind.
void* Surface16::PixelAt(int32_t x, int32_t y) const {
    // The caller may write through the address.
    g_Display.NotePixelWrite();
    if (!top_) return nullptr;
    if (kind == kIndexed8) return Row8(y) + x;
    return Row16(y) + x;
}

// Every clipped write starts here (a surface may lie on the back buffer or on a widget's image).
bool Surface16::ClipTarget(int32_t& x, int32_t& y, int32_t& w, int32_t& h, int32_t& sx, int32_t& sy) const {
    g_Display.NotePixelWrite();
    if (!top_ || w <= 0 || h <= 0) return false;
    Rect area = IntersectRects(clip, Rect{0, 0, size.x, size.y});
    Rect r = IntersectRects(Rect{x, y, w, h}, area);
    if (r.IsEmpty()) return false;
    // What was cut off at the left and top is skipped in the source too, which keeps the picture
    // in place. With x = -3 and w = 10 on an area starting at 0, x becomes 0, w becomes 7 and sx
    // is 3.
    sx = r.x - x;
    sy = r.y - y;
    x = r.x;
    y = r.y;
    w = r.w;
    h = r.h;
    return true;
}

// put gets surface coordinates instead of a pixel reference, because the target may hold bytes or
// 16-bit pixels. The source row is found with stride, which may be larger than w.
template <typename Put>
void Surface16::Walk8(int32_t x, int32_t y, int32_t w, int32_t h, int32_t stride, const uint8_t* source, Put put) {
    int32_t sx = 0, sy = 0;
    if (!source || !ClipTarget(x, y, w, h, sx, sy)) return;
    for (int32_t r = 0; r < h; ++r) {
        const uint8_t* s = source + static_cast<ptrdiff_t>(sy + r) * stride + sx;
        for (int32_t c = 0; c < w; ++c) put(x + c, y + r, s[c]);
    }
}

// rowZero is the source row for the top of the untrimmed rectangle. step counts pixels and may be
// negative, which is how a flipped source is read without a second loop.
template <typename Put>
void Surface16::Walk16(int32_t x, int32_t y, int32_t w, int32_t h, const uint16_t* rowZero, ptrdiff_t step,
                       Put put) {
    int32_t sx = 0, sy = 0;
    if (!rowZero || !Is16Bit() || !ClipTarget(x, y, w, h, sx, sy)) return;
    for (int32_t r = 0; r < h; ++r) {
        const uint16_t* s = rowZero + static_cast<ptrdiff_t>(sy + r) * step + sx;
        uint16_t* d = Row16(y + r) + x;
        for (int32_t c = 0; c < w; ++c) put(d[c], s[c]);
    }
}

// ---- Fills, shades and rows ----------------------------------------------------------------------

void Surface16::ClearRect(int32_t x, int32_t y, int32_t w, int32_t h) { FillRect(x, y, w, h, 0); }

void Surface16::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour) {
    int32_t sx = 0, sy = 0;
    if (!ClipTarget(x, y, w, h, sx, sy)) return;
    for (int32_t r = 0; r < h; ++r) {
        // An 8-bit surface takes the low byte of colour as a palette index.
        if (kind == kIndexed8)
            std::memset(Row8(y + r) + x, colour & 0xFF, static_cast<size_t>(w));
        else
            std::fill_n(Row16(y + r) + x, w, colour);
    }
}

// level is the weight of colour in sixteenths: 16 or more fills outright, 0 or less leaves the
// pixels alone.
void Surface16::ShadeRect(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour, int level) {
    if (!Is16Bit()) return;
    if (level >= 16) {
        FillRect(x, y, w, h, colour);
        return;
    }
    if (level <= 0) return;
    int32_t sx = 0, sy = 0;
    if (!ClipTarget(x, y, w, h, sx, sy)) return;
    // The colour's parts pair with the pixel's channels crosswise: red with bits 0-4, green with
    // bits 10-14, blue with bits 5-9. Callers tint with 0x001F expecting red.
    uint32_t cr = colour & 31u, cg = (colour >> 10) & 31u, cb = (colour >> 5) & 31u;
    // The two weights add up to 16, so no channel can pass 31 after the division. With colour
    // 0x001F at level 8 over black, nr is 31 * 8 / 16 = 15 and the pixel becomes 0x3C00.
    uint32_t keep = 16u - static_cast<uint32_t>(level), mix = static_cast<uint32_t>(level);
    for (int32_t r = 0; r < h; ++r) {
        uint16_t* d = Row16(y + r) + x;
        for (int32_t c = 0; c < w; ++c) {
            uint32_t p = d[c];
            uint32_t nr = (((p >> 10) & 31u) * keep + cr * mix) / 16;
            uint32_t ng = (((p >> 5) & 31u) * keep + cg * mix) / 16;
            uint32_t nb = ((p & 31u) * keep + cb * mix) / 16;
            d[c] = static_cast<uint16_t>((nr << 10) | (ng << 5) | nb);
        }
    }
}

// All or nothing, unlike ClipTarget: a rectangle that sticks out by one pixel is refused. Callers
// can therefore count mask and mesh positions from the given corner.
bool Surface16::WhollyInside(int32_t x, int32_t y, int32_t w, int32_t h) const {
    g_Display.NotePixelWrite();
    return top_ && SurfaceRectInside(Rect{x, y, w, h}, IntersectRects(clip, Rect{0, 0, size.x, size.y}));
}

void Surface16::BlendRect(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour, const uint8_t* mask) {
    if (!Is16Bit() || !WhollyInside(x, y, w, h)) return;
    for (int32_t r = 0; r < h; ++r) {
        uint16_t* d = Row16(y + r) + x;
        for (int32_t c = 0; c < w; ++c) {
            // The mask holds w bytes a row with no padding. A zero byte keeps the pixel, and a
            // null mask blends them all.
            if (mask && !mask[static_cast<ptrdiff_t>(r) * w + c]) continue;
            // Each channel halved and summed, rounding down: the shared bits plus half the others.
            uint16_t p = d[c];
            // 0x7BDE clears the lowest bit of each channel, so the shift cannot spill into the
            // channel below. White 0x7FFF with colour 0 gives 0x3DEF, which is 15 in each channel.
            d[c] = static_cast<uint16_t>((p & colour) + (((p ^ colour) & 0x7BDE) >> 1));
        }
    }
}

void Surface16::DarkenMesh(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!Is16Bit() || !WhollyInside(x, y, w, h)) return;
    for (int32_t r = 0; r < h; ++r) {
        uint16_t* d = Row16(y + r) + x;
        // Starting at r & 1 moves odd rows over by one, which blackens every other pixel like a
        // chessboard. The pattern hangs on the rectangle's corner, not on the surface's.
        for (int32_t c = r & 1; c < w; c += 2) d[c] = 0;
    }
}

// Moves rows over the full surface width and pays no heed to clip. If either range leaves the
// surface, nothing is moved at all.
void Surface16::CopyRows(int32_t from, int32_t count, int32_t to) {
    g_Display.NotePixelWrite();
    if (!top_ || count <= 0 || from == to || from < 0 || to < 0) return;
    if (static_cast<int64_t>(from) + count > size.y || static_cast<int64_t>(to) + count > size.y) return;
    size_t bytes = static_cast<size_t>(size.x) * (kind == kIndexed8 ? 1 : 2);
    auto row = [this](int32_t y) -> uint8_t* {
        return kind == kIndexed8 ? Row8(y) : reinterpret_cast<uint8_t*>(Row16(y));
    };
    // When the rows move down, the last goes first so that none is overwritten before it is read.
    // Moving rows 0 to 2 down by one copies 2 to 3, 1 to 2, then 0 to 1. Moving up needs the
    // opposite order.
    if (to > from) {
        for (int32_t i = count - 1; i >= 0; --i) std::memmove(row(to + i), row(from + i), bytes);
    } else {
        for (int32_t i = 0; i < count; ++i) std::memmove(row(to + i), row(from + i), bytes);
    }
}

// ---- Blits ---------------------------------------------------------------------------------------

void Surface16::Blit8(int32_t x, int32_t y, int32_t w, int32_t h, int32_t stride, const uint8_t* source) {
    const uint16_t* pal = Palette();
    if (kind == kIndexed8)
        Walk8(x, y, w, h, stride, source, [this](int32_t tx, int32_t ty, uint8_t g) { Row8(ty)[tx] = g; });
    else if (Is16Bit())
        Walk8(x, y, w, h, stride, source, [this, pal](int32_t tx, int32_t ty, uint8_t g) { Row16(ty)[tx] = pal[g]; });
}

// Differs from Blit8 in that index 0 is transparent and leaves the target pixel as it was.
void Surface16::BlitPaletted(int32_t x, int32_t y, int32_t w, int32_t h, int32_t stride, const uint8_t* source) {
    const uint16_t* pal = Palette();
    if (kind == kIndexed8)
        Walk8(x, y, w, h, stride, source, [this](int32_t tx, int32_t ty, uint8_t g) {
            if (g) Row8(ty)[tx] = g;
        });
    else if (Is16Bit())
        Walk8(x, y, w, h, stride, source, [this, pal](int32_t tx, int32_t ty, uint8_t g) {
            if (g) Row16(ty)[tx] = pal[g];
        });
}

void Surface16::CopyRows16(int32_t x, int32_t y, int32_t w, int32_t h, const uint16_t* rowZero, ptrdiff_t step) {
    int32_t sx = 0, sy = 0;
    if (!rowZero || !Is16Bit() || !ClipTarget(x, y, w, h, sx, sy)) return;
    const size_t bytes = static_cast<size_t>(w) * sizeof(uint16_t);
    for (int32_t r = 0; r < h; ++r) {
        const uint16_t* s = rowZero + static_cast<ptrdiff_t>(sy + r) * step + sx;
        uint16_t* d = Row16(y + r) + x;
        // A row that overlaps its own source (a blit within one image) is copied pixel by pixel
        // from the left, as it always was; any other row in one block copy.
        const uintptr_t from = reinterpret_cast<uintptr_t>(s), to = reinterpret_cast<uintptr_t>(d);
        // memcpy is only defined for separate areas, so the two byte ranges must be shown not to
        // touch. Rows that merely meet end to end still count as separate.
        if (to + bytes <= from || from + bytes <= to) {
            std::memcpy(d, s, bytes);
        } else {
            for (int32_t c = 0; c < w; ++c) d[c] = s[c];
        }
    }
}

void Surface16::Blit16(int32_t x, int32_t y, int32_t w, int32_t h, int32_t stride, const uint16_t* source) {
    CopyRows16(x, y, w, h, source, stride);
}

void Surface16::Blit16Flipped(int32_t x, int32_t y, int32_t w, int32_t h, int32_t stride, const uint16_t* source) {
    if (!source || h <= 0) return;
    // Starts at the source's last stored row and steps backwards. h here is the full height before
    // clipping, so a cut at the top skips the right rows.
    const uint16_t* top = source + static_cast<ptrdiff_t>(h - 1) * stride;
    CopyRows16(x, y, w, h, top, -static_cast<ptrdiff_t>(stride));
}

// Three source values are transparent: zero, full green (0x03E0) and full red with blue (0x7C1F).
void Surface16::BlitKeyed16(int32_t x, int32_t y, int32_t w, int32_t h, int32_t stride, const uint16_t* source) {
    Walk16(x, y, w, h, source, stride, [](uint16_t& d, uint16_t s) {
        if (s != 0x0000 && s != 0x03E0 && s != 0x7C1F) d = s;
    });
}

// Only zero is transparent here, so 0x03E0 and 0x7C1F are drawn, unlike in BlitKeyed16.
void Surface16::BlitKeyed16Flipped(int32_t x, int32_t y, int32_t w, int32_t h, int32_t stride,
                                   const uint16_t* source) {
    if (!source || h <= 0) return;
    const uint16_t* top = source + static_cast<ptrdiff_t>(h - 1) * stride;
    Walk16(x, y, w, h, top, -static_cast<ptrdiff_t>(stride), [](uint16_t& d, uint16_t s) {
        if (s) d = s;
    });
}

void Surface16::BlitRemapRange(int32_t x, int32_t y, int32_t w, int32_t h, int32_t stride, const uint8_t* source,
                               uint8_t rangeStart, uint8_t newStart, uint8_t length) {
    const uint16_t* pal = Palette();
    // The end is inclusive, so length + 1 indexes are moved. It is kept in a byte: if the sum
    // passes 255 it wraps below rangeStart and no index is remapped.
    uint8_t rangeEnd = static_cast<uint8_t>(rangeStart + length);
    auto remap = [=](uint8_t g) -> uint8_t {
        if (g >= rangeStart && g <= rangeEnd) return static_cast<uint8_t>(g + newStart - rangeStart);
        return g;
    };
    if (kind == kIndexed8)
        Walk8(x, y, w, h, stride, source, [this, remap](int32_t tx, int32_t ty, uint8_t g) {
            // Transparency is decided on the source index before remapping, so 0 stays transparent
            // whatever the range.
            if (g) Row8(ty)[tx] = remap(g);
        });
    else if (Is16Bit())
        Walk8(x, y, w, h, stride, source, [this, remap, pal](int32_t tx, int32_t ty, uint8_t g) {
            if (g) Row16(ty)[tx] = pal[remap(g)];
        });
}

void Surface16::BlitRamped(int32_t x, int32_t y, int32_t w, int32_t h, int32_t stride, const uint8_t* source,
                           int kind, int colour) {
    if (!IsRampKind(kind)) return;
    // Kinds 0 to 7 take a silks colour, which is turned into a slot and falls back to slot 0 when
    // unknown. Higher kinds take the slot directly, and a bad one draws nothing.
    int slot = kind <= 7 ? GetRemapColour(colour) : colour;
    if (!IsSlot(slot)) return;
    // Kind 0 with colour 1 goes to slot 7, whose ramp in set 3 starts at 43. Source indexes 123 to
    // 128 then become 43 to 48.
    BlitRemapRange(x, y, w, h, stride, source, kRampBase[kind], kRampStart[kRampSet[kind]][slot], kRampLength[kind]);
}

void Surface16::BlitSilks(int32_t x, int32_t y, int32_t w, int32_t h, int32_t stride, const uint8_t* source,
                          int colour1, int colour2, int bracket) {
    if (!Is16Bit() || !IsSlot(bracket)) return;
    const uint16_t* pal = Palette();
    // The bracket indexes the table directly and so had to pass IsSlot first. The two colours go
    // through GetRemapColour, whose results are valid slots.
    const unsigned starts[3] = {kPairStart[bracket], kPairStart[GetRemapColour(colour1)],
                                kPairStart[GetRemapColour(colour2)]};
    Walk8(x, y, w, h, stride, source, [=, this](int32_t tx, int32_t ty, uint8_t g) {
        if (!g) return;
        unsigned index = g;
        // Six source indexes form three pairs, for bracket, colour1 and colour2 in that order.
        // Halving the offset picks the pair, and the low bit of the source index picks the shade
        // within it.
        if (g >= kSilkPairFirst && g < kSilkPairFirst + 6) index = starts[(g - kSilkPairFirst) / 2] + (g & 1u);
        Row16(ty)[tx] = pal[index & 0xFF];
    });
}

void Surface16::BlitSilksNear(int32_t x, int32_t y, int32_t w, int32_t h, int32_t stride, const uint8_t* source,
                              int colour1, int colour2, int bracket) {
    if (!Is16Bit() || !IsSlot(bracket)) return;
    const uint16_t* pal = Palette();
    // Ramp kinds 4, 5 and 7 of set 1, each eight indexes long.
    const unsigned from[3] = {kRampBase[4], kRampBase[5], kRampBase[7]};
    // This order must match from: kind 4 shows colour1, kind 5 colour2 and kind 7 the bracket.
    // With bracket 0, source indexes 101 to 108 become 133 to 140.
    const unsigned to[3] = {kRampStart[1][GetRemapColour(colour1)], kRampStart[1][GetRemapColour(colour2)],
                            kRampStart[1][bracket]};
    Walk8(x, y, w, h, stride, source, [=, this](int32_t tx, int32_t ty, uint8_t g) {
        if (!g) return;
        unsigned index = g;
        for (int k = 0; k < 3; ++k)
            if (g >= from[k] && g < from[k] + 8) {
                index = to[k] + (g - from[k]);
                break;
            }
        Row16(ty)[tx] = pal[index & 0xFF];
    });
}

// Draws a glyph whole or not at all, and tests it against the surface size rather than clip. Mode
// 0 also paints the background, 1 paints the shadow, 4 the plain glyph and 5 its outline; other
// modes draw nothing.
void Surface16::DrawGlyphBits(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* bits) {
    g_Display.NotePixelWrite();
    if (!bits || !Is16Bit() || w <= 0 || h <= 0) return;
    // The shadow lies one pixel right and down, the outline one pixel all round: the whole drawn
    // area must lie on the surface.
    Rect need{x, y, w, h};
    if (textMode == 1)
        need = Rect{x, y, w + 1, h + 1};
    else if (textMode == 5)
        need = Rect{x - 1, y - 1, w + 2, h + 2};
    else if (textMode != 0 && textMode != 4)
        return;
    if (!SurfaceRectInside(need, Rect{0, 0, size.x, size.y})) return;
    size_t rowBytes = (static_cast<size_t>(w) + 7) / 8;
    // Rows are padded to whole bytes with the leftmost pixel in the top bit. A 12-pixel row takes
    // 2 bytes, and column 9 is bit 0x40 of the second.
    auto bit = [&](int32_t r, int32_t c) { return (bits[r * rowBytes + c / 8] & (0x80 >> (c & 7))) != 0; };
    for (int32_t r = 0; r < h; ++r) {
        for (int32_t c = 0; c < w; ++c) {
            bool on = bit(r, c);
            switch (textMode) {
            case 0: Row16(y + r)[x + c] = on ? foreground : background; break;
            case 1:
                if (on) Row16(y + r + 1)[x + c + 1] = foreground;
                break;
            case 4:
                if (on) Row16(y + r)[x + c] = foreground;
                break;
            case 5:
                // Paints the eight neighbours of each set pixel, which also covers parts of the
                // glyph itself. The glyph must therefore be drawn over the outline afterwards.
                if (!on) break;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (dx || dy) Row16(y + r + dy)[x + c + dx] = foreground;
                break;
            default: break;
            }
        }
    }
}

// ---- DibImage ------------------------------------------------------------------------------------

DibImage::~DibImage() { FreeRegion(); }

// Refuses to replace an existing region, so call FreeRegion first to change the size. Returns 1
// only when the surface is ready to draw on.
int DibImage::CreateRegion(int32_t w, int32_t h, int clear) {
    if (region_.pixels || w <= 0 || h <= 0) return 0;
    g_Display.AddRegion(&region_, nullptr, w, h);
    if (!region_.pixels) {
        // AddRegion may have left an entry without pixels, so it is released before failure is
        // reported.
        g_Display.ReleaseRegion(&region_);
        return 0;
    }
    uint16_t* top = ImagePixel(region_.pixels, w, h, region_.rowDirection, 0, 0);
    SetBuffer(w, h, kImage, reinterpret_cast<uint8_t*>(top), ImageStride(w, region_.rowDirection));
    if (clear) std::fill_n(region_.pixels, static_cast<size_t>(w) * h, uint16_t{0});
    return 1;
}

void DibImage::FreeRegion() {
    g_Display.ReleaseRegion(&region_);
    // Without this the surface would still point into the released pixels.
    SetBuffer(0, 0, kNoBuffer, nullptr, 0);
}

void DibImage::CaptureScreen(const Rect& rect) {
    if (!g_Display.HasBackBuffer()) return;
    // The image gets the size of the visible part, so it may be smaller than rect. If nothing is
    // visible, the picture held so far is kept.
    Rect r = IntersectRects(rect, Rect{0, 0, g_Display.width, g_Display.height});
    if (r.IsEmpty()) return;
    // CreateRegion fails while a region exists, so the old one must go first. If the new one
    // cannot be made, the image is left empty.
    FreeRegion();
    if (!CreateRegion(r.w, r.h, 0)) return;
    BlockCopy(r.w, r.h, rowStep_, g_Display.BackStride(), g_Display.ReadBackPixel(r.x, r.y), Row16(0));
}

void DibImage::DrawTo(Surface16& surface, int32_t x, int32_t y, int32_t w, int32_t h, int mode) {
    if (!HasRegion() || (mode != kRasterCopy && mode != kRasterCopyNonZero)) return;
    const uint16_t* image = region_.pixels;   // bottom-up, as stored
    int32_t iw = size.x, ih = size.y;
    std::unique_ptr<uint16_t[]> scaled;
    // Equal size draws straight from the region. Any other size is scaled in full first, even if
    // the target's clip shows only a part of it.
    if (w != iw || h != ih) {
        if (w <= 0 || h <= 0) return;
        scaled.reset(new (std::nothrow) uint16_t[static_cast<size_t>(w) * static_cast<size_t>(h)]);
        if (!scaled) return;
        // Scale into a bottom-up block of its own, so both paths draw the same way.
        StretchBlock(Row16(0), rowStep_, iw, ih, scaled.get() + static_cast<ptrdiff_t>(h - 1) * w,
                     -static_cast<ptrdiff_t>(w), w, h);
        image = scaled.get();
        iw = w;
        ih = h;
    }
    // The copy mode draws every pixel, while the other leaves the target alone where the image is
    // zero.
    if (mode == kRasterCopy)
        surface.Blit16Flipped(x, y, iw, ih, iw, image);
    else
        surface.BlitKeyed16Flipped(x, y, iw, ih, iw, image);
}

void DibImage::DrawScaled(int32_t x, int32_t y, int32_t w, int32_t h, int mode) {
    if (!g_Display.HasBackBuffer()) return;
    Rect r = IntersectRects(Rect{x, y, w, h}, Rect{0, 0, g_Display.width, g_Display.height});
    if (r.IsEmpty()) return;
    Surface16 screen;
    screen.InitOnScreen(r.x, r.y, r.w, r.h);
    // The clip is the visible part, but the full rectangle is passed on. Passing the cut one would
    // squeeze the whole image into it instead of cutting it off.
    DrawTo(screen, x, y, w, h, mode);
}

// ---- TextPainter ---------------------------------------------------------------------------------

namespace {

int32_t g_PainterCellWidth = 16;
int32_t g_PainterCellHeight = 16;

bool RenderWithPlatform(unsigned code, PainterGlyph& out) {
    plat::Glyphs* glyphs = plat::Get().glyphs;
    if (!glyphs) return false;
    // Codes above 0xFF are two-byte characters and take a full cell, others half a cell. PutChar
    // advances by the same widths.
    int32_t cellW = code > 0xFF ? g_PainterCellWidth : g_PainterCellWidth / 2;
    plat::GlyphBitmap bmp;
    if (!glyphs->Render(plat::GlyphFace::Gothic, cellW, g_PainterCellHeight, code, bmp)) return false;
    // The platform bitmap has one byte per pixel. Its size is checked before the loop below reads
    // width * height bytes from it.
    if (bmp.width <= 0 || bmp.height <= 0 ||
        bmp.bits.size() < static_cast<size_t>(bmp.width) * static_cast<size_t>(bmp.height))
        return false;
    out.w = bmp.width;
    out.h = bmp.height;
    size_t rowBytes = (static_cast<size_t>(bmp.width) + 7) / 8;
    // The row is zeroed first because the loop only sets bits. Packing follows what DrawGlyphBits
    // reads, with the top bit leftmost.
    out.bits.assign(rowBytes * bmp.height, 0);
    for (int r = 0; r < bmp.height; ++r)
        for (int c = 0; c < bmp.width; ++c)
            if (bmp.bits[static_cast<size_t>(r) * bmp.width + c]) out.bits[r * rowBytes + c / 8] |= 0x80 >> (c & 7);
    return true;
}

TextPainter::GlyphFetch g_PainterFetch = RenderWithPlatform;

// Returns to the left edge of the text area, not to the x where the string began. With the default
// cell a line is 16 + 4 = 20 pixels high.
void NewLine(Surface16& s) {
    s.textCursor.x = 0;
    int32_t next = s.textCursor.y + g_PainterCellHeight + 4;
    // At the bottom of the text area y stays put, so further text goes on the same last line.
    if (next < s.textBottom) s.textCursor.y = next;
}

}  // namespace

// Applies to every surface, since the source and cell size are global. A null fetch brings back
// the platform renderer, but the cell size is still taken from the arguments.
void TextPainter::SetGlyphSource(GlyphFetch fetch, int32_t cellWidth, int32_t cellHeight) {
    g_PainterFetch = fetch ? fetch : RenderWithPlatform;
    g_PainterCellWidth = cellWidth;
    g_PainterCellHeight = cellHeight;
}

int32_t TextPainter::CellWidth() { return g_PainterCellWidth; }
int32_t TextPainter::CellHeight() { return g_PainterCellHeight; }

void TextPainter::DrawGlyphAt(Surface16& s, int32_t x, int32_t y, unsigned code) {
    PainterGlyph glyph;
    if (!g_PainterFetch(code, glyph) || glyph.w <= 0 || glyph.h <= 0) return;
    size_t need = (static_cast<size_t>(glyph.w) + 7) / 8 * static_cast<size_t>(glyph.h);
    // DrawGlyphBits gets a bare pointer and cannot check its length, so a fetch that returns too
    // few bytes is turned away here.
    if (glyph.bits.size() < need) return;
    s.DrawGlyphBits(x + s.textOrigin.x, y + s.textOrigin.y, glyph.w, glyph.h, glyph.bits.data());
}

void TextPainter::PutChar(Surface16& s, uint8_t byte) {
    unsigned code = byte;
    bool wide = false;
    // This comes before the lead-byte test because a trail byte can have a lead byte's value. The
    // lead waits in the surface, so both halves may arrive in separate calls: 0x88 then 0x9F gives
    // code 0x889F.
    if (s.pendingLead) {
        code = (static_cast<unsigned>(s.pendingLead) << 8) | byte;
        s.pendingLead = 0;
        wide = true;
    } else if (plat::IsSjisLeadByte(byte)) {
        s.pendingLead = byte;
        return;
    }
    if (!wide && byte == '\n') {
        NewLine(s);
        return;
    }
    int32_t advance = wide ? g_PainterCellWidth : g_PainterCellWidth / 2;
    // Wraps before drawing, so a character never straddles textRight. The cursor is relative to
    // textOrigin, which DrawGlyphAt adds.
    if (s.textCursor.x + advance > s.textRight) NewLine(s);
    DrawGlyphAt(s, s.textCursor.x, s.textCursor.y, code);
    // The cursor moves on even if no glyph could be drawn, so a missing character leaves a gap.
    s.textCursor.x += advance;
}

void TextPainter::DrawString(Surface16& s, const char* text) {
    if (!text) return;
    for (const char* p = text; *p; ++p) PutChar(s, static_cast<uint8_t>(*p));
}

void TextPainter::DrawStringAt(Surface16& s, int32_t x, int32_t y, const char* text) {
    // The position is relative to textOrigin and applies to the first line; a line break goes back
    // to x = 0.
    s.textCursor = Point{x, y};
    DrawString(s, text);
}

void TextPainter::DrawOutlined(Surface16& s, int32_t x, int32_t y, const char* text, uint16_t colour,
                               uint16_t outlineColour) {
    if (!text) return;
    int64_t length = static_cast<int64_t>(std::strlen(text));
    // Each byte counts as half a cell, which also fits two-byte characters: four bytes take 32
    // pixels with the default cell. x must be above 0 because the outline reaches one pixel to the
    // left. The length is 64-bit, so the product cannot overflow.
    if (!(x > 0 && y >= 0 && x + length * (g_PainterCellWidth / 2) < s.size.x && y + g_PainterCellHeight < s.size.y))
        return;
    s.textMode = 5;
    s.foreground = outlineColour;
    DrawStringAt(s, x, y, text);
    // The face is drawn second, over the parts of it that the outline covered. Mode and foreground
    // stay at these values after the call.
    s.textMode = 4;
    s.foreground = colour;
    DrawStringAt(s, x, y, text);
}

void TextPainter::DrawShadowed(Surface16& s, int32_t x, int32_t y, const char* text, uint16_t colour,
                               uint16_t shadowColour) {
    if (!text) return;
    int64_t length = static_cast<int64_t>(std::strlen(text));
    // The strict comparison leaves a spare pixel at the right and bottom for the shadow's offset.
    // x may be 0 here, as nothing is drawn to the left.
    if (!(x >= 0 && y >= 0 && x + length * (g_PainterCellWidth / 2) < s.size.x && y + g_PainterCellHeight < s.size.y))
        return;
    s.textMode = 1;
    s.foreground = shadowColour;
    DrawStringAt(s, x, y, text);
    // The shadow is already down, so the text covers it where they overlap. DrawStringAt sets the
    // cursor again, which puts both passes at the same start.
    s.textMode = 4;
    s.foreground = colour;
    DrawStringAt(s, x, y, text);
}
