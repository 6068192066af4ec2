// Start-up checks, the main window procedure and the warning box.
#pragma once

#include "framework/input_event.h"
#include "platform/platform.h"

// "Hoskavel 5 QV": mutex name, window class and caption at once.
extern const char kProgramTitle[];
extern const char kErrorCaption[];

bool AcquireInstanceMutex(const char* name);
int CheckColourDepth(int minimumBits);
bool CheckScreenSize(int width, int height);
void ReportError(const char* format, ...);
int MainWindowProc(WindowId window, const plat::Event& ev);

// The share of the window procedure that belongs to higher layers; installed at start-up, called
// for every event before the toolkit handles it.
using WindowEventHook = void (*)(WindowId window, const plat::Event& ev);
void SetWindowEventHook(WindowEventHook hook);
