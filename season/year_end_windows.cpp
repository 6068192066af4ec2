// The windows of the year end's choices: the marked racehorse list, the hall-of-fame picker and its
// profile window.
#include "season/year_end_windows.h"

#include "info/info_windows.h"
#include "media/entity_pickers.h"
#include "media/horse_list_screens.h"
#include "media/people_picker_lists.h"
#include "media/picker_list.h"

int32_t BrowseRetirementList(uint16_t* ids, uint32_t modeWord, int32_t options, int32_t count) {
    PickerOptions o;
    o.flags = options;
    o.maxMarks = count;
    return BrowseRacehorseListWithInfo(ids, modeWord, &o, 0, nullptr, nullptr, nullptr, nullptr);
}

int IsRetirementListMarked(int32_t position) {
    return position >= 0 && position < kListMarkCount && g_ListMarks[position] != 0;
}

uint32_t PickHonouredHorse() {
    // The pick is asked only when every record is in use, so the list holds all of them.
    uint16_t ids[kHallOfFameListEnd + 1];
    for (uint32_t i = 0; i < kHallOfFameListEnd; ++i) ids[i] = static_cast<uint16_t>(i);
    ids[kHallOfFameListEnd] = static_cast<uint16_t>(kHallOfFameListEnd);
    PickerOptions o;
    return SelectHallOfFameHorse(ids, &o);
}

int32_t ShowHallOfFameProfile(uint32_t record, uint32_t mode) { return RunHallOfFameProfile(record, mode); }

YearEndWindows g_YearEndWindows = {BrowseRetirementList, IsRetirementListMarked, PickHonouredHorse,
                                   ShowHallOfFameProfile};
