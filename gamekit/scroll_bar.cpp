// Scroll bars: layout of the parts, thumb offsets and positions, the commands handed to the
// owner, the hold loops of the arrows, the track and the thumb, and the drawing of the parts.
#include "gamekit/scroll_bar.h"

#include <algorithm>

#include "framework/app.h"
#include "gamekit/buttons.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/screen.h"
#include "framework/wait.h"
#include "platform/platform.h"

namespace {

// Lays out a scroll bar's arrows, track and thumb, converts between scroll positions and pixels,
// and follows a mouse press in loops that run while the button is held. A press enters
// ScrollBar::OnLeftButton, which offers it to the arrows, then the thumb, then the track. The
// part's loop calls back OnArrow, OnPage or OnThumb on the bar, where the vertical and horizontal
// classes first settle the command. The position changes next, and Report tells the owner and
// redraws. The event's code is the shared signal, with 0xFFFF meaning that there is nothing to
// report. The parts must be linked to their bar beforehand, as ConnectVertical does.
uint64_t ScrollNowMs() { return plat::Get().clock->NowMs(); }
void ScrollIdleOnce() { plat::Get().clock->Idle(); }

// Pictures of the seven styles (0-3 vertical, 4-6 horizontal).
struct ScrollStyle {
    int32_t arrow[2][2];   // [direction][pressed]
    int32_t thumb[3];      // start, middle, end
    int32_t track;
};
constexpr ScrollStyle kScrollStyles[7] = {
    {{{1886, 1887}, {1880, 1881}}, {1859, 1860, 1861}, 1853},
    {{{1894, 1895}, {1888, 1889}}, {1865, 1866, 1867}, 1855},
    {{{1902, 1903}, {1896, 1897}}, {1871, 1872, 1873}, 1857},
    {{{1909, 1910}, {1907, 1908}}, {1877, 1878, 1879}, 1858},
    {{{1882, 1883}, {1884, 1885}}, {1862, 1863, 1864}, 1852},
    {{{1890, 1891}, {1892, 1893}}, {1868, 1869, 1870}, 1854},
    {{{1898, 1899}, {1900, 1901}}, {1874, 1875, 1876}, 1856},
};

// A style outside 0-6 falls back to the first one, so the table is not read beyond its ends.
const ScrollStyle& StyleOf(int32_t style) { return kScrollStyles[style >= 0 && style <= 6 ? style : 0]; }
bool IsVerticalStyle(int32_t style) { return style <= 3; }

// A region without an owner is looked up on the main window. The answer can be null, and the press
// handlers give up in that case.
Screen* ScreenOfRegion(const HitRegion& region) {
    return g_App.FindScreen(region.owner ? region.owner->screenId : g_MainWindowId);
}

// Waits until `wait` ms have passed since `start` or the left button is up.
void ScrollWaitOrRelease(Screen* screen, uint64_t start, uint32_t wait) {
    while (ScrollNowMs() - start < wait && screen->IsLeftPressHeld()) ScrollIdleOnce();
}

}  // namespace

// ---- Parts -------------------------------------------------------------------------------------

ScrollPart::ScrollPart() { Panel::geom = HitRegion::geom; }

// A part is both a hit region and a panel, and each base has its own link to the widget, so the
// two must be changed together.
void ScrollPart::SetPartOwner(Widget* newOwner) {
    HitRegion::SetOwner(newOwner);
    SetParent(newOwner);
}

void ScrollArrow::DrawLook(int pressed) {
    // The look is remembered so that the hold loop can skip drawing a face that is already there.
    pressedLook = pressed ? 1 : 0;
    Redraw();
}

void ScrollArrow::Redraw() {
    const ScrollStyle& s = StyleOf(style);
    // The direction picks the pair and the press picks within it: style 3, direction 1, pressed,
    // gives picture 1908.
    DrawPictureAt(s.arrow[direction ? 1 : 0][pressedLook ? 1 : 0], 0, 0, kRasterCopyNonZero, *this, 1);
}

