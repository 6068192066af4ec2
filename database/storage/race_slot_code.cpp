// Race slot codes: tests, field accessors, builders, slot indexes and week arithmetic.
#include "database/storage/race_slot_code.h"

#include "database/storage/calendar.h"
#include "framework/numbers.h"

namespace {

// Tests, edits and builds 16-bit race and rest codes through bit masks, and counts weeks between
// them. The meeting type is spread over three places: type field 3 stands for types 3, 4 and 5,
// which bit 5 and the number field then tell apart. Setters therefore affect each other, and the
// builder calls them in a fixed order. Tests on the current date take it from the calendar.
constexpr uint16_t kPeriodMask = 0xF000;
constexpr uint16_t kWeekMask = 0x0C00;
constexpr uint16_t kNumberMask = 0x03C0;
constexpr uint16_t kDayMask = 0x0020;
constexpr uint16_t kTypeMask = 0x0018;
constexpr uint16_t kAgeMask = 0x0007;
// Overlaps the age, type and day bits, so it has meaning only in a code whose period is 13.
constexpr uint16_t kRestWeeksMask = 0x003F;

constexpr uint32_t kRestPeriod = 13;
constexpr uint32_t kRegionalNumberBase = 14;

}  // namespace

// ---- Tests ------------------------------------------------------------------------------------------


int IsOverseasRaceCode(uint16_t code) {
    // Rest codes must go first, as their week count covers the type bits: 24 weeks is 0xD018,
    // which would read as type 3.
    if (!IsRaceCodeSet(code)) return 0;
    uint32_t type = GetCodeType(code);
    return type == 3 || type == 4 ? 1 : 0;
}

int IsType3RaceCode(uint16_t code) { return IsRaceCodeSet(code) && GetCodeType(code) == 3 ? 1 : 0; }
int IsType4RaceCode(uint16_t code) { return IsRaceCodeSet(code) && GetCodeType(code) == 4 ? 1 : 0; }
int IsRegionalRaceCode(uint16_t code) { return IsRaceCodeSet(code) && GetCodeType(code) == 5 ? 1 : 0; }
int IsOtherCircuitCode(uint16_t code) { return IsOverseasRaceCode(code) || IsRegionalRaceCode(code) ? 1 : 0; }
// A plain complement, so the empty code and rest codes count as main circuit too.
int IsMainCircuitCode(uint16_t code) { return IsOtherCircuitCode(code) ? 0 : 1; }

int IsSameRaceSlot(uint16_t a, uint16_t b) {
    // Without this test two empty codes would compare as the same slot.
    if (!IsRaceCodeValid(a) || !IsRaceCodeValid(b)) return 0;
    return StripCodeAge(a) == StripCodeAge(b) ? 1 : 0;
}

int IsRaceCodeBeforeWeek(uint16_t code, int32_t w) {
    uint32_t limit = w == -1 ? GetWeekOfYear() : static_cast<uint32_t>(w);
    return GetCodeWeekOfYear(code) < limit ? 1 : 0;
}

int IsRaceCodeBeforeToday(uint16_t code) {
    if (!IsRaceCodeValid(code)) return 0;
    return IsBeforeToday(static_cast<int32_t>(GetCodePeriod(code)), static_cast<int32_t>(GetCodeWeek(code)));
}

int IsRaceCodeThisWeek(uint16_t code) {
    return GetCodePeriod(code) == GetPeriod() && GetCodeWeek(code) == GetWeekOfPeriod() ? 1 : 0;
}

// ---- Field accessors --------------------------------------------------------------------------------

void SetCodeAge(uint16_t* code, uint32_t age) {
    // Age 0 means "no particular age" and is stored as the youngest; an age the field cannot
    // hold (1, or above 9) leaves the code alone rather than spilling into the type bits.
    if (age == 0) {
        SetBits16(code, 0, kAgeMask);
    } else if (age >= 2 && age <= 9) {
        SetBits16(code, age - 2, kAgeMask);
    }
}

void SetCodePeriod(uint16_t* code, uint32_t period) {
    // Period 13 is refused here; only SetRestCodeMark writes it.
    if (period < 13) SetBits16(code, period, kPeriodMask);
}
void SetCodeWeek(uint16_t* code, uint32_t week) {
    if (week < 4) SetBits16(code, week, kWeekMask);
}

