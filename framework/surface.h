// Drawing surfaces over raw pixel buffers (the back buffer, a widget's image, a picture buffer or an
// image region): fills, shades, row copies, paletted, keyed and silk-recolouring blits, images that
// capture the screen, and text drawn glyph by glyph.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/geometry.h"
#include "framework/widget.h"

// The program-wide colour table that 8-bit sources use unless a surface sets its own (copied).
void SetDefaultPalette(const uint16_t* colours256);
const uint16_t* GetDefaultPalette();

// ---- Silks colour ramps --------------------------------------------------------------------------
// Sprite pictures reserve 14 ramp kinds of consecutive palette indexes for the silks. Ramp kind k
// covers the indexes base .. base + length; drawing moves it to the ramp of a colour slot 0-13 in
// the kind's ramp set (four sets of 14 ramp starts). Silks colours 0-12 reach their slot through
// GetRemapColour; brackets 0-7 are slots 0-7.
constexpr int kRampKindCount = 14;
constexpr int kColourSlotCount = 14;
constexpr int kRampSetCount = 4;
// The colour slot of silks colour 0-12; 0 for any other value.
int GetRemapColour(int colour);
// The ramp set of a kind; 0 for a kind outside 0-13.
int GetRampSet(int kind);
// First index and length (the ramp holds length + 1 indexes) of a kind; 0 outside 0-13.
int GetRampBase(int kind);
int GetRampLength(int kind);
// First index of a slot's ramp in a set; -1 outside the tables.
int GetRampStart(int set, int slot);
// The far silks of BlitSilks: indexes 162-163 (bracket), 164-165 (colour 1) and 166-167 (colour 2)
// take the two palette entries from the slot's pair start on; -1 outside the slots.
constexpr int kSilkPairFirst = 162;
int GetSilkPairStart(int slot);

class Surface16 {
public:
    enum Kind : int {
        kIndexed8 = 0,     // 8-bit rows top-down
        kTopDown16 = 1,    // 16-bit rows top-down
        kBottomUp16 = 2,   // 16-bit rows bottom-up (the next row down lies at a lower address)
        kScreen = 3,       // the display's back buffer (bottom-up)
        kImage = 4,        // an image region (bottom-up)
        kNoBuffer = 5,
    };

    Surface16() = default;
    virtual ~Surface16() = default;

    // Has the display show the clip rectangle, taken as window coordinates.
    virtual void MarkDirty();

    void InitOnScreen(int32_t x, int32_t y, int32_t w, int32_t h);
    // `pixels` is the buffer as stored: for the bottom-up kinds its last row comes first.
    void Init(int32_t w, int32_t h, int kind, void* pixels);
    void InitOnWidget(Widget* widget);
    // The table is used where it lies (not copied); null returns to the default table.
    void SetPalette(const uint16_t* table);
    // Address of a pixel (no clipping); null without a buffer.
    void* PixelAt(int32_t x, int32_t y) const;

    void ClearRect(int32_t x, int32_t y, int32_t w, int32_t h);
    void FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour);
    // Levels 0-15 mix the colour in by level / 16; 16 and above fill.
    void ShadeRect(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour, int level);
    // Averages every pixel with the colour (with a mask of w x h bytes, only where its byte is not
    // 0); nothing unless the rectangle lies wholly inside the clip and the buffer. 16-bit kinds.
    void BlendRect(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour, const uint8_t* mask = nullptr);
    // Blackens every other pixel, offset by one on every other row; nothing unless the rectangle
    // lies wholly inside the clip and the buffer. 16-bit kinds.
    void DarkenMesh(int32_t x, int32_t y, int32_t w, int32_t h);
    void CopyRows(int32_t from, int32_t count, int32_t to);

    // Sources are addressed by their top row and a stride (in pixels), unless named otherwise.
    void Blit8(int32_t x, int32_t y, int32_t w, int32_t h, int32_t stride, const uint8_t* source);
    void BlitPaletted(int32_t x, int32_t y, int32_t w, int32_t h, int32_t stride, const uint8_t* source);
    void Blit16(int32_t x, int32_t y, int32_t w, int32_t h, int32_t stride, const uint16_t* source);
    // `source` is a bottom-up image of h rows as stored (its last row first).
    void Blit16Flipped(int32_t x, int32_t y, int32_t w, int32_t h, int32_t stride, const uint16_t* source);
    // 0x0000, 0x03E0 and 0x7C1F are transparent.
    void BlitKeyed16(int32_t x, int32_t y, int32_t w, int32_t h, int32_t stride, const uint16_t* source);
    // Bottom-up source as for Blit16Flipped; only 0 is transparent.
    void BlitKeyed16Flipped(int32_t x, int32_t y, int32_t w, int32_t h, int32_t stride, const uint16_t* source);
    // Indices rangeStart..rangeStart + length (8-bit sum, end included) move to newStart on; 0 is
    // transparent.
    void BlitRemapRange(int32_t x, int32_t y, int32_t w, int32_t h, int32_t stride, const uint8_t* source,
                        uint8_t rangeStart, uint8_t newStart, uint8_t length);
    // A ramp kind 0-13 moved to the ramp of a colour (a silks colour for kinds 0-7, a colour slot
    // for kinds 8-13): BlitRemapRange with the kind's ramp. Nothing for a kind or a slot outside
    // 0-13.
    void BlitRamped(int32_t x, int32_t y, int32_t w, int32_t h, int32_t stride, const uint8_t* source, int kind,
                    int colour);
    // The silks of a runner far away (the corner view's small sprites): the three index pairs from
    // kSilkPairFirst take the pair of the bracket, of colour 1 and of colour 2. 16-bit kinds; nothing
    // for a bracket outside 0-13.
    void BlitSilks(int32_t x, int32_t y, int32_t w, int32_t h, int32_t stride, const uint8_t* source, int colour1,
                   int colour2, int bracket);
    // The silks of a runner near by: the whole ramps of kinds 4 (colour 1), 5 (colour 2) and 7
    // (bracket) move to their colours in ramp set 1. 16-bit kinds; nothing for a bracket outside
    // 0-13.
    void BlitSilksNear(int32_t x, int32_t y, int32_t w, int32_t h, int32_t stride, const uint8_t* source,
                       int colour1, int colour2, int bracket);
    // A 1-bit bitmap (rows of (w + 7) / 8 bytes, top bit first) in the text mode's way.
    void DrawGlyphBits(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* bits);

    bool Is16Bit() const { return kind >= kTopDown16 && kind <= kImage && top_; }
    const uint16_t* Palette() const;

    Point size{0, 0};
    Rect clip{0, 0, 0, 0};
    int kind = kNoBuffer;
    // Text state (see TextPainter): cursor relative to the origin, limits relative to it too.
    Point textCursor{0, 0};
    Point textOrigin{0, 0};
    int32_t textRight = 0, textBottom = 0;
    int textMode = 4;
    uint8_t pendingLead = 0;
    uint16_t foreground = 0, background = 0;

