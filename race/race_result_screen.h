// The race result screen: finishing order, times, margins and payouts of the race just run.
#pragma once

#include "race/race_conditions.h"
#include "race/runner_source.h"

void ShowRaceResult(RaceConditions& conditions, RunnerSource& source);
