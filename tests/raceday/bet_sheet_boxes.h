// The mark sheets' boxes by what they stand for, for the tests that mark tickets.
#pragma once

#include <cstdint>

#include "raceday/bet_ticket.h"

namespace raceday_test {

inline uint32_t Number(uint32_t sheet, uint32_t n) { return GetBetSheet(sheet).numbers + n - 1; }
inline uint32_t Partner(uint32_t n) { return GetBetSheet(kWheelSheet).partners + n - 1; }
// The stake box of a value; 0 when no box has it.
inline uint32_t Stake(uint32_t sheet, uint32_t value) {
    for (uint32_t i = 0; i < kBetStakeBoxes; ++i)
        if (kBetStakeValues[i] == value) return GetBetSheet(sheet).stakes + i;
    return 0;
}
inline uint32_t TypeBox(uint32_t sheet, uint32_t type) { return type - GetBetSheet(sheet).firstType; }

}  // namespace raceday_test
