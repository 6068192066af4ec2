// The bases of windows whose tick is only their children's: AnimatedButtonPanel steps the
// animations of its sprite buttons (and ticks its child widgets), ChildTickingPanel does that and
// then ticks every child widget once more. Either serves as a panel without a look of its own (list
// panels and screens that carry animated buttons over what their owner draws) as well as a window
// that paints and answers its own events.
#pragma once

#include "framework/widget.h"

class AnimatedButtonPanel : public Widget {
public:
    void OnNotify(InputEvent&) override {}
    void OnTick(InputEvent& event) override;
    void Paint() override {}
};

class ChildTickingPanel : public Widget {
public:
    void OnTick(InputEvent& event) override;
};
