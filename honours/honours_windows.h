// What the trophy room and the cup cabinet share: a shelf screen under a see-through panel that
// names the place under the pointer and carries the screen buttons, and the small popups that open
// at the pointer, close with a click beside them or a right click, and are dragged by their face.
#pragma once

#include <cstdint>

#include "framework/geometry.h"
#include "framework/widget.h"
#include "gamekit/animated_button_panel.h"

class ScreenButton;
class SpriteButton;

namespace honours {

inline constexpr uint32_t kNoPlace = 0xFFFF;

// The panel over a shelf: its labels lie in `labelArea`, cleared to see-through.
class ShelfPanel : public Widget {
public:
    ~ShelfPanel() override;
    // Hides the panel and removes and deletes its buttons.
    void Close();
    // Names the place under the point, or clears the name when there is none.
    virtual void HoverAt(Point at) = 0;
    // Every tick looks at the pointer; the buttons move only while it rests on no place.
    void OnTick(InputEvent& event) override;
    void Paint() override;
    int OnRightButton(InputEvent& event) override { return CloseOnRightButton(event); }

    uint32_t hovered = kNoPlace;
    ScreenButton* closeButton = nullptr;
    ScreenButton* otherButton = nullptr;

protected:
    // Creates the 800 × 600 panel with the close button (and the button of `otherIndex` at
    // `otherX` when otherIndex is 0 or more) and shows it.
    void OpenPanel(const Rect& labels, int32_t otherIndex, int32_t otherX);
    void ClearLabels();

private:
    void FreeButtons();
    Rect labelArea_{0, 0, 0, 0};
};

// The screen that draws a shelf, with its panel over it.
class ShelfScreen : public Widget {
public:
    ~ShelfScreen() override;
    // Hides and deletes the panel, then hides the screen.
    void Close();

    ShelfPanel* panel = nullptr;

protected:
    // Creates and shows the 800 × 600 screen; the caller then opens its panel.
    void OpenScreen();
};

// A popup opened at the pointer.
class PointerPopup : public AnimatedButtonPanel {
public:
    ~PointerPopup() override;
    void Close();
    // A click beside the popup closes it; one on its face drags it.
    int OnLeftButton(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override { return CloseOnRightButton(event); }

    SpriteButton* closeButton = nullptr;
    SpriteButton* movieButton = nullptr;

protected:
    // Creates the popup of w × h at the pointer, moved up and left to stay on the screen, with its
    // close button at (closeX, closeY).
    void CreateAtPointer(uint16_t number, int32_t w, int32_t h, int32_t closeX, int32_t closeY);
};

}  // namespace honours
