// The clickable controls that screens place in their windows: plain, picture, repeat, latching,
// text and sprite buttons, and the bevel and caption drawing that text buttons share with screens.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/memory.h"
#include "framework/widget.h"

// Colours and codes of the buttons.
constexpr uint16_t kBevelDark = 0x1979;
constexpr uint16_t kBevelLight = 0x7FFF;
constexpr uint16_t kCaptionShade = 0x0421;
// The code an event carries after a repeat press (a repeat button, a scroll arrow or track) ends.
constexpr uint32_t kScrollReleaseCode = 57359;

// Button state bits.
constexpr uint8_t kButtonPressed = 0x01;
constexpr uint8_t kButtonShown = 0x02;
constexpr uint8_t kButtonHoverByImage = 0x20;
constexpr uint8_t kButtonHoverByPicture = 0x40;
constexpr uint8_t kButtonLatchAtEnd = 0x80;
constexpr uint8_t kButtonSpriteFlags = kButtonHoverByImage | kButtonHoverByPicture | kButtonLatchAtEnd;

// Frame list entries: -2 in the first place means no resting face, -1 ends the list.
constexpr int32_t kNoRestingFace = -2;
constexpr int32_t kFrameListEnd = -1;

// A drawable part joined to a clickable part; it draws into its owner's image and its 12-bit id
// is the command code the owner receives.
class Button : public Panel, public HitRegion {
public:
    Button(uint16_t id, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t order);
    Button(uint16_t id, const Rect& rect, uint16_t order);

    // Slot after DrawChar: the face in the given state (the plain button draws nothing).
    virtual void DrawFace(int pressed) {}

    void SetOwner(Widget* newOwner) override;
    int OnLeftButton(InputEvent& event) override { return TrackButton(event); }
    int OnKey(InputEvent&) override { return 0; }
    void Redraw() override { DrawFace(flags & kButtonPressed); }
    int IsPressed() override { return flags & kButtonPressed; }
    void ShowPressed(int pressed) override;

    bool IsShown() const { return (flags & kButtonShown) != 0; }
    // The button's rectangle on the window (its owners' places added).
    Rect GetScreenRect() const;
    // 1 when a window above the button's top-level window overlaps the button.
    int IsCovered();
    // Press tracking that refuses a disabled, hidden or covered button.
    int TrackButtonIfUncovered(InputEvent& event, int enabled);

    uint8_t flags = 0;
};

// A face picture per state; drawn transparent (mode 4) or copied.
class PictureButton : public Button {
public:
    PictureButton(uint16_t id, const Rect& rect, int32_t normalPicture, int32_t pressedPicture, uint16_t order,
                  int32_t disabledPicture = -1, int transparent = 0);

    void DrawFace(int pressed) override;
    int OnLeftButton(InputEvent& event) override { return TrackButtonIfUncovered(event, enabled); }
    void SetEnabled(int on) { enabled = on ? 1 : 0; }

    int32_t normalPicture = -1;
    int32_t pressedPicture = -1;
    int32_t disabledPicture = -1;
    int32_t transparent = 0;
    int32_t enabled = 1;
};

// A picture button with a fourth picture under the pointer; its owner redraws it on each tick.
class HoverPictureButton : public PictureButton {
public:
    HoverPictureButton(uint16_t id, const Rect& rect, int32_t normalPicture, int32_t pressedPicture,
                       int32_t hoverPicture, uint16_t order, int32_t disabledPicture = -1, int transparent = 0);
    // 0 at once when hidden or without a hover picture.
    int DrawState(int pressed, int checkHover);

    int32_t hoverPicture = -1;
};

// Fires its command again and again while it is held.
class RepeatButton : public PictureButton {
public:
    RepeatButton(uint16_t id, const Rect& rect, int32_t normalPicture, int32_t pressedPicture, uint16_t order,
                 int32_t disabledPicture = -1, int transparent = 0);
    int OnLeftButton(InputEvent& event) override { return TrackRepeatButton(event); }
    int TrackRepeatButton(InputEvent& event);

    uint16_t repeatCount = 0;
    uint32_t repeatInterval = 50;
};

// A button of a row of which one stays chosen: it stays pressed after a click until its owner
// releases it (ReleaseLatch) when another one of the row is chosen.
class LatchingPictureButton : public PictureButton {
public:
    using PictureButton::PictureButton;
    int OnLeftButton(InputEvent& event) override { return TrackRowButton(event); }
    int TrackRowButton(InputEvent& event);
    void ReleaseLatch();
};

