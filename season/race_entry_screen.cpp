// The player's race-entry screen.
#include "season/race_entry_screen.h"

int RaceEntryScreen(int32_t rowCount, const uint16_t*, uint32_t* entered, const uint32_t*, const uint32_t*) {
    // Least form: every row stays entered until the screen itself is built.
    for (int32_t r = 0; r < rowCount; ++r) entered[r] = 1;
    return rowCount < 0 ? 0 : rowCount;
}

uint16_t GetEntryRowColour(uint16_t mark, uint32_t) {
    // Least form: a marked row stands out; the unavailable and current-jockey colours come with
    // the screen.
    return mark != 0 ? 18499 : 1057;
}
