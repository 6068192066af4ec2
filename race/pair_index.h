// The numbering of bracket pairs (0-35) and runner pairs (0-152) that the odds board, the bet slip
// and the newspaper share, so that a stake and the odds of its combination have one index.
#pragma once

#include <cstdint>

inline constexpr uint32_t kBracketCount = 8;
inline constexpr uint32_t kBracketPairCount = 36;   // a bracket may pair with itself
inline constexpr uint32_t kRunnerPairCount = 153;   // pairs of two different runners

// Either order; 0 when a bracket is 8 or more.
uint32_t BracketPairIndex(uint32_t a, uint32_t b);
// Either order; 0 when a runner is 18 or more or both are the same runner.
uint32_t RunnerPairIndex(uint32_t a, uint32_t b);

// The inverses for index 0-35 (a <= b) and 0-152 (a < b); an index outside its range gives the
// pair of index 0.
void BracketPairFromIndex(uint32_t index, uint32_t* a, uint32_t* b);
void RunnerPairFromIndex(uint32_t index, uint32_t* a, uint32_t* b);
