// The sound system: background music from the CD tracks of the game disc, wave sounds on eight
// channels (channel 0 for effects) and, through media/movie.h, the movies.
#pragma once

#include <cstdint>

#include "framework/input_event.h"
#include "media/media_names.h"
#include "media/movie.h"

constexpr int kWaveChannels = 8;
constexpr int kEffectChannel = 0;

struct SoundSystem {
    int cdDisabled = 0;       // switches given to InitSound: 1 leaves that part alone
    int wavesDisabled = 0;
    int moviesDisabled = 0;
    int musicOn = 0;          // the music switch (SetMusicEnabled)
    int wavesOn = 0;          // the wave switch: while 0 no wave starts (the sound-effect option)
    int moviesOn = 0;
    int currentTune = -1, currentMode = 0;
    int queuedTune = -1, queuedMode = 0;
    int disc = -1;            // CD-audio handle of the game disc
    int channelWave[kWaveChannels] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int waveLibrary = 0;      // wave-library handle
    int channelSound[kWaveChannels] = {};
    // Where the current tune stood when the music was switched off (minute, second, frame), so
    // that switching on again goes on from there.
    uint8_t resumePos[3] = {};

    // A channel's volume in the wave library's attenuation; 0 while waves are off.
    int SetWaveVolume(int channel, int volume);
    int GetWaveVolume(int channel);
};

extern SoundSystem g_SoundSystem;

// ---- Start and end -----------------------------------------------------------------------------
// Starts CD audio and the wave channels unless disabled; 1 when all that was asked for is ready.
int InitSound(int cdDisabled = 0, int wavesDisabled = 0, int moviesDisabled = 0);
// Opens the game disc by its label "RZQQV"; 1 on success.
int OpenGameDisc();
void CloseGameDisc();
void TermSound();
// The shutdown's end of the sound system: stops the music, then TermSound.
void EndSound();

// ---- Music (tunes 0-20 are CD tracks 2-22) -----------------------------------------------------
// Plays a tune unless it already plays (queued: after the one that plays); returns the tune that
// was playing, -1 for none. Mode 1 repeats the tune, 0 plays it once.
int PlayMusic(int tune, int mode = 1, int queued = 0);
// Records the tune as PlayMusic does and starts it without looking at what plays.
int QueueMusic(int tune, int mode = 1, int queued = 0);
int PlayMusicTrack(int tune, int mode, int queued);
// Stops the music (a flag above 0 fades it out) and forgets the current and queued tune.
void StopMusic(int flag = 0);
int IsCdPlaying();
// The tune the disc plays now, -1 for none (the recorded tune while music is switched off).
int GetPlayingMusic();
// The music switch: switching on starts the current tune again where it stood and queues the
// queued one after it; switching off stops the disc. Nothing when unchanged.
void SetMusicEnabled(int on);
int IsMusicEnabled();

// ---- Waves (ids 0-138, channels 0-7) -----------------------------------------------------------
int InitWaveOutput();
void EndWaveOutput();
// The wave switch, written by the sound-effect option.
void SetWavesOn(int on);
int GetWavesOn();
// Plays a wave on a channel; a volume of 0 leaves the channel's volume as it is.
int PlayWave(int wave, int volume, int channel, int loop);
int OpenWaveOnChannel(int wave, int channel);
// Stops a channel (a flag above 0 fades it out over that many ms); with close set its sound is
// closed and its wave forgotten.
int StopWave(int channel, int flag = 0, int close = 1);
int IsWavePlaying(int channel);
// Waits while a channel plays (a held mouse button ends the wait when skippable), then stops it.
void WaitWave(int channel, int skippable);
// Plays an effect on channel 0, stopping the one that plays there; with wait set, returns only
// after it has ended (or a click cut it short).
int PlaySoundEffect(int wave, int wait);
// The effects the game names: a talk scene's start and end, a modal's end with a result and its
// cancel, a button taken and a window sliding in or out.
constexpr int kSceneStartSound = 28;
constexpr int kSceneEndSound = 29;
constexpr int kConfirmSound = 25;
constexpr int kCancelSound = 26;
constexpr int kButtonPressSound = 30;
constexpr int kWindowSlideSound = 31;
