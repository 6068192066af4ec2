// Heap blocks for the game's long-lived memory and sub-heaps carved into temporary arrays.
#pragma once

#include <cstdint>

// A block of memory from the program's private heap, allocated once and kept until shutdown.
class HeapBlock {
public:
    HeapBlock();
    virtual ~HeapBlock();
    HeapBlock(const HeapBlock&) = delete;
    HeapBlock& operator=(const HeapBlock&) = delete;

    // 1 on success; 0 when the block already holds memory or the heap has no room. The memory is
    // not cleared.
    virtual int bAlloc(uint32_t bytes);
    void Free();
    // data + offset, the offset clamped to the size; null when nothing is allocated.
    uint8_t* GetPtr(uint32_t offset);
    // Direction 0 copies buffer -> block, 1 block -> buffer, any other copies nothing; returns the
    // count that applies (0 when nothing is allocated).
    uint32_t Transfer(int direction, uint32_t offset, void* buffer, uint32_t length);
    // Copies out of the block into the buffer, as Transfer with direction 1.
    uint32_t Read(uint32_t offset, void* buffer, uint32_t length);
    void SetInUse() { inUse_ = 1; }
    void ClearInUse() { inUse_ = 0; }

    uint8_t* GetData() const { return data_; }
    uint32_t GetSize() const { return size_; }
    int IsInUse() const { return inUse_; }

protected:
    uint8_t* data_ = nullptr;
    uint32_t size_ = 0;
    int32_t inUse_ = 0;
};

// How many HeapBlocks hold memory right now (the private heap lives while this is above 0).
int GetHeapBlockCount();

// A heap block carved first-fit into allocations, each behind a 16-byte header of prev, next,
// data and size. The header links are 32-bit offsets from the block start (so the header stays
// 16 bytes on every machine); allocations follow their header directly, without padding.
class SubHeap : public HeapBlock {
public:
    static constexpr uint32_t kHeaderSize = 16;

    // Allocates bytes + 16 and writes the anchoring header of an empty allocation.
    int Init(uint32_t bytes);
    // The new allocation or null when no gap and no room behind the last one fits.
    void* Alloc(uint32_t bytes);
    // Unlinks the allocation at `pointer`; a pointer that no allocation has is ignored.
    void Free(void* pointer);
    // The whole block goes back to the heap (the allocations with it).
    void Release() { HeapBlock::Free(); }
};

// One allocation of a sub-heap, given back when it goes out of scope; Data() is null when the
// heap had no room.
class SubHeapBuffer {
public:
    SubHeapBuffer(SubHeap& heap, uint32_t bytes) : heap_(heap), data_(static_cast<uint8_t*>(heap.Alloc(bytes))) {}
    ~SubHeapBuffer() { Release(); }
    SubHeapBuffer(const SubHeapBuffer&) = delete;
    SubHeapBuffer& operator=(const SubHeapBuffer&) = delete;
    uint8_t* Data() const { return data_; }
    template <typename T>
    T* As() const {
        return reinterpret_cast<T*>(data_);
    }
    void Release() {
        if (data_ != nullptr) heap_.Free(data_);
        data_ = nullptr;
    }

private:
    SubHeap& heap_;
    uint8_t* data_;
};
