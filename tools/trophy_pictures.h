// The pictures of the trophy room and the cup cabinets: the panelled wall with its shelves, gold
// cups and wooden plaques of any size; the hall of fame's room and its statues.
#pragma once

#include <string>

#include "tools/picture_writer.h"

namespace picture_tool {

// "room": the wall with its shelf boards and the caption large in the lower left corner;
// "cup": a gold cup on a dark foot, the caption (when given) on its bowl; "plaque": a wooden
// shield with a gold plate carrying the caption. Cups and plaques stand on a see-through ground.
// "hall": the hall of fame's marble room with an alcove and plinth at each statue place;
// "statue-METAL" (gold, silver, copper, bronze, brass): a rearing horse on a plinth, the caption
// on the plinth when it is tall enough.
void DrawTrophyPicture(Picture& picture, const std::string& variant, const std::string& caption);

}  // namespace picture_tool
