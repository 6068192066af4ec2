// Panel, HitRegion and Widget: geometry, child lists, showing and hiding, redraws, update holds,
// input dispatch, press tracking and the standard slot bodies.
#include "framework/widget.h"

#include <algorithm>
#include <new>

#include "framework/app.h"
#include "framework/display.h"
#include "framework/layout_check.h"
#include "framework/modal_flags.h"
#include "framework/screen.h"
#include "framework/text_output.h"
#include "platform/platform.h"

// Widgets form a tree in which each one links its children in a list, painted from first to last
// and offered input from last to first, so later children lie on top. A widget's place is relative
// to its owner, and screen positions come from adding up the places along the owner chain.
// Painting, notification and mouse dispatch each save the screen's draw state, set it to the
// widget's origin and clip, and put it back afterwards. Display holds and redraw holds nest, so
// each start needs its matching end. The closing handlers at the end set g_ModalEndFlag to 1.
int g_ModalEndFlag = 0;

namespace {

void IdleWhileHeld() {
    // The press and drag loops wait on the button; the clock may rest a moment between polls.
    if (plat::Clock* c = plat::Get().clock) c->Idle();
}

}  // namespace

// ---- Panel ---------------------------------------------------------------------------------------

Panel::Panel() : geom(&ownGeom_) { g_TextStyle = 1; }

void Panel::AttachToParent(WindowId screenId, Widget* widget) {
    g_TextStyle = 1;
    lineStyle = LineStyle{};
    textStyle = TextStyle{};
    lineHeight = 20;
    target = widget;
    // A size set beforehand is kept; the widget's or screen's size is borrowed only when width and
    // height are both zero. Create relies on this by calling SetBounds first.
    if (geom->w == 0 && geom->h == 0) {
        if (widget) {
            geom->w = widget->sharedGeom.w;
            geom->h = widget->sharedGeom.h;
        } else if (Screen* s = g_App.FindScreen(screenId)) {
            geom->w = s->width;
            geom->h = s->height;
        }
    }
    view = Rect{0, 0, geom->w, geom->h};
    textField = 0;
}

// Writes through geom, which in a Widget is the geometry shared with its HitRegion side. The view
// goes back to 0,0 because it is in the panel's own coordinates.
void Panel::SetBounds(const Rect& rect) {
    geom->x = rect.x;
    geom->y = rect.y;
    geom->w = rect.w;
    geom->h = rect.h;
    view = Rect{0, 0, rect.w, rect.h};
}

Point Panel::GetScreenOrigin() const {
    Point p{geom->x, geom->y};
    // The walk starts at the target itself, so its place counts too: a panel at (5,5) in a widget
    // at (10,20) whose owner sits at (100,50) gives (115,75).
    for (const Widget* w = target; w; w = w->owner) p = AddPoints(p, w->place);
    return p;
}

// ---- HitRegion -----------------------------------------------------------------------------------

HitRegion::HitRegion() : geom(&ownGeom_) {}

HitRegion::HitRegion(uint16_t newId, const Rect& rect, uint16_t newOrder)
    : HitRegion(newId, rect.x, rect.y, rect.w, rect.h, newOrder) {}

HitRegion::HitRegion(uint16_t newId, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t newOrder)
    : geom(&ownGeom_), id(newId), order(newOrder) {
    ownGeom_ = SharedGeometry{x, y, w, h};
}

HitRegion::~HitRegion() {
    if (owner) owner->RemoveChild(this);
}

// Bit 0 asks for the object to be freed, after which the pointer is dead. Otherwise the region
// only leaves its owner's list and the caller still owns it.
void HitRegion::Delete(int deleteFlags) {
    if (deleteFlags & 1) {
        delete this;
        return;
    }
    if (owner) owner->RemoveChild(this);
}

int HitRegion::HitTest(InputEvent& event) {
    if (!PointInRect(event.pos, GetRect())) return 0;
    event.code = id;
    return 1;
}

