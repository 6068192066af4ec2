// One display update hold for the lifetime of a scope.
#pragma once

#include "framework/display.h"

// What is drawn inside the scope reaches the screen in one copy when the scope ends.
class ScopedUpdateHold {
public:
    ScopedUpdateHold() { g_Display.HoldUpdates(0); }
    ~ScopedUpdateHold() { g_Display.HoldUpdates(1); }
    ScopedUpdateHold(const ScopedUpdateHold&) = delete;
    ScopedUpdateHold& operator=(const ScopedUpdateHold&) = delete;
};
