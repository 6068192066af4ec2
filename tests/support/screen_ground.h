// The ground every screen of the game stands on, for a test that shows a scene alone.
#pragma once

#include "framework/widget.h"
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

// A busy game screen under the scene while it lasts, for a window the game opens over a screen
// (the main screen, a race day page) that the test cannot have: the main screen's ranch
// backdrop with its date plate, buttons and figures, and rows of words on light and dark plates
// over all of it. Over black a window that mixes its words with what lies below still looks
// finished; over this ground such words blur into the plates and the golden picture shows it.
// Made before the scene, it lies under every window the scene opens.
class BusyGround : public Widget {
public:
    BusyGround();
    ~BusyGround() override;
    BusyGround(const BusyGround&) = delete;
    BusyGround& operator=(const BusyGround&) = delete;

    void Paint() override;

private:
    // A light or dark plate with its edge; the ink of the words on it is set.
    void Plate(int32_t x, int32_t y, int32_t w, int32_t h, bool dark, uint16_t edge);
};

}  // namespace test_support
