// The name editor menu of the title menu.
#pragma once

// Runs the menu until the player goes back to the title screen.
void RunDataEditMenu();
