// The ranch main screen's entry points that other screens and the season steps call.
#pragma once

#include <cstdint>

// Redraws the main screen (its panels by the flags) before another screen is shown over it.
void RedrawMainScreen(uint32_t mode, int32_t panel);
// Brings the main screen up to date with the game state.
void RefreshMainScreen(uint32_t mode, uint32_t panel);
// Repaints the date and money panel.
void RefreshStatusPanel();
