// The ticks of the child-ticking bases.
#include "gamekit/animated_button_panel.h"

#include "gamekit/dialog_window.h"

void AnimatedButtonPanel::OnTick(InputEvent& event) { AnimateChildButtons(*this, event); }

void ChildTickingPanel::OnTick(InputEvent& event) { TickChildren(*this, event); }