// Blocks until the left button comes up. It reports a click only if the region still shows as
// pressed then, so dragging off and letting go cancels it.
int HitRegion::TrackButton(InputEvent& event) {
    Rect rect = GetRect();
    if (!PointInRect(event.pos, rect)) return 0;
    Screen* screen = g_App.FindScreen(owner ? owner->screenId : kMainWindowId);
    if (!screen) return 0;
    // The press handed on counts as held at the first look, so a tap is a click as well.
    event.pos = screen->GetCursorPos();
    while (screen->IsLeftPressHeld()) {
        int inside = PointInRect(event.pos, rect);
        // Both sides are reduced to true or false so that ShowPressed runs only when the cursor
        // crosses the edge, not on each poll.
        if ((IsPressed() != 0) != (inside != 0)) ShowPressed(inside);
        IdleWhileHeld();
        event.pos = screen->GetCursorPos();
    }
    if (!IsPressed()) return 0;
    ShowPressed(0);
    event.code = id;
    return 1;
}

Widget* HitRegion::GetRootWidget() {
    // A plain region without an owner has no root and yields null; a widget without an owner is
    // its own root.
    Widget* w = owner ? owner : AsWidget();
    while (w && w->owner) w = w->owner;
    return w;
}

// ---- Widget: construction and destruction --------------------------------------------------------

Widget::Widget() {
    // Both bases are pointed at one geometry, so a size set through the panel is at once the size
    // used for hit tests.
    Panel::geom = &sharedGeom;
    HitRegion::geom = &sharedGeom;
}

Widget::Widget(WindowId screen, uint16_t newId, uint16_t newFlags, const Rect& rect, uint16_t newOrder)
    : Widget() {
    Create(screen, newId, newFlags, rect.x, rect.y, rect.w, rect.h, newOrder);
}

Widget::Widget(WindowId screen, uint16_t newId, uint16_t newFlags, int32_t x, int32_t y, int32_t w, int32_t h,
               uint16_t newOrder)
    : Widget() {
    Create(screen, newId, newFlags, x, y, w, h, newOrder);
}

Widget::~Widget() { ReleaseResources(); }

// Pointers and links are cleared as they are given up, because the destructor runs this again on a
// widget already released by Delete without bit 0.
void Widget::ReleaseResources() {
    delete clipRect;
    clipRect = nullptr;
    // Nothing may keep a link to a widget that is gone: children forget their owner, a window
    // still on its screen's stack leaves it, and an owner's list lets go of it.
    for (HitRegion* c = firstChild; c;) {
        // The next link is read first, since it is cleared two lines below.
        HitRegion* n = c->next;
        c->SetOwner(nullptr);
        c->prev = c->next = nullptr;
        c = n;
    }
    firstChild = lastChild = nullptr;
    // The qualified call bypasses any override, which must not run once the derived part has been
    // destroyed.
    if (flags & kWidgetShown) Widget::Hide();
    if (owner) owner->RemoveChild(this);
    g_Display.ReleaseRegion(&region);
}

void Widget::Delete(int deleteFlags) {
    if (deleteFlags & 1)
        delete this;
    else
        ReleaseResources();
}

void Widget::Create(WindowId screen, uint16_t newId, uint16_t newFlags, int32_t x, int32_t y, int32_t w,
                    int32_t h, uint16_t) {
    // The top four bits are forced on, so id 5 becomes 0xF005. The result is never 0, the id that
    // Show refuses.
    id = static_cast<uint16_t>(newId | 0xF000);
    flags = newFlags;
    screenId = screen;
    place = Point{x, y};
    // The position goes into place alone and the geometry starts at 0,0. GetScreenOrigin adds
    // both, so a position stored in each would count twice.
    SetBounds(Rect{0, 0, w, h});
    AttachToParent(screen, this);
    order = 0;
    g_Display.AddRegion(&region, this, w, h);
}

// ---- Child list ----------------------------------------------------------------------------------

void Widget::AddChild(HitRegion* child) {
    if (!child) return;
    // A region lives in one list only.
    if (child->owner) child->owner->RemoveChild(child);
    child->SetOwner(this);
    child->prev = child->next = nullptr;
    if (!firstChild) {
        firstChild = lastChild = child;
    } else {
        // Equal orders are passed over, so a newcomer lands after its equals and above them. With
        // orders 1, 3, 3, a new 2 goes before the first 3 and a new 3 goes last.
        HitRegion* at = firstChild;
        while (at && at->order <= child->order) at = at->next;
        if (!at) {
            child->prev = lastChild;
            lastChild->next = child;
            lastChild = child;
        } else {
            child->next = at;
            child->prev = at->prev;
            if (at->prev)
                at->prev->next = child;
            else
                firstChild = child;
            at->prev = child;
        }
    }
    // A widget's order matters only while it is being placed. ResetOrder then makes it 0, and
    // later insertions compare against that 0.
    if (Widget* w = child->AsWidget()) w->ResetOrder();
}

