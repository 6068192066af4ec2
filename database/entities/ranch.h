// The ranch tables: detailed records for ranches 0-47 (the player's is 41), light records for
// 48-97 (98 none), their accessors, facilities and scene slots, and the owner ranch copies.
#pragma once

#include <cstdint>

constexpr uint32_t kRanchCount = 98;           // also the "none" id
constexpr uint32_t kRanchDetailedCount = 48;
constexpr uint32_t kRanch2Count = 50;          // light records; index 50 is their spare
constexpr uint32_t kRanchPlayer = 41;
// The import pool: breeding stock offered to the player at the year end stands here in between.
constexpr uint32_t kRanchImportPool = 48;
constexpr uint32_t kRanchRecordBytes = 72;
constexpr uint32_t kRanchSlots = 11;

// ---- Id categories ------------------------------------------------------------------------------
int IsRanchDetailed(uint32_t id);           // 0-47
int IsRanchLight(uint32_t id);              // 48-97
int IsDomesticDetailedRanch(uint32_t id);   // 0-41
int IsDomesticLightRanch(uint32_t id);      // 48-95
int IsDomesticRanch(uint32_t id);
int IsOverseasDetailedRanch(uint32_t id);   // 42-47
int IsOverseasLightRanch(uint32_t id);      // 96-97
int IsOverseasRanch(uint32_t id);
int IsAmericanStudRanch(uint32_t id);       // 42-44
int IsEuropeanStudRanch(uint32_t id);       // 45-47
int IsCreatedRanchSlot(uint32_t id);        // 25-32
int IsRanchTemplate(uint32_t id);           // 33-40
int IsPlayerRanch(uint32_t id);             // 41
int IsStallionStationRanch(uint32_t id);    // suffix kind above 2
uint32_t ToRanch2Index(uint32_t id);        // 48-97 -> id - 48, else 50
// The tests of stallion regions 0, 1 and 2, in that order.
using RanchRegionTest = int (*)(uint32_t id);
extern const RanchRegionTest kStallionRegionRanchTests[3];

// ---- Names ----------------------------------------------------------------------------------------
const char* GetRanchName(uint32_t id);
void SetRanchName(uint32_t id, const char* text);
const char* GetRanchReadingCode(uint32_t id);
void SetRanchReadingCode(uint32_t id, const char* code);
void SetRanchReading(uint32_t id, const char* text);
const char* GetRanchFullName(uint32_t id);
const char* GetRanchFullNameHalfWidth(uint32_t id);
const char* GetRanchFullNameShort(uint32_t id);
const char* GetRanchAreaNameOf(uint32_t id);

// ---- Fields ----------------------------------------------------------------------------------------
uint32_t GetRanchPrize(uint32_t id);
void SetRanchPrize(uint32_t id, uint32_t value);
uint32_t AddRanchPrize(uint32_t id, uint32_t amount);
uint32_t GetRanchLastYearPrize(uint32_t id);
void SetRanchLastYearPrize(uint32_t id, uint32_t value);
uint32_t GetRanchPerson(uint32_t id);
void SetRanchPerson(uint32_t id, uint32_t person);
uint32_t GetRanchRelation(uint32_t id);
void SetRanchRelation(uint32_t id, uint32_t value);
uint32_t AddRanchRelation(uint32_t id, uint32_t amount);
uint32_t ReduceRanchRelation(uint32_t id, uint32_t amount);
uint32_t GetRanchArea(uint32_t id);
void SetRanchArea(uint32_t id, uint32_t area);
uint32_t GetRanchSuffix(uint32_t id);
void SetRanchSuffix(uint32_t id, uint32_t suffix);
uint32_t GetRanchLayout(uint32_t id);
void SetRanchLayout(uint32_t id, uint32_t layout);
void SetRanchByte16(uint32_t id, uint32_t value);
uint32_t GetRanchFacilityA(uint32_t id);
void SetRanchFacilityA(uint32_t id, uint32_t level);
uint32_t GetRanchFacilityB(uint32_t id);
void SetRanchFacilityB(uint32_t id, uint32_t level);
uint32_t GetRanchFacilityC(uint32_t id);
void SetRanchFacilityC(uint32_t id, uint32_t level);
uint32_t GetRanchFacilityD(uint32_t id);
void SetRanchFacilityD(uint32_t id, uint32_t level);
uint32_t GetRanchFacilityE(uint32_t id);
void SetRanchFacilityE(uint32_t id, uint32_t level);
uint32_t GetRanchFacilityF(uint32_t id);
void SetRanchFacilityF(uint32_t id, uint32_t level);
uint32_t GetRanchFacilityG(uint32_t id);
void SetRanchFacilityG(uint32_t id, uint32_t level);
uint32_t GetRanchFacilityH(uint32_t id);
void SetRanchFacilityH(uint32_t id, uint32_t level);
uint32_t GetRanchFacilityI(uint32_t id);
void SetRanchFacilityI(uint32_t id, uint32_t level);
uint32_t GetRanchFacilityJ(uint32_t id);
void SetRanchFacilityJ(uint32_t id, uint32_t level);
uint32_t GetRanchFacilityByType(uint32_t id, uint32_t type);   // types 4-11: facilities C-J

