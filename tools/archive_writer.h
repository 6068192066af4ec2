// Writer of packed data files: the literal table, the big-endian directory and entries stored
// plain or coded with the LZ bit stream that Archive decodes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace archive_tool {

using LiteralTable = std::array<uint8_t, 256>;

// Collects bits most significant first, the way the decoder reads them.
class BitWriter {
public:
    void PutBit(uint32_t bit);
    // The low n bits of value, highest first (n up to 32).
    void PutBits(uint32_t value, int n);
    // One number of the code: k one-bits, a zero, then k + 1 bits of value - (2^(k+1) - 2).
    void PutNumber(uint32_t value);
    // The bytes so far, the last one padded with zero bits.
    std::vector<uint8_t> Finish() const;
    size_t BitCount() const { return bits_; }

private:
    std::vector<uint8_t> bytes_;
    size_t bits_ = 0;
};

// Bits the number code spends on a value.
int NumberBits(uint32_t value);

// A table that gives the most frequent bytes the shortest codes (ties by byte value).
LiteralTable BuildLiteralTable(const std::array<uint64_t, 256>& byteCounts);

// Codes data with the table (a permutation of 0-255). Matches come from hash chains and the
// parse picks the cheapest path through literals and copies.
std::vector<uint8_t> EncodeLz(const uint8_t* data, size_t n, const LiteralTable& table);
// Counts the bytes that EncodeLz would leave as literals (used to refine the table).
void CountLiteralBytes(const uint8_t* data, size_t n, const LiteralTable& table,
                       std::array<uint64_t, 256>& counts);

enum class Storage {
    Plain,     // stored as it is
    Coded,     // always coded, even when that is not smaller
    Smaller,   // coded when that saves space, else plain
};

class ArchiveWriter {
public:
    // Appends an entry and returns its index.
    int AddEntry(std::vector<uint8_t> data, Storage storage = Storage::Smaller);
    // Bytes 0-15 of the header, which readers ignore.
    void SetHeaderTag(const std::string& tag);
    // The whole file; empty when it would not fit the 32-bit offsets.
    std::vector<uint8_t> Build() const;
    // Writes Build() to a host path; false on failure.
    bool WriteFile(const std::string& hostPath) const;

private:
    struct Item {
        std::vector<uint8_t> data;
        Storage storage;
    };
    std::vector<Item> items_;
    std::array<uint8_t, 16> tag_{};
};

}  // namespace archive_tool
