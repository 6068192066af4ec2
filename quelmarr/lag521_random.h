// Internal steps of the lag-521 generator shared by its exports and the scrambler.
#ifndef QUELMARR_LAG521_RANDOM_H
#define QUELMARR_LAG521_RANDOM_H

#include <cstdint>

#include "quelmarr/quelmarr.h"

namespace quelmarr {

void SeedGfsr(GfsrState& state, uint32_t seed);
uint32_t NextGfsr(GfsrState& state);

}  // namespace quelmarr

#endif
