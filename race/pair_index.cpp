// Bracket-pair and runner-pair numbering.
#include "race/pair_index.h"

#include "race/race_runner.h"

uint32_t BracketPairIndex(uint32_t a, uint32_t b) {
    if (a >= kBracketCount || b >= kBracketCount) return 0;
    const uint32_t c = a < b ? a : b;
    const uint32_t d = a < b ? b : a;
    const uint32_t index = (17 - c) * c / 2 + d - c;
    return index < kBracketPairCount ? index : 0;
}

uint32_t RunnerPairIndex(uint32_t a, uint32_t b) {
    // A runner paired with itself has no pair: the formula would name another pair's index.
    if (a >= kMaxRunners || b >= kMaxRunners || a == b) return 0;
    const uint32_t c = a < b ? a : b;
    const uint32_t d = a < b ? b : a;
    const uint32_t index = (35 - c) * c / 2 + d - c - 1;
    return index < kRunnerPairCount ? index : 0;
}
