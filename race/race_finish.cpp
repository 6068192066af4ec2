// The final phase, the finish, the quick simulation, the margins and the record check.
#include "race/race_simulator.h"

namespace RaceSimulator {

void RunFinalPhase() {
    // Least form: the final 600 m are not run yet; the field stays as the middle phase left it.
}

void Finish() {
    // Least form: no finishing times yet.
}

void RunQuick() {
    // Least form: races nobody watches are not decided yet.
}

void ComputeMargins() {
    // Least form: only the pace index reaches the race set-up; no margins or times yet.
    g_RaceSetup.paceIndex = g_RaceSim.paceIndex;
    CheckRecords();
}

void CheckRecords() {
    // Least form: no record is checked.
    g_RaceSetup.recordMarks = 0;
}

}  // namespace RaceSimulator
