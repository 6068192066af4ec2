// The choice menu: a column of texts in a framed window, the row under the pointer highlighted, a
// click choosing it, an optional cancel row, and a scroll bar when there are more items than rows;
// and the placing rule shared with the message boxes.
#pragma once

#include <cstdint>

#include "framework/widget.h"

class VScrollBar;

using ChoiceItemText = const char* (*)(int32_t index);

// -1 centres the span in the range; otherwise the span is moved to lie inside it (never below 0).
int32_t CentreOrClamp(int32_t start, int32_t span, int32_t range);

// The menu's items: a count and either an array of texts or a function giving item i's text.
struct ChoiceMenu {
    // The empty text for an index outside the items or an item without a text.
    const char* ItemText(int32_t index) const;

    int32_t count = 0;
    const char** items = nullptr;   // the menu's own copy of the pointer array
    ChoiceItemText itemText = nullptr;
};

class ChoiceMenuWindow : public Widget, public ChoiceMenu {
public:
    ChoiceMenuWindow() = default;
    ~ChoiceMenuWindow() override;

    void Build(int32_t x, int32_t y, int32_t count, const char* const* strings, ChoiceItemText itemText,
               int hasCancelRow, int style, WindowId screen, int32_t maximumRows, int outsideCancels);
    // The centred build of a subclass that draws its own header (ten rows, cancel row).
    void BuildCentred(int32_t count, const char* const* strings);

    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    void Paint() override;
    // Slot after Paint: one row, normal or highlighted.
    virtual void DrawItem(int32_t row, int highlighted);

    int OnLeftButton(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override;
    int OnKey(InputEvent& event) override;
    int OnWheel(InputEvent& event) override;

    // Slots after DrawItem, for a menu of another row layout: every row, the row under a point
    // of the menu (the cancel row is row 0; -1 for none) and a row's top.
    virtual void DrawItems();
    virtual int32_t ItemAtPoint(Point p) const;
    virtual int32_t RowY(int32_t row) const;

    // The highlighted row (absolute, the cancel row being row 0), -1 for none.
    int32_t hoveredRow = -1;
    int32_t visibleRows = 0;
    int32_t first = 0;
    int32_t textWidth = 0;
    int32_t hasCancelRow = 0;
    int32_t outsideCancels = 0;
    VScrollBar* scrollBar = nullptr;
    int32_t style = 0;

private:
    Point CursorInMenu() const;
    // Draws the row highlighted (-1: none) and the one highlighted before plain again.
    void HoverRow(int32_t row);
    void SetFirst(int32_t newFirst);
    void FreeParts();
};

// Shows the menu, runs it and returns the chosen item (0 ... count - 1) or -1 when cancelled.
int32_t ShowChoiceMenu(int32_t x, int32_t y, int32_t count, const char* const* strings, ChoiceItemText itemText,
                       int hasCancelRow, int style, WindowId screen, int32_t maximumRows, int outsideCancels);
