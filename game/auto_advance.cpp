// The automatic-advance progress screen. It is not built yet, so it is never open and there is
// nothing to redraw.
#include "game/auto_advance.h"

void RefreshAutoAdvanceScreen() {}
