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

// Checks the merge sort that orders keys and carries up to two satellite arrays along, and its
// answer of 1 when the order changed and 0 when not. It is reached in two ways: MergeSortArrays
// takes whole arrays and a count, while a sorter object is filled with array and work buffer
// pointers and then sorts an inclusive index range. Expected results come from fixed arrays, from
// std::stable_sort and, in the last test, from running both ways on copies of the same random
// input. One test counts queued events to see how many messages a sort handles.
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
    // The null satellites give the compiler nothing to deduce their types from, so the template
    // arguments are spelled out.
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
                // There are at most eight distinct values, so the larger inputs are full of ties
                // and a loss of stability shows up.
                keys[static_cast<size_t>(i)] = static_cast<int32_t>(rng() % 8);
                // The id is the entry's starting index, which lets the sorted ids serve as the
                // permutation to check the other arrays against.
                ids[static_cast<size_t>(i)] = static_cast<uint16_t>(i);
                marks[static_cast<size_t>(i)] = static_cast<uint16_t>(i * 3 + 1);
            }
            std::vector<uint16_t> expect(ids);
            // The comparator looks keys up by their starting index, so this must run before the
            // keys themselves are sorted.
            std::stable_sort(expect.begin(), expect.end(), [&](uint16_t a, uint16_t b) {
                return direction ? keys[a] < keys[b] : keys[a] > keys[b];
            });
            std::vector<int32_t> original = keys;
            int changed = expect != ids ? 1 : 0;

            SorterIntC s;
            // Half the entries rounded up, plus one: 10 slots for 17 entries. The satellite work
            // arrays get the same length.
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
            // The last index is inclusive, so n - 1 covers the whole array.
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
        // Gives 1 only when b must come before a. Ties give 0, so the two keys 3 keep ids 0 and 5
        // in that order. Without the casts -1 would count as 0xFFFFFFFF and sort last.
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
    // Only indices 1 to 3 are sorted: 4, 3, 2 becomes 2, 3, 4 between the untouched 5 and 1.
    EXPECT_EQ(SortByKeyU16(s16, 1, 3, 0), 1);
    EXPECT_EQ(std::vector<uint16_t>(u16, u16 + 5), (std::vector<uint16_t>{5, 2, 3, 4, 1}));
    EXPECT_EQ(SortByKeyU16(s16, 2, 2, 0), 0);
}

TEST(CoreMergeSort, PumpsOneMessageAfterEveryMerge) {
    auto& p = test_support::StartMainWindow();
    // More events than merges are queued, so that the remainder, 10 - 4 = 6, shows one message per
    // merge and not a full drain.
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
    // The last argument switches the pump: with 0 the queue keeps its six events.
    MergeSortArrays<uint32_t, uint16_t, uint16_t>(keys, nullptr, nullptr, 5, 0, CompareKeys, 0);
    EXPECT_EQ(p.input.Pending(), 6u);
    MergeSortArrays<uint32_t, uint16_t, uint16_t>(keys, nullptr, nullptr, 1, 0, CompareKeys, 1);
    EXPECT_EQ(p.input.Pending(), 6u);   // one entry is not sorted at all
}

