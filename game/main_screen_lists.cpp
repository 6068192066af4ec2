// The main screen's list loops.
#include "game/main_screen_lists.h"

void BrowseRacehorsesFromList(uint32_t, uint16_t*, uint32_t) {
    // Least form: shows nothing until the racehorse list window and its information pages are in.
}