// A caption in a bevelled frame.
class TextButton : public Button {
public:
    TextButton(uint16_t id, const Rect& rect, const char* caption, uint16_t order, uint32_t fill = 0x5AD6);

    void DrawFace(int pressed) override;
    void SetCaption(const char* text) { caption = text; }
    int OnLeftButton(InputEvent& event) override { return TrackButtonIfUncovered(event, enabled); }
    void SetEnabled(int on) { enabled = on ? 1 : 0; }

    const char* caption = nullptr;   // not copied
    uint32_t fillColour = 0x10000;
    uint32_t textColour = kCaptionShade;   // high half, when not 0: the colour while pressed
    int32_t enabled = 1;
};

// An image button animated by its window's ticks, with the owner's pixels under it kept so that
// frames can be changed without repainting the window, and a hit test on its opaque pixels.
class SpriteButtonBase : public Button {
public:
    SpriteButtonBase(uint16_t id, const Rect& rect, const Rect& hitRect, uint16_t order, int clickSound);

    virtual const int32_t* GetFrames() = 0;
    virtual const int32_t* GetFramesFor(int pressed) = 0;
    // The tick's hover steps of the two kinds (flag 0x20 and flag 0x40).
    virtual int HoverByImage() { return 0; }
    virtual int HoverByPicture() { return 0; }

    void DrawFace(int pressed) override;
    int HitTestMask(InputEvent& event);
    void SaveBackground();
    void StepAnimation();
    void PlayButtonAnimation();
    void Start() { frame = 0; }

    Rect hitRect;
    int32_t frame = -1;
    HeapBlock background;
    int32_t clickSound = 0;

protected:
    void RestoreBackground();
    // The owner's pixel under a point of the owner (a point outside its image tests (0, 0)).
    uint16_t OwnerPixelAt(Point p) const;
    // The pointer in the owner's coordinates, and whether it lies on an opaque pixel of the button.
    bool IsPointerOver();
};

class SpriteButton : public SpriteButtonBase {
public:
    SpriteButton(uint16_t id, const Rect& rect, const Rect& hitRect, uint16_t order, int clickSound,
                 const int32_t* frames, int32_t hoverPicture = -1, uint8_t extraFlags = 0);

    const int32_t* GetFrames() override { return frames; }
    const int32_t* GetFramesFor(int) override { return frames; }
    int OnLeftButton(InputEvent& event) override;
    int HoverByImage() override;

    const int32_t* frames = nullptr;
    int32_t hoverPicture = -1;
    int32_t hovering = 0;
};

// Two animations and a latched state: list A while released, list B while latched.
class ToggleSpriteButton : public SpriteButtonBase {
public:
    ToggleSpriteButton(uint16_t id, const Rect& rect, const Rect& hitRect, uint16_t order, int clickSound,
                       const int32_t* framesA, const int32_t* framesB, int32_t hoverPicture,
                       int32_t hoverPicturePressed);

    const int32_t* GetFrames() override { return useB ? framesB : framesA; }
    const int32_t* GetFramesFor(int pressed) override { return pressed ? framesB : framesA; }
    int OnLeftButton(InputEvent& event) override { return HitTestMask(event) ? 1 : 0; }
    int HoverByPicture() override;
    void SetButtonLatched(int on);

    const int32_t* framesA = nullptr;
    const int32_t* framesB = nullptr;
    int32_t hoverPicture = -1;
    int32_t hoverPicturePressed = -1;
    int32_t hovering = 0;
    int32_t useB = 0;
};

// Draws a picture of the pack picture cache into a panel (every control draws through this).
void DrawPictureAt(int32_t picture, int32_t x, int32_t y, int mode, Panel& panel, int flag = 1);
// Plays the click sound first when flag is set; 0 at once when it is not.
int TrackButtonWithSound(PictureButton& button, InputEvent& event, int flag);

void DrawBevelFrame(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t fill, int pressed);
void DrawCentredCaption(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, const char* caption, int pressed,
                        uint32_t colour);
void DrawTextButton(Panel& panel, int32_t x, int32_t y, int32_t w, int32_t h, const char* caption, uint32_t fill,
                    int pressed, uint32_t colour);

// The sprite button behind a child region, or null.
SpriteButtonBase* AsSpriteButton(HitRegion* region);

// Releases a panel's image (nothing held to repaint), then removes and deletes its sprite buttons
// and clears their places.
void ReleasePanelButtons(Widget& panel, SpriteButton** buttons, size_t count);
template <size_t N>
void ReleasePanelButtons(Widget& panel, SpriteButton* (&buttons)[N]) {
    ReleasePanelButtons(panel, buttons, N);
}
