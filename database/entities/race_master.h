// The race master data: the RZQDATA5.RZQ loader, the 2467 race records with their names,
// conditions, grades and prizes, the international series' races and points and the graded race
// list. Taking all the race blocks and the series standings are database/rules/race_tables.h.
#pragma once

#include <cstdint>

constexpr uint32_t kRaceCount = 2467;          // race indexes 0-2466
constexpr uint16_t kRaceNone = 0xFFFF;
constexpr uint32_t kRaceRecordBytes = 12;
constexpr uint32_t kRaceNameEntries = 1777;
constexpr uint32_t kGradedRaceCount = 663;
constexpr uint32_t kDistanceCount = 28;
constexpr uint32_t kPrizeCount = 66;
constexpr uint32_t kSeriesRaceCount = 11;
// One race's 12-byte master record, and the graded races' list by grade.
using RaceMasterRecord = uint8_t[kRaceRecordBytes];
using GradedRaceList = uint16_t[kGradedRaceCount];

// RZQDATA5.RZQ: six parts back to back.
constexpr uint32_t kRaceMasterFileBytes = 104316;
constexpr uint32_t kRaceNamesOffset = 7108;
constexpr uint32_t kRaceRecordsOffset = 60798;
constexpr uint32_t kRaceCalendarOffset = 90402;
constexpr uint32_t kRacecoursesOffset = 100542;
constexpr uint32_t kGradedListOffset = 102990;
constexpr uint32_t kGradedListBytes = 1326;

// ---- Blocks and file -----------------------------------------------------------------------------
// Reads RZQDATA5.RZQ into its blocks. A file that cannot be opened, is not exactly its size or
// holds values outside their tables ends the program through the file-open fatal exit.
void LoadRaceMaster();
// Checks the six parts of a race master image; true when every offset, id and index stays inside
// its table. The loader refuses an image that fails.
bool IsRaceMasterImageSound(const uint8_t* image, uint32_t bytes);
// Installs a checked image into the blocks (the loader's last step); false when it is not sound.
bool InstallRaceMasterImage(const uint8_t* image, uint32_t bytes);

// ---- Race records (an index of 2467 or more reads a default record: no name, no slot, zero
// conditions, racecourse 68) --------------------------------------------------------------------
const uint8_t* GetRaceMasterRecord(uint32_t race);
int IsRaceIndexValid(uint32_t race);
int IsRaceNameIdValid(uint32_t nameId);
const char* GetRaceNameTextShort(uint32_t nameId);
const char* GetRaceNameTextLong(uint32_t nameId);
uint32_t GetRaceNameId(uint32_t race);
const char* GetRaceShortName(uint32_t race);
const char* GetRaceName(uint32_t race);
uint16_t GetRaceSlotCodeOf(uint32_t race);
int HasRaceFixedSlot(uint32_t race);
uint16_t FindRaceBySlotCode(uint16_t code);

uint32_t GetRaceAgeCondition(uint32_t race);
uint32_t GetRaceSexCondition(uint32_t race);
uint32_t GetRaceOpenness(uint32_t race);
uint32_t GetRaceMixedBit(uint32_t race);
int IsRaceMixed(uint32_t race);
uint32_t GetRaceSurface(uint32_t race);
int IsTurfRace(uint32_t race);
int IsDirtRace(uint32_t race);
uint32_t GetRaceDistanceIndex(uint32_t race);
uint32_t GetDistanceOfIndex(uint32_t index);   // 0 for an index outside the table
uint32_t GetRaceDistance(uint32_t race);
uint32_t GetRaceGrade(uint32_t race);
uint32_t GetRaceFieldSizeCode(uint32_t race);
uint32_t GetRaceFieldSize(uint32_t race);
uint32_t GetRaceWeightRule(uint32_t race);
uint32_t GetRaceWeightKind(uint32_t race);
uint32_t GetRacePrizeIndex(uint32_t race);

uint32_t GetRaceRightKind(uint32_t race);
uint32_t GetRaceRacecourse(uint32_t race);
uint32_t GetRaceBaseWeight(uint32_t race);
uint32_t GetRaceFlag14(uint32_t race);
int HidesRaceClassMark(uint32_t race);
uint32_t GetRaceVenueKind(uint32_t race);
int IsDomesticRace(uint32_t race);
int IsAwayRace(uint32_t race);
int IsSeriesRace(uint32_t race);

uint32_t GetRaceClass(uint32_t race);
uint32_t GetRaceEntryClass(uint32_t race);
uint32_t GradeToEntryClass(uint32_t grade);
int IsGradeOneRace(uint32_t race);
int IsGradeTwoRace(uint32_t race);
int IsGradeThreeRace(uint32_t race);
int IsOpenGradeRace(uint32_t race);
int IsGradedRace(uint32_t race);
int IsOpenClassRace(uint32_t race);
int IsRaceGradeAtLeast(uint32_t race, uint32_t grade);
int IsFeatureRace(uint32_t race);
int IsRaceAgeAllowed(uint32_t race, uint32_t age);
int IsRaceSexAllowed(uint32_t race, uint32_t sex);
// The same tests by a race's age and sex conditions already read.
int IsAgeAllowedByCondition(uint32_t condition, uint32_t age);
int IsSexAllowedByCondition(uint32_t condition, uint32_t sex);
int IsOverseasAwayRace(uint32_t race);
int IsRegionalAwayRace(uint32_t race);

uint32_t GetSpecialRaceGroup(uint32_t race);
int IsCrownSeriesRace(uint32_t race);
int AwardsSeriesRight(uint32_t race);
int IsSpecialPictureRace(uint32_t race);
int IsRaceIdGroupA(uint32_t race);
int IsRaceId1380(uint32_t race);
// How many foreign-bred horses a race admits (0: no quota of its own); race 643 opens from the
// second year.
uint32_t GetForeignBredQuota(uint32_t race);

const char* GetRaceAgeConditionName(uint32_t race);
const char* GetRaceAgeConditionShortName(uint32_t race);
const char* GetRaceSurfaceName(uint32_t race);
const char* GetRaceClassFullName(uint32_t race);
const char* GetRaceClassShortName(uint32_t race);
const char* GetRaceWeightKindName(uint32_t race);
// The RGB555 colour of a kind of three (0 the highest: 0x4843, 1 0x0CF1, 2 0x1961; any other 0x0421).
uint16_t GetKindColour(uint32_t kind);
uint16_t GetRaceClassColour(uint32_t race);

// ---- Prize money ------------------------------------------------------------------------------------
uint32_t GetPrizeOfIndex(uint32_t prizeIndex);   // first prize; 0 outside the table
uint32_t ComputePrize(uint32_t prizeIndex, uint32_t place);
uint32_t GetRacePrize(uint32_t race, uint32_t place);
uint32_t GetClassEarningsGain(uint32_t race, uint32_t place);

// ---- International series ---------------------------------------------------------------------------
uint16_t GetSeriesRaceCode(uint32_t i);
uint32_t FindSeriesSlot(uint16_t code);
uint32_t GetSeriesPoints(uint32_t place);

// ---- Graded race list ---------------------------------------------------------------------------------
uint16_t GetGradedListRace(uint32_t i);
uint32_t FindGradedRaceListIndex(uint32_t race);
