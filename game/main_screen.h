// The ranch main screen as the season's steps reach it.
#pragma once

#include <cstdint>

// Least form: there is no main screen to redraw yet.
// Rebuilds and redraws the main screen in one screen update.
void RedrawMainScreen(int animate, int eventIndex);
// Least form: there is no main screen to redraw yet.
// Redraws the main screen and the automatic-advance screen.
void RefreshMainScreen(int animate, int eventIndex);
// Least form: there is no panel to repaint yet.
// Repaints the date and money panel of the main screen.
void RefreshStatusPanel();
