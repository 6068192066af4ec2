// The race information window.
#include "info/race_info_window.h"

bool RunRaceInfoWindow(uint16_t, int32_t, uint32_t) {
    // Least form: the window comes with the information screens; it returns at once.
    return false;
}
