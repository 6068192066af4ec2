// The generated world of the sample data set for the tests that read it: written into a folder as
// the data builder does, and loaded through the game's own loaders.
#pragma once

#include <string>

namespace world_loader {

// The source folder of the sample data set (data/).
std::string Sources();

// Writes the world into a new folder as the data builder does, after the race data whose graded
// races the careers name (the tables then hold the world).
std::string WriteWorld(const char* name);

// The world every test reads: written once per run.
const std::string& WorldFolder();

// Tables allocated on a headless platform whose installation folder is `root`, with the name
// dictionary of that folder.
void StartTables(const std::string& root);

// Loads the five database files of a folder through the game's loaders.
void LoadWorld(const std::string& root);

// Writes the data set's pictures and message database into the world's folder (once per run) and
// opens the message script over it; false when a step fails.
bool OpenWorldMedia();

}  // namespace world_loader
