// The runner record: its setters and their clamps, filling it from the game's tables, its derived
// values (display name, usual running style, silks shapes) and the field of 18 records.
#include "race/race_runner.h"

#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/storage/record_bytes.h"
#include "framework/numbers.h"
#include "framework/strings.h"

// The records are static storage, so the address of a record never changes while the program runs.
// The fill methods below write only the record they are called on and leave the count alone.
RaceRunner g_RaceRunners[kMaxRunners];
uint32_t g_RunnerCount = 0;

namespace {

// Byte offsets of the fields that are not plain bytes.
constexpr uint32_t kBestDistanceAt = 58;
// The fields from 58 to 64 take two bytes each, the words at 68 and 72 four bytes each. Records
// also arrive from files, so moving an offset changes the meaning of records already stored.
constexpr uint32_t kDistanceMarginAt = 60;
constexpr uint32_t kBodyWeightAt = 62;
constexpr uint32_t kBestBodyWeightAt = 64;
constexpr uint32_t kOrderWordAt = 68;
constexpr uint32_t kSilksWordAt = 72;

// Bit fields of the order and marks word.
constexpr uint32_t kOrder1Mask = 0x0000000F;
// The masks divide one 32-bit word: bits 0-11 hold three orders of four bits, bit 12 the flag,
// bits 13-16 the legs, bits 17-21 the face mark, bits 22-29 the experience and bit 31 the weak
// flag. A wider field would run into its neighbour.
constexpr uint32_t kOrder2Mask = 0x000000F0;
constexpr uint32_t kOrder3Mask = 0x00000F00;
constexpr uint32_t kOrderFlagMask = 0x00001000;
// Shifting this mask by 3 gives 0x00010000, the last bit below the face mark field, so there is no
// room for a fifth leg.
constexpr uint32_t kLegMark1Mask = 0x00002000;   // legs 2-4 follow bit by bit
constexpr uint32_t kFaceMarkMask = 0x003E0000;
constexpr uint32_t kExperienceMask = 0x3FC00000;
constexpr uint32_t kWeakFlagMask = 0x80000000;

// Bit fields of the silks word.
constexpr uint32_t kColour1Mask = 0x0000000F;   // colours 2-4 follow four bits apart
// The four colours fill bits 0-15, so the patterns start at bit 16. Four bits could hold 15, but
// the setters accept colours only up to 12 and patterns only up to 10.
constexpr uint32_t kPattern1Mask = 0x000F0000;
constexpr uint32_t kPattern2Mask = 0x00F00000;

// Both tables are indexed by the mapped pattern 0-10 kept in the record, not by the owner's
// pattern code. They differ only at patterns 9 and 10, so one cannot stand in for the other.
const uint8_t kPattern1Shapes[11] = {0, 1, 2, 2, 4, 3, 5, 4, 2, 4, 4};
const uint8_t kPattern2Shapes[11] = {0, 1, 2, 2, 4, 3, 5, 4, 2, 2, 2};

// A record copied in as raw bytes has not passed through the setters, and its four-bit field can
// hold 11-15. The bound keeps such a value from reading past the table.
uint32_t Shape(const uint8_t (&shapes)[11], uint32_t pattern) { return pattern <= 10 ? shapes[pattern] : 0; }

// A value in low-high is stored as given; an argument outside it is clamped or replaced by 0.
uint32_t Fit(uint32_t v, uint32_t low, uint32_t high, bool clamp) {
    // The comparison is unsigned. A negative argument arrives here as a very large number, so with
    // clamping it ends at the high bound, not at the low one.
    if (v >= low && v <= high) return v;
    if (!clamp) return 0;
    return v < low ? low : high;
}

}  // namespace

// ---- Record ----------------------------------------------------------------------------------------------

void RaceRunner::Copy(RaceRunner* target, const RaceRunner* source) {
    // A null pointer or a copy onto itself leaves the target as it was. Note the argument order of
    // CopyBytes: the source comes first.
    if (target == nullptr || source == nullptr || target == source) return;
    CopyBytes(source->bytes, target->bytes, kRunnerRecordBytes);
}


