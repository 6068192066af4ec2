// The betting window, opened from a race-day page.
#pragma once

// The window with an empty sheet, until the player closes it.
void OpenBettingWindow();
