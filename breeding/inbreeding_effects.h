// The first pedigree effects of a pairing: inbreeding on common ancestors, line crosses among the
// grandparents, the sire line's share of the dam's stud region and the outcross bonus. Each step
// changes the foal's sheet at random and the effect record by fixed amounts; at a birth the sheet
// is the new foal's, in the mating preview a scratch sheet.
#pragma once

#include <cstdint>

#include "breeding/foal_sheet.h"
#include "breeding/mating_services.h"

// One common ancestor of blood share `share` (1/100 %); a share of exactly 1875 (generations 3
// and 4) counts twice.
void ApplyInbreedingEffect(FoalSheet* sheet, MatingEffects* effects, uint32_t ancestor, uint32_t share);
// Searches the common ancestors of the pair list's sire (entry 0) and dam (entry 1) and applies each
// one of a share above 0. 1 when one was applied or `lineCrossed` is set, else 0.
uint32_t FindFoalInbreeding(FoalSheet* sheet, MatingEffects* effects, const uint16_t* pairList, uint32_t lineCrossed);
// The same over a list found before.
uint32_t ApplyListedInbreeding(FoalSheet* sheet, MatingEffects* effects, uint32_t lineCrossed,
                               const CommonAncestorList& list);

// The class 0-2 of the sire lines of a pairing's four grandparents (the stallion's sire and dam, the
// mare's sire and dam, by registry ids): 2 when four different lines share one parent line, 1 when
// three or four of them do and no two of those are the same line, else 0. Lines without a parent
// line count as sharing one.
uint32_t ClassifyGrandparentLines(uint32_t stallionRegistry, uint32_t mareRegistry);
// The line cross by the class and the kind of the stallion's line; writes the class to `lineClass`
// when given. 1 when an effect applied, else 0.
uint32_t ApplyLineCross(FoalSheet* sheet, MatingEffects* effects, uint32_t stallion, uint32_t broodmare,
                        uint32_t* lineClass);
// The stallion's line common (10 % or more of the dam's stud region by share or by stallions; a
// region without stallions counts as common) and rare (1 % or less): both can apply, the code
// (when given) says the last: 1 common, 2 rare, 0 neither. Reads the sire-line share table.
void ApplyLineShareEffect(FoalSheet* sheet, MatingEffects* effects, uint32_t stallion, uint32_t broodmare,
                          uint32_t* code);
// For a pairing that neither inbreeding nor a line cross touched.
void ApplyOutcrossBonus(FoalSheet* sheet, MatingEffects* effects);