// The result tells whether the argument was in range, not whether something was stored: a byte is
// written either way. SetAge(9) stores 7 and returns 0; SetSex(5) stores 0 and returns 0.
int RaceRunner::SetByte(uint32_t offset, int32_t v, uint32_t low, uint32_t high, bool clamp) {
    const uint32_t u = static_cast<uint32_t>(v);
    bytes[offset] = static_cast<uint8_t>(Fit(u, low, high, clamp));
    return u >= low && u <= high ? 1 : 0;
}

// Reads the whole word, replaces the bits under the mask and writes it back, so the other fields
// survive. The range check belongs to the caller, whose verdict is passed through as the return
// value.
int RaceRunner::SetOrderBits(uint32_t mask, uint32_t value, int ok) {
    uint32_t word = GetOrderWord();
    SetBits(&word, value, mask);
    WriteU32(bytes + kOrderWordAt, word);
    return ok;
}

// Unlike SetOrderBits this does the range check itself. A value above high is stored as 0: colour
// 13 against a limit of 12 becomes colour 0 and the call returns 0.
int RaceRunner::SetSilksBits(uint32_t mask, int32_t v, uint32_t high) {
    const uint32_t u = static_cast<uint32_t>(v);
    uint32_t word = GetSilksWord();
    SetBits(&word, Fit(u, 0, high, false), mask);
    WriteU32(bytes + kSilksWordAt, word);
    return u <= high ? 1 : 0;
}

// ---- Setters -------------------------------------------------------------------------------------------

int RaceRunner::SetName(const char* text) {
    // Names come from other players' horse codes as well: measure within the field and never
    // trust a terminator to be there.
    uint32_t length = 0;
    while (text != nullptr && length < kRunnerNameBytes && text[length] != 0) ++length;
    // Clearing comes before the length test, so a rejected name leaves an empty one and a shorter
    // name leaves no tail of the old one. For the same reason text must not point at this record's
    // own name.
    FillBytes(bytes, kRunnerNameBytes, 0);
    // A length equal to the field size means that no terminator was found inside it. Such a name
    // is refused as a whole, not cut short; the longest accepted name is one byte shorter than the
    // field.
    if (length == 0 || length >= kRunnerNameBytes) return 0;
    StrCopyN(reinterpret_cast<char*>(bytes), text, kRunnerNameBytes - 1);
    return 1;
}

// In the setters that follow, the last argument chooses the treatment of a bad value: true moves
// it to the nearer bound, for quantities; false stores 0, for codes where a neighbouring value
// would mean something else.
int RaceRunner::SetAge(int32_t v) { return SetByte(29, v, 2, 7, true); }
int RaceRunner::SetSex(int32_t v) { return SetByte(30, v, 0, 2, false); }
int RaceRunner::SetSpeed(int32_t v) { return SetByte(31, v, 1, 100, true); }
int RaceRunner::SetStamina(int32_t v) { return SetByte(32, v, 0, 100, true); }
int RaceRunner::SetAptitude1(int32_t v) { return SetByte(33, v, 0, 3, false); }
int RaceRunner::SetAptitude2(int32_t v) { return SetByte(34, v, 0, 3, false); }
int RaceRunner::SetAptitude3(int32_t v) { return SetByte(35, v, 0, 3, false); }
int RaceRunner::SetAptitude4(int32_t v) { return SetByte(36, v, 0, 3, false); }
int RaceRunner::SetAptitude5(int32_t v) { return SetByte(37, v, 0, 3, false); }
int RaceRunner::SetAptitude6(int32_t v) { return SetByte(38, v, 0, 3, false); }
int RaceRunner::SetAptitude7(int32_t v) { return SetByte(39, v, 0, 2, false); }
int RaceRunner::SetCoatGroup(int32_t v) { return SetByte(40, v, 0, 4, false); }
int RaceRunner::SetOriginMark(int32_t v) { return SetByte(41, v, 0, 3, false); }
int RaceRunner::SetAptitude9(int32_t v) { return SetByte(42, v, 0, 3, false); }
int RaceRunner::SetAbilityFlag(int32_t v) {
    bytes[43] = v != 0 ? 1 : 0;
    return 1;
}
int RaceRunner::SetMaturity(int32_t v) { return SetByte(44, v, 0, 100, true); }
// The lower bound is 55, so an argument of 0 is stored as 55 and reported with 0.
int RaceRunner::SetRating55(int32_t v) { return SetByte(45, v, 55, 105, true); }
int RaceRunner::SetCondition(int32_t v) { return SetByte(46, v, 0, 100, true); }
int RaceRunner::SetValueA(int32_t v) { return SetByte(47, v, 0, 100, true); }
int RaceRunner::SetTrait1(int32_t v) { return SetByte(48, v, 0, 2, false); }
int RaceRunner::SetTrait2(int32_t v) { return SetByte(49, v, 0, 2, false); }
int RaceRunner::SetTrait3(int32_t v) { return SetByte(50, v, 0, 2, false); }
int RaceRunner::SetGoingTrait(int32_t v) { return SetByte(51, v, 0, 2, false); }
int RaceRunner::SetValueB(int32_t v) { return SetByte(52, v, 0, 100, true); }

