// The racehorse tables: detailed 56-byte records for ids 0-4499 and light 44-byte records for
// 4500-9999, their accessors, clearing and free ids, names and marks, the next-race setter and the
// small text helpers of the module.
#pragma once

#include <cstdint>

#include "database/storage/racehorse_ids.h"

// IsPlayerHorse answers 1 on an exact match with this owner value, so an owner of kPartnerOwner
// counts as a different owner there. An id outside both tables reads owner 238 and therefore
// answers 0.
constexpr uint32_t kPlayerOwner = 56;
constexpr uint32_t kPartnerOwner = 57;

// Turns a plain id into the index that the GetHorse2 and SetHorse2 accessors take, counting from
// the first light id: 4500 gives 0, 4600 gives 100 and 9999 gives 5499.
uint32_t ToRacehorse2Index(uint32_t id);         // light index, 5500 for every other id

// ---- Links to other tables ----------------------------------------------------------------
inline uint32_t GetHorseAbilityId(uint32_t id);
// The ability link also marks the slot as used. IsRacehorseSlotFree looks at nothing else, so
// storing kAbilityNone or a higher value makes the slot read as free, whatever the other fields
// still hold.
void SetHorseAbilityId(uint32_t id, uint32_t ability);
uint32_t GetHorseDam(uint32_t id);
// The dam link has a place in the detailed record but not in the light one, which carries two
// words of the dam's name instead. Its bad-id default is 2310.
void SetHorseDam(uint32_t id, uint32_t dam);
inline uint32_t GetHorseSire(uint32_t id);
// The sire link exists in both records, nine bits wide, but at different positions. GetHorseSire
// answers 450 for an id outside both tables, so test for that value before using the result as a
// link.
void SetHorseSire(uint32_t id, uint32_t sire);
inline uint32_t GetHorseJockey(uint32_t id);
// GetHorseJockey answers 400 for an id outside both tables.
void SetHorseJockey(uint32_t id, uint32_t jockey);
void ClearHorseJockey(uint32_t id);
inline uint32_t GetHorseSex(uint32_t id);
// The field is two bits with a limit of 2. GetHorseSex answers 0 for a bad id, which cannot be
// told from a horse whose stored sex is 0, so check the id first where that matters.
void SetHorseSex(uint32_t id, uint32_t sex);
const char* GetHorseSexName(uint32_t id);
uint32_t GetHorseBirthRanch(uint32_t id);
void SetHorseBirthRanch(uint32_t id, uint32_t ranch);

// ---- Body weight, growth, age --------------------------------------------------------------
uint32_t GetHorseBaseWeightCode(uint32_t id);
// The base weight code is a field of the detailed record, separate from the current weight code,
// which both records hold. The two share the same width and the same limit of 120.
void SetHorseBaseWeightCode(uint32_t id, uint32_t code);
uint32_t GetHorseBaseWeight(uint32_t id);                  // kg
inline uint32_t GetHorseWeightCode(uint32_t id);
void SetHorseWeightCode(uint32_t id, uint32_t code);       // within 40 kg of the base weight
uint32_t AddHorseWeightCode(uint32_t id, uint32_t amount);
uint32_t ReduceHorseWeightCode(uint32_t id, uint32_t amount);
uint32_t GetHorseWeight(uint32_t id);                      // kg
void SetHorseWeight(uint32_t id, uint32_t kg);
uint32_t ReduceHorseWeight(uint32_t id, uint32_t kg);      // the new weight in kg
uint32_t GetHorseGrowthReserve(uint32_t id);
// A seven-bit field with a limit of 100, held by detailed horses. Light horses have no such field
// and are given the fixed value 50.
void SetHorseGrowthReserve(uint32_t id, uint32_t value);
uint32_t ReduceHorseGrowthReserve(uint32_t id, uint32_t amount);
inline uint32_t GetHorseAgeCode(uint32_t id);
// Three bits hold codes 0 to 7, and GetHorseAge adds 2, so the record can express ages 2 to 9.
// Code 3, for example, is age 5.
void SetHorseAgeCode(uint32_t id, uint32_t code);
uint32_t IncHorseAgeCode(uint32_t id);
inline uint32_t GetHorseAge(uint32_t id);                  // code + 2
uint32_t IncHorseAge(uint32_t id);
uint32_t GetHorseHasRacedAbroad(uint32_t id);
void SetHorseHasRacedAbroad(uint32_t id, uint32_t on);

