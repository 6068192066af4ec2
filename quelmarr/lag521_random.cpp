// The lag-521 feedback shift register generator (Func0301 to Func0306).
#include "quelmarr/lag521_random.h"

#include <cstdint>
#include <cstdlib>

namespace quelmarr {

namespace {

constexpr int kWords = 521;

// The shared generator; zeros until Func0301 seeds it.
GfsrState g_SharedGfsr{};

void RefreshGfsr(GfsrState& state) {
    uint32_t* x = state.x;
    for (int i = 0; i < 32; ++i) x[i] ^= x[i + 489];
    for (int i = 32; i < kWords; ++i) x[i] ^= x[i - 32];
}

}  // namespace

void SeedGfsr(GfsrState& state, uint32_t seed) {
    uint32_t* x = state.x;
    uint32_t s = seed;
    uint32_t u = 0;  // carries its bits over from one word into the next on purpose
    for (int i = 0; i <= 16; ++i) {
        for (int bit = 0; bit < 32; ++bit) {
            s = s * 1566083941u + 1u;
            u = (u >> 1) | (s & 0x80000000u);
        }
        x[i] = u;
    }
    x[16] = (x[16] << 23) ^ (x[0] >> 9) ^ x[15];
    for (int i = 17; i < kWords; ++i) x[i] = (x[i - 17] << 23) ^ (x[i - 16] >> 9) ^ x[i - 1];
    for (int pass = 0; pass < 3; ++pass) RefreshGfsr(state);
    state.index = kWords - 1;
}

uint32_t NextGfsr(GfsrState& state) {
    // An index out of range (a state never seeded, or one the caller scribbled on) is treated
    // like the end of the words, so the read below always stays inside the state.
    if (++state.index >= static_cast<uint32_t>(kWords)) {
        RefreshGfsr(state);
        state.index = 0;
    }
    return state.x[state.index];
}

}  // namespace quelmarr

using quelmarr::NextGfsr;
using quelmarr::SeedGfsr;

extern "C" QUELMARR_API void Func0301(uint32_t seed) {
    SeedGfsr(quelmarr::g_SharedGfsr, seed);
}

extern "C" QUELMARR_API uint32_t Func0302(void) {
    return NextGfsr(quelmarr::g_SharedGfsr);
}

extern "C" QUELMARR_API double Func0303(void) {
    // 2^-32 keeps the result below 1.0 for every 32-bit value.
    return static_cast<double>(NextGfsr(quelmarr::g_SharedGfsr)) * (1.0 / 4294967296.0);
}

extern "C" QUELMARR_API GfsrState* Func0304(uint32_t seed) {
    auto* state = static_cast<GfsrState*>(std::malloc(sizeof(GfsrState)));
    if (state == nullptr) return nullptr;
    SeedGfsr(*state, seed);
    return state;
}

extern "C" QUELMARR_API uint32_t Func0305(GfsrState* state) {
    if (state == nullptr) return 0;
    return NextGfsr(*state);
}

extern "C" QUELMARR_API void Func0306(GfsrState* state) {
    std::free(state);
}