// Byte 53 is shared by four flags: bit 0 is flag B, bit 1 flag C, bit 2 flag A and bit 3 the
// player's ownership. Each setter must touch only its own bit. This one is stricter than the
// others: only 1 sets the bit, and a value such as 2 clears it and returns 0.
int RaceRunner::SetFlagA(int32_t v) {
    bytes[53] = static_cast<uint8_t>(v == 1 ? bytes[53] | 0x04 : bytes[53] & ~0x04);
    return v == 0 || v == 1 ? 1 : 0;
}
int RaceRunner::SetFlagB(int32_t v) {
    bytes[53] = static_cast<uint8_t>(v != 0 ? bytes[53] | 0x01 : bytes[53] & ~0x01);
    return 1;
}
int RaceRunner::SetFlagC(int32_t v) {
    bytes[53] = static_cast<uint8_t>(v != 0 ? bytes[53] | 0x02 : bytes[53] & ~0x02);
    return 1;
}
int RaceRunner::SetPlayerOwned(int32_t v) {
    bytes[53] = static_cast<uint8_t>(v != 0 ? bytes[53] | 0x08 : bytes[53] & ~0x08);
    return 1;
}

// This setter and the next three store the low byte as it comes, without clamping; only the return
// value reports a value out of range. SetGoingFactor(7) keeps 7 and returns 0.
int RaceRunner::SetGoingFactor(int32_t v) {
    bytes[54] = static_cast<uint8_t>(v);
    return static_cast<uint32_t>(v) <= 3 ? 1 : 0;
}
int RaceRunner::SetTrainer(int32_t v) {
    bytes[55] = static_cast<uint8_t>(v);
    return static_cast<uint32_t>(v) <= 222 ? 1 : 0;
}
// Only the low byte is kept, so 300 would be stored as 44. FillEarningsOn therefore scales its
// value to 0-200 before it calls this.
int RaceRunner::SetEarningsLevel(int32_t v) {
    bytes[56] = static_cast<uint8_t>(v);
    return static_cast<uint32_t>(v) <= 255 ? 1 : 0;
}
int RaceRunner::SetLastPrizeLevel(int32_t v) {
    bytes[57] = static_cast<uint8_t>(v);
    return static_cast<uint32_t>(v) <= 255 ? 1 : 0;
}

