// Limits that every picture read from a pack or an archive must keep before its pixels are read.
#pragma once

#include <cstdint>

// No picture of the program is larger than this on either side; anything larger is damage.
constexpr uint32_t kMaxPictureSide = 4096;
// One strip of a keyed picture is read into a scratch buffer of this size.
constexpr uint32_t kStripBufferBytes = 65552;
// A portrait: 240 x 240 16-bit pixels.
constexpr int32_t kPortraitSide = 240;
constexpr uint32_t kPortraitBytes = 115200;

// True when width x height 16-bit pixels are exactly `bytes` and both sides are in range.
inline bool IsSanePictureSize(uint32_t width, uint32_t height, uint64_t bytes) {
    return width != 0 && height != 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           uint64_t{width} * height * 2 == bytes;
}
