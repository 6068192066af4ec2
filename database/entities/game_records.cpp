// The game records inside the game-state block (bytes 1756-2663) and the two self-sorting top-3
// earnings lists.
#include "database/entities/game_records.h"

#include "database/storage/game_state.h"
#include "database/entities/race_master.h"
#include "database/entities/racehorse.h"
#include "database/storage/record_bytes.h"
#include "database/storage/table_module.h"
#include "framework/app.h"
#include "framework/merge_sort.h"
#include "framework/strings.h"

namespace {

// Keeps the game's best-ever figures and their holders' names at fixed byte offsets in the
// game-state block, with no copy of its own. Each access fetches the block's address again, so the
// block must exist before any of these functions is called. The single records only store what
// they are given, or leave the old value when a check refuses it; deciding whether a record has
// been beaten is the caller's job. The two top-3 lists differ: their update functions compare,
// replace and sort by themselves. Name getters hand out pointers into the block, so text already
// fetched changes when the record is set again.
uint8_t* At(uint16_t offset) { return GetGameStateBlock() + offset; }
uint32_t U16(uint16_t offset) { return ReadU16(At(offset)); }
// The cast keeps the low 16 bits, so 65537 would be stored as 1; setters that need a limit test it
// before coming here.
void PutU16(uint16_t offset, uint32_t value) { WriteU16(At(offset), static_cast<uint16_t>(value)); }
uint32_t U32(uint16_t offset) { return ReadU32(At(offset)); }
void PutU32(uint16_t offset, uint32_t value) { WriteU32(At(offset), value); }
// Gives the live bytes in the block, not a copy.
char* NameAt(uint16_t offset) { return reinterpret_cast<char*>(At(offset)); }

// Stores a holder's name when it fits its field of maxBytes + 1 bytes.
void PutName(uint16_t offset, uint32_t maxBytes, const char* text) {
    // A name that is too long is refused whole, not shortened, and the old holder stays. For a
    // limit of 18, a text of 18 bytes is stored and one of 19 is not.
    if (text == nullptr || StrLen(text) > maxBytes) return;
    StrCopyN(NameAt(offset), text, maxBytes);
}

// These limits leave out the closing zero, so the fields take 19, 29, 17 and 29 bytes, which is
// how far apart the name offsets lie.
constexpr uint32_t kHorseNameBytes = 18;
constexpr uint32_t kSireNameBytes = 28;
// Used for breeders' names as well as owners'.
constexpr uint32_t kOwnerNameBytes = 16;
constexpr uint32_t kPayoutNameBytes = 28;

// ---- Top-3 lists ----
struct Best3 {
    // Offset of three 32-bit values in a row; names is the offset of three 19-byte fields. Entry i
    // of one belongs to entry i of the other.
    uint16_t values;
    uint16_t names;
};
// The lists are packed end to end. The total values fill 1756-1767 and the class values start at
// 1768; the total names fill 1800-1856 and the class names start at 1857. A fourth entry would run
// into its neighbour.
constexpr Best3 kTotalList = {1756, 1800};
constexpr Best3 kClassList = {1768, 1857};

uint32_t ListValue(const Best3& list, uint32_t i) { return i < 3 ? U32(list.values + 4 * i) : 0; }
// An index past the end gives an empty text instead of null, so callers can read the result
// without a test.
const char* ListName(const Best3& list, uint32_t i) { return i < 3 ? NameAt(list.names + 19 * i) : g_EmptyText; }
void PutListValue(const Best3& list, uint32_t i, uint32_t v) {
    if (i < 3) PutU32(list.values + 4 * i, v);
}
// With cut set, a long name is handed on to be copied up to 18 bytes; without it, a long name
// leaves the entry as it was.
void PutListName(const Best3& list, uint32_t i, const char* text, bool cut) {
    if (i >= 3 || text == nullptr) return;
    if (!cut && StrLen(text) > kHorseNameBytes) return;
    StrCopyN(NameAt(list.names + 19 * i), text, kHorseNameBytes);
}

// Enters a horse in a list, or refreshes the entry it already has, then puts the three back in
// order. With 900, 700 and 500 listed, a new horse with 800 replaces the 500, giving 900, 700,
// 800, and the sort turns that into 900, 800, 700.
void UpdateBest3(const Best3& list, uint32_t horse, uint32_t value) {
    if (!IsDetailedDomesticId(horse)) return;
    // Entry 2 is the lowest, so this one test is enough to turn a horse away. Equalling it does
    // not count, and a horse with 0 never gets in.
    if (ListValue(list, 2) >= value) return;
    const char* name = GetHorseName(horse, 0);
    // 3 stands for not found; the loop also ends on it, so the first match wins.
    uint32_t target = 3;
    for (uint32_t i = 0; i < 3 && target == 3; ++i) {
        const char* listed = ListName(list, i);
        // Horses are recognised by name, because the list stores no ids. Blank entries are passed
        // over so that an unused place never counts as a match.
        if (listed[0] != 0 && StrCompare(listed, name) == 0) target = i;
    }
    if (target == 3) {
        // The newcomer takes the last place, which is right only while the list is sorted highest
        // first.
        target = 2;
        PutListName(list, 2, name, true);
    }
    PutListValue(list, target, value);
    // Highest first, equal values in their old order.
    uint32_t keys[3];
    // Starts as 0, 1, 2 and travels with the keys, so after the sort order[i] tells which old
    // entry now belongs in place i.
    uint16_t order[3];
    // The names are copied out first because they are written back over their own fields. With
    // order 0, 2, 1, filling place 1 would otherwise destroy the name that place 2 still needs.
    char names[3][kHorseNameBytes + 1];
    for (uint32_t i = 0; i < 3; ++i) {
        keys[i] = ListValue(list, i);
        order[i] = static_cast<uint16_t>(i);
        StrCopyN(names[i], ListName(list, i), kHorseNameBytes);
    }
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys, order, nullptr, 3, 0, CompareKeys, 0);
    for (uint32_t i = 0; i < 3; ++i) {
        // The values were sorted themselves and go back by position, while the names were not
        // moved and must be looked up through order.
        PutListValue(list, i, keys[i]);
        StrCopyN(NameAt(list.names + 19 * i), names[order[i]], kHorseNameBytes);
    }
}

