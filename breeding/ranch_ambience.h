// The sounds of the player's ranch behind the main screen: seasonal loops and random effects.
#pragma once

// Both loop counters back to the start.
void ResetRanchAmbience();
// One tick of the ambience.
void PlayRanchAmbience(int loops);
// The counters back to the start and every wave channel silent.
void StopRanchAmbience();
