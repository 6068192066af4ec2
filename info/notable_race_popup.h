// The notable-win chooser's popup: a choice menu whose cancel row and one more fixed row stay on
// top while the races below them scroll.
#pragma once

#include <cstdint>

#include "framework/widget.h"
#include "gamekit/choice_menu.h"

class NotableRaceChoicePopup : public ChoiceMenuWindow {
public:
    // labels[0] is the fixed row under the cancel row, the rest the items.
    void Build(int32_t count, const char* const* labels, int style, int outsideCancels);

    void DrawItems() override;
    void DrawItem(int32_t row, int highlighted) override;
    int32_t ItemAtPoint(Point p) const override;
    int32_t RowY(int32_t row) const override;

    // The row of a point of the popup: 0 the cancel row, 1 the fixed row, items from 2 (top the
    // first item shown); -1 none.
    static int32_t RowAt(Point p, int32_t width, int32_t rows, int32_t top);

private:
    const char* fixedLabel_ = "";
};

// Shows the popup and runs it: the label chosen (0 the fixed row), or -1.
int32_t RunNotableRaceChoicePopup(int32_t count, const char* const* labels, int style, int outsideCancels);