// ---- Strength, form, condition, class --------------------------------------------------------
uint32_t GetHorseStrength(uint32_t id);
// The strength field has a limit of 100 in the detailed record. The light record does not hold it,
// and the fixed value for those horses is 70.
void SetHorseStrength(uint32_t id, uint32_t value);
uint32_t AddHorseStrength(uint32_t id, uint32_t amount);
uint32_t ReduceHorseStrength(uint32_t id, uint32_t amount);  // floor 40
uint32_t GetHorseFormCap(uint32_t id);
// The cap and the current form are two separate seven-bit fields, each with a limit of 100.
// AddHorseForm depends on the cap, so raise the cap first when both are to grow.
void SetHorseFormCap(uint32_t id, uint32_t value);
uint32_t AddHorseFormCap(uint32_t id, uint32_t amount);
uint32_t GetHorseForm(uint32_t id);
void SetHorseForm(uint32_t id, uint32_t value);
uint32_t AddHorseForm(uint32_t id, uint32_t amount);         // capped at the form cap
uint32_t ReduceHorseForm(uint32_t id, uint32_t amount);
uint32_t GetHorseConditionCode(uint32_t id);
// Codes and conditions differ by 55, so take care which of the two function families a number
// belongs to. The cap of 45 used when adding to the code corresponds to condition 100, and the
// fixed light code of 15 corresponds to condition 70.
void SetHorseConditionCode(uint32_t id, uint32_t code);
uint32_t AddHorseConditionCode(uint32_t id, uint32_t amount);     // cap 45
uint32_t ReduceHorseConditionCode(uint32_t id, uint32_t amount);
uint32_t GetHorseCondition(uint32_t id);                          // code + 55
void SetHorseCondition(uint32_t id, uint32_t condition);
uint32_t AddHorseCondition(uint32_t id, uint32_t amount);
uint32_t ReduceHorseCondition(uint32_t id, uint32_t amount);
uint32_t GetHorseConditionLevel(uint32_t id);                     // 0-3 by the trainer's policy
inline uint32_t GetHorseClass(uint32_t id);
// Class is stored in both records as three bits with a limit of 6, and reads 0 for a bad id.
void SetHorseClass(uint32_t id, uint32_t value);
uint32_t GetHorseConditionState(uint32_t id);
void SetHorseConditionState(uint32_t id, uint32_t value);

