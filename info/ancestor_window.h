// The record window of a registry ancestor, opened by a click on its name in a pedigree: its name,
// coat, country of birth, record, notable wins and picture, over the current screen, until its
// close button or a right click.
#pragma once

#include <cstdint>

#include "framework/widget.h"
#include "gamekit/animated_button_panel.h"

class SpriteButton;

constexpr uint16_t kAncestorWindowId = 230;
constexpr uint32_t kAncestorCloseCommand = 186;

class AncestorInfoWindow : public AnimatedButtonPanel {
public:
    ~AncestorInfoWindow() override;

    // Stores the id; creates and shows the window (at once, no slide) unless it is shown.
    void Build(uint32_t registry);
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void Paint() override;
    // Every left click is taken; a right click ends the window; keys do nothing.
    int OnLeftButton(InputEvent& event) override;
    int OnRightButton(InputEvent& event) override { return CloseOnRightButton(event); }
    int OnKey(InputEvent&) override { return 1; }

    uint32_t registry = 20000;
    SpriteButton* close = nullptr;
};

// Builds the window of the registry horse, runs it and takes it down.
void ShowAncestorInfo(uint32_t registry);
