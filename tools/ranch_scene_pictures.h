// The ranch scene of the sample data set: the seasonal backgrounds of the fourteen layouts, the
// open sites (pasture, slope, track, empty plots), building sites, and every building in its paint
// colour, stage and season, plus the large facility pictures and the facility window's board.
#pragma once

#include <cstdint>
#include <string>

#include "tools/picture_writer.h"

namespace picture_tool {

// The eight paint colours of the ranch buildings, in the order of the facility window's swatches.
uint16_t PaintColour(uint32_t colour);

// One ranch picture named by `variant` ("background", "pasture", "knoll", "field", "plot", "slope",
// "track", "works", "house", "stable", "foalbarn", "studbarn", "restbarn", "tourism", "clinic",
// "spring"); the key gives the season, and for buildings the stage and the colour. "large-<building>"
// draws the facility window's big picture, `index` then counting colours 0-7 through the stages;
// "board" is the window's status board with its colour swatches. False for an unknown variant.
bool DrawRanchPart(Picture& picture, const std::string& variant, int32_t key, int32_t index);
bool IsKnownRanchPart(const std::string& variant);

}  // namespace picture_tool
