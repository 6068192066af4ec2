// Least form: the information windows return at once; a one-horse window runs its opening action.
#include "info/info_windows.h"

#include "season/stable_reservations.h"

int32_t BrowseStallionInfo(int32_t, int32_t*, uint16_t*, uint32_t, int32_t, int32_t, uint32_t, int32_t, int32_t,
                           InfoCheckFn, InfoUnmarkFn) {
    return kInfoClosed;
}
int32_t BrowseBroodmareInfo(int32_t, int32_t*, uint16_t*, uint32_t, int32_t, int32_t, InfoActionFn, int32_t, int32_t,
                            InfoCheckFn, InfoUnmarkFn) {
    return kInfoClosed;
}
int32_t BrowseYoungHorseInfo(int32_t, int32_t*, uint16_t*, uint32_t, int32_t, int32_t, InfoActionFn, int32_t, int32_t,
                             InfoCheckFn, InfoUnmarkFn) {
    return kInfoClosed;
}
int32_t BrowseRacehorseInfo(int32_t, int32_t*, uint16_t*, uint32_t, int32_t, int32_t, InfoActionFn, int32_t, int32_t,
                            InfoCheckFn, InfoUnmarkFn) {
    return kInfoClosed;
}
int32_t BrowseJockeyInfo(int32_t, int32_t*, uint16_t*, uint32_t, int32_t, int32_t, InfoActionFn, int32_t, int32_t) {
    return kInfoClosed;
}
int32_t BrowseOwnerInfo(int32_t, int32_t*, uint16_t*, uint32_t, int32_t, int32_t, InfoActionFn, int32_t, int32_t) {
    return kInfoClosed;
}
int32_t BrowseTrainerInfo(int32_t, int32_t*, uint16_t*, uint32_t, int32_t, int32_t, int32_t, int32_t) {
    return kInfoClosed;
}
int32_t BrowseRanchInfo(int32_t, int32_t*, uint16_t*, uint32_t, int32_t, int32_t, int32_t, int32_t) {
    return kInfoClosed;
}

int32_t ShowRacehorseInfo(uint32_t horse, uint32_t, int32_t, int32_t, InfoActionFn action) {
    return action ? action(horse) : kInfoClosed;
}
int32_t ShowYoungHorseInfo(uint32_t horse, uint32_t flags, int32_t, int32_t, InfoActionFn action, InfoCheckFn) {
    // The year end's entrusting opens the window for the stable reservation alone.
    if (flags == kEntrustStableWord) {
        ReserveStableForYoungHorse(horse);
        return kInfoClosed;
    }
    return action ? action(horse) : kInfoClosed;
}
int32_t ShowBroodmareInfo(uint32_t mare, uint32_t, int32_t, int32_t, InfoActionFn action, InfoCheckFn) {
    return action ? action(mare) : kInfoClosed;
}
int32_t ShowStallionInfo(uint32_t, uint32_t, int32_t, int32_t, uint32_t) { return kInfoClosed; }

int32_t RunHallOfFameProfile(uint32_t, uint32_t) { return 0; }
