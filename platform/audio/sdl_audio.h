// The real backend's media services: CD music and wave channels through SDL2_mixer, and the movie
// player drawing into the SDL window.
#pragma once

#include "platform/platform.h"

namespace plat::sdl {

// Creates the music, wave and movie services over the backend's files, window and clock and puts
// them into `services`; they live until the process ends. The mixer itself opens only when the
// game starts music or waves, so a machine without sound still runs the game silently.
void InstallSdlMedia(Services& services, Files& files, Window& window, Clock& clock);

}  // namespace plat::sdl
