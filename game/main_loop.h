// The main loop of a game: the three phases of every week, the calendar steps with their year
// close, and the end of the game when the year counter runs out.
#pragma once

// Runs the game that StartGameSession prepared until the end is requested; stops the music and
// returns to the title loop.
void RunMainLoop();
// One phase of the week on; after Sunday the week moves on first.
void AdvancePhase();
// One week on; after the last week of a period the period moves on first.
void AdvanceWeek();
// One period on; after period 12 the year closes first (review, then the year-end processing, or
// only the counter step in year 9999).
void AdvancePeriod();
// 1 and the end requested when the year counter has reached 10000; 0 otherwise.
int CheckGameEnd();