void ScrollTrack::Redraw() {
    const ScrollStyle& s = StyleOf(style);
    bool vertical = IsVerticalStyle(style);
    int32_t length = vertical ? HitRegion::geom->h : HitRegion::geom->w;
    ScopedUpdateHold hold;
    // The track is tiled every 4 pixels along its length: 12 pixels take three pictures, at 0, 4
    // and 8. A length of zero or less draws nothing.
    for (int32_t off = 0; off < length; off += 4)
        DrawPictureAt(s.track, vertical ? 0 : off, vertical ? off : 0, kRasterCopyNonZero, *this, 1);
}

void ScrollThumb::Redraw() {
    const ScrollStyle& s = StyleOf(style);
    bool vertical = IsVerticalStyle(style);
    int32_t length = vertical ? HitRegion::geom->h : HitRegion::geom->w;
    int32_t last = length - 4;
    ScopedUpdateHold hold;
    auto at = [&](int32_t picture, int32_t off) {
        DrawPictureAt(picture, vertical ? 0 : off, vertical ? off : 0, kRasterCopyNonZero, *this, 1);
    };
    at(s.thumb[0], 0);
    int32_t off = 4;
    // Middles fill the space between the two ends: a 16-pixel thumb has its start at 0, middles at
    // 4 and 8 and its end at 12. The end piece meets the edge exactly because Layout gives lengths
    // that are multiples of 4.
    for (; off < last; off += 4) at(s.thumb[1], off);
    at(s.thumb[2], off);
}

int ScrollArrow::OnLeftButton(InputEvent& event) {
    if (!PointInRect(event.pos, GetRect())) return 0;
    Screen* screen = ScreenOfRegion(*this);
    if (!screen) return 0;
    repeatCount = 0;
    // The first step is followed by a pause of 500 ms, later ones by 50 ms, so a short click moves
    // one step and a long hold runs.
    uint32_t wait = 500;
    while (screen->IsLeftPressHeld()) {
        event.pos = screen->GetCursorPos();
        if (!PointInRect(event.pos, GetRect())) {
            // Off the arrow the repeat pauses and starts counting again.
            if (pressedLook) DrawLook(0);
            // This code makes the bar's handlers return without a report while the pointer is
            // away.
            event.code = 0xFFFF;
            repeatCount = 0;
            ScrollIdleOnce();
            continue;
        }
        // The time is taken before the drawing and the owner's work, so both count towards the
        // wait: if they take 30 ms of a 50 ms wait, 20 ms are left.
        uint64_t start = ScrollNowMs();
        if (!pressedLook) DrawLook(1);
        // Type and code are filled in again on each round, because Report leaves the code at
        // 0xFFFF.
        event.type = kEventLeftButton;
        event.code = id;
        if (bar) bar->OnArrow(event);
        ScrollWaitOrRelease(screen, start, wait);
        // Counted after the command, so the first step is reported with a count of 0. The count
        // stops at 0xFFFF instead of wrapping to 0.
        if (repeatCount != 0xFFFF) ++repeatCount;
        wait = 50;
    }
    DrawLook(0);
    repeatCount = 0;
    // The steps were already reported inside the loop. Returning 1 marks the press as used, so the
    // bar does not offer it to the next part.
    event.code = kScrollPressEnded;
    return 1;
}

