// Dialog windows and their slides, the parents' panel slides, the child ticks that animate sprite
// buttons, the masked hit test and the framed panel.
#include "gamekit/dialog_window.h"

#include <cstdlib>

#include "database/storage/game_state.h"
#include "framework/app.h"
#include "gamekit/buttons.h"
#include "framework/display.h"
#include "gamekit/frames.h"
#include "framework/screen.h"
#include "media/sound.h"
#include "platform/platform.h"

namespace {

// Slides dialog windows between one shown and two hidden places, and runs those slides for all
// panels of a parent. StartSlide fills step, stepsLeft and targetState, SlideStep uses them up one
// tick at a time, and FinishSlide takes over the target state and calls OnSlideDone.
// RunPanelSlides is the blocking loop that feeds ticks to the parent's children until none is
// moving, so a panel must be a child of the parent while it slides. The rest ticks and redraws
// child sprite buttons, and gives a plain framed panel.
uint64_t NowMs() { return plat::Get().clock->NowMs(); }

// Builds the tick by hand, because RunPanelSlides ticks the children itself. The clock is cut to
// 32 bits, and pos keeps its default when the window has no screen.
InputEvent MakeTick(Widget& window) {
    InputEvent tick;
    tick.type = kEventTick;
    tick.time = static_cast<uint32_t>(NowMs());
    if (Screen* s = window.GetScreen()) tick.pos = s->GetCursorPos();
    return tick;
}

// Sum of the steps that the parent's sliding panels still have to make.
uint64_t StepsLeftOf(Widget& parent) {
    // The sum is 64 bits wide, so adding several 32-bit counts does not wrap and hide a change
    // from RunPanelSlides.
    uint64_t sum = 0;
    for (HitRegion* c = parent.firstChild; c; c = c->next)
        if (DialogWindow* d = AsDialogWindow(c))
            if (d->slideState == kSlideMoving) sum += d->stepsLeft;
    return sum;
}

}  // namespace

// With equal places StartSlide takes its early exit: the state changes at once, without a move and
// without OnSlideDone.
DialogPositions FixedPositions(int32_t x, int32_t y) {
    DialogPositions p;
    p.hiddenA = p.shown = p.hiddenB = Point{x, y};
    return p;
}

DialogWindow* AsDialogWindow(HitRegion* region) { return dynamic_cast<DialogWindow*>(region); }

// ---- Creation and slides -----------------------------------------------------------------------

void DialogWindow::Create(uint16_t number, uint16_t newFlags, int32_t x, int32_t y, int32_t w, int32_t h,
                          const DialogPositions& positions, uint16_t newOrder) {
    // The window is created at x, y and slideState is left alone. Slides move it by relative
    // amounts, so x, y must be the place that belongs to the current state, which is hiddenB for a
    // new object.
    Widget::Create(g_MainWindowId, number, static_cast<uint16_t>(newFlags | kWidgetSlides), x, y, w, h, newOrder);
    hiddenA = positions.hiddenA;
    shownPos = positions.shown;
    hiddenB = positions.hiddenB;
    stepA = positions.stepA;
    stepB = positions.stepB;
    raiseWhileSliding = positions.raise;
}

void DialogWindow::CreateInRect(uint16_t number, uint16_t newFlags, const Rect& rect, const DialogPositions& positions,
                                uint16_t newOrder) {
    Create(number, newFlags, rect.x, rect.y, rect.w, rect.h, positions, newOrder);
}

// Comes from whichever hidden place the window stands at, with that side's step length. A window
// that is shown or still moving ignores the call.
void DialogWindow::SlideIn(int raise) {
    if (slideState == kSlideAtA)
        StartSlide(hiddenA, shownPos, stepA, kSlideShown, raise);
    else if (slideState == kSlideAtB)
        StartSlide(hiddenB, shownPos, stepB, kSlideShown, raise);
}

void DialogWindow::SlideOut(int raise) {
    if (slideState == kSlideShown) StartSlide(shownPos, hiddenA, stepA, kSlideAtA, raise);
}

void DialogWindow::SlideAway(int raise) {
    if (slideState == kSlideShown) StartSlide(shownPos, hiddenB, stepB, kSlideAtB, raise);
}

