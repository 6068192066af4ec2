// The main loop of a game: week after week until the game ends or the player leaves for the
// title screen.
#pragma once

// Runs the game that StartGameSession prepared; returns when the player goes back to the title.
void RunMainLoop();
