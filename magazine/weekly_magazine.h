// The weekly magazine and the news of the week that the main screen's news panel shows.
#pragma once

#include <cstdint>

#include "magazine/magazine_window.h"   // RunMagazine

constexpr int32_t kNewsLineCount = 9;
constexpr int32_t kNewsLineBytes = 55;

// Fills the news lines of the week from line 0 on; returns how many it wrote (0-9).
int32_t BuildWeeklyNewsLines(char lines[kNewsLineCount][kNewsLineBytes]);