// ---- Fatigue, popularity, rest, place, travel, retirement ------------------------------------
uint32_t GetHorseFatigue(uint32_t id);
void SetHorseFatigue(uint32_t id, uint32_t value);
uint32_t AddHorseFatigue(uint32_t id, uint32_t amount);
uint32_t ReduceHorseFatigue(uint32_t id, uint32_t amount);
uint32_t GetHorsePopularity(uint32_t id);
void SetHorsePopularity(uint32_t id, uint32_t value);
uint32_t AddHorsePopularity(uint32_t id, uint32_t amount);
uint32_t ReduceHorsePopularity(uint32_t id, uint32_t amount);
uint32_t GetHorseRestWeeks(uint32_t id);
// Six bits with a limit of 52. IsHorseInjuredResting needs a count other than zero, so a horse
// whose weeks reach 0 stops counting as injured even if its rest reason is still set.
void SetHorseRestWeeks(uint32_t id, uint32_t weeks);
void ClearHorseRestWeeks(uint32_t id);
uint32_t DecHorseRestWeeks(uint32_t id);
uint32_t GetHorseRestCode2(uint32_t id);
void SetHorseRestCode2(uint32_t id, uint32_t value);
uint32_t GetHorseRestReason(uint32_t id);
// Reasons 2 and above count as an injury in IsHorseInjuredResting, and the field's limit is 5.
// Setting a reason without any rest weeks does not make that test true.
void SetHorseRestReason(uint32_t id, uint32_t value);
inline int IsHorseInjuredResting(uint32_t id);
uint32_t GetHorseRestCounter(uint32_t id);
void SetHorseRestCounter(uint32_t id, uint32_t value);
uint32_t DecHorseRestCounter(uint32_t id);
inline uint32_t GetHorsePlace(uint32_t id);
// Place 1 is the one IsHorseAtPasture accepts. The field belongs to the detailed record, and light
// horses read place 0, so they are never reported at pasture.
void SetHorsePlace(uint32_t id, uint32_t place);
inline int IsHorseAtPasture(uint32_t id);
uint32_t GetHorseStateCode4(uint32_t id);
void SetHorseStateCode4(uint32_t id, uint32_t value);
inline uint32_t GetHorseRetireState(uint32_t id);
// State 0 is what IsHorseRacing accepts. Because this setter drops the next race, a plan that
// should survive has to be stored after the state is set, not before.
void SetHorseRetireState(uint32_t id, uint32_t state);   // also clears the next race
// Light horses and ids outside both tables read retire state 0 and so answer 1 here. The answer
// does not show that the slot is in use; ask IsRacehorseSlotFree for that.
inline int IsHorseRacing(uint32_t id);
int IsHorseRetiring(uint32_t id);
int IsHorseRetired(uint32_t id);

// ---- Graded wins -----------------------------------------------------------------------------
uint32_t GetHorseGradeWinLevel1(uint32_t id);
// The level 1 field is held by the detailed record alone, while levels 2 and 3 are in both
// records. That is why the light accessors further down start at level 2. Each of the three is two
// bits, 0 to 3.
void SetHorseGradeWinLevel1(uint32_t id, uint32_t level);
uint32_t GetHorseGradeWinLevel2(uint32_t id);
void SetHorseGradeWinLevel2(uint32_t id, uint32_t level);
uint32_t GetHorseGradeWinLevel3(uint32_t id);
void SetHorseGradeWinLevel3(uint32_t id, uint32_t level);
int IsHorseLevel2GradeOne(uint32_t id);
int HasHorseLevel2Win(uint32_t id);
int HasHorseLevel3Win(uint32_t id);
uint32_t GetHorseBestGradeLevel(uint32_t id);
int IsHorseGradeOneWinner(uint32_t id);
int IsHorseGradeTwoWinner(uint32_t id);
int IsHorseGradedWinner(uint32_t id);

// ---- Race-engine codes, pictures, flags ------------------------------------------------------
uint32_t GetHorseTraitCode(uint32_t id);
// The trait code and the three runner codes are two-bit fields of the detailed record, each with a
// limit of 2.
void SetHorseTraitCode(uint32_t id, uint32_t value);
uint32_t GetHorseRunnerCodeA(uint32_t id);
void SetHorseRunnerCodeA(uint32_t id, uint32_t value);
uint32_t GetHorseRunnerCodeB(uint32_t id);
void SetHorseRunnerCodeB(uint32_t id, uint32_t value);
uint32_t GetHorseRunnerCodeC(uint32_t id);
void SetHorseRunnerCodeC(uint32_t id, uint32_t value);
uint32_t GetHorseFlag3(uint32_t id);
// Flags 3 and 4 are single bits present in both records, in different words of each, so a light
// horse has its own stored values rather than fixed ones.
void SetHorseFlag3(uint32_t id, uint32_t on);
uint32_t GetHorseFlag4(uint32_t id);
void SetHorseFlag4(uint32_t id, uint32_t on);
uint32_t GetHorsePictureIndex(uint32_t id);
// The index has seven bits of room but a limit of 15. Both records carry it.
void SetHorsePictureIndex(uint32_t id, uint32_t value);
uint32_t GetHorsePictureVariant1(uint32_t id);
// Unlike the neighbouring fields, the two picture variants have a bad-id default of 1 instead of
// 0.
void SetHorsePictureVariant1(uint32_t id, uint32_t value);
uint32_t GetHorsePictureVariant2(uint32_t id);
void SetHorsePictureVariant2(uint32_t id, uint32_t value);
uint32_t GetHorseMiscFlag(uint32_t id);
void SetHorseMiscFlag(uint32_t id, uint32_t on);
uint32_t GetHorseInTraining(uint32_t id);
void SetHorseInTraining(uint32_t id, uint32_t on);

