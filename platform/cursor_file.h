// Reading the desktop's cursor (.CUR) and animated-cursor (.ANI) files into plain pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

struct CursorFrame {
    int width = 0, height = 0;
    int hotX = 0, hotY = 0;
    std::vector<uint32_t> argb;   // top-down rows, 0xAARRGGBB
};

struct CursorImage {
    std::vector<CursorFrame> frames;
    std::vector<uint32_t> delaysMs;   // one per step of the sequence
    std::vector<uint32_t> sequence;   // frame index per step
};

// Both return false for anything malformed; no read ever leaves the given bytes.
bool ParseCursorFile(const uint8_t* data, size_t size, CursorImage& out);
bool ParseAnimatedCursor(const uint8_t* data, size_t size, CursorImage& out);
// Picks the parser by the first bytes ("RIFF" for animated cursors).
bool ParseAnyCursor(const uint8_t* data, size_t size, CursorImage& out);

class Files;
// Reads a cursor file of the game's files (up to 1 MiB) and parses it; false for one missing,
// empty, larger or malformed.
bool LoadCursorFile(Files& files, const char* gamePath, CursorImage& out);

}  // namespace plat
