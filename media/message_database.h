// The message database file and its block buffer: block 0 resident at the front, one further block
// cached behind it, and every block's layout checked before any of its messages is used.
#pragma once

#include <cstdint>

#include "framework/archive.h"
#include "framework/memory.h"

class MessageBlockBuffer {
public:
    static constexpr uint32_t kMessagesPerBlock = 1000;
    static constexpr uint32_t kBlockCount = 64;          // ids 0-63999
    static constexpr uint32_t kBlock0Capacity = 133;     // block 0 lives in front of the cache
    static constexpr uint32_t kCacheStart = kBlock0Capacity;
    static constexpr uint32_t kNoBlock = 0xFFFFFFFFu;

    MessageBlockBuffer() = default;
    MessageBlockBuffer(const MessageBlockBuffer&) = delete;
    MessageBlockBuffer& operator=(const MessageBlockBuffer&) = delete;

    // Opens the packed file, takes the buffer and loads block 0 into its front; false when the
    // file cannot be opened or the buffer cannot be had (a block 0 that is missing or too large
    // only leaves block 0 empty).
    bool Open(const char* fileName, uint32_t bufferSize);
    void Close();
    bool IsOpen() const { return data_ != nullptr; }

    // Puts block b into the cache unless it is there already. A block the file lacks, one that
    // is larger than the cache or whose entry cannot be read whole is kept as absent: none of
    // its ids names a message, and no other block's bytes stand in for it.
    void LoadMessageBlock(uint32_t block);
    uint32_t GetCachedBlock() const { return cachedBlock_; }

    // The buffer position of message `index` of block 0 or of the cached block, or -1 when the
    // block holds no such message: the index is at or past the count, its offset entry lies
    // outside the block, or the offset does not point into the block's script bytes.
    int32_t FindMessage(uint32_t block, uint32_t index) const;

    // One past the last readable byte of the block that holds `position` (positions before the
    // cache start belong to block 0). Reads at or past it are outside every message.
    uint32_t GetRegionEnd(uint32_t position) const;

    const uint8_t* GetData() const { return data_; }
    uint32_t GetBlockSize(uint32_t block) const;

private:
    static int32_t FindInBlock(const uint8_t* block, uint32_t size, uint32_t index, uint32_t base);

    Archive archive_;
    HeapBlock buffer_;
    uint8_t* data_ = nullptr;
    uint32_t bufferSize_ = 0;
    uint32_t block0Size_ = 0;
    uint32_t cachedBlock_ = kNoBlock;
    uint32_t cachedSize_ = 0;     // 0 while the cached block is absent
};
