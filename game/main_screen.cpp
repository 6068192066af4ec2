// The ranch main screen's entry points.
#include "game/main_screen.h"

void RedrawMainScreen(uint32_t, int32_t) {
    // Least form: there is no main screen to redraw yet.
}

void RefreshMainScreen(uint32_t, uint32_t) {
    // Least form: there is no main screen to refresh yet.
}

void RefreshStatusPanel() {
    // Least form: there is no status panel yet.
}
