// Dialog windows: widgets with a shown and two hidden positions that slide between them one step
// per tick, the parents' slides of their panels, the ticks that animate sprite buttons, the hit
// test that lets clicks on transparent pixels through, and the plain framed panel.
#pragma once

#include <cstdint>

#include "framework/widget.h"

// Slide states.
constexpr int32_t kSlideAtA = 0;
constexpr int32_t kSlideShown = 1;
constexpr int32_t kSlideAtB = 2;
constexpr int32_t kSlideMoving = 3;

// Where a dialog window stands hidden and shown, and how fast it slides.
struct DialogPositions {
    Point hiddenA;
    Point shown;
    Point hiddenB;
    int32_t stepA = 100;
    int32_t stepB = 100;
    int32_t raise = 0;
};

// All three positions at one place: a window that never slides.
DialogPositions FixedPositions(int32_t x, int32_t y);

class DialogWindow : public Widget {
public:
    DialogWindow() = default;

    // Widget::Create on the main window's screen with flags | 0x0800, then the positions.
    void Create(uint16_t number, uint16_t flags, int32_t x, int32_t y, int32_t w, int32_t h,
                const DialogPositions& positions, uint16_t order);
    void CreateInRect(uint16_t number, uint16_t flags, const Rect& rect, const DialogPositions& positions,
                      uint16_t order);

    // Slots after Paint.
    virtual void OnSlideDone(int32_t state) {}
    virtual void SlideIn(int raise);

    void SlideOut(int raise);
    void SlideAway(int raise);
    void StartSlide(Point from, Point to, int32_t stepLength, int32_t newState, int raise);
    // The tick of a dialog window: the child buttons' animation, then one step of a slide.
    void SlideStep(InputEvent& event);
    // The left-button slot: a click on a pixel of value 0 falls through to the windows below.
    int MaskedHitTest(InputEvent& event);

    void OnTick(InputEvent& event) override { SlideStep(event); }
    int OnLeftButton(InputEvent& event) override { return MaskedHitTest(event); }

    Point shownPos;
    Point hiddenA;
    Point hiddenB;
    int32_t slideState = kSlideAtB;
    Point step;
    uint32_t stepsLeft = 0;
    uint16_t savedOrder = 0;
    int32_t raiseWhileSliding = 0;
    int32_t stepA = 100;
    int32_t stepB = 100;
    int32_t targetState = kSlideAtB;

private:
    void FinishSlide();
};

// The dialog window behind a child region, or null.
DialogWindow* AsDialogWindow(HitRegion* region);

// A parent's sliding child panels (children whose IsSlidable is set).
int SlideInPanels(Widget& parent, int run, int wait);
int SlideOutPanels(Widget& parent, int run, int wait);
void RunPanelSlides(Widget& parent, int wait);
// One child panel of a parent giving way to another: the panel slides away and leaves the
// parent's children; the other joins them and slides in (each run to its end).
void SlidePanelOut(Widget& parent, DialogWindow* panel);
void SlidePanelIn(Widget& parent, DialogWindow* panel);
int IsAnyPanelSliding(Widget& parent);
// Shows or hides a window with its sliding panels; slides only when instant is 0 and the
// animation option is on.
void ShowWindowSliding(Widget& window, int instant);
void HideWindowSliding(Widget& window, int instant);
// For a window whose own Hide slides it out: the slide calls that Hide again, and then (sliding set)
// the window is hidden plainly and true comes back. Otherwise a shown window slides out and false
// comes back: the caller then releases its parts.
bool HideSlidingOnce(Widget& window, bool& sliding);
// The same for a window whose own Show slides it in: while its slide runs (sliding set) the window
// is shown plainly and true comes back; otherwise false, and the caller builds the window and runs
// SlideInOnce, which slides it in at once (the animation option aside) with sliding set.
bool ShowSlidingOnce(Widget& window, bool& sliding);
void SlideInOnce(Widget& window, bool& sliding);
// Takes a child out of its window, releases its image and deletes it.
void DeleteChildRegion(Widget& window, Widget*& child);
template <typename T>
void DeleteChildRegion(Widget& window, T*& child) {
    Widget* w = child;
    DeleteChildRegion(window, w);
    child = nullptr;
}

// Ticks over a window's children: widgets get their tick, sprite buttons step their animation
// and hover.
void AnimateChildButtons(Widget& window, InputEvent& event);
// AnimateChildButtons, then every child widget once more.
void TickChildren(Widget& window, InputEvent& event);
// Every child sprite button keeps the pixels under it (called after a window paints its
// background).
void SaveButtonBackgrounds(Widget& window);
// SaveButtonBackgrounds, then every such button draws its face again, so the buttons stand on top
// of what the paint drew.
void RedrawSpriteButtons(Widget& window);

// A plain widget that paints a framed background of its style (kind 0 paints nothing).
class FramedPanel : public Widget {
public:
    void Paint() override;
    // Creates the panel on the screen with flags 0xA080 and shows it; nothing when shown.
    void CreatePanelWindow(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, int32_t style, uint16_t number,
                           WindowId screen);

    int32_t frameKind = 0;
    int32_t frameStyle = 0;
    uint16_t idCopy = 0;
};
