// The table frame every ranking page draws its tables with, and the tables themselves. Tables
// draw into the open magazine's page surface from `top` and return the height they used.
#pragma once

#include <cstdint>

#include "magazine/magazine_data.h"

class Panel;

// A header band with a title and column titles (font 2, white), a frame around the header and the
// rows, vertical separators from the header down, and a rule above every row of 20 pixels.
struct TableFrame {
    int32_t x, top, width, headerHeight;
    uint16_t band, frame, ink;
    const char* title;   // null for a header of column titles alone
    int32_t titleX;
    const char* const* columns;
    const int32_t* columnX;
    int32_t columnCount;
    const int32_t* separators;
    int32_t separatorCount;
};
// Draws the frame for `rows` rows and leaves font 2 and the table's text colour selected.
void DrawTableFrame(Panel& page, const TableFrame& frame, int32_t rows);
// The default font and text colour again.
void EndTable(Panel& page);

// The winner a calendar row names: none until the race's week is past.
uint32_t CalendarRaceWinner(uint16_t code);

int32_t DrawHorseListTable(int32_t top, int32_t count, const uint16_t* ids);
int32_t DrawPrizeTopTen(int32_t top, const TopTen& block, const char* title);
int32_t DrawSireTable(int32_t top);
int32_t DrawJockeyTable(int32_t top);
int32_t DrawTrainerTable(int32_t top);
int32_t DrawLineShareTable(int32_t top, int32_t count, const uint16_t* lines, const uint16_t* shares,
                           const uint16_t* stallions, const char* title);
int32_t DrawSubLineTable(int32_t top, const SireLineShares& block, uint32_t line);
