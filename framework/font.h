// The 18 fonts and the current font, the glyph cache file, the custom glyphs and the built-in
// narrow katakana that the text output draws from.
#pragma once

#include <cstdint>

#include "framework/memory.h"
#include "platform/platform.h"

constexpr int kFontCount = 18;
constexpr uint32_t kGlyphCacheFileSize = 106384;
constexpr int kCachedHalfWidthCount = 91;     // codes 32-122
constexpr int kCachedFullWidthCount = 3279;
constexpr uint32_t kCachedFullWidthOffset = kCachedHalfWidthCount * 16;
inline constexpr const char* kGlyphCacheFileName = "RZQDATAH.RZQ";

// Largest glyph any font gives (80 x 80 pixels, 10 bytes a row); buffers for one glyph use this.
constexpr int kMaxGlyphBytes = 10 * 80;

// One entry of the font table (and the default font).
struct Font {
    const char* faceName = nullptr;   // Shift-JIS, as the font table names it
    plat::GlyphFace face = plat::GlyphFace::Gothic;
    int vertical = 0;
    int cellWidth = 0;
    int cellHeight = 0;
};

// The font the text output draws with.
struct CurrentFont {
    Font font;
    int w = 16;          // width of a full-width character
    int h = 16;
    int vertical = 0;
    int bold = 0;        // embolden glyphs (the default font only)
};

extern CurrentFont g_CurrentFont;
// 1: glyphs are thickened to the right, 0: to the left. Fixed when the glyph system starts.
extern int g_BoldDirection;
// The glyph cache: half-width glyphs of codes 32-122, then the full-width glyphs of the cache
// code table (see FindGlyphIndex). Empty when it could not be allocated or read.
extern HeapBlock g_GlyphCacheBlock;

void InitFonts();
void TermFonts();
const Font* GetFontEntry(int index);   // null outside 0-17
void SelectFont(int index);            // bold off; an index outside 0-17 selects nothing
void SelectDefaultFont();              // the 16-pixel gothic, bold on
// A horizontal gothic of the given height in pixels (the windows' 14- and 18-pixel names), bold off.
void SelectGothicOfHeight(int height);

void InitGlyphSystem();
void ReleaseGlyphSystem();
bool IsGlyphSystemReady();

// Row bytes and total bytes of a glyph w pixels wide and h high.
inline int GlyphRowBytes(int w) { return (w + 7) / 8; }
inline int GlyphBytes(int w, int h) { return GlyphRowBytes(w) * h; }

// Glyphs of the current font, 1 bit a pixel, rows from the top, top bit leftmost. The full-width
// glyph takes GlyphBytes(w, h), the half-width one GlyphBytes(w / 2, h) bytes of the bitmap.
void GetFullWidthGlyph(uint16_t code, uint8_t* bitmap);
void GetHalfWidthGlyph(uint8_t code, uint8_t* bitmap);
// A full-width character of the current font squeezed across into a cell `cellWidth` pixels wide
// (GlyphBytes(cellWidth, h) bytes): a fit drawing whose text is still too wide when narrowed.
void GetSqueezedGlyph(uint16_t code, int cellWidth, uint8_t* bitmap);
// By the current font's height: 12 gives the 24-byte, 16 the 32-byte, 24 the 72-byte and 32 the
// 128-byte custom glyph; other heights leave the bitmap untouched.
void GetCustomGlyph(uint16_t code, uint8_t* bitmap);
// The same for a glyph of `size` pixels (12, 16, 24 or 32) whatever the current font.
void GetCustomGlyphOfSize(uint16_t code, int size, uint8_t* bitmap);
// Custom codes in JIS form 0x7621-0x767E and 0x7721-0x777E (32 bytes each).
void SetCustomGlyph16(uint16_t code, const uint8_t* bitmap);
// The three further sizes exist for 0x7635-0x7638 only (24, 72, 128 bytes).
void SetCustomGlyph12(uint16_t code, const uint8_t* bitmap);
void SetCustomGlyph24(uint16_t code, const uint8_t* bitmap);
void SetCustomGlyph32(uint16_t code, const uint8_t* bitmap);
// 16 x 16 glyph (32 bytes) of a JIS code: a custom code gives its custom glyph, any other is
// rendered in the 16-pixel gothic.
void GetGlyphBitmap16(uint16_t jisCode, uint8_t* bitmap);
// The two custom code ranges in JIS form.
bool IsCustomJisCode(uint16_t code);
// The Shift-JIS user codes 0xEB9F-0xEC9E, where texts reach the game's own glyphs (circled
// numbers, origin marks and the like).
constexpr bool IsOwnUserCode(uint16_t code) { return code >= 0xEB9F && code <= 0xEC9E; }

// Cache index of a Shift-JIS code, or -1.
int FindGlyphIndex(uint16_t code);
// Index of code in a sorted list, or -1.
int BinarySearchCode16(const uint16_t* codes, int count, uint16_t code);
void BuildGlyphCacheFile(const char* name);
void LoadGlyphCacheFile(const char* name);

// The built-in narrow katakana of the 86 codes 0x8340-0x8396 (index from NarrowKatakanaIndex):
// 8 x 16 (16 bytes, one a row) or, for the 12-pixel fonts, 6 x 12 (12 bytes) in two designs, the
// second for the small text style. Returns the bytes written.
int NarrowKatakanaIndex(uint16_t code);   // -1 for codes outside the run
int GetNarrowKatakana(int index, int height, int alternate, uint8_t* bitmap);
