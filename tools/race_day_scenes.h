// The race days' scenes of the sample data set: the racecourse seen from the stands on the
// overview page, the paddock behind the race card, and the backdrops of the race-day talks.
#pragma once

#include <cstdint>

#include "tools/picture_writer.h"

namespace picture_tool {

// The overview scene of row 0-4 (a small local meeting up to a grade-one day) in fair weather or
// in the rain.
void DrawRacecourseScene(Picture& picture, int32_t row, bool rain);
// The paddock of row 0-4 in fair weather or in the rain.
void DrawPaddockScene(Picture& picture, int32_t row, bool rain);
// Backdrop 0-4 of keys 14-18: a racecourse abroad, the home stands, a big-race day, the valley
// racecourse and the away meeting.
void DrawRaceDayBackdropScene(Picture& picture, int32_t which);
// The backdrop of a race's intro (keys 12, 13 and 20-24): the racecourse darkened where the race's
// picture or title and its two lines go; 12 and 13 frame the movie's box.
void DrawRaceIntroScene(Picture& picture, int32_t key);
// The paddock in the late afternoon, behind the comments on the player's runners after a race.
void DrawRunnersTalkScene(Picture& picture);
// The stands across the home straight at dusk, behind the result text of the result board.
void DrawStandsAtDusk(Picture& picture);

}  // namespace picture_tool
