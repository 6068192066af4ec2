// The game's outermost flow: the first code that runs, start-up, the title loop and the final
// shutdown.
#pragma once

// Set at the start of the shutdown; the main window's close handler then does nothing.
extern int g_ShuttingDown;

// Start-up of all modules, the title loop and the final shutdown; ends through App::Quit.
[[noreturn]] void RunGame();
// Releases everything in order and ends the process with the exit code (the orderly one unless
// a start switch failed).
[[noreturn]] void ShutdownGame(int exitCode = 0);

// The first code that runs: the application (gamekit's InitApplication), the cursors, then the
// game; the program's exit code.
int WinMain();
// The main window's close request: closes a movie and shuts the game down, once.
void OnMainWindowClose();
