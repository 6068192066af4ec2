// Recording a race's result into the game: results, earnings, all-time records and titles.
#pragma once

// Records the race in g_RaceSetup run on the main conditions and source.
void ProcessRaceResults();