void SetCodeDay(uint16_t* code, uint32_t day) {
    // In a code with type field 3 this bit separates type 3 from type 4, so set a day only for
    // types 0-2.
    if (day <= 1) SetBits16(code, day, kDayMask);
}

void SetCodeRaceNumberField(uint16_t* code, uint32_t field) {
    if (field <= 15) SetBits16(code, field, kNumberMask);
}

void SetCodeType(uint16_t* code, uint32_t type) {
    if (type <= 2) {
        SetBits16(code, type, kTypeMask);
    } else if (type <= 5) {
        // Type 5 gets the same bits as type 3 and reads as type 5 only once the number field holds
        // 14 or 15.
        SetBits16(code, type == 4 ? 1 : 0, kDayMask);
        SetBits16(code, 3, kTypeMask);
    }
}

uint32_t GetCodeDayIndex(uint16_t code) { return GetCodeType(code) >= 3 ? 0 : GetBits16(code, kDayMask) + 1; }

uint32_t GetCodeRegion(uint16_t code) {
    uint32_t type = GetCodeType(code);
    return type == 5 ? 7 : type;
}

uint16_t StripCodeAge(uint16_t code) { return static_cast<uint16_t>(code & ~kAgeMask); }

uint32_t GetRestWeeks(uint16_t code) { return IsRaceCodeSpecial(code) ? GetBits16(code, kRestWeeksMask) : 0; }

void SetRestWeeks(uint16_t* code, uint32_t weeks) {
    // The code must already carry the rest mark, so call SetRestCodeMark first. The old low bits
    // read as weeks until this replaces them.
    if (!IsRaceCodeSpecial(*code) || weeks > 52) return;
    SetBits16(code, weeks, kRestWeeksMask);
}

void SetRestCodeMark(uint16_t* code) { SetBits16(code, kRestPeriod, kPeriodMask); }

// ---- Builders -----------------------------------------------------------------------------------------

uint16_t MakeRaceCode(uint32_t period, uint32_t week, uint32_t day, uint32_t type, uint32_t number,
                      uint32_t age) {
    uint16_t code = 0;
    SetCodeAge(&code, age);
    SetCodePeriod(&code, period);
    SetCodeWeek(&code, week);
    SetCodeType(&code, type);
    // For types 3-5 SetCodeType has already settled bit 5, and writing a day would undo it.
    if (type <= 2) SetCodeDay(&code, day);
    // Race 1 of type 5 is stored as field 15.
    if (type == 5) number += kRegionalNumberBase;
    SetCodeRaceNumberField(&code, number);
    return code;
}

uint16_t MakeRestCode(uint32_t weeks) {
    return static_cast<uint16_t>(kRestCodeBase + (weeks > 52 ? 0 : weeks));
}

// ---- Date arithmetic ----------------------------------------------------------------------------------

uint32_t GetWeeksFromDateToCode(uint32_t period, uint32_t week, uint16_t code) {
    if (!IsRaceCodeValid(code)) return 0;
    int32_t t = static_cast<int32_t>(GetCodeWeekOfYear(code));
    int32_t d = static_cast<int32_t>(period * 4 + week);
    // A week already past means next year's: from week 51 to a code in week 2 is 2 - 51 + 52 = 3.
    return static_cast<uint32_t>(d <= t ? t - d : t - d + 52);
}

uint32_t GetWeeksUntilCode(uint16_t code) {
    return GetWeeksFromDateToCode(GetPeriod(), GetWeekOfPeriod(), code);
}

int32_t GetWeeksBetweenCodes(uint16_t a, uint16_t b) {
    if (!IsRaceCodeValid(a) || !IsRaceCodeValid(b)) return 0;
    // Ages count here, so nothing wraps: age 2 week 50 to age 3 week 1 is 157 - 154 = 3, and the
    // result is negative when b comes first.
    return static_cast<int32_t>(GetCodeTimeIndex(b)) - static_cast<int32_t>(GetCodeTimeIndex(a));
}
