// The screen of the main window: input rings, mouse state, the window stack and polling.
#include "framework/screen.h"

#include <algorithm>

#include "framework/app.h"
#include "framework/display.h"
#include "framework/layout_check.h"
#include "framework/numbers.h"
#include "framework/widget.h"
#include "platform/platform.h"

namespace {

uint64_t NowMs() { return plat::Get().clock->NowMs(); }

// Turns position and size into inclusive edges: x 10 with width 5 gives left 10 and right 14. A
// width or height of zero gives the same edges as a size of one, so these bounds cannot express an
// empty rectangle.
Bounds RectToBounds(const Rect& r) {
    Bounds b;
    b.left = r.x;
    b.top = r.y;
    b.right = r.w ? r.x + r.w - 1 : r.x;
    b.bottom = r.h ? r.y + r.h - 1 : r.y;
    return b;
}

bool AllZero(const Bounds& b) { return b.left == 0 && b.top == 0 && b.right == 0 && b.bottom == 0; }

// Rectangles are half-open here, so ones that merely touch do not intersect: x 0 width 10 against
// x 10 fails at 10 < 10. An empty rectangle intersects nothing.
bool RectsIntersect(const Rect& a, const Rect& b) {
    if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) return false;
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Links w directly above `below` (null: at the bottom) in a stack whose top is `top`.
void UnlinkFromStack(Widget* w) {
    if (w->prev) w->prev->next = w->next;
    if (w->next) w->next->prev = w->prev;
    w->prev = w->next = nullptr;
}

}  // namespace

// The display is one global object, so a screen's lifetime brackets its use: the window is
// attached before the back buffer is made, and the destructor detaches it.
Screen::Screen(WindowId window, int32_t width, int32_t height)
    : window(window), width(width), height(height) {
    g_Display.Attach(window, width, height, 1);
    g_Display.CreateBackBuffer();
}

Screen::~Screen() { g_Display.Detach(); }

DrawState Screen::SaveDrawState() const {
    DrawState s;
    s.offset = g_Display.offset;
    s.clipLeft = g_Display.clipLeft;
    s.clipTop = g_Display.clipTop;
    s.clipRight = g_Display.clipRight;
    s.clipBottom = g_Display.clipBottom;
    s.drawOrigin = drawOrigin;
    s.saved = true;
    return s;
}

void Screen::RestoreDrawState(const DrawState& s) {
    // A default-constructed state was never filled in by SaveDrawState, so restoring it changes
    // nothing.
    if (!s.saved) return;
    g_Display.offset = s.offset;
    g_Display.clipLeft = s.clipLeft;
    g_Display.clipTop = s.clipTop;
    g_Display.clipRight = s.clipRight;
    g_Display.clipBottom = s.clipBottom;
    drawOrigin = s.drawOrigin;
}

// ---- Window stack ------------------------------------------------------------------------------

void Screen::InsertBelowStaysOnTop(Widget* w) {
    // The caller must make sure that the stack is not empty and that its top window carries the
    // stays-on-top flag, because the walk starts at the top without testing it. It goes down to
    // the last of the unbroken run of such windows and links w under that one. `top` itself is
    // left alone, and w must not still be linked elsewhere in the stack.
    Widget* lowest = top;
    while (lowest->Below() && (lowest->Below()->flags & kWidgetStaysOnTop)) lowest = lowest->Below();
    Widget* under = lowest->Below();
    lowest->next = w;
    w->prev = lowest;
    w->next = under;
    if (under) under->prev = w;
}

