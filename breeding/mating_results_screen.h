// The mating results screen: the player's covered broodmares of the month end, best valued first,
// with their ages, their mates and whether each is in foal, ten rows at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/widget.h"
#include "gamekit/animated_button_panel.h"

class ScreenButton;
class VScrollBar;

constexpr uint16_t kMatingScreenId = 240;
constexpr int32_t kMatingScreenRows = 10;

class MatingScreen : public ChildTickingPanel {
public:
    // The first `count` mares of the list, sorted by value, highest first.
    MatingScreen(uint32_t count, const uint16_t* mares);
    ~MatingScreen() override;

    // Builds the window, its scroll bar (more than ten rows) and close button, and shows it.
    void Build();
    void Hide() override;
    void OnNotify(InputEvent& event) override;
    void Paint() override;
    int OnRightButton(InputEvent& event) override;
    int OnWheel(InputEvent& event) override;

    // The rows from the top the scroll bar shows (0 without a bar).
    void DrawRows();
    uint32_t TopRow() const;

    uint32_t count = 0;
    ScreenButton* closeButton = nullptr;
    std::vector<uint16_t> rows;
    VScrollBar* scrollBar = nullptr;
    // The pixels under the rows, put back before the rows are drawn anew (only with a scroll bar).
    std::unique_ptr<uint16_t[]> background;
    int32_t originX = 180;
    int32_t originY = 158;

private:
    void FreeParts();
    bool sliding_ = false;
};

// Shows the screen over the mares (ended by 2310) until the player closes it.
void ShowMatingScreen(uint16_t* mares);
