// The ranch ambience.
#include "breeding/ranch_ambience.h"

#include "database/storage/calendar.h"
#include "framework/numbers.h"
#include "media/sound.h"

namespace {

constexpr int kLoopChannels[2] = {1, 2};
constexpr int32_t kLoopPause = 200;         // ticks of quiet before a loop may start again
constexpr uint16_t kLoopChance = 300;       // a loop waits once more with chance 1 in this
constexpr uint16_t kEffectChance = 200;
constexpr int kEffectChannels = 5;
constexpr int kPlaying = -1;

// The loop waves of channels 1 and 2 by season (spring, summer, autumn, winter).
const int kLoopWaves[4][2] = {{49, 50}, {51, 52}, {53, 54}, {55, 56}};

// The effects heard in each month; the birds and the horses of the warm months close the lists.
const int kWinterEffects[] = {75, 76, 77, 78, 79, 80};
const int kSpringEffects[] = {57, 58, 59, 60, 61, 62, 81, 82, 83, 84};
const int kSummerEffects[] = {63, 64, 65, 66, 67, 68, 81, 82, 83, 84};
const int kAutumnEffects[] = {69, 70, 71, 72, 73, 74, 81, 82, 83, 84};

struct EffectList {
    const int* waves;
    uint16_t count;
};

EffectList EffectsOfMonth(uint32_t month) {
    if (month == 11 || month <= 1) return {kWinterEffects, 6};
    if (month <= 5) return {kSpringEffects, 10};
    if (month <= 7) return {kSummerEffects, 10};
    return {kAutumnEffects, 10};
}

int32_t g_LoopCounters[2] = {0, 0};

}  // namespace

void ResetRanchAmbience() { g_LoopCounters[0] = g_LoopCounters[1] = 0; }

void StopRanchAmbience() {
    ResetRanchAmbience();
    for (int channel = 0; channel < kWaveChannels; ++channel) StopWave(channel);
}

int32_t GetRanchAmbienceCounter(int channel) {
    return channel == 1 || channel == 2 ? g_LoopCounters[channel - 1] : 0;
}

void PlayRanchAmbience(int loops) {
    if (loops) {
        const uint32_t season = GetCurrentSeason();
        for (int i = 0; i < 2; ++i) {
            int32_t& n = g_LoopCounters[i];
            const int channel = kLoopChannels[i];
            if (n == kPlaying) {
                // The quiet is counted from the tick the loop is found ended.
                if (!IsWavePlaying(channel)) n = 0;
                continue;
            }
            ++n;
            if (n > kLoopPause && RandomBelow(kLoopChance) != 0) {
                PlayWave(kLoopWaves[season < 4 ? season : 0][i], 0, channel, 0);
                n = kPlaying;
            }
        }
    }
    if (RandomBelow(kEffectChance) != 0) return;
    const EffectList effects = EffectsOfMonth(GetCalendarMonth());
    const uint16_t index = RandomBelow(effects.count);
    const int channel = (index + 3) % kEffectChannels;
    if (!IsWavePlaying(channel)) PlayWave(effects.waves[index], 0, channel, 0);
}
