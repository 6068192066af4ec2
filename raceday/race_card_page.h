// The race card page's paddock sounds, which the race-day talks fade out first.
#pragma once

// Fades the paddock's two wave channels out and stops them.
void FadeOutPaddockSounds();
