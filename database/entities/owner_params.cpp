// The owner parameter rows and the player's relation levels, strength and check value.
#include "database/entities/owner_params.h"

#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/person_fields.h"
#include "database/entities/player_params.h"
#include "database/entities/ranch.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "database/entities/trainer.h"
#include "framework/app.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "framework/strings.h"

namespace {

// Packs small per-owner settings into bit fields of a shared table of rows and derives the
// player's relation levels and strength from them. Numbered parameters and settings are turned
// into a field position first, and the table module or the raw record functions then read or write
// that position. A full update of the player's row goes in a fixed order: relation levels from the
// trainer, jockey, owner and ranch tables, then the strength built on some of those levels, then
// the check value. Whole-row copies move the packed bytes, stored strength included.
TableModule& T = g_OwnerParamTable;

// 28 parameters of four bits fill words 0-2 and the low half of word 3; settings 1-8 take the high
// half of that word.
constexpr uint32_t kParams = 28;
constexpr uint32_t kSettings = 15;
// Four bits can hold 11-15 as well, so a row that comes in as raw bytes can break this limit until
// SanitizeParamRow has run.
constexpr uint32_t kParamMax = 10;

// Parameter n (1-28): four bits of word (n - 1) / 8.
Field ParamField(uint32_t n) {
    // Parameter 14 gives 13 / 8 = 1 and 13 % 8 = 5, so it sits in the word at byte 4, from bit 20.
    return BitsOf32(static_cast<uint16_t>(4 * ((n - 1) / 8)), static_cast<uint8_t>(4 * ((n - 1) % 8)), 4,
                    kParamMax, 0);
}

// Setting n (1-15): two bits; 1-8 in word 3 from bit 16, 9-10 in word 4 from bit 0, 11-15 in
// word 4 from bit 6 (the two flags sit between). A bad row reads 1. Each setting is 0-2 except
// setting 13, the readiness to run abroad, which has a fourth step (3: always, 145 % in the race
// planners' chance; the owner page names no word for it).
constexpr uint32_t kAbroadSetting = 13;

Field SettingField(uint32_t n) {
    uint16_t word = n <= 8 ? 12 : 16;
    uint8_t bit = n <= 8 ? static_cast<uint8_t>(16 + 2 * (n - 1))
                : n <= 10 ? static_cast<uint8_t>(2 * (n - 9))
                          : static_cast<uint8_t>(6 + 2 * (n - 11));
    // Setting 12 gives byte 16, bit 6 + 2 * 1 = 8. The value 3 fits in two bits but is out of
    // range except for setting 13.
    return BitsOf32(word, bit, 2, n == kAbroadSetting ? 3 : 2, 1);
}

// The flags fill bits 4 and 5, the gap between settings 10 and 11; the strength takes the high
// half of the same word, above setting 15.
constexpr Field kFlag1 = BitsOf32(16, 4, 1, 1, 0);
constexpr Field kFlag2 = BitsOf32(16, 5, 1, 1, 0);
constexpr Field kStrength = BitsOf32(16, 16, 16);

// Setting numbers of the four relation levels. The named accessors and UpdatePlayerRelationLevels
// share them, so a changed number moves the stored bits.
constexpr uint32_t kTrainerRelation = 5;
constexpr uint32_t kJockeyRelation = 6;
constexpr uint32_t kOwnerRelation = 7;
constexpr uint32_t kRanchRelation = 8;

// How close a parameter lies to the middle value 5.
uint32_t Closeness(uint32_t x) {
    // 5 gives 5, 3 gives 3, 8 gives 2, and 0 and 10 both give 0. The signed step keeps values
    // above 10 from wrapping; they end at 0.
    int32_t c = 5 - AbsInt(5 - static_cast<int32_t>(x));
    return c > 0 ? static_cast<uint32_t>(c) : 0;
}

uint32_t P(uint32_t n) { return GetOwnerParam(kPlayerParamRow, n); }

// The abilities of a trainer that count for the player's strength.
uint32_t TrainerStrength(uint32_t trainer) {
    return GetTrainerSkillE(trainer) + GetTrainerConditioning2(trainer) + GetTrainerConditioning(trainer);
}

uint32_t TrainerRelationLevel() {
    int32_t keys[kTrainerCount];
    uint16_t ids[kTrainerCount];
    uint32_t n = 0;
    for (uint32_t t = 0; t < kTrainerDetailedCount; ++t) {
        // Empty slots and stable locations above 1 are left out, so n can be smaller than the loop
        // count. The entries from n on stay unset, which is why n goes along to the sort.
        if (IsTrainerSlotEmpty(t) || GetTrainerStableLocation(t) > 1) continue;
        ids[n] = static_cast<uint16_t>(t);
        keys[n++] = static_cast<int32_t>(GetTrainerRating(t));
    }
    return RelationLevelOfKeys(keys, ids, n);
}

uint32_t JockeyRelationLevel() {
    int32_t keys[kJockeyCount];
    uint16_t ids[kJockeyCount];
    uint32_t n = 0;
    for (uint32_t j = 0; j < kJockeyDetailedCount; ++j) {
        if (IsJockeySlotEmpty(j) || IsJockeyInactive(j) || GetJockeyAffiliation(j) > 1) continue;
        ids[n] = static_cast<uint16_t>(j);
        keys[n++] = static_cast<int32_t>(GetJockeyAffinity(j));
    }
    return RelationLevelOfKeys(keys, ids, n);
}

// The share of the owners the player knows. With no owner to count the level is 0 rather than a
// division by zero.
uint32_t OwnerRelationLevel() {
    uint32_t found = 0;
    uint32_t known = 0;
    for (uint32_t o = 0; o < kOwnerDetailedCount; ++o) {
        // Registered profiles are copies of stored owners, so they count neither as found nor as
        // known.
        if (IsOwnerSlotEmpty(o) || GetOwnerAffiliation(o) > 1 || IsRegisteredOwnerId(o)) continue;
        ++found;
        if (GetOwnerRating(o) != 0) ++known;
    }
    if (found == 0) return 0;
    // The division drops the fraction: 3 known of 14 gives 21 and level 1, 2 of 10 gives 20 and
    // level 0, and level 2 needs at least 4 of 5.
    return RelationLevelOf(known * 100 / found);
}

// The best relation with a ranch other than the player's own and the owner templates.
uint32_t RanchRelationLevel() {
    // One good ranch is enough here, unlike trainers and jockeys, where two are averaged. With no
    // ranch to count, best stays 0 and so does the level.
    uint32_t best = 0;
    for (uint32_t r = 0; r < kRanchDetailedCount; ++r) {
        if (IsRanchSlotFree(r) || IsRanchTemplate(r) || IsPlayerRanch(r)) continue;
        best = MaxUint(best, GetRanchRelation(r));
    }
    return RelationLevelOf(best);
}

// A row from another player's file: every parameter and setting back inside its range.
void SanitizeParamRow(uint8_t* row) {
    // The fallbacks match the values ClearOwnerParams sets, 0 for parameters and 1 for settings.
    // The flags need no check, since one bit holds just 0 or 1; the strength is left as copied.
    for (uint32_t n = 1; n <= kParams; ++n) SanitizeField(row, ParamField(n), 0);
    for (uint32_t n = 1; n <= kSettings; ++n) SanitizeField(row, SettingField(n), 1);
}

}  // namespace

