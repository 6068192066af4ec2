// The two entry points that tie the race engine together for its callers: setting up a race of
// the main game's race day, and running a prepared race.
#pragma once

#include <cstdint>

#include "race/race_conditions.h"
#include "race/runner_source.h"

// Prepares race `raceNumber` of meeting type `meetingType` on the current race day of the main
// game: conditions, field, race-day values and odds.
void SetUpMainGameRace(uint32_t meetingType, uint32_t raceNumber, int shown);

// Runs a prepared race once the betting is closed: the jockeys' influence, the simulation (shown
// when race flag bit 6 is set), the result screen and, for a main-game race, the recording and
// the story flags.
void RunRace(RaceConditions& conditions, RunnerSource& source);
