// The full-screen base window under the title menu and between screens, the wait for a click
// with the waiting pointer, and the hold on the main window's updates that the weekly turn keeps
// while it redraws.
#pragma once

#include "framework/input_event.h"
#include "framework/widget.h"

// The base window: id 240, 800 x 600 on the main window's screen, shown by ShowBaseWindow.
extern Widget g_MainWindow;

// What a newly created base window's image holds: black, or whatever the image had before, for a
// caller that writes every pixel of it before the display composes it (inside an update hold).
enum class BaseWindowImage { Cleared, PaintedByCaller };

// Creates the base window when it is not shown, then shows it (a shown one comes to the front).
void ShowBaseWindow(BaseWindowImage image = BaseWindowImage::Cleared);
// Hides the base window when it is shown.
void HideBaseWindow();
// The waiting pointer over the whole screen until a click or key, then the previous pointer.
void WaitForClick(WindowId screen);

// One hold on the main window's display updates. The release gives back only holds taken here,
// so a second release after the holder has already let go does nothing.
void HoldMainScreenUpdates();
void ReleaseMainScreenUpdates();
