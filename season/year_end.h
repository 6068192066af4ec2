// The year-end processing: the world moves on by one season between the December review and the
// first week of the new year.
#pragma once

#include <cstdint>

inline constexpr uint32_t kYearEndMusic = 11;
inline constexpr uint32_t kBroodmareListCapacity = 2311;
inline constexpr uint16_t kBroodmareListEnd = 2310;
inline constexpr uint32_t kStallionListCapacity = 451;
inline constexpr uint16_t kStallionListEnd = 450;

// Runs every step of the year end in its fixed order; the year counter advances inside.
void RunYearEnd();
