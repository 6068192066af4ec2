// The subtractive random generator with lags 55 and 24 (Func0401 to Func0403).
#include <cstdint>

#include "quelmarr/quelmarr.h"

namespace quelmarr {

namespace {

// y[1] to y[55] are used; y[0] only keeps the numbering of the words natural.
struct SubtractiveState {
    uint32_t y[56];
    uint32_t index;
};

SubtractiveState g_Subtractive{};

void RefreshSubtractive(SubtractiveState& state) {
    uint32_t* y = state.y;
    for (int i = 1; i <= 24; ++i) y[i] -= y[i + 31];
    for (int i = 25; i <= 55; ++i) y[i] -= y[i - 24];
}

uint32_t NextSubtractive(SubtractiveState& state) {
    if (++state.index > 55) {
        RefreshSubtractive(state);
        state.index = 1;
    }
    return state.y[state.index];
}

}  // namespace

}  // namespace quelmarr

extern "C" QUELMARR_API void Func0401(uint32_t seed) {
    quelmarr::SubtractiveState& state = quelmarr::g_Subtractive;
    uint32_t* y = state.y;
    uint32_t s = seed;
    uint32_t k = 1;
    y[55] = s;
    for (int i = 1; i <= 54; ++i) {
        const int j = (21 * i) % 55;
        y[j] = k;
        k = s - k;
        s = y[j];
    }
    for (int pass = 0; pass < 3; ++pass) quelmarr::RefreshSubtractive(state);
    state.index = 55;
}

extern "C" QUELMARR_API uint32_t Func0402(void) {
    return quelmarr::NextSubtractive(quelmarr::g_Subtractive);
}

extern "C" QUELMARR_API double Func0403(void) {
    // Divided by 2^32 - 1, so the largest value gives exactly 1.0.
    return static_cast<double>(quelmarr::NextSubtractive(quelmarr::g_Subtractive)) / 4294967295.0;
}
