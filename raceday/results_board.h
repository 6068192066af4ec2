// The race day's results board: the results of the day's races so far, shown after every race
// until the next watched race, or the secretary's remark in its place (the results option).
#pragma once

#include <cstdint>
#include <vector>

// Opens the board when it is not shown, to draw every finished race; a board already up adds only
// the newest race. Nothing with results option 1 or under automatic advance.
void ShowResultsBoard();
// Draws the results up to the selected race (all of them on a board just opened).
void DrawResultsBoardEntries();
// Waits as the results option says and takes the board down; with option 1 or under automatic
// advance it closes the talk window instead.
void HideResultsBoard();
bool IsResultsBoardShown();

// The layout of the board. The top of race 0-10's row.
int32_t GetResultsBoardRowY(uint32_t race);
// A time in tenths as the board writes it ("2.23.5" for 1435); out holds 16 bytes.
void FormatResultsBoardTime(char* out, int32_t tenths);
// The pack picture of the name of racecourse 0-9; -1 for another racecourse.
int32_t GetRacecourseNamePicture(uint32_t racecourse);

// The entries one drawing pass of the board draws, in order, as (meeting slot, race number).
struct ResultsBoardEntry {
    uint32_t slot;
    uint32_t race;
    bool operator==(const ResultsBoardEntry&) const = default;
};
std::vector<ResultsBoardEntry> ListResultsBoardEntries(bool drawAll, uint32_t meetings, uint32_t venueSlot,
                                                       uint32_t raceNumber);
