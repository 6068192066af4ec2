// The choice menu: building and placing it, drawing its rows, following the pointer, choosing,
// cancelling, scrolling by bar and wheel; and CentreOrClamp.
#include "gamekit/choice_menu.h"

#include <algorithm>
#include <cstdlib>

#include "framework/app.h"
#include "gamekit/buttons.h"
#include "framework/display.h"
#include "gamekit/frames.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "framework/raster.h"
#include "framework/screen.h"
#include "gamekit/scroll_bar.h"
#include "framework/strings.h"
#include "framework/wait.h"
#include "media/sound.h"

namespace {

// Builds a pop-up list of text rows, draws it, and reports the choice to a modal loop through
// g_ModalResult and g_ModalEndFlag. Pointer, click and drawing code share one row numbering: with
// a cancel row, row 0 is that row and item i is row i + 1; without one, row and item are the same.
// Rows count from the start of the whole list, and `first` is the item at the top of the visible
// part. Scrolling changes `first` and redraws the rows, which also clears the highlight.
constexpr uint16_t kMenuNumber = 0xF02;
constexpr uint16_t kMenuKeyEscape = 27;
const char kCancelText[] = "ｷｬﾝｾﾙ";
// The cancel row's dark red keeps 3:1 and more on the rows' salmon and green.
constexpr uint16_t kCancelColour = 0x4000;
constexpr uint16_t kItemColour = 0x0421;

// Row pictures of the two sets: left end, middle, right end, overlay, highlighted overlay.
struct RowPictures {
    int32_t left, middle, right, overlay, highlighted;
};
// Style 1 uses the first set, and any other style the second.
constexpr RowPictures kRowPictures[2] = {{56, 57, 58, 59, 60}, {215, 216, 217, 218, 219}};

}  // namespace

// Fits a span into a range, with -1 asking for the middle: (-1, 200, 800) gives 300. A start too
// far along is pulled back, so (700, 200, 800) gives 600, and a span longer than the range starts
// at 0.
int32_t CentreOrClamp(int32_t start, int32_t span, int32_t range) {
    if (start == -1) start = (range - span) / 2;
    if (start < 0) return 0;
    // Added in 64 bits, so a very large start cannot overflow and slip past the test.
    if (static_cast<int64_t>(start) + span > range) return std::max(0, range - span);
    return start;
}

// Hide does nothing for a menu that is not shown, so the parts are freed here as well. After a
// Hide that did free them, the second call finds null pointers.
ChoiceMenuWindow::~ChoiceMenuWindow() {
    Hide();
    FreeParts();
}

// Can be called repeatedly, as both pointers are cleared. The array of pointers belongs to the
// menu, but the strings do not and are left alone.
void ChoiceMenuWindow::FreeParts() {
    delete[] items;
    items = nullptr;
    if (scrollBar) {
        RemoveChild(scrollBar);
        delete scrollBar;
        scrollBar = nullptr;
    }
}

// Takes an item index, not a row. It gives an empty string in place of null, so callers can pass
// the result straight to StrLen. The copied list goes before the callback.
const char* ChoiceMenu::ItemText(int32_t index) const {
    if (index < 0 || index >= count) return "";
    if (items) return items[index] ? items[index] : "";
    if (itemText) {
        const char* t = itemText(index);
        return t ? t : "";
    }
    return "";
}

