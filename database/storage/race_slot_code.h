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

// The small readers below are called for every horse of the weekly scans, so they are defined
// here to be inlined at each call: each is a few shifts and masks of the code.

// ---- Field readers ------------------------------------------------------------------------------
inline uint32_t GetCodePeriod(uint16_t code) { return static_cast<uint32_t>(code) >> 12; }
inline uint32_t GetCodeWeek(uint16_t code) { return (static_cast<uint32_t>(code) >> 10) & 3; }
// The code's week of the year, period x 4 + week (0-51 for a code of a real week).
inline uint32_t GetCodeWeekOfYear(uint16_t code) { return static_cast<uint32_t>(code) >> 10; }
inline uint32_t GetCodeAge(uint16_t code) { return (code & 7u) + 2; }
// Type field 3 holds three meeting types: number fields 14 and 15 are type 5 (regional), the
// others type 3 or, with bit 5 set, type 4.
inline uint32_t GetCodeType(uint16_t code) {
    const uint32_t field = (static_cast<uint32_t>(code) >> 3) & 3;
    if (field < 3) return field;
    if (((static_cast<uint32_t>(code) >> 6) & 15) > 13) return 5;
    return (code & 0x20u) == 0 ? 3 : 4;
}
// Type 5 stores its race number + 14.
inline uint32_t GetCodeRaceNumber(uint16_t code) {
    const uint32_t field = (static_cast<uint32_t>(code) >> 6) & 15;
    return GetCodeType(code) == 5 ? field - 14 : field;
}

// Only meeting types 0-2 have a day; type 4 uses the day's bit.
inline uint32_t GetCodeDay(uint16_t code) { return GetCodeType(code) >= 3 ? 0 : (code >> 5) & 1u; }

// ---- Tests --------------------------------------------------------------------------------------
inline int IsRaceCodeEmpty(uint16_t code) { return code == kRaceCodeNone ? 1 : 0; }
inline int IsRaceCodeSpecial(uint16_t code) { return GetCodePeriod(code) == 13 ? 1 : 0; }
inline int IsRaceCodeSet(uint16_t code) { return !IsRaceCodeEmpty(code) && !IsRaceCodeSpecial(code) ? 1 : 0; }
// A set code of periods 0-12 whose race number its meeting type has: types 0-2 run races 0-10,
// types 3-4 races 0-13 (every number field below 14) and type 5 races 0-1 (fields 14 and 15), so
// only types 0-2 need the number tested. The empty code and rest codes have periods 15 and 13.
inline int IsRaceCodeValid(uint16_t code) {
    if (GetCodePeriod(code) > 12) return 0;
    return (code & 0x18u) == 0x18u || ((static_cast<uint32_t>(code) >> 6) & 15) < 11 ? 1 : 0;
}
inline int IsRaceCodeRacingAge(uint16_t code) { return IsRaceCodeValid(code) && GetCodeAge(code) <= 7 ? 1 : 0; }

// The slot of the year a valid code names, 0-4991 (meeting types 0-2 first, then 3-4, then 5);
// 4992 for an invalid code.
inline uint32_t GetCodeSlotIndex(uint16_t code) {
    if (!IsRaceCodeValid(code)) return kRaceSlotCount;
    const uint32_t w = 2 * GetCodeWeekOfYear(code);
    const uint32_t typeField = (static_cast<uint32_t>(code) >> 3) & 3;
    const uint32_t numberField = (static_cast<uint32_t>(code) >> 6) & 15;
    const uint32_t bit5 = (static_cast<uint32_t>(code) >> 5) & 1;   // the day, or type 4 of field 3
    if (typeField < 3) return ((bit5 + w) * 3 + typeField) * 11 + numberField;
    if (numberField <= 13) return 3390 + (3 + bit5 + w) * 14 + numberField;
    return 4888 + w + numberField - 14;
}

// ---- Week arithmetic ----------------------------------------------------------------------------
inline uint32_t GetCodeTimeIndex(uint16_t code) {
    if (!IsRaceCodeValid(code)) return 0;
    return GetCodeAge(code) * 52 + GetCodeWeekOfYear(code);
}
inline int32_t GetWeeksFromHorseDateToCode(uint32_t period, uint32_t week, uint32_t age, uint16_t code) {
    if (!IsRaceCodeValid(code)) return 0;
    return static_cast<int32_t>(GetCodeTimeIndex(code)) - static_cast<int32_t>(52 * age + 4 * period + week);
}

// ---- Further tests ----------------------------------------------------------------------------------
int IsOverseasRaceCode(uint16_t code);
int IsType3RaceCode(uint16_t code);
int IsType4RaceCode(uint16_t code);
int IsRegionalRaceCode(uint16_t code);
int IsOtherCircuitCode(uint16_t code);
int IsMainCircuitCode(uint16_t code);
int IsSameRaceSlot(uint16_t a, uint16_t b);
// w = -1 stands for the current week of the year.
int IsRaceCodeBeforeWeek(uint16_t code, int32_t w);
int IsRaceCodeBeforeToday(uint16_t code);
int IsRaceCodeThisWeek(uint16_t code);

// ---- Field accessors (setters change the code in place and ignore values that do not fit) -------
void SetCodeAge(uint16_t* code, uint32_t age);   // age 0 stores age 2; 1 and above 9 are ignored
void SetCodePeriod(uint16_t* code, uint32_t period);
void SetCodeWeek(uint16_t* code, uint32_t week);
void SetCodeDay(uint16_t* code, uint32_t day);
void SetCodeRaceNumberField(uint16_t* code, uint32_t field);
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

// ---- Date arithmetic ----------------------------------------------------------------------------------
uint32_t GetWeeksFromDateToCode(uint32_t period, uint32_t week, uint16_t code);
uint32_t GetWeeksUntilCode(uint16_t code);
int32_t GetWeeksBetweenCodes(uint16_t a, uint16_t b);
