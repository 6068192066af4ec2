// The sorts and rankings the year-end steps share: ids ordered by a 32-bit key with a stable merge
// sort, and 0-based ranks shared by equal keys.
#pragma once

#include <cstdint>

#include "framework/merge_sort.h"

// Sorts ids by their keys (keys move with them), keeping the order of equal keys. With `pump` one
// pending window message is handled after the sort.
void SortIdsByKey(uint32_t* keys, uint16_t* ids, uint32_t n, bool highestFirst, bool pump = false);
// A signed value as an unsigned key of the same order.
inline uint32_t SignedSortKey(int32_t v) { return static_cast<uint32_t>(v) ^ 0x80000000u; }
// The ranks of keys sorted highest first: AssignTiedRanks of framework/merge_sort.h.
