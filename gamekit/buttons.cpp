// The buttons: press tracking, faces of picture and text buttons, repeat and latching presses, and
// the sprite buttons with their saved backgrounds, animations, opaque-pixel hit test and hovers.
#include "gamekit/buttons.h"

#include <algorithm>
#include <cstring>

#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/screen.h"
#include "framework/strings.h"
#include "framework/wait.h"
#include "gamekit/gamekit_vocabulary.h"
#include "media/picture_cache.h"
#include "media/sound.h"
#include "platform/platform.h"

namespace {

// Draws the clickable controls and turns presses on them into commands for their owner. A press
// goes from OnLeftButton into a tracking loop or a mask test, and ShowPressed stores the state in
// flags before the virtual DrawFace paints it. The sprite buttons share three things between input
// and drawing: the saved background, which must be read while the owner's pixels are still free of
// the button, the frame index, where -1 means at rest, and the pressed bit. HitTestMask starts an
// animation by setting frame to 0, and StepAnimation carries it to the end of the frame list.
uint64_t ButtonNowMs() { return plat::Get().clock->NowMs(); }
void ButtonIdleOnce() { plat::Get().clock->Idle(); }

// A region without an owner is looked up on the main window. The result can be null, and both
// tracking loops that use it then refuse the press.
Screen* ScreenOfOwner(const HitRegion& region) {
    return g_App.FindScreen(region.owner ? region.owner->screenId : g_MainWindowId);
}

// Waits until `wait` ms have passed since `start` or the left button is up; true when it is up.
bool WaitOrRelease(Screen* screen, uint64_t start, uint32_t wait) {
    // When the caller has already used up the wait since `start`, the loop body does not run and
    // the single look below decides.
    while (ButtonNowMs() - start < wait) {
        if (!screen->IsLeftPressHeld()) return true;
        ButtonIdleOnce();
    }
    return !screen->IsLeftPressHeld();
}

}  // namespace

// ---- Button ----------------------------------------------------------------------------------------

Button::Button(uint16_t newId, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t newOrder)
    : HitRegion(static_cast<uint16_t>(newId & 0xFFF), x, y, w, h, newOrder) {
    // Both parts see one rectangle: the button's place in its owner.
    Panel::geom = HitRegion::geom;
    // The view starts at (0, 0), so faces are drawn in the button's own coordinates while geom
    // holds its place in the owner.
    view = Rect{0, 0, w, h};
}

Button::Button(uint16_t newId, const Rect& rect, uint16_t newOrder)
    : Button(newId, rect.x, rect.y, rect.w, rect.h, newOrder) {}

// The clickable part and the drawing part each keep their own link, so both must be given the same
// widget. Setting one alone would leave presses and drawing under different owners.
void Button::SetOwner(Widget* newOwner) {
    HitRegion::SetOwner(newOwner);
    SetParent(newOwner);
}

// The bit is changed before the face is drawn, so a later Redraw, which reads the bit, repeats the
// same state.
void Button::ShowPressed(int pressed) {
    if (pressed)
        flags |= kButtonPressed;
    else
        flags &= static_cast<uint8_t>(~kButtonPressed);
    DrawFace(pressed ? 1 : 0);
}

// GetRect is relative to the owner: a button at (10, 20) in an owner whose window place is (100,
// 50) gives (110, 70). Without an owner the rectangle is returned unchanged.
Rect Button::GetScreenRect() const {
    Rect r = GetRect();
    if (owner) {
        Rect o = owner->GetWindowRect();
        r.x += o.x;
        r.y += o.y;
    }
    return r;
}

// A button that is not yet under a root widget, or whose root has no screen, counts as uncovered.
int Button::IsCovered() {
    Widget* root = GetRootWidget();
    if (!root) return 0;
    Screen* screen = root->GetScreen();
    if (!screen) return 0;
    return screen->IsAreaCovered(GetScreenRect(), root) ? 1 : 0;
}

// The enabled state comes in as an argument because Button has no such field; the picture and text
// buttons pass their own.
int Button::TrackButtonIfUncovered(InputEvent& event, int enabled) {
    if (!enabled || !IsShown()) return 0;
    if (IsCovered()) return 0;
    return TrackButton(event);
}

