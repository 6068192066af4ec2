// The race weekend: the race days of a week with their screens.
#pragma once

// Runs the race day of the current week phase (1 Saturday, 2 Sunday) with its screens.
void RaceWeekendScreen();
