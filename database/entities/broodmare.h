// The broodmare table: the 2310 mares at stud, their own fields, the fields reached through their
// ability record and registry entry, their region and their price estimate.
#pragma once

#include <cstdint>

// Declares a plain function interface to the mares, each addressed by a number and not by a
// pointer. Ids run from 0 to 2309, so 2310 is at once the count of mares, the first number past
// the table and the mark for no mare. The functions fall into readings of the mare's own fields
// with matching setters, readings taken through her linked records, and derived answers such as
// region and price. Results come back as bare numbers, int truth values or text, with no separate
// error channel, so a caller should settle that its id is a real one first.
inline constexpr uint32_t kBroodmareNone = 2310;

// The shared list of broodmare ids, ended by 2310: the mating passes list and order the mares they
// serve in it.
inline constexpr uint32_t kBroodmareIdListEntries = 2311;
// Has room for every id plus the end mark: with all 2310 mares listed, they fill entries 0 to 2309
// and the mark sits in entry 2310. A walk must stop at the mark, not at the array's end, since a
// shorter list leaves old entries behind it. There is one array for everyone, so two passes cannot
// keep their lists in it at the same time.
extern uint16_t g_BroodmareIdList[kBroodmareIdListEntries];

// Block operations (AllocBroodmareTable ... GetBroodmareRecord) are declared with the table modules.
void ClearBroodmare(uint32_t id);
int IsBroodmareSlotFree(uint32_t id);
// Zero is an ordinary id, so a plain truth test on the result would misread mare 0.
uint32_t FindFreeBroodmareId();

uint32_t GetBroodmareValueCode(uint32_t id);
void SetBroodmareValueCode(uint32_t id, uint32_t value);
// The amount is unsigned. A negative number passed here would arrive as a huge one (-1 becomes
// 4294967295), which is why lowering has its own function.
uint32_t AddBroodmareValueCode(uint32_t id, uint32_t amount);
uint32_t ReduceBroodmareValueCode(uint32_t id, uint32_t amount);
uint32_t GetBroodmareMate(uint32_t id);
void SetBroodmareMate(uint32_t id, uint32_t value);
uint32_t GetBroodmarePopularity(uint32_t id);
void SetBroodmarePopularity(uint32_t id, uint32_t value);
uint32_t GetBroodmareAgeCode(uint32_t id);
void SetBroodmareAgeCode(uint32_t id, uint32_t value);
uint32_t IncBroodmareAgeCode(uint32_t id);
uint32_t GetBroodmareHasFoaled(uint32_t id);
void SetBroodmareHasFoaled(uint32_t id, uint32_t flag);
uint32_t GetBroodmareBreedingYears(uint32_t id);
void SetBroodmareBreedingYears(uint32_t id, uint32_t value);
uint32_t IncBroodmareBreedingYears(uint32_t id);
uint32_t GetBroodmareYearsAtRanch(uint32_t id);
void SetBroodmareYearsAtRanch(uint32_t id, uint32_t value);
uint32_t IncBroodmareYearsAtRanch(uint32_t id);
uint32_t GetBroodmareFoalCount(uint32_t id);
void SetBroodmareFoalCount(uint32_t id, uint32_t value);
uint32_t GetBroodmarePregnancy(uint32_t id);
void SetBroodmarePregnancy(uint32_t id, uint32_t value);
uint32_t GetBroodmarePictureVariant1(uint32_t id);
void SetBroodmarePictureVariant1(uint32_t id, uint32_t value);
uint32_t GetBroodmarePictureVariant2(uint32_t id);
void SetBroodmarePictureVariant2(uint32_t id, uint32_t value);
uint32_t GetBroodmareBreedingState(uint32_t id);
void SetBroodmareBreedingState(uint32_t id, uint32_t value);
uint32_t GetBroodmareProduceGrade(uint32_t id);
void SetBroodmareProduceGrade(uint32_t id, uint32_t value);
uint32_t GetBroodmarePictureIndex(uint32_t id);
void SetBroodmarePictureIndex(uint32_t id, uint32_t value);
uint32_t GetBroodmareAbilityId(uint32_t id);
void SetBroodmareAbilityId(uint32_t id, uint32_t value);
uint32_t GetBroodmareRegistryId(uint32_t id);
void SetBroodmareRegistryId(uint32_t id, uint32_t value);
uint32_t GetBroodmareBestRace(uint32_t id);
void SetBroodmareBestRace(uint32_t id, uint32_t value);
uint32_t GetBroodmareStarts(uint32_t id);
void SetBroodmareStarts(uint32_t id, uint32_t value);
uint32_t GetBroodmareWins(uint32_t id);
void SetBroodmareWins(uint32_t id, uint32_t value);
uint32_t GetBroodmareMajorWins(uint32_t id);
void SetBroodmareMajorWins(uint32_t id, uint32_t value);
// -- through the ability record
uint32_t GetBroodmareSpeed(uint32_t id);
uint32_t GetBroodmareDistanceCode(uint32_t id);
uint32_t GetBroodmareDistance(uint32_t id);
uint32_t GetBroodmareDistanceCategory(uint32_t id);
uint32_t GetBroodmareTemper1(uint32_t id);
uint32_t GetBroodmareHealth1(uint32_t id);
uint32_t GetBroodmareFlexibility1(uint32_t id);
uint32_t GetBroodmareFlexibility2(uint32_t id);
uint32_t GetBroodmareGuts1(uint32_t id);
uint32_t GetBroodmareTemper2(uint32_t id);
uint32_t GetBroodmareHealth2(uint32_t id);
uint32_t GetBroodmareGuts2(uint32_t id);
uint32_t GetBroodmareSurface(uint32_t id);
uint32_t GetBroodmareCoatColour(uint32_t id);
uint32_t GetBroodmareCountry(uint32_t id);
uint32_t GetBroodmareFaceMark(uint32_t id);
uint32_t GetBroodmareGrowthType(uint32_t id);
uint32_t GetBroodmareExtraFlag(uint32_t id);
// Takes a second index besides the mare's id, so one function serves the separate leg fields.
uint32_t GetBroodmareLegMark(uint32_t id, uint32_t leg);
uint32_t GetBroodmareRanch(uint32_t id);
// The one setter among the fields reached through the ability record; the others in that group can
// only be read through this interface.
void SetBroodmareRanch(uint32_t id, uint32_t value);

