// This week's races in a full-screen list.
#include "info/week_races_screen.h"

void RunWeekRacesScreen(uint32_t, uint32_t) {
    // Least form: the list is not built yet.
}
