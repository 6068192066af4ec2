// The notable-win chooser's popup: its rows, hit test, hover, choice and scrolling.
#include "info/notable_race_popup.h"

#include <algorithm>

#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/screen.h"
#include "framework/strings.h"
#include "gamekit/buttons.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/scroll_bar.h"

namespace {

// Lays out and runs a modal choice list where row 0 cancels, row 1 is a fixed label and the rows
// from 2 are scrolling items. Build copies the label pointers, sizes the window and shows it.
// Drawing and hit testing then share one row numbering: an item's row is its index plus
// kFixedRows, wherever the list is scrolled to.
constexpr int32_t kRowHeight = 24;
constexpr int32_t kFixedRows = 2;
const char kCancelText[] = "ｷｬﾝｾﾙ";
constexpr uint16_t kCancelColour = 0x6800, kFixedColour = 6521;

}  // namespace

int32_t NotableRaceChoicePopup::RowAt(Point p, int32_t width, int32_t rows, int32_t top) {
    p = Point{p.x - 12, p.y - 12};
    if (PointInRect(p, Rect{0, 0, width, kRowHeight})) return 0;
    if (PointInRect(p, Rect{0, kRowHeight, width, kRowHeight})) return 1;
    if (p.y >= 2 * kRowHeight && PointInRect(p, Rect{0, 2 * kRowHeight, width - 16, rows * kRowHeight}))
        return (p.y - 2 * kRowHeight) / kRowHeight + top + kFixedRows;
    return -1;
}

void NotableRaceChoicePopup::Build(int32_t labelCount, const char* const* labels, int pictureStyle, int cancelOutside) {
    // A popup already shown or already holding items is left as it is. At least one label is
    // needed, since labels[0] is read next.
    if ((flags & kWidgetShown) || labelCount < 1 || !labels || items) return;
    fixedLabel_ = labels[0] ? labels[0] : "";
    style = pictureStyle;
    hasCancelRow = 1;
    outsideCancels = cancelOutside ? 1 : 0;
    count = labelCount - 1;
    visibleRows = std::min(count, 10);
    first = 0;
    hoveredRow = -1;
    // Only the pointers are copied, so the label strings must outlive the popup.
    items = new const char*[static_cast<size_t>(labelCount)];
    std::copy(labels + 1, labels + labelCount, items);
    int32_t longest = static_cast<int32_t>(StrLen(fixedLabel_));
    for (int32_t i = 0; i < count; ++i) longest = std::max(longest, static_cast<int32_t>(StrLen(items[i])));
    // Eight pixels per unit of StrLen plus 40: a longest label of 20 gives 200, and a window 224
    // wide, or 240 with the scroll bar.
    textWidth = std::max(8 * longest + 40, 64);
    const bool scrolls = visibleRows < count;
    const int32_t w = textWidth + (scrolls ? 40 : 24);
    // The cancel row, the fixed row and the items, with the frame's margins.
    const int32_t h = kRowHeight * (visibleRows + kFixedRows) + 24;
    if (scrolls) {
        scrollBar = new VScrollBar;
        AddChild(scrollBar);
        // The top of 60 is the 12 pixel margin plus the two fixed rows, so the bar runs beside the
        // items only.
        scrollBar->Place(Rect{w - 28, 60, 16, kRowHeight * visibleRows});
        scrollBar->SetRange(0, static_cast<uint32_t>(count), static_cast<uint32_t>(visibleRows), 0);
        scrollBar->SetStyles(0, 0, 0);
    }
    Screen* s = g_App.FindScreen(g_MainWindowId);
    Widget::Create(g_MainWindowId, 0xF02, 0xA088, CentreOrClamp(-1, w, s ? s->width : 800),
                   CentreOrClamp(-1, h, s ? s->height : 600), w, h, 0xFFFF);
    Widget::Show();
}

void NotableRaceChoicePopup::DrawItems() {
    ScopedUpdateHold hold;
    DrawItem(0, 0);
    DrawItem(1, 0);
    for (int32_t i = 0; i < visibleRows; ++i) DrawItem(first + i + kFixedRows, 0);
    // Every row has just been drawn plain, so no row may still count as highlighted.
    hoveredRow = -1;
}

int32_t NotableRaceChoicePopup::RowY(int32_t row) const {
    return 12 + kRowHeight * (row < kFixedRows ? row : row - first);
}

int32_t NotableRaceChoicePopup::ItemAtPoint(Point p) const {
    if (!PointInRect(p, Rect{0, 0, sharedGeom.w, sharedGeom.h})) return -1;
    return RowAt(p, textWidth, visibleRows, first);
}

void NotableRaceChoicePopup::DrawItem(int32_t row, int highlighted) {
    if (row < 0) return;
    const int32_t y = RowY(row);
    ScopedUpdateHold hold;
    DrawPictureAt(style == 1 ? 56 : 215, 12, y, kRasterCopy, *this, 1);
    for (int32_t x = 8; x < textWidth; x += 8) DrawPictureAt(216, 12 + x, y, kRasterCopy, *this, 1);
    DrawPictureAt(highlighted ? 219 : 218, 12, y, kRasterCopyNonZero, *this, 1);
    const char* text = row == 0 ? kCancelText : row == 1 ? fixedLabel_ : ItemText(row - kFixedRows);
    const int32_t n = static_cast<int32_t>(StrLen(text));
    SetTextColor(kRasterCopyNonZero, row == 0 ? kCancelColour : row == 1 ? kFixedColour : kTextInk, 0);
    // Centres the text between x 36 and the row's right end. With textWidth 200 and 20 units it
    // starts at 44, leaving 8 pixels on each side.
    DrawTextAt((textWidth - 8 * n - 24) / 2 + 36, y + 4, text);
}

int32_t RunNotableRaceChoicePopup(int32_t count, const char* const* labels, int style, int outsideCancels) {
    NotableRaceChoicePopup popup;
    popup.Build(count, labels, style, outsideCancels);
    const int32_t result = RunModal(g_MainWindowId);
    popup.Hide();
    return result;
}