// The 24-bit values split over two words: bits 16-23 in the high byte of one, bits 0-15 in another.
uint32_t Get24(uint16_t highWord, uint16_t lowWord) { return ((U16(highWord) >> 8) << 16) | U16(lowWord); }
// Splits a value such as 0x123456 into 0x12 for the high byte of one word and 0x3456 for the other
// word.
void Put24(uint16_t highWord, uint16_t lowWord, uint32_t value) {
    // Anything above 16777215 loses its upper bits here.
    value &= 0xFFFFFF;
    // The low byte is read back and kept because another record lives in it: the top fee at 2104
    // and the owner's grade-one wins at 2300.
    PutU16(highWord, (U16(highWord) & 0x00FF) | ((value >> 16) << 8));
    PutU16(lowWord, value & 0xFFFF);
}
uint32_t GetLow8(uint16_t word) { return U16(word) & 0xFF; }
// The counterpart of Put24 for those shared words: it replaces the low byte and keeps the high
// one. Only 8 bits fit, so 256 would be stored as 0.
void PutLow8(uint16_t word, uint32_t value) { PutU16(word, (U16(word) & 0xFF00) | (value & 0xFF)); }

// The breeder suffix word: four fields, the first 3 bits wide and the others 2.
constexpr uint16_t kBreederSuffixes = 2388;
// Replaces one field of the word and leaves the others alone. Codes 0 to 4 are taken and others
// ignored.
void PutSuffix(uint32_t firstBit, uint32_t width, uint32_t code) {
    if (code >= 5) return;
    // The largest number the field can hold: 7 for 3 bits, 3 for 2 bits. Code 4 therefore stays 4
    // in the first field and becomes 3 in the others.
    const uint32_t max = (1u << width) - 1;
    // Nothing reads these back; a code the 2-bit fields cannot hold keeps its nearest value.
    const uint32_t stored = code > max ? max : code;
    uint32_t word = U32(kBreederSuffixes);
    // Clears the field before filling it, or old bits would mix with the new code. For firstBit 5
    // and width 2 the mask is 0x60, and code 2 goes in as 0x40.
    word = (word & ~(max << firstBit)) | (stored << firstBit);
    PutU32(kBreederSuffixes, word);
}

}  // namespace

