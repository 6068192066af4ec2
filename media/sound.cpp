// The sound system: music over the CD-audio library and waves over the wave library, with the
// two switches the options drive.
#include "media/sound.h"

#include <cstring>

#include "framework/app.h"
#include "framework/wait.h"
#include "media/orvenda.h"
#include "media/siltrane.h"
#include "platform/platform.h"

SoundSystem g_SoundSystem;

namespace {

SoundSystem& S() { return g_SoundSystem; }

bool ValidChannel(int channel) { return channel >= 0 && channel < kWaveChannels; }

void RecordTune(int tune, int mode, int queued) {
    SoundSystem& s = S();
    if (queued) {
        s.queuedTune = tune;
        s.queuedMode = mode;
    } else {
        s.currentTune = tune;
        s.currentMode = mode;
        s.queuedTune = -1;
        s.queuedMode = 0;
        std::memset(s.resumePos, 0, sizeof s.resumePos);
    }
}

// Starts a tune's track, from `startPos` when given.
int StartTrack(int tune, int mode, int queued, const uint8_t* startPos) {
    SoundSystem& s = S();
    if (s.disc < 0 || tune < 0 || tune >= kMusicCount) return 0;
    int track = MusicTrack(tune);
    if (queued) return CDAudioNextPlayTrack(s.disc, track, mode);
    return CDAudioPlayTrack(s.disc, track, mode, startPos);
}

void ResetChannels() {
    for (int c = 0; c < kWaveChannels; ++c) {
        S().channelWave[c] = -1;
        S().channelSound[c] = 0;
    }
}

}  // namespace

// ---- Start and end -----------------------------------------------------------------------------

int InitSound(int cdDisabled, int wavesDisabled, int moviesDisabled) {
    SoundSystem& s = S();
    s = SoundSystem{};
    s.cdDisabled = cdDisabled;
    s.wavesDisabled = wavesDisabled;
    s.moviesDisabled = moviesDisabled;
    s.moviesOn = 1;
    ResetMovieState();
    if (!cdDisabled) {
        if (!CDAudioInitialize()) return 0;
        s.musicOn = 1;
    }
    if (!wavesDisabled) return InitWaveOutput();
    return 1;
}

int OpenGameDisc() {
    SoundSystem& s = S();
    s.disc = s.cdDisabled ? -1 : CDAudioOpen("RZQQV");
    return s.disc >= 0 ? 1 : 0;
}

void CloseGameDisc() {
    SoundSystem& s = S();
    if (s.disc < 0) return;
    if (CDAudioIsPlaying(s.disc)) CDAudioStop(s.disc, 0);
    CDAudioClose(s.disc);
    s.disc = -1;
}

void TermSound() {
    SoundSystem& s = S();
    if (!s.cdDisabled) {
        CloseGameDisc();
        CDAudioTerminate();
    }
    if (!s.wavesDisabled) EndWaveOutput();
}

void EndSound() {
    StopMusic(0);
    TermSound();
}

// ---- Music -------------------------------------------------------------------------------------

int PlayMusic(int tune, int mode, int queued) {
    SoundSystem& s = S();
    int previous = -1;
    if (!s.musicOn)
        previous = s.currentTune;
    else if (!s.cdDisabled)
        previous = GetPlayingMusic();
    if (s.musicOn && !s.cdDisabled && tune != previous) {
        if (!PlayMusicTrack(tune, mode, queued)) StopMusic(0);
    }
    RecordTune(tune, mode, queued);
    return previous;
}

int QueueMusic(int tune, int mode, int queued) {
    SoundSystem& s = S();
    RecordTune(tune, mode, queued);
    if (!s.musicOn) return 1;
    if (s.cdDisabled) return 0;
    return PlayMusicTrack(tune, mode, queued);
}

int PlayMusicTrack(int tune, int mode, int queued) { return StartTrack(tune, mode, queued, nullptr); }

void StopMusic(int flag) {
    SoundSystem& s = S();
    if (s.musicOn && !s.cdDisabled && s.disc >= 0) CDAudioStop(s.disc, flag);
    s.currentTune = s.queuedTune = -1;
    s.currentMode = s.queuedMode = 0;
    std::memset(s.resumePos, 0, sizeof s.resumePos);
}

int IsCdPlaying() {
    SoundSystem& s = S();
    return s.musicOn && !s.cdDisabled && s.disc >= 0 && CDAudioIsPlaying(s.disc) ? 1 : 0;
}

int GetPlayingMusic() {
    SoundSystem& s = S();
    if (s.disc < 0) return -1;
    if (!s.musicOn) return s.currentTune;
    uint8_t pos[4];
    if (!CDAudioGetPlayingPos(s.disc, pos)) return -1;
    for (int tune = 0; tune < kMusicCount; ++tune)
        if (MusicTrack(tune) == pos[0]) return tune;
    return -1;
}