void Screen::PushWidget(Widget* w) {
    if (!w) return;
    // Notify and Redraw may move the shared offset, clip and origin, so the caller's values are
    // put back on both ways out.
    const DrawState saved = SaveDrawState();
    w->next = top;
    w->prev = nullptr;
    // An ordinary window pushed while a stays-on-top window leads the stack goes in beneath that
    // group. The top window stays active, and neither window gets an activation event.
    if (top && (top->flags & kWidgetStaysOnTop) && !(w->flags & kWidgetStaysOnTop)) {
        InsertBelowStaysOnTop(w);
        RefreshArea(w->GetWindowRect());
        RestoreDrawState(saved);
        return;
    }
    // The old top loses its active flag and hears of it while `top` still points to it; only then
    // does the new window take over. At most one of the two is flagged active at a time.
    if (top) {
        top->prev = w;
        top->flags &= ~kWidgetActive;
        InputEvent ev;
        ev.type = kEventDeactivated;
        ev.time = static_cast<uint32_t>(NowMs());
        top->Notify(ev);
    }
    top = w;
    w->flags |= kWidgetActive;
    InputEvent ev;
    ev.type = kEventActivated;
    ev.time = static_cast<uint32_t>(NowMs());
    w->Notify(ev);
    w->Redraw();
    RestoreDrawState(saved);
}

void Screen::RemoveWidget(Widget* w) {
    if (!w) return;
    if (w == top) {
        w->flags &= ~kWidgetActive;
        InputEvent ev;
        ev.type = kEventDeactivated;
        ev.time = static_cast<uint32_t>(NowMs());
        w->Notify(ev);
        // The window is told of its deactivation while still linked, then taken off. The area is
        // refreshed with the stack already changed, and the window below is activated last. When
        // the last window goes, `top` becomes null and nobody is activated.
        top = w->Below();
        if (top) top->prev = nullptr;
        w->next = nullptr;
        if (!(w->flags & kWidgetNoRepaint)) RefreshArea(w->GetWindowRect());
        if (top) {
            top->flags |= kWidgetActive;
            InputEvent act;
            act.type = kEventActivated;
            act.time = static_cast<uint32_t>(NowMs());
            top->Notify(act);
        }
        return;
    }
    // Removing a window below the top leaves the active window as it is and sends no events. A
    // window not found in the walk keeps its links, but its area is refreshed all the same unless
    // its flag forbids that.
    for (Widget* v = top ? top->Below() : nullptr; v; v = v->Below()) {
        if (v == w) {
            UnlinkFromStack(w);
            break;
        }
    }
    if (!(w->flags & kWidgetNoRepaint)) RefreshArea(w->GetWindowRect());
}

void Screen::BringToFront(Widget* w) {
    if (!top || !w || w == top) return;
    // Only windows on this stack are raised; a child widget's links belong to its parent's list.
    bool onStack = false;
    for (Widget* v = top; v; v = v->Below())
        if (v == w) { onStack = true; break; }
    if (!onStack) return;
    if ((top->flags & kWidgetStaysOnTop) && !(w->flags & kWidgetStaysOnTop)) {
        UnlinkFromStack(w);
        InsertBelowStaysOnTop(w);
        RefreshArea(w->GetWindowRect());
        return;
    }
    const DrawState saved = SaveDrawState();
    // This has to be asked before the relinking: once w is the top, IsAreaCovered answers false at
    // once and the uncovered parts would not be redrawn.
    bool covered = IsWidgetCovered(w);
    Widget* old = top;
    old->flags &= ~kWidgetActive;
    InputEvent ev;
    ev.type = kEventDeactivated;
    ev.time = static_cast<uint32_t>(NowMs());
    old->Notify(ev);
    UnlinkFromStack(w);
    w->prev = nullptr;
    w->next = old;
    old->prev = w;
    top = w;
    w->flags |= kWidgetActive;
    InputEvent act;
    act.type = kEventActivated;
    act.time = static_cast<uint32_t>(NowMs());
    w->Notify(act);
    if (covered) {
        // The rectangle given to InvalidateRect starts at (0, 0) and spans the window's whole
        // size; a window flagged as having no pixels is redrawn outright instead.
        if (w->flags & kWidgetNoPixels)
            w->Redraw();
        else
            w->InvalidateRect(Rect{0, 0, w->sharedGeom.w, w->sharedGeom.h});
    }
    RestoreDrawState(saved);
}

// Any overlap counts, not only full coverage. Just the windows above `stopAt` are tested, so the
// top window is never covered; a null `stopAt` tests the whole stack.
bool Screen::IsAreaCovered(const Rect& rect, Widget* stopAt) {
    if (!top || stopAt == top) return false;
    for (Widget* v = top; v && v != stopAt; v = v->Below())
        if (RectsIntersect(v->GetWindowRect(), rect)) return true;
    return false;
}