// ---- Top-3 lists ---------------------------------------------------------------------------------------

uint32_t GetTotalEarningsBest3Value(uint32_t i) { return ListValue(kTotalList, i); }
// Writes the entry without sorting. Whoever fills the list this way must keep it highest first,
// since UpdateBest3 relies on entry 2 being the lowest.
void SetTotalEarningsBest3Value(uint32_t i, uint32_t value) { PutListValue(kTotalList, i, value); }
const char* GetTotalEarningsBest3Name(uint32_t i) { return ListName(kTotalList, i); }
// Shortens a long name, where the class list's setter refuses one.
void SetTotalEarningsBest3Name(uint32_t i, const char* text) { PutListName(kTotalList, i, text, true); }
// Uses the horse's total as it stands at the call, so call it after new earnings have been added.
void UpdateTotalEarningsBest3(uint32_t racehorse) {
    UpdateBest3(kTotalList, racehorse, GetHorseTotalEarnings(racehorse));
}
uint32_t GetClassEarningsBest3Value(uint32_t i) { return ListValue(kClassList, i); }
void SetClassEarningsBest3Value(uint32_t i, uint32_t value) { PutListValue(kClassList, i, value); }
const char* GetClassEarningsBest3Name(uint32_t i) { return ListName(kClassList, i); }
void SetClassEarningsBest3Name(uint32_t i, const char* text) { PutListName(kClassList, i, text, false); }
void UpdateClassEarningsBest3(uint32_t racehorse) {
    UpdateBest3(kClassList, racehorse, GetHorseClassEarnings(racehorse));
}

// ---- Names of every record ------------------------------------------------------------------------------

#define RZQQV_RECORD_NAME(getName, setName, offset, bytes)             \
    const char* getName() { return NameAt(offset); }                   \
    void setName(const char* text) { PutName(offset, bytes, text); }

// The fields in each group lie back to back: horse names 19 bytes apart, sire names 29, owner and
// breeder names 17. Lengthening one would overwrite the next and shift everything saved after it.
RZQQV_RECORD_NAME(GetRecordMostStartsName, SetRecordMostStartsName, 1914, kHorseNameBytes)
RZQQV_RECORD_NAME(GetRecordMostWinsName, SetRecordMostWinsName, 1933, kHorseNameBytes)
RZQQV_RECORD_NAME(GetRecordGradedStartsName, SetRecordGradedStartsName, 1952, kHorseNameBytes)
RZQQV_RECORD_NAME(GetRecordGradedWinsName, SetRecordGradedWinsName, 1971, kHorseNameBytes)
RZQQV_RECORD_NAME(GetRecordGradeOneStartsName, SetRecordGradeOneStartsName, 1990, kHorseNameBytes)
RZQQV_RECORD_NAME(GetRecordGradeOneWinsName, SetRecordGradeOneWinsName, 2009, kHorseNameBytes)
RZQQV_RECORD_NAME(GetRecordHeaviestWinnerName, SetRecordHeaviestWinnerName, 2028, kHorseNameBytes)
RZQQV_RECORD_NAME(GetRecordLightestWinnerName, SetRecordLightestWinnerName, 2047, kHorseNameBytes)
RZQQV_RECORD_NAME(GetRecordTopWeightWinnerName, SetRecordTopWeightWinnerName, 2066, kHorseNameBytes)
RZQQV_RECORD_NAME(GetRecordLongestLayoffName, SetRecordLongestLayoffName, 2085, kHorseNameBytes)
RZQQV_RECORD_NAME(GetRecordTopFeeName, SetRecordTopFeeName, 2116, kSireNameBytes)
RZQQV_RECORD_NAME(GetRecordSireGradeOneWinsName, SetRecordSireGradeOneWinsName, 2145, kSireNameBytes)
RZQQV_RECORD_NAME(GetRecordSireYearEarningsName, SetRecordSireYearEarningsName, 2174, kSireNameBytes)
RZQQV_RECORD_NAME(GetRecordSireYearWinsName, SetRecordSireYearWinsName, 2203, kSireNameBytes)
RZQQV_RECORD_NAME(GetRecordSireYearGradedWinsName, SetRecordSireYearGradedWinsName, 2232, kSireNameBytes)
RZQQV_RECORD_NAME(GetRecordSireYearGradeOneWinsName, SetRecordSireYearGradeOneWinsName, 2261, kSireNameBytes)
RZQQV_RECORD_NAME(GetRecordOwnerYearEarningsName, SetRecordOwnerYearEarningsName, 2302, kOwnerNameBytes)
RZQQV_RECORD_NAME(GetRecordOwnerYearWinsName, SetRecordOwnerYearWinsName, 2319, kOwnerNameBytes)
RZQQV_RECORD_NAME(GetRecordOwnerYearGradedWinsName, SetRecordOwnerYearGradedWinsName, 2336, kOwnerNameBytes)
RZQQV_RECORD_NAME(GetRecordOwnerYearGradeOneWinsName, SetRecordOwnerYearGradeOneWinsName, 2353, kOwnerNameBytes)
RZQQV_RECORD_NAME(GetRecordBreederYearEarningsName, SetRecordBreederYearEarningsName, 2392, kOwnerNameBytes)
RZQQV_RECORD_NAME(GetRecordBreederYearWinsName, SetRecordBreederYearWinsName, 2409, kOwnerNameBytes)
RZQQV_RECORD_NAME(GetRecordBreederYearGradedWinsName, SetRecordBreederYearGradedWinsName, 2426, kOwnerNameBytes)
RZQQV_RECORD_NAME(GetRecordBreederYearGradeOneWinsName, SetRecordBreederYearGradeOneWinsName, 2443, kOwnerNameBytes)
#undef RZQQV_RECORD_NAME

