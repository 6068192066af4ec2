// The week-advance dialog's rules.
#include "game/auto_advance.h"

#include <algorithm>

namespace {

constexpr uint32_t kMaxWeeks = 52;

// The weeks from `week` to the stop: this year's when it is still ahead, else next year's.
uint32_t WeeksTo(uint32_t week, uint32_t stop, bool stillAhead) { return (stillAhead ? stop : stop + 52) - week; }

}  // namespace

uint32_t ApplyAutoStops(uint32_t weeks, uint32_t w, const AutoStopSwitches& s) {
    uint32_t n = weeks;
    if (s.on[0]) n = std::min(n, WeeksTo(w, 30, w < 30));
    if (s.on[1]) n = std::min(n, WeeksTo(w, 50, w < 50));
    if (s.on[2]) n = std::min(n, WeeksTo(w, 39, w < 39));
    if (s.on[3]) n = std::min(n, WeeksTo(w, 51, w <= 50));
    if (s.on[4]) {
        n = std::min(n, WeeksTo(w, 17, w <= 16));
        n = std::min(n, WeeksTo(w, 22, w < 22));
    }
    return n;
}

uint32_t StepAutoAdvanceDown(uint32_t weeks, uint32_t repeatCount) {
    const uint32_t step = std::min(repeatCount / 2 + 1, weeks);
    return std::max<uint32_t>(1, weeks - step);
}

uint32_t StepAutoAdvanceUp(uint32_t weeks, uint32_t repeatCount) {
    const uint32_t room = weeks < kMaxWeeks + 1 ? kMaxWeeks + 1 - weeks : 0;
    return std::min(kMaxWeeks, weeks + std::min(repeatCount / 2 + 1, room));
}

uint32_t AutoAdvanceSliderValue(int32_t x, int32_t y) {
    if (y < 147 || y >= 179) return 0;
    // The areas overlap (16 wide, 5 apart): the first that holds the point counts.
    for (uint32_t k = 1; k <= kMaxWeeks; ++k) {
        const int32_t left = 128 + 5 * static_cast<int32_t>(k);
        if (x >= left && x < left + 16) return k;
    }
    if (x >= 85 && x < 85 + 32) return 1;
    if (x >= 404 && x < 404 + 48) return kMaxWeeks;
    return 0;
}