// The whole-array sort must leave keys, both satellites and its answer exactly as the merges do
// on their own, for every key type, direction, satellite shape and kind of input.
template <typename Key, typename Sat1, typename Sat2>
void CompareWithMerges(std::mt19937& rng, int32_t n, int direction, uint32_t spread, int shape, bool with1,
                       bool with2) {
    std::vector<Key> keys(static_cast<size_t>(n));
    for (Key& k : keys) k = static_cast<Key>(spread == 0 ? rng() : rng() % spread);
    // Ordered as unsigned 32-bit values, the form in which keys reach the comparator, so negative
    // int32_t keys come after the positive ones.
    if (shape == 1) std::sort(keys.begin(), keys.end(), [](Key a, Key b) {
        return static_cast<uint32_t>(a) < static_cast<uint32_t>(b);
    });
    if (shape == 2) std::sort(keys.begin(), keys.end(), [](Key a, Key b) {
        return static_cast<uint32_t>(a) > static_cast<uint32_t>(b);
    });
    if (shape == 3 && n > 1) std::swap(keys.front(), keys.back());
    std::vector<Sat1> sat1(keys.size());
    std::vector<Sat2> sat2(keys.size());
    for (Sat1& v : sat1) v = static_cast<Sat1>(rng());
    for (Sat2& v : sat2) v = static_cast<Sat2>(rng());

    // Both sorts need the same input, so the copies are taken before either runs.
    std::vector<Key> mergedKeys = keys;
    std::vector<Sat1> merged1 = sat1;
    std::vector<Sat2> merged2 = sat2;
    const size_t half = static_cast<size_t>(n + 1) / 2 + 1;
    std::vector<Key> workKeys(half);
    std::vector<Sat1> work1(half);
    std::vector<Sat2> work2(half);
    Sorter<Key, Sat1, Sat2> s;
    s.workKeys = workKeys.data();
    // A satellite that is switched off is passed as null to both sorts. Its two vectors then stay
    // equal copies, so the comparisons at the end need no special case.
    s.workSatellite1 = with1 ? work1.data() : nullptr;
    s.workSatellite2 = with2 ? work2.data() : nullptr;
    s.keys = mergedKeys.data();
    s.satellite1 = with1 ? merged1.data() : nullptr;
    s.satellite2 = with2 ? merged2.data() : nullptr;
    s.direction = direction;
    s.compare = CompareKeys;
    // Below two entries the range sort is not called, since its last index would be 0 or -1. The
    // whole-array sort gets such counts as they are.
    const int mergedChanged = n >= 2 ? s.Sort(0, n - 1, 0) : 0;

    const int changed = MergeSortArrays<Key, Sat1, Sat2>(keys.data(), with1 ? sat1.data() : nullptr,
                                                         with2 ? sat2.data() : nullptr, n, direction, CompareKeys, 0);
    EXPECT_EQ(changed, mergedChanged);
    EXPECT_EQ(keys, mergedKeys);
    EXPECT_EQ(sat1, merged1);
    EXPECT_EQ(sat2, merged2);
}

TEST(CoreMergeSort, WholeArraySortEqualsTheMergesOnRandomInput) {
    std::mt19937 rng(20261216);
    // spread 0: the full 32-bit range; shapes: random, ascending, descending, ends swapped.
    const uint32_t spreads[] = {0, 2, 5, 300, 70000};
    for (int round = 0; round < 400; ++round) {
        // Every third round stays below 100 entries and the others below 3000; counts of 0 and 1
        // can occur.
        const int32_t n = static_cast<int32_t>(round % 3 == 0 ? rng() % 100 : rng() % 3000);
        const int direction = static_cast<int>(rng() % 3);   // 2 is ascending to CompareKeys as well
        // A spread of 2 makes nearly all keys tie, while 70000 goes past 16 bits, so uint16_t keys
        // wrap there.
        const uint32_t spread = spreads[rng() % 5];
        const int shape = static_cast<int>(rng() % 4);
        const bool with1 = rng() % 4 != 0;
        const bool with2 = rng() % 2 != 0;
        SCOPED_TRACE(testing::Message() << "round " << round << " n " << n << " direction " << direction
                                        << " spread " << spread << " shape " << shape);
        // Four type sets take turns, 100 rounds each. As 3 and 4 share no factor, each set meets
        // both the short and the long inputs.
        switch (round % 4) {
            case 0: CompareWithMerges<uint32_t, uint16_t, uint32_t>(rng, n, direction, spread, shape, with1, with2); break;
            case 1: CompareWithMerges<int32_t, uint16_t, int32_t>(rng, n, direction, spread, shape, with1, with2); break;
            case 2: CompareWithMerges<uint16_t, uint8_t, uint8_t>(rng, n, direction, spread, shape, with1, with2); break;
            default: CompareWithMerges<int32_t, int32_t, uint16_t>(rng, n, direction, spread, shape, with1, with2); break;
        }
        // Stops at the first failing round, whose trace names its parameters, instead of repeating
        // the failure for the rounds that follow.
        if (testing::Test::HasFailure()) return;
    }
}

}  // namespace
