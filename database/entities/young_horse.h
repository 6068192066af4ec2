// The young-horse table: the foals and yearlings between birth and debut, their own fields, the
// fields reached through their ability record, their region and their provisional names.
#pragma once

#include <cstdint>

// Declares the access functions of the young-horse table; callers work by id and never see a
// record's layout. Ids run from 0 to 2399, and 2400 means no horse: searches use it as the scan's
// upper bound, as the end mark of id lists and as the result when nothing was picked. A record's
// fields mean something only while its slot is in use, so a scan asks IsYoungHorseSlotFree first
// and reads the age, sex, ranch or owner afterwards.
inline constexpr uint32_t kYoungHorseNone = 2400;

// The shared list of young-horse ids, ended by 2400: the births leave this year's foals in it for
// the crop's balancing.
inline constexpr uint32_t kYoungHorseIdListEntries = 2401;
// Sized for the fullest case: 2400 ids at most plus one entry for the end mark, 2401 in all. A
// search over the whole table can therefore write its result here without overrunning the array,
// while a smaller array would leave no place for the mark when every slot is in use.
extern uint16_t g_YoungHorseIdList[kYoungHorseIdListEntries];

// Block operations (AllocYoungHorseTable ... GetYoungHorseRecord) are declared with the table
// modules.
void ClearYoungHorse(uint32_t id);
// Non-zero means the slot holds no horse. The table scans test this before any other field, so
// that what an unused record holds never reaches a filter or a callback.
int IsYoungHorseSlotFree(uint32_t id);