// ---- Picture buttons -------------------------------------------------------------------------------

PictureButton::PictureButton(uint16_t newId, const Rect& rect, int32_t normal, int32_t pressed, uint16_t newOrder,
                             int32_t disabled, int transparentFlag)
    : Button(newId, rect, newOrder),
      normalPicture(normal),
      pressedPicture(pressed),
      disabledPicture(disabled == -1 ? normal : disabled),
      transparent(transparentFlag) {
    // Button starts with flags 0, which means hidden. Without this bit DrawFace draws nothing and
    // TrackButtonIfUncovered refuses the press.
    flags |= kButtonShown;
}

void PictureButton::DrawFace(int pressed) {
    if (!IsShown()) return;
    // Disabled wins over pressed. The constructor replaces a disabled picture of -1 with the
    // normal one, so such a button looks the same when it is disabled.
    int32_t picture = enabled ? (pressed ? pressedPicture : normalPicture) : disabledPicture;
    DrawPictureAt(picture, 0, 0, transparent ? kRasterCopyNonZero : kRasterCopy, *this, 1);
}

HoverPictureButton::HoverPictureButton(uint16_t newId, const Rect& rect, int32_t normal, int32_t pressed,
                                       int32_t hover, uint16_t newOrder, int32_t disabled, int transparentFlag)
    : PictureButton(newId, rect, normal, pressed, newOrder, disabled, transparentFlag), hoverPicture(hover) {}

// Without checkHover the face follows `pressed` alone. With it, the hover picture goes first, and
// the normal or pressed face is drawn when the pointer is elsewhere and the button is enabled.
int HoverPictureButton::DrawState(int pressed, int checkHover) {
    if (!IsShown() || hoverPicture == -1) return 0;
    ScopedUpdateHold hold;
    int mode = transparent ? kRasterCopyNonZero : kRasterCopy;
    if (!checkHover) {
        DrawPictureAt(pressed ? pressedPicture : disabledPicture, 0, 0, mode, *this, 1);
        return 1;
    }
    bool over = false;
    if (owner && owner->region.pixels) {
        Screen* screen = owner->GetScreen();
        Point c = screen ? screen->GetClientCursorPos() : Point{-1, -1};
        Rect o = owner->GetWindowRect();
        Point p{c.x - o.x, c.y - o.y};
        const DisplayRegion& r = owner->region;
        // The button may reach past the edge of its owner's image, so the point is checked against
        // the image size before the pixel is read. A pixel of 0 counts as not being over the
        // button.
        if (PointInRect(p, GetRect()) && p.x >= 0 && p.y >= 0 && p.x < r.imageW && p.y < r.imageH)
            over = *ImagePixel(r.pixels, r.imageW, r.imageH, r.rowDirection, p.x, p.y) != 0;
    }
    if (over)
        DrawPictureAt(hoverPicture, 0, 0, mode, *this, 1);
    else if (enabled)
        DrawPictureAt(pressed ? pressedPicture : normalPicture, 0, 0, mode, *this, 1);
    return 1;
}

RepeatButton::RepeatButton(uint16_t newId, const Rect& rect, int32_t normal, int32_t pressed, uint16_t newOrder,
                           int32_t disabled, int transparentFlag)
    : PictureButton(newId, rect, normal, pressed, newOrder, disabled, transparentFlag) {}

// Blocks until the left button is released, sending the command to the root widget from inside the
// loop. While those handlers run, repeatCount tells them how many repeats came before: 0 for the
// first command, 1 for the second.
int RepeatButton::TrackRepeatButton(InputEvent& event) {
    if (!PointInRect(event.pos, GetRect())) return 0;
    Screen* screen = ScreenOfOwner(*this);
    if (!screen) return 0;
    repeatCount = 0;
    ShowPressed(1);
    // The first wait is longer, so a short press gives one command. With the default
    // repeatInterval of 50, a held button sends at about 0, 500, 550 and 600 ms.
    uint32_t wait = 500;
    Widget* root = GetRootWidget();
    // A tap gives the first command, too (the press handed on is held at the first look).
    while (screen->IsLeftPressHeld()) {
        event.pos = screen->GetCursorPos();
        // Taken before Notify, so the time the handler needs counts towards the wait and slow
        // handlers do not stretch the interval further.
        uint64_t start = ButtonNowMs();
        event.type = kEventLeftButton;
        event.code = id;
        // The command keeps coming while the pointer is off the button: only the release ends it.
        if (root) root->Notify(event);
        if (WaitOrRelease(screen, start, wait)) break;
        wait = repeatInterval;
        // Stops at 0xFFFF instead of wrapping to 0, which would look like the first command of a
        // new press.
        if (repeatCount != 0xFFFF) ++repeatCount;
    }
    ShowPressed(0);
    repeatCount = 0;
    // The loop left the button's own command in the event. It is replaced by the release code, so
    // the caller does not take the end of the press for one more command.
    event.type = kEventNone;
    event.code = kScrollReleaseCode;
    return 1;
}

