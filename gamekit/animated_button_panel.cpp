// The animated button panel's tick.
#include "gamekit/animated_button_panel.h"

#include "gamekit/dialog_window.h"

void AnimatedButtonPanel::OnTick(InputEvent& event) { AnimateChildButtons(*this, event); }
