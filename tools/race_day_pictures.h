// The race days' own pictures of the sample data set: the payout table, the racecourse maps, the
// result board of a race with its lamps, digits and signs, the day's results board, the tabs of
// the race-day pages with their strip, the header plates and the racecourses' names.
#pragma once

#include <string>

#include "tools/picture_writer.h"

namespace picture_tool {

// The payout window's 544 x 328 table: light paper with the rows' captions at the heights the
// window prints its figures at.
void DrawPayoutTable(Picture& picture);

// Racecourse map 0-2 (the variant): sea and land, a numbered tag at each racecourse's map point and
// its number and name at its legend point. `ids` lists the map's racecourses as a range "10-28" or
// separated by ';'.
void DrawRacecourseMap(Picture& picture, const std::string& variant, const std::string& ids);

// The result board (800 x 600): the board's face with its empty cells, captions and separators on
// the left, the stands at dusk on the right, where the result text goes.
void DrawResultBoard(Picture& picture);
// The day's results board (720 x 528): a paper board of three meeting columns with the race rows.
void DrawResultsBoard(Picture& picture);
// Digits lit on a board cell in segments; an empty text shows every segment out.
void DrawBoardDigits(Picture& picture, const std::string& digits);
// A lamp of the board: "red", "yellow" or "off".
void DrawBoardLamp(Picture& picture, const std::string& variant);
// A word or figure (UTF-8) lit on a board cell, amber unless the variant names "red" or "yellow".
void DrawBoardSign(Picture& picture, const std::string& variant, const std::string& text);
// The strokes from a margin's cell to the row above ("up") or below ("down"), or the bare face.
void DrawBoardLink(Picture& picture, const std::string& variant);

// Tab `index` of a run of race-day tab pictures (see PictureKind::RaceTab); `names` holds the four
// tabs' names separated by ';'.
void DrawRaceTab(Picture& picture, const std::string& variant, int32_t index, const std::string& names);
// The strip behind the tabs with its caption at the top.
void DrawTabPanel(Picture& picture, const std::string& caption);
// A dark plate with a gold rim and rounded ends.
void DrawHeaderPlate(Picture& picture);
// The name of the racecourse with the id in `id`, centred in light letters.
void DrawCourseName(Picture& picture, const std::string& id);

// The betting window's mark sheets: variant "0" normal, "1" box, "2" wheel, each with its boxes where
// the window hit-tests them and the captions of its groups; "box" one box with the caption inside,
// "marked" the pencil mark of a marked box (see-through around it).
void DrawBetSheet(Picture& picture, const std::string& variant, const std::string& caption);

// The running-style orders window's frame: "top" with the column heads, "middle" one more row,
// "bottom" with the trough of the style bar.
void DrawOrdersFrame(Picture& picture, const std::string& variant);

// The frame around the odds page's viewport: a polished rim 13 pixels wide at the sides and 17 at
// the top and bottom, see-through inside (the picture is the viewport's size plus the rim).
void DrawOddsViewportFrame(Picture& picture);

}  // namespace picture_tool
