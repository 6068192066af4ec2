// The byte layout of the two racehorse records and the readers of their fields. The hot getters
// of racehorse.h are defined here so that each call is a bounds test, one address computation and
// one masked read with the field's position folded in.
#pragma once

#include <cstdint>

#include "database/entities/ability.h"
#include "database/entities/racehorse.h"
#include "database/storage/record_bytes.h"
#include "database/storage/table_module.h"

namespace horse_fields {

// ---- Detailed record (56 bytes) ----
constexpr Field kDam = BitsOf32(0, 0, 12, 2310, 2310);
// The arguments give the byte offset of the 32-bit word, the lowest bit, the width, the limit and
// the default for a bad id. The sire therefore takes bits 12 to 20, straight after the dam's
// twelve bits.
constexpr Field kSire = BitsOf32(0, 12, 9, 450, 450);
constexpr Field kJockey = BitsOf32(0, 21, 9, 400, 400);
// This fills the first word: 12 + 9 + 9 + 2 = 32 bits. Widening a field here would overlap its
// neighbour, and moving one changes the meaning of records already stored.
constexpr Field kSex = BitsOf32(0, 30, 2, 2, 0);
constexpr Field kBirthRanch = BitsOf32(4, 0, 7, 98, 98);
constexpr Field kBaseWeight = BitsOf32(4, 7, 7, 120, 0);
constexpr Field kWeight = BitsOf32(4, 14, 7, 120, 0);
constexpr Field kGrowthReserve = BitsOf32(4, 21, 7, 100, 0);
// The limit of 7 uses the full range of three bits, so a larger code has no room here.
constexpr Field kAgeCode = BitsOf32(4, 28, 3, 7, 0);
constexpr Field kRacedAbroad = BitsOf32(4, 31, 1, 1, 0);
constexpr Field kStrength = BitsOf32(8, 0, 7, 100, 0);
constexpr Field kFormCap = BitsOf32(8, 7, 7, 100, 0);
constexpr Field kForm = BitsOf32(8, 14, 7, 100, 0);
constexpr Field kConditionCode = BitsOf32(8, 21, 6, 50, 0);
constexpr Field kClass = BitsOf32(8, 27, 3, 6, 0);
constexpr Field kConditionState = BitsOf32(8, 30, 2, 3, 0);
constexpr Field kFatigue = BitsOf32(12, 0, 7, 100, 0);
constexpr Field kPopularity = BitsOf32(12, 7, 7, 100, 0);
constexpr Field kRestWeeks = BitsOf32(12, 14, 6, 52, 0);
constexpr Field kRestCode2 = BitsOf32(12, 20, 3, 5, 0);
constexpr Field kRestReason = BitsOf32(12, 23, 3, 5, 0);
constexpr Field kTravelCounter = BitsOf32(12, 26, 3, 4, 0);
constexpr Field kPlace = BitsOf32(12, 29, 2, 2, 0);
// The top bit of its word. The word at offset 16 starts a new run of fields.
constexpr Field kFlag3 = BitsOf32(12, 31, 1, 1, 0);
constexpr Field kTravelPhase = BitsOf32(16, 0, 2, 2, 0);
constexpr Field kRetireState = BitsOf32(16, 2, 2, 2, 0);
constexpr Field kGradeLevel1 = BitsOf32(16, 4, 2, 3, 0);
constexpr Field kGradeLevel2 = BitsOf32(16, 6, 2, 3, 0);
constexpr Field kGradeLevel3 = BitsOf32(16, 8, 2, 3, 0);
constexpr Field kTraitCode = BitsOf32(16, 10, 2, 2, 0);
constexpr Field kRunnerCodeA = BitsOf32(16, 12, 2, 2, 0);
constexpr Field kRunnerCodeB = BitsOf32(16, 14, 2, 2, 0);
constexpr Field kRunnerCodeC = BitsOf32(16, 16, 2, 2, 0);
constexpr Field kFlag4 = BitsOf32(16, 18, 1, 1, 0);
// Bits 19 to 25 are set aside although the limit of 15 needs just four of them. The next field
// starts at bit 26.
constexpr Field kPictureIndex = BitsOf32(16, 19, 7, 15, 0);
// The default of 1 is returned for ids outside both tables. It says nothing about what a cleared
// record holds.
constexpr Field kPictureVariant1 = BitsOf32(16, 26, 2, 2, 1);
constexpr Field kPictureVariant2 = BitsOf32(16, 28, 2, 2, 1);
constexpr Field kMiscFlag = BitsOf32(16, 30, 1, 1, 0);
constexpr Field kInTraining = BitsOf32(16, 31, 1, 1, 0);
constexpr Field kPriceCode = BitsOf32(20, 0, 14, 9999, 0);
// Ends at bit 16. No field is defined for bits 17 to 31 of this word.
constexpr Field kAcquisition = BitsOf32(20, 14, 3, 4, 0);
constexpr Field kClassEarnings = PlainU32(24, 999999, 0);
constexpr Field kTotalEarnings = PlainU32(28, 999999, 0);
// Offset of the first of two words. The second is at 34, and the ability id at 36 leaves no room
// for a third.
constexpr Field kNameWord = PlainU16(32, 0xFFFF, 0xFFFF);
// Having kAbilityNone as the default makes a bad id look like a free slot and lets the ability
// getters receive the none id.
constexpr Field kAbilityId = PlainU16(36, kAbilityNone, kAbilityNone);
constexpr Field kNextRace = PlainU16(38, 0xFFFF, 0xFFFF);
constexpr Field kLastRace = PlainU16(40, 0xFFFF, 0xFFFF);
constexpr Field kLastWin = PlainU16(42, 0xFFFF, 0xFFFF);
// The first of four bytes, 44 to 47. The dirt counts take 48 to 51 in the same way.
constexpr Field kTurfPlacings = PlainU8(44);
constexpr Field kDirtPlacings = PlainU8(48);
constexpr Field kMajorWins = PlainU8(52);
constexpr Field kTopWins = PlainU8(53);
constexpr Field kTrainer = PlainU8(54, 222, 222);
// Byte 55 is the last of the 56, so a new field needs spare bits or a larger record.
constexpr Field kOwner = PlainU8(55, 238, 238);

// ---- Light record (44 bytes) ----
constexpr Field kLSire = BitsOf32(0, 0, 9, 450, 450);
// The light fields share limits and defaults with their detailed counterparts but not positions.
// Reading a light record through a detailed field returns bits of something else.
constexpr Field kLJockey = BitsOf32(0, 9, 9, 400, 400);
constexpr Field kLBirthRanch = BitsOf32(0, 18, 7, 98, 98);
constexpr Field kLWeight = BitsOf32(0, 25, 7, 120, 0);
constexpr Field kLAgeCode = BitsOf32(4, 0, 3, 7, 0);
constexpr Field kLClass = BitsOf32(4, 3, 3, 6, 0);
constexpr Field kLSex = BitsOf32(4, 6, 2, 2, 0);
constexpr Field kLGradeLevel2 = BitsOf32(4, 8, 2, 3, 0);
constexpr Field kLGradeLevel3 = BitsOf32(4, 10, 2, 3, 0);
constexpr Field kLFlag3 = BitsOf32(4, 12, 1, 1, 0);
constexpr Field kLFlag4 = BitsOf32(4, 13, 1, 1, 0);
// Takes bits 14 to 20, and no field is defined for bits 21 to 31 of this word.
constexpr Field kLPictureIndex = BitsOf32(4, 14, 7, 15, 0);
constexpr Field kLClassEarnings = PlainU32(8, 999999, 0);
constexpr Field kLTotalEarnings = PlainU32(12, 999999, 0);
constexpr Field kLNameWord = PlainU16(16, 0xFFFF, 0xFFFF);
constexpr Field kLDamNameWord = PlainU16(20, 0xFFFF, 0xFFFF);
constexpr Field kLAbilityId = PlainU16(24, kAbilityNone, kAbilityNone);
constexpr Field kLNextRace = PlainU16(26, 0xFFFF, 0xFFFF);
constexpr Field kLLastRace = PlainU16(28, 0xFFFF, 0xFFFF);
constexpr Field kLLastWin = PlainU16(30, 0xFFFF, 0xFFFF);
constexpr Field kLTurfPlacings = PlainU8(32);
constexpr Field kLDirtPlacings = PlainU8(36);
constexpr Field kLMajorWins = PlainU8(40);
constexpr Field kLTopWins = PlainU8(41);
constexpr Field kLTrainer = PlainU8(42, 222, 222);
// Byte 43 is the last of the 44.
constexpr Field kLOwner = PlainU8(43, 238, 238);

// The fixed values of light horses for the fields their record does not hold.
constexpr uint32_t kLightGrowthReserve = 50;
// Differs from the bad-id default of 0, so a light horse and an invalid id can be told apart by
// this value.
constexpr uint32_t kLightStrength = 70;
constexpr uint32_t kLightConditionCode = 15;
constexpr uint32_t kLightOne = 1;

// The record address of a detailed horse (plain id below kRacehorseLightFirst) or of a light one
// (plain id from kRacehorseLightFirst below kRacehorseCount). The modules hold exactly those
// records, so the plain id needs no further clamp.
[[gnu::always_inline]] inline uint8_t* DetailedRecord(uint32_t plain) {
    // The caller must already have masked the id and tested it against kRacehorseLightFirst, since
    // nothing is checked here. Id 3 lies 3 * 56 = 168 bytes into the table.
    return g_RacehorseTable.Data() + plain * kRacehorseRecordBytes;
}
[[gnu::always_inline]] inline uint8_t* LightRecord(uint32_t plain) {
    // Id 4502 is light record 2, at byte 88. An id below kRacehorseLightFirst would wrap in the
    // unsigned subtraction and give an address far outside the table, so test the range first.
    return g_RacehorseTable2.Data() + (plain - kRacehorseLightFirst) * kRacehorse2RecordBytes;
}

// A field both records carry; the none id and above read the detailed field's default.
[[gnu::always_inline]] inline uint32_t ReadBoth(uint32_t id, const Field& d, const Field& l) {
    // The upper 16 bits are dropped before the range tests, so 65540 is treated as id 4.
    const uint32_t plain = id & 0xFFFF;
    if (plain < kRacehorseLightFirst) return ReadField(DetailedRecord(plain), d);
    // This test relies on the one above having returned, because detailed ids are below
    // kRacehorseCount too.
    if (plain < kRacehorseCount) return ReadField(LightRecord(plain), l);
    // The default comes from d for bad ids, so l's own default plays no part here. Keep the two
    // equal when adding a pair.
    return d.badDefault;
}
// A field of the detailed record only: light ids read `light` (their fixed value or the default).
[[gnu::always_inline]] inline uint32_t ReadDetailed(uint32_t id, const Field& d, uint32_t light) {
    const uint32_t plain = id & 0xFFFF;
    if (plain < kRacehorseLightFirst) return ReadField(DetailedRecord(plain), d);
    // No record is read for a light id. With a light value of 70 and a default of 0, id 5000 gives
    // 70 and id 10000 gives 0.
    if (plain < kRacehorseCount) return light;
    return d.badDefault;
}

}  // namespace horse_fields

