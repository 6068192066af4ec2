// The message database file and its block buffer: block 0 resident at the front, one further block
// cached behind it, and every block's layout checked before any of its messages is used.
#include "media/message_database.h"

namespace {

uint32_t ReadLe16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | (p[1] << 8)); }

}  // namespace

bool MessageBlockBuffer::Open(const char* fileName, uint32_t bufferSize) {
    Close();
    if (fileName == nullptr || fileName[0] == 0) return false;
    if (!archive_.Open(fileName)) return false;
    if (bufferSize == 0 || !buffer_.bAlloc(bufferSize)) {
        archive_.Close();
        return false;
    }
    data_ = buffer_.GetData();
    bufferSize_ = bufferSize;
    // Block 0 must fit in front of the cache; the file is outside input, so its size is checked
    // before a byte is read, and a block 0 that does not fit is simply empty.
    uint32_t capacity = bufferSize < kBlock0Capacity ? bufferSize : kBlock0Capacity;
    uint32_t size = archive_.GetEntrySize(0);
    if (size >= 2 && size <= capacity && archive_.ReadEntry(0, data_, size) == size) {
        block0Size_ = size;
    }
    return true;
}

void MessageBlockBuffer::Close() {
    archive_.Close();
    buffer_.Free();
    data_ = nullptr;
    bufferSize_ = 0;
    block0Size_ = 0;
    cachedBlock_ = kNoBlock;
    cachedSize_ = 0;
}

void MessageBlockBuffer::LoadMessageBlock(uint32_t block) {
    if (data_ == nullptr || block == 0) return;
    if (block == cachedBlock_) return;   // same bytes as a fresh read
    cachedBlock_ = block;
    cachedSize_ = 0;
    if (block >= kBlockCount || bufferSize_ <= kCacheStart) return;
    uint32_t capacity = bufferSize_ - kCacheStart;
    int32_t entry = static_cast<int32_t>(block);
    if (entry >= archive_.GetEntryCount()) return;
    uint32_t size = archive_.GetEntrySize(entry);
    if (size < 2 || size > capacity) return;
    if (archive_.ReadEntry(entry, data_ + kCacheStart, capacity) != size) return;
    cachedSize_ = size;
}

int32_t MessageBlockBuffer::FindInBlock(const uint8_t* block, uint32_t size, uint32_t index, uint32_t base) {
    if (size < 2) return -1;
    uint32_t count = ReadLe16(block);
    if (index >= count) return -1;
    uint32_t entryEnd = 2 + 2 * (index + 1);
    if (entryEnd > size) return -1;
    uint32_t offset = ReadLe16(block + 2 + 2 * index);
    // A script starts behind the offset table and inside the block.
    if (offset < 2 + 2 * count || offset >= size) return -1;
    return static_cast<int32_t>(base + offset);
}

int32_t MessageBlockBuffer::FindMessage(uint32_t block, uint32_t index) const {
    if (data_ == nullptr) return -1;
    if (block == 0) return FindInBlock(data_, block0Size_, index, 0);
    if (block != cachedBlock_) return -1;
    return FindInBlock(data_ + kCacheStart, cachedSize_, index, kCacheStart);
}

uint32_t MessageBlockBuffer::GetRegionEnd(uint32_t position) const {
    if (data_ == nullptr) return 0;
    if (position < kCacheStart) return block0Size_;
    return kCacheStart + cachedSize_;
}

uint32_t MessageBlockBuffer::GetBlockSize(uint32_t block) const {
    if (block == 0) return block0Size_;
    return block == cachedBlock_ ? cachedSize_ : 0;
}
