// The race engine's answers to the race weekend's events: the facts of the race in progress and the
// day flags of the away and regional meetings.
#pragma once

void InstallRaceEventFacts();
