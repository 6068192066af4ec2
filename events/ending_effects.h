// The panel effects the endings are made of (wipe, fade, cross fade, slide) and the tick-count wait
// they are timed by, with a step observer for tests and headless runs.
#pragma once

#include <cstdint>
#include <functional>

#include "framework/widget.h"

// One panel of an ending: a window of its own on the main window, named for the effect log.
class EndingPanel : public Widget {
public:
    // Created at the rectangle, not shown; its image starts all zero.
    EndingPanel(const char* name, int32_t index, const Rect& rect);
    const char* name;
    int32_t index;
};

enum class EndingEffect { kWipe, kFadeIn, kFadeOut, kCrossFade, kSlide };

// One step of an effect as it is drawn: step 0 is the effect's start. For a cross fade and a slide
// the panel is the incoming one; `level` is the blend level the step gave it (0 for a wipe).
struct EndingEffectStep {
    EndingEffect effect;
    const EndingPanel* panel;
    int32_t step;
    uint32_t tick;
    int32_t level;
};

// Called after every effect step has been drawn, before its wait; an empty function stops it.
void SetEndingEffectObserver(std::function<void(const EndingEffectStep&)> observer);

// The blend levels of the fades, in table order: a fade-in walks it backwards, a fade-out forwards.
inline constexpr int32_t kEndingBlendTable[9] = {3, 4, 5, 6, 1, 7, 8, 9, 10};
// The cells of a 4 x 4 block as (row, column), in the order a wipe clears them.
inline constexpr int32_t kEndingWipeOrder[16][2] = {{1, 1}, {3, 3}, {0, 2}, {3, 1}, {0, 3}, {0, 0}, {2, 2}, {2, 0},
                                                    {1, 3}, {3, 0}, {0, 1}, {2, 3}, {1, 0}, {3, 2}, {1, 2}, {2, 1}};

// The tick count in milliseconds.
uint32_t GetTickCount();
// Pumps window messages until the tick count reaches `tick`; a tick already passed returns at once.
void WaitUntilTick(uint32_t tick);

// Sets the panel's composition mode (0-7).
void SetPanelMode(Widget& panel, int mode);
// Shows the panel when it is not shown.
void MarkPanelShown(Widget& panel);
// Takes the panel off the screen but keeps its image, so it can be shown again as it was.
void MarkPanelHidden(Widget& panel);
// Composes the panel's area on the screen again.
void RedrawPanel(Widget& panel);

// The effects; a step unit u is u x 5 ms per step, counted from each step's start.
// Mode 4, then 16 steps each clearing one cell of every 4 x 4 block: the panel ends transparent.
void WipePanel(EndingPanel& panel, uint32_t unit);
// Mode 5 and nine blend levels; a fade-in shows the panel on its first step.
void FadePanel(EndingPanel& panel, bool fadeIn, uint32_t unit);
// The incoming panel in mode 5 over nine steps while the outgoing one goes the other way.
void CrossFadePanels(EndingPanel& incoming, EndingPanel& outgoing, uint32_t unit);
// Eighteen steps moving a and b by (dx, 0) in mode 6 while b blends in and a (with c, in mode 5,
// when given) blends out; b is shown on the first step.
void SlideCrossFade(EndingPanel& a, EndingPanel& b, int32_t dx, uint32_t unit, EndingPanel* c = nullptr);