// Does nothing while the menu is shown. The order matters: the item source must be set before the
// texts are measured, and whether there is a scroll bar must be known before the width is worked
// out.
void ChoiceMenuWindow::Build(int32_t x, int32_t y, int32_t itemCount, const char* const* strings,
                             ChoiceItemText textOf, int cancelRow, int pictureStyle, WindowId screen,
                             int32_t maximumRows, int cancelOutside) {
    if (flags & kWidgetShown) return;
    FreeParts();
    style = pictureStyle;
    hasCancelRow = cancelRow ? 1 : 0;
    count = std::max(0, itemCount);
    hoveredRow = -1;
    outsideCancels = cancelOutside ? 1 : 0;
    visibleRows = std::max(0, std::min(count, maximumRows));
    first = 0;
    if (visibleRows < count) scrollBar = new VScrollBar;
    itemText = nullptr;
    if (strings) {
        // Copies the pointers, not the texts, so the strings must stay valid while the menu is up.
        items = new const char*[static_cast<size_t>(count ? count : 1)];
        std::copy(strings, strings + count, items);
    } else {
        itemText = textOf;
    }
    int32_t longest = 0;
    for (int32_t i = 0; i < count; ++i) longest = std::max(longest, static_cast<int32_t>(StrLen(ItemText(i))));
    // Eight pixels per character plus 40. A longest text of 10 gives 120, so the window is 144
    // wide, or 160 with a scroll bar; 5 rows and a cancel row make it 168 high.
    textWidth = 8 * longest + 40;
    if (hasCancelRow) textWidth = std::max(textWidth, 64);
    int32_t w = textWidth + (scrollBar ? 40 : 24);
    int32_t h = 24 * visibleRows + 24 + (hasCancelRow ? 24 : 0);
    Screen* s = g_App.FindScreen(screen);
    int32_t sw = s ? s->width : 800, sh = s ? s->height : 600;
    x = CentreOrClamp(x, w, sw);
    y = CentreOrClamp(y, h, sh);
    if (scrollBar) {
        AddChild(scrollBar);
        // Either way the bar is exactly as high as the visible rows, 24 pixels each. With a cancel
        // row it starts one row lower, beside the first item.
        scrollBar->Place(hasCancelRow ? Rect{w - 28, 36, 16, h - 48} : Rect{w - 28, 12, 16, h - 24});
        scrollBar->SetRange(0, static_cast<uint32_t>(count), static_cast<uint32_t>(visibleRows),
                            static_cast<uint32_t>(first));
        scrollBar->SetStyles(0, 0, 0);
    }
    Widget::Create(screen, kMenuNumber, 0xA088, x, y, w, h, 0xFFFF);
    Widget::Show();
}

// Build sizes and shows the menu with a cancel row and at most 10 visible items; the window is
// then made again 24 pixels taller and centred anew in height. Its x and width stay as Build chose
// them.
void ChoiceMenuWindow::BuildCentred(int32_t itemCount, const char* const* strings) {
    Build(-1, -1, itemCount, strings, nullptr, 1, 0, g_MainWindowId, 10, 0);
    // The subclass draws a header above the rows: the menu is taller and the bar lower.
    int32_t h = 24 * visibleRows + 72;
    Screen* s = GetScreen();
    int32_t sh = s ? s->height : 600;
    g_Display.HoldUpdates(0);
    // The base version is needed here: ChoiceMenuWindow::Hide would also free the item list and
    // the scroll bar, which the new window still uses.
    Widget::Hide();
    int32_t w = sharedGeom.w;
    if (scrollBar) scrollBar->Place(Rect{w - 28, 60, 16, 24 * visibleRows});
    Widget::Create(screenId, kMenuNumber, 0xA088, place.x, CentreOrClamp(-1, h, sh), w, h, 0xFFFF);
    Widget::Show();
    g_Display.HoldUpdates(1);
}

void ChoiceMenuWindow::Hide() {
    if (!(flags & kWidgetShown)) return;
    Widget::Hide();
    FreeParts();
}

// ---- Drawing -----------------------------------------------------------------------------------

int32_t ChoiceMenuWindow::RowY(int32_t row) const { return 12 + 24 * std::max(0, row - first); }

void ChoiceMenuWindow::Paint() {
    DrawFrameBorder(*this, 0, 0, sharedGeom.w, sharedGeom.h, style == 1 ? 1 : 0);
    DrawItems();
}

void ChoiceMenuWindow::DrawItems() {
    ScopedUpdateHold hold;
    int32_t c = hasCancelRow ? 1 : 0;
    if (c) DrawItem(0, 0);
    // The cancel row is drawn apart from the loop, as it stays in place while the items scroll.
    for (int32_t i = 0; i < visibleRows; ++i) DrawItem(first + i + c, 0);
    // Every row is drawn plain now: nothing is highlighted until the pointer is seen again.
    hoveredRow = -1;
}

