// The one trace channel of the game, for whoever watches it run unattended (a test, a regression
// log): the steps of the weekly flow as they start, the messages the weekly steps and the race
// days say, and what the race days do. Unset, nothing is told.
#pragma once

#include <cstdint>

// A step name, a number (a message id for "talk", a race as "venue * 100 + number", a racecourse
// id, a music number; 0 where the step has none) and the text shown, if any.
using TraceHook = void (*)(const char* step, uint32_t value, const char* text);
extern TraceHook g_TraceHook;

inline void TraceStep(const char* step, uint32_t value = 0, const char* text = nullptr) {
    if (g_TraceHook) g_TraceHook(step, value, text);
}
