// The chosen mark of the versus screens' 16 x 16 choice boxes, and where a click chooses a box.
#pragma once

#include "framework/geometry.h"

class Panel;

// Draws the choice marker folded to the box: the marker's left and right halves of at most 8
// columns each, so that a label or name 8 pixels right of the box stays clear of it.
void DrawChoiceMark(Panel& panel, Point box);

// A box's words stand to its right: marks 120 pixels apart leave them 96, marks 184 or 192 apart
// and a row's last mark 160.
constexpr int32_t kChoiceWordsNarrow = 96, kChoiceWordsWide = 160;

// Whether a click at `p` chooses the box: the box itself or the words beside it, `wordRoom` pixels
// to its right, on a row of 20 pixels round the box.
bool HitsChoice(Point p, Point box, int32_t wordRoom);
