// The sorts and rankings the year-end steps share: ids ordered by a 32-bit key with a stable merge
// sort, and 0-based ranks shared by equal keys.
#pragma once

#include <cstdint>

// Sorts ids by their keys (keys move with them), keeping the order of equal keys. With `pump` one
// pending window message is handled after the sort.
void SortIdsByKey(uint32_t* keys, uint16_t* ids, uint32_t n, bool highestFirst, bool pump = false);
// A signed value as an unsigned key of the same order.
inline uint32_t SignedSortKey(int32_t v) { return static_cast<uint32_t>(v) ^ 0x80000000u; }
// The rank of each entry of keys sorted highest first: the number of entries with a strictly
// larger key, so equal keys share a rank and the next rank skips.
void RankSortedKeys(const uint32_t* keys, uint32_t n, uint32_t* ranks);
