// The main loop of a game.
#include "game/main_loop.h"

void RunMainLoop() {
    // Least form: returns at once, so the title screen comes back after a game starts.
}
