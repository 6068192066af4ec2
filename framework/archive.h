// Packed data files: a header with the literal table, a big-endian directory, and entries stored
// plain or coded with the program's LZ bit stream, decoded through one shared refill buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/file.h"

class Archive : public File {
public:
    static constexpr uint32_t kHeaderSize = 272;
    static constexpr uint32_t kLiteralTableOffset = 16;
    static constexpr uint32_t kEntrySize = 12;
    static constexpr uint32_t kRefillSize = 2048;

    // 1 on success: the file opens read-only, its header reads whole and its directory makes
    // sense (entry 0 lies right behind a whole number of entries, inside the file).
    int Open(const char* name);
    int32_t GetEntryCount() const { return entryCount_; }
    // True for an index inside the directory whose entry lies wholly inside the file.
    bool IsValidEntry(int32_t i) const;
    // The unpacked size of entry i; 0 for an invalid entry.
    uint32_t GetEntrySize(int32_t i) const;
    // Where entry i's data starts in the file and how many bytes it takes there; 0 for an invalid
    // entry.
    uint32_t GetEntryOffset(int32_t i) const;
    uint32_t GetEntryStoredSize(int32_t i) const;
    // The file's size as Open found it.
    uint32_t GetOpenedSize() const { return fileSize_; }
    // True when every byte value stands exactly once in the literal table, as a coder writes it:
    // with one missing, two codes would give the same byte and the lost byte no code at all.
    bool IsLiteralTableWhole() const;
    // Fills the buffer with entry i and returns its unpacked size. Returns 0, writing nothing past
    // bufferSize, for an invalid entry, an entry larger than the buffer, or data that cannot be
    // read or decoded whole (the buffer may then hold a part of the entry).
    uint32_t ReadEntry(int32_t i, void* buffer, uint32_t bufferSize);

private:
    struct Entry {
        uint32_t stored = 0;
        uint32_t unpacked = 0;
        uint32_t offset = 0;
        bool valid = false;
    };
    friend class ArchiveBitReader;

    bool DecodeEntry(const Entry& e, uint8_t* out);
    // Refills the shared buffer from the file, at most `limit` bytes; false when nothing came.
    bool RefillShared(uint32_t limit);
    // The next byte of a coded entry from the shared buffer, refilled from the file with at most
    // the entry's unread stored bytes (`streamLeft`, counted down) when it is empty; -1 at the end.
    int NextByte(uint32_t& streamLeft);

    uint8_t header_[kHeaderSize] = {};
    int32_t entryCount_ = 0;
    uint32_t fileSize_ = 0;
    const uint8_t* refillPos_ = nullptr;
    int32_t refillLeft_ = 0;
    std::vector<Entry> entries_;
};