// ---- Parameters and settings ----------------------------------------------------------------------

uint32_t GetOwnerParam(uint32_t row, uint32_t n) {
    // The range check protects neighbouring fields: 29 would land on bits 16-19 of word 3, where
    // settings 1 and 2 live, and 0 would wrap in the unsigned n - 1.
    if (n < 1 || n > kParams) return 0;
    return T.Get(row, ParamField(n));
}

void SetOwnerParam(uint32_t row, uint32_t n, uint32_t value) {
    if (n < 1 || n > kParams) return;
    T.Set(row, ParamField(n), value);
}

// Gives a fixed parameter number its own getter and setter; both go through the checked functions
// above.
#define RZQQV_OWNER_PARAM(getter, setter, n)                                  \
    uint32_t getter(uint32_t row) { return GetOwnerParam(row, n); }           \
    void setter(uint32_t row, uint32_t value) { SetOwnerParam(row, n, value); }
RZQQV_OWNER_PARAM(GetOwnerParam01, SetOwnerParam01, 1)
RZQQV_OWNER_PARAM(GetOwnerParam02, SetOwnerParam02, 2)
RZQQV_OWNER_PARAM(GetOwnerParam03, SetOwnerParam03, 3)
RZQQV_OWNER_PARAM(GetOwnerParam04, SetOwnerParam04, 4)
RZQQV_OWNER_PARAM(GetOwnerParam05, SetOwnerParam05, 5)
RZQQV_OWNER_PARAM(GetOwnerParam06, SetOwnerParam06, 6)
RZQQV_OWNER_PARAM(GetOwnerParam07, SetOwnerParam07, 7)
RZQQV_OWNER_PARAM(GetOwnerParam08, SetOwnerParam08, 8)
RZQQV_OWNER_PARAM(GetOwnerParam09, SetOwnerParam09, 9)
RZQQV_OWNER_PARAM(GetOwnerParam10, SetOwnerParam10, 10)
RZQQV_OWNER_PARAM(GetOwnerParam11, SetOwnerParam11, 11)
RZQQV_OWNER_PARAM(GetOwnerParam12, SetOwnerParam12, 12)
RZQQV_OWNER_PARAM(GetOwnerParam13, SetOwnerParam13, 13)
RZQQV_OWNER_PARAM(GetOwnerParam14, SetOwnerParam14, 14)
RZQQV_OWNER_PARAM(GetOwnerParam15, SetOwnerParam15, 15)
RZQQV_OWNER_PARAM(GetOwnerParam16, SetOwnerParam16, 16)
RZQQV_OWNER_PARAM(GetOwnerParam17, SetOwnerParam17, 17)
RZQQV_OWNER_PARAM(GetOwnerParam18, SetOwnerParam18, 18)
RZQQV_OWNER_PARAM(GetOwnerParam19, SetOwnerParam19, 19)
RZQQV_OWNER_PARAM(GetOwnerParam20, SetOwnerParam20, 20)
RZQQV_OWNER_PARAM(GetOwnerParam21, SetOwnerParam21, 21)
RZQQV_OWNER_PARAM(GetOwnerParam22, SetOwnerParam22, 22)
RZQQV_OWNER_PARAM(GetOwnerParam23, SetOwnerParam23, 23)
RZQQV_OWNER_PARAM(GetOwnerParam24, SetOwnerParam24, 24)
RZQQV_OWNER_PARAM(GetOwnerParam25, SetOwnerParam25, 25)
RZQQV_OWNER_PARAM(GetOwnerParam26, SetOwnerParam26, 26)
RZQQV_OWNER_PARAM(GetOwnerParam27, SetOwnerParam27, 27)
RZQQV_OWNER_PARAM(GetOwnerParam28, SetOwnerParam28, 28)
#undef RZQQV_OWNER_PARAM