bool Screen::IsWidgetCovered(Widget* w) { return IsAreaCovered(w->GetWindowRect(), w); }

bool ClipToUncovered(Screen* screen, Widget* w, Bounds& b) {
    if (AllZero(b)) return true;
    if (!screen->top) return false;
    Widget* v;
    // With a window given, the walk starts just above it. With null it starts at the bottom
    // window, so the whole stack can trim the bounds.
    if (w) {
        v = w->Above();
    } else {
        v = screen->top;
        while (v->Below()) v = v->Below();
    }
    for (; v; v = v->Above()) {
        Bounds B = RectToBounds(v->GetWindowRect());
        // Only a window whose mode is 0 ends the search by enclosing what is left of the bounds.
        if (WidgetMode(v->flags) == 0 && b.left >= B.left && b.right <= B.right && b.top >= B.top &&
            b.bottom <= B.bottom)
            return true;
        Bounds X{std::max(b.left, B.left), std::max(b.top, B.top), std::min(b.right, B.right),
                 std::min(b.bottom, B.bottom)};
        if (X.left > X.right || X.top > X.bottom) continue;
        // The result must remain one rectangle, so a window trims it only where it covers a full
        // strip along one edge. With bounds 0-99 both ways, a window over columns 0-99 and rows
        // 0-19 moves the top to 20. One over just a corner, or a band across the middle, leaves
        // the bounds unchanged, and the area stays larger than what is really visible.
        if (X.left == b.left && X.top == b.top) {
            if (X.right == b.right)
                b.top = X.bottom + 1;
            else if (X.bottom == b.bottom)
                b.left = X.right + 1;
        } else if (X.right == b.right && X.bottom == b.bottom) {
            if (X.left == b.left)
                b.bottom = X.top - 1;
            else if (X.top == b.top)
                b.right = X.left - 1;
        }
    }
    return AllZero(b);
}

void Screen::RedrawWidgetArea(Widget* w, const Rect& rect) {
    Bounds b = RectToBounds(rect);
    Rect abs = w->GetWindowRect();
    // `rect` is relative to the window, while the windows above are compared in screen
    // coordinates, so the window's position is added first.
    b.left += abs.x;
    b.right += abs.x;
    b.top += abs.y;
    b.bottom += abs.y;
    if (!ClipToUncovered(this, w, b)) {
        w->SetClipRect(Rect{b.left, b.top, b.right - b.left + 1, b.bottom - b.top + 1});
        w->Redraw();
    }
    // This uses the bounds as ClipToUncovered left them, and also runs when the window itself was
    // not redrawn. The top window has nothing above it and skips this.
    if (w != top) RefreshArea(Rect{b.left, b.top, b.right - b.left + 1, b.bottom - b.top + 1});
}

void Screen::RefreshArea(const Rect& rect) { g_Display.RepaintArea(rect); }

// ---- Polling -----------------------------------------------------------------------------------

int Screen::PollSavingState(InputEvent& event) {
    const DrawState saved = SaveDrawState();
    int r = Poll(event);
    RestoreDrawState(saved);
    return r;
}

int Screen::Poll(InputEvent& event) {
    event.type = 0;
    if (GetIdleRandomChurn()) NextRandom();
    // One call hands on at most one input. When a window takes a mouse event the keys are not
    // looked at and wait in their ring for a later poll; ticks run only when neither was taken.
    const bool input = PollMouse(event) || PollKey(event);
    if (layout_check::ChecksWhenIdle()) layout_check::OnPoll(window, input);
    if (input) return 1;
    return PollTick(event);
}