int ScrollTrack::OnLeftButton(InputEvent& event) {
    if (!PointInRect(event.pos, GetRect())) return 0;
    Screen* screen = ScreenOfRegion(*this);
    if (!screen || !bar) return 0;
    bool vertical = bar->IsVertical();
    auto along = [vertical](Point p) { return vertical ? p.y : p.x; };
    // The thumb is measured anew at each call, since a page step makes the bar lay it out
    // elsewhere.
    auto thumbStart = [&]() { return thumb ? (vertical ? thumb->GetRect().y : thumb->GetRect().x) : 0; };
    auto thumbLength = [&]() { return thumb ? (vertical ? thumb->GetRect().h : thumb->GetRect().w) : 0; };
    // The side of the thumb that was pressed is fixed here and decides which edge has to reach the
    // pointer. Pressed at 100 below a 16-pixel thumb, paging stops once the thumb starts at 84 or
    // further, as 84 + 16 reaches 100.
    bool before = along(event.pos) < thumbStart();
    uint32_t wait = 500;
    for (;;) {
        if (!screen->IsLeftPressHeld()) {
            event.code = kScrollPressEnded;
            return 1;
        }
        event.pos = screen->GetCursorPos();
        if (!PointInRect(event.pos, GetRect())) {
            event.code = 0xFFFF;
            ScrollIdleOnce();
            continue;
        }
        uint64_t start = ScrollNowMs();
        event.type = kEventLeftButton;
        event.code = kScrollTrackId;
        bar->OnPage(event);
        ScrollWaitOrRelease(screen, start, wait);
        int32_t cursor = along(screen->GetCursorPos());
        // Paging stops as soon as the thumb has reached the pointer.
        bool reached = !thumb || (before ? cursor >= thumbStart() : thumbStart() + thumbLength() >= cursor);
        if (reached) break;
        wait = 50;
    }
    // Paging can stop with the button still down. The rest of the hold is waited out here, so that
    // it is not taken for a new press.
    WaitForRelease(screen->window);
    event.code = kScrollPressEnded;
    return 1;
}

int ScrollThumb::OnLeftButton(InputEvent& event) {
    if (!PointInRect(event.pos, GetRect())) return 0;
    // The track is needed as well, since its rectangle sets the limits of the drag.
    if (!bar || !bar->track) return 0;
    Rect track = bar->track->GetRect();
    if (track.IsEmpty()) return 0;
    Screen* screen = ScreenOfRegion(*this);
    if (!screen) return 0;
    Rect me = GetRect();
    // The upper limit is kept from falling below the lower one, which std::clamp requires. Across
    // the bar the thumb is as wide as the track, so both limits are equal there and the thumb
    // moves along the bar only.
    int32_t maxX = std::max(track.x, track.x + track.w - me.w);
    int32_t maxY = std::max(track.y, track.y + track.h - me.h);
    // The distance from the thumb's corner to the pointer is kept, so the thumb does not jump when
    // it is grabbed.
    Point grab{event.pos.x - me.x, event.pos.y - me.y};
    while (screen->IsLeftPressHeld()) {
        Point c = screen->GetCursorPos();
        Rect now = GetRect();
        int32_t nx = std::clamp(c.x - grab.x, track.x, maxX);
        int32_t ny = std::clamp(c.y - grab.y, track.y, maxY);
        if (nx != now.x || ny != now.y) {
            // The thumb must be moved before the bar is told, because OnThumb works out the
            // position from the thumb's rectangle and not from the pointer.
            SetRect(Rect{nx, ny, now.w, now.h});
            event.type = kEventLeftButton;
            event.code = kScrollThumbId;
            event.pos = c;
            bar->OnThumb(event);
        }
        ScrollIdleOnce();
    }
    // Report has overwritten the code during the drag. It is set again so that the closing OnThumb
    // call in ScrollBar::OnLeftButton is not ignored.
    event.type = kEventLeftButton;
    event.code = kScrollThumbId;
    return 1;
}

// ---- The bar -----------------------------------------------------------------------------------

ScrollBar::ScrollBar() : HitRegion(0, 0, 0, 0, 0, 0xFFFF) {
    // Both bases use one rectangle, so a change made through the hit region also holds for
    // drawing.
    Panel::geom = HitRegion::geom;
    Reset(1);
}

// Bit 0 of the flags marks a vertical bar. The parts are unlinked but not deleted, so they have to
// be set again afterwards.
void ScrollBar::Reset(int vertical) {
    flags = 0;
    upArrow = downArrow = nullptr;
    thumb = nullptr;
    track = nullptr;
    position = page = minimum = maximum = 0;
    flags = vertical ? 3 : 2;
}

