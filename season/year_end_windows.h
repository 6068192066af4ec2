// The list and picker windows the year end opens, reached through one table so that the flows run
// headless with scripted choices.
#pragma once

#include <cstdint>

// Option bits of the marked racehorse list: 1 the close button, 8 reopen with the kept list state.
inline constexpr int32_t kYearEndListClose = 0x1;
inline constexpr int32_t kYearEndListReopen = 0x8;

struct YearEndWindows {
    // The racehorse list with marks over `count` ids (ended by 10000), up to `count` marks: the
    // number of marked horses, 0 or -1 when none. `isMarked` then tells the marked positions.
    int32_t (*browseRacehorses)(uint16_t* ids, uint32_t modeWord, int32_t options, int32_t count);
    int (*isMarked)(int32_t position);
    // The player's pick among the honoured horses: a record 0-29, or 30 for none.
    uint32_t (*selectHallOfFameHorse)();
    // The profile window of a hall-of-fame record, shown modally.
    int32_t (*hallOfFameProfile)(uint32_t record, uint32_t mode);
};

// The windows themselves: the racehorse list with its information window, the hall-of-fame
// picker over all 30 records, the profile window.
int32_t BrowseRetirementList(uint16_t* ids, uint32_t modeWord, int32_t options, int32_t count);
int IsRetirementListMarked(int32_t position);
uint32_t PickHonouredHorse();
int32_t ShowHallOfFameProfile(uint32_t record, uint32_t mode);

// The windows in use; tests put scripted stand-ins in.
extern YearEndWindows g_YearEndWindows;
