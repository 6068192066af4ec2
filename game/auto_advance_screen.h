// The automatic-advance progress screen: while weeks run unattended it stands in for the main
// screen, with the date the run ends and a card for each of the player's racehorses of one age
// group showing its last four weeks' places.
#pragma once

#include <cstdint>

#include "framework/geometry.h"
#include "framework/widget.h"
#include "gamekit/animated_button_panel.h"

constexpr uint16_t kAutoAdvanceScreenId = 3840;
constexpr uint32_t kNoRaceValue = 18;
constexpr int32_t kCardRows = 3;
constexpr int32_t kCardsPerRow = 6;

// The first age (2 or 5) of the group shown in a week of the year, from the numbers of the player's
// horses aged 5-7 and 2-4: the groups take turns week by week when both have horses.
uint32_t ChooseAutoAdvanceAgeGroup(uint32_t weekOfYear, uint32_t olderCount, uint32_t youngerCount);
// The places (0 = first, 18 = no race) of a horse's races in the four weeks before this one (view
// 0) or in this week and the three before it (view 1); value k is the race k (+ 1 in view 0) weeks
// ago.
void GetRecentPlaces(uint32_t horse, int view, uint32_t places[4]);
// Where the icon of result k of card (row, column) stands.
Point ResultIconPosition(int32_t row, int32_t column, int32_t k);

class AutoAdvanceScreen : public ChildTickingPanel {
public:
    void Show() override;
    void Hide() override;
    void Paint() override;

    // Places the group's horses on the cards and draws them; `mode` picks the status pictures and
    // `view` the weeks the results come from.
    void Refresh(int mode, int view);
    void DrawStatus(int mode, int step);

    uint32_t firstAge = 2;
    uint32_t rowCount[kCardRows] = {};
    uint32_t rowHorses[kCardRows][kCardsPerRow] = {};
};

extern AutoAdvanceScreen g_AutoAdvanceScreen;
