// The custom-race mode of the title menu.
#pragma once

// Runs the mode until the player goes back to the title screen.
void RunCustomRaceMode();