// Two-byte fields cannot go through SetByte, so the same pattern is repeated: clamp, store, then
// judge the original argument. A distance of 3200 is stored as 3000 and returns 0.
int RaceRunner::SetBestDistance(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    WriteU16(bytes + kBestDistanceAt, static_cast<uint16_t>(Fit(u, 1000, 3000, true)));
    return u >= 1000 && u <= 3000 ? 1 : 0;
}
int RaceRunner::SetDistanceMargin(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    WriteU16(bytes + kDistanceMarginAt, static_cast<uint16_t>(Fit(u, 0, 600, true)));
    return u <= 600 ? 1 : 0;
}
int RaceRunner::SetBodyWeight(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    // Clearing the lowest bit rounds the weight down to an even number: 455 is stored as 454 and
    // still returns 1. Both bounds are even, so the rounding cannot leave the range.
    WriteU16(bytes + kBodyWeightAt, static_cast<uint16_t>(Fit(u, 370, 610, true) & ~1u));
    return u >= 370 && u <= 610 ? 1 : 0;
}
int RaceRunner::SetBestBodyWeight(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    WriteU16(bytes + kBestBodyWeightAt, static_cast<uint16_t>(Fit(u, 370, 610, true) & ~1u));
    return u >= 370 && u <= 610 ? 1 : 0;
}

// Orders run from 0 to 8 although the four bits could hold 15. Anything else becomes order 0, so a
// 9 is not taken as 8.
int RaceRunner::SetOrder1(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    return SetOrderBits(kOrder1Mask, Fit(u, 0, 8, false), u <= 8 ? 1 : 0);
}
int RaceRunner::SetOrder2(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    return SetOrderBits(kOrder2Mask, Fit(u, 0, 8, false), u <= 8 ? 1 : 0);
}
int RaceRunner::SetOrder3(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    return SetOrderBits(kOrder3Mask, Fit(u, 0, 8, false), u <= 8 ? 1 : 0);
}
int RaceRunner::SetOrderFlag(int32_t v) { return SetOrderBits(kOrderFlagMask, v != 0 ? 1 : 0, 1); }
int RaceRunner::SetLegMark1(int32_t v) { return SetOrderBits(kLegMark1Mask, v != 0 ? 1 : 0, 1); }
int RaceRunner::SetLegMark2(int32_t v) { return SetOrderBits(kLegMark1Mask << 1, v != 0 ? 1 : 0, 1); }
int RaceRunner::SetLegMark3(int32_t v) { return SetOrderBits(kLegMark1Mask << 2, v != 0 ? 1 : 0, 1); }
int RaceRunner::SetLegMark4(int32_t v) { return SetOrderBits(kLegMark1Mask << 3, v != 0 ? 1 : 0, 1); }
int RaceRunner::SetWeakFlag(int32_t v) { return SetOrderBits(kWeakFlagMask, v != 0 ? 1 : 0, 1); }
// The field is five bits wide, but only groups 0-4 are accepted; others become group 0.
int RaceRunner::SetFaceMarkGroup(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    return SetOrderBits(kFaceMarkMask, Fit(u, 0, 4, false), u <= 4 ? 1 : 0);
}
// The count saturates at 255, the most its eight bits can hold, instead of falling to 0 as the
// orders do. A horse with 300 starts is stored with 255 and the call returns 0.
int RaceRunner::SetExperience(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    return SetOrderBits(kExperienceMask, u <= 255 ? u : 255, u <= 255 ? 1 : 0);
}

int RaceRunner::SetSilksColour1(int32_t v) { return SetSilksBits(kColour1Mask, v, 12); }
int RaceRunner::SetSilksColour2(int32_t v) { return SetSilksBits(kColour1Mask << 4, v, 12); }
int RaceRunner::SetSilksColour3(int32_t v) { return SetSilksBits(kColour1Mask << 8, v, 12); }
int RaceRunner::SetSilksColour4(int32_t v) { return SetSilksBits(kColour1Mask << 12, v, 12); }
int RaceRunner::SetSilksPattern1(int32_t v) { return SetSilksBits(kPattern1Mask, v, 10); }
int RaceRunner::SetSilksPattern2(int32_t v) { return SetSilksBits(kPattern2Mask, v, 10); }

// ---- Getters -------------------------------------------------------------------------------------------

