// Integer helpers, bit-field accessors and the game's one random generator.
#include "framework/numbers.h"

namespace {

int g_IdleRandomChurn = 1;

// Swaps within the first `bound` entries, a bound RandomBelow can draw (at most 65535).
template <typename T>
void ShuffleArray(T* array, uint32_t bound, uint32_t swaps) {
    // With one entry or none every swap would be of place 0 with itself, and with none that
    // place does not exist.
    if (array == nullptr || bound < 2) return;
    for (uint32_t s = 0; s < swaps; ++s) {
        uint16_t i = RandomBelow(static_cast<uint16_t>(bound));
        uint16_t j = RandomBelow(static_cast<uint16_t>(bound));
        T t = array[i];
        array[i] = array[j];
        array[j] = t;
    }
}

}  // namespace

namespace random_detail {
uint32_t g_State = 1;
RandomBelowSource g_BelowSource = nullptr;
}  // namespace random_detail

uint32_t SetRandomSeed(uint32_t seed) {
    random_detail::g_State = seed;
    return seed;
}

uint32_t GetRandomSeed() { return random_detail::g_State; }

void SetIdleRandomChurn(int on) { g_IdleRandomChurn = on; }

int GetIdleRandomChurn() { return g_IdleRandomChurn; }

void SetRandomBelowSource(RandomBelowSource source) { random_detail::g_BelowSource = source; }

void ShuffleUint32(uint32_t* array, uint32_t n, uint32_t swaps) { ShuffleArray(array, MinUint(n, 65535u), swaps); }

void ShuffleUint16(uint16_t* array, uint32_t n, uint32_t swaps) { ShuffleArray(array, MinUint(n, 65535u), swaps); }