void ChoiceMenuWindow::DrawItem(int32_t row, int highlighted) {
    if (row == -1) return;
    const RowPictures& p = kRowPictures[style == 1 ? 0 : 1];
    bool cancel = hasCancelRow && row == 0;
    int32_t w = sharedGeom.w;
    // For the cancel row the distance from `first` is held at 0, so it stays at y 12 however far
    // the list is scrolled. With a cancel row and `first` at 5, the top item is row 6 and lies at
    // y 36.
    int32_t y = RowY(row);
    // The middle piece repeats every 8 pixels. At a width of 144 the length is 104, so 13 pieces
    // end at x 124, just where the right end begins. Beside a scroll bar one more piece takes the
    // right end's place.
    int32_t length = w - 40 - (scrollBar && !cancel ? 8 : 0);
    ScopedUpdateHold hold;
    DrawPictureAt(p.left, 12, y, kRasterCopy, *this, 1);
    for (int32_t k = 1; 8 * k <= length; ++k) DrawPictureAt(p.middle, 12 + 8 * k, y, kRasterCopy, *this, 1);
    if (cancel || !scrollBar) DrawPictureAt(p.right, w - 20, y, kRasterCopy, *this, 1);
    DrawPictureAt(highlighted ? p.highlighted : p.overlay, 12, y, kRasterCopyNonZero, *this, 1);
    // Texts are centred between the overlay's left mark (x 20) and the row's right end (w - 20),
    // so that the longest keeps 12 pixels to both.
    if (cancel) {
        int32_t n = static_cast<int32_t>(StrLen(kCancelText));
        SetTextColor(4, kCancelColour, 0);
        DrawTextAt((textWidth - 8 * n - 24) / 2 + 24, 16, kCancelText);
    } else {
        const char* text = ItemText(row - (hasCancelRow ? 1 : 0));
        int32_t n = static_cast<int32_t>(StrLen(text));
        SetTextColor(4, kItemColour, 0);
        // With a textWidth of 120, a 5-character text starts at x 52 and the longest, 10
        // characters, at x 32. The 4 pixels centre a 16-pixel line in the 24-pixel row.
        DrawTextAt((textWidth - 8 * n - 24) / 2 + 24, y + 4, text);
    }
}

// ---- Pointer and input -------------------------------------------------------------------------

Point ChoiceMenuWindow::CursorInMenu() const {
    Screen* s = GetScreen();
    // ItemAtPoint answers -1 for this point, so without a screen no row is highlighted.
    if (!s) return Point{-1, -1};
    Point c = s->GetClientCursorPos();
    Rect me = GetWindowRect();
    return Point{c.x - me.x, c.y - me.y};
}

// Turns a point of the menu into a row, or -1 when it is on none. With a cancel row and `first` at
// 3, the point (50, 70) becomes (38, 34) below that row; 34 / 24 is 1, so the row is 1 + 3 + 1 =
// 5, which is item 4.
int32_t ChoiceMenuWindow::ItemAtPoint(Point p) const {
    if (!PointInRect(p, Rect{0, 0, sharedGeom.w, sharedGeom.h})) return -1;
    p = Point{p.x - 12, p.y - 12};
    int32_t add = 0;
    if (hasCancelRow) {
        if (PointInRect(p, Rect{0, 0, textWidth, 24})) return 0;
        p.y -= 24;
        add = 1;
    }
    // Rows beside a scroll bar take clicks over 16 pixels less, while the cancel row above keeps
    // its full width.
    int32_t w = textWidth - (scrollBar ? 16 : 0);
    if (PointInRect(p, Rect{0, 0, w, 24 * visibleRows})) return p.y / 24 + first + add;
    return -1;
}

// Redraws the row that loses the highlight and the one that gains it, and nothing when the pointer
// stays on the same row.
void ChoiceMenuWindow::HoverRow(int32_t row) {
    if (row == hoveredRow) return;
    ScopedUpdateHold hold;
    if (hoveredRow != -1) DrawItem(hoveredRow, 0);
    if (row != -1) DrawItem(row, 1);
    hoveredRow = row;
}

void ChoiceMenuWindow::OnTick(InputEvent&) { HoverRow(ItemAtPoint(CursorInMenu())); }