int32_t RaceRunner::GetBestDistance() const { return static_cast<int16_t>(ReadU16(bytes + kBestDistanceAt)); }
// The two distance getters read their 16 bits as signed, the weight getters as unsigned. For
// values stored by the setters, at most 3000, this makes no difference.
int32_t RaceRunner::GetDistanceMargin() const { return static_cast<int16_t>(ReadU16(bytes + kDistanceMarginAt)); }
uint32_t RaceRunner::GetBodyWeight() const { return ReadU16(bytes + kBodyWeightAt); }
uint32_t RaceRunner::GetBestBodyWeight() const { return ReadU16(bytes + kBestBodyWeightAt); }
uint32_t RaceRunner::GetOrderWord() const { return ReadU32(bytes + kOrderWordAt); }
uint32_t RaceRunner::GetSilksWord() const { return ReadU32(bytes + kSilksWordAt); }
uint32_t RaceRunner::GetOrder1() const { return GetBits(GetOrderWord(), kOrder1Mask); }
uint32_t RaceRunner::GetOrder2() const { return GetBits(GetOrderWord(), kOrder2Mask); }
uint32_t RaceRunner::GetOrder3() const { return GetBits(GetOrderWord(), kOrder3Mask); }
uint32_t RaceRunner::GetOrderFlag() const { return GetBits(GetOrderWord(), kOrderFlagMask); }
// Legs count from 0 here, while the setters are numbered from 1: SetLegMark1 is read back with leg
// 0. Without the bound, leg 4 would read the lowest bit of the face mark.
uint32_t RaceRunner::GetLegMark(uint32_t leg) const {
    return leg < 4 ? GetBits(GetOrderWord(), kLegMark1Mask << leg) : 0;
}
uint32_t RaceRunner::GetFaceMarkGroup() const { return GetBits(GetOrderWord(), kFaceMarkMask); }
uint32_t RaceRunner::GetExperience() const { return GetBits(GetOrderWord(), kExperienceMask); }
uint32_t RaceRunner::GetWeakFlag() const { return GetBits(GetOrderWord(), kWeakFlagMask); }
// Colours count from 1, unlike the legs. Colour 3 shifts the mask by 8 bits to 0x00000F00. An
// index of 0 has to be refused because i - 1 would wrap to a huge shift.
uint32_t RaceRunner::GetSilksColour(uint32_t i) const {
    return i >= 1 && i <= 4 ? GetBits(GetSilksWord(), kColour1Mask << ((i - 1) * 4)) : 0;
}
uint32_t RaceRunner::GetSilksPattern1() const { return GetBits(GetSilksWord(), kPattern1Mask); }
uint32_t RaceRunner::GetSilksPattern2() const { return GetBits(GetSilksWord(), kPattern2Mask); }

// ---- Derived values ------------------------------------------------------------------------------------

const char* RaceRunner::DisplayName() const {
    // The symbol (two bytes), 28 bytes of name and the terminating zero.
    static char buffer[2 + kRunnerNameBytes];
    // The buffer is static and shared by all records, so the next call for any runner overwrites
    // the text. A caller who needs two names at once must copy the first.
    const char* symbol = GetStatusSymbol(static_cast<int32_t>(GetOriginMark()));
    StrCopyN(buffer, symbol, 2);
    // The name is placed by the measured length of the symbol, so with an empty symbol it starts
    // at the first byte and no gap is left.
    const uint32_t at = StrLen(buffer);
    // A record read from a file may lack its terminator: the copy stops at the field's end.
    StrCopyN(buffer + at, GetName(), kRunnerNameBytes - 1);
    return buffer;
}

// Trait 1 of 2 makes a runner late by itself; otherwise aptitude 4 must be at least 2 and strictly
// above aptitude 5. Values 2 and 1 give a late runner, 2 and 2 do not. Aptitude 1 of 0 then picks
// the extreme style of each half.
uint32_t RaceRunner::GetRunningStyle() const {
    const bool late = GetTrait1() == 2 || (GetAptitude4() > 1 && GetAptitude4() > GetAptitude5());
    if (late) return GetAptitude1() == 0 ? kStyleDeepCloser : kStyleCloser;
    return GetAptitude1() == 0 ? kStyleFront : kStyleStalker;
}

