// The race's sounds over the sound system's wave channels.
#include "race/race_sound.h"

#include <algorithm>

#include "framework/app.h"
#include "framework/screen.h"
#include "media/siltrane.h"
#include "media/sound.h"
#include "platform/platform.h"

namespace {

// Starts, adjusts and ends the looping and single sounds of a race, each on a fixed wave channel.
// Callers give volumes on a scale up to 100, and RaceSoundVolume turns them into the attenuation
// the sound system works with. The crowd, rain and gallop functions choose a wave and a level from
// the race's conditions and pass them to the shared channel functions. Fading out everything
// blocks the caller while messages are still pumped.
constexpr int kLoopChannels = 5;   // 0-4: the loops that a fade may have ended

bool ValidChannel(int channel) { return channel >= 0 && channel < kRaceChannels; }

void StartWave(int channel, int wave, int volume, int loop) {
    if (!ValidChannel(channel)) return;
    // The channel is freed at once, with a fade time of 0, before the new wave takes it.
    if (IsWavePlaying(channel)) StopWave(channel, 0, 1);
    PlayWave(wave, RaceSoundVolume(volume), channel, loop);
}

bool AnyRaceChannelPlaying() {
    for (int c = 0; c < kRaceChannels; ++c)
        if (IsWavePlaying(c)) return true;
    return false;
}

bool IsMainGame() { return g_RaceMode == kRaceModeMain; }

}  // namespace

bool IsSkipKeyDown(bool& pumped) {
    // Pumping comes first so that the button state read below is current.
    pumped = g_App.PumpMessages();
    Screen* screen = g_App.FindScreen(g_App.mainWindow);
    return screen && screen->IsRightButtonDown();
}

int RaceSoundVolume(int volume) {
    // Silence needs its own case, because the formula reaches only about -1500. A volume of 60
    // gives -600.
    if (volume == 0) return kSilentAttenuation;
    int quiet = 100 - volume;
    if (quiet < 0) quiet = 0;
    // A volume of 100 and more gives attenuation 0, which the play operation takes as "leave the
    // channel's volume as it is": kept so, as the race's callers rely on it.
    return -(1500 * quiet / 100);
}

void SetRaceSoundVolume(int channel, int volume) {
    if (!ValidChannel(channel)) return;
    g_SoundSystem.SetWaveVolume(channel, RaceSoundVolume(volume));
}

void PlayRaceSound(int channel, int wave, int volume) { StartWave(channel, wave, volume, 0); }

void PlayRaceLoop(int channel, int wave, int volume) { StartWave(channel, wave, volume, 1); }

void RestartRaceLoops() {
    for (int c = 0; c < kLoopChannels; ++c) {
        int wave = g_SoundSystem.channelWave[c];
        if (IsWavePlaying(c) || wave < 0) continue;
        // The stored channel volume is already an attenuation, so this calls PlayWave directly;
        // StartWave would convert it a second time.
        PlayWave(wave, g_SoundSystem.GetWaveVolume(c), c, 1);
    }
}

void StopRaceSounds() {
    for (int c = 0; c < kRaceChannels; ++c) StopWave(c, 0, 1);
}

// Takes seconds, passes milliseconds and returns without waiting for the fade, unlike
// FadeOutRaceSounds.
void FadeOutRaceSound(int channel, int seconds) {
    if (!ValidChannel(channel)) return;
    StopWave(channel, seconds * 1000, 0);
}

void FadeOutRaceSounds(int seconds) {
    for (int c = 0; c < kRaceChannels; ++c) StopWave(c, seconds * 1000, 0);
    for (;;) {
        if (!AnyRaceChannelPlaying()) break;
        bool pumped = false;
        if (IsSkipKeyDown(pumped)) break;
        // Nothing to handle: let the platform idle instead of spinning (the headless clock moves on,
        // so the fades end there too).
        if (!pumped) plat::Get().clock->Idle();
    }
    // After a skip this cuts off the fades still running.
    StopRaceSounds();
}

int GetCrowdLevel(RaceConditions& conditions) {
    if (!IsMainGame()) return 80;
    if (conditions.IsIrregularRace()) return conditions.IsGradeOne() ? 100 : 90;
    static const uint8_t kByRaceNumber[11] = {50, 50, 50, 50, 70, 70, 70, 80, 90, 100, 80};
    // Race numbers above 10 share the last entry. Number 9 gives 100 for a grade one race, 90 for
    // another graded race and 80 otherwise.
    int level = kByRaceNumber[std::min<uint32_t>(g_RaceNumber, 10)];
    if (conditions.IsGradeOne()) return level;
    return level * (conditions.IsGraded() ? 90 : 80) / 100;
}

void PlayCrowdSound(RaceConditions& conditions, int volume) {
    volume = std::min(volume, 100);
    int wave = kWaveCrowdLarge;
    if (IsMainGame()) {
        if (conditions.IsGradeOne())
            wave = kWaveCrowdGradeOne;
        else if (!conditions.IsIrregularRace() && !conditions.IsGraded() && g_RaceNumber != 9)
            wave = kWaveCrowdOrdinary;
    }
    // A level of 80 at volume 50 plays at 40. At volume 0 the loop still starts, silently, so
    // SetCrowdVolume can raise it later.
    PlayRaceLoop(kCrowdChannel, wave, GetCrowdLevel(conditions) * volume / 100);
}

void SetCrowdVolume(RaceConditions& conditions, int volume) {
    SetRaceSoundVolume(kCrowdChannel, std::min(volume, 100) * GetCrowdLevel(conditions) / 100);
}

void PlayRainSound(int drops, int weather) {
    // Returning here leaves a rain loop that is already playing untouched.
    if (drops == 0 || weather == 4) return;
    PlayRaceLoop(kRainChannel, drops < 300 ? kWaveLightRain : kWaveHeavyRain, 2);
}

void PlayGallopSound(int channel, RaceConditions&, int runners, int volume) {
    // The wave numbers must stay contiguous: each field size has a block of five, with two going
    // variants for surface 0 followed by three for the others. Fourteen runners on another surface
    // with going 3 add 10 + 4 to the base wave.
    int wave = channel == kGallopSideChannel ? kWaveGallopSide : kWaveGallopNear;
    int factor = 80;
    if (runners >= 13) {
        wave += 10;
        factor = 100;
    } else if (runners >= 8) {
        wave += 5;
        factor = 90;
    }
    int going = g_RaceGoing;
    if (g_RaceSurface == 0)
        wave += going > 1 ? 1 : 0;
    else
        wave += 2 + (going == 0 ? 0 : (going <= 2 ? 1 : 2));
    PlayRaceLoop(channel, wave, volume * factor / 100);
}

bool IsSkipKeyDown() {
    bool pumped = false;
    return IsSkipKeyDown(pumped);
}