// The child must be in this list or in none: its owner and links are cleared even when the search
// does not find it.
void Widget::RemoveChild(HitRegion* child) {
    if (!child || !firstChild) return;
    bool found = false;
    for (HitRegion* c = firstChild; c; c = c->next) {
        if (c == child) {
            found = true;
            break;
        }
    }
    if (found) {
        if (child->prev)
            child->prev->next = child->next;
        else
            firstChild = child->next;
        if (child->next)
            child->next->prev = child->prev;
        else
            lastChild = child->prev;
    }
    child->SetOwner(nullptr);
    child->prev = child->next = nullptr;
}

void Widget::ReorderChild(HitRegion* child, uint16_t low) {
    if (!child) return;
    if (Widget* w = child->AsWidget(); w && layout_check::On()) layout_check::NoteHidden(*w, "moved among its siblings");
    // The low byte comes from the caller and the remaining bits from this widget's own order. The
    // child is then taken out and added again, because only AddChild picks a position.
    child->SetZOrder(static_cast<uint16_t>((low & 0xFF) | order));
    RemoveChild(child);
    AddChild(child);
}

void Widget::ResetOrder() {
    order = 0;
    // A linked region is unlinked and linked again so that the display places it anew; an unlinked
    // one is not brought into the display by this.
    if (region.linked) {
        g_Display.UnlinkRegion(&region);
        g_Display.LinkRegion(&region);
    }
}

// ---- Showing, hiding and redrawing ----------------------------------------------------------------

void Widget::Show() {
    if (id == 0) return;
    // Showing a widget twice does not push it twice; the second call only raises it.
    if (flags & kWidgetShown) {
        g_App.BringWidgetToFront(screenId, this);
        return;
    }
    if (!(flags & kWidgetNoPixels) && !region.pixels) return;
    flags |= kWidgetShown;
    g_App.PushWidget(screenId, this);
}

void Widget::Hide() {
    // A widget that was never shown keeps its region here, which is why ReleaseResources releases
    // the region separately.
    if (!(flags & kWidgetShown)) return;
    if (layout_check::On()) layout_check::NoteHidden(*this);
    g_Display.ReleaseRegion(&region);
    g_App.RemoveWidget(screenId, this);
    flags &= static_cast<uint16_t>(~kWidgetShown);
}

void Widget::Redraw() {
    const DrawState saved = g_App.SaveDrawState(screenId);
    UpdateOrigin();
    g_Display.HoldUpdates(0);
    // Areas this widget invalidates while painting are gathered and repainted once at the matching
    // release, still inside the display hold.
    HoldRedraw(1);
    if (!(flags & kWidgetNoPixels)) Paint();
    // Children come after the widget's own painting so that they lie over it, and the redrawn
    // event follows when the children are done.
    for (HitRegion* c = firstChild; c; c = c->next) c->Redraw();
    InputEvent redrawn;
    redrawn.type = kEventRedrawn;
    Notify(redrawn);
    HoldRedraw(0);
    g_Display.HoldUpdates(1);
    // A clip rectangle lasts for one redraw; SetClipRect has to be called again before the next.
    delete clipRect;
    clipRect = nullptr;
    g_App.RestoreDrawState(saved, screenId);
}

uint32_t Widget::HoldRedraw(int on) {
    if (on) return ++holdCount;
    // A release without a hold is ignored; otherwise the unsigned count would wrap and the widget
    // would stay held.
    if (holdCount == 0) return 0;
    if (--holdCount == 0 && !heldDirty.IsEmpty()) {
        // The area turns into screen coordinates only now, so a widget moved during the hold
        // repaints at its new place. It is cleared before the repaint, so areas invalidated
        // meanwhile are not lost.
        Rect area = OffsetRect(heldDirty, GetScreenOrigin());
        heldDirty = Rect{};
        g_Display.RepaintArea(area);
    }
    return holdCount;
}

void Widget::InvalidateRect(const Rect& rect) {
    if (rect.w <= 0 || rect.h <= 0) return;
    if (holdCount)
        heldDirty = UnionRects(heldDirty, rect);
    else
        g_Display.RepaintArea(OffsetRect(rect, GetScreenOrigin()));
}

