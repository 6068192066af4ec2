// The latching button switches of the information windows.
#include "info/switch_panel.h"

#include "framework/display.h"
#include "framework/raster.h"
#include "gamekit/buttons.h"
#include "info/info_window.h"
#include "media/picture_cache.h"

// Builds a panel of up to three toggle buttons with one held down, and keeps it so as the player
// clicks. Latch does the work for the constructor, Select and OnNotify: it presses the chosen
// button and lets the others up. The constructor and Select also set frame to -1, which skips the
// animation a click shows. The panel owns its buttons; Close deletes them, and the destructor runs
// it too.
LatchingSwitchPanel::LatchingSwitchPanel(uint16_t windowId, int32_t platePicture, const SwitchButtonLook* looks,
                                         int32_t n, int32_t latched)
    : count(n < kMaxSwitchButtons ? n : kMaxSwitchButtons), plate(platePicture) {
    DialogPositions p;
    p.hiddenA = p.hiddenB = Point{800, 287};
    p.shown = Point{696, 287};
    p.stepA = p.stepB = (800 - 696) / 4;
    DialogWindow::Create(windowId, 0x8080, 800, 287, 104, 216, p, 0);
    for (int32_t i = 0; i < count; ++i) {
        const SwitchButtonLook& l = looks[i];
        buttons[i] = new ToggleSpriteButton(l.command, Rect{l.at.x, l.at.y, 64, 56}, Rect{0, 0, 64, 56}, 0xFFFF, 1,
                                            l.down, l.up, l.hover, l.hoverDown);
        AddChild(buttons[i]);
    }
    Latch(latched);
    for (int32_t i = 0; i < count; ++i) buttons[i]->frame = -1;   // held at once, without the animation
}

LatchingSwitchPanel::~LatchingSwitchPanel() { Close(); }

void LatchingSwitchPanel::Close() {
    // A count of zero marks the panel as closed, so the destructor's call after an explicit Close
    // does nothing.
    if (count == 0) return;
    g_Display.ReleaseRegion(&region);
    heldDirty = Rect{};
    for (int32_t i = 0; i < count; ++i) {
        if (!buttons[i]) continue;
        RemoveChild(buttons[i]);
        delete buttons[i];
        buttons[i] = nullptr;
    }
    count = 0;
}

void LatchingSwitchPanel::Latch(int32_t which) {
    for (int32_t i = 0; i < count; ++i) {
        if (!buttons[i]) continue;
        const bool down = i == which;
        // Buttons already in the wanted state are left as they are; SetButtonLatched is called
        // just on a change.
        if ((buttons[i]->IsPressed() != 0) != down) buttons[i]->SetButtonLatched(down ? 1 : 0);
    }
}

void LatchingSwitchPanel::Select(int32_t which) {
    Latch(which);
    for (int32_t i = 0; i < count; ++i)
        if (buttons[i]) buttons[i]->frame = -1;
    if (HasImage()) Redraw();
}

void LatchingSwitchPanel::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    for (int32_t i = 0; i < count; ++i)
        if (buttons[i] && event.code == buttons[i]->id) Latch(i);
}

void LatchingSwitchPanel::Paint() {
    ScopedUpdateHold hold;
    DrawPicture(g_PackPictureCache, plate, 0, 0, kRasterCopy, *this, 1);
    SaveButtonBackgrounds(*this);
}
