// The owner parameter rows: 28 style parameters, 15 settings (four of them the player's relation
// levels), two flags and a strength value for owners 0-55, the player (56), the partner club
// (57) and the special persons (58-63); the player's relation levels, strength and check value.
#pragma once

#include <cstdint>

constexpr uint32_t kOwnerParamRows = 64;        // row 64 is the spare row
constexpr uint32_t kOwnerParamRowBytes = 20;
constexpr uint32_t kPlayerParamRow = 56;
constexpr uint32_t kPartnerParamRow = 57;

// ---- Parameters 1-28 (0-10), by number and by name ------------------------------------------------
uint32_t GetOwnerParam(uint32_t row, uint32_t n);
void SetOwnerParam(uint32_t row, uint32_t n, uint32_t value);
#define RZQQV_DECLARE_OWNER_PARAM(N)       \
    uint32_t GetOwnerParam##N(uint32_t row); \
    void SetOwnerParam##N(uint32_t row, uint32_t value);
RZQQV_DECLARE_OWNER_PARAM(01)
RZQQV_DECLARE_OWNER_PARAM(02)
RZQQV_DECLARE_OWNER_PARAM(03)
RZQQV_DECLARE_OWNER_PARAM(04)
RZQQV_DECLARE_OWNER_PARAM(05)
RZQQV_DECLARE_OWNER_PARAM(06)
RZQQV_DECLARE_OWNER_PARAM(07)
RZQQV_DECLARE_OWNER_PARAM(08)
RZQQV_DECLARE_OWNER_PARAM(09)
RZQQV_DECLARE_OWNER_PARAM(10)
RZQQV_DECLARE_OWNER_PARAM(11)
RZQQV_DECLARE_OWNER_PARAM(12)
RZQQV_DECLARE_OWNER_PARAM(13)
RZQQV_DECLARE_OWNER_PARAM(14)
RZQQV_DECLARE_OWNER_PARAM(15)
RZQQV_DECLARE_OWNER_PARAM(16)
RZQQV_DECLARE_OWNER_PARAM(17)
RZQQV_DECLARE_OWNER_PARAM(18)
RZQQV_DECLARE_OWNER_PARAM(19)
RZQQV_DECLARE_OWNER_PARAM(20)
RZQQV_DECLARE_OWNER_PARAM(21)
RZQQV_DECLARE_OWNER_PARAM(22)
RZQQV_DECLARE_OWNER_PARAM(23)
RZQQV_DECLARE_OWNER_PARAM(24)
RZQQV_DECLARE_OWNER_PARAM(25)
RZQQV_DECLARE_OWNER_PARAM(26)
RZQQV_DECLARE_OWNER_PARAM(27)
RZQQV_DECLARE_OWNER_PARAM(28)
#undef RZQQV_DECLARE_OWNER_PARAM

// ---- Settings 1-15 (0-2; a bad row reads 1), by number and by name --------------------------------
// Settings 5-8 are the relation levels with trainers, jockeys, owners and ranches.
uint32_t GetOwnerSetting(uint32_t row, uint32_t n);
void SetOwnerSetting(uint32_t row, uint32_t n, uint32_t value);
#define RZQQV_DECLARE_OWNER_SETTING(Name)     \
    uint32_t GetOwner##Name(uint32_t row);    \
    void SetOwner##Name(uint32_t row, uint32_t value);
RZQQV_DECLARE_OWNER_SETTING(Setting01)
RZQQV_DECLARE_OWNER_SETTING(Setting02)
RZQQV_DECLARE_OWNER_SETTING(Setting03)
RZQQV_DECLARE_OWNER_SETTING(Setting04)
RZQQV_DECLARE_OWNER_SETTING(TrainerRelation)
RZQQV_DECLARE_OWNER_SETTING(JockeyRelation)
RZQQV_DECLARE_OWNER_SETTING(OwnerRelation)
RZQQV_DECLARE_OWNER_SETTING(RanchRelation)
RZQQV_DECLARE_OWNER_SETTING(Setting09)
RZQQV_DECLARE_OWNER_SETTING(Setting10)
RZQQV_DECLARE_OWNER_SETTING(Setting11)
RZQQV_DECLARE_OWNER_SETTING(Setting12)
RZQQV_DECLARE_OWNER_SETTING(Setting13)
RZQQV_DECLARE_OWNER_SETTING(Setting14)
RZQQV_DECLARE_OWNER_SETTING(Setting15)
#undef RZQQV_DECLARE_OWNER_SETTING

// ---- Flags and strength ----------------------------------------------------------------------------
uint32_t GetOwnerParamFlag1(uint32_t row);
void SetOwnerParamFlag1(uint32_t row, uint32_t value);
uint32_t GetOwnerParamFlag2(uint32_t row);
void SetOwnerParamFlag2(uint32_t row, uint32_t value);
uint32_t GetOwnerParamStrength(const uint8_t* row);
uint32_t GetOwnerStrength(uint32_t row);

// ---- Whole rows --------------------------------------------------------------------------------------
void ClearOwnerParams(uint32_t row);
void CopyOwnerParamsOut(uint32_t row, uint8_t* buffer);
void CopyOwnerParamsIn(uint32_t row, const uint8_t* buffer);
// Stores a profile's row (48-55) or a versus participant's (40-47) that came with another
// player's owner file or the lobby: parameters and settings out of range take their clear defaults.
void StoreRegisteredOwnerParams(uint32_t row, const uint8_t* buffer);
void CopyOwnerParamsToVersus(uint32_t versusRow, uint32_t profileRow);
void ApplySpecialPersonParams(uint32_t person);

// ---- The player's row --------------------------------------------------------------------------------
// The level 0-2 of an average key or percentage: 2 from 80, 1 from 21, else 0.
uint32_t RelationLevelOf(uint32_t value);
// The level from the relation keys of the listed people: the average of the two largest keys,
// a missing key counting 0.
uint32_t RelationLevelOfKeys(int32_t* keys, uint16_t* ids, uint32_t count);
void UpdatePlayerRelationLevels();
void ComputePlayerStrength();
uint16_t ComputeParamRowCheck(const uint8_t* row);
uint16_t GetOwnerParamRowCheck(uint32_t row);