protected:
    void SetBuffer(int32_t w, int32_t h, int newKind, uint8_t* topRow, ptrdiff_t rowStep);
    // Cuts a target rectangle to the clip and the buffer; (sx, sy) is how far the source moves.
    bool ClipTarget(int32_t& x, int32_t& y, int32_t& w, int32_t& h, int32_t& sx, int32_t& sy) const;
    bool WhollyInside(int32_t x, int32_t y, int32_t w, int32_t h) const;
    uint16_t* Row16(int32_t y) const { return reinterpret_cast<uint16_t*>(top_) + rowStep_ * y; }
    uint8_t* Row8(int32_t y) const { return top_ + rowStep_ * y; }
    // One clipped pass over an 8-bit top-down source; `put` gets the target pixel's address (as
    // void*) and the source index.
    template <typename Put>
    void Walk8(int32_t x, int32_t y, int32_t w, int32_t h, int32_t stride, const uint8_t* source, Put put);
    // One clipped pass over a 16-bit source whose row r lies at source + r * step.
    template <typename Put>
    void Walk16(int32_t x, int32_t y, int32_t w, int32_t h, const uint16_t* rowZero, ptrdiff_t step, Put put);
    // The same pass copying each source pixel as it is: the opaque blits, a row at a time.
    void CopyRows16(int32_t x, int32_t y, int32_t w, int32_t h, const uint16_t* rowZero, ptrdiff_t step);

    uint8_t* top_ = nullptr;     // address of the top row
    ptrdiff_t rowStep_ = 0;      // elements from one row to the next row down
    const uint16_t* palette_ = nullptr;
};

// A surface over an image region of its own, which can capture part of the screen and be drawn
// back, also scaled.
class DibImage : public Surface16 {
public:
    DibImage() = default;
    ~DibImage() override;
    DibImage(const DibImage&) = delete;
    DibImage& operator=(const DibImage&) = delete;

    // 1 when a region was made; 0 when one exists already or it cannot be had.
    int CreateRegion(int32_t w, int32_t h, int clear);
    void FreeRegion();
    bool HasRegion() const { return region_.pixels != nullptr; }
    void CaptureScreen(const Rect& rect);
    // At its own size, or scaled to w x h; mode 0 copies, mode 4 leaves out 0 pixels.
    void DrawTo(Surface16& surface, int32_t x, int32_t y, int32_t w, int32_t h, int mode);
    void DrawScaled(int32_t x, int32_t y, int32_t w, int32_t h, int mode);

private:
    DisplayRegion region_;
};

// A glyph as the painter draws it: h rows of (w + 7) / 8 bytes, top bit first.
struct PainterGlyph {
    int32_t w = 0, h = 0;
    std::vector<uint8_t> bits;
};

// Text on a 16-bit surface, glyph by glyph, with the surface's text state: plain, shadowed or
// outlined.
class TextPainter {
public:
    // Where glyphs come from: the current font. Until the font module installs its own source, the
    // platform renders gothic glyphs of the given cell.
    using GlyphFetch = bool (*)(unsigned code, PainterGlyph& out);
    static void SetGlyphSource(GlyphFetch fetch, int32_t cellWidth, int32_t cellHeight);
    static int32_t CellWidth();
    static int32_t CellHeight();

    static void DrawGlyphAt(Surface16& s, int32_t x, int32_t y, unsigned code);
    static void PutChar(Surface16& s, uint8_t byte);
    static void DrawString(Surface16& s, const char* text);
    static void DrawStringAt(Surface16& s, int32_t x, int32_t y, const char* text);
    static void DrawOutlined(Surface16& s, int32_t x, int32_t y, const char* text, uint16_t colour,
                             uint16_t outlineColour);
    static void DrawShadowed(Surface16& s, int32_t x, int32_t y, const char* text, uint16_t colour,
                             uint16_t shadowColour);
};
