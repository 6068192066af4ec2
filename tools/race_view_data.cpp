// The data builder's step of the race view's files, drawn with the race view's own tables.
#include "tools/commentary_text_writer.h"
#include "tools/data_set.h"
#include "tools/race_view_files.h"
#include "tools/text_painter.h"

namespace tools {

bool WriteDataStep(const std::string& folder, const std::string& sourceFolder, std::string& error) {
    return WriteRaceViewFiles(sourceFolder, folder, error) && WriteCommentaryText(sourceFolder, folder, error) &&
           picture_tool::CheckNoLatinTextDrawn(error);
}

}  // namespace tools