// Moves along one axis: x when both places have the same y, otherwise y, so the two places should
// differ in one coordinate. From x = -250 to 0 with step 100 the distance is 250: the window moves
// 50 now, and stepsLeft = 2 leaves two ticks of 100.
void DialogWindow::StartSlide(Point from, Point to, int32_t stepLength, int32_t newState, int raise) {
    if (raise && raiseWhileSliding && owner) {
        savedOrder = order;
        owner->ReorderChild(this, 0xFFFF);
    }
    // Nothing to move. Leaving here also keeps the distance above 0 for the division below, where
    // a step length of 0 is replaced by the distance.
    if (to.x == from.x && to.y == from.y) {
        slideState = newState;
        return;
    }
    bool alongX = to.y == from.y;
    // 64 bits, so neither the difference of two far places nor its negation can overflow.
    int64_t d = alongX ? static_cast<int64_t>(to.x) - from.x : static_cast<int64_t>(to.y) - from.y;
    int64_t distance = d < 0 ? -d : d;
    int64_t sign = d < 0 ? -1 : 1;
    // A step of 0 or less would never arrive: the whole way is then the first move.
    int64_t s = stepLength > 0 ? stepLength : distance;
    int32_t stepValue = static_cast<int32_t>(sign * s);
    step = alongX ? Point{stepValue, 0} : Point{0, stepValue};
    stepsLeft = static_cast<uint32_t>(distance / s);
    // The remainder is moved first, so that the whole steps after it end exactly on the target.
    int32_t first = static_cast<int32_t>(sign * (distance % s));
    slideState = kSlideMoving;
    targetState = newState;
    MoveBy(alongX ? Point{first, 0} : Point{0, first});
    // A way shorter than one step is done already: distance 60 with step 100 gives 0 steps and a
    // first move of 60. No tick would finish it, because SlideStep returns when stepsLeft is 0.
    if (stepsLeft == 0) FinishSlide();
}

void DialogWindow::FinishSlide() {
    slideState = targetState;
    if (raiseWhileSliding && slideState != kSlideAtA && owner) {
        // Back under the siblings it was raised above: where they overlap it, they show again.
        owner->ReorderChild(this, savedOrder);
        g_Display.RepaintArea(GetWindowRect());
    }
    // Called last, with the state already settled, so an override may start the next slide from
    // here.
    OnSlideDone(slideState);
}

// The buttons are animated even when the window stands still. The test for 0 also keeps the
// unsigned stepsLeft from wrapping in the decrement.
void DialogWindow::SlideStep(InputEvent& event) {
    AnimateChildButtons(*this, event);
    if (stepsLeft == 0) return;
    MoveBy(step);
    if (--stepsLeft == 0) FinishSlide();
}

// Takes the click only when pos lies inside both the window and its image and the pixel there is
// not 0; a window without pixels lets it through.
int DialogWindow::MaskedHitTest(InputEvent& event) {
    if (!Widget::OnLeftButton(event)) return 0;
    Point p = event.pos;
    const DisplayRegion& r = region;
    if (p.x >= 0 && p.y >= 0 && p.x < sharedGeom.w && p.y < sharedGeom.h && r.pixels && p.x < r.imageW &&
        p.y < r.imageH && *ImagePixel(r.pixels, r.imageW, r.imageH, r.rowDirection, p.x, p.y) != 0)
        return 1;
    // The test above uses pos relative to the window. Adding place turns it back for the windows
    // below: with place (100, 50), pos (30, 20) becomes (130, 70).
    event.pos = AddPoints(event.pos, place);
    return 0;
}

// ---- Parents and their panels ------------------------------------------------------------------

int SlideInPanels(Widget& parent, int run, int wait) {
    int started = 0;
    for (HitRegion* c = parent.firstChild; c; c = c->next) {
        Widget* w = c->AsWidget();
        DialogWindow* d = AsDialogWindow(c);
        if (!w || !d || !w->IsSlidable() || d->slideState == kSlideShown) continue;
        // SlideIn returns nothing, so a start is recognised by the changed state. A panel whose
        // places coincide jumps straight to shown and counts as started too.
        int32_t before = d->slideState;
        d->SlideIn(0);
        if (d->slideState != before) started = 1;
    }
    // Runs even when nothing was started here, which also finishes slides already under way.
    if (run) RunPanelSlides(parent, wait);
    return started;
}

