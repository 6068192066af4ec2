// The data builder's step of the sounds, CD tracks and movies (named by the game's media code).
#include "tools/avi_writer.h"
#include "tools/data_set.h"

namespace tools {

bool WriteDataStep(const std::string& folder, const std::string&, std::string& error) {
    return WriteSampleMedia(folder, error);
}

}  // namespace tools
