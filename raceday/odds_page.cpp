// The odds page: the viewport on the odds sheet, the mini-map and its frame, the pointed cell
// with its popup, and the click that opens the betting window for the cell's bet.
#include "raceday/odds_page.h"

#include <algorithm>
#include <cstring>

#include "database/storage/display_names.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/font.h"
#include "framework/raster.h"
#include "framework/screen.h"
#include "framework/strings.h"
#include "gamekit/gamekit_vocabulary.h"
#include "media/picture_archive.h"
#include "race/pair_index.h"
#include "race/race_runner.h"
#include "race/runner_source.h"
#include "raceday/betting_window.h"
#include "raceday/race_day_drawing.h"

namespace {

// Shows a scrolled part of the off-screen odds sheet, with a mini-map at one fifth of its size and
// a movable frame marking the visible part. Show opens the sheet, measures it and builds the
// mini-map and frame from that height; Hide takes them down again. scroll_, the first visible
// sheet row, is the state that dragging the sheet, dragging the frame and the wheel all change,
// after which the viewport is copied again. Ticks find the cell under the pointer, outline it,
// open its popup and, once the button is up, tell a click from a drag.
constexpr uint16_t kOddsPagePopupFlags = 0xC000;
constexpr uint16_t kFrameFlags = 0x8080;
constexpr uint16_t kPopupFill = 32763;
constexpr uint16_t kPlayerName = 26624;
constexpr int32_t kViewportFramePicture = 81;
constexpr Point kViewportFrameAt{123, 63};
constexpr int32_t kWheelStep = 16;
constexpr int32_t kScreenW = 800, kScreenH = 600;
// How far right of the cell the popup starts, by the cell's kind.
constexpr int32_t kPopupOffsets[5] = {32, 56, 40, 32, 56};

// The mini-map's scale. A negative length becomes 0 first, since the cast would turn it into a
// huge unsigned number.
int32_t OddsPageFifth(int32_t a) { return static_cast<int32_t>(DivideByFiveRoundUp(static_cast<uint32_t>(std::max(a, 0)))); }

// The right and bottom edges lie outside, so a point on the border of two adjoining rectangles
// belongs to just one, and a rectangle without width or height holds no point.
bool OddsPageHolds(const Rect& r, Point p) { return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h; }

// The runners of a bracket in runner order, at most three; their count.
uint32_t BracketMembers(uint32_t bracket, uint32_t (&out)[3]) {
    // Entries of out past the returned count stay unset, so callers must loop to the count and not
    // to 3.
    uint32_t count = 0;
    for (uint32_t i = 0; i < GetFieldRunnerCount() && count < 3; ++i)
        if (g_Brackets[i] == bracket) out[count++] = i;
    return count;
}

const RaceRunner& Runner(uint32_t i) { return g_RaceRunners[ClampRunnerIndex(i)]; }

// Counts 8 pixels per byte, not per character: a name of 10 bytes is 80 wide.
int32_t NameWidth(uint32_t i) { return 8 * static_cast<int32_t>(std::strlen(Runner(i).DisplayName())); }

OddsPopupText PopupText(int32_t x, int32_t y, const char* text, uint16_t colour) {
    OddsPopupText t;
    t.x = x;
    t.y = y;
    StrCopyN(t.text, text, sizeof t.text - 1);
    t.colour = colour;
    return t;
}

OddsPopupText Name(int32_t x, int32_t y, uint32_t runner) {
    return PopupText(x, y, Runner(runner).DisplayName(), Runner(runner).IsPlayerOwned() ? kPlayerName : kTextInk);
}

OddsPopupText Number(int32_t x, int32_t y, uint32_t value) {
    return PopupText(x, y, GetCircledNumberText(static_cast<int32_t>(value)), kTextInk);
}

}  // namespace

// ---- Cell popup -------------------------------------------------------------------------------------

OddsCellPopup::~OddsCellPopup() { Hide(); }