// The id is chosen from the bar's direction at the time of the call, so the direction must be
// settled first. A null arrow just unlinks the old one.
void ScrollBar::SetUpArrow(ScrollArrow* arrow) {
    upArrow = arrow;
    if (arrow) arrow->id = IsVertical() ? kScrollUpArrowId : kScrollLeftArrowId;
}

void ScrollBar::SetDownArrow(ScrollArrow* arrow) {
    downArrow = arrow;
    if (arrow) arrow->id = IsVertical() ? kScrollDownArrowId : kScrollRightArrowId;
}

void ScrollBar::SetThumb(ScrollThumb* part) {
    thumb = part;
    if (part) part->id = kScrollThumbId;
}

void ScrollBar::SetTrack(ScrollTrack* part) {
    track = part;
    if (part) part->id = kScrollTrackId;
}

void ScrollBar::SetOwner(Widget* newOwner) {
    HitRegion::SetOwner(newOwner);
    SetParent(newOwner);
    // The owner is passed on to the parts linked at this moment; missing ones are skipped, and a
    // part linked later does not get it from here.
    for (ScrollPart* p : {static_cast<ScrollPart*>(upArrow), static_cast<ScrollPart*>(downArrow),
                          static_cast<ScrollPart*>(thumb), static_cast<ScrollPart*>(track)})
        if (p) p->SetPartOwner(newOwner);
}

// Only the length along the bar is taken from the rectangle, as Layout fixes the thickness at 16.
void ScrollBar::Place(const Rect& rect) { Layout(rect.x, rect.y, IsVertical() ? rect.h : rect.w); }

void ScrollBar::SetRange(uint32_t min, uint32_t max, uint32_t pageSize, uint32_t pos) {
    minimum = min;
    maximum = max;
    page = pageSize;
    // The limits and the page must be stored first because LastPosition reads them. With a range
    // of 0-100 and a page of 20, a wanted position of 95 becomes 80.
    position = std::clamp(pos, minimum, std::max(minimum, LastPosition()));
}

void ScrollBar::SetStyles(int32_t arrowStyle, int32_t thumbStyle, int32_t trackStyle) {
    if (upArrow) {
        upArrow->style = arrowStyle;
        // The direction selects the arrow's pictures: 0 for the first arrow and 1 for the second.
        upArrow->direction = 0;
    }
    if (downArrow) {
        downArrow->style = arrowStyle;
        downArrow->direction = 1;
    }
    if (thumb) thumb->style = thumbStyle;
    if (track) track->style = trackStyle;
}

// The last position still shows a full page. The subtraction is done in signed 64 bits because a
// page larger than the range would wrap: maximum 5 with page 8 gives -3, which becomes the
// minimum.
uint32_t ScrollBar::LastPosition() const {
    int64_t last = static_cast<int64_t>(maximum) - static_cast<int64_t>(page);
    return last < static_cast<int64_t>(minimum) ? minimum : static_cast<uint32_t>(last);
}

// Scales a position to pixels, rounds to the nearest and then cuts down to a multiple of 4, the
// size of the thumb's pictures. In a range of 0-100 on 200 pixels, position 25 gives 50 and then
// 48. An empty range gives 0 before it could be divided by, and the product is 64 bits wide so
// that it cannot overflow.
uint32_t ScrollBar::ThumbOffset(uint32_t value, uint32_t length) const {
    uint32_t range = maximum - minimum;
    uint64_t result;
    if (value <= minimum || range == 0 || length == 0)
        result = 0;
    else if (value >= maximum)
        result = length;
    else
        result = (static_cast<uint64_t>(value - minimum) * length + range / 2) / range;
    return static_cast<uint32_t>(result) & ~3u;
}

