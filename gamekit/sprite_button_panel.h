// A sliding panel of four sprite buttons over a background picture, laid out on the right edge of
// a screen: the race days' tab panel and the sale's command panel are such panels.
#pragma once

#include <cstdint>

#include "gamekit/buttons.h"
#include "gamekit/dialog_window.h"

class SpriteButtonPanel : public DialogWindow {
public:
    static constexpr int32_t kButtons = 4;

    ~SpriteButtonPanel() override;

    // Button 0-3 as a child of the panel (the panel owns it from then on); an index outside 0-3
    // deletes the button at once.
    void SetButton(int32_t index, SpriteButtonBase* button);
    // Button 0-3, or null.
    SpriteButtonBase* GetButton(int32_t index) const;

    // Frees the panel's display region (it takes a new one when it is shown again) and removes and
    // deletes its four buttons. The panel itself stays; its owner removes and deletes it.
    void Release();

    // The background picture at (0, 0); the buttons then keep what lies under them.
    void Paint() override;

    int32_t background = -1;

private:
    SpriteButtonBase* buttons_[kButtons] = {};
};
