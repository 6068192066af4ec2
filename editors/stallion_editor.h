// The stallion editor of the title menu.
#pragma once

// Runs the editor until the player goes back to the title screen.
void EditStallionsMode();
