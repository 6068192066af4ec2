// The data builder's step of the sounds, CD tracks and movies (named by the game's media code).
#include "tools/avi_writer.h"
#include "tools/data_set.h"
#include "tools/text_painter.h"

namespace tools {

bool WriteDataStep(const std::string& folder, const std::string& dataFolder, std::string& error) {
    return WriteSampleMedia(folder, dataFolder, error) && picture_tool::CheckNoLatinTextDrawn(error);
}

}  // namespace tools
