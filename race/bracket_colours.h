// The colours of the eight brackets, shared by the race header and the race-day windows.
#pragma once

#include <cstdint>

inline constexpr uint16_t kBracketColours[8] = {0x739B, 0x5AD5, 0x7A2E, 0x473C, 0x7BCC, 0x436E, 0x7AEC, 0x725B};

// The colour of bracket 0-7 (shown as 1-8); any other index gives bracket 0's colour.
inline uint16_t GetBracketColour(uint32_t bracket) { return kBracketColours[bracket < 8 ? bracket : 0]; }
