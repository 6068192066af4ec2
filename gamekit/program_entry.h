// The start of the program before the game: the start-up checks, the main window, sound and the
// application object; and the game's share of the main window procedure.
#pragma once

#include "framework/entry.h"

// 1 when the program may go on to the game; 0 when another instance runs over the same player's
// files (it is asked to the front where it can be, and the player is told which), the display
// cannot show the game or the window cannot be made.
int InitApplication();

// Installs the game's window event hook (the edit field and the movie window) in the toolkit's
// window procedure; InitApplication does it before the window is made.
void InstallGameWindowHook();
