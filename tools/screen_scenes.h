// The full-screen scenes behind the game's screens and talks: the title, the rooms, the training
// centres, the sale rings and the ranch fields, each drawn from shapes with light and depth.
#pragma once

#include <string>

#include "tools/picture_writer.h"

namespace picture_tool {

// The name the title screen shows, as the window's caption has it: the one Latin text drawn into a
// picture a player sees.
inline constexpr char kTitleGameName[] = "Hoskavel 5 QV";

// Draws the full-screen scene named by `variant` (800 x 600 is the size they are laid out for);
// false for a name it does not know.
//   "title"                         the game's name large over a big race day's stands
//   "closing"                       the stands at dusk after the last race
//   "ranch-morning"                 the home ranch on a spring morning (a new game, the editors)
//   "versus", "versus-board"        the owner-versus mode: the grand stands, a big race's day
//   "training-east", "training-west" a training centre's track, its stable rows and the trainer's house
//   "reception", "office", "study"  the owner's reception room, the ranch office at evening, a study
//                                   with its shelves of yearbooks
//   "sale-home", "sale-abroad", "sale-mares"  an auction ring with its rostrum and tiers of seats
//   "field-<spring|summer|autumn|winter>[-mare|-stallion|-yearling]"  the ranch's field in the season
//   "winners-circle", "travel", "custom-race", "custom-paddock"  the racecourse scenes
bool DrawScreenScene(Picture& picture, const std::string& variant);
bool IsKnownScreenScene(const std::string& variant);

}  // namespace picture_tool
