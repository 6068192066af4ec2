// Frame copies, silks recolouring and decoration strips.
#include "race/sprite_strips.h"

#include <cstring>

#include "framework/surface.h"
#include "race/race_view_palettes.h"

namespace {

// Moves the pixels of three ramp kinds to the ramps of their slots; a slot outside the tables
// leaves its kind's pixels as they are.
void Remap(uint8_t* pixels, size_t count, const int kinds[3], int colour1, int colour2, int bracket) {
    // The two colours go through GetRemapColour to become slots, while the bracket is used as a
    // slot directly.
    if (!pixels) return;
    const int slots[3] = {GetRemapColour(colour1), GetRemapColour(colour2), bracket};
    for (size_t i = 0; i < count; ++i) {
        uint8_t& p = pixels[i];
        // Index 0 is left alone because it is the transparent one. The break after a match
        // matters: p is already changed by then, and a later kind whose ramp holds the new index
        // would move it a second time.
        for (int k = 0; p && k < 3; ++k) {
            const int base = GetRampBase(kinds[k]);
            // The upper bound is inclusive, so a ramp with base 40 and length 7 covers 40 to 47.
            // The offset within the ramp is kept: 42 moved to a start of 100 becomes 102.
            if (p < base || p > base + GetRampLength(kinds[k])) continue;
            const int start = GetRampStart(GetRampSet(kinds[k]), slots[k]);
            if (start >= 0) p = static_cast<uint8_t>(p - base + start);
            break;
        }
    }
}

// The frames and cells a strip touches, or false when any of them lies outside its picture.
bool StripFits(const StripFrames& frames, int32_t count, int32_t first, int32_t cellWidth, int32_t cellHeight,
               const Picture8& cells) {
    if (!frames.pixels || frames.width <= 0 || frames.height <= 0 || count <= 0 || first < 0) return false;
    if (cellWidth <= 0 && cellHeight <= 0) return false;
    if (cellWidth < 0 || cellHeight < 0) return false;
    const size_t frameSize = static_cast<size_t>(frames.width) * static_cast<size_t>(frames.height);
    // Compares whole frames instead of multiplying up to pixels, so the test cannot overflow. A
    // sheet of 100000 pixels with 40 x 50 frames holds 50; first 45 with count 6 needs 51 and is
    // refused.
    if (frames.count / frameSize < static_cast<size_t>(first) + static_cast<size_t>(count)) return false;
    const size_t cellSize = static_cast<size_t>(cellWidth) * static_cast<size_t>(cellHeight);
    return cells.pixels && cells.count >= cellSize * static_cast<size_t>(count);
}

// Wraps one frame after another in a surface of its own, so the x and y a caller's blit uses count
// from that frame's corner. The whole run is checked beforehand, so a strip that does not fit
// draws nothing at all instead of its first few frames.
template <typename Blit>
void ForEachFrame(const StripFrames& frames, int kind, int32_t count, int32_t first, int32_t cellWidth,
                  int32_t cellHeight, const Picture8& cells, Blit blit) {
    if (!StripFits(frames, count, first, cellWidth, cellHeight, cells)) return;
    const size_t frameSize = static_cast<size_t>(frames.width) * static_cast<size_t>(frames.height);
    const size_t cellSize = static_cast<size_t>(cellWidth) * static_cast<size_t>(cellHeight);
    for (int32_t k = 0; k < count; ++k) {
        Surface16 frame;
        const size_t at = (static_cast<size_t>(first) + static_cast<size_t>(k)) * frameSize;
        // The offset is in pixels, so the pointer is cast to the pixel type before adding it:
        // bytes for 8-bit frames, two bytes a step for 16-bit ones.
        void* pixels = kind == Surface16::kIndexed8 ? static_cast<void*>(static_cast<uint8_t*>(frames.pixels) + at)
                                                    : static_cast<void*>(static_cast<uint16_t*>(frames.pixels) + at);
        frame.Init(frames.width, frames.height, kind, pixels);
        blit(frame, cells.pixels + cellSize * static_cast<size_t>(k));
    }
}

// Negative indexes fall back to overlay palette 0 as well.
const uint16_t* StripOverlayPalette(int index) {
    return GetRaceViewPalette(kOverlayPalette + (index >= 0 && index < 3 ? index : 0));
}

}  // namespace

void CopyFrames(const void* source, void* destination, size_t bytes) {
    // The two ranges must not overlap, as memcpy requires.
    if (source && destination && bytes) std::memcpy(destination, source, bytes);
}

void RemapSilkColours(uint8_t* pixels, size_t count, int colour1, int colour2, int bracket) {
    // The order pairs each kind with its slot in Remap: first colour 1, then colour 2, then the
    // bracket.
    static const int kKinds[3] = {2, 3, 9};
    Remap(pixels, count, kKinds, colour1, colour2, bracket);
}

void RemapSilkColoursSmall(uint8_t* pixels, size_t count, int colour1, int colour2, int bracket) {
    static const int kKinds[3] = {0, 1, 12};
    Remap(pixels, count, kKinds, colour1, colour2, bracket);
}

void DrawPalettedStrip(const StripFrames& frames, int32_t count, int32_t first, int32_t x, int32_t y,
                       int32_t cellWidth, int32_t cellHeight, Picture8 cells, int overlayPalette) {
    const uint16_t* palette = StripOverlayPalette(overlayPalette);
    ForEachFrame(frames, Surface16::kTopDown16, count, first, cellWidth, cellHeight, cells,
                 [&](Surface16& frame, const uint8_t* cell) {
                     // Set for each frame, because ForEachFrame builds a new surface every time
                     // round.
                     frame.SetPalette(palette);
                     frame.BlitPaletted(x, y, cellWidth, cellHeight, cellWidth, cell);
                 });
}

void DrawRampedStrip(const StripFrames& frames, int32_t count, int32_t first, int32_t x, int32_t y, int32_t cellWidth,
                     int32_t cellHeight, Picture8 cells, int kind, int colour, int overlayPalette) {
    const uint16_t* palette = StripOverlayPalette(overlayPalette);
    ForEachFrame(frames, Surface16::kTopDown16, count, first, cellWidth, cellHeight, cells,
                 [&](Surface16& frame, const uint8_t* cell) {
                     frame.SetPalette(palette);
                     frame.BlitRamped(x, y, cellWidth, cellHeight, cellWidth, cell, kind, colour);
                 });
}

void DrawRampedStrip8(const StripFrames& frames, int32_t count, int32_t first, int32_t x, int32_t y, int32_t cellWidth,
                      int32_t cellHeight, Picture8 cells, int kind, int colour) {
    // kIndexed8 makes ForEachFrame step through the sheet in bytes, so the frame count must be
    // given in bytes here. No palette is set, since indexes and not colours are stored.
    ForEachFrame(frames, Surface16::kIndexed8, count, first, cellWidth, cellHeight, cells,
                 [&](Surface16& frame, const uint8_t* cell) {
                     frame.BlitRamped(x, y, cellWidth, cellHeight, cellWidth, cell, kind, colour);
                 });
}
