// Small panel operations that list panels and button rows share: scrolling a panel's pixels by
// copying them, and raising a child window in front of its siblings.
#pragma once

#include <cstdint>

#include "framework/geometry.h"

class Panel;
class Widget;

// Copies the area `rect` of the panel to (x, y) of the same panel; nothing when the panel has no
// image of its own to copy in.
void BlitPictureRect(Panel& panel, const Rect& rect, int32_t x, int32_t y);

// Gives the widget its parent's order value, so that it stands in front of its siblings, and
// repaints its area on its screen.
void BringPanelToFront(Widget& widget);