uint32_t ScrollBar::PositionFromOffset(uint32_t offset, uint32_t length) const {
    uint64_t len = length;
    if (thumb) {
        // A thumb stretched to 16 pixels has less room to travel, so the missing pixels are taken
        // off the length. With a range of 0-1000, a page of 20 and 200 pixels, the true thumb is 4
        // long, 12 are lost and 188 remain; offset 94 then gives position 500.
        int64_t lost = 16 - static_cast<int64_t>(ThumbOffset(page, length));
        if (lost > 0) len -= std::min<uint64_t>(len, static_cast<uint64_t>(lost));
    }
    uint64_t pos;
    if (offset != 0 && len != 0)
        pos = offset >= len ? maximum : minimum + (static_cast<uint64_t>(maximum - minimum) * offset + len / 2) / len;
    else
        pos = minimum;
    // An offset at the far end gives the maximum, which lies beyond the last full page, so it is
    // cut back: 1000 becomes 980 with a page of 20.
    return static_cast<uint32_t>(std::min<uint64_t>(pos, LastPosition()));
}

void ScrollBar::Layout(int32_t x, int32_t y, int32_t length) {
    // Without both arrows nothing is laid out, and the old rectangles stay.
    if (!upArrow || !downArrow) return;
    bool vertical = IsVertical();
    // The two arrows take 16 pixels each. On a bar shorter than that, the usable length is 0 and
    // both thumb offsets become 0.
    int32_t trackLength = length - 32;
    uint32_t usable = trackLength > 0 ? static_cast<uint32_t>(trackLength) : 0;
    uint32_t start = ThumbOffset(position, usable);
    // The thumb covers the visible page. With a range of 0-100, page 25, position 50 and 200
    // usable pixels it runs from 100 to 148. When the page is at least the whole range, the end
    // reaches the full length and the thumb fills the track.
    uint32_t end = ThumbOffset(position + page, usable);
    if (vertical) {
        SetBounds(Rect{x, y, 16, length});
        upArrow->SetRect(Rect{x, y, 16, 16});
        downArrow->SetRect(Rect{x, y + length - 16, 16, 16});
        if (track) track->SetRect(Rect{x, y + 16, 16, trackLength});
    } else {
        SetBounds(Rect{x, y, length, 16});
        upArrow->SetRect(Rect{x, y, 16, 16});
        downArrow->SetRect(Rect{x + length - 16, y, 16, 16});
        if (track) track->SetRect(Rect{x + 16, y, trackLength, 16});
    }
    if (!thumb) return;
    int32_t trackStart = vertical ? y + 16 : x + 16;
    int32_t at = trackStart + static_cast<int32_t>(start);
    // The size comes from the two rounded ends. A size of 4 at offset 40 in the track is widened
    // below to 16 at offset 34.
    int32_t size = static_cast<int32_t>(end) - static_cast<int32_t>(start);
    if (size < 16) {
        // A short thumb is stretched to 16 pixels about its place and kept inside the track.
        at -= (16 - size) / 2;
        size = 16;
        if (at + size > trackStart + trackLength) at = trackStart + trackLength - size;
        // The start is checked last, so on a track shorter than 16 pixels the thumb lines up with
        // the beginning of the track.
        if (at < trackStart) at = trackStart;
    }
    thumb->SetRect(vertical ? Rect{x, at, 16, size} : Rect{at, y, size, 16});
}

void ScrollBar::Redraw() {
    if (!IsShown()) return;
    Rect me = GetRect();
    // The parts are laid out again first, because the position may have changed since the last
    // drawing.
    Layout(me.x, me.y, IsVertical() ? me.h : me.w);
    ScopedUpdateHold hold;
    if (upArrow) upArrow->Redraw();
    if (downArrow) downArrow->Redraw();
    if (track) {
        // The thumb is drawn after the track because it lies on top of it; without a track it is
        // not drawn.
        track->Redraw();
        if (thumb) thumb->Redraw();
    }
}

