// Screen buttons, the mode button and the bar: their pictures, slides, hover by opaque pixel and
// the press animation that turns a click into the button's command.
#include "gamekit/screen_buttons.h"

#include "framework/app.h"
#include "framework/display.h"
#include "framework/screen.h"
#include "framework/wait.h"
#include "gamekit/panel_ops.h"
#include "media/picture_cache.h"
#include "media/sound.h"

namespace {

// Draws the bottom-row buttons and turns a click on one of them into a command for its screen.
// While a button is active, a tick moves its slide and then tests the pointer against the window's
// own pixels, drawing a new face when the answer changes. A click goes through OnNotify, which
// plays the press frames to their end before it overwrites the event's code with the button's
// command. Both paths share hoverState: the held value stops them, and a finished press puts it
// back to normal.
const ScreenButtonLook kLooks[kScreenButtonCount] = {
    {160, 3380, 3381, 3382, 3383}, {161, 3392, 3393, 3394, 3395}, {162, 3396, 3397, 3398, 3399},
    {163, 3400, 3401, 3402, 3403}, {164, 3408, 3409, 3410, 3411}, {165, 3412, 3413, 3414, 3415},
    {166, 3416, 3417, 3418, 3419}, {167, 3420, 3421, 3422, 3423}, {168, 3428, 3429, 3430, 3431},
    {169, 3432, 3433, 3434, 3435}, {170, 4131, 4132, 4133, 4134}, {171, 4135, 4136, 4137, 4138},
    {172, 4139, 4140, 4141, 4142}, {173, 3444, 3445, 3446, 3447}, {174, 3396, 3397, 3398, 3399},
    {175, 3424, 3425, 3426, 3427}, {176, 3894, 3895, 3896, 3897}, {177, 3898, 3899, 3900, 3901},
    {178, 3902, 3903, 3904, 3905}, {179, 3906, 3907, 3908, 3909}, {180, 3448, 3449, 3450, 3451},
    {181, 3452, 3453, 3454, 3455}, {182, 3456, 3457, 3458, 3459},
};

// Mode button looks: normal, hovered, then the three frames of the press animation.
const int32_t kModeLooks[3][5] = {
    {3412, 3413, 3414, 3415, 3412},
    {3436, 3437, 3438, 3439, 3436},
    {3440, 3441, 3442, 3443, 3440},
};

void DrawCopy(Widget& w, int32_t picture) { DrawPicture(g_PackPictureCache, picture, 0, 0, 0, w, 1); }

// The pointer over one of the window's own opaque pixels.
bool IsPointerOverOpaque(Widget& w) {
    Screen* screen = w.GetScreen();
    if (!screen || !w.region.pixels) return false;
    Point cursor = screen->GetClientCursorPos();
    // The cursor becomes a point inside the window: with the window at (100, 528), a cursor at
    // (110, 540) gives (10, 12).
    Rect abs = w.GetWindowRect();
    Point p{cursor.x - abs.x, cursor.y - abs.y};
    // The bounds test must come before the pixel is read, since the point is used as an index into
    // the image. A pixel of value 0 counts as transparent.
    if (!PointInRect(p, Rect{0, 0, w.region.imageW, w.region.imageH})) return false;
    return *ImagePixel(w.region.pixels, w.region.imageW, w.region.imageH, w.region.rowDirection, p.x, p.y) != 0;
}

// The common hover step of both buttons; `draw` draws a face (0 normal, 1 hovered).
template <typename DrawFace>
void TrackHover(Widget& w, int32_t& hoverState, DrawFace draw) {
    if (hoverState == kScreenButtonHeld) return;
    bool over = IsPointerOverOpaque(w);
    // A face is drawn only on a change of state, so a resting pointer costs no drawing.
    if (hoverState == kScreenButtonHovered && !over) {
        draw(0);
        hoverState = kScreenButtonNormal;
    } else if (hoverState == kScreenButtonNormal && over) {
        draw(1);
        hoverState = kScreenButtonHovered;
    }
}

// Compares the low twelve bits, so flag bits above them do not matter: code 0x80A0 matches id 160
// (0xA0). Codes above 0xFFFF are refused before the mask could make them look like a match.
bool IsOwnClick(const InputEvent& event, uint16_t id) {
    return event.type == kEventLeftButton && event.code <= 0xFFFF && (event.code & 0xFFF) == (id & 0xFFFu);
}

}  // namespace

// An index outside the table gets the first look, so the reference is valid for whatever number is
// passed.
const ScreenButtonLook& GetScreenButtonLook(int32_t index) {
    return kLooks[index >= 0 && index < kScreenButtonCount ? index : 0];
}

// ---- BottomRowButton ----------------------------------------------------------------------------------

void BottomRowButton::Paint() {
    if (active)
        DrawFace(0);
    else
        DrawBox(0, 0, sharedGeom.w, sharedGeom.h, 0, 0, 0);
}

// The slide step comes first, so that the hover test uses the place the button has just moved to.
void BottomRowButton::OnTick(InputEvent& event) {
    if (!active) return;
    SlideStep(event);
    TrackHover(*this, hoverState, [this](int32_t face) { DrawFace(face); });
}