int ChoiceMenuWindow::OnLeftButton(InputEvent& event) {
    // The click's own position in the menu, taken before the dispatch moves it into a child's.
    const Rect me = GetWindowRect();
    const int32_t row = ItemAtPoint(Point{event.pos.x - me.x, event.pos.y - me.y});
    if (Widget::OnLeftButton(event)) {
        // The highlight is brought to where the click fell (a row, or none), as a tap comes before
        // any tick has followed the pointer: the choice is the row clicked, never one an earlier
        // pointer position left highlighted.
        HoverRow(row);
        if (row != -1) return 1;
        // The press was on the menu itself, but on no row and no child.
        if (event.code == id) {
            TrackMouse();
            return 0;
        }
        return 1;
    }
    // Reached when the base class did not take the click. The modal loop is ended without setting
    // a result.
    if (outsideCancels) {
        g_ModalWaitRelease = 0;
        g_ModalEndFlag = 1;
    }
    return 0;
}

// Works as a cancel, and so is refused when the menu has no cancel row. OnKey holds to the same
// rule for Escape.
int ChoiceMenuWindow::OnRightButton(InputEvent&) {
    if (!hasCancelRow) return 0;
    g_ModalEndFlag = 1;
    return 1;
}

int ChoiceMenuWindow::OnKey(InputEvent& event) {
    if (!hasCancelRow || event.code != kMenuKeyEscape) return 0;
    g_ModalEndFlag = 1;
    return 1;
}

// DrawItems also drops the highlight, so the next tick sets it again for the row that is now under
// the pointer.
void ChoiceMenuWindow::SetFirst(int32_t newFirst) {
    if (newFirst == first) return;
    first = newFirst;
    DrawItems();
}

void ChoiceMenuWindow::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    switch (event.code) {
    case kScrollLineUp:
    case kScrollLineDown:
    case kScrollThumbMovedV:
    case kScrollPageUp:
    case kScrollPageDown:
        // The bar has its new position by now, so the list takes it over instead of working out a
        // step of its own.
        if (scrollBar) SetFirst(static_cast<int32_t>(scrollBar->position));
        return;
    default: break;
    }
    // A choice: the row the click fell on, which the click has highlighted.
    if (hoveredRow == -1) return;
    int32_t y = RowY(hoveredRow);
    if (style == 1)
        DrawPictureAt(452, 12, y, kRasterCopyNonZero, *this, 1);
    else
        DrawPictureAt(741, 0, y - 4, kRasterCopyNonZero, *this, 1);
    PlaySoundEffect(kClickSound, 0);
    // Leaves the mark on the chosen row visible for a moment before the result is set.
    WaitFrames(15);
    // Turns the row back into an item index: with a cancel row, row 3 gives result 2, and row 0
    // ends the menu with no result set.
    if (hasCancelRow) {
        if (hoveredRow == 0)
            g_ModalEndFlag = 1;
        else
            g_ModalResult = hoveredRow - 1;
    } else {
        g_ModalResult = hoveredRow;
    }
}

int ChoiceMenuWindow::OnWheel(InputEvent& event) {
    if (!Widget::OnWheel(event) || !scrollBar) return 0;
    int32_t n = g_App.WheelScrollLines;
    if (n == 0) return 0;
    // A negative setting, or one of a page or more, scrolls by one page.
    if (n < 0 || n >= visibleRows) n = visibleRows;
    int32_t amount = std::abs(static_cast<int32_t>(event.wheel)) * n;
    int32_t newFirst;
    // Stops where the last page is full: with 20 items, 10 visible, `first` at 6 and 6 lines to
    // go, the list stops at 10, not 12.
    if (event.wheel < 0)   // toward the user: down the list
        newFirst = std::min(first + amount, std::max(0, count - visibleRows));
    else
        newFirst = std::max(first - amount, 0);
    if (newFirst != first) {
        ScopedUpdateHold hold;
        first = newFirst;
        // The bar did not start this move, so its position is set by hand. Otherwise the next
        // scroll command would read the old position and make the list jump back.
        scrollBar->position = static_cast<uint32_t>(first);
        DrawItems();
        scrollBar->Redraw();
    }
    return 0;
}

// Returns after the modal loop has ended. The menu lives on the stack and keeps pointers to the
// caller's strings or callback, which must stay valid until then.
int32_t ShowChoiceMenu(int32_t x, int32_t y, int32_t count, const char* const* strings, ChoiceItemText itemText,
                       int hasCancelRow, int style, WindowId screen, int32_t maximumRows, int outsideCancels) {
    ChoiceMenuWindow menu;
    menu.Build(x, y, count, strings, itemText, hasCancelRow, style, screen, maximumRows, outsideCancels);
    int32_t result = RunModal(screen);
    menu.Hide();
    return result;
}