int Screen::PollMouse(InputEvent& event) {
    event.code = 0xFFFF;
    int left = 0, right = 0;
    if (active) {
        int32_t x, y;
        UpdateMouseState(x, y);
        // The button is read as a state, so a held button is offered again on each poll. Passing
        // true marks the press as handed on, which lets IsLeftPressHeld report it inside the
        // handler even if the button is already up.
        left = TakeButton(leftHeld, leftTrace, true);
        right = TakeButton(rightHeld, rightTrace, true);
    }
    int wheel = HasWheelInput();
    if (!left && !right && !wheel) return 0;
    int32_t x, y;
    GetClientCursorXY(x, y);
    if (left && pressTaker_ && !TakerHoldsPress(Point{x, y})) {
        // A press still held after a window took it, and that window is gone from under it (it
        // closed or slid away): the press is forgotten, its release with it.
        left = 0;
        leftHeld = 0;
        leftTrace = ButtonTrace{};
        if (!right && !wheel) return 0;
    }
    event.time = static_cast<uint32_t>(NowMs());
    int result = 0;
    for (Widget* w = top; w; w = w->Below()) {
        w->UpdateOrigin();
        // The position is set afresh for each window, in client coordinates, so a handler that
        // changes it does not affect the window below.
        event.pos = Point{x, y};
        int taken = 0;
        if (left) {
            event.type = kEventLeftButton;
            taken = w->OnLeftButton(event);
        }
        // Each window is offered left, then right, then wheel, stopping at the first it takes,
        // before the window below is offered anything.
        if (!taken && right) {
            event.type = kEventRightButton;
            taken = w->OnRightButton(event);
        }
        if (!taken && wheel) {
            event.type = kEventWheel;
            // Integer division truncates toward zero: a delta of 240 gives 2, -120 gives -1 and 60
            // gives 0.
            event.wheel = static_cast<int16_t>(wheelDelta / 120);
            taken = w->OnWheel(event);
        }
        if (taken) {
            if (event.type == kEventLeftButton) pressTaker_ = w;
            w->Notify(event);
            result = 1;
            break;
        }
        // A modal window has had its chance by now; whatever it refuses goes no further down.
        if (w->flags & kWidgetModal) break;
    }
    // Wheel input is offered by one poll only, whether or not a window took it.
    wheelPending = 0;
    return result;
}

int Screen::PollKey(InputEvent& event) {
    // The key has left the ring before any window sees it, so a key that nobody takes, or that a
    // modal window refuses, is dropped. Code 0 means that no key was waiting.
    uint16_t code = GetKey();
    if (!code) return 0;
    event.type = kEventKey;
    event.code = code;
    event.time = static_cast<uint32_t>(NowMs());
    for (Widget* w = top; w; w = w->Below()) {
        w->UpdateOrigin();
        if (w->OnKey(event)) {
            w->Notify(event);
            return 1;
        }
        if (w->flags & kWidgetModal) break;
    }
    return 0;
}

int Screen::PollTick(InputEvent& event) {
    uint64_t now = NowMs();
    if (now < nextTick) return 0;
    // The next tick is counted from this one, so missed ticks are not made up: a poll at 1180 with
    // a tick due at 1050 runs one tick and sets the next for 1230.
    nextTick = now + 50;
    event.type = kEventTick;
    event.time = static_cast<uint32_t>(now);
    for (Widget* w = top; w;) {
        Widget* below = w->Below();   // a tick handler may hide its window
        w->UpdateOrigin();
        event.pos = GetCursorPos();
        // The stop flag is read before the handler runs, since the handler may change the flags. A
        // window that takes no ticks itself can still stop them for those below.
        bool stop = (w->flags & kWidgetStopTicks) != 0;
        if (!(w->flags & kWidgetNoTicks)) w->OnTick(event);
        if (stop) break;
        w = below;
    }
    return 1;
}

// ---- Key and character rings -------------------------------------------------------------------

namespace {
// `count` tells a full ring from an empty one, as the read and write positions are equal in both
// cases. Positions wrap from 15 to 0, so entries come out in the order they went in.
template <typename T>
void RingPush(T* ring, int32_t& count, int32_t& write, T v) {
    if (count >= 16) return;   // full: the new entry is dropped
    ring[write] = v;
    write = (write + 1) % 16;
    ++count;
}
template <typename T>
bool RingPop(T* ring, int32_t& count, int32_t& read, T& v) {
    if (count <= 0) {
        v = 0;
        return false;
    }
    v = ring[read];
    read = (read + 1) % 16;
    --count;
    return true;
}
}  // namespace

