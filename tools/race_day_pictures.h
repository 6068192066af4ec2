// The race days' own pictures of the sample data set: the payout table and the racecourse maps.
#pragma once

#include <string>

#include "tools/picture_writer.h"

namespace picture_tool {

// The payout window's 544 x 328 table: light paper with the rows' captions at the heights the
// window prints its figures at.
void DrawPayoutTable(Picture& picture);

// Racecourse map 0-2 (the variant): sea and land, a numbered tag at each racecourse's map point and
// its number and name at its legend point. `names` lists the map's racecourses separated by ';'.
void DrawRacecourseMap(Picture& picture, const std::string& variant, const std::string& names);

}  // namespace picture_tool
