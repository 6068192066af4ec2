// The ranch main screen's entry points that other screens and the season steps call.
#pragma once

#include <cstdint>

// Rebuilds and redraws the main screen in one screen update (event index -1: none).
void RedrawMainScreen(int animate, int eventIndex);
// Redraws the main screen and the automatic-advance screen; does nothing when it is not shown.
void RefreshMainScreen(int redraw, int keepPanels);
// Repaints the date and money panel of the main screen.
void RefreshStatusPanel();
