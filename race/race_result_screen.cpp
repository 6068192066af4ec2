// The race result screen.
#include "race/race_result_screen.h"

void ShowRaceResult(RaceConditions&, RunnerSource&) {
    // Least form: the result is not shown yet.
}
