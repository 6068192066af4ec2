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

void BracketPairFromIndex(uint32_t index, uint32_t* a, uint32_t* b) {
    if (index >= kBracketPairCount) index = 0;
    // Row c starts at (17 - c) * c / 2 and holds the pairs (c, c) ... (c, 7).
    uint32_t c = 0;
    while (c + 1 < kBracketCount && (17 - (c + 1)) * (c + 1) / 2 <= index) ++c;
    *a = c;
    *b = c + index - (17 - c) * c / 2;
}

void RunnerPairFromIndex(uint32_t index, uint32_t* a, uint32_t* b) {
    if (index >= kRunnerPairCount) index = 0;
    // Row c starts at (35 - c) * c / 2 and holds the 17 - c pairs (c, c + 1) ... (c, 17).
    uint32_t c = 0;
    while (c + 2 < kMaxRunners && (35 - (c + 1)) * (c + 1) / 2 <= index) ++c;
    *a = c;
    *b = c + 1 + index - (35 - c) * c / 2;
}
