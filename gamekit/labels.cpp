// Text labels, hover help with its popup, and the row highlighter.
#include "gamekit/labels.h"

#include <algorithm>

#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/screen.h"
#include "framework/strings.h"
#include "media/message_text.h"

namespace {

// A label resolves its text on demand. Hover help keeps a linked list of rectangles with popup
// sizes measured in advance, and each pointer tick searches it and moves, refills or parks a
// single popup window. The rectangles must be added before the popup is attached to a window. The
// row highlighter draws straight onto a list's panel, so it saves the pixels under a row, draws
// the frame, and puts the pixels back before the frame moves. The saved flag and the current row
// tie those steps together, and callers that change the rows follow the same order.
constexpr uint16_t kHighlightRed = 0x6800;
constexpr Point kPopupParking{800, 600};

}  // namespace

// ---- Text label --------------------------------------------------------------------------------

const char* TextRef::Get() const {
    // A string wins over a message id. SetText leaves an earlier id in place, so setting a null
    // string brings that id's text back.
    if (text) return text;
    if (messageId < 0) return "";
    return GetMessageText(static_cast<uint32_t>(messageId));
}

// ---- Hover help --------------------------------------------------------------------------------

void HoverHelpPopup::Create(int32_t x, int32_t y, int32_t w, int32_t h) {
    Widget::Create(g_MainWindowId, 0, 0xC000, x, y, w, h, 0xFFFF);
    textBox.Attach(g_MainWindowId, this, Rect{0, 0, w, h});
    textBox.SetColours(0x0421, 0);
}

void HoverHelpPopup::Paint() { DrawBox(0, 0, sharedGeom.w, sharedGeom.h, 0, kRasterCopy, kHighlightRed); }

// The text bounds are taken from the popup's present size, so this is called after Resize.
void HoverHelpPopup::SetTextColour(uint16_t colour) {
    textBox.SetBounds(Rect{0, 0, sharedGeom.w, sharedGeom.h});
    textBox.SetColours(colour, 0);
}

HoverHelp::~HoverHelp() { FreeHotRects(); }

// Appends a rectangle owned by this object. The popup goes directly below the hot rectangle, and
// its size is fixed here from the text.
void HoverHelp::AddHotRect(int32_t x, int32_t y, int32_t w, int32_t h, const char* string, int32_t messageId,
                           uint16_t colour) {
    HotRect* node = new HotRect;
    if (string)
        node->label.SetText(string);
    else
        node->label.SetMessageId(messageId);
    node->label.SetColour(colour);
    // Measured as the popup's text box wraps it: lines as long as the text, at most 40 bytes.
    const char* text = node->label.Get();
    int32_t columns = std::min<int32_t>(static_cast<int32_t>(StrLen(text)), 40);
    // The same start position that OnMouseMove writes from, so the measured size belongs to the
    // text as it is later laid out.
    popup.textBox.textCursor = Point{4, 4};
    popup.textBox.LineStartX() = 4;
    int32_t mw = 0, mh = 0;
    MeasureWrappedText(popup.textBox, &mw, &mh, text, columns, 20);
    node->hot = Rect{x, y, w, h};
    node->popup = Rect{x, y + h, mw, mh};
    if (!first) {
        first = node;
        return;
    }
    // Appending at the tail keeps the order of the calls: where rectangles overlap, the one added
    // first wins in OnMouseMove.
    HotRect* last = first;
    while (last->next) last = last->next;
    last->next = node;
    node->prev = last;
}

int HoverHelp::Attach(Widget* window) {
    if (!first || !window) return 0;
    // Attached again without a detach: the popup leaves its old window and image first.
    if (popup.owner) popup.owner->RemoveChild(&popup);
    g_Display.ReleaseRegion(&popup.region);
    target = window;
    // The popup is created at the height of the tallest help, so a rectangle added after this is
    // not counted in.
    int32_t tallest = 0;
    for (HotRect* n = first; n; n = n->next) tallest = std::max(tallest, n->popup.h);
    popup.Create(kPopupParking.x, kPopupParking.y, 336, tallest);
    window->AddChild(&popup);
    return 1;
}

// The rectangles are dropped too, so a later Attach returns 0 until new ones are added. With an
// empty list there is nothing to undo, and a second call does nothing.
void HoverHelp::Detach() {
    if (!first) return;
    FreeHotRects();
    if (target) {
        target->RemoveChild(&popup);
        g_Display.ReleaseRegion(&popup.region);
    }
    current = 0xFFFF;
}

void HoverHelp::FreeHotRects() {
    for (HotRect* n = first; n;) {
        HotRect* next = n->next;
        delete n;
        n = next;
    }
    first = nullptr;
}