uint32_t GetOwnerSetting(uint32_t row, uint32_t n) {
    // A bad number reads 1, the same as a bad row, so callers get the middle step. Number 16 would
    // otherwise reach the lowest bits of the strength.
    if (n < 1 || n > kSettings) return 1;
    return T.Get(row, SettingField(n));
}

void SetOwnerSetting(uint32_t row, uint32_t n, uint32_t value) {
    if (n < 1 || n > kSettings) return;
    T.Set(row, SettingField(n), value);
}

#define RZQQV_OWNER_SETTING(getter, setter, n)                                  \
    uint32_t getter(uint32_t row) { return GetOwnerSetting(row, n); }           \
    void setter(uint32_t row, uint32_t value) { SetOwnerSetting(row, n, value); }
RZQQV_OWNER_SETTING(GetOwnerSetting01, SetOwnerSetting01, 1)
RZQQV_OWNER_SETTING(GetOwnerSetting02, SetOwnerSetting02, 2)
RZQQV_OWNER_SETTING(GetOwnerSetting03, SetOwnerSetting03, 3)
RZQQV_OWNER_SETTING(GetOwnerSetting04, SetOwnerSetting04, 4)
RZQQV_OWNER_SETTING(GetOwnerTrainerRelation, SetOwnerTrainerRelation, kTrainerRelation)
RZQQV_OWNER_SETTING(GetOwnerJockeyRelation, SetOwnerJockeyRelation, kJockeyRelation)
RZQQV_OWNER_SETTING(GetOwnerOwnerRelation, SetOwnerOwnerRelation, kOwnerRelation)
RZQQV_OWNER_SETTING(GetOwnerRanchRelation, SetOwnerRanchRelation, kRanchRelation)
RZQQV_OWNER_SETTING(GetOwnerSetting09, SetOwnerSetting09, 9)
RZQQV_OWNER_SETTING(GetOwnerSetting10, SetOwnerSetting10, 10)
RZQQV_OWNER_SETTING(GetOwnerSetting11, SetOwnerSetting11, 11)
RZQQV_OWNER_SETTING(GetOwnerSetting12, SetOwnerSetting12, 12)
RZQQV_OWNER_SETTING(GetOwnerSetting13, SetOwnerSetting13, 13)
RZQQV_OWNER_SETTING(GetOwnerSetting14, SetOwnerSetting14, 14)
RZQQV_OWNER_SETTING(GetOwnerSetting15, SetOwnerSetting15, 15)
#undef RZQQV_OWNER_SETTING

