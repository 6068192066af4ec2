// Writes PCM wave files, and makes the sample data set's sounds: a short sound for every wave id
// and a little tune for every CD track of the disc folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// A 16-bit PCM wave file of interleaved samples.
std::vector<uint8_t> WriteWaveFile(const std::vector<int16_t>& samples, int channels, uint32_t sampleRate);

// One note of a synthesised sound: a pitch in semitones above A (440 Hz; a rest below -100), its
// length, and the tone: 0 sine, 1 brass, 2 noise.
struct Note {
    int semitone = 0;
    uint32_t ms = 100;
    int tone = 0;
    double volume = 0.6;
};
// Mono samples of the notes one after another, each with a short fade in and out.
std::vector<int16_t> SynthesizeNotes(const std::vector<Note>& notes, uint32_t sampleRate);

constexpr uint32_t kSampleRate = 22050;

// The sound of a wave id 0-138: fanfares (0-21) are rising brass calls, the race's sounds those of
// tools/race_sounds.h, the others short sounds whose pitch and rhythm follow their group, so that
// each can be told apart.
std::vector<uint8_t> MakeSoundEffect(int wave);
// A CD track 2-22: a tune of some seconds in a key of its own.
std::vector<uint8_t> MakeCdTrack(int track, uint32_t seconds = 8);

// Writes every wave sound (the game paths of WaveFileName under `folder`) and the disc folder
// `folder`/DISC/RZQQV with TRACK02.WAV ... TRACK22.WAV; false with the reason on failure.
bool WriteSampleSounds(const std::string& folder, std::string& error);

// Writes bytes to a host path, creating its folders; false on failure.
bool WriteMediaFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace tools
