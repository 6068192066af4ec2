// Bringing the game up once per run: the table modules and the large blocks, the custom glyphs,
// the picture stores, the message script and the fonts.
#pragma once

#include <cstdint>

#include "database/static_objects.h"   // the sizes of the large blocks

// The custom glyph file: four runs of 1-bit bitmaps, no header.
inline constexpr const char kCustomGlyphFile[] = "RZQDATAG.RZQ";
constexpr uint32_t kCustomGlyphFileBytes = 2144;
constexpr uint16_t kFirstCustomGlyph = 30241;    // 39 glyphs of 16 x 16
constexpr uint16_t kCustomGlyphCount = 39;
constexpr uint16_t kFirstSizedGlyph = 30261;     // 4 glyphs that also come in 24, 32 and 12 pixels
constexpr uint16_t kSizedGlyphCount = 4;

// The size of the message script's buffer.
constexpr uint32_t kMessageScriptBufferBytes = 32768;

// Every module and window the game needs, in dependency order; ends the program through a fatal
// exit when memory or a needed file is missing.
void StartUp();
// The table modules in their fixed order, then the six large blocks.
void InitModules();
// Keeps the font's own bitmaps of the 39 custom codes, then installs the glyph file's. A missing,
// short or unreadable file (or no scratch buffer) installs nothing: the font's glyphs stay.
void LoadCustomGlyphs();
