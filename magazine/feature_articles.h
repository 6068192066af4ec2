// The seasonal feature articles of the features page: each week's builder draws the article the
// week's list feature chose, from its record, and returns the article's height.
#pragma once

#include <cstdint>

// The current week's article at `top`; 0 when the week has none (or is outside 0-51).
int32_t BuildWeekFeatureArticle(uint32_t week, int32_t top);

// Derived values the articles put into their texts.
uint16_t FeatureNextRace(uint32_t horse);   // race index of the planned race, 0xFFFF none
uint16_t FeatureMainWin(uint32_t horse);    // race index of the first graded win, 0xFFFF none
