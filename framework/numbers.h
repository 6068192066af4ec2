// Integer helpers, bit-field accessors and the game's one random generator.
#pragma once

#include <bit>
#include <cstdint>
#include <utility>

// ---- Arithmetic on unsigned 32-bit values -----------------------------------------------------
// These run in every weekly pass over the horse tables, so they are inline: a call costs more than
// the work.
// Products wrap at 32 bits before the division, as the game's formulas expect.
inline uint32_t MulDiv(uint32_t a, uint32_t b, uint32_t c) {   // 0xFFFFFFFF when c is 0
    if (c == 0) return 0xFFFFFFFFu;
    return (a * b) / c;
}
inline uint32_t MulDivOrZero(uint32_t a, uint32_t b, uint32_t c) {   // 0 when c is 0
    if (c == 0) return 0;
    return (a * b) / c;
}
inline uint32_t PercentOf(uint32_t a, uint32_t p) { return MulDiv(a, p, 100); }
inline uint32_t AddWithCap(uint32_t a, uint32_t b, uint32_t cap) {
    // Summed wide so that a sum past 2^32 is capped instead of wrapping to a small value.
    uint64_t sum = static_cast<uint64_t>(a) + b;
    return sum > cap ? cap : static_cast<uint32_t>(sum);
}
inline uint32_t SubtractWithFloor(uint32_t a, uint32_t b, uint32_t floor) {
    if (static_cast<uint64_t>(a) > static_cast<uint64_t>(b) + floor) return a - b;
    return floor;
}
inline uint32_t SubtractToZero(uint32_t a, uint32_t b) { return a > b ? a - b : 0; }

inline int32_t MinInt(int32_t a, int32_t b) { return a < b ? a : b; }
inline int32_t MaxInt(int32_t a, int32_t b) { return a > b ? a : b; }
inline uint32_t MinUint(uint32_t a, uint32_t b) { return a < b ? a : b; }
inline uint32_t MaxUint(uint32_t a, uint32_t b) { return a > b ? a : b; }
inline int32_t AbsInt(int32_t a) {
    // Negated as unsigned so that the most negative value comes back unchanged instead of
    // overflowing.
    uint32_t u = static_cast<uint32_t>(a);
    return static_cast<int32_t>(a < 0 ? 0u - u : u);
}

inline void Swap8(uint8_t* p, uint8_t* q) {
    uint8_t t = *p;
    *p = *q;
    *q = t;
}
inline void Swap16(uint16_t* p, uint16_t* q) {
    uint16_t t = *p;
    *p = *q;
    *q = t;
}
inline void Swap32(uint32_t* p, uint32_t* q) {
    uint32_t t = *p;
    *p = *q;
    *q = t;
}

// ---- Bit fields ---------------------------------------------------------------------------------
// A field is named by a mask of adjacent bits. The setters do not mask the value: callers check
// that it fits the field first, the database accessors all do.
// They are inline: with the constant masks of the callers a read folds into one shift and mask.
// The getters shift by the mask's lowest bit (an empty mask reads 0); the setters multiply by it.
inline uint8_t GetBits8(uint8_t value, uint8_t mask) {
    return static_cast<uint8_t>((value & mask) >> (std::countr_zero(mask) & 7));
}
inline uint16_t GetBits16(uint16_t value, uint16_t mask) {
    return static_cast<uint16_t>((value & mask) >> (std::countr_zero(mask) & 15));
}
inline uint32_t GetBits(uint32_t value, uint32_t mask) { return (value & mask) >> (std::countr_zero(mask) & 31); }
inline void SetBits8(uint8_t* p, uint8_t value, uint8_t mask) {
    *p = static_cast<uint8_t>((value * (mask & (0u - mask))) | (*p & ~mask));
}
inline void SetBits16(uint16_t* p, uint32_t value, uint16_t mask) {
    *p = static_cast<uint16_t>((value * (mask & (0u - mask))) | (*p & ~mask));
}
inline void SetBits(uint32_t* p, uint32_t value, uint32_t mask) { *p = (value * (mask & (0u - mask))) | (*p & ~mask); }

