// Scrolling a panel by copying its pixels, and raising a child window among its siblings.
#include "gamekit/panel_ops.h"

#include "framework/app.h"
#include "framework/screen.h"
#include "framework/widget.h"

void BlitPictureRect(Panel& panel, const Rect& rect, int32_t x, int32_t y) {
    // A panel that draws into the back buffer has nothing of its own to scroll.
    if (!panel.target || !panel.target->HasImage()) return;
    panel.MoveArea(rect.x, rect.y, rect.w, rect.h, x, y);
}

void BringPanelToFront(Widget& widget) {
    if (Widget* parent = widget.owner) parent->ReorderChild(&widget, 0);
    if (Screen* screen = g_App.FindScreen(widget.screenId))
        screen->RedrawWidgetArea(&widget, Rect{0, 0, widget.sharedGeom.w, widget.sharedGeom.h});
}