// ---- Money -------------------------------------------------------------------------------------
uint32_t GetHorsePriceCode(uint32_t id);
// The price is kept as a 14-bit code with a limit of 9999 in the detailed record, so a price must
// pass through this code and is not stored separately.
void SetHorsePriceCode(uint32_t id, uint32_t code);
uint32_t GetHorsePrice(uint32_t id);
void SetHorsePrice(uint32_t id, uint32_t price);
uint32_t GetHorseAcquisition(uint32_t id);
void SetHorseAcquisition(uint32_t id, uint32_t value);
inline uint32_t GetHorseClassEarnings(uint32_t id);
// Class earnings take a full 32-bit word in both records, with a limit of 999999. Total earnings
// are a separate word with the same limit, so a change to one leaves the other as it was.
void SetHorseClassEarnings(uint32_t id, uint32_t value);
uint32_t AddHorseClassEarnings(uint32_t id, uint32_t amount);
// Takes an age and a week instead of a horse, so it can be asked about a season other than the
// horse's present one.
int IsClassEarningsHalved(uint32_t age, uint32_t weekOfYear);
uint32_t GetHorseClassEarningsAt(uint32_t id, uint32_t yearsAhead, uint32_t weekOfYear);
uint32_t GetHorseCurrentClassEarnings(uint32_t id);
uint32_t GetHorseTotalEarnings(uint32_t id);
void SetHorseTotalEarnings(uint32_t id, uint32_t value);
uint32_t AddHorseTotalEarnings(uint32_t id, uint32_t amount);

// ---- Names ---------------------------------------------------------------------------------------
uint32_t GetHorseNameWord(uint32_t id, uint32_t index);
// A name is two 16-bit words, so index is 0 or 1. In both records the bytes after the second word
// belong to another field.
void SetHorseNameWord(uint32_t id, uint32_t index, uint32_t word);
const char* GetHorseName(uint32_t id, uint32_t form);
uint32_t GetHorseNameMark(uint32_t id);
const char* GetHorseMarkedName(uint32_t id, uint32_t keepPlace);
int IsForeignBredHorse(uint32_t id);

// ---- Race plan codes ------------------------------------------------------------------------------
inline uint32_t GetHorseNextRace(uint32_t id);
// Stores the next race (age-adjusted; a race the horse cannot run becomes none) and keeps the
// planned-runner counts and this week's entries in step.
uint32_t SetHorseNextRace(uint32_t id, uint32_t code, uint32_t allowThisWeek);
void ClearHorseNextRace(uint32_t id);
inline uint32_t GetHorseLastRace(uint32_t id);
// The last race, the last win and the next race are three separate 16-bit fields in both records,
// so storing one does not move a value into another. A bad id reads 65535 for the last race.
void SetHorseLastRace(uint32_t id, uint32_t code);
void ClearHorseLastRace(uint32_t id);
uint32_t GetHorseLastWin(uint32_t id);
void SetHorseLastWin(uint32_t id, uint32_t code);
void ClearHorseLastWin(uint32_t id);

