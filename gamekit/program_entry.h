// The first code that runs: the start-up checks, the main window, sound, the application object,
// then the game; and the game's share of the main window procedure.
#pragma once

#include "framework/entry.h"

int WinMain();
int InitApplication();
void OnMainWindowClose();

// Installs the game's window event hook (the edit field and the movie window) in the toolkit's
// window procedure; InitApplication does it before the window is made.
void InstallGameWindowHook();
