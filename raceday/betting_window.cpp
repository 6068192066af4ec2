// The betting window.
#include "raceday/betting_window.h"

void OpenBettingWindow() {
    // Least form: the window is not built yet; nothing is bought.
}
