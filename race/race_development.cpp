// What running a race does to the horses and jockeys: the style shown, and the development steps.
#include "race/result_recording.h"
#include "race/race_simulator.h"

uint32_t ResultRecorder::GetRunStyle(uint32_t runner) const {
    if (runner >= kMaxRunners) return 0;
    switch (g_RaceSim.groups[runner]) {
    case 1: case 2: return 1;
    case 3: case 4: return 2;
    case 5: case 6: return 3;
    default: return 0;
    }
}

void ResultRecorder::UpdateRegularJockey(uint32_t) {
    // Least form: computer horses keep their regular jockey.
}

void ResultRecorder::UpdateHorseAfterRace(uint32_t, uint32_t) {
    // Least form: the horses' counters, condition and growth are left as they were.
}

void ResultRecorder::UpdateJockeyAfterRace(uint32_t, uint32_t, uint32_t) {
    // Least form: the jockeys' skills and statistics are left as they were.
}

void ResultRecorder::ApplyInjuriesAndPopularity() {
    // Least form: no fatigue, injury or popularity change after the race.
}
