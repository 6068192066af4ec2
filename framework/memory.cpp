// Heap blocks for the game's long-lived memory and sub-heaps carved into temporary arrays.
#include "framework/memory.h"

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace {

// The private heap is the C heap underneath; what we keep is whether it "exists" and how many
// blocks hold memory, so that it is torn down with the last holder as the game expects.
bool g_PrivateHeapExists = false;
int g_HoldingBlocks = 0;

constexpr uint32_t kNoHeader = 0xFFFFFFFFu;

// Header fields, as byte offsets inside a header.
constexpr uint32_t kPrev = 0;
constexpr uint32_t kNext = 4;
constexpr uint32_t kData = 8;
constexpr uint32_t kSize = 12;

uint32_t LoadField(const uint8_t* base, uint32_t header, uint32_t field) {
    uint32_t v;
    std::memcpy(&v, base + header + field, 4);
    return v;
}

void StoreField(uint8_t* base, uint32_t header, uint32_t field, uint32_t v) {
    std::memcpy(base + header + field, &v, 4);
}

}  // namespace

int GetHeapBlockCount() { return g_HoldingBlocks; }

HeapBlock::HeapBlock() { g_PrivateHeapExists = true; }

HeapBlock::~HeapBlock() {
    Free();
    if (g_HoldingBlocks == 0) g_PrivateHeapExists = false;
}

int HeapBlock::bAlloc(uint32_t bytes) {
    if (data_ != nullptr) return 0;
    g_PrivateHeapExists = true;
    plat::Memory* memory = plat::Get().memory;
    if (memory && !memory->Grants(bytes)) return 0;
    // At least one byte so that a block of size 0 still counts as holding memory.
    void* p = std::malloc(bytes == 0 ? 1 : bytes);
    if (p == nullptr) return 0;
    data_ = static_cast<uint8_t*>(p);
    size_ = bytes;
    ++g_HoldingBlocks;
    return 1;
}

void HeapBlock::Free() {
    if (data_ == nullptr) return;
    std::free(data_);
    data_ = nullptr;
    size_ = 0;
    inUse_ = 0;
    --g_HoldingBlocks;
}

uint8_t* HeapBlock::GetPtr(uint32_t offset) {
    if (data_ == nullptr) return nullptr;
    return data_ + (offset > size_ ? size_ : offset);
}

uint32_t HeapBlock::Transfer(int direction, uint32_t offset, void* buffer, uint32_t length) {
    if (data_ == nullptr) return 0;
    if (offset > size_) offset = size_;
    uint32_t count = length < size_ - offset ? length : size_ - offset;
    if (count == 0) return 0;
    if (direction == 0) {
        std::memmove(data_ + offset, buffer, count);
    } else if (direction == 1) {
        std::memmove(buffer, data_ + offset, count);
    }
    return count;
}

uint32_t HeapBlock::Read(uint32_t offset, void* buffer, uint32_t length) {
    return Transfer(1, offset, buffer, length);
}

int SubHeap::Init(uint32_t bytes) {
    if (bytes > 0xFFFFFFFFu - kHeaderSize) return 0;
    if (!bAlloc(bytes + kHeaderSize)) return 0;
    StoreField(data_, 0, kPrev, kNoHeader);
    StoreField(data_, 0, kNext, kNoHeader);
    StoreField(data_, 0, kData, kHeaderSize);
    StoreField(data_, 0, kSize, 0);
    return 1;
}

void* SubHeap::Alloc(uint32_t bytes) {
    if (data_ == nullptr || size_ < kHeaderSize) return nullptr;
    uint64_t need = static_cast<uint64_t>(bytes) + kHeaderSize;
    uint32_t h = 0;
    for (;;) {
        uint32_t end = LoadField(data_, h, kData) + LoadField(data_, h, kSize);
        uint32_t next = LoadField(data_, h, kNext);
        uint64_t gap = next == kNoHeader ? static_cast<uint64_t>(size_) - end
                                         : static_cast<uint64_t>(next) - end;
        if (gap >= need) {
            uint32_t x = end;
            StoreField(data_, x, kPrev, h);
            StoreField(data_, x, kNext, next);
            StoreField(data_, x, kData, x + kHeaderSize);
            StoreField(data_, x, kSize, bytes);
            if (next != kNoHeader) StoreField(data_, next, kPrev, x);
            StoreField(data_, h, kNext, x);
            return data_ + x + kHeaderSize;
        }
        if (next == kNoHeader) return nullptr;
        h = next;
    }
}

void SubHeap::Free(void* pointer) {
    if (data_ == nullptr || pointer == nullptr) return;
    uint8_t* p = static_cast<uint8_t*>(pointer);
    if (p < data_ || p > data_ + size_) return;
    uint32_t target = static_cast<uint32_t>(p - data_);
    // The anchoring first header is never given out, so the walk starts behind it.
    uint32_t h = LoadField(data_, 0, kNext);
    while (h != kNoHeader) {
        if (LoadField(data_, h, kData) == target) {
            uint32_t prev = LoadField(data_, h, kPrev);
            uint32_t next = LoadField(data_, h, kNext);
            StoreField(data_, prev, kNext, next);
            if (next != kNoHeader) StoreField(data_, next, kPrev, prev);
            return;
        }
        h = LoadField(data_, h, kNext);
    }
}
