// Recording a race's result into the game.
#include "race/result_recording.h"

void ProcessRaceResults() {
    // Least form: nothing is recorded yet; the race's result stays in g_RaceSetup only.
}
