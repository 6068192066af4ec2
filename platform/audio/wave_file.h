// The reader of RIFF wave files: finds and checks the PCM format and the sample data, so that a
// sound is only handed on when every size in it holds.
#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/byte_source.h"

namespace plat::media {

struct WaveInfo {
    int channels = 0;
    uint32_t sampleRate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
    uint64_t dataOffset = 0;
    uint32_t dataBytes = 0;   // whole sample frames only

    uint32_t FrameCount() const { return blockAlign ? dataBytes / static_cast<uint32_t>(blockAlign) : 0; }
    // Playing time, rounded up to the next millisecond.
    uint32_t DurationMs() const;
};

// Reads the headers of a wave file; false (with a short reason) for anything that is not plain
// PCM with 1-8 channels of 8, 16, 24 or 32 bits, or whose chunks do not fit the file.
bool ReadWaveInfo(ByteSource& src, WaveInfo& info, std::string* why = nullptr);

}  // namespace plat::media