int ScrollBar::OnLeftButton(InputEvent& event) {
    if (!IsShown() || !PointInRect(event.pos, GetRect())) return 0;
    Rect me = GetRect();
    // The parts are put where the current position wants them before the press is tested against
    // their rectangles.
    Layout(me.x, me.y, IsVertical() ? me.h : me.w);
    if (upArrow && upArrow->OnLeftButton(event)) return 1;
    if (downArrow && downArrow->OnLeftButton(event)) return 1;
    if (!track) return 0;
    // The thumb is asked before the track, as it lies inside the track's rectangle and the track
    // would take its presses. After the drag the resting place is reported once more, even if the
    // thumb did not move.
    if (thumb && thumb->OnLeftButton(event)) {
        OnThumb(event);
        return 1;
    }
    return track->OnLeftButton(event);
}

int ScrollBar::Report(InputEvent& event) {
    if (event.code == 0xFFFF) return 1;
    // The position has already been changed here, so the owner can read the new value from the
    // bar.
    if (owner) owner->Notify(event);
    // The owner clears the code to keep the bar from redrawing itself.
    if (event.code != 0xFFFF) Redraw();
    // The event is marked as used, so passing it to a handler again does nothing until a part
    // fills in a new code.
    event.code = 0xFFFF;
    return 1;
}

int ScrollBar::OnArrow(InputEvent& event) {
    if (event.code == 0xFFFF) return 1;
    if (event.code == kScrollLineUp || event.code == kScrollLineLeft) {
        // The test comes before the step because the position is unsigned and would wrap below 0.
        // At either limit the position stays, but the owner is still told.
        if (position > minimum) --position;
    } else if (event.code == kScrollLineDown || event.code == kScrollLineRight) {
        if (position < LastPosition()) ++position;
    }
    return Report(event);
}

int ScrollBar::OnPage(InputEvent& event) {
    if (event.code == 0xFFFF) return 1;
    if (event.code == kScrollPageUp || event.code == kScrollPageLeft) {
        // Signed 64-bit arithmetic lets the result go below zero: position 5 with page 8 gives -3,
        // which becomes the minimum.
        int64_t back = static_cast<int64_t>(position) - static_cast<int64_t>(page);
        position = back < static_cast<int64_t>(minimum) ? minimum : static_cast<uint32_t>(back);
    } else if (event.code == kScrollPageDown || event.code == kScrollPageRight) {
        // The sum is 64 bits wide so that it cannot wrap before it is limited. From 75 with page
        // 20 in a range of 0-100 it goes to 80, not 95.
        uint64_t on = static_cast<uint64_t>(position) + page;
        position = static_cast<uint32_t>(std::min<uint64_t>(on, LastPosition()));
    }
    return Report(event);
}

int ScrollBar::OnThumb(InputEvent& event) {
    if (event.code == 0xFFFF) return 1;
    if (event.code >= kScrollThumbId && event.code <= kScrollThumbMovedH && thumb && track) {
        Rect t = thumb->GetRect(), k = track->GetRect();
        int32_t offset = IsVertical() ? t.y - k.y : t.x - k.x;
        int32_t length = IsVertical() ? k.h : k.w;
        // Negative values are raised to 0 before the cast, which would otherwise turn them into
        // huge offsets.
        position = PositionFromOffset(static_cast<uint32_t>(std::max(0, offset)),
                                      static_cast<uint32_t>(std::max(0, length)));
    }
    return Report(event);
}

// ---- Complete bars -----------------------------------------------------------------------------

CompleteScrollBar::CompleteScrollBar(int vertical) {
    if (vertical)
        ConnectVertical();
    else
        ConnectHorizontal();
}

void CompleteScrollBar::ConnectVertical() {
    // The direction bit comes before the arrows are set, since their ids depend on it.
    flags |= 1;
    for (ScrollPart* p : {static_cast<ScrollPart*>(&firstArrow), static_cast<ScrollPart*>(&secondArrow),
                          static_cast<ScrollPart*>(&thumbPart), static_cast<ScrollPart*>(&trackPart)})
        p->bar = this;
    // The track needs the thumb to know when paging has reached the pointer.
    trackPart.thumb = &thumbPart;
    SetUpArrow(&firstArrow);
    SetDownArrow(&secondArrow);
    SetThumb(&thumbPart);
    SetTrack(&trackPart);
    heldRepeatCount = 0;
}

