// The calendar time and its fixed stand-in.
#include "platform/wall_clock.h"

#include <ctime>

namespace plat {

namespace {
uint64_t g_FixedSeconds = 0;
}

uint64_t WallSeconds() { return g_FixedSeconds != 0 ? g_FixedSeconds : static_cast<uint64_t>(std::time(nullptr)); }

void SetFixedWallSeconds(uint64_t seconds) { g_FixedSeconds = seconds; }

}  // namespace plat