// ---- Placings and big wins ---------------------------------------------------------------------
uint32_t GetHorseTurfPlacings(uint32_t id, uint32_t index);
// Turf and dirt each have four one-byte counts, so index runs from 0 to 3. The dirt counts follow
// the turf counts directly in the record, which means a turf index of 4 would name the first dirt
// count.
void SetHorseTurfPlacings(uint32_t id, uint32_t index, uint32_t value);
uint32_t IncHorseTurfPlacings(uint32_t id, uint32_t index);
void ClearHorseTurfPlacings(uint32_t id);
uint32_t SumHorseTurfPlacings(uint32_t id, uint16_t* out);
uint32_t GetHorseDirtPlacings(uint32_t id, uint32_t index);
void SetHorseDirtPlacings(uint32_t id, uint32_t index, uint32_t value);
uint32_t IncHorseDirtPlacings(uint32_t id, uint32_t index);
void ClearHorseDirtPlacings(uint32_t id);
uint32_t SumHorseDirtPlacings(uint32_t id, uint16_t* out);
uint32_t GetHorseRaceRecord(uint32_t id, uint16_t* out);
uint32_t GetHorseMajorWins(uint32_t id);
// Major wins and top wins are two separate single bytes in each record, so a count above 255
// cannot be stored.
void SetHorseMajorWins(uint32_t id, uint32_t value);
void ClearHorseMajorWins(uint32_t id);
uint32_t IncHorseMajorWins(uint32_t id);
uint32_t GetHorseTopWins(uint32_t id);
void SetHorseTopWins(uint32_t id, uint32_t value);
void ClearHorseTopWins(uint32_t id);
uint32_t IncHorseTopWins(uint32_t id);

// ---- Owner and trainer ---------------------------------------------------------------------------
inline uint32_t GetHorseOwner(uint32_t id);
// The owner is one byte in both records, and 238 is what a bad id reads. IsPlayerHorse follows
// this value directly.
void SetHorseOwner(uint32_t id, uint32_t owner);
void ClearHorseOwner(uint32_t id);
inline int IsPlayerHorse(uint32_t id);
int IsPartnerOwnedHorse(uint32_t id);
inline uint32_t GetHorseTrainer(uint32_t id);
// The trainer is one byte in both records, and 222 is what a bad id reads.
void SetHorseTrainer(uint32_t id, uint32_t trainer);
void ClearHorseTrainer(uint32_t id);
uint32_t GetHorseStableLocation(uint32_t id);

// ---- Ability fields through the racehorse -------------------------------------------------------
inline uint32_t GetHorseSpeed(uint32_t id);
// Neither racehorse record has a speed field. GetHorseSpeed first reads the horse's ability id and
// then the ability table, so linking the horse to another ability changes its speed, stamina,
// distance and the other inline ability values at once.
void SetHorseSpeed(uint32_t id, uint32_t value);
inline uint32_t GetHorseStamina(uint32_t id);
uint32_t GetHorseDistanceCode(uint32_t id);
inline uint32_t GetHorseDistance(uint32_t id);
uint32_t GetHorseDistanceCategory(uint32_t id);
inline uint32_t GetHorseTemper1(uint32_t id);
inline uint32_t GetHorseHealth1(uint32_t id);
inline uint32_t GetHorseFlexibility1(uint32_t id);
inline uint32_t GetHorseFlexibility2(uint32_t id);
void SetHorseFlexibility2(uint32_t id, uint32_t value);
inline uint32_t GetHorseGuts1(uint32_t id);
void SetHorseGuts1(uint32_t id, uint32_t value);
inline uint32_t GetHorseTemper2(uint32_t id);
void SetHorseTemper2(uint32_t id, uint32_t value);
inline uint32_t GetHorseSurface(uint32_t id);
uint32_t GetHorseKeptRanch(uint32_t id);
// Neither racehorse record has a field for the kept ranch, whereas the birth ranch is stored in
// both. Do not take one for the other.
void SetHorseKeptRanch(uint32_t id, uint32_t ranch);
uint32_t GetHorseCoatColour(uint32_t id);
void SetHorseCoatColour(uint32_t id, uint32_t value);
uint32_t GetHorseCountry(uint32_t id);
uint32_t GetHorseFaceMark(uint32_t id);
uint32_t GetHorseRangeCode(uint32_t id);
inline uint32_t GetHorseRange(uint32_t id);
uint32_t GetHorseGrowthType(uint32_t id);
void SetHorseGrowthType(uint32_t id, uint32_t value);
uint32_t GetHorseGrowthPersistence(uint32_t id);
void SetHorseGrowthPersistence(uint32_t id, uint32_t value);
uint32_t GetHorseHealth2(uint32_t id);
void SetHorseHealth2(uint32_t id, uint32_t value);
uint32_t GetHorseLegMark(uint32_t id, uint32_t leg);
inline uint32_t GetHorseGuts2(uint32_t id);
void SetHorseGuts2(uint32_t id, uint32_t value);
inline uint32_t GetHorseExtraFlag(uint32_t id);
uint32_t GetHorseCoatGroup(uint32_t id);
uint32_t GetHorseFaceMarkGroup(uint32_t id);
uint32_t GetHorseTraitFactor(uint32_t id);