int SlideOutPanels(Widget& parent, int run, int wait) {
    int started = 0;
    for (HitRegion* c = parent.firstChild; c; c = c->next) {
        Widget* w = c->AsWidget();
        DialogWindow* d = AsDialogWindow(c);
        // Only shown panels react to SlideAway, so one waiting at hiddenA stays there and does not
        // count as started.
        if (!w || !d || !w->IsSlidable() || d->slideState == kSlideAtB) continue;
        int32_t before = d->slideState;
        d->SlideAway(0);
        if (d->slideState != before) started = 1;
    }
    if (run) RunPanelSlides(parent, wait);
    return started;
}

int IsAnyPanelSliding(Widget& parent) {
    for (HitRegion* c = parent.firstChild; c; c = c->next) {
        Widget* w = c->AsWidget();
        DialogWindow* d = AsDialogWindow(c);
        if (w && d && w->IsSlidable() && d->slideState == kSlideMoving) return 1;
    }
    return 0;
}

// Returns only when no slidable panel is moving. With wait set, rounds are at least 50 ms apart
// and messages are pumped in between; without it the rounds follow each other directly.
void RunPanelSlides(Widget& parent, int wait) {
    uint64_t last = NowMs();
    while (IsAnyPanelSliding(parent)) {
        if (wait) {
            if (!g_App.PumpMessages()) plat::Get().clock->Idle();
            if (NowMs() - last < 50) continue;
            // Counted from now and not from the planned time, so a late round is not made up for
            // by faster ones.
            last = NowMs();
        }
        // Taken before the ticks to see whether they moved anything: panels with 3 and 2 steps
        // left sum to 5, and a normal round brings that to 3. If it is still 5, the panels are
        // stepped directly below.
        uint64_t before = StepsLeftOf(parent);
        g_Display.HoldUpdates(0);
        InputEvent tick = MakeTick(parent);
        for (HitRegion* c = parent.firstChild; c;) {
            // Read before the tick, which may take the child out of the list.
            HitRegion* next = c->next;
            Widget* w = c->AsWidget();
            if (w && w->IsSlidable()) w->OnTick(tick);
            c = next;
        }
        // A panel whose tick does not step its slide would hold the loop for ever: step it here.
        if (StepsLeftOf(parent) == before) {
            for (HitRegion* c = parent.firstChild; c; c = c->next)
                if (DialogWindow* d = AsDialogWindow(c))
                    if (d->slideState == kSlideMoving) d->SlideStep(tick);
        }
        g_Display.HoldUpdates(1);
    }
}

// The panel leaves the parent only after the run, because RunPanelSlides finds its panels among
// the parent's children. SlidePanelIn adds it first for the same reason.
void SlidePanelOut(Widget& parent, DialogWindow* panel) {
    panel->SlideAway(0);
    RunPanelSlides(parent, 1);
    parent.RemoveChild(panel);
}

void SlidePanelIn(Widget& parent, DialogWindow* panel) {
    parent.AddChild(panel);
    panel->SlideIn(0);
    RunPanelSlides(parent, 1);
}

void ShowWindowSliding(Widget& window, int instant) {
    if (!instant && IsAnimationOn()) {
        window.Show();
        SlideInPanels(window, 1, 1);
        // Reached only after the slide has ended, because SlideInPanels runs it to its end.
        PlaySoundEffect(kWindowSlideSound, 0);
        return;
    }
    g_Display.HoldUpdates(0);
    window.Show();
    SlideInPanels(window, 1, 0);
    g_Display.HoldUpdates(1);
}

void HideWindowSliding(Widget& window, int instant) {
    if (!instant && IsAnimationOn()) {
        // A panel that was slid out first comes back, at once, so that all leave together.
        g_Display.HoldUpdates(0);
        SlideInPanels(window, 1, 0);
        g_Display.HoldUpdates(1);
        SlideOutPanels(window, 1, 1);
        PlaySoundEffect(kWindowSlideSound, 0);
        window.Hide();
        return;
    }
    // Hides without SlideOutPanels, so this path itself leaves the panels' slide states as they
    // are.
    g_Display.HoldUpdates(0);
    window.Hide();
    g_Display.HoldUpdates(1);
}

