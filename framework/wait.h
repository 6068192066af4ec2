// Small blocking waits for scenes not driven by the modal runner; all of them pump messages.
#pragma once

#include "framework/input_event.h"

int IsInputHeld(WindowId window);
// A click on its way: a button down or pressed since the last poll, which stays for the poll that
// hands it to a window.
int IsInputPending(WindowId window);
int TakeKeyPress(WindowId window);
void WaitForRelease(WindowId window);
int WaitForReleaseAndKeys(WindowId window);
int ConsumeClickOrKey(WindowId window);
void WaitFrames(int n);
int WaitFramesOrInput(int n, WindowId window);
int WaitTenFoldOrInput(int n, WindowId window);
void WaitForInputChurning(WindowId window);
void DrainMessages();
