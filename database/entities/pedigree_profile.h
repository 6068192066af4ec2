// Pedigree profiles: the looks and career summary of a registry horse kept after its own stallion
// or broodmare record is gone.
#pragma once

#include <cstdint>

// A pedigree profile id is 0-999, 1000 none.
inline constexpr uint32_t kPedigreeProfileNone = 1000;

// Block operations (AllocPedigreeProfileTable ... GetPedigreeProfileRecord) are declared with
// the table modules.

int IsPedigreeProfileFree(uint32_t id);
void SetPedigreeProfileFree(uint32_t id, uint32_t flag);
uint32_t FindFreePedigreeProfile();
uint32_t GetProfileCoatColour(uint32_t id);
void SetProfileCoatColour(uint32_t id, uint32_t value);
uint32_t GetProfileFaceMark(uint32_t id);
void SetProfileFaceMark(uint32_t id, uint32_t value);
uint32_t GetProfileCountry(uint32_t id);
void SetProfileCountry(uint32_t id, uint32_t value);
uint32_t GetProfileLegMark(uint32_t id, uint32_t leg);
void SetProfileLegMark(uint32_t id, uint32_t leg, uint32_t on);
uint32_t GetProfilePictureVariant1(uint32_t id);
void SetProfilePictureVariant1(uint32_t id, uint32_t value);
uint32_t GetProfilePictureVariant2(uint32_t id);
void SetProfilePictureVariant2(uint32_t id, uint32_t value);
uint32_t GetProfileMainWin(uint32_t id, uint32_t index);
void SetProfileMainWin(uint32_t id, uint32_t index, uint32_t race);
uint32_t GetProfileStarts(uint32_t id);
void SetProfileStarts(uint32_t id, uint32_t value);
uint32_t GetProfileWins(uint32_t id);
void SetProfileWins(uint32_t id, uint32_t value);
uint32_t GetProfileMajorWins(uint32_t id);
void SetProfileMajorWins(uint32_t id, uint32_t value);
void ClearPedigreeProfile(uint32_t id);