// ---- Horse records -----------------------------------------------------------------------------------------

#define RZQQV_HORSE_COUNT_RECORD(get, set, offset, limit)                       \
    uint32_t get() { return U16(offset); }                                     \
    void set(uint32_t value) {                                                  \
        if (value < (limit)) PutU16(offset, value);                                \
    }
RZQQV_HORSE_COUNT_RECORD(GetRecordMostStarts, SetRecordMostStarts, 1780, 312)
RZQQV_HORSE_COUNT_RECORD(GetRecordMostWins, SetRecordMostWins, 1782, 312)
RZQQV_HORSE_COUNT_RECORD(GetRecordGradedStarts, SetRecordGradedStarts, 1784, 312)
RZQQV_HORSE_COUNT_RECORD(GetRecordGradedWins, SetRecordGradedWins, 1786, 312)
RZQQV_HORSE_COUNT_RECORD(GetRecordGradeOneStarts, SetRecordGradeOneStarts, 1788, 312)
RZQQV_HORSE_COUNT_RECORD(GetRecordGradeOneWins, SetRecordGradeOneWins, 1790, 312)
RZQQV_HORSE_COUNT_RECORD(GetRecordLongestLayoff, SetRecordLongestLayoff, 1798, 313)
#undef RZQQV_HORSE_COUNT_RECORD

uint32_t GetRecordHeaviestWinnerField() { return U16(1792); }
// Up to 120 steps of 2 kg above 370, so the record covers 370 to 610 kg.
void SetRecordHeaviestWinnerField(uint32_t value) {
    if (value <= 120) PutU16(1792, value);
}
uint32_t GetRecordHeaviestWinner() { return GetRecordHeaviestWinnerField() * 2 + 370; }
// Odd weights round down: 471 gives 50, which reads back as 470. A weight under 370 wraps to a
// huge unsigned number, which the field setter then refuses, so no separate lower check is needed.
void SetRecordHeaviestWinner(uint32_t kg) { SetRecordHeaviestWinnerField((kg - 370u) / 2); }
uint32_t GetRecordLightestWinnerField() { return U16(1794); }
void SetRecordLightestWinnerField(uint32_t value) {
    if (value <= 120) PutU16(1794, value);
}
uint32_t GetRecordLightestWinner() { return GetRecordLightestWinnerField() * 2 + 370; }
void SetRecordLightestWinner(uint32_t kg) { SetRecordLightestWinnerField((kg - 370u) / 2); }
uint32_t GetRecordTopWeightWinnerField() { return U16(1796); }
// Holds 0 to 31, which reads back as 48 to 79 kg.
void SetRecordTopWeightWinnerField(uint32_t value) {
    if (value < 32) PutU16(1796, value);
}
uint32_t GetRecordTopWeightWinner() { return GetRecordTopWeightWinnerField() + 48; }
// The same wrap guards the lower end: 47 becomes a huge number and is ignored, as is 80, which
// gives 32.
void SetRecordTopWeightWinner(uint32_t kg) { SetRecordTopWeightWinnerField(kg - 48u); }

