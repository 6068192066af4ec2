// The owner window's content panels: the name, the record, the silks with the crown names, the
// reputation with its stars, and the profile page with its icon rows, two pie charts, trainers and
// preference words. The owner picker and the owner visit show some of them by themselves.
#pragma once

#include <cstdint>

#include "info/info_panels.h"

// ---- The basic page -----------------------------------------------------------------------------------
// The display name in the large font and the sex badge; slides down from above.
class OwnerNamePanel : public InfoPanel {
public:
    explicit OwnerNamePanel(uint32_t owner);
    void Paint() override;
};
// Earnings, wins, graded wins, the ranch (dashes without one) and, under an alias, the real name.
class OwnerRecordPanel : public InfoPanel {
public:
    explicit OwnerRecordPanel(uint32_t owner);
    void Paint() override;
};
// The silks, and the registered owner's two texts or the two crown names with valid words.
class OwnerSilksPanel : public InfoPanel {
public:
    explicit OwnerSilksPanel(uint32_t owner);
    void Paint() override;
};
// The reputation as a number and one star per full 2,500 points.
class OwnerScorePanel : public InfoPanel {
public:
    explicit OwnerScorePanel(uint32_t owner);
    void Paint() override;
};

// The stars of a reputation (at most 50,000): one per full 2,500 points, at most 20.
int32_t CountReputationStars(uint32_t reputation);
void DrawReputationStars(Panel& panel, int32_t x, int32_t y, uint32_t reputation);

// ---- The profile page ----------------------------------------------------------------------------------
// The two pie charts side by side in one work block: chart A (parameters 10-14) in the upper and
// chart B (parameters 1-4) in the lower 144 x 144 square.
constexpr int32_t kOwnerPieSide = 144;
constexpr uint32_t kOwnerPieBlockBytes = kOwnerPieSide * kOwnerPieSide * 2 * 2;

// The favourite coat of settings 1-4: the name of the one setting at 2, else "" (none or several).
const char* GetFavouriteCoatName(uint32_t owner);
// Draws both charts of the owner into `pixels` (144 x 288, rows from the top), cleared first;
// each pixel of a chart stays inside its own square.
void DrawOwnerPieCharts(uint32_t owner, uint16_t* pixels);

// The 696 x 528 profile page, sliding in from the left.
class OwnerProfilePanel : public InfoPanel {
public:
    explicit OwnerProfilePanel(uint32_t owner);
    void Paint() override;

    // The parts of the paint, in their order.
    void DrawParameterRows();
    void DrawIconRow(int32_t x, int32_t y, uint32_t count);
    void DrawPieCharts();
    void DrawTexts();
};
