// The race days of the main game: the running order and the race the player watches.
#pragma once

#include <cstdint>

namespace RaceDaySelection {

// The racecourse chosen for the race day; 68 (none) when no race day is under way.
uint32_t GetCourse();

}  // namespace RaceDaySelection