uint32_t GetOwnerParamFlag1(uint32_t row) { return T.Get(row, kFlag1); }
void SetOwnerParamFlag1(uint32_t row, uint32_t value) { T.Set(row, kFlag1, value); }
uint32_t GetOwnerParamFlag2(uint32_t row) { return T.Get(row, kFlag2); }
void SetOwnerParamFlag2(uint32_t row, uint32_t value) { T.Set(row, kFlag2, value); }
// Works on a row held in a caller's buffer, for instance one filled by CopyOwnerParamsOut, without
// touching the table. Null gives 0.
uint32_t GetOwnerParamStrength(const uint8_t* row) { return row ? ReadField(row, kStrength) : 0; }
uint32_t GetOwnerStrength(uint32_t row) { return T.Get(row, kStrength); }

// ---- Whole rows --------------------------------------------------------------------------------------

void ClearOwnerParams(uint32_t row) {
    // Resets parameters to 0, settings to 1, flag 1 to 0 and flag 2 to 1. The strength keeps its
    // old value until something writes it again.
    if (!T.IsValidId(row)) return;
    for (uint32_t n = 1; n <= kParams; ++n) SetOwnerParam(row, n, 0);
    for (uint32_t n = 1; n <= 10; ++n) SetOwnerSetting(row, n, 1);
    SetOwnerParamFlag1(row, 0);
    SetOwnerParamFlag2(row, 1);
    for (uint32_t n = 11; n <= kSettings; ++n) SetOwnerSetting(row, n, 1);
}

void CopyOwnerParamsOut(uint32_t row, uint8_t* buffer) {
    // CopyBytes takes the source first and the destination second. The buffer must have room for
    // kOwnerParamRowBytes.
    if (buffer) CopyBytes(GetOwnerParamRecord(row), buffer, kOwnerParamRowBytes);
}

void CopyOwnerParamsIn(uint32_t row, const uint8_t* buffer) {
    // Overwrites the whole row with the bytes as they are; StoreRegisteredOwnerParams is the
    // variant that also brings the values into range.
    if (buffer) CopyBytes(buffer, GetOwnerParamRecord(row), kOwnerParamRowBytes);
}