// Repaints at once even when the widget is already held, unlike InvalidateRect, which would only
// note the area.
void Widget::RepaintRect(const Rect& rect) {
    Rect area = OffsetRect(rect, GetScreenOrigin());
    g_Display.HoldUpdates(0);
    HoldRedraw(1);
    g_Display.RepaintArea(area);
    HoldRedraw(0);
    g_Display.HoldUpdates(1);
}

void Widget::DarkenTree(int amount) {
    g_Display.HoldUpdates(0);
    Darken(static_cast<uint32_t>(amount));
    for (HitRegion* c = firstChild; c; c = c->next)
        if (Widget* w = c->AsWidget()) w->DarkenTree(amount);
    g_Display.HoldUpdates(1);
}

void Widget::ComposeTree(const Rect& rect) {
    if (rect.w <= 0 || rect.h <= 0) return;
    if (!(flags & kWidgetNoPixels)) g_Display.ComposeWidgets(this, rect);
    for (HitRegion* c = firstChild; c; c = c->next) {
        Widget* w = c->AsWidget();
        if (!w) continue;
        // The rectangle is in this widget's coordinates. For {10,10,50,50} and a 100 x 100 child
        // at (40,40), the shared part is {40,40,20,20}, which the child receives as {0,0,20,20}.
        Rect part = IntersectRects(rect, Rect{w->place.x, w->place.y, w->sharedGeom.w, w->sharedGeom.h});
        if (part.IsEmpty()) continue;
        w->ComposeTree(OffsetRectBack(part, w->place));
    }
}

// ---- Moving and sizing ---------------------------------------------------------------------------

void Widget::Resize(int32_t w, int32_t h) {
    // The region is replaced only when the size really changes. Nothing here carries the old
    // picture over or repaints, so that is left to the caller.
    if ((w != sharedGeom.w || h != sharedGeom.h) && !(flags & kWidgetNoPixels)) {
        g_Display.ReleaseRegion(&region);
        if (w > 0 && h > 0) g_Display.AddRegion(&region, this, w, h);
    }
    sharedGeom.w = w;
    sharedGeom.h = h;
    // Only the view's size follows; its offset stays, whereas SetBounds sets it to zero.
    view.w = w;
    view.h = h;
}

void Widget::MoveResize(int32_t x, int32_t y, int32_t w, int32_t h) {
    place = Point{x, y};
    Resize(w, h);
}

void Widget::MoveBy(Point delta) {
    g_Display.HoldUpdates(0);
    HoldRedraw(1);
    // Taken before the move so that the uncovered strip is repainted along with the new position:
    // {100,100,50,50} moved by (10,0) repaints {100,100,60,50}.
    Rect before = GetWindowRect();
    place = AddPoints(place, delta);
    g_Display.RepaintArea(UnionRects(before, GetWindowRect()));
    HoldRedraw(0);
    g_Display.HoldUpdates(1);
}

void Widget::TrackMouse() {
    Screen* screen = GetScreen();
    if (!screen) return;
    Rect abs = GetWindowRect();
    Point cursor;
    int left = 0, right = 0;
    screen->GetCursorAndButtons(cursor, left, right);
    // Where inside the window it was grabbed: a cursor at (130,120) on a window at (100,100) gives
    // (30,20), and keeping that distance stops the window jumping to the cursor.
    Point grab{cursor.x - abs.x, cursor.y - abs.y};
    while (left) {
        // The limit is held at 0 or more because std::clamp needs its bounds in order; a widget
        // wider than the screen stays at x 0.
        int32_t maxX = std::max(0, screen->width - sharedGeom.w);
        int32_t maxY = std::max(0, screen->height - sharedGeom.h);
        Point want{std::clamp(cursor.x - grab.x, 0, maxX), std::clamp(cursor.y - grab.y, 0, maxY)};
        if (want.x != place.x || want.y != place.y) {
            g_Display.HoldUpdates(0);
            Rect before = GetWindowRect();
            // A screen position is stored as the place, which presumes a widget without an owner.
            place = want;
            g_Display.RepaintArea(UnionRects(before, GetWindowRect()));
            g_Display.HoldUpdates(1);
        }
        IdleWhileHeld();
        screen->GetCursorAndButtons(cursor, left, right);
    }
}

// Keeps its own copy, in screen coordinates, since UpdateOrigin intersects it with the absolute
// window rectangle.
void Widget::SetClipRect(const Rect& rect) {
    delete clipRect;
    clipRect = new (std::nothrow) Rect(rect);
}

// ---- Origin, notifications and dispatch ----------------------------------------------------------

