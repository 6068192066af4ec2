// The stallion list window: thirteen columns of a stallion id list in three column sets, with the
// planned mate's columns in the mating view.
#pragma once

#include "info/picker_list.h"

constexpr uint32_t kStallionListEnd = 450;
constexpr uint32_t kNoMate = 2310;
// Column sets: 0 the usual, 1 the mating view's, 2 with the value, 3 the edited stallions' grades.
constexpr int32_t kStallionColumnSets = 4;
constexpr int32_t kEditedStallionColumns = 3;

class StallionListWindow : public PickerList {
public:
    StallionListWindow(int32_t flags, uint16_t* ids, int32_t count, int32_t maxMarks, int32_t sortColumn,
                       int32_t columnSet, PickerRowColourFn rowColour, uint32_t mate);

    const char* CellText(int32_t column, int32_t index, int32_t* fitWidth) override;
    int32_t SortKey(int32_t column, int32_t index) override;
    const PickerPage* Pages(int32_t* pageTotal) override;
    PickerTextKey TextKey(int32_t column) override;
    // The name columns sort by SortStallionIdsByText; the ranch's name by its 33-byte keys.
    void SortByText(const PickerTextKey& key) override;
    void SortStallionIdsByText(const PickerTextKey& key);
    int32_t HeaderPicture(int32_t page, int32_t column, Rect* out, int hovered) override;
    uint16_t RowColour(uint16_t mark, int32_t row) override;

    int32_t columnSet;
    uint32_t mate;
    static ListState keptState;

private:
    bool BookFull(uint32_t stallion) const;
};
