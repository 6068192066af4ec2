// The windows of the year end's choices: the marked racehorse list, the hall-of-fame picker and its
// profile window, the young-horse lists, the trainer picker, the yearling's name entry and the
// people lists.
#include "season/year_end_windows.h"

#include "info/entity_pickers.h"
#include "info/horse_list_screens.h"
#include "info/info_windows.h"
#include "info/name_entry.h"
#include "info/people_picker_lists.h"
#include "info/picker_list.h"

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

int32_t BrowseYearlingList(uint16_t* ids, uint32_t modeWord, int32_t options, int32_t count) {
    PickerOptions o;
    o.flags = options;
    o.maxMarks = count;
    return SelectYoungHorses(ids, modeWord, &o, 0, nullptr, nullptr, nullptr);
}

void ShowYearlingList(uint16_t* ids) {
    PickerOptions o;
    o.flags = kPickerClose;
    ShowYoungHorseList(ids, &o, 0, nullptr);
}

uint32_t PickYearlingTrainer(uint16_t* ids, int32_t options) {
    PickerOptions o;
    o.flags = options;
    return SelectTrainer(ids, 0, &o, nullptr);
}

int InputYearlingName(uint32_t youngHorse, int32_t speaker, char* buffer, int32_t size) {
    return InputKatakanaName(10000, youngHorse, buffer, speaker, 0, size);
}

void BrowseYearEndJockeys(uint16_t* ids, InfoActionFn row) {
    PickerOptions o;
    o.flags = kPickerClose;
    SelectJockeys(ids, 0, &o, 0, nullptr, row);
}

void BrowseLeavingOwners(uint16_t* ids, InfoActionFn row) {
    PickerOptions o;
    o.flags = kPickerClose;
    SelectOwners(ids, 0, &o, nullptr, row);
}

YearEndWindows g_YearEndWindows;