Rect Widget::GetWindowRect() const {
    Point p = place;
    for (const Widget* o = owner; o; o = o->owner) p = AddPoints(p, o->place);
    return Rect{p.x, p.y, sharedGeom.w, sharedGeom.h};
}

Screen* Widget::GetScreen() const { return g_App.FindScreen(screenId); }

// Overwrites the screen's origin and clip without saving them, so callers save the draw state
// first and restore it afterwards.
void Widget::UpdateOrigin() {
    Rect abs = GetWindowRect();
    g_App.SetDrawOrigin(screenId, Point{abs.x, abs.y});
    Rect clip = abs;
    if (clipRect) clip = IntersectRects(clip, *clipRect);
    g_App.SetClip(screenId, clip);
}

void Widget::Notify(InputEvent& event) {
    const DrawState saved = g_App.SaveDrawState(screenId);
    UpdateOrigin();
    OnNotify(event);
    g_App.RestoreDrawState(saved, screenId);
}

int Widget::DispatchMouse(InputEvent& event, int (HitRegion::*slot)(InputEvent&)) {
    const DrawState saved = g_App.SaveDrawState(screenId);
    UpdateOrigin();
    // Children expect positions relative to this widget. On a miss the place is added back, so the
    // next sibling tried sees the position unchanged.
    event.pos = SubtractPoints(event.pos, place);
    if (!PointInRect(event.pos, Rect{0, 0, sharedGeom.w, sharedGeom.h})) {
        g_App.RestoreDrawState(saved, screenId);
        event.pos = AddPoints(event.pos, place);
        return 0;
    }
    // Only a window of the screen's stack is raised: a child's links belong to its parent's list,
    // and handing it to the stack would tie that list into the stack.
    if (!owner && (flags & kWidgetShown) && !(flags & kWidgetNoRaise)) g_App.BringWidgetToFront(screenId, this);
    bool taken = false;
    // The topmost child is asked first and the first taker ends the search. A taker that is a
    // widget is then notified with the event as the slot left it.
    for (HitRegion* c = lastChild; c; c = c->prev) {
        if ((c->*slot)(event)) {
            if (Widget* w = c->AsWidget()) w->Notify(event);
            taken = true;
            break;
        }
    }
    // A press on bare ground carries the widget's own id and still counts as taken, so nothing
    // beneath the widget receives it.
    if (!taken) event.code = id;
    g_App.RestoreDrawState(saved, screenId);
    return 1;
}

int Widget::OnLeftButton(InputEvent& event) { return DispatchMouse(event, &HitRegion::OnLeftButton); }
int Widget::OnRightButton(InputEvent& event) { return DispatchMouse(event, &HitRegion::OnRightButton); }
int Widget::OnWheel(InputEvent& event) { return DispatchMouse(event, &HitRegion::OnWheel); }

int Widget::OnKey(InputEvent& event) {
    for (HitRegion* c = lastChild; c; c = c->prev) {
        if (c->OnKey(event)) {
            if (Widget* w = c->AsWidget()) w->Notify(event);
            break;
        }
    }
    // Reports the key as taken even when no child wanted it.
    return 1;
}

// ---- Standard slot bodies ------------------------------------------------------------------------

void IgnoreEvent(InputEvent&) {}
void EmptyPaint() {}
void EmptyBodyArg(int) {}
void EmptyBody() {}
int ReturnZeroBody() { return 0; }
int SwallowEvent(InputEvent&) { return 1; }
int RefuseEvent(InputEvent&) { return 0; }

int CloseOnRightButton(InputEvent&) {
    g_ModalEndFlag = 1;
    return 1;
}

int CloseOnRightButtonIfAllowed(Widget* w, InputEvent&) {
    // Only an active widget ends the modal run, but the click is swallowed either way.
    if (w && (w->flags & kWidgetActive)) g_ModalEndFlag = 1;
    return 1;
}

void ForwardHide(Widget* w) {
    if (w) w->Widget::Hide();
}

void HideAndDeleteContent(Widget* w, Widget*& content) {
    g_Display.HoldUpdates(0);
    // The content is hidden before it is freed, and the caller's pointer is cleared through the
    // reference so that it does not dangle. The surrounding hold lets both windows vanish in one
    // screen update.
    if (content) {
        content->Hide();
        content->Delete(1);
        content = nullptr;
    }
    if (w) w->Widget::Hide();
    g_Display.HoldUpdates(1);
}
