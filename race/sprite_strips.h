// The steps that build and colour the race view's sprites: copying frames, recolouring the silks
// of 8-bit pictures, and drawing runs of decoration cells onto runs of frames.
#pragma once

#include <cstddef>
#include <cstdint>

#include "race/scroll_layer.h"

// Copies whole frames of a sheet.
void CopyFrames(const void* source, void* destination, size_t bytes);
// Recolour the silks ramps of 8-bit pixels in place: the jacket (ramp kind 2) to colour 1, the
// sleeves (3) to colour 2 and the cap (9) to the bracket, in ramp set 0; the small form with kinds
// 0, 1 and 12 in set 3. A bracket outside the slots leaves the cap as it is.
void RemapSilkColours(uint8_t* pixels, size_t count, int colour1, int colour2, int bracket);
void RemapSilkColoursSmall(uint8_t* pixels, size_t count, int colour1, int colour2, int bracket);

// A run of cells drawn onto a run of frames of a sheet, cell k on frame first + k, at (x, y) of the
// frame, through overlay palette 0-2 (3 and above: 0), index 0 transparent. Nothing when the frame
// or both cell sizes are 0, or when the frames or the cells do not lie wholly in their pictures.
struct StripFrames {
    void* pixels = nullptr;   // 16-bit frames (8-bit for DrawRampedStrip8)
    size_t count = 0;         // pixels
    int32_t width = 0, height = 0;
};
void DrawPalettedStrip(const StripFrames& frames, int32_t count, int32_t firstFrame, int32_t x, int32_t y,
                       int32_t cellWidth, int32_t cellHeight, Picture8 cells, int overlayPalette);
// The same moving ramp kind `kind` to `colour` (Surface16::BlitRamped).
void DrawRampedStrip(const StripFrames& frames, int32_t count, int32_t firstFrame, int32_t x, int32_t y,
                     int32_t cellWidth, int32_t cellHeight, Picture8 cells, int kind, int colour, int overlayPalette);
// The same onto 8-bit frames: the moved indexes are written.
void DrawRampedStrip8(const StripFrames& frames, int32_t count, int32_t firstFrame, int32_t x, int32_t y,
                      int32_t cellWidth, int32_t cellHeight, Picture8 cells, int kind, int colour);
