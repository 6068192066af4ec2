// The broodmare list window: thirteen columns of a broodmare id list in three column sets.
#pragma once

#include "info/picker_list.h"

constexpr uint32_t kBroodmareListEnd = 2310;

class BroodmareListWindow : public PickerList {
public:
    BroodmareListWindow(int32_t flags, uint16_t* ids, int32_t count, int32_t maxMarks, int32_t sortColumn,
                        int32_t columnSet, PickerRowColourFn rowColour);

    const char* CellText(int32_t column, int32_t index, int32_t* fitWidth) override;
    int32_t SortKey(int32_t column, int32_t index) override;
    const PickerPage* Pages(int32_t* pageTotal) override;
    PickerTextKey TextKey(int32_t column) override;
    uint16_t RowColour(uint16_t mark, int32_t row) override;
    // A text column's keys: names in 21-byte slots, the ranch's name in 33-byte ones.
    void SortByText(const PickerTextKey& key) override;
    void SortBroodmaresByShortText(const PickerTextKey& key);
    void SortBroodmaresByLongText(const PickerTextKey& key);

    int32_t columnSet;
    static ListState keptState;
};
