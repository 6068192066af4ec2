// The reader of uncompressed AVI movies: the header of the first video stream, the place of every
// frame in the file, and the conversion of one frame to RGB555 rows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/byte_source.h"

namespace plat::media {

struct AviFrame {
    uint64_t offset = 0;
    uint32_t size = 0;   // 0: a dropped frame, the previous picture stays
};

struct AviInfo {
    int width = 0, height = 0;
    int bitCount = 0;            // 8 (with a palette), 16 (RGB555), 24 or 32
    bool topDown = false;        // rows stored top row first
    uint32_t frameUs = 0;        // time of one frame in microseconds
    uint32_t stride = 0;         // bytes of one stored row
    uint32_t frameBytes = 0;     // bytes of one stored frame
    std::array<uint16_t, 256> palette{};   // RGB555 colours of an 8-bit movie
    std::vector<AviFrame> frames;

    uint64_t DurationUs() const { return static_cast<uint64_t>(frameUs) * frames.size(); }
};

// Limits past which a file is refused rather than trusted.
constexpr int kAviMaxSide = 4096;
constexpr size_t kAviMaxFrames = 200000;

// Reads the headers and the frame list; false (with a short reason) for anything but one
// uncompressed video stream whose sizes all fit the file.
bool ReadAviInfo(ByteSource& src, AviInfo& info, std::string* why = nullptr);

// Converts one stored frame (exactly info.frameBytes bytes) into width x height RGB555 pixels, top
// row first.
bool DecodeAviFrame(const AviInfo& info, const uint8_t* data, size_t size, std::vector<uint16_t>& out);

}  // namespace plat::media
