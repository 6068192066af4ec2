// The course scenery pictures of the sample data set: the race view's backdrops, path strip,
// corner view and its pieces, skies, goal posts, distance poles, course maps, caption-board
// portraits and small race sprites, drawn as what they show, in the formats and sizes of the
// race view's memory plan.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/course_geometry_writer.h"

namespace tools {

// True for the RZQDATAC.RZQ entries the course scenery draws (the starting gate to the small
// sprites, 196-568; the runner sprites among them are not).
bool IsSceneryEntry(int32_t entry);
// The bytes of a scenery entry of RZQDATAC.RZQ (empty for an entry it does not draw).
std::vector<uint8_t> PaintSceneryEntry(int32_t entry, const CourseSources& sources);
// The bytes of an entry of RZQQV4.RZQ: the two course maps and the course picture of racecourse
// 67 (0-2), then the stand-ins of the big races' pictures (3-16).
std::vector<uint8_t> PaintExtraSceneryEntry(int32_t entry, const CourseSources& sources);
inline constexpr int32_t kExtraSceneryEntries = 17;

}  // namespace tools
