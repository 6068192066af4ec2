// Assembles the sample data set: every file and folder the program reads, in one folder.
#pragma once

#include <string>

#include "tools/whole_file.h"

namespace tools {

// The data set is written by a few programs, one per step, each linked with only the writers and
// the game code its files need: a change to the game then runs again only the steps whose files
// depend on that code, and a step whose writers did not change is not relinked. Each program is
// the one main of build_data.cpp with one step's definition of this function: it writes that
// step's files into `folder` (which exists, with the program's own folders); false on failure
// with the reason in `error`.
bool WriteDataStep(const std::string& folder, const std::string& sourceFolder, std::string& error);

// The four cursor files alone (for tests that need no other data).
bool WriteCursorFiles(const std::string& folder, std::string& error);

}  // namespace tools
