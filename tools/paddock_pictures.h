// The race card's paddock pictures of the sample data set: RZQDATAC.RZQ entries 573-600 (the
// scene, the walk strips of the four figure sets, the stable lad's strips and the set-3 overlay
// sheets), drawn to the layout of race/runner_sprites.h.
#pragma once

#include <cstdint>
#include <vector>

namespace tools {

bool IsPaddockEntry(int32_t entry);
// The bytes of a paddock entry (empty for any other entry).
std::vector<uint8_t> PaintPaddockEntry(int32_t entry);

}  // namespace tools
