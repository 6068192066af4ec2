// The drawn scenes of the sample data set: backdrops that show a place with its horses instead of a
// pattern.
#pragma once

#include <string>

#include "tools/picture_writer.h"

namespace picture_tool {

// The scene named by `variant` at the picture's size; false for a name it does not know.
// "foaling": a spring morning on the ranch, a mare with her new foal at her side in the paddock.
// "pasture-spring", "-summer", "-autumn", "-winter", "-training", "-abroad": the backdrops behind a
// horse's portrait: the ranch's pasture in the season, the training track, a field abroad.
bool DrawScene(Picture& picture, const std::string& variant);
// Whether DrawScene knows the name; the full-screen scenes of tools/screen_scenes.h count too.
bool IsKnownScene(const std::string& variant);
// A horse of the figure look ("bay", "chestnut-foal", ...) drawn w x h on its own and laid over the
// picture at (x, y) where it is not clear; mirrored it faces the other way.
void PasteHorse(Picture& p, const std::string& look, int32_t x, int32_t y, int32_t w, int32_t h, bool mirrored = false);

}  // namespace picture_tool
