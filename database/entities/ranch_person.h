// The ranch person tables: detailed records for ranch persons 0-4, light records for 5-101
// (102 none), their skills, experience and bond, and the persons of the owner profiles.
#pragma once

#include <cstdint>

constexpr uint32_t kRanchPersonCount = 102;      // also the "none" id
constexpr uint32_t kRanchPersonDetailedCount = 5;
constexpr uint32_t kRanchPerson2Count = 97;      // light records; index 97 is their spare
constexpr uint32_t kRanchPersonRecordBytes = 44;
constexpr uint32_t kRanchPerson2RecordBytes = 40;

// ---- Id categories ------------------------------------------------------------------------------
int IsRanchPersonDetailed(uint32_t id);      // 0-4
int IsRanchPersonLight(uint32_t id);         // 5-101
int IsRanchPersonCreatedSlot(uint32_t id);   // 78-85
int IsRanchPersonTemplate(uint32_t id);      // 86-93
uint32_t ToRanchPerson2Index(uint32_t id);   // 5-101 -> id - 5, else 97

// ---- Names ----------------------------------------------------------------------------------------
const char* GetRanchPersonFamilyName(uint32_t id);
void SetRanchPersonFamilyName(uint32_t id, const char* text);
int IsRanchPersonSlotFree(uint32_t id);
const char* GetRanchPersonGivenName(uint32_t id);
void SetRanchPersonGivenName(uint32_t id, const char* text);
const char* GetRanchPersonReadingCode(uint32_t id);
void SetRanchPersonReadingCode(uint32_t id, const char* code);
void SetRanchPersonReading(uint32_t id, const char* text);
const char* GetRanchPersonReading(uint32_t id);
const char* GetRanchPersonFullName(uint32_t id);

// ---- Fields ----------------------------------------------------------------------------------------
uint32_t GetRanchPersonSkill1(uint32_t id);
uint32_t GetRanchPersonSkill2(uint32_t id);
uint32_t GetRanchPersonSkill3(uint32_t id);
uint32_t GetRanchPersonSkill4(uint32_t id);
void SetRanchPersonSkill1(uint32_t id, uint32_t value);
void SetRanchPersonSkill2(uint32_t id, uint32_t value);
void SetRanchPersonSkill3(uint32_t id, uint32_t value);
void SetRanchPersonSkill4(uint32_t id, uint32_t value);
uint32_t GetRanchPersonSkill1Rank(uint32_t id);
uint32_t GetRanchPersonSkill2Rank(uint32_t id);
uint32_t GetRanchPersonSkill3Rank(uint32_t id);
uint32_t GetRanchPersonSkill4Rank(uint32_t id);
uint32_t GetRanchPersonPolicy(uint32_t id);
void SetRanchPersonPolicy(uint32_t id, uint32_t policy);
int IsRanchPersonFemale(uint32_t id);
void SetRanchPersonFemale(uint32_t id, uint32_t on);
uint32_t GetRanchPersonPortrait(uint32_t id);
void SetRanchPersonPortrait(uint32_t id, uint32_t portrait);

// Experience n goes with skill 1, 3, 2, 4 for n = 1, 2, 3, 4; aptitude flags A, B, C, D go with
// skills 1, 3, 2, 4 likewise. Both exist for the detailed persons only.
uint32_t GetRanchPersonExp1(uint32_t id);
uint32_t GetRanchPersonExp2(uint32_t id);
uint32_t GetRanchPersonExp3(uint32_t id);
uint32_t GetRanchPersonExp4(uint32_t id);
void SetRanchPersonExp1(uint32_t id, uint32_t value);
void SetRanchPersonExp2(uint32_t id, uint32_t value);
void SetRanchPersonExp3(uint32_t id, uint32_t value);
void SetRanchPersonExp4(uint32_t id, uint32_t value);
uint32_t AddRanchPersonExp1(uint32_t id, uint32_t amount);
uint32_t AddRanchPersonExp2(uint32_t id, uint32_t amount);
uint32_t AddRanchPersonExp3(uint32_t id, uint32_t amount);
uint32_t AddRanchPersonExp4(uint32_t id, uint32_t amount);
int GetRanchPersonFlagA(uint32_t id);
int GetRanchPersonFlagB(uint32_t id);
int GetRanchPersonFlagC(uint32_t id);
int GetRanchPersonFlagD(uint32_t id);
void SetRanchPersonFlagA(uint32_t id, uint32_t on);
void SetRanchPersonFlagB(uint32_t id, uint32_t on);
void SetRanchPersonFlagC(uint32_t id, uint32_t on);
void SetRanchPersonFlagD(uint32_t id, uint32_t on);
// The bond is the person's relation with the player, byte 43 of the detailed record.
uint32_t GetRanchPersonBond(uint32_t id);
void SetRanchPersonBond(uint32_t id, uint32_t value);
uint32_t AddRanchPersonBond(uint32_t id, uint32_t amount);

// ---- Whole persons ----------------------------------------------------------------------------------
void ClearRanchPerson(uint32_t id);
uint32_t FindFreeCreatedRanchPerson();
uint32_t FindFreeTemplateRanchPerson();
void CreateRanchPersonFromTemplate(uint32_t slot, uint32_t templateId);
// Light records by light index, 40 bytes. Bytes copied in come from other players' owner files:
// their values are range-checked and their texts end inside their fields.
void CopyRanchPerson2Out(uint32_t index, uint8_t* buffer);
void CopyRanchPerson2In(uint32_t index, const uint8_t* buffer);

// The eight built-in persons that take over a versus owner's ranch (family, given name, reading).
struct BuiltInRanchPerson {
    const char* family;
    const char* given;
    const char* reading;
};
const BuiltInRanchPerson& GetBuiltInRanchPerson(uint32_t i);   // i 0-7, others give entry 0

// ---- Light records by light index (0-96; larger indexes reach the spare record 97) ----------------
const char* GetRanchPerson2FamilyName(uint32_t index);
const char* GetRanchPerson2GivenName(uint32_t index);
void SetRanchPerson2Names(uint32_t index, const char* family, const char* given);
const char* GetRanchPerson2ReadingCode(uint32_t index);
void SetRanchPerson2Reading(uint32_t index, const char* text);
uint32_t GetRanchPerson2Portrait(uint32_t index);
void SetRanchPerson2Portrait(uint32_t index, uint32_t portrait);
int IsRanchPerson2Female(uint32_t index);
void SetRanchPerson2Female(uint32_t index, uint32_t on);
