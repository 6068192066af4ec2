// The save-block codec: checksum, seed and the XOR keystream (32-bit words, then the tail bytes).
#include "database/storage/save_block.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "database/storage/record_bytes.h"
#include "framework/numbers.h"
#include "framework/vector_clones.h"

uint32_t SumWords16(const void* data, uint32_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    // Both halves of each 32-bit word are 16-bit words of the sum; wrapping at 2^32 keeps the sum
    // right modulo 65536.
    uint32_t sum = 0;
    uint32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        uint32_t w = ReadU32(p + i);
        sum += (w & 0xFFFF) + (w >> 16);
    }
    if (i + 2 <= n) {
        sum += ReadU16(p + i);
        i += 2;
    }
    // An odd last byte is summed too, so that a damaged last byte cannot pass unnoticed.
    if (i < n) sum += p[i];
    return sum & 0xFFFF;
}

namespace {

// The keystream runs as kLanes chains side by side: word i takes key k(i), and k(i + kLanes) is
// k(i) * kStride.a + kStride.c. The steps depend on the seed alone, never on the data, so the keys
// of a whole chunk of words are made in one loop whose chains never wait on one another, and a
// second loop applies them and sums the plain words. Both loops run on whole vectors.
constexpr uint32_t kLanes = 64;
constexpr uint32_t kChunkWords = 256;

struct Step {
    uint32_t a, c;
};
// The step that advances the generator n times: k -> k * a + c.
constexpr Step StepTimes(uint32_t n) {
    Step s{1, 0};
    for (uint32_t i = 0; i < n; ++i) s = Step{s.a * kRandomMultiplier, s.c * kRandomMultiplier + kRandomIncrement};
    return s;
}
constexpr Step kStride = StepTimes(kLanes);
// Read at run time on purpose: a constant multiplier is expanded into a chain of shifts and adds
// that takes several times longer over whole vectors than one multiply on the baseline x86-64.
const volatile uint32_t g_StrideMultiplier = kStride.a;

// Encoding and decoding are the same XOR with the keystream of the seed. The checksum of the plain
// side (the input when encoding, the output when decoding) is taken in the same pass.
template <bool kSumOutput>
RZQQV_VECTOR_CLONES
uint32_t ApplyKeystream(const uint8_t* in, uint8_t* out, uint32_t n, uint16_t seed) {
    const uint32_t words = n / 4;
    const uint32_t strideA = g_StrideMultiplier;
    // keys[k] belongs to word i + k of the chunk at word i; the last kLanes begin the next chunk.
    uint32_t keys[kChunkWords + kLanes];
    keys[0] = StepRandomState(seed);
    for (uint32_t j = 1; j < kLanes; ++j) keys[j] = StepRandomState(keys[j - 1]);
    // Both halves of each word are 16-bit words of the sum; wrapping at 2^32 keeps the sum right
    // modulo 65536.
    uint32_t sum = 0;
    for (uint32_t i = 0; i < words; i += kChunkWords) {
        for (size_t k = kLanes; k < kChunkWords + kLanes; ++k) keys[k] = keys[k - kLanes] * strideA + kStride.c;
        const size_t m = std::min(words - i, kChunkWords);
        const uint8_t* p = in + size_t{i} * 4;
        uint8_t* q = out + size_t{i} * 4;
        for (size_t k = 0; k < m; ++k) {
            uint32_t w = ReadU32(p + k * 4);
            uint32_t v = w ^ keys[k];
            WriteU32(q + k * 4, v);
            uint32_t plain = kSumOutput ? v : w;
            sum += (plain & 0xFFFF) + (plain >> 16);
        }
        std::memcpy(keys, keys + kChunkWords, sizeof(uint32_t) * kLanes);
    }
    // The one to three tail bytes count as in SumWords16: the first two as a little-endian 16-bit
    // word, an odd last byte on its own.
    uint8_t b = static_cast<uint8_t>(seed);
    for (uint32_t j = words * 4, t = 0; j < n; ++j, ++t) {
        b = NextKeystreamByte(b);
        uint8_t x = in[j], v = static_cast<uint8_t>(x ^ b);
        out[j] = v;
        sum += static_cast<uint32_t>(kSumOutput ? v : x) << (t == 1 ? 8 : 0);
    }
    return sum & 0xFFFF;
}

}  // namespace

uint32_t EncodeSaveBlock(const void* plain, void* block, uint32_t n) {
    if (n > kSaveBlockMaxPlainBytes) return 0;
    const uint8_t* p = static_cast<const uint8_t*>(plain);
    uint8_t* q = static_cast<uint8_t*>(block);
    uint16_t seed = static_cast<uint16_t>(NextRandom());
    uint32_t checksum = ApplyKeystream<false>(p, q + kSaveBlockHeaderBytes, n, seed);
    WriteU16(q, static_cast<uint16_t>(checksum));
    WriteU16(q + 2, seed);
    return n + kSaveBlockHeaderBytes;
}

// Unchecked: the caller must know the block holds n + 4 bytes, so only the checked form is public.
static bool DecodeSaveBlock(const void* block, void* plain, uint32_t n) {
    if (n > kSaveBlockMaxPlainBytes) return false;
    const uint8_t* q = static_cast<const uint8_t*>(block);
    uint8_t* p = static_cast<uint8_t*>(plain);
    uint16_t checksum = ReadU16(q);
    uint16_t seed = ReadU16(q + 2);
    return ApplyKeystream<true>(q + kSaveBlockHeaderBytes, p, n, seed) == checksum;
}

bool DecodeSaveBlock(const void* block, uint32_t blockBytes, void* plain, uint32_t n) {
    if (n > kSaveBlockMaxPlainBytes || blockBytes != n + kSaveBlockHeaderBytes) return false;
    return DecodeSaveBlock(block, plain, n);
}
