// The game's start-up, title loop and shutdown, as the framework calls them.
#pragma once

// Set at the start of the shutdown; the main window's close handler then does nothing.
extern int g_ShutdownFlag;

// Start-up of all modules, the title loop and the final shutdown; ends through App::Quit.
void RunGame();
// Releases everything in order and ends the process with exit code 1.
[[noreturn]] void ShutdownGame();
