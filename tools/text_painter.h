// Text in the data builder's pictures: UTF-8 text shaped by HarfBuzz and drawn by FreeType from
// the IPA fonts the program uses, antialiased against the picture's ground. One routine for every
// picture kind.
#pragma once

#include <cstdint>
#include <string>

#include "tools/picture_writer.h"

namespace picture_tool {

enum class TextFace { Gothic, Mincho };

// A u8"" literal as the UTF-8 string the routines below take (narrow literals are Shift-JIS).
inline std::string Utf8Literal(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Draws `utf8` with its em box's top-left corner at (x, y), `pixelSize` pixels high, in `colour`,
// blended over what the picture holds. Returns the width drawn (the advance); nothing and 0 when
// the font file is missing.
int32_t DrawText(Picture& picture, const std::string& utf8, TextFace face, int pixelSize, uint16_t colour,
                 int32_t x, int32_t y);
// The advance width of the text without drawing it.
int32_t MeasureText(const std::string& utf8, TextFace face, int pixelSize);

// Coverage 0-255 of the text for each pixel of a w x h mask (the same placement as DrawText), for
// pictures that are not 16-bit: the caller puts the text into its own format.
void RenderTextMask(uint8_t* mask, int32_t w, int32_t h, const std::string& utf8, TextFace face, int pixelSize,
                    int32_t x, int32_t y);

}  // namespace picture_tool
