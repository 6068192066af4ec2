// The race view object.
#include "race/race_view.h"

#include "race/race_simulator.h"

// Made before the program starts, with empty layers and images; it lives until the program ends.
RaceView g_RaceView;

RaceView::~RaceView() {
    captionImage.FreeRegion();
    boardImage.FreeRegion();
}

HorseActor& RaceView::GetActor(uint32_t i) { return actors[i < kMaxRunners ? i : kMaxRunners - 1]; }

void RaceView::Run(RaceConditions& raceConditions, RunnerSource& runnerSource) {
    // Least form: the race is simulated and nothing is shown, so every race runs unseen.
    RaceSimulator::Run(raceConditions, runnerSource);
}