// Gives the popup's place in window coordinates. For an 800 x 600 window at the screen's origin, a
// pointer at x 700 and a help 150 wide reach 850, so x becomes 550. A hot rectangle at y 560, 24
// high, with a help 40 high reaches 624, so y becomes 520.
Point HoverHelp::PlacePopup(Point point, const HotRect& node) const {
    int32_t x = point.x, y = node.popup.y;
    Point o = target ? target->GetScreenOrigin() : Point{0, 0};
    int32_t w = target ? target->sharedGeom.w : 800, h = target ? target->sharedGeom.h : 600;
    if (o.x + x < 0) x = 10;
    if (o.y + y < 0) y = 10;
    // Near the right edge the help goes left of the pointer, near the bottom above the hot rectangle.
    if (o.x + x + node.popup.w > w) x -= node.popup.w;
    if (o.y + y + node.popup.h > h) y = node.hot.y - node.popup.h;
    return Point{x, y};
}

void HoverHelp::OnMouseMove(Point point) {
    if (!enabled || !target) return;
    if (Screen* s = target->GetScreen())
        if (s->IsLeftPressHeld()) return;   // a held button freezes the help
    uint16_t index = 0;
    HotRect* found = nullptr;
    for (HotRect* n = first; n; n = n->next, ++index) {
        if (PointInRect(point, n->hot)) {
            found = n;
            break;
        }
    }
    if (!found) {
        HidePopup();
        return;
    }
    // While the pointer stays inside one rectangle the popup keeps the place it first took and is
    // not drawn again.
    if (index == current) return;
    {
        ScopedUpdateHold hold;
        Point at = PlacePopup(point, *found);
        // MoveBy takes a distance, so the present place is subtracted from the wanted one.
        popup.MoveBy(SubtractPoints(at, popup.place));
        popup.Resize(found->popup.w, found->popup.h);
        popup.SetTextColour(found->label.GetColour());
        popup.DrawBox(0, 0, found->popup.w, found->popup.h, 0, kRasterCopy, 0x7FFB);
        popup.DrawBox(0, 0, found->popup.w, found->popup.h, 1, kRasterCopy, 0x0421);
        popup.textBox.textCursor = Point{4, 4};
        popup.textBox.LineStartX() = 4;
        popup.textBox.WriteText(found->label.Get(), 0, 16);
    }
    current = index;
}

void HoverHelp::HidePopup() {
    // 0xFFFF means that no help is showing; a parked popup is not moved again.
    if (current == 0xFFFF) return;
    popup.MoveBy(SubtractPoints(kPopupParking, popup.place));
    current = 0xFFFF;
}

// ---- Row highlighter ---------------------------------------------------------------------------

bool RowHighlighter::EnsureBlock(uint32_t bytes) {
    if (bytes == 0) return false;
    // A block of the right size is kept with its contents, and saved_ stays as it was.
    if (background.GetData() && background.GetSize() == bytes) return true;
    // A held block is never grown in place: a highlighter attached again to a larger row would
    // otherwise save more pixels into the old, smaller block.
    background.Free();
    saved_ = false;
    if (!background.bAlloc(bytes)) {
        pixels = nullptr;
        return false;
    }
    pixels = reinterpret_cast<uint16_t*>(background.GetPtr(0));
    return true;
}

void RowHighlighter::Attach(Panel* target, Point rowSize, const Rect& newArea, uint32_t height) {
    area = newArea;
    rowHeight = height ? height : 24;
    currentRow = -1;
    rowRect.SetZero();
    active = 1;
    panel = target;
    saved_ = false;
    // Counted in 64 bits, since the products can pass 32 bits. Each pixel takes two bytes: a row
    // of 751 x 24 is 18024 pixels, or 36048 bytes.
    uint64_t given = static_cast<uint64_t>(std::max(0, rowSize.x)) * static_cast<uint64_t>(std::max(0, rowSize.y));
    uint64_t row = static_cast<uint64_t>(std::max(0, area.w)) * rowHeight;
    uint64_t bytes = std::max(given, row) * 2;
    if (bytes > 0xFFFFFFFFu || !EnsureBlock(static_cast<uint32_t>(bytes))) pixels = nullptr;
}

void RowHighlighter::Detach() {
    if (panel && panel->target && (panel->target->flags & kWidgetNoPixels)) {
        background.Free();
        pixels = nullptr;
        saved_ = false;
        return;
    }
    // Must come before the fields below are cleared: putting the pixels back needs the row, its
    // rectangle, the panel and the block.
    RestoreBackground();
    currentRow = -1;
    rowRect.SetZero();
    panel = nullptr;
    active = 0;
    background.Free();
    pixels = nullptr;
    saved_ = false;
}