uint32_t GetRanchRankHistory(uint32_t id, uint32_t position);
void SetRanchRankHistory(uint32_t id, uint32_t position, uint32_t rank);
void ClearRanchRankHistory(uint32_t id);
void PushRanchRankHistory(uint32_t id, uint32_t rank);

uint32_t GetRanchSlotFacility(uint32_t id, uint32_t slot);
void SetRanchSlotFacility(uint32_t id, uint32_t slot, uint32_t kind);
uint32_t GetRanchSlotLevel(uint32_t id, uint32_t slot);
void SetRanchSlotLevel(uint32_t id, uint32_t slot, uint32_t level);
uint32_t GetRanchSlotState(uint32_t id, uint32_t slot);
void SetRanchSlotState(uint32_t id, uint32_t slot, uint32_t state);
void ClearRanchSlot(uint32_t id, uint32_t slot);
void ClearRanchSlots(uint32_t id);

// ---- Whole ranches ----------------------------------------------------------------------------------
void ClearRanch(uint32_t id);
int IsRanchSlotFree(uint32_t id);
uint32_t FindFreeCreatedRanch();
uint32_t FindFreeTemplateRanch();
uint32_t FindRanchOwner(uint32_t id);
// The owner's ranch record, 72 bytes. Records copied in come from other players' owner files:
// their values are range-checked and their texts end inside their fields.
void CopyOwnerRanchOut(uint32_t owner, uint8_t* buffer);
void CopyOwnerRanchIn(uint32_t owner, const uint8_t* buffer);
void CopyOwnerRanchInCreated(uint32_t owner, const uint8_t* buffer);
void CreateRanchFromTemplate(uint32_t created, uint32_t templateId);

// ---- Light records by light index (0-49; larger indexes reach the spare record 50) ----------------
const char* GetRanch2Name(uint32_t index);
void SetRanch2Name(uint32_t index, const char* text);
const char* GetRanch2ReadingCode(uint32_t index);
void SetRanch2ReadingCode(uint32_t index, const char* code);
uint32_t GetRanch2Prize(uint32_t index);
void SetRanch2Prize(uint32_t index, uint32_t value);
uint32_t AddRanch2Prize(uint32_t index, uint32_t amount);
uint32_t GetRanch2Person(uint32_t index);
void SetRanch2Person(uint32_t index, uint32_t person);
uint32_t GetRanch2Area(uint32_t index);
void SetRanch2Area(uint32_t index, uint32_t area);
uint32_t GetRanch2Suffix(uint32_t index);
void SetRanch2Suffix(uint32_t index, uint32_t suffix);

// The player's ranch category: the stage of its stud barn (0 none, 1-2 built and expanded).
uint32_t GetPlayerRanchFactor();