// The sale flag takes any id: a bad id works on the spare record.
uint32_t GetBroodmareSaleFlag(uint32_t id);
void SetBroodmareSaleFlag(uint32_t id, uint32_t flag);
// Byte 17, written as 255 by clearing and read by nobody.
void SetBroodmareReservedByte(uint32_t id, uint32_t value);

// Separate from GetBroodmareValueCode: the setter, adder and reducer above work on the code, so do
// not feed them a figure read here.
uint32_t GetBroodmareValue(uint32_t id);
uint32_t GetBroodmareAge(uint32_t id);
// Age has two sets of accessors, this one and the age code above; keep a number from one set out
// of the other.
void SetBroodmareAge(uint32_t id, uint32_t age);
uint32_t IncBroodmareAge(uint32_t id);
int IsBroodmareOutOfBreeding(uint32_t id);
uint32_t GetBroodmarePriceEstimate(uint32_t id);
int IsBroodmareSireFactorMatch(uint32_t id);
const char* GetBroodmareDistanceCategoryName(uint32_t id);

int IsBroodmareInJapan(uint32_t id);
int IsBroodmareAbroad(uint32_t id);
int IsBroodmareInAmerica(uint32_t id);
int IsBroodmareInEurope(uint32_t id);
int IsBroodmareAtPlayerRanch(uint32_t id);
uint32_t GetBroodmareStudRegion(uint32_t id);

uint32_t GetBroodmareSireRegistryId(uint32_t id);
uint32_t GetBroodmareDamRegistryId(uint32_t id);
uint32_t GetBroodmareNameWord(uint32_t id, uint32_t index);
// The text comes back as a pointer to const, so a caller that wants to alter it must work on its
// own copy.
const char* GetBroodmareNameForm(uint32_t id, uint32_t form);
const char* GetBroodmareName(uint32_t id);
uint32_t GetBroodmareLine(uint32_t id);
const char* GetBroodmareSireName(uint32_t id);
const char* GetBroodmareLineName(uint32_t id);