// ---- The hot getters ------------------------------------------------------------------------------
inline uint32_t GetHorseAbilityId(uint32_t id) {
    return horse_fields::ReadBoth(id, horse_fields::kAbilityId, horse_fields::kLAbilityId);
}
inline uint32_t GetHorseSire(uint32_t id) {
    return horse_fields::ReadBoth(id, horse_fields::kSire, horse_fields::kLSire);
}
inline uint32_t GetHorseJockey(uint32_t id) {
    return horse_fields::ReadBoth(id, horse_fields::kJockey, horse_fields::kLJockey);
}
inline uint32_t GetHorseSex(uint32_t id) {
    return horse_fields::ReadBoth(id, horse_fields::kSex, horse_fields::kLSex);
}
inline uint32_t GetHorseWeightCode(uint32_t id) {
    return horse_fields::ReadBoth(id, horse_fields::kWeight, horse_fields::kLWeight);
}
inline uint32_t GetHorseAgeCode(uint32_t id) {
    return horse_fields::ReadBoth(id, horse_fields::kAgeCode, horse_fields::kLAgeCode);
}
// A bad id reads code 0 and therefore appears as age 2.
inline uint32_t GetHorseAge(uint32_t id) { return GetHorseAgeCode(id) + 2; }
inline uint32_t GetHorseClass(uint32_t id) {
    return horse_fields::ReadBoth(id, horse_fields::kClass, horse_fields::kLClass);
}
// Light horses and bad ids both give 0 here, so the result does not separate them.
inline uint32_t GetHorsePlace(uint32_t id) { return horse_fields::ReadDetailed(id, horse_fields::kPlace, 0); }
inline int IsHorseAtPasture(uint32_t id) { return GetHorsePlace(id) == 1 ? 1 : 0; }
inline uint32_t GetHorseRetireState(uint32_t id) {
    return horse_fields::ReadDetailed(id, horse_fields::kRetireState, 0);
}
// Compares with 0, which is also the value for light and bad ids, so both answer 1.
inline int IsHorseRacing(uint32_t id) { return GetHorseRetireState(id) == 0 ? 1 : 0; }
inline uint32_t GetHorseClassEarnings(uint32_t id) {
    return horse_fields::ReadBoth(id, horse_fields::kClassEarnings, horse_fields::kLClassEarnings);
}
inline uint32_t GetHorseNextRace(uint32_t id) {
    return horse_fields::ReadBoth(id, horse_fields::kNextRace, horse_fields::kLNextRace);
}
inline uint32_t GetHorseLastRace(uint32_t id) {
    return horse_fields::ReadBoth(id, horse_fields::kLastRace, horse_fields::kLLastRace);
}
inline uint32_t GetHorseOwner(uint32_t id) {
    return horse_fields::ReadBoth(id, horse_fields::kOwner, horse_fields::kLOwner);
}
inline int IsPlayerHorse(uint32_t id) { return GetHorseOwner(id) == kPlayerOwner ? 1 : 0; }
inline uint32_t GetHorseTrainer(uint32_t id) {
    return horse_fields::ReadBoth(id, horse_fields::kTrainer, horse_fields::kLTrainer);
}
// Uses >= so that a value above kAbilityNone also counts as free.
inline int IsRacehorseSlotFree(uint32_t id) { return GetHorseAbilityId(id) >= kAbilityNone ? 1 : 0; }

