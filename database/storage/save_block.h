// The container of every save part and database file: a checksum, a seed and the data scrambled
// with a keystream drawn from that seed.
#pragma once

#include <cstdint>

// The head of a block, both little-endian: the checksum of the plain data and the keystream's
// seed. The n scrambled bytes follow it.
struct SaveBlock {
    uint16_t checksum;
    uint16_t seed;
};
// Bytes a block of n plain bytes takes: the checksum, the seed and the data.
constexpr uint32_t kSaveBlockHeaderBytes = sizeof(SaveBlock);
static_assert(kSaveBlockHeaderBytes == 4);
// The largest plain length a block can carry (the block's own size must fit 32 bits).
constexpr uint32_t kSaveBlockMaxPlainBytes = 0xFFFFFFFFu - kSaveBlockHeaderBytes;

// The sum, modulo 65536, of the data read as 16-bit little-endian words; an odd last byte counts
// as a word of its own (callers keep the low 16 bits).
uint32_t SumWords16(const void* data, uint32_t n);
// The 32-bit keystream of the words steps as the game's generator does (StepRandomState), the
// 8-bit keystream of the tail bytes steps with NextKeystreamByte (framework/numbers.h).

// Writes the n + 4 bytes of the block of `plain` into `block` and draws one random number for the
// seed. Returns the bytes written, or 0 (nothing written) when n is too large for a block.
uint32_t EncodeSaveBlock(const void* plain, void* block, uint32_t n);

// Writes the n plain bytes of `block` into `plain`; true when their checksum matches the stored
// one. False, with nothing written, unless the block holds exactly blockBytes = n + 4 bytes;
// otherwise the plain bytes are written either way: a caller that gets false must not use them.
bool DecodeSaveBlock(const void* block, uint32_t blockBytes, void* plain, uint32_t n);
