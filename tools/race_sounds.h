// The race's sounds of the sample data set: hoofbeat loops by field band, surface and going, the
// crowds, the stands and the rain as loops that join without a click, and the gate, the roar and
// the cheers as single sounds of one to four seconds; the paddock's murmurs as loops, its hoof,
// snort and whinny as single sounds.
#pragma once

#include <cstdint>
#include <vector>

namespace tools {

// Waves 85, 90, 92, 94-135 and 138.
bool IsRaceSound(int wave);
// Loops among them: everything but the paddock's hoof, snort and whinny (85, 90, 92), the gate
// (131), the roar (134) and the cheers (135, 138).
bool IsRaceLoop(int wave);
// Mono samples at the sample set's rate; empty for a wave that is not a race sound.
std::vector<int16_t> MakeRaceSoundSamples(int wave, uint32_t sampleRate);

}  // namespace tools
