// A panel without a look of its own whose tick steps the animations of its sprite buttons: the base
// of list panels and screens that carry animated buttons over what their owner draws.
#pragma once

#include "framework/widget.h"

class AnimatedButtonPanel : public Widget {
public:
    void OnNotify(InputEvent&) override {}
    void OnTick(InputEvent& event) override;
    void Paint() override {}
};
