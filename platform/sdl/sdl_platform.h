// The real backend: an SDL2 window, its input, message boxes, the single-instance lock and the
// settings file. Services not yet given a real implementation fall back to the headless ones.
#pragma once

#include <string>

#include "platform/platform.h"

namespace plat::sdl {

// Starts SDL and installs the real backend with `root` as the installation folder; false when
// SDL cannot start (the caller may fall back to the headless backend).
bool InstallSdl(const std::string& root);

}  // namespace plat::sdl