uint32_t RaceRunner::GetPattern1Shape() const { return Shape(kPattern1Shapes, GetSilksPattern1()); }
uint32_t RaceRunner::GetPattern2Shape() const { return Shape(kPattern2Shapes, GetSilksPattern2()); }

// Turns the owner's pattern code into the 0-10 numbering of the record; unlisted codes, 0 among
// them, give 0. A result above 10 would be dropped to 0 by the setter and has no entry in the
// shape table. Code 7, for example, becomes pattern 5, whose shape is 3.
uint32_t MapSilksPattern1(uint32_t code) {
    switch (code) {
        case 1: case 10: return 2;
        case 2: case 3: return 8;
        case 4: case 5: case 6: return 3;
        case 7: return 5;
        case 8: return 9;
        case 9: return 10;
        case 11: return 6;
        case 12: return 7;
        case 13: case 14: case 15: return 4;
        case 16: case 17: case 18: case 19: case 20: return 1;
        default: return 0;
    }
}

// The results share the numbering of MapSilksPattern1 but the codes do not: code 8 gives 2 here
// and 9 there. Each code must go through its own function.
uint32_t MapSilksPattern2(uint32_t code) {
    switch (code) {
        case 1: case 8: return 2;
        case 2: case 3: case 9: return 8;
        case 4: return 3;
        case 5: return 9;
        case 6: return 10;
        case 7: return 5;
        case 10: return 6;
        case 11: return 7;
        case 12: case 13: case 14: return 4;
        case 15: case 16: case 17: case 18: case 19: return 1;
        default: return 0;
    }
}

// Young horses get a part of their strength that grows by a sixtieth each month. Age 2 in month 12
// gives 49/60 and age 3 in month 1 gives 50/60, so the rise continues over the new year.
// Multiplying first keeps the precision: strength 80 at age 2 in month 1 is 3040 / 60 = 50. At age
// 3 month 12 gives 61/60, so 100 becomes 101, which SetMaturity clamps.
uint32_t ScaleMaturity(uint32_t strength, uint32_t age, uint32_t month) {
    if (age == 2) return strength * (month + 37) / 60;
    if (age == 3) return strength * (month + 49) / 60;
    return strength;
}

// ---- Filling from the game's tables ----------------------------------------------------------------------

RunnerFillDate RunnerFillDate::Today() {
    // Month and week are read together and handed on as one value. The month only scales the
    // maturity and the week only selects the earnings.
    RunnerFillDate date;
    date.month = GetCalendarMonth();
    date.weekOfYear = GetWeekOfYear();
    return date;
}

void RaceRunner::FillEarnings(uint32_t horse) { FillEarningsOn(horse, GetWeekOfYear()); }

void RaceRunner::FillEarningsOn(uint32_t horse, uint32_t weekOfYear) {
    const uint32_t e = GetHorseClassEarningsAt(horse, 0, weekOfYear);
    // The flagged range reaches its top level at half the earnings: 5000 gives 100 there and 50
    // elsewhere. Both scales are capped so that they end at 200, which fits the single byte.
    const bool lightClass = horse >= kRacehorseOverseasFirst && horse < kRacehorseLightFirst;
    SetEarningsLevel(static_cast<int32_t>(lightClass ? MinUint(e, 10000) / 50 : MinUint(e, 20000) / 100));
}


