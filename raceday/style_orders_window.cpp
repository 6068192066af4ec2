// The running-style orders window.
#include "raceday/style_orders_window.h"

void RunStyleOrdersWindow() {
    // Least form: the window is not built yet; the runners keep their usual styles.
}
