// The data builder's step of the files drawn and compiled without the game's code: cursors,
// messages, pictures, the sample face and the horse-code tables. It is the slowest step, and a
// change to the game leaves it alone.
#include <filesystem>

#include "tools/data_set.h"
#include "tools/face_bitmap_writer.h"
#include "tools/horse_code_tables.h"
#include "tools/message_compiler.h"
#include "tools/picture_generator.h"
#include "tools/text_painter.h"

namespace tools {

bool WriteDataStep(const std::string& folder, const std::string& sourceFolder, std::string& error) {
    const std::filesystem::path dir(folder);
    const std::filesystem::path sources(sourceFolder);
    return WriteCursorFiles(folder, error) &&
           WriteMessageDatabase((sources / "messages").string(), (dir / "RZQDATAA.RZQ").string(), error) &&
           WritePictureFiles(sourceFolder, folder, error) && picture_tool::WriteSampleFaceBitmap(folder, error) &&
           WriteHorseCodeFile((dir / "RZQDATAX.RZQ").string(), error) && picture_tool::CheckNoLatinTextDrawn(error);
}

}  // namespace tools
