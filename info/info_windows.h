// The information windows over an id list (paging and marking through g_ListMarks), the
// one-horse windows and the hall-of-fame profile that pickers, list screens and notices open.
#pragma once

#include <cstdint>

// A command run with the shown id: the window's command itself, or 6 to let the player choose.
using InfoActionFn = int32_t (*)(uint32_t id);
// Whether the entry may be marked.
using InfoCheckFn = bool (*)(uint32_t id);
// Called after an entry was unmarked.
using InfoUnmarkFn = void (*)(uint32_t id);

// Closing commands the callers tell apart: the mark or pick command, the kind's own action ending
// the window (a sale, a visit, a mating), and the close (kInfoLeft in info/info_window.h).
constexpr int32_t kInfoMarked = 2;
constexpr int32_t kInfoClosed = 5;
constexpr int32_t kInfoVisit = 7;
constexpr int32_t kInfoTaken = 8;
// The flag word of the young-horse window the entrusting opens.
constexpr uint32_t kEntrustStableWord = 0xA00;

// The browse functions page through `count` ids from position *index (written back when the player
// leaves by a closing result) and return how he left (info/info_window.h: 0-10). Arguments: count,
// position, ids, flag word, ancestor mode (1: the pedigree's ancestors open no record), overlay
// mode (1: the window blends over the screen, nothing slides), then the kind's own.
//
// The stallion window: the mating view beside `broodmare` (below 2310), else the plain view with
// its page switch; result 9 switches between them. The windows are in info/stallion_window.h.
int32_t BrowseStallionInfo(int32_t count, int32_t* index, uint16_t* ids, uint32_t flags, int32_t ancestorMode,
                           int32_t overlayMode, uint32_t broodmare, int32_t markMax, int32_t markCount,
                           InfoCheckFn check, InfoUnmarkFn unmark);
int32_t ShowStallionInfo(uint32_t stallion, uint32_t flags, int32_t ancestorMode, int32_t overlayMode,
                         uint32_t broodmare);

// The racehorse window: its opening action (the season's trainer talks, the notices about a horse)
// runs on every page, 6 letting the player use the page; results 3, 4, 5 (the horse retired) and 10
// end it. The window is in info/racehorse_window.h.
int32_t BrowseRacehorseInfo(int32_t count, int32_t* index, uint16_t* ids, uint32_t flags, int32_t ancestorMode,
                            int32_t overlayMode, InfoActionFn action, int32_t markMax, int32_t markCount,
                            InfoCheckFn check, InfoUnmarkFn unmark);
int32_t ShowRacehorseInfo(uint32_t horse, uint32_t flags, int32_t ancestorMode, int32_t overlayMode,
                          InfoActionFn action);

// The broodmare window: its opening action (the mating planner's remark on a mare) runs on the
// first page of a one-entry list and on every page of a longer one, 6 letting the player use the
// page; results 5 (she changed hands), 8 (chosen) and 10 end it. Shown alone, the mark button picks
// her (kInfoMarked, unless `check` refuses). The window is in info/broodmare_window.h.
int32_t BrowseBroodmareInfo(int32_t count, int32_t* index, uint16_t* ids, uint32_t flags, int32_t ancestorMode,
                            int32_t overlayMode, InfoActionFn action, int32_t markMax, int32_t markCount,
                            InfoCheckFn check, InfoUnmarkFn unmark);
int32_t ShowBroodmareInfo(uint32_t mare, uint32_t flags, int32_t ancestorMode, int32_t overlayMode, InfoActionFn action,
                          InfoCheckFn check);

// The people's windows (info/person_windows.h). The jockey window: its opening action runs on
// every page; only the close (10) ends it. The trainer and ranch windows: the visit (kInfoVisit,
// with the position written back) and the close end them.
int32_t BrowseJockeyInfo(int32_t count, int32_t* index, uint16_t* ids, uint32_t flags, int32_t ancestorMode,
                         int32_t overlayMode, InfoActionFn action, int32_t markMax, int32_t markCount);
int32_t BrowseTrainerInfo(int32_t count, int32_t* index, uint16_t* ids, uint32_t flags, int32_t ancestorMode,
                          int32_t overlayMode, int32_t markMax, int32_t markCount);
int32_t BrowseRanchInfo(int32_t count, int32_t* index, uint16_t* ids, uint32_t flags, int32_t ancestorMode,
                        int32_t overlayMode, int32_t markMax, int32_t markCount);
// The young-horse window: its opening action runs on the first page of a one-entry list and on
// every page of a longer one, 6 letting the player use the page; results 5 (it changed hands or
// went to a stable) and 10 end it. Opened with kEntrustStableWord it is the entrusting's, whose
// action makes the stable reservation. The window is in info/young_horse_window.h.
int32_t BrowseYoungHorseInfo(int32_t count, int32_t* index, uint16_t* ids, uint32_t flags, int32_t ancestorMode,
                             int32_t overlayMode, InfoActionFn action, int32_t markMax, int32_t markCount,
                             InfoCheckFn check, InfoUnmarkFn unmark);
int32_t ShowYoungHorseInfo(uint32_t horse, uint32_t flags, int32_t ancestorMode, int32_t overlayMode,
                           InfoActionFn action, InfoCheckFn check);

// The owner window (info/owner_window.h): its opening action runs on every page; the visit
// (kInfoVisit, with the position written back) and the close end it. Shown alone, the mark button
// picks the owner (kInfoMarked).
int32_t BrowseOwnerInfo(int32_t count, int32_t* index, uint16_t* ids, uint32_t flags, int32_t ancestorMode,
                        int32_t overlayMode, InfoActionFn action, int32_t markMax, int32_t markCount);
int32_t ShowOwnerInfo(uint32_t owner, uint32_t flags, int32_t ancestorMode, int32_t overlayMode, InfoActionFn action);


// The hall-of-fame profile of a record (0-29) until it is closed (info/hall_of_fame_window.h): mode
// bit 0 shows the close button, bit 3 the choose button, which ends it with kInfoTaken; a right
// click gives kInfoLeft, the close button -1.
int32_t RunHallOfFameProfile(uint32_t record, uint32_t mode);