// Follows the pointer until release. Released inside, the button stays pressed and its id goes
// into the event; released outside, the face is back to normal and 0 is returned. A button that is
// already latched refuses the press, so choosing it again sends nothing.
int LatchingPictureButton::TrackRowButton(InputEvent& event) {
    if (!PointInRect(event.pos, GetRect())) return 0;
    if ((flags & kButtonPressed) || !enabled || !IsShown() || IsCovered()) return 0;
    Screen* screen = ScreenOfOwner(*this);
    if (!screen) return 0;
    Rect rect = GetRect();
    event.pos = screen->GetCursorPos();
    while (screen->IsLeftPressHeld()) {   // a tap still chooses (see TrackButton)
        int inside = PointInRect(event.pos, rect);
        // Both sides are reduced to true or false, and the face is redrawn when the pointer
        // crosses the edge, not on every pass of the loop.
        if ((IsPressed() != 0) != (inside != 0)) ShowPressed(inside);
        ButtonIdleOnce();
        event.pos = screen->GetCursorPos();
    }
    if (!IsPressed()) return 0;
    event.code = id;
    return 1;
}

// The test spares a redraw of the buttons of the row that were not chosen, so an owner can call
// this on all of them.
void LatchingPictureButton::ReleaseLatch() {
    if (flags & kButtonPressed) ShowPressed(0);
}

int TrackButtonWithSound(PictureButton& button, InputEvent& event, int flag) {
    if (!flag) return 0;
    PlaySoundEffect(kClickSound, 0);
    return button.TrackButtonIfUncovered(event, button.enabled);
}

// ---- Text buttons ----------------------------------------------------------------------------------

TextButton::TextButton(uint16_t newId, const Rect& rect, const char* text, uint16_t newOrder, uint32_t fill)
    : Button(newId, rect, newOrder) {
    flags |= kButtonShown;
    // Just the pointer is stored, so the text must stay valid for as long as the button can be
    // drawn, or until another caption is set.
    SetCaption(text);
    fillColour = fill;
}

// Raised, the top and left inner edges are light and the bottom and right ones dark. Pressed, the
// top and left turn dark and the other two are left out, which makes the face look sunken. The low
// 16 bits of `fill` are the colour.
void DrawBevelFrame(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t fill, int pressed) {
    panel.DrawBox(x, y, w, h, 0, kRasterCopy, fill & 0xFFFF);
    panel.DrawBox(x, y, w, h, 1, kRasterCopy, kBevelDark);
    uint16_t light = pressed ? kBevelDark : kBevelLight;
    panel.DrawLine(x + 1, y + 1, x + w - 1, y + 1, 0xFFFF, kRasterCopy, light);
    panel.DrawLine(x + 1, y + 1, x + 1, y + h - 1, 0xFFFF, kRasterCopy, light);
    if (!pressed) {
        panel.DrawLine(x + w - 1, y + h - 1, x + 2, y + h - 1, 0xFFFF, kRasterCopy, kBevelDark);
        panel.DrawLine(x + w - 1, y + h - 1, x + w - 1, y + 2, 0xFFFF, kRasterCopy, kBevelDark);
    }
}

