// The weekly magazine and the news of the week that the main screen's news panel shows.
#pragma once

#include <cstdint>

#include "magazine/magazine_window.h"   // RunMagazine

constexpr int32_t kNewsLineCount = 9;
constexpr int32_t kNewsLineBytes = 55;

// What a news line was made of: its message and the register 0 it was written with.
struct NewsLineSource {
    int32_t message;
    int32_t value;
};

// Fills the news lines of the week from line 0 on and returns how many it wrote: 3 in the first
// week of the year, else 2-9. Each line is the message's text cut between characters at 54 bytes;
// `sources`, when given, receives what each line was made of.
int32_t BuildWeeklyNewsLines(char lines[kNewsLineCount][kNewsLineBytes], NewsLineSource* sources = nullptr);

// The news message of a race of last week and of this week; every race has one.
int32_t GetLastWeekRaceNews(uint16_t code);
int32_t GetThisWeekRaceNews(uint16_t code);
// The weeks of the year (1-52) with a seasonal notice line.
bool HasWeekNotice(uint32_t week);
