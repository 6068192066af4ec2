// The racehorse and stallion list screens: pickers of the kind of the entity pickers, with the
// panels of the racehorse and stallion information windows, and their entry functions.
#pragma once

#include "info/entity_pickers.h"

class RacehorseListScreen : public PickerPanel {
public:
    void Build(uint16_t* ids, const PickerOptions& options, int32_t count, int32_t columnSet, PickerRowColourFn rowColour);
};

class StallionListScreen : public PickerPanel {
public:
    void Build(uint16_t* ids, const PickerOptions& options, int32_t count, int32_t columnSet, PickerRowColourFn rowColour,
               uint32_t mate);
};

// A position, -1 (closed) or -2 (confirmed).
int32_t RunRacehorseListWindow(uint16_t* ids, const PickerOptions& options, int32_t count, int32_t columnSet,
                               PickerRowColourFn rowColour);
int32_t RunStallionListWindow(uint16_t* ids, const PickerOptions& options, int32_t count, int32_t columnSet,
                              PickerRowColourFn rowColour, uint32_t mate);

// Show: -1 when closed, else the first marked position or -1.
int32_t PickRacehorseRow(uint16_t* ids, PickerOptions* options, int32_t columnSet, PickerRowColourFn rowColour);
int32_t PickStallionRow(uint16_t* ids, PickerOptions* options, int32_t columnSet, PickerRowColourFn rowColour,
                        uint32_t mate);
// The first marked position of an id list (-1 for none) and the number marked.
int32_t FirstMarkedRacehorseRow(const uint16_t* ids);
int32_t CountMarkedRacehorses(const uint16_t* ids);
int32_t FirstMarkedStallionRow(const uint16_t* ids);
int32_t CountMarkedStallions(const uint16_t* ids);

// Select several with the information window: -1 when closed, else the number marked.
int32_t BrowseRacehorseListWithInfo(uint16_t* ids, uint32_t modeWord, PickerOptions* options, int32_t columnSet,
                                    PickerRowColourFn rowColour, InfoCheckFn check, InfoUnmarkFn unmark,
                                    InfoActionFn commandFn);
// BrowseRacehorseListWithInfo with the close button 2561 and one mark.
int32_t PickOneRacehorse(uint16_t* ids, uint32_t modeWord, PickerOptions* options, int32_t columnSet,
                         PickerRowColourFn rowColour, InfoCheckFn check, InfoUnmarkFn unmark, InfoActionFn commandFn);
int32_t BrowseStallionListWithInfo(uint16_t* ids, uint32_t modeWord, PickerOptions* options, int32_t columnSet,
                                   PickerRowColourFn rowColour, InfoCheckFn check, InfoUnmarkFn unmark, uint32_t mate);
