// The scene of a ranch drawn by its layout and the season.
#pragma once

#include <cstdint>

class Panel;

// Draws the scene of ranch `ranch` onto the panel at (0, 0).
void DrawRanchView(Panel& panel, uint32_t ranch);
