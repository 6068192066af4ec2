// The sorts and rankings the year-end steps share.
#include "season/year_end_sorting.h"

#include "framework/app.h"
#include "framework/merge_sort.h"

void SortIdsByKey(uint32_t* keys, uint16_t* ids, uint32_t n, bool highestFirst, bool pump) {
    MergeSortArrays(keys, ids, static_cast<uint32_t*>(nullptr), static_cast<int32_t>(n), highestFirst ? 0 : 1,
                    CompareKeys, 0);
    if (pump) g_App.PumpMessages();
}