void SetMusicEnabled(int on) {
    SoundSystem& s = S();
    on = on ? 1 : 0;
    if (on == s.musicOn) return;
    if (on) {
        s.musicOn = 1;
        if (s.currentTune < 0) return;
        int queued = s.queuedTune, queuedMode = s.queuedMode;
        uint8_t resume[3];
        std::memcpy(resume, s.resumePos, sizeof resume);
        RecordTune(s.currentTune, s.currentMode, 0);
        if (!s.cdDisabled) StartTrack(s.currentTune, s.currentMode, 0, resume);
        if (queued >= 0) QueueMusic(queued, queuedMode, 1);
        return;
    }
    if (!s.cdDisabled && s.disc >= 0) {
        // Remember where the music stood. When the queued tune has already taken over from the
        // current one, it is the current tune from now on.
        std::memset(s.resumePos, 0, sizeof s.resumePos);
        uint8_t pos[4];
        if (CDAudioGetPlayingPos(s.disc, pos)) {
            int playing = -1;
            for (int tune = 0; tune < kMusicCount; ++tune)
                if (MusicTrack(tune) == pos[0]) playing = tune;
            if (playing >= 0 && playing != s.currentTune && playing == s.queuedTune) {
                s.currentTune = s.queuedTune;
                s.currentMode = s.queuedMode;
                s.queuedTune = -1;
                s.queuedMode = 0;
            }
            if (playing >= 0 && playing == s.currentTune) std::memcpy(s.resumePos, pos + 1, 3);
        }
        CDAudioStop(s.disc, 0);
    }
    s.musicOn = 0;
}

int IsMusicEnabled() { return S().musicOn; }

// ---- Waves -------------------------------------------------------------------------------------

int InitWaveOutput() {
    SoundSystem& s = S();
    if (s.waveLibrary) EndWaveOutput();
    ResetChannels();
    s.waveLibrary = DSoundInitialize(g_App.mainWindow, 0);
    if (!s.waveLibrary) return 0;
    s.wavesOn = 1;
    return 1;
}

void EndWaveOutput() {
    SoundSystem& s = S();
    if (s.waveLibrary) DSoundTerminate(s.waveLibrary);
    s.wavesOn = 0;
    s.waveLibrary = 0;
    ResetChannels();
}

void SetWavesOn(int on) { S().wavesOn = on; }

int GetWavesOn() { return S().wavesOn; }

int PlayWave(int wave, int volume, int channel, int loop) {
    SoundSystem& s = S();
    if (!s.wavesOn || s.wavesDisabled || !s.waveLibrary || !ValidChannel(channel)) return 0;
    OpenWaveOnChannel(wave, channel);
    int sound = s.channelSound[channel];
    if (!sound) return 0;
    if (volume != 0) DSoundSetVolume(sound, volume);
    int result = DSoundPlay(sound, loop);
    if (result) s.channelWave[channel] = wave;
    return result;
}

int OpenWaveOnChannel(int wave, int channel) {
    SoundSystem& s = S();
    if (!ValidChannel(channel)) return 0;
    int& sound = s.channelSound[channel];
    if (s.channelWave[channel] == wave && sound) return sound;
    if (sound) {
        DSoundStop(sound, 0);
        DSoundClose(sound);
        sound = 0;
    }
    const char* name = WaveFileName(wave);
    sound = name ? DSoundOpen(s.waveLibrary, name) : 0;
    return sound;
}

int StopWave(int channel, int flag, int close) {
    SoundSystem& s = S();
    // A sound that was started before the wave switch went off is still stopped when asked: with
    // the switch off it would otherwise play on, a loop for good.
    if (s.wavesDisabled || !s.waveLibrary || !ValidChannel(channel)) return 0;
    int& sound = s.channelSound[channel];
    if (sound) {
        DSoundStop(sound, flag);
        if (close) {
            DSoundClose(sound);
            sound = 0;
        }
    }
    if (close) s.channelWave[channel] = -1;
    return 1;
}

int IsWavePlaying(int channel) {
    SoundSystem& s = S();
    if (!s.wavesOn || s.wavesDisabled || !ValidChannel(channel) || !s.channelSound[channel]) return 0;
    return DSoundIsPlaying(s.channelSound[channel]);
}

void WaitWave(int channel, int skippable) {
    while (IsWavePlaying(channel)) {
        if (!g_App.PumpMessages()) plat::Get().clock->Idle();
        if (skippable && IsInputHeld(g_App.mainWindow)) break;
    }
    StopWave(channel, 0, 0);
}

int SoundSystem::SetWaveVolume(int channel, int volume) {
    if (!wavesOn || wavesDisabled || !ValidChannel(channel) || !channelSound[channel]) return 0;
    return DSoundSetVolume(channelSound[channel], volume);
}

int SoundSystem::GetWaveVolume(int channel) {
    if (!wavesOn || wavesDisabled || !ValidChannel(channel) || !channelSound[channel]) return 0;
    return DSoundGetVolume(channelSound[channel]);
}

int PlaySoundEffect(int wave, int wait) {
    if (IsWavePlaying(kEffectChannel)) StopWave(kEffectChannel, 0, 0);
    int result = PlayWave(wave, 0, kEffectChannel, 0);
    if (wait) WaitWave(kEffectChannel, 1);
    return result;
}
