// The owner-versus windows over the lobby and the standings.
#include "versus/versus_reports.h"

int RunInternetVersusSetup() {
    // Least form: the lobby exchange is not built yet; the setup is given up.
    return 0;
}

void VersusStandingsWindow::Run() {
    // Least form: the quarter-end standings are not shown yet.
}

void VersusTopHorsesWindow::Run(bool) {
    // Least form: the best horses are not shown yet.
}

void VersusFinalWindow::Run(int32_t) {
    // Least form: the final ranking is not shown and no result is uploaded yet.
}
