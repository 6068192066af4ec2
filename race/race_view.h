// The race view: a race played back from its snapshots.
#pragma once

#include "race/race_conditions.h"
#include "race/runner_source.h"

namespace RaceView {

// Simulates the race and, when race flag bit 6 is set, shows it.
void Run(RaceConditions& conditions, RunnerSource& source);

}  // namespace RaceView
