// The data builder's step of the race data, the name dictionary, the generated world and the glyph
// cache, which the game's own code writes. It runs after the messages are written: the stallions'
// comments are chosen with them.
#include <filesystem>

#include "framework/font.h"
#include "platform/null/null_platform.h"
#include "tools/data_set.h"
#include "tools/name_dictionary_writer.h"
#include "tools/race_writer.h"
#include "tools/world_comments.h"
#include "tools/world_generator.h"

namespace tools {

namespace {

// The glyph cache, drawn from the fonts by the game's own routine into the data set: the game's
// first start then reads it instead of drawing some three thousand glyphs one by one. Without a
// font to draw from no file is written, and the game draws its glyphs itself as before.
void WriteGlyphCache(const std::string& folder) {
    plat::null::InstallNull(folder);
    BuildGlyphCacheFile(kGlyphCacheFileName);
}

}  // namespace

bool WriteDataStep(const std::string& folder, const std::string& sourceFolder, std::string& error) {
    const std::filesystem::path sources(sourceFolder);
    // The world reads the name dictionary and the race data, and replaces the race writer's
    // record holders with its own horses.
    if (!WriteRaceFiles(sourceFolder, folder, error) ||
        !WriteNameDictionary((sources / "names").string(),
                             (std::filesystem::path(folder) / "RZQDATA3.RZQ").string(), error) ||
        !WriteWorldFiles(folder, sourceFolder, error, ChooseWorldComments)) {
        return false;
    }
    WriteGlyphCache(folder);
    return true;
}

}  // namespace tools
