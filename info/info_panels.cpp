// The slide-in panel base of the information windows.
#include "info/info_panels.h"

#include <cstdlib>

#include "framework/display.h"

// ---- The slide-in panel ----------------------------------------------------------------------------

void InfoPanel::CreatePanel(uint16_t windowId, const Rect& shown, Point from) {
    DialogPositions p;
    p.hiddenA = from;
    p.shown = Point{shown.x, shown.y};
    p.hiddenB = from;
    const int32_t distance = from.x != shown.x ? std::abs(from.x - shown.x) : std::abs(from.y - shown.y);
    p.stepA = p.stepB = distance / 4;
    DialogWindow::Create(windowId, 0x8080, from.x, from.y, shown.w, shown.h, p, 0);
}

void InfoPanel::SetId(uint32_t newId) {
    entityId = newId;
    // A panel has an image only once created; the pickers set ids on panels not yet shown too.
    if (HasImage()) Redraw();
}

void InfoPanel::SetIdIfChanged(uint32_t newId) {
    if (newId != entityId) SetId(newId);
}
