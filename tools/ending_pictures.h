// The pictures of the three endings: calm drawn scenes of a career (the ranch, its horses, races,
// people and prizes), album pages, and the Japanese captions laid over them.
#pragma once

#include <string>

#include "tools/picture_writer.h"

namespace picture_tool {

// KIND ending/VARIANT of the picture description; the caption is the picture's Japanese text, with
// '/' between lines. Variants:
//   photo/M    a snapshot of motif M in a pale print border
//   card/M     a full-screen card: motif M with the caption as its title
//   layer/M    motif M edge to edge with a thin dark frame
//   caption    the text alone, outlined, on a transparent ground
//   plate      the text on a quiet dark plate
//   page/M,M.. an album page with one mounted photo per motif and the caption as its heading
//   backdrop   the cloth the album lies on
// Motifs: ranch, foal, race, finish, people, trophy, stable, slope, track, spring, pasture,
// visitors, sunset, night, dirt, desert.
bool DrawEndingPicture(Picture& picture, const std::string& variant, const std::string& caption);
bool IsKnownEndingPicture(const std::string& variant);

}  // namespace picture_tool