uint32_t GetYoungHorsePriceCode(uint32_t id);
void SetYoungHorsePriceCode(uint32_t id, uint32_t value);
uint32_t GetYoungHorseDam(uint32_t id);
void SetYoungHorseDam(uint32_t id, uint32_t value);
uint32_t GetYoungHorsePictureVariant1(uint32_t id);
void SetYoungHorsePictureVariant1(uint32_t id, uint32_t value);
uint32_t GetYoungHorsePictureVariant2(uint32_t id);
void SetYoungHorsePictureVariant2(uint32_t id, uint32_t value);
// The find queries give a flag bit to age 0 and to age 1 alone. A horse with another age is found
// only by a query that sets neither of these bits.
uint32_t GetYoungHorseAge(uint32_t id);
void SetYoungHorseAge(uint32_t id, uint32_t value);
uint32_t IncYoungHorseAge(uint32_t id);
uint32_t GetYoungHorseSire(uint32_t id);
void SetYoungHorseSire(uint32_t id, uint32_t value);
// Kept apart from the kept ranch below: the find queries filter by GetYoungHorseKeptRanch and do
// not look at this field.
uint32_t GetYoungHorseRanch(uint32_t id);
void SetYoungHorseRanch(uint32_t id, uint32_t value);
uint32_t GetYoungHorsePopularity(uint32_t id);
void SetYoungHorsePopularity(uint32_t id, uint32_t value);
uint32_t GetYoungHorseGrowthReserve(uint32_t id);
void SetYoungHorseGrowthReserve(uint32_t id, uint32_t value);
uint32_t GetYoungHorseRunnerCodeA(uint32_t id);
void SetYoungHorseRunnerCodeA(uint32_t id, uint32_t value);
uint32_t GetYoungHorseRunnerCodeB(uint32_t id);
void SetYoungHorseRunnerCodeB(uint32_t id, uint32_t value);
uint32_t GetYoungHorseRunnerCodeC(uint32_t id);
void SetYoungHorseRunnerCodeC(uint32_t id, uint32_t value);
uint32_t GetYoungHorseValueCode(uint32_t id);
void SetYoungHorseValueCode(uint32_t id, uint32_t value);
uint32_t GetYoungHorseStrength(uint32_t id);
void SetYoungHorseStrength(uint32_t id, uint32_t value);
uint32_t AddYoungHorseStrength(uint32_t id, uint32_t amount);
uint32_t ReduceYoungHorseStrength(uint32_t id, uint32_t amount);
uint32_t GetYoungHorseFormCap(uint32_t id);
void SetYoungHorseFormCap(uint32_t id, uint32_t value);
uint32_t AddYoungHorseFormCap(uint32_t id, uint32_t amount);
uint32_t ReduceYoungHorseFormCap(uint32_t id, uint32_t amount);
uint32_t GetYoungHorseFlag3(uint32_t id);
void SetYoungHorseFlag3(uint32_t id, uint32_t flag);
uint32_t GetYoungHorseFlag4(uint32_t id);
void SetYoungHorseFlag4(uint32_t id, uint32_t flag);
// The find queries give flag bits to the values 0, 1 and 2; another value fails as soon as a query
// asks for a sex.
uint32_t GetYoungHorseSex(uint32_t id);
void SetYoungHorseSex(uint32_t id, uint32_t value);
uint32_t GetYoungHorseAcquisition(uint32_t id);
void SetYoungHorseAcquisition(uint32_t id, uint32_t value);
uint32_t GetYoungHorseAbilityId(uint32_t id);
void SetYoungHorseAbilityId(uint32_t id, uint32_t value);
// Owner searches compare this with an owner id below the owner count; a larger wanted id switches
// the comparison off.
uint32_t GetYoungHorseOwner(uint32_t id);
void SetYoungHorseOwner(uint32_t id, uint32_t value);
uint32_t GetYoungHorsePictureIndex(uint32_t id);
void SetYoungHorsePictureIndex(uint32_t id, uint32_t value);
// -- through the ability record
uint32_t GetYoungHorseSpeed(uint32_t id);
void SetYoungHorseSpeed(uint32_t id, uint32_t value);
uint32_t AddYoungHorseSpeed(uint32_t id, uint32_t amount);
uint32_t GetYoungHorseStamina(uint32_t id);
void SetYoungHorseStamina(uint32_t id, uint32_t value);
uint32_t GetYoungHorseDistanceCode(uint32_t id);
uint32_t GetYoungHorseDistance(uint32_t id);
uint32_t GetYoungHorseTemper1(uint32_t id);
void SetYoungHorseTemper1(uint32_t id, uint32_t value);
uint32_t GetYoungHorseHealth1(uint32_t id);
void SetYoungHorseHealth1(uint32_t id, uint32_t value);
uint32_t GetYoungHorseFlexibility1(uint32_t id);
void SetYoungHorseFlexibility1(uint32_t id, uint32_t value);
uint32_t GetYoungHorseFlexibility2(uint32_t id);
void SetYoungHorseFlexibility2(uint32_t id, uint32_t value);
uint32_t GetYoungHorseGuts1(uint32_t id);
void SetYoungHorseGuts1(uint32_t id, uint32_t value);
uint32_t GetYoungHorseTemper2(uint32_t id);
void SetYoungHorseTemper2(uint32_t id, uint32_t value);
uint32_t GetYoungHorseHealth2(uint32_t id);
void SetYoungHorseHealth2(uint32_t id, uint32_t value);
uint32_t GetYoungHorseGuts2(uint32_t id);
void SetYoungHorseGuts2(uint32_t id, uint32_t value);
uint32_t GetYoungHorseSurface(uint32_t id);
uint32_t GetYoungHorseCoatColour(uint32_t id);
void SetYoungHorseCoatColour(uint32_t id, uint32_t value);
uint32_t GetYoungHorseCountry(uint32_t id);
void SetYoungHorseCountry(uint32_t id, uint32_t value);
uint32_t GetYoungHorseFaceMark(uint32_t id);
void SetYoungHorseFaceMark(uint32_t id, uint32_t value);
uint32_t GetYoungHorseGrowthType(uint32_t id);
void SetYoungHorseGrowthType(uint32_t id, uint32_t value);
uint32_t GetYoungHorseGrowthPersistence(uint32_t id);
void SetYoungHorseGrowthPersistence(uint32_t id, uint32_t value);
uint32_t GetYoungHorseExtraFlag(uint32_t id);
void SetYoungHorseExtraFlag(uint32_t id, uint32_t value);
uint32_t GetYoungHorseLegMark(uint32_t id, uint32_t leg);
void SetYoungHorseLegMark(uint32_t id, uint32_t leg, uint32_t flag);
// Decides both the area test and the ranch filter of the find queries. A value that is not below
// the ranch count has no area, so such a horse drops out of every query that asks for an area.
uint32_t GetYoungHorseKeptRanch(uint32_t id);
void SetYoungHorseKeptRanch(uint32_t id, uint32_t value);

uint32_t GetYoungHorsePrice(uint32_t id);
void SetYoungHorsePrice(uint32_t id, uint32_t amount);
uint32_t GetYoungHorseValue(uint32_t id);
const char* GetYoungHorseAgeText(uint32_t id);
int IsPlayerYoungHorse(uint32_t id);
int IsYoungHorseUnsold(uint32_t id);
int IsYoungHorseForeignBred(uint32_t id);
int IsYoungHorseInJapan(uint32_t id);
int IsYoungHorseAbroad(uint32_t id);
int IsYoungHorseInAmerica(uint32_t id);
int IsYoungHorseInEurope(uint32_t id);
uint32_t GetYoungHorseStudRegion(uint32_t id);
// The dam's name and the two digits of the birth year, in one static buffer that the next call
// overwrites (full-width digits when fullWidth is set).
const char* GetYoungHorseTempName(uint32_t id, int fullWidth);
// The player's note name of the young horse when it has one, else the provisional name.
const char* GetYoungHorseDisplayName(uint32_t id);