// The nested call arrives while HideWindowSliding is still running, so sliding must be one
// variable that both calls share, such as a member of the window.
bool HideSlidingOnce(Widget& window, bool& sliding) {
    if (sliding) {
        // The qualified call skips the window's own Hide, which would otherwise lead back here.
        window.Widget::Hide();
        return true;
    }
    if (window.flags & kWidgetShown) {
        sliding = true;
        HideWindowSliding(window, 0);
        sliding = false;
    }
    return false;
}

bool ShowSlidingOnce(Widget& window, bool& sliding) {
    if (!sliding) return false;
    window.Widget::Show();
    return true;
}

// ShowWindowSliding calls the window's own Show; with sliding set, ShowSlidingOnce answers that
// nested call with the plain one and the window is not built twice.
void SlideInOnce(Widget& window, bool& sliding) {
    sliding = true;
    ShowWindowSliding(window, 1);
    sliding = false;
}

void DeleteChildRegion(Widget& window, Widget*& child) {
    if (!child) return;
    // Taken out of the list first, so the parent holds no pointer to a deleted child. The caller's
    // pointer ends as null, which makes a second call do nothing.
    window.RemoveChild(child);
    g_Display.ReleaseRegion(&child->region);
    delete child;
    child = nullptr;
}

// ---- Children's animation ----------------------------------------------------------------------

void AnimateChildButtons(Widget& window, InputEvent& event) {
    for (HitRegion* c = window.firstChild; c;) {
        HitRegion* next = c->next;
        if (Widget* w = c->AsWidget()) {
            w->OnTick(event);
        } else if (Button* b = dynamic_cast<Button*>(c)) {
            SpriteButtonBase* sprite = AsSpriteButton(b);
            // When a button has both hover flags, the image one wins. A sprite button with neither
            // is not animated here.
            if (sprite && (b->flags & kButtonHoverByImage)) {
                sprite->StepAnimation();
                sprite->HoverByImage();
            } else if (sprite && (b->flags & kButtonHoverByPicture)) {
                sprite->StepAnimation();
                sprite->HoverByPicture();
            }
        }
        c = next;
    }
}

// A child widget gets two ticks per call, one from AnimateChildButtons and one from the loop
// below. A child dialog window with the default OnTick therefore slides two steps.
void TickChildren(Widget& window, InputEvent& event) {
    AnimateChildButtons(window, event);
    for (HitRegion* c = window.firstChild; c;) {
        HitRegion* next = c->next;
        if (Widget* w = c->AsWidget()) w->OnTick(event);
        c = next;
    }
}

void SaveButtonBackgrounds(Widget& window) {
    for (HitRegion* c = window.firstChild; c; c = c->next) {
        SpriteButtonBase* sprite = AsSpriteButton(c);
        if (sprite && (sprite->flags & kButtonSpriteFlags)) sprite->SaveBackground();
    }
}

void RedrawSpriteButtons(Widget& window) {
    // All backgrounds are saved before the first face is drawn. In a single loop the face of one
    // button could end up in the saved background of another that overlaps it.
    SaveButtonBackgrounds(window);
    for (HitRegion* c = window.firstChild; c; c = c->next) {
        SpriteButtonBase* sprite = AsSpriteButton(c);
        if (sprite && (sprite->flags & kButtonSpriteFlags)) sprite->Redraw();
    }
}

// ---- Framed panel ------------------------------------------------------------------------------

void FramedPanel::CreatePanelWindow(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, int32_t style,
                                    uint16_t number, WindowId screen) {
    // A panel already shown keeps its place, kind and style; it has to be hidden before it can be
    // created anew.
    if (flags & kWidgetShown) return;
    // Kind and style are set before Show, because Paint reads them.
    frameKind = kind;
    frameStyle = style;
    idCopy = number;
    Widget::Create(screen, number, 0xA080, x, y, w, h, 0xFFFF);
    Show();
}

void FramedPanel::Paint() {
    // With kind 0 the panel is a bare drawing surface, which is how the off-screen windows of
    // draw_helpers.cpp use it.
    if (frameKind != 0) DrawFramedPanelIn(*this, Rect{0, 0, sharedGeom.w, sharedGeom.h}, frameStyle);
}
