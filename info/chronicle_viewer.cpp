// The chronicle viewer and its list panel.
#include "info/chronicle_viewer.h"

#include <algorithm>
#include <cstdlib>

#include "database/storage/chronicle.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "gamekit/dialog_window.h"
#include "gamekit/modal.h"
#include "gamekit/screen_buttons.h"
#include "gamekit/scroll_bar.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"

namespace {

// Runs a modal, full-screen list of chronicle entries. RunChronicleViewer shows the outer window,
// which draws the background and owns a list panel; that panel owns the close button and, when the
// entries exceed one page, a scroll bar. Scrolling input is reduced to a new first row, clamped to
// the list, and passed to MoveTo, which repaints the page. Closing sets g_ModalEndFlag, and the
// windows are then taken down. The entry count is read once when the list is shown, and every
// range check relies on it.
constexpr uint16_t kScreenNumber = 240;
constexpr uint16_t kChronicleViewerBackground = 0x0842;
constexpr int32_t kBackgroundKey = 79;
constexpr uint32_t kTextColour = 0x0421;
constexpr uint32_t kThumbReleased = 57353;
constexpr int32_t kViewerCloseButton = 3;
constexpr Rect kListArea{4, 24, 763, 496};

// Rows are 24 pixels apart: row 0 lies at y 36 and row 19 at 36 + 456 = 492, inside the list area
// that ends at 520.
int32_t RowY(int32_t row) { return 36 + 24 * row; }

}  // namespace

// ---- The list panel ------------------------------------------------------------------------------------

ChronicleListPanel::~ChronicleListPanel() {
    if (flags & kWidgetShown) Widget::Hide();
    FreeParts();
}

// Each part leaves the child list before it is deleted, so the panel keeps no dangling child.
// Setting the pointers to null makes a second call harmless, as happens when the destructor
// follows Hide.
void ChronicleListPanel::FreeParts() {
    if (closeButton) {
        RemoveChild(closeButton);
        delete closeButton;
        closeButton = nullptr;
    }
    if (scrollBar) {
        RemoveChild(scrollBar);
        delete scrollBar;
        scrollBar = nullptr;
    }
}

void ChronicleListPanel::Show() {
    // The sliding show comes back here for the window itself.
    if (sliding_) {
        Widget::Show();
        return;
    }
    if (flags & kWidgetShown) return;
    top = 0;
    count = CountChronicleEntries();
    lastYear = lastMonth = 0xFFFF;
    Create(g_MainWindowId, kScreenNumber, 0x2080, 0, 0, 800, 600, 0xFFFF);
    closeButton = new ScreenButton(kViewerCloseButton, 714, 1);
    AddChild(closeButton);
    // Up to twenty entries fit on one page and get no bar, so scrollBar stays null and the
    // handlers must test it.
    if (count > static_cast<uint32_t>(kChronicleRows)) {
        scrollBar = new VScrollBar;
        AddChild(scrollBar);
        scrollBar->Place(Rect{768, 32, 16, 480});
        scrollBar->SetRange(0, count, kChronicleRows, 0);
        scrollBar->SetStyles(0, 0, 0);
    }
    // The flag may be set only during the sliding call. Left true, it would make the next Show
    // skip the reset of the list and the creation of its parts.
    sliding_ = true;
    ShowWindowSliding(*this, 0);
    sliding_ = false;
}

void ChronicleListPanel::Hide() {
    // A true result returns with the button and bar still in place; they are freed only after a
    // false one.
    if (HideSlidingOnce(*this, sliding_)) return;
    FreeParts();
}

void ChronicleListPanel::ClearList() { DrawBox(kListArea.x, kListArea.y, kListArea.w, kListArea.h, 0, 0, 0); }

void ChronicleListPanel::DrawRowText(int32_t row) {
    const uint32_t index = top + static_cast<uint32_t>(row);
    if (index >= count) return;
    const uint8_t* entry = GetChronicleEntry(index);
    const int32_t y = RowY(row);
    SetTextColor(4, kTextColour, 0);
    DrawTextAt(164, y, ChronicleEntry::GetText(entry));
    const uint32_t category = ChronicleEntry::GetCategory(entry);
    // Only categories 1 and 0 have a picture, 1066 and 1067 respectively; other rows show text
    // alone.
    if (category == 1 || category == 0) {
        DrawPicture(g_PackPictureCache, category == 1 ? 1066 : 1067, 710, y - 4, 0, *this, 1);
    }
}

void ChronicleListPanel::DrawDates() {
    const int32_t rows = static_cast<int32_t>(std::min<uint32_t>(kChronicleRows, count));
    SetTextColor(4, kTextColour, 0);
    for (int32_t row = 0; row < rows && top + static_cast<uint32_t>(row) < count; ++row) {
        const uint8_t* entry = GetChronicleEntry(top + static_cast<uint32_t>(row));
        // Year and month are stored from zero and shown from one.
        const uint32_t year = ChronicleEntry::GetYear(entry) + 1;
        const uint32_t month = ChronicleEntry::GetMonth(entry) + 1;
        const int32_t y = RowY(row);
        // A date is printed only where it changes. Stored year 2 with months 4, 4 and 5 gives year
        // 3 and month 5 on the first row, nothing on the second and month 6 alone on the third. A
        // new year prints its month again even if the number is the same.
        if (year != lastYear) PrintAt(20, y, "%3w年", year);
        if (year != lastYear || month != lastMonth) PrintAt(100, y, "%2w月", month);
        lastYear = year;
        lastMonth = month;
    }
}

void ChronicleListPanel::Paint() {
    ScopedUpdateHold hold;
    SelectDefaultFont();
    // Forgetting the last date makes the top row print its year and month, wherever the page
    // begins.
    lastYear = lastMonth = 0xFFFF;
    ClearList();
    const int32_t rows = static_cast<int32_t>(std::min<uint32_t>(kChronicleRows, count));
    for (int32_t row = 0; row < rows; ++row) DrawRowText(row);
    DrawDates();
}