void Screen::QueueKey(uint16_t code) { RingPush(keyRing, keyCount, keyWrite, code); }
bool Screen::DequeueKey(uint16_t& code) { return RingPop(keyRing, keyCount, keyRead, code); }
void Screen::QueueChar(uint16_t ch) { RingPush(charRing, charCount, charWrite, ch); }
bool Screen::DequeueChar(uint16_t& ch) { return RingPop(charRing, charCount, charRead, ch); }

uint16_t Screen::GetKey() {
    g_App.PumpMessages();
    uint16_t code = 0;
    DequeueKey(code);
    return code;
}

void Screen::FlushInput() {
    uint16_t v;
    // Keys are drained first, then characters. No messages are pumped, so only what is already in
    // the rings is discarded.
    while (DequeueKey(v) || DequeueChar(v)) {
    }
}

// ---- Mouse -------------------------------------------------------------------------------------

void Screen::UpdateMouseState(int32_t& x, int32_t& y) {
    g_App.PumpMessages();
    // Starting from -1 makes a cursor that was not filled in count as outside the window.
    int cx = -1, cy = -1;
    plat::Get().input->GetCursor(cx, cy);
    if (cx < 0 || cx >= width || cy < 0 || cy >= height) {
        x = y = -1;
        // This also drops presses that are queued or just handed on, so a press does not outlive
        // the cursor leaving the client area.
        ResetButtonState();
        wheelPending = 0;
        wheelDelta = 0;
        return;
    }
    x = cx;
    y = cy;
}

int Screen::IsLeftButtonDown() {
    if (!active) return 0;
    int32_t x, y;
    UpdateMouseState(x, y);
    // The messages were pumped just above, so a press arriving with them is already counted.
    // Taking it clears both marks of the trace, and the next poll will not hand that press on
    // unless the button is still held.
    return TakeLeft();
}

int Screen::IsButtonPending() {
    if (!active) return 0;
    int32_t x, y;
    UpdateMouseState(x, y);
    return HasButtonPress() ? 1 : 0;
}

int Screen::IsLeftPressHeld() {
    if (!active) return 0;
    int32_t x, y;
    UpdateMouseState(x, y);
    // For a tap released before the poll, `leftHeld` is 0 but `handedOn` is 1, so the first call
    // returns 1. The mark is then cleared and the second call returns 0.
    const int32_t held = leftHeld || leftTrace.handedOn;
    leftTrace.handedOn = 0;
    return held;
}

int Screen::IsRightButtonDown() {
    if (!active) return 0;
    int32_t x, y;
    UpdateMouseState(x, y);
    return TakeRight();
}

int Screen::HasWheelInput() {
    if (!active) return 0;
    int32_t x, y;
    UpdateMouseState(x, y);
    // Reading does not use up the wheel input; PollMouse clears it after offering it.
    return wheelPending;
}

void Screen::GetButtons(int& left, int& right) {
    left = right = 0;
    if (!active) return;
    int32_t x, y;
    UpdateMouseState(x, y);
    left = TakeLeft();
    right = TakeRight();
}

void Screen::GetClientCursorXY(int32_t& x, int32_t& y) {
    x = y = -1;
    if (!active) return;
    UpdateMouseState(x, y);
}

Point Screen::GetClientCursorPos() {
    Point p{-1, -1};
    GetClientCursorXY(p.x, p.y);
    return p;
}

void Screen::GetCursorAndButtons(Point& pos, int& left, int& right) {
    pos = Point{-1, -1};
    left = right = 0;
    if (!active) return;
    UpdateMouseState(pos.x, pos.y);
    left = TakeLeft();
    right = TakeRight();
}

Point Screen::GetCursorPos() {
    if (!active) return Point{-1, -1};
    Point p{-1, -1};
    UpdateMouseState(p.x, p.y);
    // With the origin at (100, 50), a cursor at (130, 70) gives (30, 20). The origin is also
    // subtracted from the (-1, -1) of a cursor outside, giving (-101, -51); only an inactive
    // screen returns plain (-1, -1).
    return Point{p.x - drawOrigin.x, p.y - drawOrigin.y};
}

