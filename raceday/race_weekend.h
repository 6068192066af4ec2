// The race weekend: the two race days of a week, each running every race of the day in a fixed
// order, the away meetings first on the first day, with the player's talks around the races.
#pragma once

#include <cstdint>

// Runs the race day of the current week phase (1 Saturday, 2 Sunday).
void RaceWeekendScreen();

// The first race day's batch of away and regional races (venue slots 3-5); 1 when a race of a
// meeting the player travelled to ran. Nothing and 0 on the second day.
int RunRaceDayRaces();
// Sets up the selected race: field, odds, an empty bet slip and the betting limit.
void SetUpRaceDayRace(int shown);
// Runs the prepared race, shown in the race view or not.
void RunRaceDayRace(int shown);
// After a race of a home meeting: the results so far, the follow-up, the after-race events and
// the secretary's remark.
void CloseRaceDay();
// The trainer's question on the running style before the player's away race; true when it was asked.
bool AskRaceTactics();
// The talk before a watched race: the race's introduction, then the pre-race events.
void ShowPreRaceTalk();
// The after-race events; 0.
int RunAfterRaceEvents();

