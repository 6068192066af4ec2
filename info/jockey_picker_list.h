// The jockey picker list: one page of nine columns out of eleven, chosen by the column set.
#pragma once

#include "info/picker_list.h"

constexpr uint32_t kJockeyListEnd = 400;

class JockeyPickerList : public PickerList {
public:
    JockeyPickerList(int32_t flags, uint16_t* ids, int32_t count, int32_t maxMarks, int32_t sortColumn,
                     int32_t columnSet, PickerRowColourFn rowColour);

    const char* CellText(int32_t column, int32_t index, int32_t* fitWidth) override;
    int32_t SortKey(int32_t column, int32_t index) override;
    const PickerPage* Pages(int32_t* pageTotal) override;
    PickerTextKey TextKey(int32_t column) override;

    // The portrait's badge of the entry at a position: in column set 2 the jockey's status (0-2),
    // else 3 when the entry is marked and 4 when it is not.
    uint32_t BadgeAt(int32_t index) const;

    int32_t columnSet;
    static ListState keptState;
};
