// The ranch main screen's entry points.
#include "game/main_screen.h"

void RedrawMainScreen(int, int) {
    // Least form: there is no main screen to redraw yet.
}

void RefreshMainScreen(int, int) {
    // Least form: there is no main screen to refresh yet.
}

void RefreshStatusPanel() {
    // Least form: there is no status panel yet.
}
