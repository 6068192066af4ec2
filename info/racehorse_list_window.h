// The racehorse list window: twelve columns of a racehorse id list in two column sets, with the
// next race or the rest of each horse.
#pragma once

#include "database/storage/racehorse_ids.h"
#include "info/picker_list.h"

constexpr uint32_t kRacehorseListEnd = kRacehorseNone;   // as the other pickers name their list ends

class RacehorseListWindow : public PickerList {
public:
    RacehorseListWindow(int32_t flags, uint16_t* ids, int32_t count, int32_t maxMarks, int32_t sortColumn,
                        int32_t columnSet, PickerRowColourFn rowColour);

protected:
    // A list of the same columns keeping its sort, scroll and marks in a state record of its own.
    RacehorseListWindow(int32_t flags, uint16_t* ids, int32_t count, int32_t maxMarks, int32_t sortColumn,
                        int32_t columnSet, PickerRowColourFn rowColour, ListState& state);

public:

    const char* CellText(int32_t column, int32_t index, int32_t* fitWidth) override;
    int32_t SortKey(int32_t column, int32_t index) override;
    const PickerPage* Pages(int32_t* pageTotal) override;
    PickerTextKey TextKey(int32_t column) override;

    int32_t columnSet;
    static ListState keptState;
};

// The next-race column of a horse: its text and its sort key.
const char* GetNextRaceText(uint32_t horse, char* buffer, size_t size);
int32_t GetNextRaceKey(uint32_t horse);