// ---- Family ----------------------------------------------------------------------------------------
const char* GetHorseDamNameForm(uint32_t id, uint32_t form);
const char* GetHorseDamName(uint32_t id);
const char* GetHorseSireNameForm(uint32_t id, uint32_t form);
const char* GetHorseSireName(uint32_t id);
uint32_t GetHorseSireLine(uint32_t id);

// ---- Slots -------------------------------------------------------------------------------------------
void ClearRacehorse(uint32_t id);
// Free means an ability id of kAbilityNone or above. An id outside both tables reads kAbilityNone
// and so also answers 1, which means the caller must check the range before filling a slot on the
// strength of this result.
inline int IsRacehorseSlotFree(uint32_t id);
// The three searches split the detailed ids into ranges of 2900, 800 and 800 slots, together 0 to
// 4499. None of them covers a light id.
uint32_t FindFreeRacehorseIdLow();    // 0-2899
uint32_t FindFreeRacehorseIdMid();    // 2900-3699
uint32_t FindFreeRacehorseIdHigh();   // 3700-4499

// ---- Race-code questions about a horse's season ---------------------------------------------------
// Signed weeks from today, at the horse's current age, to the code; 65535 when the code is not set.
int32_t GetWeeksUntilHorseRace(uint16_t code, uint32_t horse);
int IsHorseRaceLastWeek(uint16_t code, uint32_t horse);
int IsHorseRaceThisWeek(uint16_t code, uint32_t horse);
int IsHorseRaceNextWeek(uint16_t code, uint32_t horse);
// The horse comes first here and the code second, the reverse of the week questions above. Both
// are integers, so swapped arguments still compile.
int IsRacePlanAcceptable(uint32_t horse, uint16_t code);

