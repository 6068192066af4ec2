// Race slot codes: the 16-bit word that names one race of a horse's season (period, week, day,
// meeting type, race number and the horse's age), its second form the rest code, and the week
// arithmetic on codes.
//
//   bits 12-15 period (13 marks a rest code)   bits 10-11 week        bits 6-9 race number field
//   bit 5 day, or type 3 / type 4              bits 3-4 type field    bits 0-2 age - 2
#pragma once

#include <cstdint>

constexpr uint16_t kRaceCodeNone = 0xFFFF;
constexpr uint16_t kRestCodeBase = 0xD000;
constexpr uint32_t kRaceSlotCount = 4992;   // slot indexes 0-4991; 4992 for an invalid code

// ---- Tests ------------------------------------------------------------------------------------------
int IsRaceCodeEmpty(uint16_t code);
int IsRaceCodeSpecial(uint16_t code);
int IsRaceCodeSet(uint16_t code);
int IsOverseasRaceCode(uint16_t code);
int IsType3RaceCode(uint16_t code);
int IsType4RaceCode(uint16_t code);
int IsRegionalRaceCode(uint16_t code);
int IsOtherCircuitCode(uint16_t code);
int IsMainCircuitCode(uint16_t code);
int IsRaceCodeValid(uint16_t code);
int IsRaceCodeRacingAge(uint16_t code);
int IsSameRaceSlot(uint16_t a, uint16_t b);
// w = -1 stands for the current week of the year.
int IsRaceCodeBeforeWeek(uint16_t code, int32_t w);
int IsRaceCodeBeforeToday(uint16_t code);
int IsRaceCodeThisWeek(uint16_t code);

// ---- Field accessors (setters change the code in place and ignore values that do not fit) -------
uint32_t GetCodeAge(uint16_t code);
void SetCodeAge(uint16_t* code, uint32_t age);   // age 0 stores age 2; 1 and above 9 are ignored
uint32_t GetCodePeriod(uint16_t code);
void SetCodePeriod(uint16_t* code, uint32_t period);
uint32_t GetCodeWeek(uint16_t code);
void SetCodeWeek(uint16_t* code, uint32_t week);
// The code's week of the year, period x 4 + week (0-51 for a code of a real week).
uint32_t GetCodeWeekOfYear(uint16_t code);
uint32_t GetCodeDay(uint16_t code);
void SetCodeDay(uint16_t* code, uint32_t day);
uint32_t GetCodeRaceNumber(uint16_t code);
void SetCodeRaceNumberField(uint16_t* code, uint32_t field);
uint32_t GetCodeType(uint16_t code);
void SetCodeType(uint16_t* code, uint32_t type);
uint32_t GetCodeDayIndex(uint16_t code);
uint32_t GetCodeRegion(uint16_t code);
uint16_t StripCodeAge(uint16_t code);
uint32_t GetRestWeeks(uint16_t code);
void SetRestWeeks(uint16_t* code, uint32_t weeks);
void SetRestCodeMark(uint16_t* code);

// ---- Builders -----------------------------------------------------------------------------------------
uint16_t MakeRaceCode(uint32_t period, uint32_t week, uint32_t day, uint32_t type, uint32_t number,
                      uint32_t age);
uint16_t MakeRestCode(uint32_t weeks);
// The slot of the year a valid code names, 0-4991 (meeting types 0-2 first, then 3-4, then 5);
// 4992 for an invalid code.
uint32_t GetCodeSlotIndex(uint16_t code);

// ---- Date arithmetic ----------------------------------------------------------------------------------
uint32_t GetCodeTimeIndex(uint16_t code);
uint32_t GetWeeksFromDateToCode(uint32_t period, uint32_t week, uint16_t code);
uint32_t GetWeeksUntilCode(uint16_t code);
int32_t GetWeeksFromHorseDateToCode(uint32_t period, uint32_t week, uint32_t age, uint16_t code);
int32_t GetWeeksBetweenCodes(uint16_t a, uint16_t b);