// ---- Sire records --------------------------------------------------------------------------------------------

uint32_t GetRecordTopFeeField() { return GetLow8(2104); }
// At most 100 steps of 50, so the highest fee that can be kept is 5000.
void SetRecordTopFeeField(uint32_t value) {
    if (value <= 100) PutLow8(2104, value);
}
uint32_t GetRecordTopFee() { return GetRecordTopFeeField() * 50; }
// Rounds down to a multiple of 50: 1234 is kept as 24 and reads back as 1200. From 5050 up the
// step count passes 100 and the old record stays.
void SetRecordTopFee(uint32_t amount) { SetRecordTopFeeField(amount / 50); }
uint32_t GetRecordSireGradeOneWins() { return U16(2106); }
void SetRecordSireGradeOneWins(uint32_t value) { PutU16(2106, value); }
uint32_t GetRecordSireYearEarnings() { return Get24(2104, 2108); }
// Shares word 2104 with the top fee, so either can be set without disturbing the other, in any
// order.
void SetRecordSireYearEarnings(uint32_t value) { Put24(2104, 2108, value); }
uint32_t GetRecordSireYearWins() { return U16(2110); }
void SetRecordSireYearWins(uint32_t value) { PutU16(2110, value); }
uint32_t GetRecordSireYearGradedWins() { return U16(2112); }
void SetRecordSireYearGradedWins(uint32_t value) { PutU16(2112, value); }
uint32_t GetRecordSireYearGradeOneWins() { return U16(2114); }
void SetRecordSireYearGradeOneWins(uint32_t value) { PutU16(2114, value); }

// ---- Owner records --------------------------------------------------------------------------------------------

uint32_t GetRecordOwnerYearEarnings() { return Get24(2300, 2294); }
// The high byte goes to 2300, beside the grade-one wins, and the low 16 bits to 2294.
void SetRecordOwnerYearEarnings(uint32_t value) { Put24(2300, 2294, value); }
uint32_t GetRecordOwnerYearWins() { return U16(2296); }
void SetRecordOwnerYearWins(uint32_t value) { PutU16(2296, value); }
uint32_t GetRecordOwnerYearGradedWins() { return U16(2298); }
void SetRecordOwnerYearGradedWins(uint32_t value) { PutU16(2298, value); }
// Only its own byte: the earnings' high byte shares the word.
uint32_t GetRecordOwnerYearGradeOneWins() { return GetLow8(2300); }
void SetRecordOwnerYearGradeOneWins(uint32_t value) { PutLow8(2300, value); }

// ---- Breeder records -------------------------------------------------------------------------------------------

uint32_t GetRecordBreederYearEarnings() { return U32(2372); }
// The breeder figures have a full 32 bits each, so they need neither the split nor the shared
// bytes of the owner records.
void SetRecordBreederYearEarnings(uint32_t value) { PutU32(2372, value); }
uint32_t GetRecordBreederYearWins() { return U32(2376); }
void SetRecordBreederYearWins(uint32_t value) { PutU32(2376, value); }
uint32_t GetRecordBreederYearGradedWins() { return U32(2380); }
void SetRecordBreederYearGradedWins(uint32_t value) { PutU32(2380, value); }
uint32_t GetRecordBreederYearGradeOneWins() { return U32(2384); }
void SetRecordBreederYearGradeOneWins(uint32_t value) { PutU32(2384, value); }
// The four suffix fields lie side by side from bit 0: bits 0-2, 3-4, 5-6 and 7-8. Widening one
// means moving those above it.
void SetRecordBreederYearEarningsSuffix(uint32_t code) { PutSuffix(0, 3, code); }
void SetRecordBreederYearWinsSuffix(uint32_t code) { PutSuffix(3, 2, code); }
void SetRecordBreederYearGradedWinsSuffix(uint32_t code) { PutSuffix(5, 2, code); }
void SetRecordBreederYearGradeOneWinsSuffix(uint32_t code) { PutSuffix(7, 2, code); }
uint32_t GetRecordBreederSuffixWord() { return U32(kBreederSuffixes); }