// The line may be null. It is written only when the horse has a valid last race, so a caller who
// reads it afterwards must give it starting values.
void RaceRunner::FillLastPrize(uint32_t horse, uint32_t age, LastRaceLine* line) {
    uint32_t level = 0;
    const uint16_t code = static_cast<uint16_t>(GetHorseLastRace(horse));
    // A code newer than the horse's age names no result of this horse.
    if (IsRaceCodeValid(code) && GetCodeAge(code) <= age) {
        // The check above also protects this unsigned subtraction, which would wrap for a code age
        // greater than the horse's age.
        const uint32_t yearsAgo = age - GetCodeAge(code);
        const uint32_t place = FindResultRunner(code, horse, yearsAgo);
        if (line != nullptr) {
            line->code = code;
            line->yearsAgo = static_cast<uint8_t>(yearsAgo);
            line->place = static_cast<uint8_t>(place);
        }
        // Places count from 0, so the winner gets five shares and place 4 gets one. The bound also
        // keeps 5 - place from wrapping.
        if (place <= 4) {
            const uint32_t race = GetRaceIndexFromCode(code);
            const uint32_t prize = MinUint(GetRacePrize(race, 0), 10000);
            // A first prize of 5000 gives the winner 5000 * 5 / 500 = 50 at home and 100 away.
            // With the cap of 10000 the highest level is 200, within the byte.
            level = prize * (5 - place) / (IsAwayRace(race) ? 250 : 500);
        }
    }
    // This runs without a valid race or a counted place too, so that a level of 0 replaces
    // whatever the record held.
    SetLastPrizeLevel(static_cast<int32_t>(level));
}

void RaceRunner::FillFromHorse(uint32_t horse) { FillFromHorse(horse, RunnerFillDate::Today(), nullptr); }