// Must agree with the positions in TextsFor. Names start at x = 40 and keep 8 free on the right,
// hence the 48: a win popup for a name 80 wide is 128 by 32.
Point OddsCellPopup::SizeFor(uint32_t kind, uint32_t first, uint32_t second) {
    if (kind == kOddsWin || kind == kOddsPlace) return Point{NameWidth(first) + 48, 32};
    if (kind != kOddsBracket) return Point{std::max(NameWidth(first), NameWidth(second)) + 48, 64};
    uint32_t a[3], b[3];
    const uint32_t na = BracketMembers(first, a), nb = BracketMembers(second, b);
    int32_t widest = 0;
    for (uint32_t k = 0; k < na; ++k) widest = std::max(widest, NameWidth(a[k]));
    for (uint32_t k = 0; k < nb; ++k) widest = std::max(widest, NameWidth(b[k]));
    // One bracket with three runners needs 80 for rows 24 apart, otherwise 64 holds two rows 32
    // apart. Two brackets with more than one runner each or in either take 20 per name plus 32:
    // two and one runners give 3 * 20 + 32 = 92.
    int32_t h = 0;
    if (first == second)
        h = na == 3 ? 80 : 64;
    else if (na == 1 && nb == 1)
        h = 64;
    else
        h = static_cast<int32_t>(na + nb) * 20 + 32;
    return Point{widest + 48, h};
}

// A popup that would cross the right edge goes to the left of the cell instead. For kind 0, a cell
// at x = 700 and a width of 128, 732 + 128 passes 800, so it starts at 732 - 128 - 40 = 564. One
// that is too low is moved up until it ends at the screen's bottom.
Point OddsCellPopup::PlaceFor(uint32_t kind, Point cell, Point size) {
    Point at{cell.x + kPopupOffsets[kind < 5 ? kind : 0], cell.y + 16};
    if (at.x + size.x > kScreenW) at.x = at.x - size.x - 40;
    if (at.y + size.y > kScreenH) at.y = kScreenH - size.y;
    return at;
}

// Returns how many entries of out are filled. Two brackets of three runners fill the most, two
// numbers and six names, so kOddsPopupTexts must be at least 8. The height must be the one SizeFor
// gave for the same cell, as the bracket numbers are centred by it.
uint32_t OddsCellPopup::TextsFor(uint32_t kind, uint32_t first, uint32_t second, int32_t height,
                                 OddsPopupText (&out)[kOddsPopupTexts]) {
    uint32_t n = 0;
    if (kind == kOddsWin || kind == kOddsPlace) {
        out[n++] = Number(8, 8, first);
        out[n++] = Name(40, 8, first);
        return n;
    }
    if (kind != kOddsBracket) {
        out[n++] = Number(8, 8, first);
        out[n++] = Number(8, 40, second);
        out[n++] = Name(40, 8, first);
        out[n++] = Name(40, 40, second);
        return n;
    }
    uint32_t a[3], b[3];
    const uint32_t na = BracketMembers(first, a), nb = BracketMembers(second, b);
    if (first == second) {
        out[n++] = Number(8, height / 2 - 8, first);
        for (uint32_t k = 0; k < na; ++k) out[n++] = Name(40, na == 3 ? 8 + 24 * static_cast<int32_t>(k) : 8 + 32 * static_cast<int32_t>(k), a[k]);
        return n;
    }
    if (na == 1 && nb == 1) {
        out[n++] = Number(8, 8, first);
        out[n++] = Number(8, 40, second);
        out[n++] = Name(40, 8, a[0]);
        out[n++] = Name(40, 40, b[0]);
        return n;
    }
    // The split is where the second bracket's part begins. With two and one runners and a height
    // of 92 it is 60: the first names stand at 8 and 28 with their number between them at 18, and
    // the second number and name both stand at 68.
    const int32_t split = 20 * static_cast<int32_t>(na) + 20;
    out[n++] = Number(8, split / 2 - 12, first);
    for (uint32_t k = 0; k < na; ++k) out[n++] = Name(40, 8 + 20 * static_cast<int32_t>(k), a[k]);
    out[n++] = Number(8, (height - split) / 2 + split - 8, second);
    for (uint32_t k = 0; k < nb; ++k) out[n++] = Name(40, split + 8 + 20 * static_cast<int32_t>(k), b[k]);
    return n;
}

void OddsCellPopup::Open(uint32_t k, uint32_t a, uint32_t b, Point cellOnScreen) {
    // An open popup keeps its cell, so it has to be hidden before another can be shown;
    // RemoveHighlight does that ahead of each new cell.
    if (IsShown()) return;
    // Paint works out its texts from these three, so they are set before the window is created and
    // shown.
    kind = k;
    first = a;
    second = b;
    const Point size = SizeFor(k, a, b);
    const Point at = PlaceFor(k, cellOnScreen, size);
    Create(g_MainWindowId, kOddsCellPopupId, kOddsPagePopupFlags, at.x, at.y, size.x, size.y, 0);
    Show();
}

