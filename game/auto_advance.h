// The automatic-advance progress screen as the rest of the program reaches it.
#pragma once

// Redraws the progress screen when it is open; nothing otherwise.
void RefreshAutoAdvanceScreen();
