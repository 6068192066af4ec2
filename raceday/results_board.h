// The race day's results board: the results of the day's races so far, shown after every race
// until the next watched race, or the secretary's remark in its place (the results option).
#pragma once

// Opens the board when it is not shown (nothing with results option 1 or under automatic advance).
void ShowResultsBoard();
// Draws the results up to the selected race.
void DrawResultsBoardEntries();
// Waits as the results option says and takes the board down; with option 1 or under automatic
// advance it closes the talk window instead.
void HideResultsBoard();