void OddsCellPopup::Paint() {
    const int32_t w = sharedGeom.w, h = sharedGeom.h;
    DrawBox(0, 0, w, h, 0, kRasterCopy, kPopupFill);
    DrawBox(0, 0, w, h, 1, kRasterCopy, kTextInk);
    SelectDefaultFont();
    OddsPopupText texts[kOddsPopupTexts];
    const uint32_t n = TextsFor(kind, first, second, h, texts);
    for (uint32_t i = 0; i < n; ++i) {
        SetTextColor(4, texts[i].colour, texts[i].colour);
        DrawTextAt(texts[i].x, texts[i].y, texts[i].text);
    }
}

// ---- Viewport frame -----------------------------------------------------------------------------------

void OddsViewportFrame::Paint() { DrawViewMarker(*this, sharedGeom.w, sharedGeom.h); }

// ---- Page ---------------------------------------------------------------------------------------------

OddsPage::~OddsPage() {
    popup_.Hide();
    if (frame_) {
        // The page owns the frame, so it leaves the child list before it is deleted; otherwise the
        // list would keep a pointer to freed memory.
        RemoveChild(frame_);
        delete frame_;
        frame_ = nullptr;
    }
}

int32_t OddsPage::ContentHeightFor(int32_t total) {
    // Rounds up to a multiple of five so that the mini-map's height is an exact fifth: 601 becomes
    // 605, before the limits apply.
    const int32_t rounded = (total + 4) / 5 * 5;
    return std::min(std::max(rounded, kOddsViewport.h), kOddsSheetH);
}

void OddsPage::Show() {
    // The page base shows the window again through this operation while it slides.
    if (IsSliding()) {
        RaceDayPage::Show();
        return;
    }
    if (IsShown()) return;
    {
        ScopedUpdateHold hold;
        scroll_ = 0;
        dragDelta_ = 0;
        moved_ = false;
        dragAnchor_ = frameAnchor_ = Point{kNoPoint, kNoPoint};
        hovered_ = false;
        // The order matters from here: the shown sheet gives the total height, that gives
        // contentHeight_, that the mini-map, and the mini-map the frame's place.
        sheet_.Show();
        contentHeight_ = ContentHeightFor(sheet_.GetTotalHeight());
        miniMap_ = Rect{kOddsMiniMapAt.x, kOddsMiniMapAt.y, OddsPageFifth(kOddsViewport.w), OddsPageFifth(contentHeight_)};
        if (!frame_) frame_ = new OddsViewportFrame;
        frame_->Create(g_MainWindowId, kOddsViewportFrameId, kFrameFlags, miniMap_.x, miniMap_.y, OddsPageFifth(kOddsViewport.w),
                       OddsPageFifth(kOddsViewport.h), 0);
        AddChild(frame_);
        RaceDayPage::Show();
    }
    // A step of zero moves nothing but still sets the sheet's place and copies the first view.
    dragDelta_ = 0;
    ScrollBy();
}

void OddsPage::Hide() {
    // As in Show, calls made during a slide go straight to the base, so the sheet and frame stay
    // as they are.
    if (IsSliding()) {
        RaceDayPage::Hide();
        return;
    }
    if (!IsShown()) return;
    ScopedUpdateHold hold;
    // Done while the sheet is still open, because clearing an outline copies the viewport from it
    // again.
    RemoveHighlight();
    sheet_.Hide();
    RaceDayPage::Hide();
    if (frame_) {
        RemoveChild(frame_);
        g_Display.ReleaseRegion(&frame_->region);
        delete frame_;
        frame_ = nullptr;
    }
}

void OddsPage::Paint() {
    ScopedUpdateHold hold;
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], GetSceneFlag() ? GetPaddockPictureKey() : GetScenePictureKey(), 0,
                     0, kRasterCopy, *this);
    DrawFramedBox(*this, miniMap_.x, miniMap_.y, miniMap_.w, miniMap_.h);
    if (sheet_.IsOpen()) {
        g_Display.CopyArea(&sheet_, Rect{0, 0, kOddsSheetW, contentHeight_}, this, miniMap_, 0);
        CopyViewport();
    }
    // Comes after the viewport copy, which would otherwise cover it.
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], kViewportFramePicture, kViewportFrameAt.x, kViewportFrameAt.y,
                     kRasterCopyNonZero, *this);
    RaceDayPage::Paint();
}

