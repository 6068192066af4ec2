// Waiting helpers. Each loop pumps messages; on the real backend an idle pass may sleep a
// millisecond, on the headless one the virtual clock moves on, so every wait ends.
#include "framework/wait.h"

#include "framework/app.h"
#include "framework/numbers.h"
#include "framework/screen.h"
#include "platform/platform.h"

namespace {
Screen* ScreenOf(WindowId window) { return g_App.FindScreen(window); }
void IdleOnce() { plat::Get().clock->Idle(); }
}  // namespace

int IsInputHeld(WindowId window) {
    Screen* s = ScreenOf(window);
    if (!s) return 0;
    if (s->IsLeftButtonDown()) return 1;
    return s->IsRightButtonDown() ? 1 : 0;
}

int IsInputPending(WindowId window) {
    Screen* s = ScreenOf(window);
    return s ? s->IsButtonPending() : 0;
}

int TakeKeyPress(WindowId window) {
    g_App.PumpMessages();
    Screen* s = ScreenOf(window);
    return (s && s->GetKey()) ? 1 : 0;
}

void WaitForRelease(WindowId window) {
    while (IsInputHeld(window)) IdleOnce();
}

int WaitForReleaseAndKeys(WindowId window) {
    for (;;) {
        if (IsInputHeld(window)) {
            IdleOnce();
            continue;
        }
        if (TakeKeyPress(window)) continue;   // thrown away
        return 0;
    }
}

namespace {

// Waits until the buttons are up again (or both are down together, which ends a wait at once).
void WaitForButtonsUp(Screen& s) {
    for (;;) {
        int left = 0, right = 0;
        s.GetButtons(left, right);
        if (!left && !right) return;
        if (left && right) return;
        IdleOnce();
    }
}

}  // namespace

int ConsumeClickOrKey(WindowId window) {
    Screen* s = ScreenOf(window);
    if (!s) return 0;
    int result = 0;
    if (IsInputHeld(window)) {
        result = 1;
        WaitForButtonsUp(*s);
    }
    if (TakeKeyPress(window)) result = 1;
    // A button that went down during the key check's pump is a click of this wait as well: it
    // ends the wait (so it is never lost) and is forgotten with the rest below (so it never acts
    // on whatever comes after the wait).
    if (!result && IsInputHeld(window)) {
        result = 1;
        WaitForButtonsUp(*s);
    }
    s->FlushInput();
    s->ResetButtonState();
    return result;
}

void WaitFrames(int n) {
    g_App.PumpMessages();
    for (int i = 0; i < n; ++i) g_App.WaitFrames(1);
}

int WaitFramesOrInput(int n, WindowId window) {
    for (int i = 0; i < 6 * n; ++i) {
        g_App.WaitFrames(1);
        if (ConsumeClickOrKey(window)) return 1;
    }
    return 0;
}

int WaitTenFoldOrInput(int n, WindowId window) { return WaitFramesOrInput(10 * n, window); }

void WaitForInputChurning(WindowId window) {
    for (;;) {
        if (WaitFramesOrInput(2, window)) break;
        if (GetIdleRandomChurn()) NextRandom();
        if (IsInputHeld(window)) break;
    }
    WaitForRelease(window);
}

void DrainMessages() {
    while (g_App.PumpMessages()) {
    }
}