void StoreRegisteredOwnerParams(uint32_t row, const uint8_t* buffer) {
    // Accepts rows 40-47 and 48-55, leaving the player's and partner's rows out of reach. The
    // values are corrected in the table after the copy, so the caller's buffer stays unchanged.
    if (buffer == nullptr || !(IsRegisteredOwnerId(row) || IsVersusOwnerId(row))) return;
    uint8_t* record = GetOwnerParamRecord(row);
    CopyBytes(buffer, record, kOwnerParamRowBytes);
    SanitizeParamRow(record);
}

void CopyOwnerParamsToVersus(uint32_t versusRow, uint32_t profileRow) {
    // The direction is fixed: from a stored profile (48-55) to a versus row (40-47). With the two
    // arguments swapped, nothing is copied.
    if (!IsVersusOwnerId(versusRow) || !IsRegisteredOwnerId(profileRow)) return;
    CopyBytes(GetOwnerParamRecord(profileRow), GetOwnerParamRecord(versusRow), kOwnerParamRowBytes);
}

void ApplySpecialPersonParams(uint32_t person) {
    // Persons 0-5 use rows 58-63, so person 3 takes row 61, and the partner's row is replaced as a
    // whole. Larger numbers ask for row kOwnerParamRows.
    uint32_t row = person < 6 ? 58 + person : kOwnerParamRows;
    CopyBytes(GetOwnerParamRecord(row), GetOwnerParamRecord(kPartnerParamRow), kOwnerParamRowBytes);
}

// ---- The player's row --------------------------------------------------------------------------------

uint32_t RelationLevelOf(uint32_t value) {
    if (value >= 80) return 2;
    if (value >= 21) return 1;
    return 0;
}

uint32_t RelationLevelOfKeys(int32_t* keys, uint16_t* ids, uint32_t count) {
    // Sorts both arrays in place, keeping ids beside their keys, so the caller's order is lost.
    MergeSortArrays<int32_t, uint16_t, int32_t>(keys, ids, nullptr, static_cast<int32_t>(count), 0,
                                                CompareKeys, 1);
    uint32_t first = count > 0 ? static_cast<uint32_t>(keys[0]) : 0;
    uint32_t second = count > 1 ? static_cast<uint32_t>(keys[1]) : 0;
    // Averages the first two keys after the sort, a missing one counting as 0. 90 and 71 give 80
    // and level 2; a lone 100 gives 50 and level 1.
    return RelationLevelOf((first + second) / 2);
}

void UpdatePlayerRelationLevels() {
    // The order matters. The trainers are assigned first because the strength reads them, and the
    // check comes before the setters below change the row.
    AssignPlayerTrainers();
    VerifyParamCheckValue();
    SetOwnerTrainerRelation(kPlayerParamRow, TrainerRelationLevel());
    SetOwnerJockeyRelation(kPlayerParamRow, JockeyRelationLevel());
    SetOwnerOwnerRelation(kPlayerParamRow, OwnerRelationLevel());
    SetOwnerRanchRelation(kPlayerParamRow, RanchRelationLevel());
    // Must follow the level setters, as it reads the trainer, jockey and ranch levels back from
    // the row. It also writes into the row, so the check value is set last.
    ComputePlayerStrength();
    SetParamCheckValue();
}