void OddsPage::CopyViewport() {
    if (!sheet_.IsOpen()) return;
    const int32_t h = std::min(contentHeight_, kOddsViewport.h);
    g_Display.CopyArea(&sheet_, Rect{0, scroll_, kOddsSheetW, h}, this,
                       Rect{kOddsViewport.x, kOddsViewport.y, kOddsViewport.w, h}, 1);
}

void OddsPage::ScrollBy() {
    // A step that would leave the range is dropped whole, not shortened: at scroll_ 10, a step of
    // -16 leaves 10. ScrollTo clamps instead.
    if (scroll_ + dragDelta_ < 0 || scroll_ + dragDelta_ > MaxScroll()) dragDelta_ = 0;
    scroll_ += dragDelta_;
    sheet_.place = Point{kOddsViewport.x, kOddsViewport.y - scroll_};
    CopyViewport();
}

void OddsPage::ScrollTo(int32_t x, int32_t y) {
    // Takes the wanted screen position of the sheet's top, not a scroll value: 50 above the
    // viewport's top means scroll_ 50. The inner max keeps the upper bound from falling below 0,
    // which std::clamp does not allow.
    scroll_ = std::clamp(kOddsViewport.y - y, 0, std::max(0, MaxScroll()));
    sheet_.place = Point{x, kOddsViewport.y - scroll_};
    CopyViewport();
}

void OddsPage::MoveFrameTo(int32_t y) {
    if (!frame_) return;
    // Keeps the frame within the mini-map, or at its top when the map is shorter than the frame.
    // Only the frame moves; callers scroll the sheet themselves.
    const int32_t top = std::clamp(y, miniMap_.y, std::max(miniMap_.y, miniMap_.y + miniMap_.h - frame_->sharedGeom.h));
    frame_->MoveBy(Point{miniMap_.x - frame_->place.x, top - frame_->place.y});
}

void OddsPage::DragSheet(Point p) {
    if (p.x < kOddsViewport.x || p.x > kOddsViewport.x + kOddsViewport.w || p.y < kOddsViewport.y ||
        p.y > kOddsViewport.y + kOddsViewport.h)
        return;
    // The anchor is the pointer's last position, so each call scrolls by the step since the one
    // before, and the first by nothing. Moving from y = 300 up to 295 adds 5 to scroll_.
    if (dragAnchor_.x == kNoPoint) dragAnchor_ = p;
    dragDelta_ = dragAnchor_.y - p.y;
    if (p.x != dragAnchor_.x || p.y != dragAnchor_.y) moved_ = true;
    ScopedUpdateHold hold;
    ScrollBy();
    MoveFrameTo(miniMap_.y + scroll_ / 5);
    RepaintRect(miniMap_);
    dragAnchor_ = p;
}

void OddsPage::DragViewportFrame(Point p) {
    if (!frame_) return;
    ScopedUpdateHold hold;
    const Rect on{frame_->place.x, frame_->place.y, frame_->sharedGeom.w, frame_->sharedGeom.h};
    // A press beside the frame centres it on the pointer: a frame 80 high pressed at y = 200 gets
    // its top at 160. Inside, it follows the pointer's steps, and the first call only sets the
    // anchor.
    if (!OddsPageHolds(on, p)) {
        MoveFrameTo(p.y - on.h / 2);
    } else {
        if (frameAnchor_.x == kNoPoint) frameAnchor_ = p;
        MoveFrameTo(on.y + p.y - frameAnchor_.y);
        frameAnchor_ = p;
    }
    // Uses the frame's place after clamping. ScrollTo makes this kOddsViewport.y - 80 plus five
    // times the frame's offset in the mini-map, so the 16 is tied to the viewport's top and has to
    // change with it.
    ScrollTo(kOddsViewport.x + (miniMap_.x - frame_->place.x) * 5, (miniMap_.y - frame_->place.y + 16) * 5);
}

void OddsPage::RemoveHighlight() { RemoveHighlight(true); }

