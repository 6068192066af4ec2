// The pedigree registry: one entry for every horse that stands in a pedigree, its accessors, and
// the pedigree functions on ancestor lists (blood shares, inbreeding, crosses, factor sums).
#pragma once

#include <cstdint>

inline constexpr uint32_t kRegistryNone = 20000;
inline constexpr uint32_t kShortAncestorList = 14;
inline constexpr uint32_t kDeepAncestorList = 30;
inline constexpr uint32_t kPedigreeEntries = 15;

// Block operations (AllocRegistryTable ... GetRegistryRecord) are declared with the table modules.

uint32_t GetRegistryNameWord(uint32_t id, uint32_t index);
void SetRegistryNameWord(uint32_t id, uint32_t index, uint32_t word);
const char* GetRegistryNameForm(uint32_t id, uint32_t form);
const char* GetRegistryName(uint32_t id);
uint32_t GetRegistryProfileId(uint32_t id);
void SetRegistryProfileId(uint32_t id, uint32_t profile);
uint32_t GetRegistryLine(uint32_t id);
void SetRegistryLine(uint32_t id, uint32_t line);
uint32_t GetRegistrySignedFactor(uint32_t id);
void SetRegistrySignedFactor(uint32_t id, uint32_t value);
uint32_t AddRegistrySignedFactor(uint32_t id, uint32_t amount);
uint32_t ReduceRegistrySignedFactor(uint32_t id, uint32_t amount);
uint32_t GetRegistryFactor1(uint32_t id);
uint32_t GetRegistryFactor2(uint32_t id);
uint32_t GetRegistryFactor3(uint32_t id);
uint32_t GetRegistryFactor4(uint32_t id);
uint32_t GetRegistryFactor5(uint32_t id);
uint32_t GetRegistryFactor6(uint32_t id);
void SetRegistryFactor1(uint32_t id, uint32_t value);
void SetRegistryFactor2(uint32_t id, uint32_t value);
void SetRegistryFactor3(uint32_t id, uint32_t value);
void SetRegistryFactor4(uint32_t id, uint32_t value);
void SetRegistryFactor5(uint32_t id, uint32_t value);
void SetRegistryFactor6(uint32_t id, uint32_t value);
uint32_t AddRegistryFactor1(uint32_t id, uint32_t amount);
uint32_t AddRegistryFactor2(uint32_t id, uint32_t amount);
uint32_t AddRegistryFactor3(uint32_t id, uint32_t amount);
uint32_t AddRegistryFactor4(uint32_t id, uint32_t amount);
uint32_t AddRegistryFactor5(uint32_t id, uint32_t amount);
uint32_t AddRegistryFactor6(uint32_t id, uint32_t amount);
uint32_t GetRegistryFactorFlag(uint32_t id);
void SetRegistryFactorFlag(uint32_t id, uint32_t value);
uint32_t AddRegistryFactorFlag(uint32_t id, uint32_t amount);
uint32_t GetRegistrySex(uint32_t id);
void SetRegistrySex(uint32_t id, uint32_t sex);
uint32_t GetRegistryFactorsShown(uint32_t id);
void SetRegistryFactorsShown(uint32_t id, uint32_t flag);
uint32_t GetRegistryForeignName(uint32_t id);
void SetRegistryForeignName(uint32_t id, uint32_t flag);
uint32_t GetRegistryEditorCreated(uint32_t id);
void SetRegistryEditorCreated(uint32_t id, uint32_t flag);
uint32_t GetRegistryLineBranch(uint32_t id);
void SetRegistryLineBranch(uint32_t id, uint32_t branch);
uint32_t GetRegistrySire(uint32_t id);
void SetRegistrySire(uint32_t id, uint32_t sire);
uint32_t GetRegistryDam(uint32_t id);
void SetRegistryDam(uint32_t id, uint32_t dam);
void ClearRegistryEntry(uint32_t id);
int IsRegistrySlotFree(uint32_t id);
uint32_t FindFreeRegistryId();

// ---- Pedigree functions --------------------------------------------------------------------------
// Lists hold registry ids: positions 0 and 1 the sire and dam, the parents of position k at 2k + 2
// and 2k + 3. Writes 14 (deep 0) or 30 (deep 1) entries and returns that count; 0 and nothing
// written when a parent is 20000 or more or deep is 2 or more.
uint32_t BuildAncestorList(uint32_t sire, uint32_t dam, uint16_t* list, uint32_t deep);
// 10000 / 2^generation for each place of the id on the sires' (parity 0) or dams' (1) positions;
// 0 unless the id stands there at least twice.
uint32_t GetAncestorBloodShare(const uint16_t* list, uint32_t id, uint32_t parity, uint32_t deep);
uint32_t GetMaxInbreedingShare(const uint16_t* list, uint32_t deep);
uint32_t CountDistinctAncestorLines(const uint16_t* list);
uint32_t GetMatingInbreedingShare(const uint16_t* foalList);
int HasCommonAncestor(uint32_t stallion, uint32_t broodmare);
uint32_t FindCross3x4Ancestor(uint32_t stallion, uint32_t broodmare);
uint32_t FindCross2x3Ancestor(uint32_t stallion, uint32_t broodmare);
// The 15-entry pedigree of a horse: itself at 0, its short ancestor list at 1-14 (20000 where
// the list cannot be built).
void BuildPedigree15(uint32_t self, uint32_t sire, uint32_t dam, uint16_t* pedigree);
// The 30-entry list of a foal's four generations from the two 15-entry pedigrees of its sire and
// dam: generation by generation, the sire's side first.
void BuildFoalList(const uint16_t* s, const uint16_t* m, uint16_t* foal);
void WeighRegistryFactors(int32_t* record, uint32_t id, int32_t weight);
int32_t SumWeightedFactors(const int32_t* record);
int32_t GetGenerationWeight(int32_t generation);
int32_t GetWeightedFactorSum(uint32_t id, int32_t generation);
void SumAncestorFactorsWeighted(const uint16_t* list, int32_t* out);
