// The latching button switches at the right edge of the information windows (104 x 216 at
// (696, 287), sliding in from the right): the stallion window's view and page switches and the
// racehorse window's two- and three-button view switches. One button is held down at a time.
#pragma once

#include <cstdint>

#include "framework/geometry.h"
#include "gamekit/dialog_window.h"

class ToggleSpriteButton;

// A switch button: its command, the frames pressed down and back up, the hover faces up and down
// (-1 none), and where it stands on the switch.
struct SwitchButtonLook {
    uint16_t command;
    int32_t down[8];
    int32_t up[8];
    int32_t hover, hoverDown;
    Point at;
};

constexpr int32_t kMaxSwitchButtons = 3;

class LatchingSwitchPanel : public DialogWindow {
public:
    // `count` buttons (at most 3) of the looks, `latched` the one held down at once (no animation).
    LatchingSwitchPanel(uint16_t windowId, int32_t plate, const SwitchButtonLook* looks, int32_t count,
                        int32_t latched);
    ~LatchingSwitchPanel() override;

    // Holds button `which` down and lets the others up.
    void Latch(int32_t which);
    // Latches and repaints.
    void Select(int32_t which);
    // Releases the panel's image and deletes its buttons.
    void Close();
    void OnNotify(InputEvent& event) override;
    void Paint() override;

    ToggleSpriteButton* buttons[kMaxSwitchButtons] = {};
    int32_t count = 0;
    int32_t plate = 0;
};