void DrawCentredCaption(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, const char* caption, int pressed,
                        uint32_t colour) {
    if (!caption) return;
    int32_t n = 8 * static_cast<int32_t>(StrLen(caption));
    // A caption wider than the box is left out altogether, not clipped.
    if (n == 0 || n > w) return;
    int32_t p = pressed ? 1 : 0;
    panel.SetTextColor(4, colour & 0xFFFF, kCaptionShade);
    // Characters count as 8 by 16 pixels. Five of them in a box of 100 by 24 start at x + 30, y +
    // 4; pressed, both move by one pixel along with the frame.
    panel.MoveTextCursor(x + (w - n) / 2 + p, y + (h - 16) / 2 + p);
    panel.DrawText(caption);
}

void DrawTextButton(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, const char* caption, uint32_t fill,
                    int pressed, uint32_t colour) {
    ScopedUpdateHold hold;
    // The frame fills the whole box, so it has to come before the caption or it would paint over
    // it.
    DrawBevelFrame(panel, x, y, w, h, fill, pressed);
    DrawCentredCaption(panel, x, y, w, h, caption, pressed, colour);
}

void TextButton::DrawFace(int pressed) {
    if (!IsShown()) return;
    ScopedUpdateHold hold;
    int32_t w = HitRegion::geom->w, h = HitRegion::geom->h;
    // The null caption makes this draw the frame alone. The text follows below, as it needs the
    // pressed colour and the disabled look, which DrawCentredCaption does not handle.
    DrawTextButton(*this, 0, 0, w, h, nullptr, fillColour, pressed, textColour);
    if (!caption) return;
    int32_t p = pressed ? 1 : 0;
    // Unlike DrawCentredCaption, a caption that is too long is still drawn, from the left edge.
    // With w = 100, 5 characters leave 60 and start at x 30; 15 characters would leave -20, which
    // becomes 0.
    int32_t width = std::max(0, w - 8 * static_cast<int32_t>(StrLen(caption)));
    // A textColour of 0x7FFF0421 gives 0x7FFF while pressed and 0x0421 otherwise. With a high half
    // of 0 the low half serves both states.
    uint32_t colour = (pressed && (textColour >> 16) != 0) ? (textColour >> 16) : (textColour & 0xFFFF);
    SetTextColor(4, colour, 0);
    MoveTextCursor(width / 2 + p, (h - 16) / 2 + p);
    if (enabled) {
        DrawText(caption);
    } else {
        // The dithering escapes grey the caption out.
        DrawText("\033N1");
        DrawText(caption);
        // Ends the dithering begun before the caption, so that it does not carry over to later
        // text.
        DrawText("\033N0");
    }
}

// ---- Sprite buttons --------------------------------------------------------------------------------

SpriteButtonBase::SpriteButtonBase(uint16_t newId, const Rect& rect, const Rect& hit, uint16_t newOrder, int sound)
    : Button(newId, rect, newOrder), hitRect(hit), clickSound(sound) {
    flags |= kButtonShown;
}

// Call this while the owner's image shows the place without the button; otherwise
// RestoreBackground would bring the button's own picture back. The block is allocated once and
// used again by later calls.
void SpriteButtonBase::SaveBackground() {
    int32_t w = HitRegion::geom->w, h = HitRegion::geom->h;
    if (w <= 0 || h <= 0) return;
    // Two bytes per pixel: a button of 100 by 40 needs 8000 bytes.
    uint32_t bytes = static_cast<uint32_t>(w) * static_cast<uint32_t>(h) * 2;
    if (!background.GetData() && !background.bAlloc(bytes)) return;
    // A block kept from an earlier, smaller size is not written to, as the pixels would run past
    // its end.
    if (background.GetSize() < bytes) return;
    ReadPixels(0, 0, w, h, reinterpret_cast<uint16_t*>(background.GetData()));
}

// Without a saved background, or with one too small for the present size, the image stays as it is
// and the next frame is drawn over the previous one.
void SpriteButtonBase::RestoreBackground() {
    int32_t w = HitRegion::geom->w, h = HitRegion::geom->h;
    if (!background.GetData() || background.GetSize() < static_cast<uint32_t>(w) * static_cast<uint32_t>(h) * 2)
        return;
    BlitImage(0, 0, w, h, kRasterCopy, reinterpret_cast<const uint16_t*>(background.GetData()), 1);
}

