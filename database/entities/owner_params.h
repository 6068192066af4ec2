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
#define RZQQV_DECLARE_OWNER_PARAM(getter, setter) \
    uint32_t getter(uint32_t row);                 \
    void setter(uint32_t row, uint32_t value);
RZQQV_DECLARE_OWNER_PARAM(GetOwnerParam01, SetOwnerParam01)
RZQQV_DECLARE_OWNER_PARAM(GetOwnerParam02, SetOwnerParam02)
RZQQV_DECLARE_OWNER_PARAM(GetOwnerParam03, SetOwnerParam03)
RZQQV_DECLARE_OWNER_PARAM(GetOwnerParam04, SetOwnerParam04)
RZQQV_DECLARE_OWNER_PARAM(GetOwnerParam05, SetOwnerParam05)
RZQQV_DECLARE_OWNER_PARAM(GetOwnerParam06, SetOwnerParam06)
RZQQV_DECLARE_OWNER_PARAM(GetOwnerParam07, SetOwnerParam07)
RZQQV_DECLARE_OWNER_PARAM(GetOwnerParam08, SetOwnerParam08)
RZQQV_DECLARE_OWNER_PARAM(GetOwnerParam09, SetOwnerParam09)
RZQQV_DECLARE_OWNER_PARAM(GetOwnerParam10, SetOwnerParam10)
RZQQV_DECLARE_OWNER_PARAM(GetOwnerParam11, SetOwnerParam11)
RZQQV_DECLARE_OWNER_PARAM(GetOwnerParam12, SetOwnerParam12)
RZQQV_DECLARE_OWNER_PARAM(GetOwnerParam13, SetOwnerParam13)
RZQQV_DECLARE_OWNER_PARAM(GetOwnerParam14, SetOwnerParam14)
RZQQV_DECLARE_OWNER_PARAM(GetOwnerParam15, SetOwnerParam15)
RZQQV_DECLARE_OWNER_PARAM(GetOwnerParam16, SetOwnerParam16)
RZQQV_DECLARE_OWNER_PARAM(GetOwnerParam17, SetOwnerParam17)
RZQQV_DECLARE_OWNER_PARAM(GetOwnerParam18, SetOwnerParam18)
RZQQV_DECLARE_OWNER_PARAM(GetOwnerParam19, SetOwnerParam19)
RZQQV_DECLARE_OWNER_PARAM(GetOwnerParam20, SetOwnerParam20)
RZQQV_DECLARE_OWNER_PARAM(GetOwnerParam21, SetOwnerParam21)
RZQQV_DECLARE_OWNER_PARAM(GetOwnerParam22, SetOwnerParam22)
RZQQV_DECLARE_OWNER_PARAM(GetOwnerParam23, SetOwnerParam23)
RZQQV_DECLARE_OWNER_PARAM(GetOwnerParam24, SetOwnerParam24)
RZQQV_DECLARE_OWNER_PARAM(GetOwnerParam25, SetOwnerParam25)
RZQQV_DECLARE_OWNER_PARAM(GetOwnerParam26, SetOwnerParam26)
RZQQV_DECLARE_OWNER_PARAM(GetOwnerParam27, SetOwnerParam27)
RZQQV_DECLARE_OWNER_PARAM(GetOwnerParam28, SetOwnerParam28)
#undef RZQQV_DECLARE_OWNER_PARAM

// ---- Settings 1-15 (0-2; a bad row reads 1), by number and by name --------------------------------
// Settings 5-8 are the relation levels with trainers, jockeys, owners and ranches.
uint32_t GetOwnerSetting(uint32_t row, uint32_t n);
void SetOwnerSetting(uint32_t row, uint32_t n, uint32_t value);
#define RZQQV_DECLARE_OWNER_SETTING(getter, setter) \
    uint32_t getter(uint32_t row);                   \
    void setter(uint32_t row, uint32_t value);
RZQQV_DECLARE_OWNER_SETTING(GetOwnerSetting01, SetOwnerSetting01)
RZQQV_DECLARE_OWNER_SETTING(GetOwnerSetting02, SetOwnerSetting02)
RZQQV_DECLARE_OWNER_SETTING(GetOwnerSetting03, SetOwnerSetting03)
RZQQV_DECLARE_OWNER_SETTING(GetOwnerSetting04, SetOwnerSetting04)
RZQQV_DECLARE_OWNER_SETTING(GetOwnerTrainerRelation, SetOwnerTrainerRelation)
RZQQV_DECLARE_OWNER_SETTING(GetOwnerJockeyRelation, SetOwnerJockeyRelation)
RZQQV_DECLARE_OWNER_SETTING(GetOwnerOwnerRelation, SetOwnerOwnerRelation)
RZQQV_DECLARE_OWNER_SETTING(GetOwnerRanchRelation, SetOwnerRanchRelation)
RZQQV_DECLARE_OWNER_SETTING(GetOwnerSetting09, SetOwnerSetting09)
RZQQV_DECLARE_OWNER_SETTING(GetOwnerSetting10, SetOwnerSetting10)
RZQQV_DECLARE_OWNER_SETTING(GetOwnerSetting11, SetOwnerSetting11)
RZQQV_DECLARE_OWNER_SETTING(GetOwnerSetting12, SetOwnerSetting12)
RZQQV_DECLARE_OWNER_SETTING(GetOwnerSetting13, SetOwnerSetting13)
RZQQV_DECLARE_OWNER_SETTING(GetOwnerSetting14, SetOwnerSetting14)
RZQQV_DECLARE_OWNER_SETTING(GetOwnerSetting15, SetOwnerSetting15)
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