// ---- Payout records ----------------------------------------------------------------------------------------------

namespace {
// An unknown race number leaves the old one in place, though the payout and name set beside it may
// already have changed.
void PutRace(uint16_t offset, uint32_t race) {
    if (race < kRaceCount) PutU16(offset, race);
}
// Accepts 0, 1 and 2 only.
void PutPlace(uint16_t offset, uint32_t place) {
    if (place <= 2) PutU16(offset, place);
}
}  // namespace

uint32_t GetRecordWinPayout() { return U32(2460) * 10; }
// Payouts are kept in tens, so the last digit is dropped: 1234 is stored as 123 and reads back as
// 1230. Dividing first also means that multiplying a stored amount by 10 cannot overflow 32 bits.
void SetRecordWinPayout(uint32_t amount) { PutU32(2460, amount / 10); }
const char* GetRecordWinPayoutName() { return NameAt(2484); }
// Amount, name and race are set by separate calls, and a refused one leaves its old part standing;
// a new record needs all three.
void SetRecordWinPayoutName(const char* text) { PutName(2484, kPayoutNameBytes, text); }
uint32_t GetRecordWinPayoutRace() { return U16(2476); }
void SetRecordWinPayoutRace(uint32_t race) { PutRace(2476, race); }

uint32_t GetRecordPlacePayout() { return U32(2464) * 10; }
void SetRecordPlacePayout(uint32_t amount) { PutU32(2464, amount / 10); }
const char* GetRecordPlacePayoutName() { return NameAt(2513); }
void SetRecordPlacePayoutName(const char* text) { PutName(2513, kPayoutNameBytes, text); }
uint32_t GetRecordPlacePayoutRace() { return U16(2478); }
void SetRecordPlacePayoutRace(uint32_t race) { PutRace(2478, race); }
uint32_t GetRecordPlacePayoutPlace() { return U16(2658); }
// This record has a fourth part to set, kept at 2658, after all the payout names.
void SetRecordPlacePayoutPlace(uint32_t place) { PutPlace(2658, place); }

uint32_t GetRecordQuinellaPayout() { return U32(2468) * 10; }
void SetRecordQuinellaPayout(uint32_t amount) { PutU32(2468, amount / 10); }
// Two names 29 bytes apart, at 2542 and 2571; the wide names follow directly at 2600.
const char* GetRecordQuinellaPayoutName(uint32_t i) { return i < 2 ? NameAt(2542 + 29 * i) : g_EmptyText; }
void SetRecordQuinellaPayoutName(uint32_t i, const char* text) {
    if (i < 2) PutName(static_cast<uint16_t>(2542 + 29 * i), kPayoutNameBytes, text);
}
uint32_t GetRecordQuinellaPayoutRace() { return U16(2480); }
void SetRecordQuinellaPayoutRace(uint32_t race) { PutRace(2480, race); }

uint32_t GetRecordWidePayout() { return U32(2472) * 10; }
void SetRecordWidePayout(uint32_t amount) { PutU32(2472, amount / 10); }
const char* GetRecordWidePayoutName(uint32_t i) { return i < 2 ? NameAt(2600 + 29 * i) : g_EmptyText; }
void SetRecordWidePayoutName(uint32_t i, const char* text) {
    if (i < 2) PutName(static_cast<uint16_t>(2600 + 29 * i), kPayoutNameBytes, text);
}
uint32_t GetRecordWidePayoutRace() { return U16(2482); }
void SetRecordWidePayoutRace(uint32_t race) { PutRace(2482, race); }
// A bad index gives 18, a number PutPlace never stores, so it cannot pass for a place set through
// it.
uint32_t GetRecordWidePayoutPlace(uint32_t i) { return i < 2 ? U16(2660 + 2 * i) : 18; }
void SetRecordWidePayoutPlace(uint32_t i, uint32_t place) {
    // The two places lie at 2660 and 2662 and end the records' part of the block at byte 2663.
    if (i < 2) PutPlace(static_cast<uint16_t>(2660 + 2 * i), place);
}
