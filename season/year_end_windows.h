// The list and picker windows the year end opens, reached through one table so that the flows run
// headless with scripted choices.
#pragma once

#include <cstdint>

#include "info/info_windows.h"

// Option bits of the marked lists: 1 the close button, 8 reopen with the kept list state.
inline constexpr int32_t kYearEndListClose = 0x1;
inline constexpr int32_t kYearEndListReopen = 0x8;

// The windows themselves: the racehorse list with its information window, the hall-of-fame
// picker over all 30 records, the profile window, the young-horse lists, the trainer picker, the
// name entry of a young horse and the people lists with a row callback.
int32_t BrowseRetirementList(uint16_t* ids, uint32_t modeWord, int32_t options, int32_t count);
int IsRetirementListMarked(int32_t position);
uint32_t PickHonouredHorse();
int32_t ShowHallOfFameProfile(uint32_t record, uint32_t mode);
int32_t BrowseYearlingList(uint16_t* ids, uint32_t modeWord, int32_t options, int32_t count);
void ShowYearlingList(uint16_t* ids);
uint32_t PickYearlingTrainer(uint16_t* ids, int32_t options);
int InputYearlingName(uint32_t youngHorse, int32_t speaker, char* buffer, int32_t size);
void BrowseYearEndJockeys(uint16_t* ids, InfoActionFn row);
void BrowseLeavingOwners(uint16_t* ids, InfoActionFn row);

struct YearEndWindows {
    // The racehorse list with marks over `count` ids (ended by 10000), up to `count` marks: the
    // number of marked horses, 0 or -1 when none. `isMarked` then tells the marked positions.
    int32_t (*browseRacehorses)(uint16_t* ids, uint32_t modeWord, int32_t options, int32_t count) = BrowseRetirementList;
    int (*isMarked)(int32_t position) = IsRetirementListMarked;
    // The player's pick among the honoured horses: a record 0-29, or 30 for none.
    uint32_t (*selectHallOfFameHorse)() = PickHonouredHorse;
    // The profile window of a hall-of-fame record, shown modally.
    int32_t (*hallOfFameProfile)(uint32_t record, uint32_t mode) = ShowHallOfFameProfile;
    // The young-horse list with marks (ended by 2400), as browseRacehorses; `isMarked` tells them.
    int32_t (*browseYoungHorses)(uint16_t* ids, uint32_t modeWord, int32_t options, int32_t count) = BrowseYearlingList;
    // The young-horse list shown for a look.
    void (*showYoungHorses)(uint16_t* ids) = ShowYearlingList;
    // One trainer of the list (ended by 222): his id, 222 when none was chosen.
    uint32_t (*selectTrainer)(uint16_t* ids, int32_t options) = PickYearlingTrainer;
    // The katakana name of a young horse: 0 with the name in `buffer`, -1 when none was entered.
    int (*inputName)(uint32_t youngHorse, int32_t speaker, char* buffer, int32_t size) = InputYearlingName;
    // The jockey list (ended by 400) and the owner list (ended by 238); a chosen row runs `row`.
    void (*browseJockeys)(uint16_t* ids, InfoActionFn row) = BrowseYearEndJockeys;
    void (*browseOwners)(uint16_t* ids, InfoActionFn row) = BrowseLeavingOwners;
};

// The windows in use; tests put scripted stand-ins in.
extern YearEndWindows g_YearEndWindows;