// Forgets the highlight without putting its pixels back, so a caller with a row highlighted
// restores it first or redraws the list.
void RowHighlighter::SetArea(const Rect& newArea) {
    area = newArea;
    currentRow = -1;
    rowRect.SetZero();
    saved_ = false;
}

Rect RowHighlighter::RowRect(int32_t row) const {
    return Rect{area.x, area.y + row * static_cast<int32_t>(rowHeight), area.w, static_cast<int32_t>(rowHeight)};
}

int32_t RowHighlighter::RowAtPoint(Point point, Rect* rect) {
    int32_t h = static_cast<int32_t>(rowHeight);
    if (h > 0 && PointInRect(point, area)) {
        // With the area at y 66 and rows 24 high, a point at y 140 gives 74 / 24 = row 3, whose
        // rectangle starts at 138.
        int32_t row = (point.y - area.y) / h;
        if (rect) *rect = Rect{area.x, area.y + row * h, area.w, h};
        return row;
    }
    // Once the pointer has touched the list its last row stays; before that the first row is taken.
    if (currentRow != -1) return currentRow;
    if (rect) *rect = RowRect(0);
    return 0;
}

void RowHighlighter::TrackPoint(Point point) {
    if (!active) return;
    // Starts from the present rectangle because RowAtPoint leaves it unwritten when it keeps the
    // last row.
    Rect rect = rowRect;
    int32_t row = RowAtPoint(point, &rect);
    if (row == currentRow) return;
    ScopedUpdateHold hold;
    // The old pixels go back while rowRect still names the old row; only then may the row and
    // rectangle change.
    RestoreBackground();
    changed = 1;
    currentRow = row;
    rowRect = rect;
    if (row != -1) {
        // Saved before drawing, or the frame itself would end up in the saved pixels.
        SaveBackground();
        DrawHighlight();
    }
}

int32_t RowHighlighter::ClickedRow(Point point) {
    // The area is tested first because RowAtPoint also answers with a row for a point outside it.
    if (!active || rowHeight == 0 || !PointInRect(point, area)) return -1;
    TrackPoint(point);
    return currentRow;
}

// Does not take an earlier highlight away: callers read currentRow, call RestoreBackground, change
// the rows and then select again. The row is not checked against the list's length.
void RowHighlighter::SelectRow(int32_t row) {
    changed = 1;
    currentRow = row;
    if (row == -1) return;
    rowRect = RowRect(row);
    SaveBackground();
    DrawHighlight();
}

void RowHighlighter::DrawHighlight() {
    // Without the pixels under it a highlight could never be taken away again: none is drawn.
    if (!panel || !saved_) return;
    ScopedUpdateHold hold;
    panel->DrawBox(rowRect.x, rowRect.y, rowRect.w, rowRect.h, 1, kRasterCopy, kHighlightRed);
    // The second outline lies one pixel further in: for a row of 751 x 24 it measures 749 x 22.
    panel->DrawBox(rowRect.x + 1, rowRect.y + 1, rowRect.w - 2, rowRect.h - 2, 1, kRasterCopy, kHighlightRed);
}

void RowHighlighter::SaveBackground() {
    // Cleared first, so that an early return below leaves no frame drawn over pixels that were not
    // kept.
    saved_ = false;
    if (!panel || rowRect.w <= 0 || rowRect.h <= 0) return;
    uint64_t bytes = static_cast<uint64_t>(rowRect.w) * static_cast<uint64_t>(rowRect.h) * 2;
    if (bytes > 0xFFFFFFFFu) return;
    // The block follows the rectangle actually saved.
    if (!background.GetData() || background.GetSize() < bytes) {
        if (!EnsureBlock(static_cast<uint32_t>(bytes))) return;
    }
    panel->ReadPixels(rowRect.x, rowRect.y, rowRect.w, rowRect.h, pixels);
    saved_ = true;
}

// Resets currentRow to -1, so a second call does nothing, and a caller that wants the row back
// must read it beforehand.
void RowHighlighter::RestoreBackground() {
    if (currentRow == -1) return;
    if (saved_ && panel && pixels)
        panel->BlitImage(rowRect.x, rowRect.y, rowRect.w, rowRect.h, kRasterCopy, pixels, 1);
    currentRow = -1;
    saved_ = false;
}

// Reads and clears the flag in one step, so a change is reported once. While inactive it gives 0
// and leaves the flag set.
int RowHighlighter::TakeChanged() {
    if (!active) return 0;
    int result = changed;
    changed = 0;
    return result;
}
