// The stallion table: the 450 stallions at stud, their own fields, the fields reached through
// their ability record and registry entry, their region, value, ranking earnings, notable
// progeny and sire-rank history.
#pragma once

#include <cstdint>

// Callers name a stallion by its slot number, 0 to 449, and get plain numbers or text back, so no
// pointer to a record passes through these calls. The raw accessors read and write single fields,
// while the derived values, region tests and evaluations further down start from the same slot
// number. The ability id and registry id kept with a stallion lead to the data held outside its
// own record. 450 is one past the last slot, so it can mean "no stallion" without clashing with a
// real one; test for it before passing a search result on as an id.
inline constexpr uint32_t kStallionNone = 450;

// The shared list of stallion ids, ended by 450: the automatic matings list the candidates in it,
// ordered by the player's taste.
inline constexpr uint32_t kStallionIdListEntries = 451;
// The size of 451 leaves room for all 450 stallions plus the end mark. Walk it until 450 is read,
// not to the end of the array, because entries behind the mark don't belong to the list. There is
// one such array for the whole program, so building a new list overwrites the last one; copy out
// any ids that must outlive that.
extern uint16_t g_StallionIdList[kStallionIdListEntries];

// Block operations (AllocStallionTable ... GetStallionRecord) are declared with the table modules.
void ClearStallion(uint32_t id);
int IsStallionSlotFree(uint32_t id);
uint32_t FindFreeStallionSlot();
// The stallion whose registry id is the given one; 450 for none and for ids of 20000 and more.
uint32_t FindStallionByRegistryId(uint32_t registryId);

