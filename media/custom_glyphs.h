// The game's own glyphs (circled numbers and marks) that replace the font's at 39 codes, read from
// the custom glyph file at start-up.
#pragma once

#include <cstdint>

// The custom glyph file: four runs of 1-bit bitmaps, no header.
inline constexpr const char kCustomGlyphFile[] = "RZQDATAG.RZQ";
constexpr uint32_t kCustomGlyphFileBytes = 2144;
constexpr uint16_t kFirstCustomGlyph = 30241;    // 39 glyphs of 16 x 16
constexpr uint16_t kCustomGlyphCount = 39;
constexpr uint16_t kFirstSizedGlyph = 30261;     // 4 glyphs that also come in 24, 32 and 12 pixels
constexpr uint16_t kSizedGlyphCount = 4;

// Keeps the font's own bitmaps of the 39 custom codes, then installs the glyph file's. A missing,
// short or unreadable file (or no scratch buffer) installs nothing: the font's glyphs stay.
void LoadCustomGlyphs();
