// The panel of four sprite buttons.
#include "gamekit/sprite_button_panel.h"

#include "framework/display.h"
#include "framework/raster.h"

SpriteButtonPanel::~SpriteButtonPanel() { Release(); }

void SpriteButtonPanel::SetButton(int32_t index, SpriteButtonBase* button) {
    if (index < 0 || index >= kButtons) {
        delete button;
        return;
    }
    if (buttons_[index]) {
        // The old button leaves the child list before it is deleted; otherwise the panel would
        // still list a destroyed child.
        RemoveChild(buttons_[index]);
        delete buttons_[index];
    }
    buttons_[index] = button;
    if (button) AddChild(button);
}

SpriteButtonBase* SpriteButtonPanel::GetButton(int32_t index) const {
    return index >= 0 && index < kButtons ? buttons_[index] : nullptr;
}

void SpriteButtonPanel::Release() {
    g_Display.ReleaseRegion(&region);
    // Taken by reference so that the null lands in the array itself: when the destructor calls
    // Release again after an owner has already done so, it finds no button to delete twice.
    for (SpriteButtonBase*& b : buttons_) {
        if (!b) continue;
        RemoveChild(b);
        delete b;
        b = nullptr;
    }
}

void SpriteButtonPanel::Paint() {
    ScopedUpdateHold hold;
    Clear();
    if (background >= 0) DrawPictureAt(background, 0, 0, kRasterCopyNonZero, *this);
    // Has to follow the picture, since the buttons keep the pixels drawn so far.
    SaveButtonBackgrounds(*this);
}