uint32_t GetStallionProgenyGradedWins(uint32_t id);
void SetStallionProgenyGradedWins(uint32_t id, uint32_t value);
uint32_t IncStallionProgenyGradedWins(uint32_t id);
uint32_t GetStallionProgenyGradeOneWins(uint32_t id);
void SetStallionProgenyGradeOneWins(uint32_t id, uint32_t value);
uint32_t IncStallionProgenyGradeOneWins(uint32_t id);
// This is the raw field of the record. GetStallionStudFee and SetStallionStudFee are a separate
// pair listed with the derived values, so don't read through one pair and write back through the
// other.
uint32_t GetStallionFeeField(uint32_t id);
void SetStallionFeeField(uint32_t id, uint32_t value);
uint32_t AddStallionFeeField(uint32_t id, uint32_t amount);
// The amount is unsigned, so a decrease has to come through this call and not as a negative amount
// to AddStallionFeeField: -5 would arrive there as 4294967291.
uint32_t SubStallionFeeField(uint32_t id, uint32_t amount);
uint32_t GetStallionStudYears(uint32_t id);
void SetStallionStudYears(uint32_t id, uint32_t value);
uint32_t IncStallionStudYears(uint32_t id);
uint32_t GetStallionPopularity(uint32_t id);
void SetStallionPopularity(uint32_t id, uint32_t value);
uint32_t AddStallionPopularity(uint32_t id, uint32_t amount);
uint32_t SubStallionPopularity(uint32_t id, uint32_t amount);
// The raw age field, as opposed to GetStallionAge among the derived values. Keep to one pair when
// reading a number, changing it and storing it again.
uint32_t GetStallionAgeField(uint32_t id);
void SetStallionAgeField(uint32_t id, uint32_t value);
uint32_t IncStallionAgeField(uint32_t id);
uint32_t GetStallionYearsAtRanch(uint32_t id);
void SetStallionYearsAtRanch(uint32_t id, uint32_t value);
uint32_t IncStallionYearsAtRanch(uint32_t id);
uint32_t GetStallionPictureVariant1(uint32_t id);
void SetStallionPictureVariant1(uint32_t id, uint32_t value);
uint32_t GetStallionPictureVariant2(uint32_t id);
void SetStallionPictureVariant2(uint32_t id, uint32_t value);
uint32_t GetStallionState(uint32_t id);
void SetStallionState(uint32_t id, uint32_t value);
uint32_t GetStallionBookFullFlag(uint32_t id);
void SetStallionBookFullFlag(uint32_t id, uint32_t flag);
int IsStallionEdited(uint32_t id);
void SetStallionEdited(uint32_t id, uint32_t flag);
uint32_t GetStallionPictureIndex(uint32_t id);
void SetStallionPictureIndex(uint32_t id, uint32_t value);
uint32_t GetStallionEarningsMain(uint32_t id);
void SetStallionEarningsMain(uint32_t id, uint32_t value);
// Earnings are kept in four separate fields (main, type 3, type 4 and regional), and new money is
// added to one of them. The ranking earnings have no Add call of their own;
// UpdateStallionRankingEarnings takes just the stallion's id, not an amount.
uint32_t AddStallionEarningsMain(uint32_t id, uint32_t amount);
uint32_t GetStallionEarningsType3(uint32_t id);
void SetStallionEarningsType3(uint32_t id, uint32_t value);
uint32_t AddStallionEarningsType3(uint32_t id, uint32_t amount);
uint32_t GetStallionEarningsType4(uint32_t id);
void SetStallionEarningsType4(uint32_t id, uint32_t value);
uint32_t AddStallionEarningsType4(uint32_t id, uint32_t amount);
uint32_t GetStallionEarningsRegional(uint32_t id);
void SetStallionEarningsRegional(uint32_t id, uint32_t value);
uint32_t AddStallionEarningsRegional(uint32_t id, uint32_t amount);
uint32_t GetStallionRankingEarnings(uint32_t id);
void SetStallionRankingEarnings(uint32_t id, uint32_t value);
uint32_t GetStallionAbilityId(uint32_t id);
// This link selects the ability record used by the accessors of the ability section below. Set it
// before calling them for a new stallion; changing it later makes the same calls reach a different
// record.
void SetStallionAbilityId(uint32_t id, uint32_t value);
uint32_t GetStallionRegistryId(uint32_t id);
// The registry id is a different number from the slot id, yet both are uint32_t, so the compiler
// won't catch a mix-up. FindStallionByRegistryId leads back from it to the slot, and the name,
// parents and sire line are reached through it.
void SetStallionRegistryId(uint32_t id, uint32_t value);
uint32_t GetStallionStarts(uint32_t id);
void SetStallionStarts(uint32_t id, uint32_t value);
uint32_t GetStallionWins(uint32_t id);
void SetStallionWins(uint32_t id, uint32_t value);
uint32_t GetStallionBigWins(uint32_t id);
void SetStallionBigWins(uint32_t id, uint32_t value);
uint32_t GetStallionFoalsLastYear(uint32_t id);
// When this year's foal count is carried over to last year's, read it before it is reset, or the
// number is lost.
void SetStallionFoalsLastYear(uint32_t id, uint32_t value);
uint32_t GetStallionMatingsThisYear(uint32_t id);
void SetStallionMatingsThisYear(uint32_t id, uint32_t value);
uint32_t IncStallionMatings(uint32_t id);
uint32_t GetStallionFoalsThisYear(uint32_t id);
void SetStallionFoalsThisYear(uint32_t id, uint32_t value);
uint32_t IncStallionFoalsThisYear(uint32_t id);
uint32_t GetStallionRacingProgeny(uint32_t id);
void SetStallionRacingProgeny(uint32_t id, uint32_t value);
uint32_t IncStallionRacingProgeny(uint32_t id);
// The count is unsigned and can't represent a number below zero, so match a decrease with an
// earlier increase.
uint32_t DecStallionRacingProgeny(uint32_t id);
uint32_t GetStallionSonsAtStud(uint32_t id);
void SetStallionSonsAtStud(uint32_t id, uint32_t value);
uint32_t IncStallionSonsAtStud(uint32_t id);
uint32_t DecStallionSonsAtStud(uint32_t id);
uint32_t GetStallionComment(uint32_t id);
void SetStallionComment(uint32_t id, uint32_t value);
// -- through the ability record
uint32_t GetStallionSpeed(uint32_t id);
void SetStallionSpeed(uint32_t id, uint32_t value);
uint32_t GetStallionStamina(uint32_t id);
void SetStallionStamina(uint32_t id, uint32_t value);
uint32_t GetStallionDistanceCode(uint32_t id);
void SetStallionDistanceCode(uint32_t id, uint32_t value);
// The distance and its category have no setters here; the stored item that can be changed is the
// distance code.
uint32_t GetStallionDistance(uint32_t id);
uint32_t GetStallionDistanceCategory(uint32_t id);
uint32_t GetStallionTemper1(uint32_t id);
void SetStallionTemper1(uint32_t id, uint32_t value);
uint32_t GetStallionHealth1(uint32_t id);
void SetStallionHealth1(uint32_t id, uint32_t value);
uint32_t GetStallionFlexibility1(uint32_t id);
void SetStallionFlexibility1(uint32_t id, uint32_t value);
uint32_t GetStallionFlexibility2(uint32_t id);
void SetStallionFlexibility2(uint32_t id, uint32_t value);
uint32_t GetStallionGuts1(uint32_t id);
void SetStallionGuts1(uint32_t id, uint32_t value);
uint32_t GetStallionTemper2(uint32_t id);
void SetStallionTemper2(uint32_t id, uint32_t value);
uint32_t GetStallionHealth2(uint32_t id);
void SetStallionHealth2(uint32_t id, uint32_t value);
uint32_t GetStallionGuts2(uint32_t id);
void SetStallionGuts2(uint32_t id, uint32_t value);
uint32_t GetStallionSurface(uint32_t id);
void SetStallionSurface(uint32_t id, uint32_t value);
uint32_t GetStallionRanch(uint32_t id);
// The ranch also decides the region, so moving a stallion can change the answers of the region
// tests below.
void SetStallionRanch(uint32_t id, uint32_t value);
uint32_t GetStallionCoatColour(uint32_t id);
void SetStallionCoatColour(uint32_t id, uint32_t value);
uint32_t GetStallionCountry(uint32_t id);
void SetStallionCountry(uint32_t id, uint32_t value);
uint32_t GetStallionFaceMark(uint32_t id);
void SetStallionFaceMark(uint32_t id, uint32_t value);
uint32_t GetStallionRangeCode(uint32_t id);
void SetStallionRangeCode(uint32_t id, uint32_t value);
uint32_t GetStallionGrowthType(uint32_t id);
void SetStallionGrowthType(uint32_t id, uint32_t value);
uint32_t GetStallionGrowthPersistence(uint32_t id);
void SetStallionGrowthPersistence(uint32_t id, uint32_t value);
uint32_t GetStallionExtraFlag(uint32_t id);
void SetStallionExtraFlag(uint32_t id, uint32_t value);
uint32_t GetStallionLegMark(uint32_t id, uint32_t leg);
void SetStallionLegMark(uint32_t id, uint32_t leg, uint32_t flag);

