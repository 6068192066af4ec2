// The notable-win chooser's popup: its rows, hit test, hover, choice and scrolling.
#include "info/notable_race_popup.h"

#include <algorithm>
#include <cstdlib>

#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/screen.h"
#include "framework/strings.h"
#include "framework/wait.h"
#include "gamekit/buttons.h"
#include "gamekit/frames.h"
#include "gamekit/modal.h"
#include "gamekit/scroll_bar.h"
#include "media/sound.h"

namespace {

constexpr int32_t kRowHeight = 24;
constexpr int32_t kFixedRows = 2;
const char kCancelText[] = "ｷｬﾝｾﾙ";
constexpr uint16_t kCancelColour = 0x6800, kFixedColour = 6521, kItemColour = 1057;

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
    if ((flags & kWidgetShown) || labelCount < 1 || !labels || items) return;
    fixedLabel_ = labels[0] ? labels[0] : "";
    style = pictureStyle;
    hasCancelRow = 1;
    outsideCancels = cancelOutside ? 1 : 0;
    count = labelCount - 1;
    visibleRows = std::min(count, 10);
    first = 0;
    hoveredRow = -1;
    items = new const char*[static_cast<size_t>(labelCount)];
    std::copy(labels + 1, labels + labelCount, items);
    int32_t longest = static_cast<int32_t>(StrLen(fixedLabel_));
    for (int32_t i = 0; i < count; ++i) longest = std::max(longest, static_cast<int32_t>(StrLen(items[i])));
    textWidth = std::max(8 * longest + 40, 64);
    const bool scrolls = visibleRows < count;
    const int32_t w = textWidth + (scrolls ? 40 : 24);
    // The cancel row, the fixed row and the items, with the frame's margins.
    const int32_t h = kRowHeight * (visibleRows + kFixedRows) + 24;
    if (scrolls) {
        scrollBar = new VScrollBar;
        AddChild(scrollBar);
        scrollBar->Place(Rect{w - 28, 60, 16, kRowHeight * visibleRows});
        scrollBar->SetRange(0, static_cast<uint32_t>(count), static_cast<uint32_t>(visibleRows), 0);
        scrollBar->SetStyles(0, 0, 0);
    }
    Screen* s = g_App.FindScreen(g_MainWindowId);
    Widget::Create(g_MainWindowId, 0xF02, 0xA088, CentreOrClamp(-1, w, s ? s->width : 800),
                   CentreOrClamp(-1, h, s ? s->height : 600), w, h, 0xFFFF);
    Widget::Show();
}

void NotableRaceChoicePopup::Paint() {
    DrawFrameBorder(*this, 0, 0, sharedGeom.w, sharedGeom.h, style == 1 ? 1 : 0);
    DrawRows();
}

void NotableRaceChoicePopup::DrawRows() {
    ScopedUpdateHold hold;
    DrawItem(0, 0);
    DrawItem(1, 0);
    for (int32_t i = 0; i < visibleRows; ++i) DrawItem(first + i + kFixedRows, 0);
    hoveredRow = -1;
}

void NotableRaceChoicePopup::DrawItem(int32_t row, int highlighted) {
    if (row < 0) return;
    const int32_t r = row < kFixedRows ? row : row - first;
    const int32_t y = 12 + kRowHeight * r;
    ScopedUpdateHold hold;
    DrawPictureAt(style == 1 ? 56 : 215, 12, y, kRasterCopy, *this, 1);
    for (int32_t x = 8; x < textWidth; x += 8) DrawPictureAt(216, 12 + x, y, kRasterCopy, *this, 1);
    DrawPictureAt(highlighted ? 219 : 218, 12, y, kRasterCopyNonZero, *this, 1);
    const char* text = row == 0 ? kCancelText : row == 1 ? fixedLabel_ : ItemText(row - kFixedRows);
    const int32_t n = static_cast<int32_t>(StrLen(text));
    SetTextColor(kRasterCopyNonZero, row == 0 ? kCancelColour : row == 1 ? kFixedColour : kItemColour, 0);
    DrawTextAt((textWidth - 8 * n - 24) / 2 + 36, 16 + kRowHeight * r, text);
}

int32_t NotableRaceChoicePopup::RowUnderCursor() const {
    Screen* s = GetScreen();
    if (!s) return -1;
    const Point c = s->GetClientCursorPos();
    const Rect me = GetWindowRect();
    const Point p{c.x - me.x, c.y - me.y};
    if (!PointInRect(p, Rect{0, 0, sharedGeom.w, sharedGeom.h})) return -1;
    return RowAt(p, textWidth, visibleRows, first);
}

void NotableRaceChoicePopup::OnTick(InputEvent&) {
    const int32_t row = RowUnderCursor();
    if (row == hoveredRow) return;
    ScopedUpdateHold hold;
    if (hoveredRow != -1) DrawItem(hoveredRow, 0);
    if (row != -1) DrawItem(row, 1);
    hoveredRow = row;
}

void NotableRaceChoicePopup::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    switch (event.code) {
    case kScrollLineUp:
    case kScrollLineDown:
    case kScrollThumbMovedV:
    case kScrollPageUp:
    case kScrollPageDown:
        if (scrollBar) {
            first = static_cast<int32_t>(scrollBar->position);
            DrawRows();
        }
        return;
    default: break;
    }
    if (hoveredRow == -1) return;
    const int32_t r = hoveredRow < kFixedRows ? hoveredRow : hoveredRow - first;
    DrawPictureAt(741, 0, 12 + kRowHeight * r - 4, kRasterCopyNonZero, *this, 1);
    PlaySoundEffect(34, 0);
    WaitFrames(15);
    if (hoveredRow == 0)
        g_ModalEndFlag = 1;
    else
        g_ModalResult = hoveredRow - 1;
}

int NotableRaceChoicePopup::OnLeftButton(InputEvent& event) {
    if (!Widget::OnLeftButton(event)) {
        if (outsideCancels) {
            g_ModalWaitRelease = 0;
            g_ModalEndFlag = 1;
        }
        return 0;
    }
    const int32_t row = RowUnderCursor();
    if (row != -1) {
        if (row != hoveredRow) {
            InputEvent tick;
            OnTick(tick);
        }
        return 1;
    }
    if (event.code == id) {
        TrackMouse();
        return 0;
    }
    return 1;
}

int NotableRaceChoicePopup::OnWheel(InputEvent& event) {
    if (!Widget::OnWheel(event) || !scrollBar) return 0;
    const int32_t step = std::abs(static_cast<int32_t>(event.wheel));
    const int32_t last = std::max(0, count - visibleRows);
    const int32_t wanted = std::clamp(event.wheel < 0 ? first + step : first - step, 0, last);
    if (wanted == first) return 0;
    ScopedUpdateHold hold;
    first = wanted;
    scrollBar->position = static_cast<uint32_t>(first);
    DrawRows();
    scrollBar->Redraw();
    return 0;
}

int32_t RunNotableRaceChoicePopup(int32_t count, const char* const* labels, int style, int outsideCancels) {
    NotableRaceChoicePopup popup;
    popup.Build(count, labels, style, outsideCancels);
    const int32_t result = RunModal(g_MainWindowId);
    popup.Hide();
    return result;
}