// Resting for an injury (rest reason 2 and above) with weeks of rest left; a detailed horse's
// state, so light and bad ids never are.
inline int IsHorseInjuredResting(uint32_t id) {
    const uint32_t plain = id & 0xFFFF;
    // Must come before the record address is formed, because DetailedRecord does not check its
    // argument.
    if (plain >= kRacehorseLightFirst) return 0;
    const uint8_t* record = horse_fields::DetailedRecord(plain);
    // Both conditions have to hold: reason 3 with 0 weeks gives 0, and reason 1 with 4 weeks gives
    // 0, while reason 2 with 1 week gives 1.
    return ReadField(record, horse_fields::kRestReason) >= 2 && ReadField(record, horse_fields::kRestWeeks) != 0
               ? 1
               : 0;
}

// ---- The ability fields a race reads of every runner ---------------------------------------------
inline uint32_t GetHorseSpeed(uint32_t id) { return GetAbilitySpeed(GetHorseAbilityId(id)); }
// Two lookups in a row, horse to ability id and ability id to value. For a bad horse id the
// ability getter receives kAbilityNone, so the result is whatever that getter returns for the none
// id.
inline uint32_t GetHorseStamina(uint32_t id) { return GetAbilityStamina(GetHorseAbilityId(id)); }
inline uint32_t GetHorseDistance(uint32_t id) { return GetAbilityDistance(GetHorseAbilityId(id)); }
inline uint32_t GetHorseRange(uint32_t id) { return GetAbilityRange(GetHorseAbilityId(id)); }
inline uint32_t GetHorseSurface(uint32_t id) { return GetAbilitySurface(GetHorseAbilityId(id)); }
inline uint32_t GetHorseTemper1(uint32_t id) { return GetAbilityTemper1(GetHorseAbilityId(id)); }
inline uint32_t GetHorseHealth1(uint32_t id) { return GetAbilityHealth1(GetHorseAbilityId(id)); }
inline uint32_t GetHorseFlexibility1(uint32_t id) { return GetAbilityFlexibility1(GetHorseAbilityId(id)); }
inline uint32_t GetHorseFlexibility2(uint32_t id) { return GetAbilityFlexibility2(GetHorseAbilityId(id)); }
inline uint32_t GetHorseGuts1(uint32_t id) { return GetAbilityGuts1(GetHorseAbilityId(id)); }
inline uint32_t GetHorseTemper2(uint32_t id) { return GetAbilityTemper2(GetHorseAbilityId(id)); }
inline uint32_t GetHorseGuts2(uint32_t id) { return GetAbilityGuts2(GetHorseAbilityId(id)); }
inline uint32_t GetHorseExtraFlag(uint32_t id) { return GetAbilityExtraFlag(GetHorseAbilityId(id)); }
