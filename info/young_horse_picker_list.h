// The young-horse picker list: fourteen columns of a young-horse id list in two column sets.
#pragma once

#include "info/picker_list.h"

constexpr uint32_t kYoungHorseListEnd = 2400;

class YoungHorsePickerList : public PickerList {
public:
    YoungHorsePickerList(int32_t flags, uint16_t* ids, int32_t count, int32_t maxMarks, int32_t sortColumn,
                         int32_t columnSet, PickerRowColourFn rowColour);

    const char* CellText(int32_t column, int32_t index, int32_t* fitWidth) override;
    int32_t SortKey(int32_t column, int32_t index) override;
    const PickerPage* Pages(int32_t* pageTotal) override;
    PickerTextKey TextKey(int32_t column) override;

    int32_t columnSet;
    static ListState keptState;
};