void OddsPage::RemoveHighlight(bool copy) {
    // Read before the box is cleared. UpdateHover passes copy as false because it copies once
    // itself, after the new outline is drawn.
    const bool outlined = !sheet_.GetHighlightBox().IsEmpty();
    sheet_.ClearHighlight();
    // The popup belongs to the outlined cell: the next cell opens its own.
    popup_.Hide();
    if (copy && outlined) CopyViewport();
}

void OddsPage::UpdateHover(Point sp) {
    ScopedUpdateHold hold;
    const bool outlined = !sheet_.GetHighlightBox().IsEmpty();
    RemoveHighlight(false);
    // Only this function resets hovered_; RemoveHighlight leaves it, so the cell survives the
    // press that takes its outline away and OnTick can still open its bet.
    hovered_ = false;
    OddsCell cell;
    if (sheet_.IsOpen() && FindOddsCell(sheet_.GetLayout(), sp, &cell)) {
        hovered_ = true;
        hoveredCell_ = cell;
        sheet_.Highlight(cell.rect);
        // The outline is in sheet coordinates while the popup needs the screen's, so the scroll is
        // taken off and the viewport's corner added.
        popup_.Open(cell.kind, cell.first, cell.second,
                    Point{cell.rect.x + kOddsViewport.x, cell.rect.y - scroll_ + kOddsViewport.y});
    }
    if (outlined || hovered_) CopyViewport();
}

void OddsPage::OnTick(InputEvent& event) {
    RaceDayPage::OnTick(event);
    if ((flags & kWidgetNoTicks) != 0) return;
    const Point p = event.pos;
    if (OddsPageHolds(kOddsViewport, p)) {
        const Point sp{p.x - kOddsViewport.x, p.y + scroll_ - kOddsViewport.y};
        // The cell search and the redrawing are skipped while the pointer stays inside the
        // outlined cell.
        if (!OddsPageHolds(sheet_.GetHighlightBox(), sp)) UpdateHover(sp);
    } else {
        RemoveHighlight();
    }
    Screen* screen = GetScreen();
    // Everything below runs only with the button up, so it acts on the release.
    if (screen && screen->IsLeftPressHeld()) return;
    // The anchor follows the pointer during a drag and can match it at the release too, so moved_
    // is what tells a drag from a click. Without a press in the viewport the anchor is kNoPoint.
    if (p.x == dragAnchor_.x && p.y == dragAnchor_.y && !moved_) {
        RemoveHighlight();
        if (hovered_) {
            // Ticks that arrive while the betting window is being opened stop at the flag test
            // above and cannot open it a second time.
            flags |= kWidgetNoTicks;
            OpenBettingWindowWithTicket(hoveredCell_.kind, hoveredCell_.first, hoveredCell_.second);
            flags &= static_cast<uint16_t>(~kWidgetNoTicks);
        }
    }
    dragAnchor_ = frameAnchor_ = Point{kNoPoint, kNoPoint};
    moved_ = false;
}

void OddsPage::OnNotify(InputEvent& event) {
    if (event.type == kEventLeftButton) {
        RemoveHighlight();
        // Only a press on the page's own ground drags; the tabs and commands keep theirs.
        if ((event.code & 0x0FFF) == (id & 0x0FFF)) {
            if (OddsPageHolds(miniMap_, event.pos))
                DragViewportFrame(event.pos);
            else
                DragSheet(event.pos);
        }
    } else if (event.type == kEventRightButton) {
        RemoveHighlight();
    }
    RaceDayPage::OnNotify(event);
}

int OddsPage::OnWheel(InputEvent& event) {
    if (!RaceDayPage::OnWheel(event)) return 0;
    if (event.wheel == 0) return 1;
    // The rows are about to move under the pointer; the next tick finds the cell that is there
    // then.
    RemoveHighlight();
    const int32_t step = kWheelStep * std::abs(static_cast<int32_t>(event.wheel));
    // A negative wheel value moves down the sheet: -2 at scroll_ 0 asks for 32, or MaxScroll() if
    // that is less.
    const int32_t wanted = event.wheel < 0 ? std::min(scroll_ + step, MaxScroll()) : std::max(scroll_ - step, 0);
    if (wanted == scroll_) return 1;
    ScopedUpdateHold hold;
    ScrollTo(kOddsViewport.x, kOddsViewport.y - wanted);
    // Follows ScrollTo because it reads the scroll_ just set there.
    MoveFrameTo(miniMap_.y + scroll_ / 5);
    RepaintRect(miniMap_);
    return 1;
}
