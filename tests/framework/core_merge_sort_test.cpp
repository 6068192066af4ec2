// The stable merge sort, its instances and the message pump between merges.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "framework/app.h"
#include "framework/merge_sort.h"
#include "tests/support/test_support.h"

namespace {

TEST(CoreMergeSort, PairsReportWhetherTheOrderChanged) {
    int32_t keys[2] = {1, 2};
    uint16_t ids[2] = {10, 20};
    int32_t extra[2] = {100, 200};
    EXPECT_EQ(MergeSortArrays(keys, ids, extra, 2, 1, CompareKeys, 0), 0);
    EXPECT_EQ(keys[0], 1);
    EXPECT_EQ(ids[0], 10);
    EXPECT_EQ(MergeSortArrays(keys, ids, extra, 2, 0, CompareKeys, 0), 1);
    EXPECT_EQ(keys[0], 2);
    EXPECT_EQ(ids[0], 20);
    EXPECT_EQ(extra[0], 200);
    EXPECT_EQ(extra[1], 100);
}

TEST(CoreMergeSort, CompareKeysDirections) {
    uint32_t down[3] = {5, 9, 7};
    MergeSortArrays<uint32_t, uint16_t, uint16_t>(down, nullptr, nullptr, 3, 0, CompareKeys, 0);
    EXPECT_EQ(std::vector<uint32_t>(down, down + 3), (std::vector<uint32_t>{9, 7, 5}));
    uint32_t up[3] = {5, 9, 7};
    MergeSortArrays<uint32_t, uint16_t, uint16_t>(up, nullptr, nullptr, 3, 1, CompareKeys, 0);
    EXPECT_EQ(std::vector<uint32_t>(up, up + 3), (std::vector<uint32_t>{5, 7, 9}));
}

// Many equal keys: both satellites must travel with their key and equal keys keep input order.
TEST(CoreMergeSort, StableWithBothSatellites) {
    std::mt19937 rng(7);
    for (int direction : {0, 1}) {
        for (int n : {3, 17, 64, 1001}) {
            SCOPED_TRACE(testing::Message() << "direction " << direction << " n " << n);
            std::vector<int32_t> keys(static_cast<size_t>(n));
            std::vector<uint16_t> ids(keys.size());
            std::vector<uint16_t> marks(keys.size());
            for (int i = 0; i < n; ++i) {
                keys[static_cast<size_t>(i)] = static_cast<int32_t>(rng() % 8);
                ids[static_cast<size_t>(i)] = static_cast<uint16_t>(i);
                marks[static_cast<size_t>(i)] = static_cast<uint16_t>(i * 3 + 1);
            }
            std::vector<uint16_t> expect(ids);
            std::stable_sort(expect.begin(), expect.end(), [&](uint16_t a, uint16_t b) {
                return direction ? keys[a] < keys[b] : keys[a] > keys[b];
            });
            std::vector<int32_t> original = keys;
            int changed = expect != ids ? 1 : 0;

            SorterIntC s;
            std::vector<int32_t> workKeys(static_cast<size_t>(n + 1) / 2 + 1);
            std::vector<uint16_t> work1(workKeys.size()), work2(workKeys.size());
            s.workKeys = workKeys.data();
            s.workSatellite1 = work1.data();
            s.workSatellite2 = work2.data();
            s.keys = keys.data();
            s.satellite1 = ids.data();
            s.satellite2 = marks.data();
            s.direction = direction;
            s.compare = CompareKeys;
            EXPECT_EQ(SortByKeyIntC(s, 0, n - 1, 0), changed);
            EXPECT_EQ(ids, expect);
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(keys[static_cast<size_t>(i)], original[ids[static_cast<size_t>(i)]]);
                EXPECT_EQ(marks[static_cast<size_t>(i)], ids[static_cast<size_t>(i)] * 3 + 1);
            }
        }
    }
}

TEST(CoreMergeSort, SignedKeysWithOwnComparatorAndNullSatellite) {
    // A caller's own comparator sees the keys as unsigned 32-bit values and reads them back signed.
    SortCompare ascendingSigned = [](int, uint32_t a, uint32_t b) {
        return static_cast<int32_t>(b) < static_cast<int32_t>(a) ? 1 : 0;
    };
    int32_t keys[6] = {3, -1, 2, -7, 0, 3};
    uint16_t ids[6] = {0, 1, 2, 3, 4, 5};
    SorterInt s;
    int32_t workKeys[4];
    uint16_t work1[4];
    s.workKeys = workKeys;
    s.workSatellite1 = work1;
    s.keys = keys;
    s.satellite1 = ids;
    s.compare = ascendingSigned;   // satellite 2 and its work buffer stay null
    EXPECT_EQ(MergeSortKeyed(s, 0, 5, 0), 1);
    EXPECT_EQ(std::vector<int32_t>(keys, keys + 6), (std::vector<int32_t>{-7, -1, 0, 2, 3, 3}));
    EXPECT_EQ(std::vector<uint16_t>(ids, ids + 6), (std::vector<uint16_t>{3, 1, 4, 2, 0, 5}));

    // A sub-range leaves the rest alone.
    uint16_t u16[5] = {5, 4, 3, 2, 1};
    SorterU16 s16;
    uint16_t w16[4];
    s16.workKeys = w16;
    s16.keys = u16;
    s16.direction = 1;
    s16.compare = CompareKeys;
    EXPECT_EQ(SortByKeyU16(s16, 1, 3, 0), 1);
    EXPECT_EQ(std::vector<uint16_t>(u16, u16 + 5), (std::vector<uint16_t>{5, 2, 3, 4, 1}));
    EXPECT_EQ(SortByKeyU16(s16, 2, 2, 0), 0);
}

TEST(CoreMergeSort, PumpsOneMessageAfterEveryMerge) {
    auto& p = test_support::StartMainWindow();
    for (int i = 0; i < 10; ++i) {
        plat::Event ev;
        ev.kind = plat::EventKind::MouseMove;
        ev.x = i;
        p.input.Push(ev);
    }
    uint32_t keys[5] = {1, 2, 3, 4, 5};
    // Five entries take four merges: (0,1), (0..2), (3,4) and the top one.
    MergeSortArrays<uint32_t, uint16_t, uint16_t>(keys, nullptr, nullptr, 5, 0, CompareKeys, 1);
    EXPECT_EQ(p.input.Pending(), 6u);
    MergeSortArrays<uint32_t, uint16_t, uint16_t>(keys, nullptr, nullptr, 5, 0, CompareKeys, 0);
    EXPECT_EQ(p.input.Pending(), 6u);
    MergeSortArrays<uint32_t, uint16_t, uint16_t>(keys, nullptr, nullptr, 1, 0, CompareKeys, 1);
    EXPECT_EQ(p.input.Pending(), 6u);   // one entry is not sorted at all
}

}  // namespace
