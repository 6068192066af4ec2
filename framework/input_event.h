// The input event that screens make from the window's input state and offer to widgets.
#pragma once

#include <cstdint>

#include "framework/geometry.h"

enum InputEventType : int32_t {
    kEventNone = 0,
    kEventLeftButton = 1,
    kEventRightButton = 2,
    kEventWheel = 3,
    kEventKey = 4,
    kEventRedrawn = 5,
    kEventActivated = 6,
    kEventDeactivated = 7,
    kEventTick = 8,
};

struct InputEvent {
    int32_t type = 0;
    uint32_t code = 0xFFFF;   // 16-bit value: key code, or the id of the region or widget hit
    uint32_t time = 0;
    Point pos{-1, -1};
    int16_t wheel = 0;
};

// Key-code modifier bits added to the virtual-key code of a queued key.
constexpr uint16_t kKeyShift = 0x100;
constexpr uint16_t kKeyCtrl = 0x200;
constexpr uint16_t kKeyAlt = 0x400;

// Identifies a top-level window of the platform; the program has one, the main window.
using WindowId = int;
constexpr WindowId kNoWindow = 0;
constexpr WindowId kMainWindowId = 1;
