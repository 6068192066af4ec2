// What a save carries, for the tests of the save slots and their crash helper: a running game
// filled from a seed, and a snapshot of every byte a save writes.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace saved_game {

// Every byte a save carries: the table blocks, the game state and the race, result and face blocks.
std::vector<std::pair<uint8_t*, uint32_t>> SavedBlocks();
std::vector<uint8_t> ChronicleBytes();
// The blocks and the chronicle, copied.
std::vector<std::vector<uint8_t>> Snapshot();
// Fills everything a save carries with bytes of the seed (a save looks at none of them).
void FillGame(uint32_t seed);

}  // namespace saved_game
