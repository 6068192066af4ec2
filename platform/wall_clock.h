// The calendar time: the host's, or the fixed time the headless backend sets so that what a run
// seeds from it repeats.
#pragma once

#include <cstdint>

namespace plat {

// Seconds since 1970-01-01 00:00:00 UTC.
uint64_t WallSeconds();
// Fixes the time WallSeconds answers; 0 gives the host's clock back.
void SetFixedWallSeconds(uint64_t seconds);

// The headless backend's time: 2000-01-01 00:00:00 UTC.
inline constexpr uint64_t kHeadlessWallSeconds = 946684800;

}  // namespace plat
