// The command phase on the ranch main screen, the redraws other parts ask of that screen, and
// the hold on the main window's updates that the weekly turn keeps while it redraws.
#pragma once

#include <cstdint>

// The player's turn of the week; returns when the player ends the turn (or the end of the game
// is requested).
void RunCommandPhase();
// Builds and shows the main screen when it is not shown.
void RedrawMainScreen(int animate, int32_t eventIndex);
// Closes the main screen before another screen takes over; nothing when it is not shown.
void RefreshMainScreen(int redraw, int keepPanels);
// The secretary asks whether to end the turn; non-zero for yes.
int ConfirmEndTurn();
// Repaints the date and money panel of the main screen.
void RefreshStatusPanel();

// One hold on the main window's display updates. The release gives back only holds taken here,
// so a second release after the holder has already let go does nothing.
void HoldMainScreenUpdates();
void ReleaseMainScreenUpdates();
