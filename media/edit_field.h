// The edit field's hooks that the main window procedure calls while a text field takes input.
#pragma once

#include <cstdint>

#include "framework/input_event.h"

// True while an edit field takes keyboard input.
extern int g_EditFieldActive;

namespace EditField {
void SetFontMetrics(WindowId window);
void ResetCompositionWindow(WindowId window);
void PlaceCaret(WindowId window);
void HideCaret(WindowId window);
void OnChar(WindowId window, int virtualKey);
void OnImeChar(WindowId window, uint8_t byte);
void Paste(WindowId window);
}  // namespace EditField
