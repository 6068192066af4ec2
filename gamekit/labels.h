// Three small parts that screens embed: a text label holding a string or a message id, hover help
// that pops up a short text over hot rectangles, and the row highlighter of lists.
#pragma once

#include <cstdint>

#include "framework/geometry.h"
#include "framework/memory.h"
#include "framework/widget.h"
#include "gamekit/text_box.h"

// A string, or else the text of a message id, with a colour.
class TextRef {
public:
    void SetText(const char* string) { text = string; }
    void SetMessageId(int32_t id) {
        messageId = id;
        text = nullptr;
    }
    const char* Get() const;
    void SetColour(uint16_t newColour) { colour = newColour; }
    uint16_t GetColour() const { return colour; }

    const char* text = nullptr;
    int32_t messageId = -1;
    uint16_t colour = 0xFFFF;
};

// The small window that shows a help text.
class HoverHelpPopup : public Widget {
public:
    void Create(int32_t x, int32_t y, int32_t w, int32_t h);
    void Paint() override;
    void SetTextColour(uint16_t colour);

    TextBox textBox;
};

struct HotRect {
    HotRect* prev = nullptr;
    HotRect* next = nullptr;
    Rect hot{-1, -1, 0, 0};
    Rect popup{-1, -1, 0, 0};
    TextRef label;
};

class HoverHelp {
public:
    HoverHelp() = default;
    ~HoverHelp();
    HoverHelp(const HoverHelp&) = delete;
    HoverHelp& operator=(const HoverHelp&) = delete;

    void AddHotRect(int32_t x, int32_t y, int32_t w, int32_t h, const char* string, int32_t messageId,
                    uint16_t colour);
    // Adds the popup to the window; 0 when there are no hot rectangles or no window.
    int Attach(Widget* window);
    void Detach();
    // Called by the owning screen on each tick with the pointer in the window's coordinates.
    void OnMouseMove(Point point);
    void HidePopup();
    Point PlacePopup(Point point, const HotRect& node) const;
    void FreeHotRects();

    Widget* target = nullptr;
    HotRect* first = nullptr;
    uint16_t current = 0xFFFF;
    int32_t enabled = 1;
    HoverHelpPopup popup;
};

// Draws a red double frame around the list row under the pointer, keeping the pixels under it.
class RowHighlighter {
public:
    RowHighlighter() = default;
    virtual ~RowHighlighter() { background.Free(); }
    RowHighlighter(const RowHighlighter&) = delete;
    RowHighlighter& operator=(const RowHighlighter&) = delete;

    // Slots.
    virtual void SelectRow(int32_t row);
    virtual void DrawHighlight();
    virtual int32_t RowAtPoint(Point point, Rect* rect);

    // rowSize is the size of one row's saved block; the block is sized from the row rectangle
    // actually saved (area width x row height) when that is larger.
    void Attach(Panel* target, Point rowSize, const Rect& area, uint32_t height);
    void Detach();
    void SetArea(const Rect& newArea);
    void TrackPoint(Point point);
    // The row a click at the point chose: a click on the rows brings the highlight under it first
    // (a tap comes before any tick has followed the pointer there) and gives its row; a click off
    // the rows gives -1 and leaves the highlight where it is. Never the row an earlier pointer
    // position left highlighted.
    int32_t ClickedRow(Point point);
    Rect RowRect(int32_t row) const;
    void SaveBackground();
    void RestoreBackground();
    int TakeChanged();

    HeapBlock background;
    int32_t currentRow = -1;
    Rect rowRect{0, 0, 0, 0};
    Panel* panel = nullptr;
    uint16_t* pixels = nullptr;
    int32_t changed = 0;
    int32_t active = 0;
    Rect area{0, 0, 0, 0};
    uint32_t rowHeight = 24;

private:
    // The block holds exactly bytes (reallocated when the size changes); false without memory.
    bool EnsureBlock(uint32_t bytes);
    // True while the block holds the background of the current row rectangle.
    bool saved_ = false;
};
