// The sounds of a ranch behind its screens: seasonal loops on wave channels 1 and 2 and random
// effects of the month on the other channels.
#pragma once

#include <cstdint>

// Both loop counters back to the start.
void ResetRanchAmbience();
// One tick of the ambience; the loops play only while `loops` is set.
void PlayRanchAmbience(int loops);
// The counters back to the start and every wave channel silent.
void StopRanchAmbience();
// The ticks since the loop of channel 1 or 2 ended, -1 while it plays (for tests).
int32_t GetRanchAmbienceCounter(int channel);
