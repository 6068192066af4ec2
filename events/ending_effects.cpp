// The panel effects of the endings and their tick-count timing.
#include "events/ending_effects.h"

#include <utility>

#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "platform/platform.h"

namespace {

std::function<void(const EndingEffectStep&)> g_Observer;

uint32_t StepTime(uint32_t unit) { return unit * 5; }

void Observe(EndingEffect effect, const EndingPanel& panel, int32_t step, uint32_t tick, int32_t level) {
    if (g_Observer) g_Observer(EndingEffectStep{effect, &panel, step, tick, level});
}

// Every pixel of the panel whose row and column modulo 4 are the cell's becomes 0. Rows count from
// the panel's top, whichever way its image runs.
void ClearWipeCell(Widget& panel, int32_t row, int32_t column) {
    DisplayRegion& r = panel.region;
    if (!r.pixels) return;
    // Written by address: the display must compose the panel again at its next repaint.
    Display::NoteImageWrite(r);
    for (int32_t y = row; y < r.imageH; y += 4)
        for (int32_t x = column; x < r.imageW; x += 4) *ImagePixel(r.pixels, r.imageW, r.imageH, r.rowDirection, x, y) = 0;
}

}  // namespace

EndingPanel::EndingPanel(const char* panelName, int32_t panelIndex, const Rect& rect)
    : name(panelName), index(panelIndex) {
    Create(g_MainWindowId, 0x700, 0, rect.x, rect.y, rect.w, rect.h, 0);
}

void SetEndingEffectObserver(std::function<void(const EndingEffectStep&)> observer) { g_Observer = std::move(observer); }

uint32_t GetTickCount() { return static_cast<uint32_t>(plat::Get().clock->NowMs()); }

void WaitUntilTick(uint32_t tick) {
    // Compared as a difference, so the count wrapping past 2^32 ms does not end a wait early.
    while (static_cast<int32_t>(tick - GetTickCount()) > 0) {
        if (!g_App.PumpMessages()) plat::Get().clock->Idle();
    }
}

void SetPanelMode(Widget& panel, int mode) {
    panel.flags = static_cast<uint16_t>((panel.flags & ~kWidgetModeMask) | WidgetModeFlags(mode));
}

void MarkPanelShown(Widget& panel) {
    if (!(panel.flags & kWidgetShown)) panel.Show();
}

void MarkPanelHidden(Widget& panel) {
    if (!(panel.flags & kWidgetShown)) return;
    // Not shown first, so the repaint of its area leaves it out; the image stays with the display.
    panel.flags = static_cast<uint16_t>(panel.flags & ~kWidgetShown);
    g_App.RemoveWidget(panel.screenId, &panel);
}

void RedrawPanel(Widget& panel) { panel.RepaintRect(Rect{0, 0, panel.sharedGeom.w, panel.sharedGeom.h}); }

void WipePanel(EndingPanel& panel, uint32_t unit) {
    SetPanelMode(panel, kRasterCopyNonZero);
    for (int32_t step = 0; step < 16; ++step) {
        const uint32_t start = GetTickCount();
        ClearWipeCell(panel, kEndingWipeOrder[step][0], kEndingWipeOrder[step][1]);
        RedrawPanel(panel);
        Observe(EndingEffect::kWipe, panel, step, start, 0);
        WaitUntilTick(start + StepTime(unit));
    }
}

void FadePanel(EndingPanel& panel, bool fadeIn, uint32_t unit) {
    SetPanelMode(panel, kRasterBlend);
    for (int32_t step = 0; step < 9; ++step) {
        const uint32_t start = GetTickCount();
        panel.blendLevel = kEndingBlendTable[fadeIn ? 8 - step : step];
        if (fadeIn && step == 0) MarkPanelShown(panel);
        RedrawPanel(panel);
        Observe(fadeIn ? EndingEffect::kFadeIn : EndingEffect::kFadeOut, panel, step, start, panel.blendLevel);
        WaitUntilTick(start + StepTime(unit));
    }
}

void CrossFadePanels(EndingPanel& incoming, EndingPanel& outgoing, uint32_t unit) {
    SetPanelMode(incoming, kRasterBlend);
    for (int32_t step = 0; step < 9; ++step) {
        const uint32_t start = GetTickCount();
        outgoing.blendLevel = kEndingBlendTable[step];
        incoming.blendLevel = kEndingBlendTable[8 - step];
        g_Display.HoldUpdates(0);
        if (step == 0) MarkPanelShown(incoming);
        RedrawPanel(outgoing);
        RedrawPanel(incoming);
        g_Display.HoldUpdates(1);
        Observe(EndingEffect::kCrossFade, incoming, step, start, incoming.blendLevel);
        WaitUntilTick(start + StepTime(unit));
    }
}

void SlideCrossFade(EndingPanel& a, EndingPanel& b, int32_t dx, uint32_t unit, EndingPanel* c) {
    if (c) SetPanelMode(*c, kRasterBlend);
    SetPanelMode(a, kRasterBlendNonZero);
    SetPanelMode(b, kRasterBlendNonZero);
    int32_t p = 0, q = 8;
    for (int32_t step = 0; step < 18; ++step) {
        const uint32_t start = GetTickCount();
        if (c) c->blendLevel = kEndingBlendTable[p];
        a.blendLevel = kEndingBlendTable[p];
        b.blendLevel = kEndingBlendTable[q];
        // One picture a step: the fading page and both strips at their new places together.
        g_Display.HoldUpdates(0);
        if (step == 0) MarkPanelShown(b);
        if (c) RedrawPanel(*c);
        a.MoveBy(Point{dx, 0});
        b.MoveBy(Point{dx, 0});
        g_Display.HoldUpdates(1);
        Observe(EndingEffect::kSlide, b, step, start, b.blendLevel);
        WaitUntilTick(start + StepTime(unit));
        if (step >= 2 && step <= 16 && step % 2 == 0) {
            ++p;
            --q;
        }
    }
}