void CompleteScrollBar::ConnectHorizontal() {
    flags &= static_cast<uint8_t>(~1);
    // The shared linking is reused, but it marks the bar as vertical and gives the arrows vertical
    // ids, so both are put right afterwards.
    ConnectVertical();
    flags &= static_cast<uint8_t>(~1);
    // The arrows' ids follow the direction of the bar.
    SetUpArrow(&firstArrow);
    SetDownArrow(&secondArrow);
}

int VScrollBar::OnArrow(InputEvent& event) {
    // The pressed arrow's repeat count is copied before the base call, so the owner already sees
    // it when it is notified. Other codes give 0.
    heldRepeatCount = event.code == kScrollLineUp     ? firstArrow.repeatCount
                      : event.code == kScrollLineDown ? secondArrow.repeatCount
                                                      : 0;
    return ScrollBar::OnArrow(event);
}

int VScrollBar::OnPage(InputEvent& event) {
    // The direction is chosen anew at each step from the pointer and the thumb's present start: at
    // or past the start pages down, before it pages up.
    if (event.code != 0xFFFF) event.code = event.pos.y >= thumbPart.GetRect().y ? kScrollPageDown : kScrollPageUp;
    return ScrollBar::OnPage(event);
}

int VScrollBar::OnThumb(InputEvent& event) {
    // The general thumb code becomes the vertical one, which the owner receives; 0xFFFF is left
    // alone so that an event with nothing to report stays silent.
    if (event.code != 0xFFFF) event.code = kScrollThumbMovedV;
    return ScrollBar::OnThumb(event);
}

int HScrollBar::OnArrow(InputEvent& event) {
    heldRepeatCount = event.code == kScrollLineLeft    ? firstArrow.repeatCount
                      : event.code == kScrollLineRight ? secondArrow.repeatCount
                                                       : 0;
    return ScrollBar::OnArrow(event);
}

int HScrollBar::OnPage(InputEvent& event) {
    // The same choice as on the vertical bar, made along x.
    if (event.code != 0xFFFF) event.code = event.pos.x >= thumbPart.GetRect().x ? kScrollPageRight : kScrollPageLeft;
    return ScrollBar::OnPage(event);
}

int HScrollBar::OnThumb(InputEvent& event) {
    if (event.code != 0xFFFF) event.code = kScrollThumbMovedH;
    return ScrollBar::OnThumb(event);
}

// ---- The embedded bar -------------------------------------------------------------------------------

void AttachScrollBar(Widget& owner, VScrollBar& bar, const Rect& rect, uint32_t total, uint32_t page) {
    // A bar that is already a child is not added again, so this can be called repeatedly to move
    // it or change its range.
    if (bar.owner != &owner) owner.AddChild(&bar);
    bar.Place(rect);
    // The position goes back to 0 at each call. The rectangle was set with the old range, and
    // Redraw lays the thumb out for the new one if the bar is shown.
    bar.SetRange(0, total, page, 0);
    bar.SetStyles(3, 3, 3);
    bar.Redraw();
}

void DetachScrollBar(Widget& owner, VScrollBar& bar) {
    if (bar.owner == &owner) owner.RemoveChild(&bar);
    // The range is emptied even if the bar was not attached to this owner, so its position reads 0
    // afterwards.
    bar.SetRange(0, 0, 0, 0);
}

int32_t WheelScrollRows(int32_t wheel, int32_t visibleRows) {
    const int32_t lines = g_App.WheelScrollLines;
    // A setting of -1 means a whole page, and larger settings are limited to the visible rows so
    // that none are skipped. With 3 lines and 10 rows, a wheel value of 1 gives -3, towards the
    // top; with 2 rows it gives -2.
    const int32_t per = (lines == -1 || lines >= visibleRows) ? visibleRows : std::max(lines, 0);
    return -wheel * per;
}

bool IsScrollBarAttached(const Widget& owner, const VScrollBar& bar) { return bar.owner == &owner; }
