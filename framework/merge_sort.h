// The program's one stable merge sort over a key array with up to two satellite arrays, and the
// named instances of it that the game's sorts call.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/app.h"

// The comparator of every sort: 1 when the right-hand key must come before the left-hand one.
// Keys reach it as unsigned 32-bit values whatever their array type (CompareKeys has this shape).
using SortCompare = int (*)(int direction, uint32_t left, uint32_t right);

// One sort, set up on the caller's stack. The work buffers hold the left half of a merge: for n
// entries they need (n + 1) / 2 + 1 places of each present type. A null satellite array (with
// its work buffer) is neither read nor written.
template <typename Key, typename Sat1, typename Sat2>
struct Sorter {
    Key* workKeys = nullptr;
    Sat1* workSatellite1 = nullptr;
    Sat2* workSatellite2 = nullptr;
    Key* keys = nullptr;
    Sat1* satellite1 = nullptr;
    Sat2* satellite2 = nullptr;
    int direction = 0;
    SortCompare compare = nullptr;

    // Sorts positions lo .. hi (inclusive). With pump set, one window message is pumped after
    // every merge. Returns 1 when any right-half entry was taken before a left-half one.
    int Sort(int32_t lo, int32_t hi, int pump) {
        if (lo >= hi) return 0;
        int32_t mid = static_cast<int32_t>((static_cast<uint32_t>(lo) + static_cast<uint32_t>(hi)) / 2);
        int changed = Sort(lo, mid, pump);
        changed |= Sort(mid + 1, hi, pump);
        int32_t j = mid - lo + 1;
        for (int32_t k = 0; k < j; ++k) SaveEntry(lo + k, k);
        int32_t k = 0;
        int32_t i = mid + 1;
        int32_t out = lo;
        while (i <= hi && k < j) {
            if (compare(direction, static_cast<uint32_t>(workKeys[k]), static_cast<uint32_t>(keys[i])) == 1) {
                ShiftEntry(i, out);
                ++i;
                changed = 1;
            } else {
                RestoreEntry(k, out);
                ++k;
            }
            ++out;
        }
        // A used-up right half leaves the rest of the left half to put back; a used-up left half
        // leaves the right entries where they already are.
        while (k < j) RestoreEntry(k++, out++);
        if (pump) g_App.PumpMessages();
        return changed;
    }

    // Array position `from` -> work position `to`.
    void SaveEntry(int32_t from, int32_t to) {
        workKeys[to] = keys[from];
        if (satellite1) workSatellite1[to] = satellite1[from];
        if (satellite2) workSatellite2[to] = satellite2[from];
    }
    // Array position `from` -> array position `to` (a right-half entry moving down).
    void ShiftEntry(int32_t from, int32_t to) {
        keys[to] = keys[from];
        if (satellite1) satellite1[to] = satellite1[from];
        if (satellite2) satellite2[to] = satellite2[from];
    }
    // Work position `from` -> array position `to`.
    void RestoreEntry(int32_t from, int32_t to) {
        keys[to] = workKeys[from];
        if (satellite1) satellite1[to] = workSatellite1[from];
        if (satellite2) satellite2[to] = workSatellite2[from];
    }
};

// From this many entries on the radix sort's set-up pays; shorter arrays are sorted in place.
constexpr int32_t kRadixSortFrom = 48;

// Moves every entry of `values` to its sorted place: entry i takes the old entry order[i].
template <typename T>
void ApplySortOrder(T* values, const uint32_t* order, uint32_t n, std::vector<T>& scratch) {
    if (values == nullptr) return;
    scratch.assign(values, values + n);
    for (uint32_t i = 0; i < n; ++i) values[i] = scratch[order[i]];
}

