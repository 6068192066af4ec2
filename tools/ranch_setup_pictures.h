// The pictures of the ranch set-up screens: the coast map with its towns, a town's pennant, and
// a ranch plan seen from above.
#pragma once

#include <cstdint>
#include <string>

#include "tools/picture_writer.h"

namespace picture_tool {

// The coast map of the location screen: land above a coastline, the sea below, a small dot at
// each town, and `caption` small in the lower left corner.
void DrawTownMap(Picture& picture, const std::string& caption);
// A town's pennant on a pole, its foot at the town's dot, with the caption under it.
void DrawTownPin(Picture& picture, const std::string& caption);
// Ranch plan 0-7 from above: paddocks with fences, the buildings, a track and trees. The same plan
// is drawn at any size, so a thumbnail matches its large view.
void DrawRanchPlan(Picture& picture, int32_t plan);

}  // namespace picture_tool
