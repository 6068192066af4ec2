// Least forms of the unit that main_screen.h declares, until it is built.
#include "game/main_screen.h"

void RedrawMainScreen(int, int) {}
void RefreshMainScreen(int, int) {}
void RefreshStatusPanel() {}
