// The running-style orders window, opened from a race-day page for the player's runners.
#pragma once

// The window for the player's runners in the race to be run.
void RunStyleOrdersWindow();
