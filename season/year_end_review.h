// The year-end review: the season's awards decided, shown on nine pages presented by the
// secretary, and rewarded.
#pragma once

#include <cstdint>

#include "gamekit/dialog_window.h"
#include "season/year_end_awards.h"

inline constexpr uint32_t kReviewPages = 9;

// The panel every page of the review is drawn on.
extern FramedPanel g_YearEndPanel;

// The base window with the review's background and the empty panel over it; closing hides both.
void OpenYearEndPanel();
void CloseYearEndPanel();

// The review of the closing year: the awards, their chronicle entries and title counts, the
// showing (not under automatic advance), then the rewards.
void RunYearEndReview();

// The y of the first line of a title card with 1-3 labels.
int32_t TitleCardFirstLine(uint32_t labels);
// Clears the panel and draws the page's title card.
void ShowAwardTitleCard(uint32_t page);
// Clears the panel and draws page 0-8 of the awards.
void ShowRankingPage(uint32_t page, const YearEndAwards& awards, const GradedRacePlacings& placings);
// Draws the comparison of the rival player owners and says its message; returns false (nothing
// drawn or said) when there are none.
bool ShowRivalOwnerComparison();
