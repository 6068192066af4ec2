// What every screen says the same way: the ink of ordinary text and the sound of a click.
#pragma once

#include <cstdint>

// Ordinary text on the light window paper; the same dark grey also grounds some screens and
// edges white text, under names of those roles.
inline constexpr uint16_t kTextInk = 1057;
// A button, a list row, a menu item or a page taken.
inline constexpr int kClickSound = 34;
