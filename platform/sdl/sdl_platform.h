// The real backend: an SDL2 window, its input, message boxes, the single-instance lock and the
// settings file. Services not yet given a real implementation fall back to the headless ones.
#pragma once

#include <string>

#include "platform/platform.h"

namespace plat::sdl {

// Starts SDL and installs the real backend with `root` as the installation folder and `userRoot`
// as the player's data folder; false, with the reason on stderr, when there is no display to
// show the game on.
bool InstallSdl(const std::string& root, const std::string& userRoot);

}  // namespace plat::sdl
