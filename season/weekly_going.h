// The week's weather and going of the nine weather regions, and the race-class changes due on
// fixed weeks of the year, including the end of the raced-newcomer class.
#pragma once

#include <cstdint>

inline constexpr uint32_t kWeatherRegions = 9;
inline constexpr uint32_t kRaceDays = 3;
inline constexpr uint32_t kWeatherSnow = 4;

// Weather, then the turf and dirt going, of every region and race day, drawn by calendar month.
void RollWeeklyGoing();
// The class changes of this week of the year, then the debut-block flags and the horses whose
// debut block has ended.
void SetWeeklyRaceConditions();
// The race slot code of the horse's first race, walking back from its last race through the
// stored results; an invalid code when it never raced.
uint16_t FindDebutRace(uint32_t horse);

// The weather 0-3 that a draw r (0-99) gives in a calendar month (0 January), and in an overseas
// region (6-8).
uint32_t WeatherOfMonthDraw(uint32_t month, uint32_t r);
uint32_t WeatherOfOverseasDraw(uint32_t region, uint32_t r);
// The going pair (first, second) for the day's weather and the previous day's; snow counts as 3.
void GetGoingPair(uint32_t weather, uint32_t previous, uint32_t* first, uint32_t* second);
// The debut-block flag of meeting type 0-2 as last computed.
bool IsDebutBlockEnded(uint32_t type);
