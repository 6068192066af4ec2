// The wave-file reader: walks the RIFF chunks within the file's real length and accepts only PCM
// whose header sizes agree with each other.
#include "platform/audio/wave_file.h"

#include <algorithm>

namespace plat::media {

namespace {

// Turns a RIFF file into a WaveInfo in one pass over its chunks. ReadWaveInfo keeps the first
// format chunk and the first data chunk, in whichever order they come, and steps over the rest by
// their sizes. Samples are located but not read. Rejections leave through Fail, which stores the
// reason if the caller passed a string.
bool Fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

}  // namespace

uint32_t WaveInfo::DurationMs() const {
    if (!sampleRate) return 0;
    // Adding sampleRate - 1 rounds up: 44101 frames at 44100 Hz give 1001 ms. The product needs 64
    // bits, since 32 would overflow after about 97 seconds at that rate.
    uint64_t ms = (static_cast<uint64_t>(FrameCount()) * 1000 + sampleRate - 1) / sampleRate;
    return static_cast<uint32_t>(std::min<uint64_t>(ms, UINT32_MAX));
}

bool ReadWaveInfo(ByteSource& src, WaveInfo& info, std::string* why) {
    // Fields are filled in before they are checked, so after a false return info may hold rejected
    // values.
    info = WaveInfo{};
    uint8_t head[12];
    if (src.Size() < 12 || !src.ReadAt(0, head, 12)) return Fail(why, "too short");
    if (!IsTag(head, "RIFF") || !IsTag(head + 8, "WAVE")) return Fail(why, "not a RIFF wave");
    // The RIFF size may not claim more than the file holds: such a file was cut short.
    uint64_t end = std::min<uint64_t>(src.Size(), 8 + static_cast<uint64_t>(Le32(head + 4)));
    bool haveFormat = false, haveData = false;
    uint64_t off = 12;
    while (off + 8 <= end) {
        uint8_t ch[8];
        if (!src.ReadAt(off, ch, 8)) return Fail(why, "unreadable chunk");
        uint32_t size = Le32(ch + 4);
        // The loop condition guarantees off + 8 <= end, so this subtraction cannot wrap.
        if (size > end - off - 8) return Fail(why, "chunk runs past the end");
        if (IsTag(ch, "fmt ") && !haveFormat) {
            if (size < 16) return Fail(why, "format chunk too small");
            uint8_t f[40] = {};
            if (!src.ReadAt(off + 8, f, std::min<uint32_t>(size, 40))) return Fail(why, "unreadable format");
            uint16_t tag = Le16(f);
            if (tag == 0xFFFE) {
                // The extensible form is fine when its sub-format is plain PCM.
                if (size < 40 || Le16(f + 16) < 22 || Le32(f + 24) != 1) return Fail(why, "not PCM");
            } else if (tag != 1) {
                return Fail(why, "not PCM");
            }
            info.channels = Le16(f + 2);
            info.sampleRate = Le32(f + 4);
            uint32_t byteRate = Le32(f + 8);
            info.blockAlign = Le16(f + 12);
            info.bitsPerSample = Le16(f + 14);
            if (info.channels < 1 || info.channels > 8) return Fail(why, "bad channel count");
            if (info.sampleRate < 1000 || info.sampleRate > 384000) return Fail(why, "bad sample rate");
            if (info.bitsPerSample != 8 && info.bitsPerSample != 16 && info.bitsPerSample != 24 &&
                info.bitsPerSample != 32)
                return Fail(why, "bad sample size");
            // For 16-bit stereo the block is 2 * 16 / 8 = 4 bytes, and at 44100 Hz the byte rate
            // must then be 176400.
            if (info.blockAlign != info.channels * info.bitsPerSample / 8) return Fail(why, "bad block size");
            if (byteRate != info.sampleRate * static_cast<uint32_t>(info.blockAlign))
                return Fail(why, "bad byte rate");
            haveFormat = true;
        } else if (IsTag(ch, "data") && !haveData) {
            info.dataOffset = off + 8;
            info.dataBytes = size;
            haveData = true;
        }
        // RIFF pads odd chunks to an even length without counting the pad: a size of 5 advances 14
        // bytes.
        off += 8 + static_cast<uint64_t>(size) + (size & 1);
    }
    if (!haveFormat) return Fail(why, "no format chunk");
    if (!haveData) return Fail(why, "no data chunk");
    // Trimming waits until here because data may precede the format. The checks above make
    // blockAlign at least 1; with 4, 1003 bytes become 1000.
    info.dataBytes -= info.dataBytes % static_cast<uint32_t>(info.blockAlign);
    if (info.dataBytes == 0) return Fail(why, "no samples");
    return true;
}

}  // namespace plat::media
