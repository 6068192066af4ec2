// The runner sprites of the sample data set: horses at the walk and the gallop in the five coat
// groups, their gear, leg and face marks, number cloths showing the post numbers, jockeys in the
// silks ramps with their pattern cells, the inset bodies, the corner view's sheets, overlay and
// dust, the lead pony and the winner's jockey, drawn to the layouts of race/runner_sprites.h and
// race/corner_path.h through the race view's palettes.
#pragma once

#include <cstdint>
#include <vector>

namespace tools {

// True for the RZQDATAC.RZQ entries of the runner sprites (0-195, 569-572).
bool IsRunnerSpriteEntry(int32_t entry);
// The bytes of a runner-sprite entry (empty for any other entry).
std::vector<uint8_t> PaintRunnerSpriteEntry(int32_t entry);
// The paddock's horses: the walk strips (entries 574-593, figure sets 0-2 walking as the race view's
// variants 0-2, set 3 as variant 2) and the set-3 overlay sheets (598-600); empty for any other.
std::vector<uint8_t> PaintPaddockHorseEntry(int32_t entry);

}  // namespace tools

namespace tools {

// A galloping runner facing left in full colour, for the films: a horse of coat group `coat` at
// gallop frame 0-7 under a rider in the silks' colours (jacket, sleeves, cap as 0xRRGGBB), driving
// with the whip up when asked, scaled by s from the race view's 128 x 80 frame; pixels 0xRRGGBB,
// kNoFilmPixel where nothing is drawn.
inline constexpr uint32_t kNoFilmPixel = 0xFF000000;
struct FilmRunner {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
};
FilmRunner PaintFilmRunner(int coat, const uint32_t silks[3], int frame, double s, bool whip);

}  // namespace tools
