// The completion-rate popup of the trophy room: two bars with the share of the season's grade-one
// races and of its other graded races the player has won, and the buttons of their result lists.
#pragma once

#include <cstdint>

#include "framework/geometry.h"
#include "framework/widget.h"
#include "gamekit/animated_button_panel.h"

class SpriteButton;

inline constexpr uint32_t kRatesCloseCommand = 1792;
inline constexpr uint32_t kRatesGradeOneCommand = 1795;
inline constexpr uint32_t kRatesGradedCommand = 1796;
inline constexpr int32_t kRateBarWidth = 200;
inline constexpr int32_t kRateBarHeight = 24;

// Where the popup opens: where the player last dragged it in this run, at first (212, 172).
Point GetRatesPopupPosition();
void SetRatesPopupPosition(Point at);

// A rate's bar length (rate × 2 pixels) and the left edge of its figure (8 pixels further left at
// 100, which has a third digit).
int32_t RateBarLength(uint32_t rate);
int32_t RateTextLeft(uint32_t rate);

class CompletionRatePopup : public AnimatedButtonPanel {
public:
    ~CompletionRatePopup() override;
    void Open(uint32_t gradeOne, uint32_t graded);
    void Close();
    void OnNotify(InputEvent& event) override;
    void Paint() override;
    int OnRightButton(InputEvent& event) override { return CloseOnRightButton(event); }

    uint32_t gradeOneRate = 0;
    uint32_t gradedRate = 0;
    SpriteButton* closeButton = nullptr;
    SpriteButton* gradeOneButton = nullptr;
    SpriteButton* gradedButton = nullptr;
    // The two bars' pixels, 200 × 24 each; null when the work heap had no room (no bar is drawn).
    uint16_t* strips[2] = {nullptr, nullptr};

private:
    void RenderStrips();
    void FreeParts();
};

void RunCompletionRatePopup(uint32_t gradeOne, uint32_t graded);