// The rows are repainted whole after an arrow step: the texts of all twenty rows are cheap to draw,
// and the picture copy the step could use would need a scratch buffer of half a megabyte.
void ChronicleListPanel::ScrollUp(uint32_t k) {
    if (top == 0) return;
    // The step stops at the first entry: from top 3 a step of 5 becomes 3.
    const uint32_t d = std::min({k, top, static_cast<uint32_t>(kChronicleRows)});
    MoveTo(top - d, true);
}

void ChronicleListPanel::ScrollDown(uint32_t k) {
    if (top + kChronicleRows >= count) return;
    // The check above keeps this unsigned subtraction from wrapping. With 50 entries and top 28, a
    // step of 5 is cut to 50 - 28 - 20 = 2, giving the last top, 30.
    const uint32_t d = std::min({k, count - top - kChronicleRows, static_cast<uint32_t>(kChronicleRows)});
    MoveTo(top + d, true);
}

// newTop is not checked against the list here; callers must clamp it first.
void ChronicleListPanel::MoveTo(uint32_t newTop, bool followBar) {
    if (newTop == top) return;
    ScopedUpdateHold hold;
    top = newTop;
    lastYear = lastMonth = 0xFFFF;
    if (followBar && scrollBar) {
        scrollBar->position = top;
        scrollBar->Redraw();
    }
    Paint();
}

void ChronicleListPanel::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    // The highest first row that still fills a page: 30 for 50 entries, and 0 when all fit.
    const uint32_t lastTop = count > static_cast<uint32_t>(kChronicleRows) ? count - kChronicleRows : 0;
    switch (event.code) {
        case kChronicleCloseCommand: g_ModalEndFlag = 1; return;
        case kScrollLineUp:
        case kScrollLineDown: {
            const uint32_t repeat = scrollBar ? scrollBar->heldRepeatCount : 0;
            // Holding an arrow speeds up the scroll: repeat count 0 moves one row, 5 moves three.
            const uint32_t k = repeat / 2 + 1;
            if (event.code == kScrollLineUp) {
                ScrollUp(k);
            } else {
                ScrollDown(k);
            }
            // Overwriting the code keeps anything that reads the event later from seeing the
            // scroll command again.
            event.code = 0xFFFF;
            return;
        }
        case kScrollThumbMovedV:
        case kThumbReleased:
            // The bar already holds its new position, so it is read here and not written back.
            if (scrollBar) MoveTo(std::min(scrollBar->position, lastTop), false);
            return;
        case kScrollPageUp:
            MoveTo(top > static_cast<uint32_t>(kChronicleRows) ? top - kChronicleRows : 0, true);
            event.code = 0xFFFF;
            return;
        case kScrollPageDown:
            // With 50 entries, a page down from 15 aims at 35 and lands on 30.
            MoveTo(std::min(top + kChronicleRows, lastTop), true);
            event.code = 0xFFFF;
            return;
        default: return;
    }
}

int ChronicleListPanel::OnLeftButton(InputEvent& event) {
    // The base takes every click inside the panel; one outside it closes the viewer.
    const int inside = Widget::OnLeftButton(event);
    if (!inside) g_ModalEndFlag = 1;
    return inside;
}

int ChronicleListPanel::OnWheel(InputEvent& event) {
    // Besides ignoring short lists, the count test keeps count - kChronicleRows below from
    // wrapping.
    if (count < static_cast<uint32_t>(kChronicleRows) || !HitTest(event)) return 0;
    const int32_t lines = g_App.WheelScrollLines;
    if (lines == 0) return 0;
    const uint32_t s = static_cast<uint32_t>(std::abs(static_cast<int32_t>(event.wheel)) * std::abs(lines));
    const uint32_t lastTop = count - kChronicleRows;
    // A negative wheel value moves down. With wheel -2 and 3 lines the step is 6, so top 28 of 50
    // entries goes to 30; upwards, a step larger than top gives 0 instead of wrapping.
    const uint32_t newTop = event.wheel < 0 ? std::min(top + s, lastTop) : (top > s ? top - s : 0);
    MoveTo(newTop, true);
    return 1;
}

// ---- The outer window ----------------------------------------------------------------------------------

ChronicleViewer::~ChronicleViewer() { Hide(); }

void ChronicleViewer::Show() {
    if (flags & kWidgetShown) return;
    Create(g_MainWindowId, kScreenNumber, 0x20A8, 0, 0, 800, 600, 0xFFFF);
    blendColour = kChronicleViewerBackground;
    {
        ScopedUpdateHold hold;
        Widget::Show();
        // The list is not added as a child: the viewer owns it through this pointer, and Hide
        // deletes it.
        list = new ChronicleListPanel;
        list->Show();
    }
    // Cleared last, so that even if a paint ran before the list existed, the next one still
    // redraws the close button.
    firstPaintDone = 0;
}

void ChronicleViewer::Hide() { HideScreenAndList(*this, list); }

void ChronicleViewer::Paint() {
    DrawBox(0, 0, sharedGeom.w, sharedGeom.h, 0, 0, kChronicleViewerBackground);
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], kBackgroundKey, 0, 0, 4, *this);
    if (!firstPaintDone) {
        if (list && list->closeButton) list->closeButton->Redraw();
        firstPaintDone = 1;
    }
}

void RunChronicleViewer() {
    ChronicleViewer viewer;
    viewer.Show();
    RunModal(g_MainWindowId);
    // The destructor calls Hide again, which then finds list null and tests the shown flag before
    // hiding the window.
    viewer.Hide();
}