void RaceRunner::FillFromHorse(uint32_t horse, const RunnerFillDate& date, LastRaceLine* line) {
    // An index outside the table returns before the record is cleared, so the old contents stay
    // and nothing tells the caller.
    if (horse >= kRacehorseCount) return;
    auto in = [](uint32_t v) { return static_cast<int32_t>(v); };
    // Starting from zero also clears the bytes and bits that no setter below writes, so a reused
    // record carries nothing over from its previous horse.
    FillBytes(bytes, kRunnerRecordBytes, 0);
    const uint32_t age = GetHorseAge(horse);

    // The record keeps the age clamped to 2-7, while the maturity and the last prize below use the
    // unclamped local value.
    SetAge(in(age));
    SetName(GetHorseName(horse, 0));
    SetSex(in(GetHorseSex(horse)));
    SetSpeed(in(GetHorseSpeed(horse)));
    SetStamina(in(GetHorseStamina(horse)));
    SetBestDistance(in(GetHorseDistance(horse)));
    SetDistanceMargin(in(GetHorseRange(horse)));
    SetAptitude1(in(GetHorseTemper1(horse)));
    SetAptitude2(in(GetHorseHealth1(horse)));
    SetAptitude3(in(GetHorseFlexibility1(horse)));
    SetAptitude4(in(GetHorseFlexibility2(horse)));
    SetAptitude5(in(GetHorseGuts1(horse)));
    SetAptitude6(in(GetHorseTemper2(horse)));
    SetAptitude9(in(GetHorseGuts2(horse)));
    SetAptitude7(in(GetHorseSurface(horse)));
    SetCoatGroup(in(GetHorseCoatGroup(horse)));
    SetOriginMark(in(GetHorseNameMark(horse)));
    SetFlagB(in(GetHorseFlag4(horse)));
    SetFlagC(in(GetHorseFlag3(horse)));
    SetAbilityFlag(in(GetHorseExtraFlag(horse)));
    SetPlayerOwned(IsPlayerHorse(horse));
    SetExperience(in(GetHorseTotalStarts(horse)));

    if (horse < kRacehorseLightFirst) {
        SetMaturity(in(ScaleMaturity(GetHorseStrength(horse), age, date.month)));
        SetBodyWeight(in(GetHorseWeight(horse)));
        SetBestBodyWeight(in(GetHorseBaseWeight(horse)));
        // The names cross here: the record's condition comes from the horse's form, and the
        // horse's condition goes into the 55-105 rating on the next line.
        SetCondition(in(GetHorseForm(horse)));
        SetRating55(in(GetHorseCondition(horse)));
        SetValueA(in(GetHorseFatigue(horse)));
        // The "has started" mark of the racehorse record (the database names it after races
        // abroad; it is the same bit).
        SetFlagA(in(GetHorseHasRacedAbroad(horse)));
        SetTrait1(in(GetHorseTraitCode(horse)));
        SetTrait2(in(GetHorseRunnerCodeC(horse)));
        SetTrait3(in(GetHorseRunnerCodeA(horse)));
        SetGoingTrait(in(GetHorseRunnerCodeB(horse)));
        SetValueB(in(GetHorsePopularity(horse)));
        SetWeakFlag(IsHorseInjuredResting(horse));
        // This has to follow both setters, since it reads back what they stored: with trait 2 at
        // 2, an aptitude of 3 becomes 2. The test for more than 0 keeps the unsigned value from
        // wrapping.
        if (GetTrait2() == 2 && GetAptitude2() > 0) SetAptitude2(in(GetAptitude2() - 1));
    } else {
        // A light record keeps none of these: they are drawn, in this order (replays depend on it).
        const int32_t w = RandomBelow(9);
        // The draw of 0-8 moves the weight in even steps from 8 above to 8 below the horse's own:
        // 460 becomes 452 to 468. The same figure is stored as the best weight, so a light runner
        // starts exactly at its best.
        const int32_t weight = in(GetHorseWeight(horse)) - 2 * w + 8;
        SetBodyWeight(weight);
        SetBestBodyWeight(weight);
        // Strength is drawn from 80-99 and then scaled by age and month as for a full record.
        const uint32_t strength = RandomBelow(20) + 80u;
        SetMaturity(in(ScaleMaturity(strength, age, date.month)));
        SetCondition(RandomBelow(50) + 50);
        SetRating55(RandomBelow(20) + 80);
        SetValueA(RandomBelow(30) + 5);
        SetFlagA(0);
        const int32_t r = RandomBelow(4);
        // Draws 0 and 1 give trait 0, draw 2 gives 1 and draw 3 gives 2, the value that
        // GetRunningStyle takes as late.
        SetTrait1(r > 1 ? r - 1 : 0);
        SetTrait2(0);
        SetTrait3(0);
        SetGoingTrait(0);
        SetValueB(0);
        SetWeakFlag(0);
    }

    // From here on both kinds of horse are treated alike.
    SetFaceMarkGroup(in(GetHorseFaceMarkGroup(horse)));
    SetLegMark1(in(GetHorseLegMark(horse, 0)));
    SetLegMark2(in(GetHorseLegMark(horse, 1)));
    SetLegMark3(in(GetHorseLegMark(horse, 2)));
    SetLegMark4(in(GetHorseLegMark(horse, 3)));
    const HorseRaceOptions orders = GetHorseRaceOptions(horse);
    SetOrder1(in(orders.a));
    SetOrder2(in(orders.b));
    SetOrder3(in(orders.c));
    SetOrderFlag(orders.flag);

    const OwnerSilksParts silks = GetOwnerSilksParts(GetHorseOwner(horse));
    // The pairs change places: the owner's colours 3 and 4 become the record's 1 and 2, and the
    // owner's 1 and 2 become 3 and 4.
    SetSilksColour1(in(silks.Colour(3)));
    SetSilksColour2(in(silks.Colour(4)));
    SetSilksColour3(in(silks.Colour(1)));
    SetSilksColour4(in(silks.Colour(2)));
    // The codes must be mapped before they are stored, because the setter turns anything above 10
    // into 0 and the owner's codes go up to 20.
    SetSilksPattern1(in(MapSilksPattern1(silks.Pattern())));
    SetSilksPattern2(in(MapSilksPattern2(silks.SubPattern())));

    // Uses the week of the given date instead of FillEarnings, which would take today's.
    FillEarningsOn(horse, date.weekOfYear);
    FillLastPrize(horse, age, line);
    SetGoingFactor(in(GetHorseTraitFactor(horse)));
    SetTrainer(in(GetHorseTrainer(horse)));
}