void SpriteButtonBase::DrawFace(int pressed) {
    if (!IsShown()) return;
    ScopedUpdateHold hold;
    // Frames are drawn transparent, so the old one must be wiped first or it would show through
    // the gaps of the new one.
    RestoreBackground();
    const int32_t* list = GetFramesFor(pressed);
    if (!list) return;
    if (list[0] != kNoRestingFace) {
        DrawPictureAt(list[0], 0, 0, kRasterCopyNonZero, *this, 1);
    } else if (pressed) {
        int32_t last = -1;
        // Without a resting face, the pressed look is the last frame of the animation. With {-2,
        // 10, 11, 12, -1}, pressed draws 12 and released leaves the bare background.
        for (int i = 1; list[i] != kFrameListEnd; ++i) last = list[i];
        if (last >= 0) DrawPictureAt(last, 0, 0, kRasterCopyNonZero, *this, 1);
    }
}

// Shows the next frame. Index 0 is the resting face, so a started animation begins with entry 1:
// with {5, 6, 7, -1}, the steps draw 6, then 7, and the third finds the end, sets frame to -1 and
// leaves 7 on the image.
void SpriteButtonBase::StepAnimation() {
    if (!IsShown() || frame == -1) return;
    const int32_t* list = GetFrames();
    if (!list) {
        // Going back to rest matters here, because HitTestMask refuses clicks as long as frame is
        // not -1.
        frame = -1;
        return;
    }
    ++frame;
    if (list[frame] == kFrameListEnd) {
        frame = -1;
        // The bit is set without DrawFace, since the last frame is still showing and serves as the
        // latched look.
        if (flags & kButtonLatchAtEnd) flags |= kButtonPressed;
        return;
    }
    ScopedUpdateHold hold;
    RestoreBackground();
    DrawPictureAt(list[frame], 0, 0, kRasterCopyNonZero, *this, 1);
}

// Runs the animation to its end before returning, with a wait of 3 frames after each step. It does
// nothing when no animation has been started.
void SpriteButtonBase::PlayButtonAnimation() {
    while (frame != -1) {
        int32_t before = frame;
        StepAnimation();
        // A hidden button does not step: stop rather than wait for ever.
        if (frame == before) {
            frame = -1;
            break;
        }
        WaitFrames(3);
    }
}

// Reads what the owner's image holds at the point now, not the button's picture. Without an image
// the answer is 0, which the callers take as a miss.
uint16_t SpriteButtonBase::OwnerPixelAt(Point p) const {
    if (!owner || !owner->region.pixels) return 0;
    const DisplayRegion& r = owner->region;
    if (p.x < 0 || p.y < 0 || p.x >= r.imageW || p.y >= r.imageH) p = Point{0, 0};
    return *ImagePixel(r.pixels, r.imageW, r.imageH, r.rowDirection, p.x, p.y);
}

// Moves the cursor from the screen's client area into the owner's coordinates, the ones GetRect
// and OwnerPixelAt work in.
bool SpriteButtonBase::IsPointerOver() {
    if (!owner) return false;
    Screen* screen = owner->GetScreen();
    if (!screen) return false;
    Point c = screen->GetClientCursorPos();
    Rect o = owner->GetWindowRect();
    Point p{c.x - o.x, c.y - o.y};
    return PointInRect(p, GetRect()) && OwnerPixelAt(p) != 0;
}

// Accepts a click and starts the animation, but does not play it: SpriteButton plays it at once,
// while ToggleSpriteButton leaves it to later StepAnimation calls. A click during a running
// animation is refused.
int SpriteButtonBase::HitTestMask(InputEvent& event) {
    if (frame != -1) return 0;
    // hitRect is relative to the button: (5, 5, 30, 20) on a button at (200, 100) tests (205, 105,
    // 30, 20) in the owner.
    Rect hit = OffsetRect(hitRect, Point{HitRegion::geom->x, HitRegion::geom->y});
    if (!PointInRect(event.pos, hit)) return 0;
    if (OwnerPixelAt(event.pos) == 0) return 0;
    if ((flags & kButtonPressed) || !IsShown()) return 0;
    if (IsCovered()) return 0;
    // Comes after every refusal, so a click that misses or is refused makes no sound.
    if (clickSound) PlaySoundEffect(kButtonPressSound, 1);
    event.code = id;
    frame = 0;
    return 1;
}