// ---- The light table's own accessors (light indexes 0-5499, 5500 the spare) ----------------------------
void ClearRacehorse2(uint32_t index);
// These accessors take a light index, not a plain id. The mistake is hard to notice, because 4600
// is also a valid index: as an id it means index 100, but passed here it names the horse with id
// 9100.
uint32_t GetHorse2Sire(uint32_t index);
void SetHorse2Sire(uint32_t index, uint32_t sire);
uint32_t GetHorse2Jockey(uint32_t index);
void SetHorse2Jockey(uint32_t index, uint32_t jockey);
void ClearHorse2Jockey(uint32_t index);
uint32_t GetHorse2BirthRanch(uint32_t index);
void SetHorse2BirthRanch(uint32_t index, uint32_t ranch);
uint32_t GetHorse2WeightCode(uint32_t index);
void SetHorse2WeightCode(uint32_t index, uint32_t code);
uint32_t GetHorse2AgeCode(uint32_t index);
void SetHorse2AgeCode(uint32_t index, uint32_t code);
uint32_t GetHorse2Class(uint32_t index);
void SetHorse2Class(uint32_t index, uint32_t value);
uint32_t GetHorse2Sex(uint32_t index);
void SetHorse2Sex(uint32_t index, uint32_t sex);
uint32_t GetHorse2GradeWinLevel2(uint32_t index);
void SetHorse2GradeWinLevel2(uint32_t index, uint32_t level);
uint32_t GetHorse2GradeWinLevel3(uint32_t index);
void SetHorse2GradeWinLevel3(uint32_t index, uint32_t level);
uint32_t GetHorse2Flag3(uint32_t index);
void SetHorse2Flag3(uint32_t index, uint32_t on);
uint32_t GetHorse2Flag4(uint32_t index);
void SetHorse2Flag4(uint32_t index, uint32_t on);
uint32_t GetHorse2PictureIndex(uint32_t index);
void SetHorse2PictureIndex(uint32_t index, uint32_t value);
uint32_t GetHorse2ClassEarnings(uint32_t index);
void SetHorse2ClassEarnings(uint32_t index, uint32_t value);
uint32_t GetHorse2TotalEarnings(uint32_t index);
void SetHorse2TotalEarnings(uint32_t index, uint32_t value);
uint32_t GetHorse2NameWord(uint32_t index, uint32_t i);
// Two words, i being 0 or 1. The words of the dam's name follow directly in the record.
void SetHorse2NameWord(uint32_t index, uint32_t i, uint32_t word);
const char* GetHorse2Name(uint32_t index, uint32_t form);
uint32_t GetHorse2DamNameWord(uint32_t index, uint32_t i);
// The light record keeps the dam's name itself because it has no dam link to look one up through.
void SetHorse2DamNameWord(uint32_t index, uint32_t i, uint32_t word);
const char* GetHorse2DamName(uint32_t index, uint32_t form);
uint32_t GetHorse2AbilityId(uint32_t index);
// As in the detailed table, this link decides whether the slot counts as free.
void SetHorse2AbilityId(uint32_t index, uint32_t ability);
uint32_t GetHorse2NextRace(uint32_t index);
void SetHorse2NextRace(uint32_t index, uint32_t code);   // stored as given, no bookkeeping
uint32_t GetHorse2LastRace(uint32_t index);
void SetHorse2LastRace(uint32_t index, uint32_t code);
uint32_t GetHorse2LastWin(uint32_t index);
void SetHorse2LastWin(uint32_t index, uint32_t code);
uint32_t GetHorse2TurfPlacings(uint32_t index, uint32_t i);
// i runs from 0 to 3, and the four dirt bytes follow the four turf bytes.
void SetHorse2TurfPlacings(uint32_t index, uint32_t i, uint32_t value);
uint32_t GetHorse2DirtPlacings(uint32_t index, uint32_t i);
void SetHorse2DirtPlacings(uint32_t index, uint32_t i, uint32_t value);
uint32_t GetHorse2MajorWins(uint32_t index);
void SetHorse2MajorWins(uint32_t index, uint32_t value);
uint32_t GetHorse2TopWins(uint32_t index);
void SetHorse2TopWins(uint32_t index, uint32_t value);
uint32_t GetHorse2Trainer(uint32_t index);
void SetHorse2Trainer(uint32_t index, uint32_t trainer);
uint32_t GetHorse2Owner(uint32_t index);
void SetHorse2Owner(uint32_t index, uint32_t owner);
// These functions take no index because the light record has no such fields, so the value cannot
// differ between light horses. The fixed numbers are 50 for growth reserve, 70 for strength and 15
// for the condition code.
uint32_t Horse2GrowthReserveConstant();
uint32_t Horse2StrengthConstant();
uint32_t Horse2ConditionCodeConstant();
uint32_t Horse2OneConstant();
uint32_t GetHorse2Health1(uint32_t index);

// The getters declared inline above, defined with the records' layout.
#include "database/entities/racehorse_fields.h"
