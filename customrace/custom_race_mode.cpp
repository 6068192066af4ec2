// The custom-race mode.
#include "customrace/custom_race_mode.h"

void RunCustomRaceMode() {
    // Least form: returns at once to the title screen.
}