// The press blocks until its frames have been shown, and the sound follows them. Both animations
// end on the normal picture, so hoverState is set to normal to match; if the pointer is still over
// the button, the next tick lights it again.
void BottomRowButton::OnNotify(InputEvent& event) {
    if (!active || !IsOwnClick(event, id) || hoverState == kScreenButtonHeld) return;
    Animate();
    PlaySoundEffect(kButtonPressSound, 1);
    hoverState = kScreenButtonNormal;
    event.code = Command();
}

// ---- ScreenButton -------------------------------------------------------------------------------------

ScreenButton::ScreenButton(int32_t buttonIndex, int32_t x, int slideIn) { Create(buttonIndex, x, slideIn); }

void ScreenButton::Create(int32_t buttonIndex, int32_t x, int slideIn) {
    // The index is checked here because DrawFace, Animate and Command use it on the table without
    // a check.
    index = buttonIndex >= 0 && buttonIndex < kScreenButtonCount ? buttonIndex : 0;
    DialogPositions positions;
    positions.hiddenA = Point{x, 528};
    positions.shown = Point{x, 528};
    // A sliding button starts at y 600, which is 528 plus its height of 72, so its top edge lies
    // just below a 600-pixel screen. Without the slide the three places are the same and there is
    // no distance to travel.
    positions.hiddenB = Point{x, slideIn ? 600 : 528};
    positions.stepA = slideIn ? 100 : 1;
    positions.stepB = slideIn ? 18 : 1;
    positions.raise = 1;
    DialogWindow::Create(kLooks[index].id, 0x8080, x, slideIn ? 600 : 528, 64, 72, positions, 0);
    hoverState = kScreenButtonNormal;
    active = 1;
}

void ScreenButton::SetActive(int on) {
    // The flag is set before the redraw because Paint chooses between the face and the black box
    // by it.
    active = on ? 1 : 0;
    ScopedUpdateHold hold;
    Widget::Redraw();
}

// Works only on an active button waiting at the B place. From (x, 600) to (x, 528) it moves by (0,
// -72), then sets both slide states and the step count so that no part of the slide is left to
// run.
void ScreenButton::Release() {
    if (!active || slideState != kSlideAtB) return;
    MoveBy(SubtractPoints(shownPos, place));
    slideState = kSlideShown;
    targetState = kSlideShown;
    stepsLeft = 0;
}

void ScreenButton::DrawFace(int32_t state) {
    if (!active) return;
    const ScreenButtonLook& look = kLooks[index];
    DrawCopy(*this, state == 1 ? look.hovered : look.normal);
}

// Raised first, so that its siblings do not cover the frames. Button 0 shows 3382, 3383 and 3380
// with three frames of waiting after each, nine in all.
void ScreenButton::Animate() {
    BringPanelToFront(*this);
    const ScreenButtonLook& look = kLooks[index];
    for (int32_t picture : {look.press1, look.press2, look.normal}) {
        DrawCopy(*this, picture);
        WaitFrames(3);
    }
}

uint32_t ScreenButton::Command() const { return kLooks[index].id; }

// ---- ScreenModeButton ---------------------------------------------------------------------------------

ScreenModeButton::ScreenModeButton(int32_t x, int32_t newMode) { Create(x, newMode); }

// Unlike ScreenButton, this one has no choice of starting in place: it is made at y 600 and has to
// slide up.
void ScreenModeButton::Create(int32_t x, int32_t newMode) {
    DialogPositions positions;
    positions.hiddenA = Point{x, 528};
    positions.shown = Point{x, 528};
    positions.hiddenB = Point{x, 600};
    positions.stepA = 100;
    positions.stepB = 18;
    positions.raise = 1;
    DialogWindow::Create(kScreenModeButtonId, 0x8080, x, 600, 64, 72, positions, 0);
    mode = newMode;
    hoverState = kScreenButtonNormal;
    active = 1;
}

void ScreenModeButton::SetMode(int32_t newMode) {
    active = newMode < 3 ? 1 : 0;
    mode = newMode;
    ScopedUpdateHold hold;
    Widget::Redraw();
}

void ScreenModeButton::DrawFace(int32_t state) {
    // The mode is a row number in a table of three rows, so other values draw nothing.
    if (!active || mode < 0 || mode > 2) return;
    DrawCopy(*this, state == 1 ? kModeLooks[mode][1] : kModeLooks[mode][0]);
}

void ScreenModeButton::Animate() {
    if (mode < 0 || mode > 2) return;
    // Columns 2 to 4 hold the press frames. Mode 0 shows 3414, 3415 and 3412, the last being its
    // normal face again.
    for (int i = 2; i < 5; ++i) {
        DrawCopy(*this, kModeLooks[mode][i]);
        WaitFrames(3);
    }
}

// ---- ScreenButtonBar ----------------------------------------------------------------------------------

ScreenButtonBar::ScreenButtonBar() { Create(); }

void ScreenButtonBar::Create() {
    DialogPositions positions;
    positions.hiddenA = Point{24, 544};
    positions.shown = Point{24, 544};
    // The bar is 48 high: shown at 544 it ends at 592, and hidden at 600 it is wholly below the
    // screen.
    positions.hiddenB = Point{24, 600};
    positions.stepA = 100;
    positions.stepB = 14;
    positions.raise = 1;
    DialogWindow::Create(kScreenButtonBarId, 0x8080, 24, 600, 440, 48, positions, 112);
}

void ScreenButtonBar::Paint() { DrawPicture(g_PackPictureCache, 1671, 0, 0, 0, *this, 1); }