SpriteButton::SpriteButton(uint16_t newId, const Rect& rect, const Rect& hit, uint16_t newOrder, int sound,
                           const int32_t* frameList, int32_t hover, uint8_t extraFlags)
    : SpriteButtonBase(newId, rect, hit, newOrder, sound), frames(frameList), hoverPicture(hover) {
    // Added to the flags, not assigned, so the shown bit set by the base constructor stays.
    flags |= extraFlags;
}

int SpriteButton::OnLeftButton(InputEvent& event) {
    if (!HitTestMask(event)) return 0;
    // The owner's command arrives after the whole press animation has been shown.
    PlayButtonAnimation();
    return 1;
}

// Draws when the pointer enters or leaves; `hovering` remembers which face is up, so calling this
// on every tick costs no redraw. The result is 1 whether or not anything was drawn.
int SpriteButton::HoverByImage() {
    if (!IsShown() || hoverPicture == -1) return 0;
    bool over = IsPointerOver();
    ScopedUpdateHold hold;
    if (hovering && !over) {
        RestoreBackground();
        if (frames) DrawPictureAt(frames[0], 0, 0, kRasterCopyNonZero, *this, 1);
        hovering = 0;
    } else if (!hovering && over) {
        RestoreBackground();
        DrawPictureAt(hoverPicture, 0, 0, kRasterCopyNonZero, *this, 1);
        hovering = 1;
    }
    return 1;
}

ToggleSpriteButton::ToggleSpriteButton(uint16_t newId, const Rect& rect, const Rect& hit, uint16_t newOrder, int sound,
                                       const int32_t* listA, const int32_t* listB, int32_t hover, int32_t hoverPressed)
    : SpriteButtonBase(newId, rect, hit, newOrder, sound),
      framesA(listA),
      framesB(listB),
      hoverPicture(hover),
      hoverPicturePressed(hoverPressed) {
    flags |= kButtonHoverByPicture;
}

int ToggleSpriteButton::HoverByPicture() {
    if (!IsShown()) return 0;
    // Both hover pictures are needed, as either state may be showing. The -1 keeps this case apart
    // from a hidden button, which gives 0.
    if (hoverPicture == -1 || hoverPicturePressed == -1) return -1;
    bool over = IsPointerOver();
    ScopedUpdateHold hold;
    if (hovering && !over) {
        RestoreBackground();
        // The state may have changed while the pointer was over the button, so the resting face is
        // chosen by the pressed bit as it is now.
        const int32_t* list = GetFramesFor(IsPressed());
        if (list) DrawPictureAt(list[0], 0, 0, kRasterCopyNonZero, *this, 1);
        hovering = 0;
    } else if (!hovering && over) {
        RestoreBackground();
        DrawPictureAt(IsPressed() ? hoverPicturePressed : hoverPicture, 0, 0, kRasterCopyNonZero, *this, 1);
        hovering = 1;
    }
    return 1;
}

// Sets the state and starts the change, but draws nothing; StepAnimation does that. Latching steps
// through framesA and releasing through framesB, while DrawFace goes by the pressed bit and takes
// framesB when latched.
void ToggleSpriteButton::SetButtonLatched(int on) {
    useB = on ? 0 : 1;
    frame = 0;
    if (on)
        flags |= kButtonPressed;
    else
        flags &= static_cast<uint8_t>(~kButtonPressed);
}

// ---- Shared ----------------------------------------------------------------------------------------

void DrawPictureAt(int32_t picture, int32_t x, int32_t y, int mode, Panel& panel, int flag) {
    DrawPicture(g_PackPictureCache, picture, x, y, mode, panel, flag);
}

// Regions of other kinds give null, and so does a null region.
SpriteButtonBase* AsSpriteButton(HitRegion* region) { return dynamic_cast<SpriteButtonBase*>(region); }

void ReleasePanelButtons(Widget& panel, SpriteButton** buttons, size_t count) {
    g_Display.ReleaseRegion(&panel.region);
    panel.heldDirty = Rect{};
    for (size_t i = 0; i < count; ++i) {
        if (!buttons[i]) continue;
        // Removed before it is deleted, so the panel does not keep a pointer to a dead child.
        // Clearing the place afterwards lets a second call skip it.
        panel.RemoveChild(buttons[i]);
        delete buttons[i];
        buttons[i] = nullptr;
    }
}
