// The one-horse information windows.
#include "info/info_windows.h"

int32_t ShowRacehorseInfo(uint32_t horse, uint32_t, int32_t, int32_t, InfoActionFn action) {
    // Least form: no window yet; the opening action runs at once and its result is the window's.
    return action ? action(horse) : kInfoClosed;
}
