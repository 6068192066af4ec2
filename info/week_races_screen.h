// This week's races in a full-screen list.
#pragma once

#include <cstdint>

// The races of the week for a horse (10000: for nobody) in a mode (0: browsing).
void RunWeekRacesScreen(uint32_t horse, uint32_t mode);
