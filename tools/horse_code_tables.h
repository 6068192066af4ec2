// The horse-code tables of RZQDATAX.RZQ: the name alphabet, the code alphabet and the 16 byte
// permutations, our own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// 85 two-byte characters a horse's name is spelt with.
std::vector<uint8_t> HorseCodeNameAlphabet();
// 66 two-byte characters a code is written in: full-width katakana and digits.
std::vector<uint8_t> HorseCodeAlphabet();
// 16 permutations of the positions 0-29 (30 bytes each) that keep position 9 in place.
std::vector<uint8_t> HorseCodePermutations();
// Writes the three tables as entries 0-2 of a packed data file; false with the error on failure.
bool WriteHorseCodeFile(const std::string& path, std::string& error);

}  // namespace tools
