// The real backend: an SDL2 window, its input, message boxes, the single-instance lock and the
// settings file, with the SDL sound, CD and movies. The glyph renderer and the memory service are the
// headless backend's, which need nothing of the desktop and so serve both.
#pragma once

#include <string>

#include "platform/platform.h"

namespace plat::sdl {

// Starts SDL and installs the real backend with `root` as the installation folder and `userRoot`
// as the player's data folder; false, with the reason on stderr, when there is no display to
// show the game on.
bool InstallSdl(const std::string& root, const std::string& userRoot);

}  // namespace plat::sdl
