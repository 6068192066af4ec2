// The data builder's step of the race data, the name dictionary and the generated world, which
// the game's own code writes. It runs after the messages are written: the stallions' comments are
// chosen with them.
#include <filesystem>

#include "tools/data_set.h"
#include "tools/name_dictionary_writer.h"
#include "tools/race_writer.h"
#include "tools/world_comments.h"
#include "tools/world_generator.h"

namespace tools {

bool WriteDataStep(const std::string& folder, const std::string& sourceFolder, std::string& error) {
    const std::filesystem::path sources(sourceFolder);
    // The world reads the name dictionary and the race data, and replaces the race writer's
    // record holders with its own horses.
    return WriteRaceFiles(sourceFolder, folder, error) &&
           WriteNameDictionary((sources / "names").string(),
                               (std::filesystem::path(folder) / "RZQDATA3.RZQ").string(), error) &&
           WriteWorldFiles(folder, sourceFolder, error, ChooseWorldComments);
}

}  // namespace tools