// The merge sort's result under CompareKeys without a pump, reached by a stable LSD radix sort
// over the keys as unsigned 32-bit values: a stable sort's order is unique, ties included, so
// keys and satellites end exactly as the merges leave them, and the merges take a right-half
// entry first exactly when some neighbour pair stands out of order. A sorted input is left
// untouched (the merges would write every value back onto itself). Descending order is the
// ascending order of the complemented keys.
template <typename Key, typename Sat1, typename Sat2>
int RadixSortArrays(Key* keys, Sat1* satellite1, Sat2* satellite2, uint32_t n, bool ascending) {
    const uint32_t flip = ascending ? 0u : 0xFFFFFFFFu;
    std::vector<uint32_t> sortKeys(n);
    for (uint32_t i = 0; i < n; ++i) sortKeys[i] = static_cast<uint32_t>(keys[i]) ^ flip;
    uint32_t i = 1;
    while (i < n && sortKeys[i - 1] <= sortKeys[i]) ++i;
    if (i == n) return 0;

    // Only the bytes in which keys differ take a pass; a byte all keys share leaves the order.
    uint32_t anySet = 0, allSet = 0xFFFFFFFFu;
    for (uint32_t k : sortKeys) {
        anySet |= k;
        allSet &= k;
    }
    const uint32_t differing = anySet ^ allSet;
    std::vector<uint32_t> order(n), nextOrder(n), nextKeys(n);
    for (uint32_t k = 0; k < n; ++k) order[k] = k;
    for (uint32_t b = 0; b < 4; ++b) {
        const uint32_t shift = 8 * b;
        if (((differing >> shift) & 0xFF) == 0) continue;
        // How many keys hold each value of the byte: the same in any order of the keys.
        uint32_t count[256] = {};
        for (uint32_t k : sortKeys) ++count[(k >> shift) & 0xFF];
        uint32_t start = 0;
        for (uint32_t v = 0; v < 256; ++v) {
            const uint32_t c = count[v];
            count[v] = start;
            start += c;
        }
        for (uint32_t k = 0; k < n; ++k) {
            const uint32_t to = count[(sortKeys[k] >> shift) & 0xFF]++;
            nextKeys[to] = sortKeys[k];
            nextOrder[to] = order[k];
        }
        sortKeys.swap(nextKeys);
        order.swap(nextOrder);
    }
    std::vector<Key> keyScratch;
    ApplySortOrder(keys, order.data(), n, keyScratch);
    std::vector<Sat1> scratch1;
    ApplySortOrder(satellite1, order.data(), n, scratch1);
    std::vector<Sat2> scratch2;
    ApplySortOrder(satellite2, order.data(), n, scratch2);
    return 1;
}

// The same result for short arrays without work buffers: each entry moves down past the entries
// it must stand before, never past an equal one, so the order is the stable one and only an
// out-of-order neighbour pair moves anything.
template <typename Key, typename Sat1, typename Sat2>
int InsertionSortArrays(Key* keys, Sat1* satellite1, Sat2* satellite2, int32_t n, bool ascending) {
    const uint32_t flip = ascending ? 0u : 0xFFFFFFFFu;
    int changed = 0;
    for (int32_t i = 1; i < n; ++i) {
        const uint32_t key = static_cast<uint32_t>(keys[i]) ^ flip;
        int32_t to = i;
        while (to > 0 && key < (static_cast<uint32_t>(keys[to - 1]) ^ flip)) --to;
        if (to == i) continue;
        changed = 1;
        const Key k = keys[i];
        for (int32_t m = i; m > to; --m) keys[m] = keys[m - 1];
        keys[to] = k;
        if (satellite1) {
            const Sat1 v = satellite1[i];
            for (int32_t m = i; m > to; --m) satellite1[m] = satellite1[m - 1];
            satellite1[to] = v;
        }
        if (satellite2) {
            const Sat2 v = satellite2[i];
            for (int32_t m = i; m > to; --m) satellite2[m] = satellite2[m - 1];
            satellite2[to] = v;
        }
    }
    return changed;
}

