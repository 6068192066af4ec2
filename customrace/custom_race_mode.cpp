// The custom-race mode.
#include "customrace/custom_race_mode.h"

#include "customrace/custom_race_screen.h"

// Empties the shared entrant table, then runs the screen to its end.
void RunCustomRaceMode() {
    ClearEntrantTable(g_CustomHorses);
    CustomRaceScreen screen;
    screen.Run();
}
