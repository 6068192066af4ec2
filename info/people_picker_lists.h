// The picker lists of owners, ranches, trainers and hall-of-honour horses: one column page each.
#pragma once

#include "info/picker_list.h"

constexpr uint32_t kOwnerListEnd = 238;
constexpr uint32_t kRanchListEnd = 98;
constexpr uint32_t kTrainerListEnd = 222;
constexpr uint32_t kHallOfFameListEnd = 30;
// The player's and the partner club's rows (and the player's ranch) while unmarked: a deep blue,
// apart from the plain rows' near-black and the marked rows' red, and dark enough to read on the
// list's olive stripes.
constexpr uint16_t kOwnRowColour = 0x000E;

class OwnerPickerList : public PickerList {
public:
    OwnerPickerList(int32_t flags, uint16_t* ids, int32_t count, int32_t maxMarks, int32_t sortColumn,
                    PickerRowColourFn rowColour);
    const char* CellText(int32_t column, int32_t index, int32_t* fitWidth) override;
    int32_t SortKey(int32_t column, int32_t index) override;
    const PickerPage* Pages(int32_t* pageTotal) override;
    PickerTextKey TextKey(int32_t column) override;
    static ListState keptState;

protected:
    uint16_t DefaultRowColour(uint16_t mark, uint32_t id) override;
};

class RanchPickerList : public PickerList {
public:
    RanchPickerList(int32_t flags, uint16_t* ids, int32_t count, int32_t maxMarks, int32_t sortColumn,
                    PickerRowColourFn rowColour);
    const char* CellText(int32_t column, int32_t index, int32_t* fitWidth) override;
    int32_t SortKey(int32_t column, int32_t index) override;
    const PickerPage* Pages(int32_t* pageTotal) override;
    PickerTextKey TextKey(int32_t column) override;
    static ListState keptState;

protected:
    uint16_t DefaultRowColour(uint16_t mark, uint32_t id) override;
};

// Column 7 is not shown: it is the name order the list opens in.
class TrainerPickerList : public PickerList {
public:
    TrainerPickerList(int32_t flags, uint16_t* ids, int32_t count, int32_t maxMarks, int32_t sortColumn,
                      PickerRowColourFn rowColour);
    const char* CellText(int32_t column, int32_t index, int32_t* fitWidth) override;
    int32_t SortKey(int32_t column, int32_t index) override;
    const PickerPage* Pages(int32_t* pageTotal) override;
    PickerTextKey TextKey(int32_t column) override;
    static ListState keptState;
};

class HallOfFamePickerList : public PickerList {
public:
    HallOfFamePickerList(int32_t flags, uint16_t* ids, int32_t count, int32_t maxMarks, int32_t sortColumn);
    const char* CellText(int32_t column, int32_t index, int32_t* fitWidth) override;
    int32_t SortKey(int32_t column, int32_t index) override;
    const PickerPage* Pages(int32_t* pageTotal) override;
    PickerTextKey TextKey(int32_t column) override;
    static ListState keptState;
};

// The sort key of a hall-of-honour record: firsts, then seconds, then thirds, then fewer unplaced
// runs, one byte each.
uint32_t HonourRecordKey(uint32_t firsts, uint32_t seconds, uint32_t thirds, uint32_t unplaced);
