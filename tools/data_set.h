// Assembles the sample data set: every file and folder the program reads, in one folder.
#pragma once

#include <string>

#include "tools/whole_file.h"

namespace tools {

// Writes the whole sample data set into `folder` (created when missing); false on failure with
// the reason in `error`.
bool WriteSampleDataSet(const std::string& folder, const std::string& sourceFolder, std::string& error);

// The four cursor files alone (for tests that need no other data).
bool WriteCursorFiles(const std::string& folder, std::string& error);

}  // namespace tools
