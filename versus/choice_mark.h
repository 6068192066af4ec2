// The chosen mark of the versus screens' 16 x 16 choice boxes.
#pragma once

#include "framework/geometry.h"

class Panel;

// Draws the choice marker folded to the box: the marker's left and right halves of at most 8
// columns each, so that a label or name 8 pixels right of the box stays clear of it.
void DrawChoiceMark(Panel& panel, Point box);
