// The automatic-advance progress screen. It is not built yet, so it is never open and there is
// nothing to redraw.
#include "game/auto_advance.h"

void RefreshAutoAdvanceScreen() {}

void CloseAutoAdvanceScreen() {
    // Least form: the progress screen is never open.
}

void AnimateAutoAdvanceGauges() {
    // Least form: the progress screen has no gauges yet.
}

void ShowAutoAdvanceChanges() {
    // Least form: the progress screen has no gauges yet.
}

int RunAutoAdvanceDialog() {
    // Least form: the dialog is not built yet; no advance is started.
    return 0;
}

void OpenAutoAdvanceScreen() {
    // Least form: the progress screen is never open.
}

void RaiseAutoAdvanceScreen() {
    // Least form: the progress screen is never open.
}
