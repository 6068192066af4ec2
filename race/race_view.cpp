// The race view.
#include "race/race_view.h"

#include "race/race_simulator.h"

namespace RaceView {

void Run(RaceConditions& conditions, RunnerSource& source) {
    // Least form: the race is simulated and nothing is shown, so every race runs unseen.
    RaceSimulator::Run(conditions, source);
}

}  // namespace RaceView
