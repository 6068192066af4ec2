// The horse list screen: racehorses before their stables in the racehorse list's columns (their
// provisional names, no stable, owner or race yet) under the panels of the horse information
// screen; a row opens that screen, paging through the list, and its mark picks the horse.
#pragma once

#include <cstdint>

#include "info/entity_pickers.h"
#include "info/racehorse_list_window.h"

class HorseListView : public RacehorseListWindow {
public:
    HorseListView(int32_t flags, uint16_t* ids, int32_t count, int32_t maxMarks, int32_t sortColumn, int32_t style,
                  PickerRowColourFn rowColour)
        : RacehorseListWindow(flags, ids, count, maxMarks, sortColumn, style, rowColour, keptState) {}

    const char* CellText(int32_t column, int32_t index, int32_t* fitWidth) override;
    int32_t SortKey(int32_t column, int32_t index) override;
    PickerTextKey TextKey(int32_t column) override;
    // A text column's keys: names in 21-byte slots, the longer names of people in 33-byte ones.
    void SortByText(const PickerTextKey& key) override;
    void SortByShortText(const PickerTextKey& key);
    void SortByLongText(const PickerTextKey& key);

    // The one state record of every horse list: sort, scroll and marks kept for a re-open.
    static ListState keptState;
};

// The horse list's callers fill the record every picker takes.
using ListPickOptions = PickerOptions;

class HorseListPanel : public PickerPanel {
public:
    void Build(uint16_t* ids, const ListPickOptions& options, int32_t count, int32_t style, PickerRowColourFn rowColour);
};

// A list position (a row was clicked and marked), -1 (closed) or -2 (the finish button).
int32_t RunHorseListPanel(uint16_t* ids, const ListPickOptions& options, int32_t count, int32_t style,
                          PickerRowColourFn rowColour);
// The list and information loop over ids ended by 10000: -1 when left without a choice, else the
// number of marked positions. The options' flags: bit 1 browses without marking.
int32_t OpenHorseList(uint16_t* ids, uint32_t browseFlags, ListPickOptions* options, int32_t style,
                      PickerRowColourFn rowColour, InfoCheckFn markFn, InfoUnmarkFn unmarkFn, InfoActionFn actionFn);
// One horse: the list with one mark; 10000 when it was left without a choice.
uint32_t PickHorseFromList(uint16_t* ids, uint32_t browseFlags, ListPickOptions* options, int32_t style,
                           PickerRowColourFn rowColour, InfoCheckFn markFn, InfoUnmarkFn unmarkFn,
                           InfoActionFn actionFn);
// The first id whose position is marked, 10000 when none.
uint32_t FirstMarkedHorse(const uint16_t* ids);