void ComputePlayerStrength() {
    // Shares of the four styles, in tenths; halves round up.
    uint32_t total = P(1) + P(2) + P(3) + P(4);
    // MaxUint avoids a division by zero. With all four styles at 0, the first, second and fourth
    // shares are 0 and the third gets all 10 tenths.
    uint32_t g = 1000 / MaxUint(1, total);
    uint32_t h = (g + 5) / 10;
    uint32_t s1 = (h * P(1) + 5) / 10;
    uint32_t s2 = (h * P(2) + 5) / 10;
    uint32_t s4 = (h * P(4) + 5) / 10;
    // The third share is the remainder, not its own rounding: 5, 5, 5, 5 gives 3, 3, 1, 3.
    // Rounding can also pass ten: 5, 5, 0, 5 gives 4 + 4 + 4 = 12, and the test keeps the unsigned
    // subtraction from wrapping.
    uint32_t s3 = s1 + s2 + s4 >= 10 ? 0 : 10 - (s1 + s2 + s4);

    uint32_t x = Closeness(P(26)) + 2 * Closeness(P(14)) + 4 * P(10) + 10 * P(8) + Closeness(P(25)) +
                 Closeness(P(24)) + 15 * P(9) + 3 * P(12) + P(13) + P(11);
    // With parameters in 0-10, x is at most 365, so this sum peaks at 2 * (20 + 730) = 1500,
    // exactly the cap.
    uint32_t a = MinUint(1500, 2 * (P(28) + P(27) + 2 * x));
    uint32_t q = Closeness(P(17)) + Closeness(P(18)) + Closeness(P(19)) + Closeness(P(20)) + Closeness(P(21));
    uint32_t tr = GetOwnerTrainerRelation(kPlayerParamRow);
    uint32_t jr = GetOwnerJockeyRelation(kPlayerParamRow);
    uint32_t rr = GetOwnerRanchRelation(kPlayerParamRow);
    // The three values share one formula and differ in the relation level (ranch or trainer) and
    // in parameter 6 or 7. With fields in range each peaks at 1050, below the cap.
    uint32_t b1 = MinUint(1250, 5 * (P(23) + 2 * (q + 5 * rr + 6 * P(6)) + P(22)));
    uint32_t b2 = MinUint(1250, 5 * (P(23) + 2 * (q + 5 * tr + 6 * P(6)) + P(22)));
    uint32_t b3 = MinUint(1250, 5 * (P(23) + 2 * (q + 5 * tr + 6 * P(7)) + P(22)));

    uint32_t v = s1 * a + s2 * b1 + s3 * b2 + s4 * b3;
    uint32_t balanced = 0;
    // Counts how many of settings 1-4 stand at the middle step; each adds 100, while 0 and 2 add
    // nothing.
    for (uint32_t n = 1; n <= 4; ++n) balanced += GetOwnerSetting(kPlayerParamRow, n) == 1 ? 1 : 0;
    v += 250 * jr + 100 * balanced + 100 * (GetOwnerSetting09(kPlayerParamRow) + GetOwnerSetting10(kPlayerParamRow)) +
         250 * GetOwnerSetting12(kPlayerParamRow);
    uint32_t trainer0 = GetOwnerTrainer(kOwnerPlayer, 0);
    // The main trainer gains more from a good relation: at level 2 the factors are 50 and 30, at
    // level 0 both are 10. An id outside the trainer table adds nothing.
    if (trainer0 < kTrainerCount) v += 10 * (2 * tr + 1) * TrainerStrength(trainer0);
    uint32_t trainer1 = GetOwnerTrainer(kOwnerPlayer, 1);
    if (trainer1 < kTrainerCount) v += 10 * (tr + 1) * TrainerStrength(trainer1);
    WriteField(GetOwnerParamRecord(kPlayerParamRow), kStrength, v & 0xFFFF);
}

// CRC-16 (polynomial 0x1021, start 0xFFFF, no final inversion) over the whole row: every change of
// a single bit or byte of the row changes the value.
uint16_t ComputeParamRowCheck(const uint8_t* row) {
    if (row == nullptr) return 0;
    uint16_t crc = 0xFFFF;
    for (uint32_t i = 0; i < kOwnerParamRowBytes; ++i) {
        // Each byte enters at the top of the register, highest bit first. The strength is part of
        // the row, so writing it changes the result.
        crc = static_cast<uint16_t>(crc ^ (row[i] << 8));
        for (int bit = 0; bit < 8; ++bit) {
            // The bit about to be shifted out decides whether the polynomial is mixed in. The
            // shift is done in int, so the cast is what drops that bit.
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
        }
    }
    return crc;
}

uint16_t GetOwnerParamRowCheck(uint32_t row) { return ComputeParamRowCheck(GetOwnerParamRecord(row)); }
