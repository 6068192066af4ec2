// The small people and honour tables: the six special persons (one leads the partner club), the
// player's three secretaries with their seasonal pictures, and the two grey champions.
#pragma once

#include <cstdint>

constexpr uint32_t kSpecialPersonCount = 6;
constexpr uint32_t kSecretaryCount = 3;
constexpr uint32_t kGreyChampionCount = 2;
constexpr uint32_t kGreyChampionRaces = 4;

// ---- Special persons (0-5) ------------------------------------------------------------------------
const char* GetSpecialPersonFamilyName(uint32_t id);
const char* GetSpecialPersonGivenName(uint32_t id);
const char* GetSpecialPersonText(uint32_t id);        // the kana-coded reading
const char* GetSpecialPersonFullName(uint32_t id);
int GetSpecialPersonFlag(uint32_t id);                // 1 female
uint32_t GetSpecialPersonFace(uint32_t id);
uint32_t GetSpecialPersonAffinity(uint32_t id);
void SetSpecialPersonAffinity(uint32_t id, uint32_t value);
uint32_t AddSpecialPersonAffinity(uint32_t id, uint32_t amount);
int HasMetSpecialPerson(uint32_t id);
uint32_t GetSpecialPersonParamRow(uint32_t id);       // 58 + id, 64 for a bad id
// Setters of the fields play never changes; the people database builder writes them.
void SetSpecialPersonFamilyName(uint32_t id, const char* text);
void SetSpecialPersonGivenName(uint32_t id, const char* text);
void SetSpecialPersonReading(uint32_t id, const char* text);
void SetSpecialPersonFlag(uint32_t id, uint32_t on);
void SetSpecialPersonFace(uint32_t id, uint32_t face);

// ---- Secretaries (0-2) ----------------------------------------------------------------------------
const char* GetSecretaryFamilyName(uint32_t id);
const char* GetSecretaryGivenName(uint32_t id);
const char* GetSecretaryFullName(uint32_t id);
int GetSecretaryFlag(uint32_t id);
uint32_t GetSecretaryPictureValue(uint32_t id);
// While set (during the new-game setup) every secretary shows her base picture.
void SetSecretaryPictureOverride(int flag);
uint32_t GetSecretaryPicture(uint32_t id);            // the picture for today
uint32_t GetSecretaryFixedPicture(uint32_t id);
void SetSecretaryFamilyName(uint32_t id, const char* text);
void SetSecretaryGivenName(uint32_t id, const char* text);
void SetSecretaryFlag(uint32_t id, uint32_t on);
void SetSecretaryPictureValue(uint32_t id, uint32_t picture);

// ---- Grey champions (records 0-1) -----------------------------------------------------------------
const char* GetGreyChampionName(uint32_t i);
void SetGreyChampionName(uint32_t i, const char* text);
const char* GetGreyChampionOwnerName(uint32_t i);
void SetGreyChampionOwnerName(uint32_t i, const char* text);
uint32_t GetGreyChampionFlag(uint32_t i);
void SetGreyChampionFlag(uint32_t i, uint32_t value);
uint32_t GetGreyChampionRaceId(uint32_t i, uint32_t k);
void SetGreyChampionRaceId(uint32_t i, uint32_t k, uint32_t race);