void Screen::GetRelativeCursorAndButtons(Point& pos, int& left, int& right) {
    pos = Point{-1, -1};
    left = right = 0;
    if (!active) return;
    UpdateMouseState(pos.x, pos.y);
    pos = Point{pos.x - drawOrigin.x, pos.y - drawOrigin.y};
    left = TakeLeft();
    right = TakeRight();
}

void Screen::ResetButtonState() {
    leftHeld = rightHeld = 0;
    leftTrace = rightTrace = ButtonTrace{};
}

// A press is an event of its own: a click whose release comes in the same instant as its press (a
// tap), or before anything read the press, is still one press, handed to a window by the next poll
// (or taken by a wait that a click ends). The window the poll hands it to sees it held at its
// first look, so a button tracking the press takes the click however soon the release came.
void Screen::OnButton(int32_t& held, ButtonTrace& trace, bool down) {
    held = down ? 1 : 0;
    if (down) {
        trace.queued = 1;
        // A new press clears the mark left by an earlier one, so the old press cannot be mistaken
        // for this one.
        trace.handedOn = 0;
    }
}

int32_t Screen::TakeButton(int32_t held, ButtonTrace& trace, bool handOn) {
    const int32_t seen = held || trace.queued;
    trace.queued = 0;
    // The mark is rewritten at each reading, so it lasts only until the next poll or reader, even
    // if no window looked at it.
    trace.handedOn = handOn && seen;
    return seen;
}

bool Screen::TakerHoldsPress(Point p) const {
    // Looked for on the stack first: a window taken off it may be gone altogether.
    for (const Widget* w = top; w; w = w->Below())
        if (w == pressTaker_) return (w->flags & kWidgetShown) && PointInRect(p, w->GetWindowRect());
    return false;
}

void Screen::OnMouseButton(int message) {
    switch (message) {
    case kLeftDown:
        // A new left press belongs to no window yet, so the next poll may offer it to the whole
        // stack again.
        pressTaker_ = nullptr;
        OnButton(leftHeld, leftTrace, true);
        break;
    case kLeftUp: OnButton(leftHeld, leftTrace, false); break;
    case kRightDown: OnButton(rightHeld, rightTrace, true); break;
    case kRightUp: OnButton(rightHeld, rightTrace, false); break;
    case kWheelMessage: wheelPending = 1; break;
    default: break;
    }
}

// ---- Window handling ---------------------------------------------------------------------------

void Screen::EnterFullScreen() {
    plat::Window* win = plat::Get().window;
    // If the platform refuses the switch, the screen counts as windowed and nothing is moved or
    // copied.
    if (!win->EnterFullScreen(width, height)) {
        fullScreen = 0;
        return;
    }
    win->MoveTo(0, 0);
    g_Display.CopyAll();
    fullScreen = 1;
}

void Screen::LeaveFullScreen() {
    plat::Get().window->LeaveFullScreen();
    g_Display.FitWindow(width, height, 1);
    fullScreen = 0;
}

void Screen::ToggleFullScreen() {
    if (fullScreen)
        LeaveFullScreen();
    else
        EnterFullScreen();
}

void Screen::OnActivateApp(int isActive) {
    // The state is recorded in windowed mode too: while it is 0 the mouse readers return no
    // buttons and a position of (-1, -1).
    active = isActive;
    if (!fullScreen) return;
    plat::Window* win = plat::Get().window;
    if (isActive) {
        win->Restore();
        EnterFullScreen();
    } else {
        win->Minimise();
        win->LeaveFullScreen();   // fullScreen stays set: the next activation switches back
    }
}

void Screen::OnSize(int kind) {
    if (kind == 1) {
        g_Display.minimised = 1;
    } else if (kind == 0 && g_Display.minimised) {
        // The window is fitted again only after a minimise, so other restore messages leave its
        // size alone.
        g_Display.minimised = 0;
        g_Display.FitWindow(g_Display.wantedWidth, g_Display.wantedHeight, 0);
    }
}

int Screen::OnPaint() {
    // The whole picture is copied each time, whichever part needed painting.
    g_Display.CopyAll();
    return 0;
}

void ShowMainWindow() {
    plat::Get().window->Show();
    g_Display.CopyAll();
}
