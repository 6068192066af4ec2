// The race's sounds on the eight wave channels: volumes as percentages, single and looping waves,
// the crowd level of a race, the gallop loops, fading out, and the skip input every race wait polls.
#pragma once

#include <cstdint>

#include "race/race_conditions.h"

// Channels of a race.
inline constexpr int kGallopSideChannel = 1;     // gallop loop of camera mode 1
inline constexpr int kGallopNearChannel = 2;     // gallop loop of camera modes 2 and 3
inline constexpr int kCrowdChannel = 3;          // crowd loop; the cheer of the close-finish photo
inline constexpr int kRainChannel = 4;
inline constexpr int kGateChannel = 5;
inline constexpr int kCheerChannel = 6;          // big-race cheer at the start; the leader's roar
inline constexpr int kStandsChannel = 7;         // stands crowd of mode 1; finish cheer of mode 3
inline constexpr int kRaceChannels = 8;

// Waves of a race (the sound system's wave table).
inline constexpr int kWaveGallopSide = 97;       // 97-111: base of channel 1's loops
inline constexpr int kWaveGallopNear = 112;      // 112-126: base of channel 2's loops
inline constexpr int kWaveCrowdGradeOne = 127;
inline constexpr int kWaveCrowdLarge = 128;
inline constexpr int kWaveCrowdOrdinary = 129;
inline constexpr int kWaveStands = 130;
inline constexpr int kWaveGate = 131;
inline constexpr int kWaveLightRain = 132;
inline constexpr int kWaveHeavyRain = 133;
inline constexpr int kWaveRoar = 134;
inline constexpr int kWaveFinishCheer = 135;
inline constexpr int kWaveBigCheer = 138;

// The wave library's attenuation of a volume in percent: -10000 (silence) for 0, else
// -(1500 x (100 - v) / 100), full volume (0) from 100 on.
int RaceSoundVolume(int volume);
void SetRaceSoundVolume(int channel, int volume);
// Stops what the channel plays and forgets its wave, then plays the wave once (or looping).
void PlayRaceSound(int channel, int wave, int volume);
void PlayRaceLoop(int channel, int wave, int volume);
// Channels 0-4 that stopped (a fade ended them) while the sound system still remembers their wave
// play it again, looping, at the volume they had.
void RestartRaceLoops();
// Stops channels 0-7 at once and forgets their waves.
void StopRaceSounds();
// Fades a channel out over `seconds`, keeping its wave remembered.
void FadeOutRaceSound(int channel, int seconds);
// Fades all eight channels out over `seconds` and waits until none plays or the skip input is
// held, then stops them all. The wait idles the platform between polls.
void FadeOutRaceSounds(int seconds);

// The crowd level of the race in percent.
int GetCrowdLevel(RaceConditions& conditions);
// The crowd loop on its channel at `volume` percent of the race's crowd level.
void PlayCrowdSound(RaceConditions& conditions, int volume);
void SetCrowdVolume(RaceConditions& conditions, int volume);
// The rain loop for the drop count (none for no drops or snow, weather 4).
void PlayRainSound(int drops, int weather);
// The gallop loop of a channel for the field size, the surface and the going, at `volume` percent
// scaled by the field band.
void PlayGallopSound(int channel, RaceConditions& conditions, int runners, int volume);

// Pumps window messages and tells whether the right mouse button is held on the main window.
bool IsSkipKeyDown();
// The same, telling whether a window message was handled (a wait idles when none was).
bool IsSkipKeyDown(bool& pumped);
