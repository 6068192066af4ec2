// RZQDATAV.RZQ of the sample data set: the parts of the winner picture (backdrops, the horse with
// its owner and the secretary, order pieces, markings, cap and jacket layers, patterns, class
// pictures, strips and plates, the katakana of horse names, the palette bank) and the big races'
// pictures, every entry at the size the game reads.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/course_geometry_writer.h"

namespace tools {

// The bytes of entry 0-340.
std::vector<uint8_t> PaintWinnerPictureEntry(int32_t entry, const CourseSources& sources);
// The row of an entry's picture in bytes, where the coder looks for copies first.
size_t WinnerPictureRowBytes(int32_t entry);
// The text of katakana glyph 0-85 in UTF-8 ("ー" for 0; empty for the code without a letter).
std::string HorseNameGlyphText(int32_t glyph);

}  // namespace tools
