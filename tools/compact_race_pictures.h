// The pictures of the owner-versus compact race display: the ground tiles, the rails, the start
// gate's stall, the goal post, the distance boards and the small galloping runners with their caps.
#pragma once

#include <string>

#include "tools/picture_writer.h"

namespace picture_tool {

// True for the variants DrawCompactRacePicture knows.
bool IsKnownCompactRacePicture(const std::string& variant);

// One picture of the compact display. Variants: "ground-dirt", "ground-turf" (seamless 64 x 64
// tiles), "rail-top", "rail-bottom" (32 x 32 rail pieces on a see-through ground), "goal", "board"
// (the caption is the figure it shows), "gate" (index in its run: closed facing left, closed facing
// right, open facing left, open facing right), "body" (index: even facing left, odd facing right;
// index / 2 is coat class x 2 + gallop frame), "cap" (index: even facing left, odd facing right;
// index / 2 is frame + 2 x runner + 36 x participant).
void DrawCompactRacePicture(Picture& picture, const std::string& variant, const std::string& caption, int32_t index);

}  // namespace picture_tool
