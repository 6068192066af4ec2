// Heap blocks and the first-fit sub-heap.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/memory.h"

namespace {

TEST(CoreMemory, HeapBlockAllocatesOnceAndClampsAccess) {
    int before = GetHeapBlockCount();
    HeapBlock b;
    EXPECT_EQ(b.GetPtr(0), nullptr);
    uint8_t buf[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(b.Transfer(0, 0, buf, 8), 0u);

    ASSERT_EQ(b.bAlloc(10), 1);
    EXPECT_EQ(GetHeapBlockCount(), before + 1);
    uint8_t* data = b.GetData();
    EXPECT_EQ(b.bAlloc(20), 0);   // not grown or replaced
    EXPECT_EQ(b.GetData(), data);
    EXPECT_EQ(b.GetSize(), 10u);
    EXPECT_EQ(b.GetPtr(20), data + 10);

    EXPECT_EQ(b.Transfer(0, 6, buf, 8), 4u);   // only 4 bytes fit behind offset 6
    EXPECT_EQ(std::memcmp(data + 6, buf, 4), 0);
    EXPECT_EQ(b.Transfer(0, 10, buf, 8), 0u);
    uint8_t out[8] = {};
    EXPECT_EQ(b.Read(6, out, 8), 4u);
    EXPECT_EQ(std::memcmp(out, buf, 4), 0);
    EXPECT_EQ(b.Transfer(7, 0, out, 3), 3u);   // counts, copies nothing
    EXPECT_EQ(b.Transfer(0, 1, data, 5), 5u);  // overlapping areas
    EXPECT_EQ(data[1], data[6 - 5]);

    b.SetInUse();
    EXPECT_EQ(b.IsInUse(), 1);
    b.Free();
    EXPECT_EQ(b.IsInUse(), 0);
    EXPECT_EQ(b.GetData(), nullptr);
    EXPECT_EQ(b.GetSize(), 0u);
    EXPECT_EQ(GetHeapBlockCount(), before);
    b.Free();
    EXPECT_EQ(GetHeapBlockCount(), before);
}

TEST(CoreMemory, SubHeapFillsExactly) {
    SubHeap h;
    EXPECT_EQ(h.Alloc(1), nullptr);   // not initialised
    ASSERT_EQ(h.Init(100), 1);
    EXPECT_EQ(h.GetSize(), 116u);
    uint8_t* a = static_cast<uint8_t*>(h.Alloc(84));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, h.GetData() + 32);   // behind the anchor header and its own
    EXPECT_EQ(h.Alloc(1), nullptr);
    h.Free(a);
    EXPECT_EQ(h.Alloc(84), a);
}

TEST(CoreMemory, SubHeapFirstFitPlacementAndReuse) {
    SubHeap h;
    ASSERT_EQ(h.Init(1000), 1);
    uint8_t* start = h.GetData();
    uint8_t* a = static_cast<uint8_t*>(h.Alloc(10));
    uint8_t* b = static_cast<uint8_t*>(h.Alloc(20));
    uint8_t* c = static_cast<uint8_t*>(h.Alloc(30));
    EXPECT_EQ(a, start + 32);
    EXPECT_EQ(b, a + 10 + 16);
    EXPECT_EQ(c, b + 20 + 16);

    h.Free(b);
    h.Free(b);                    // the second time does nothing
    h.Free(nullptr);
    h.Free(start + 16);           // the anchor's own data address is never freed
    int outside = 0;
    h.Free(&outside);
    EXPECT_EQ(h.Alloc(20), b);    // the same size fits the freed place exactly

    h.Free(b);
    uint8_t* big = static_cast<uint8_t*>(h.Alloc(21));
    EXPECT_EQ(big, c + 30 + 16);  // too big for the gap: behind the last allocation
    uint8_t* small = static_cast<uint8_t*>(h.Alloc(4));
    EXPECT_EQ(small, b);          // a smaller one takes the gap's start
    EXPECT_EQ(h.Alloc(1), big + 21 + 16);   // 16 bytes left in the gap: too few for 1 + 16
    EXPECT_EQ(h.Alloc(0), b + 4 + 16);      // but exactly enough for an empty allocation

    // Everything written stays where it was put.
    std::memset(a, 0xAA, 10);
    std::memset(c, 0xCC, 30);
    h.Free(small);
    EXPECT_NE(h.Alloc(0), nullptr);
    EXPECT_EQ(a[9], 0xAA);
    EXPECT_EQ(c[0], 0xCC);
}

}  // namespace
