// The game date and the racing calendar: the counters in the game-state block, 52 weeks in 13
// four-week periods, calendar months and seasons, date arithmetic with year carries, and the small
// calendar and classification helpers built on them.
#pragma once

#include <cstdint>

#include "database/storage/game_state.h"

// ---- Counters -------------------------------------------------------------------------------------
// The date readers are inline: the entry and eligibility rules read today's date once per horse.
// Each is one read of the year word or one masked read of its bits in the first option word.
inline uint32_t GetYear() { return ReadU16(GetGameStateBlock() + game_state::kYearCounter); }
inline uint32_t GetYearMod10000() { return GetYear() % 10000; }
void SetYearCounter(uint32_t value);
uint32_t StepYearCounter();
inline uint32_t GetPeriod() { return ReadField(GetGameStateBlock(), game_state::kPeriod); }
void SetPeriodCounter(uint32_t period);
uint32_t StepPeriodCounter();
inline uint32_t GetWeekOfPeriod() { return ReadField(GetGameStateBlock(), game_state::kWeek); }
void SetWeekCounter(uint32_t week);
uint32_t StepWeekCounter();
inline uint32_t GetWeekPhase() { return ReadField(GetGameStateBlock(), game_state::kPhase); }
void SetWeekPhase(uint32_t phase);
uint32_t StepWeekPhase();
inline uint32_t GetWeekOfYear() { return GetPeriod() * 4 + GetWeekOfPeriod(); }
// Set when a game is loaded inside a running game: the command phase then leaves out the weekly
// turn once. Not saved.
int GetSkipWeeklyTurn();
void SetSkipWeeklyTurn(int flag);

// ---- Calendar conversions -------------------------------------------------------------------------
constexpr uint32_t kWeeksPerYear = 52;
uint32_t GetWeeksInMonth(uint32_t month);
// The largest day of a month counted from 0 (February allows 29 days); 28 for a bad month.
uint32_t GetLastDayOfMonth(uint32_t month);
void WeekToCalendar(uint32_t period, uint32_t week, uint32_t* month, uint32_t* weekInMonth);
void GetTodayCalendar(uint32_t* month, uint32_t* weekInMonth);
uint32_t GetCalendarMonth();
uint32_t GetCalendarWeek();
// Whether today is week `week` of calendar month `month`.
bool IsCalendarWeek(uint32_t month, uint32_t week);
// True from the second game year on; in the first year once the calendar is past (month, week).
bool IsDateReached(uint32_t month, uint32_t week);
uint32_t CalendarToWeekOfYear(uint32_t month, uint32_t weekInMonth);
void WeekOfYearToPeriod(uint32_t weekOfYear, uint32_t* period, uint32_t* week);
void CalendarToPeriod(uint32_t month, uint32_t weekInMonth, uint32_t* period, uint32_t* week);
// Moves (period, week) by n weeks; returns the signed year carry.
int32_t AddWeeksToDate(uint32_t period, uint32_t week, int32_t n, uint32_t* outPeriod,
                       uint32_t* outWeek);
int32_t AddWeeksToToday(int32_t n, uint32_t* outPeriod, uint32_t* outWeek);
void AddWeeksToCalendar(uint32_t month, uint32_t weekInMonth, int32_t n, uint32_t* outMonth,
                        uint32_t* outWeekInMonth);
void AddWeeksToTodayCalendar(int32_t n, uint32_t* outMonth, uint32_t* outWeekInMonth);
int IsLastWeekOfMonth();
// The first week of January, in every year and every phase of the week.
bool IsFirstWeekOfYear();
inline int IsDateBefore(int32_t p1, int32_t w1, int32_t p2, int32_t w2) {
    return (p1 < p2 || (p1 == p2 && w1 < w2)) ? 1 : 0;
}
inline int IsBeforeToday(int32_t period, int32_t week) {
    return IsDateBefore(period, week, static_cast<int32_t>(GetPeriod()),
                        static_cast<int32_t>(GetWeekOfPeriod()));
}
// 0 spring (months 2-4), 1 summer (5-7), 2 autumn (8-10), 3 winter (11, 0, 1).
uint32_t GetSeasonOfMonth(int32_t month);
uint32_t GetCurrentSeason();

// ---- Classification -------------------------------------------------------------------------------
uint32_t AffiliationToCountry(uint32_t location);
uint32_t CountryToArea(uint32_t country);
uint32_t AffiliationToArea(uint32_t location);
uint32_t RacecourseKindGroup(uint32_t kind);
int32_t RanchAreaToOriginCountry(int32_t area);
uint32_t GetDistanceCategoryOf(uint32_t distance, uint32_t rangeWidth);

// Whether a race slot code (of any age) names one of the fixed calendar slots the entry rules
// single out.
int IsFixedRaceSlotA(uint16_t code);
int IsTrialGatedSlotA(uint16_t code);
int IsFixedRaceSlotB(uint16_t code);
int IsFixedRaceSlotC(uint16_t code);
int IsTrialGatedSlotB(uint16_t code);