// Sorts n entries of the arrays in one go: takes the work buffers, sorts 0 .. n - 1 and gives the
// buffers back. Arrays of 0 or 1 entries are not touched. Returns whether the order changed.
// `direction` goes to the comparator as it is (CompareKeys: 1 ascending, 0 descending).
template <typename Key, typename Sat1, typename Sat2>
int MergeSortArrays(Key* keys, Sat1* satellite1, Sat2* satellite2, int32_t n, int direction,
                    SortCompare compare, int pump) {
    if (n < 2 || keys == nullptr || compare == nullptr) return 0;
    if (compare == CompareKeys && pump == 0) {
        if (n >= kRadixSortFrom) {
            return RadixSortArrays(keys, satellite1, satellite2, static_cast<uint32_t>(n), direction != 0);
        }
        return InsertionSortArrays(keys, satellite1, satellite2, n, direction != 0);
    }
    size_t half = static_cast<size_t>(n + 1) / 2 + 1;
    std::unique_ptr<Key[]> workKeys(new Key[half]);
    std::unique_ptr<Sat1[]> work1(satellite1 ? new Sat1[half] : nullptr);
    std::unique_ptr<Sat2[]> work2(satellite2 ? new Sat2[half] : nullptr);
    Sorter<Key, Sat1, Sat2> s;
    s.workKeys = workKeys.get();
    s.workSatellite1 = work1.get();
    s.workSatellite2 = work2.get();
    s.keys = keys;
    s.satellite1 = satellite1;
    s.satellite2 = satellite2;
    s.direction = direction;
    s.compare = compare;
    return s.Sort(0, n - 1, pump);
}

// ---- The instances the game names ---------------------------------------------------------------
// Each is the one algorithm above over a sorter of its shape (keys, satellite 1, satellite 2).
// A new shape is a new alias and thin wrappers here, never a copy of the algorithm.

// 16-bit keys (ids sorted by text or value) with a 16-bit satellite.
using SorterU16 = Sorter<uint16_t, uint16_t, int16_t>;
inline int SortByKeyU16(SorterU16& s, int32_t lo, int32_t hi, int pump) { return s.Sort(lo, hi, pump); }
// Race indexes sorted by calendar slot code (work arrays of 16-bit codes and indexes).
inline int MergeSortRaceIds(SorterU16& s, int32_t lo, int32_t hi, int pump) { return s.Sort(lo, hi, pump); }

// 32-bit keys with a 16-bit id satellite and a 32-bit satellite.
using SorterInt = Sorter<int32_t, uint16_t, int32_t>;
inline int MergeSortKeyed(SorterInt& s, int32_t lo, int32_t hi, int pump) { return s.Sort(lo, hi, pump); }

// 32-bit keys with two 16-bit satellites.
using SorterIntC = Sorter<int32_t, uint16_t, uint16_t>;
inline int SortByKeyIntC(SorterIntC& s, int32_t lo, int32_t hi, int pump) { return s.Sort(lo, hi, pump); }

// 32-bit keys with a 32-bit and a 16-bit satellite (the custom race mode's sorts).
using SorterIntD = Sorter<int32_t, int32_t, uint16_t>;
inline int SortByKeyIntD(SorterIntD& s, int32_t lo, int32_t hi, int pump) { return s.Sort(lo, hi, pump); }

// 32-bit keys with two optional 32-bit satellites (the owner-versus ranking and owner types);
// `userData` reaches the comparator as its direction (CompareKeys: 0 largest first).
inline int SortIntKeys(int userData, int32_t count, SortCompare compare, int32_t* keys, int32_t* satellite1,
                       int32_t* satellite2, int pump) {
    return MergeSortArrays(keys, satellite1, satellite2, count, userData, compare, pump);
}

// The 0-based ranks of keys in sorted order: every entry's rank is its position, and a run of
// equal keys shares the rank of its first entry, so the next different key keeps its position
// (keys 9, 9, 7 give ranks 0, 0, 2).
template <typename Rank>
void AssignTiedRanks(uint32_t count, const uint32_t* keys, Rank* ranks) {
    for (uint32_t i = 0; i < count; ++i)
        ranks[i] = (i > 0 && keys[i] == keys[i - 1]) ? ranks[i - 1] : static_cast<Rank>(i);
}
