// The ground every screen of the game stands on, for a test that shows a scene alone.
#pragma once

#include "gamekit/base_window.h"

namespace test_support {

// Shows the black base window under the scene while it lasts. The game always has a whole-screen
// window under its talks and choice windows (the main screen, a race day page, the base window);
// without one, a see-through talk band or a window's clear pixels show whatever the screen held
// before (a former speaker's name and portrait), which no player sees.
class ScreenGround {
public:
    ScreenGround() { ShowBaseWindow(); }
    ~ScreenGround() { HideBaseWindow(); }
    ScreenGround(const ScreenGround&) = delete;
    ScreenGround& operator=(const ScreenGround&) = delete;
};

}  // namespace test_support
