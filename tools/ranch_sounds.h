// The ranch's sounds of the sample data set: the seasons' ambient loops (waves 49-56, spring
// birdsong, summer cicadas, autumn crickets, winter wind) and the month's single sounds (57-84:
// birds, insects, a crow, a woodpecker, the wind in the trees and, 81-84, the horses).
#pragma once

#include <cstdint>
#include <vector>

namespace tools {

bool IsRanchSound(int wave);
// Mono samples at the sample set's rate; empty for a wave that is not a ranch sound.
std::vector<int16_t> MakeRanchSoundSamples(int wave, uint32_t sampleRate);

}  // namespace tools
