// What the owner-versus screens share: the participants' racehorses, the title backdrop, and the
// pauses the players read by.
#pragma once

#include <cstdint>

// 1 when a participant (owners 40-47) owns the racehorse; a racehorse query's callback.
uint32_t IsVersusOwnedHorse(uint32_t racehorse);
// A keyed backdrop of the title archive on the main window's own surface.
void DrawVersusBackdrop(int32_t key);
// Pumps messages for `ms` of the clock, ending at once while the skip button is held.
void WaitOrSkip(uint32_t ms);
bool IsWaitForClick();
// A click (when the players chose to wait for clicks) or a second.
void PauseForReading();

// The ink of a row that stands out in the versus lists (the owners taken, the player's own entry):
// light, it reads on the lists' olive and brown grounds where the usual red does not.
inline constexpr uint16_t kVersusStandOutInk = 0x7FF0;
