// The racehorse and stallion list screens, their run functions and their show and select loops.
#include "info/horse_list_screens.h"

#include "info/info_panels.h"
#include "info/picker_loops.h"
#include "info/racehorse_list_window.h"
#include "info/racehorse_panels.h"
#include "info/stallion_list_window.h"
#include "info/stallion_panels.h"

using namespace picker_loops;

// Two picker screens, one for racehorses and one for stallions, run on the shared picker loops.
// Each Build creates its list first, asks it which id stands at the start position and makes the
// panels for that id. The Run functions open a screen once for a known count. The Pick and Browse
// functions wrap them in lambdas, to which ShowList or SelectThroughInfo supplies the count. Id
// arrays are measured up to their end id, and marks belong to list positions, not to ids.
void RacehorseListScreen::Build(uint16_t* ids, const PickerOptions& o, int32_t count, int32_t columnSet,
                                PickerRowColourFn rowColour) {
    if (!BeginBuild(o)) return;
    list = new RacehorseListWindow(o.flags, ids, count, o.maxMarks, o.sortColumn, columnSet, rowColour);
    int32_t start = StartPosition(o);
    uint32_t id = list->IdAt(start);
    auto* head = new RacehorseHeaderPanel(id);
    // This header's constructor is given only the id, so the second value goes into its field
    // before SetPanels takes the panel. The stallion header below gets it as a constructor
    // argument.
    head->second = HeaderValueAt(start);
    SetPanels(head, {new RacehorseNamePanel(id), new RacehorseRecordPanel(id)}, {});
    FinishBuild();
}

void StallionListScreen::Build(uint16_t* ids, const PickerOptions& o, int32_t count, int32_t columnSet,
                               PickerRowColourFn rowColour, uint32_t mate) {
    if (!BeginBuild(o)) return;
    // The mate goes to the list alone; the panels are built from the stallion's id and do not
    // depend on it.
    list = new StallionListWindow(o.flags, ids, count, o.maxMarks, o.sortColumn, columnSet, rowColour, mate);
    int32_t start = StartPosition(o);
    uint32_t id = list->IdAt(start);
    auto* head = new StallionHeaderPanel(id, 0, HeaderValueAt(start));
    SetPanels(head,
              {new StallionNamePanel(id), new StallionAptitudePanel(id, 64), new StallionFeePanel(id, 164, 148),
               new StallionLinePanel(id), new StallionRankPanel(id)},
              {});
    FinishBuild();
}

int32_t RunRacehorseListWindow(uint16_t* ids, const PickerOptions& o, int32_t count, int32_t columnSet,
                               PickerRowColourFn rowColour) {
    return RunPicker<RacehorseListScreen>(ids, o, count, columnSet, rowColour);
}

// The arguments stand in the order of StallionListScreen::Build, with the mate last.
int32_t RunStallionListWindow(uint16_t* ids, const PickerOptions& o, int32_t count, int32_t columnSet,
                              PickerRowColourFn rowColour, uint32_t mate) {
    return RunPicker<StallionListScreen>(ids, o, count, columnSet, rowColour, mate);
}

// The ids serve only to find the list's length; the marks are then searched by position. With ids
// 12, 40, 7 and the end id, and 40 marked, the result is 1, not 40.
int32_t FirstMarkedRacehorseRow(const uint16_t* ids) { return FirstMarked(CountPickerIds(ids, kRacehorseListEnd)); }
int32_t CountMarkedRacehorses(const uint16_t* ids) { return CountListMarks(CountPickerIds(ids, kRacehorseListEnd)); }
int32_t FirstMarkedStallionRow(const uint16_t* ids) { return FirstMarked(CountPickerIds(ids, kStallionListEnd)); }
int32_t CountMarkedStallions(const uint16_t* ids) { return CountListMarks(CountPickerIds(ids, kStallionListEnd)); }

int32_t PickRacehorseRow(uint16_t* ids, PickerOptions* o, int32_t columnSet, PickerRowColourFn rowColour) {
    // The lambda reads *o each time it is called, so a run uses the options as they stand at that
    // moment.
    return ShowList(ids, kRacehorseListEnd,
                    [&](int32_t count) { return RunRacehorseListWindow(ids, *o, count, columnSet, rowColour); });
}

int32_t PickStallionRow(uint16_t* ids, PickerOptions* o, int32_t columnSet, PickerRowColourFn rowColour, uint32_t mate) {
    return ShowList(ids, kStallionListEnd,
                    [&](int32_t count) { return RunStallionListWindow(ids, *o, count, columnSet, rowColour, mate); });
}

int32_t BrowseRacehorseListWithInfo(uint16_t* ids, uint32_t modeWord, PickerOptions* o, int32_t columnSet,
                                    PickerRowColourFn rowColour, InfoCheckFn check, InfoUnmarkFn unmark,
                                    InfoActionFn commandFn) {
    // The action comes before the check and unmark functions in this record, unlike the order of
    // this function's own parameters.
    return SelectThroughInfo(ids, kRacehorseListEnd, modeWord, o, 0x10000,
                             {InfoWindow::Racehorse, 0x5B, commandFn, check, unmark},
                             [&](int32_t count) { return RunRacehorseListWindow(ids, *o, count, columnSet, rowColour); });
}

int32_t PickOneRacehorse(uint16_t* ids, uint32_t modeWord, PickerOptions* o, int32_t columnSet,
                         PickerRowColourFn rowColour, InfoCheckFn check, InfoUnmarkFn unmark, InfoActionFn commandFn) {
    // Replaces the caller's flags instead of adding to them, and limits the marks to one. Both
    // changes stay in the caller's record after the return; its other fields pass through as
    // given.
    o->flags = kPickerBack;
    o->maxMarks = 1;
    return BrowseRacehorseListWithInfo(ids, modeWord, o, columnSet, rowColour, check, unmark, commandFn);
}

int32_t BrowseStallionListWithInfo(uint16_t* ids, uint32_t modeWord, PickerOptions* o, int32_t columnSet,
                                   PickerRowColourFn rowColour, InfoCheckFn check, InfoUnmarkFn unmark, uint32_t mate) {
    // The information window opens without the planned mate.
    return SelectThroughInfo(ids, kStallionListEnd, modeWord, o, 0x100, {InfoWindow::Stallion, 0x07, nullptr, check, unmark},
                             [&](int32_t count) {
                                 return RunStallionListWindow(ids, *o, count, columnSet, rowColour, mate);
                             });
}