// Arrays of the record.
uint32_t GetStallionMainWin(uint32_t id, uint32_t index);
void SetStallionMainWin(uint32_t id, uint32_t index, uint32_t race);
uint32_t GetStallionNotableProgenyWord(uint32_t id, uint32_t index, uint32_t word);
// An entry of the notable progeny spans several words, so index picks the entry and word the part
// inside it. Replacing an entry means writing its words together, or parts of two horses end up
// mixed.
void SetStallionNotableProgenyWord(uint32_t id, uint32_t index, uint32_t word, uint32_t value);
uint32_t GetStallionNotableProgenyRace(uint32_t id, uint32_t index);
// The id is still the stallion's, not that of the progeny, although the name leaves the stallion
// out.
void SetNotableProgenyRace(uint32_t id, uint32_t index, uint32_t race);
uint32_t GetStallionRankHistory(uint32_t id, uint32_t position);
void SetStallionRankHistory(uint32_t id, uint32_t position, uint32_t rank);
void ClearStallionRankHistory(uint32_t id);
// Unlike SetStallionRankHistory this takes no position: the new rank is entered by moving the
// history along. Call it once for a new rank, since a second call would shift the older ones
// again.
void ShiftStallionRankHistory(uint32_t id, uint32_t rank);

// Derived values.
uint32_t GetStallionStudFee(uint32_t id);
void SetStallionStudFee(uint32_t id, uint32_t amount);
uint32_t GetStallionAge(uint32_t id);
void SetStallionAge(uint32_t id, uint32_t age);
uint32_t IncStallionAge(uint32_t id);
int IsStallionRetired(uint32_t id);
const char* GetStallionMainWinName(uint32_t id, uint32_t index);
const char* GetStallionNotableProgenyName(uint32_t id, uint32_t index, uint32_t form);
const char* GetNotableProgenyRaceShortName(uint32_t id, uint32_t index);
const char* GetNotableProgenyRaceName(uint32_t id, uint32_t index);
const char* GetStallionDistanceCategoryName(uint32_t id);

// Regions by the ranch where the stallion stands: 0 Japan, 1 America (42-44), 2 Europe (45-47).
int IsStallionInJapan(uint32_t id);
int IsStallionAbroad(uint32_t id);
int IsStallionInAmerica(uint32_t id);
int IsStallionInEurope(uint32_t id);
int IsStallionAtPlayerRanch(uint32_t id);
uint32_t GetStallionRegion(uint32_t id);
// The region rules of a ranch id, shared by the breeding tables.
int IsDomesticStudRanch(uint32_t ranch);
// Works on a ranch id, so it needs no stallion. Ranch 43 gives 1 (America), ranch 46 gives 2
// (Europe), and a ranch in Japan gives 0.
uint32_t GetStudRegionOfRanch(uint32_t ranch);

// Through the registry entry.
uint32_t GetStallionSireRegistryId(uint32_t id);
uint32_t GetStallionDamRegistryId(uint32_t id);
const char* GetStallionNameForm(uint32_t id, uint32_t form);
const char* GetStallionName(uint32_t id);
// A result of 100 means the stallion has no line, so test for it before comparing two stallions'
// lines: two of them without a line are not related by it.
uint32_t GetStallionLine(uint32_t id);
const char* GetStallionLineName(uint32_t id);
// 1 when no other stallion in service (a used slot, not pensioned) is of the stallion's sire line;
// 0 for a stallion without a line (100).
int IsOnlyStallionOfLine(uint32_t id);

// Evaluations and updates.
uint32_t ComputeStallionValue(uint32_t id);
// Nothing is returned, so read the outcome afterwards with GetStallionRankingEarnings.
// ComputeStallionValue, in contrast, hands its result straight back.
void UpdateStallionRankingEarnings(uint32_t id);
// All three ids have the same type, so swapped arguments compile without complaint; the order is
// sire, racehorse, race.
void RecordNotableProgeny(uint32_t sireId, uint32_t racehorseId, uint32_t raceId);
// Sorting moves entries, so an index obtained before the call may stand for another horse
// afterwards; look the entry up again.
void SortNotableProgeny(uint32_t id);