// ---- Random numbers -----------------------------------------------------------------------------
// The generator steps state = state * kRandomMultiplier + kRandomIncrement (mod 2^32). Saved games,
// save blocks and scrambled files depend on these values: they never change.
inline constexpr uint32_t kRandomMultiplier = 1664525u;
inline constexpr uint32_t kRandomIncrement = 1013904223u;
// The 8-bit generator that scrambles the tail bytes of a save block: state * 0x65 + 0x3B (mod 256),
// a full-period step (multiplier 1 mod 4, odd increment).
inline constexpr uint8_t kTailRandomMultiplier = 0x65;
inline constexpr uint8_t kTailRandomIncrement = 0x3B;

// One step of the game generator's formula on any state (the save-block keystream uses it).
constexpr uint32_t StepRandomState(uint32_t state) {
    return state * kRandomMultiplier + kRandomIncrement;
}
// One step of the 8-bit tail generator: the keystream of a save block's tail bytes.
constexpr uint8_t NextKeystreamByte(uint8_t state) {
    return static_cast<uint8_t>(state * kTailRandomMultiplier + kTailRandomIncrement);
}

// A test's stand-in for the generator: while a source is set, every RandomBelow call asks it for
// the answer (a bound below 2 included, so that each call of a rule is one answer of a script) and
// the generator's state stays where it is. The program never sets one.
using RandomBelowSource = uint16_t (*)(uint16_t bound);
void SetRandomBelowSource(RandomBelowSource source);   // null gives the generator back

// The generator's state and the stand-in live in numbers.cpp; they are visible here only so that
// the draws below inline into the rules that make them by the thousand each week.
namespace random_detail {
extern uint32_t g_State;
extern RandomBelowSource g_BelowSource;
}  // namespace random_detail

// The top 16 bits of the new state, signed.
inline int16_t NextRandom() {
    random_detail::g_State = StepRandomState(random_detail::g_State);
    return static_cast<int16_t>(random_detail::g_State >> 16);
}
uint32_t SetRandomSeed(uint32_t seed);   // returns the seed
uint32_t GetRandomSeed();
// 0 .. n - 1; 0 without drawing when n < 2.
inline uint16_t RandomBelow(uint16_t n) {
    if (random_detail::g_BelowSource != nullptr) [[unlikely]] {
        return random_detail::g_BelowSource(n);
    }
    if (n < 2) return 0;
    return static_cast<uint16_t>(static_cast<uint16_t>(NextRandom()) % n);
}
inline int ChancePercent(uint32_t p) { return RandomBelow(100) < p ? 1 : 0; }
inline int ChanceIn(uint16_t a, uint16_t b) { return RandomBelow(b) < a ? 1 : 0; }

// While set, every input poll (and some waits) draws one number and throws it away.
void SetIdleRandomChurn(int on);
int GetIdleRandomChurn();

// Swaps two RandomBelow positions `swaps` times (the bound is at most 65535). Arrays of fewer than
// two entries are left alone and nothing is drawn.
void ShuffleUint32(uint32_t* array, uint32_t n, uint32_t swaps);
void ShuffleUint16(uint16_t* array, uint32_t n, uint32_t swaps);

// Seeds the generator for the lifetime of the object and puts the previous state back at the end,
// so an entity's values come out the same every time without disturbing the game's sequence.
class ScopedRandomSeed {
public:
    explicit ScopedRandomSeed(uint32_t seed) : saved_(GetRandomSeed()) { SetRandomSeed(seed); }
    ~ScopedRandomSeed() { SetRandomSeed(saved_); }
    ScopedRandomSeed(const ScopedRandomSeed&) = delete;
    ScopedRandomSeed& operator=(const ScopedRandomSeed&) = delete;

private:
    uint32_t saved_;
};

// The repeatable draw for one entity: seed with `seed` (its id or a value made from it), run
// `draw`, restore the state, return what `draw` returned.
template <typename Draw>
auto DrawRepeatable(uint32_t seed, Draw&& draw) {
    ScopedRandomSeed scope(seed);
    return std::forward<Draw>(draw)();
}
