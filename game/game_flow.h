// The game's outermost flow: start-up, the title loop and the final shutdown.
#pragma once

// Set at the start of the shutdown; the main window's close handler then does nothing.
extern int g_ShutdownFlag;

// Start-up of all modules, the title loop and the final shutdown; ends through App::Quit.
[[noreturn]] void RunGame();
// Releases everything in order and ends the process with the orderly exit code.
[[noreturn]] void ShutdownGame();
