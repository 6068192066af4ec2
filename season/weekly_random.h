// The random draws of the weekly formulas, which compute their bounds and chances as signed values:
// a bound below 2 draws nothing and gives 0, a chance of 0 or less is still drawn but never hits.
#pragma once

#include <cstdint>

#include "framework/numbers.h"

// 0 .. n - 1; 0 without a draw for n below 2. Bounds above the generator's 16 bits are cut there.
inline uint32_t RollBelow(int32_t n) {
    if (n < 2) return 0;
    return RandomBelow(static_cast<uint16_t>(n > 0xFFFF ? 0xFFFF : n));
}

// One percent chance, always drawn.
inline bool RollChance(int32_t percent) { return ChancePercent(percent < 0 ? 0u : static_cast<uint32_t>(percent)) != 0; }

// A drift of R(n) - R(n), the left draw first.
inline int32_t RollWalk(int32_t n) {
    const int32_t up = static_cast<int32_t>(RollBelow(n));
    return up - static_cast<int32_t>(RollBelow(n));
}
