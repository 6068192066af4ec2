// The save-block codec: checksum, seed and the XOR keystream (32-bit words, then the tail bytes).
#include "database/save_block.h"

#include "database/record_bytes.h"
#include "framework/numbers.h"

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

uint32_t NextKeystreamWord(uint32_t state) { return StepRandomState(state); }

uint32_t NextKeystreamByte(uint32_t state) {
    return StepTailRandomState(static_cast<uint8_t>(state));
}

namespace {

// Four steps of the word keystream at once: k(i + 4) = k(i) * kA4 + kC4. Running four chains side
// by side gives the same keystream without waiting on one multiply after the other.
constexpr uint32_t kA2 = kRandomMultiplier * kRandomMultiplier;
constexpr uint32_t kC2 = kRandomMultiplier * kRandomIncrement + kRandomIncrement;
constexpr uint32_t kA4 = kA2 * kA2;
constexpr uint32_t kC4 = kA2 * kC2 + kC2;

// Encoding and decoding are the same XOR with the keystream of the seed.
void ApplyKeystream(const uint8_t* in, uint8_t* out, uint32_t n, uint16_t seed) {
    uint32_t words = n / 4;
    uint32_t k0 = NextKeystreamWord(seed);
    uint32_t k1 = NextKeystreamWord(k0);
    uint32_t k2 = NextKeystreamWord(k1);
    uint32_t k3 = NextKeystreamWord(k2);
    uint32_t i = 0;
    for (; i + 4 <= words; i += 4) {
        const uint8_t* p = in + i * 4;
        uint8_t* q = out + i * 4;
        WriteU32(q, ReadU32(p) ^ k0);
        WriteU32(q + 4, ReadU32(p + 4) ^ k1);
        WriteU32(q + 8, ReadU32(p + 8) ^ k2);
        WriteU32(q + 12, ReadU32(p + 12) ^ k3);
        k0 = k0 * kA4 + kC4;
        k1 = k1 * kA4 + kC4;
        k2 = k2 * kA4 + kC4;
        k3 = k3 * kA4 + kC4;
    }
    // The last one to three words take the next keys of the chains in order.
    const uint32_t rest[3] = {k0, k1, k2};
    for (uint32_t r = 0; i < words; ++i, ++r) WriteU32(out + i * 4, ReadU32(in + i * 4) ^ rest[r]);
    uint32_t b = seed & 0xFF;
    for (uint32_t j = words * 4; j < n; ++j) {
        b = NextKeystreamByte(b) & 0xFF;
        out[j] = static_cast<uint8_t>(in[j] ^ b);
    }
}

}  // namespace

uint32_t EncodeSaveBlock(const void* plain, void* block, uint32_t n) {
    if (n > kSaveBlockMaxPlainBytes) return 0;
    const uint8_t* p = static_cast<const uint8_t*>(plain);
    uint8_t* q = static_cast<uint8_t*>(block);
    WriteU16(q, static_cast<uint16_t>(SumWords16(p, n)));
    uint16_t seed = static_cast<uint16_t>(NextRandom());
    WriteU16(q + 2, seed);
    ApplyKeystream(p, q + kSaveBlockHeaderBytes, n, seed);
    return n + kSaveBlockHeaderBytes;
}

// Unchecked: the caller must know the block holds n + 4 bytes, so only the checked form is public.
static bool DecodeSaveBlock(const void* block, void* plain, uint32_t n) {
    if (n > kSaveBlockMaxPlainBytes) return false;
    const uint8_t* q = static_cast<const uint8_t*>(block);
    uint8_t* p = static_cast<uint8_t*>(plain);
    uint16_t checksum = ReadU16(q);
    uint16_t seed = ReadU16(q + 2);
    ApplyKeystream(q + kSaveBlockHeaderBytes, p, n, seed);
    return SumWords16(p, n) == checksum;
}

bool DecodeSaveBlock(const void* block, uint32_t blockBytes, void* plain, uint32_t n) {
    if (n > kSaveBlockMaxPlainBytes || blockBytes != n + kSaveBlockHeaderBytes) return false;
    return DecodeSaveBlock(block, plain, n);
}
