// The sample data set, written by our own tools from the text sources in data/.
#include "tools/data_set.h"

#include <filesystem>
#include <vector>

#include "tools/cursor_writer.h"
#include "tools/face_bitmap_writer.h"
#include "tools/horse_code_tables.h"
#include "tools/message_compiler.h"
#include "tools/name_dictionary_writer.h"
#include "tools/picture_generator.h"
#include "tools/race_view_files.h"
#include "tools/race_writer.h"
#include "tools/avi_writer.h"
#include "tools/commentary_text_writer.h"
#include "tools/world_comments.h"
#include "tools/world_generator.h"

namespace tools {

namespace fs = std::filesystem;

namespace {

bool WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
    if (WriteWholeFile(path.string(), bytes.data(), bytes.size())) return true;
    error = "cannot write " + path.string();
    return false;
}

}  // namespace

bool WriteCursorFiles(const std::string& folder, std::string& error) {
    fs::path dir(folder);
    return WriteBytes(dir / "HAND.CUR", WriteCursorFile(DrawHandCursor(false)), error) &&
           WriteBytes(dir / "HAND2.CUR", WriteCursorFile(DrawHandCursor(true)), error) &&
           WriteBytes(dir / "MOUSE.ANI", WriteAnimatedCursor(DrawMouseCursorFrames(), 8), error) &&
           WriteBytes(dir / "WAIT.ANI", WriteAnimatedCursor(DrawWaitCursorFrames(), 10), error);
}

bool WriteSampleDataSet(const std::string& folder, const std::string& sourceFolder, std::string& error) {
    fs::path dir(folder);
    fs::path sources(sourceFolder);
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The folders the program expects beside it; it creates none itself.
    for (const char* sub : {"SAVEDATA", "Owner", "VS", "HXR", "Facecg", "MOVIE", "WAVE"}) {
        fs::create_directories(dir / sub, ec);
        if (ec) {
            error = "cannot create " + (dir / sub).string();
            return false;
        }
    }
    if (!WriteCursorFiles(folder, error)) return false;
    if (!WriteMessageDatabase((sources / "messages").string(), (dir / "RZQDATAA.RZQ").string(), error))
        return false;
    if (!WritePictureFiles(sourceFolder, folder, error)) return false;
    if (!picture_tool::WriteSampleFaceBitmap(folder, error)) return false;
    if (!WriteSampleMedia(folder, error)) return false;
    if (!WriteRaceFiles(sourceFolder, folder, error)) return false;
    if (!WriteRaceViewFiles(sourceFolder, folder, error)) return false;
    if (!WriteHorseCodeFile((dir / "RZQDATAX.RZQ").string(), error)) return false;
    if (!WriteCommentaryText(sourceFolder, folder, error)) return false;
    if (!WriteNameDictionary((sources / "names").string(), (dir / "RZQDATA3.RZQ").string(), error))
        return false;
    // The generated world comes last: it reads the name dictionary and the race data, and its
    // stallions' comments are chosen with the messages.
    if (!WriteWorldFiles(folder, sourceFolder, error, ChooseWorldComments)) return false;
    return true;
}

}  // namespace tools
