// Japanese captions of the stand-in pictures: UTF-8 text drawn with the IPA gothic through the
// program's own glyph renderer, outlined so that it reads on any ground.
#pragma once

#include <cstdint>
#include <string>

#include "tools/picture_writer.h"

namespace picture_tool {

// Whether a caption needs the glyph renderer (it holds a byte outside ASCII).
bool IsJapaneseCaption(const std::string& utf8);
// The width of the text at a glyph height: full-width characters `height` pixels, the others half.
int32_t MeasureJapaneseText(const std::string& utf8, int32_t height);
// Draws the text with its top left at (x, y), each glyph pixel in `colour`; with `edge` other than 0
// the eight neighbours of every glyph pixel first take the edge colour. Returns the width drawn.
// A missing font draws nothing (the data set still builds).
int32_t DrawJapaneseText(Picture& picture, int32_t x, int32_t y, const std::string& utf8, int32_t height,
                         uint16_t colour, uint16_t edge);
// The largest of the usual heights (down to 10) at which the text fits the box on one line, drawn
// centred; false when not even the smallest fits.
bool DrawJapaneseCaptionInBox(Picture& picture, int32_t x, int32_t y, int32_t w, int32_t h, const std::string& utf8,
                              uint16_t colour, uint16_t edge, int32_t maxHeight = 32);

}  // namespace picture_tool
