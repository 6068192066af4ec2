// The large command buttons along the bottom of many screens, the mode button whose look follows a
// mode, and the bar behind them: small sliding windows that light up under the pointer and play a
// press animation before their command reaches the screen.
#pragma once

#include <cstdint>

#include "gamekit/dialog_window.h"

constexpr int32_t kScreenButtonCount = 23;
// The mode button's widget number and the command it delivers.
constexpr uint16_t kScreenModeButtonId = 187;
constexpr uint32_t kScreenModeCommand = 261;
constexpr uint16_t kScreenButtonBarId = 186;

// hoverState values.
constexpr int32_t kScreenButtonNormal = 0;
constexpr int32_t kScreenButtonHovered = 1;
constexpr int32_t kScreenButtonHeld = 2;   // held by the owner: no hover and no clicks

// The command id and the four pictures (normal, hovered, two press frames) of button `index`.
struct ScreenButtonLook {
    uint16_t id;
    int32_t normal, hovered, press1, press2;
};
const ScreenButtonLook& GetScreenButtonLook(int32_t index);

// What the bottom row's buttons share: an inactive button shows black and takes no input; an
// active one slides, lights up under the pointer and, clicked, plays its press, sounds and hands
// its command on to the screen.
class BottomRowButton : public DialogWindow {
public:
    // The face of a state (1 hovered, else normal) and the press animation.
    virtual void DrawFace(int32_t state) = 0;
    virtual void Animate() = 0;

    int IsSlidable() override { return (flags & kWidgetSlides) && active; }
    void OnNotify(InputEvent& event) override;
    void OnTick(InputEvent& event) override;
    void Paint() override;
    int OnLeftButton(InputEvent& event) override { return active ? MaskedHitTest(event) : 0; }
    int OnRightButton(InputEvent& event) override { return active ? Widget::OnRightButton(event) : 0; }
    int OnKey(InputEvent& event) override { return active ? Widget::OnKey(event) : 0; }
    int OnWheel(InputEvent& event) override { return active ? Widget::OnWheel(event) : 0; }

    int32_t hoverState = kScreenButtonNormal;
    int32_t active = 1;

protected:
    // The command a click delivers.
    virtual uint32_t Command() const = 0;
};

class ScreenButton : public BottomRowButton {
public:
    // Builds button `index` (0-22) at x; with slideIn it rises from below the screen.
    ScreenButton(int32_t index, int32_t x, int slideIn);
    void Create(int32_t index, int32_t x, int slideIn);

    void SetActive(int on);
    // A button waiting below the screen stands at once where it is shown.
    void Release();
    void DrawFace(int32_t state) override;
    void Animate() override;

    int32_t index = 0;

protected:
    uint32_t Command() const override;
};

class ScreenModeButton : public BottomRowButton {
public:
    ScreenModeButton(int32_t x, int32_t mode);
    void Create(int32_t x, int32_t mode);

    // Modes 0-2 show a look; 3 or more makes the button inactive.
    void SetMode(int32_t newMode);
    void DrawFace(int32_t state) override;
    void Animate() override;

    int32_t mode = 0;

protected:
    uint32_t Command() const override { return kScreenModeCommand; }
};

class ScreenButtonBar : public DialogWindow {
public:
    ScreenButtonBar();
    void Create();

    void OnNotify(InputEvent&) override {}
    void Paint() override;
};
