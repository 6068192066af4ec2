// Text on the data builder's pictures: Japanese and Latin text set with the IPA fonts (FreeType
// draws, HarfBuzz places the glyphs), antialiased against the pixels already in the picture.
#pragma once

#include <cstdint>
#include <string>

#include "tools/picture_writer.h"

namespace picture_text {

enum class Encoding : uint8_t {
    Utf8,       // the description files and the tools' own UTF-8 strings
    ShiftJis,   // narrow literals of the code (compiled to code page 932) and the game's texts
};

enum class Face : uint8_t {
    Gothic,   // IPAGothic
    Mincho,   // IPAMincho
};

// Draws the text in one line with the top of its em box at y and its pen starting at x, in the
// given face and pixel size (the em height). Each pixel takes the colour by the glyph's coverage,
// mixed with what lies beneath; a see-through pixel (0) is painted only where the glyph covers at
// least half of it, so a transparent ground keeps clean edges. Drawn pixels are never 0. Returns
// the pen's advance in pixels (0 without fonts or text).
int32_t DrawText(picture_tool::Picture& picture, const std::string& text, Encoding encoding, Face face,
                 int32_t pixelSize, uint16_t colour, int32_t x, int32_t y);

// The advance DrawText would give.
int32_t MeasureText(const std::string& text, Encoding encoding, Face face, int32_t pixelSize);

// Whether the face's font file could be opened.
bool HasFont(Face face);

}  // namespace picture_text
