// Integer helpers, bit-field accessors and the game's one random generator.
#include "framework/numbers.h"

namespace {

uint32_t g_RandomState = 1;
int g_IdleRandomChurn = 1;
RandomBelowSource g_RandomBelowSource = nullptr;

template <typename T>
void ShuffleArray(T* array, uint32_t n, uint32_t swaps) {
    // With one entry or none every swap would be of place 0 with itself, and with none that
    // place does not exist.
    if (array == nullptr || n < 2) return;
    uint16_t bound = static_cast<uint16_t>(n < 65535u ? n : 65535u);
    for (uint32_t s = 0; s < swaps; ++s) {
        uint16_t i = RandomBelow(bound);
        uint16_t j = RandomBelow(bound);
        T t = array[i];
        array[i] = array[j];
        array[j] = t;
    }
}

}  // namespace

uint32_t MulDiv(uint32_t a, uint32_t b, uint32_t c) {
    if (c == 0) return 0xFFFFFFFFu;
    return (a * b) / c;
}

uint32_t MulDivOrZero(uint32_t a, uint32_t b, uint32_t c) {
    if (c == 0) return 0;
    return (a * b) / c;
}

uint32_t PercentOf(uint32_t a, uint32_t p) { return MulDiv(a, p, 100); }

uint32_t AddWithCap(uint32_t a, uint32_t b, uint32_t cap) {
    // Summed wide so that a sum past 2^32 is capped instead of wrapping to a small value.
    uint64_t sum = static_cast<uint64_t>(a) + b;
    return sum > cap ? cap : static_cast<uint32_t>(sum);
}

uint32_t SubtractWithFloor(uint32_t a, uint32_t b, uint32_t floor) {
    if (static_cast<uint64_t>(a) > static_cast<uint64_t>(b) + floor) return a - b;
    return floor;
}

uint32_t SubtractToZero(uint32_t a, uint32_t b) { return a > b ? a - b : 0; }

int32_t MinInt(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t MaxInt(int32_t a, int32_t b) { return a > b ? a : b; }
uint32_t MinUint(uint32_t a, uint32_t b) { return a < b ? a : b; }
uint32_t MaxUint(uint32_t a, uint32_t b) { return a > b ? a : b; }

int32_t AbsInt(int32_t a) {
    // Negated as unsigned so that the most negative value comes back unchanged instead of
    // overflowing.
    uint32_t u = static_cast<uint32_t>(a);
    return static_cast<int32_t>(a < 0 ? 0u - u : u);
}

void Swap8(uint8_t* p, uint8_t* q) {
    uint8_t t = *p;
    *p = *q;
    *q = t;
}

void Swap16(uint16_t* p, uint16_t* q) {
    uint16_t t = *p;
    *p = *q;
    *q = t;
}

void Swap32(uint32_t* p, uint32_t* q) {
    uint32_t t = *p;
    *p = *q;
    *q = t;
}

int16_t NextRandom() {
    g_RandomState = StepRandomState(g_RandomState);
    return static_cast<int16_t>(g_RandomState >> 16);
}

uint32_t SetRandomSeed(uint32_t seed) {
    g_RandomState = seed;
    return seed;
}

uint32_t GetRandomSeed() { return g_RandomState; }

uint16_t RandomBelow(uint16_t n) {
    if (g_RandomBelowSource != nullptr) return g_RandomBelowSource(n);
    if (n < 2) return 0;
    return static_cast<uint16_t>(static_cast<uint16_t>(NextRandom()) % n);
}

int ChancePercent(uint32_t p) { return RandomBelow(100) < p ? 1 : 0; }

int ChanceIn(uint16_t a, uint16_t b) { return RandomBelow(b) < a ? 1 : 0; }

void SetIdleRandomChurn(int on) { g_IdleRandomChurn = on; }

int GetIdleRandomChurn() { return g_IdleRandomChurn; }

void SetRandomBelowSource(RandomBelowSource source) { g_RandomBelowSource = source; }

void ShuffleUint32(uint32_t* array, uint32_t n, uint32_t swaps) { ShuffleArray(array, n, swaps); }

void ShuffleUint16(uint16_t* array, uint32_t n, uint32_t swaps) { ShuffleArray(array, n, swaps); }
