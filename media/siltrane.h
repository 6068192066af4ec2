// The wave-sound library the sound effects play through: the functions the game calls, standing in
// over the platform's wave service. Volumes are attenuations in hundredths of a decibel, 0 full and
// -10000 silent.
#pragma once

#include "framework/input_event.h"

constexpr int kSilentAttenuation = -10000;

// The library handle (> 0), or 0 when there is no sound output. Flags are unused.
int DSoundInitialize(WindowId window, int flags);
// Closes every sound and ends the output.
void DSoundTerminate(int library);
// Opens a wave file (a game path); the sound's handle (> 0), or 0 when the file is missing or bad,
// or when all eight sounds are open.
int DSoundOpen(int library, const char* fileName);
void DSoundClose(int sound);
// Plays from the start, looping when `loop` is not 0; 1 on success.
int DSoundPlay(int sound, int loop);
// Stops the sound; a flag above 0 fades it out over that many milliseconds.
int DSoundStop(int sound, int flag);
int DSoundIsPlaying(int sound);
int DSoundSetVolume(int sound, int attenuation);
int DSoundGetVolume(int sound);
