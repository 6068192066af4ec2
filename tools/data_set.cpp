// The sample data set, written by our own tools from the text sources in data/.
#include "tools/data_set.h"

#include <filesystem>
#include <vector>

#include "tools/cursor_writer.h"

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

}  // namespace tools
