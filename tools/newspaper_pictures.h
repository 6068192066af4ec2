// The racing newspaper's own pictures of the sample data set.
#pragma once

#include <string>

#include "tools/picture_writer.h"

namespace picture_tool {

// A guest forecaster's box: the guest's portrait at the left with what the profession (the UTF-8
// caption) is known by, a cap, a toque, a camera..., and the plain strip at the right that the
// sheet prints the guest's picks, name and profession on.
void DrawGuestBox(Picture& picture, const std::string& profession);
// A number printed in a small box of its own, dark on white, as the papers print runner numbers.
void DrawNumberBox(Picture& picture, const std::string& number);
// A small advertisement: the caption "name;line;line" (UTF-8), the name on a coloured band.
void DrawAdvertisement(Picture& picture, const std::string& caption);

}  // namespace picture_tool
