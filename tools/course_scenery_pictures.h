// The course scenery pictures of the sample data set: the race view's backdrops, path strip,
// corner view and its pieces, skies, goal posts, distance poles, course maps, caption-board
// portraits and small race sprites, drawn as what they show, in the formats and sizes of the
// race view's memory plan.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/course_geometry_writer.h"
#include "tools/scenery_canvas.h"

namespace tools {

// True for the RZQDATAC.RZQ entries the course scenery draws (the starting gate to the small
// sprites, 196-568; the runner sprites among them are not).
bool IsSceneryEntry(int32_t entry);
// The bytes of a scenery entry of RZQDATAC.RZQ (empty for an entry it does not draw).
std::vector<uint8_t> PaintSceneryEntry(int32_t entry, const CourseSources& sources);
// The bytes of an entry of RZQQV4.RZQ: the two course maps and the course picture of racecourse
// 67 (0-2), then the big races' pictures (3-16).
std::vector<uint8_t> PaintExtraSceneryEntry(int32_t entry, const CourseSources& sources);
inline constexpr int32_t kExtraSceneryEntries = 17;

// A big race's picture: a grandstand across the course with the race's long name lettered over
// the turf; 664 x 256 8-bit pixels, then their 256 colours.
std::vector<uint8_t> PaintRacePicture(uint32_t race, const std::string& nameUtf8);
// Sky, grandstand, turf and rail over the whole canvas; `look` 0-4 as the skies of the scenery.
void PaintRacecourseBackdrop(scenery::Canvas& c, int look, uint32_t seed);
// UTF-8 text in the gothic face with a one-pixel edge, its em box's top-left corner at (x, y).
void LetterCanvas(scenery::Canvas& c, const std::string& utf8, int size, scenery::Colour colour, scenery::Colour edge,
                  float x, float y);
// The largest size from `largest` down (in steps of 2, at least 12) at which the text fits.
int FitLetterSize(const std::string& utf8, int largest, float width);

}  // namespace tools
