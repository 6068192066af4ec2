// The inheritance of a foal: each step draws one group of the foal's values from its sire, its dam,
// their pedigree factors and the facilities of the dam's ranch, in the order a birth runs them.
#pragma once

#include <cstdint>

#include "breeding/foal_sheet.h"

struct MatingResult;

// The two parents of a pairing as the inheritance reads them, each with weight 1 (the caller
// weighs them by their sides of the pedigree).
void FillMatingParents(ParentInfo* sire, ParentInfo* dam, uint32_t stallion, uint32_t broodmare);

// The stage of a facility of a ranch; a ranch of 98 or more (none) has every facility at stage 0.
uint32_t GetFacilityStageOfRanch(uint32_t (*facility)(uint32_t ranch), uint32_t ranch);

// Speed and stamina; with a preview also its expected speed and stamina (three draws either way).
void InheritBaseAbilities(FoalSheet* sheet, const ParentInfo& sire, const ParentInfo& dam, MatingResult* preview);
// The weighted middle of a sire's and a dam's value, the weights each raised by a draw.
uint32_t InheritTrait(uint32_t sireValue, uint32_t damValue, uint32_t cap, const ParentInfo& sire,
                      const ParentInfo& dam);
// The same, then + 1 with (p + q) x 10 percent (the parents' factors p and q).
uint32_t InheritTraitWithGain(uint32_t sireValue, uint32_t damValue, uint32_t cap, const ParentInfo& sire,
                              const ParentInfo& dam, uint32_t p, uint32_t q);
// The same, then - 1 (not below 0) with (p + q) x 20 percent.
uint32_t InheritTraitWithLoss(uint32_t sireValue, uint32_t damValue, uint32_t cap, const ParentInfo& sire,
                              const ParentInfo& dam, uint32_t p, uint32_t q);
// The eight trait parts, the surface, the growth persistence and the growth reserve.
void InheritSubAbilities(FoalSheet* sheet, const ParentInfo& sire, const ParentInfo& dam);
void InheritGrowthType(FoalSheet* sheet, const ParentInfo& sire, const ParentInfo& dam);
// Reads the foal's growth type for the shade of a grey.
void InheritCoatColour(FoalSheet* sheet, const ParentInfo& sire, const ParentInfo& dam);
void InheritLegMarks(FoalSheet* sheet, const ParentInfo& sire, const ParentInfo& dam);
void InheritFaceMark(FoalSheet* sheet, const ParentInfo& sire, const ParentInfo& dam);
void InheritPictureVariant1(FoalSheet* sheet, const ParentInfo& sire, const ParentInfo& dam);
void InheritExtraFlags(FoalSheet* sheet, const ParentInfo& sire, const ParentInfo& dam);
// The three runner codes by the foal's traits and the veterinary stage of the dam's ranch; at
// most one of them comes out 2.
void DrawRunnerCodes(FoalSheet* sheet, uint32_t damRanch);
// When two or three runner codes are 2, only one stays: all three are cleared and one of them, drawn
// in the order C, A, B, is set again.
void KeepOneRunnerCode(FoalSheet* sheet);
void ComputeFoalPopularity(FoalSheet* sheet, const ParentInfo& sire, const ParentInfo& dam);
// By the stamina the inheritance gave (before the pedigree effects change it).
void SetPictureVariant2(FoalSheet* sheet);
// The foal's value code before the cap of 999 (sire's fee field, dam's value code, popularity).
uint32_t ComputeFoalValueCode(const FoalSheet& sheet, const ParentInfo& sire, const ParentInfo& dam);

// Writes the sheet into the foal's ability record and young horse. The stored speed is at least 1:
// an ability record of speed 0 counts as free.
void StoreFoalSheet(const FoalSheet& sheet);
