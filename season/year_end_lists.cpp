// The year-end lists of the breeding stock and the yearly housekeeping: settling pensioned stock,
// clearing the removed, ageing, and the player's mare tastes.
#include "season/year_end_lists.h"

#include "breeding/player_taste.h"
#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/player_params.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "info/dialogue.h"
#include "season/sire_line_foundation.h"

namespace {

// Shows the year's changes in the breeding and racing stock as lists, then settles and maintains
// that stock. ShowYearEndLists runs first the lists, whose tests look for state 2, and then turns
// each 2 into 1, so the same animals are not listed again. Settling a stallion may also start a
// new branch in the pedigree registry. The remaining functions clear removed stock, add a year of
// age and feed the player's new mares into his tastes.
constexpr uint32_t kNewlyPensioned = 2;
constexpr uint32_t kPensioned = 1;
constexpr uint32_t kRetiringAge = 3;

void ShowLists() {
    SetActivityMode(2);
    // One entry more than there are stallion ids, which leaves room for an end mark after a full
    // list. The array is reused for the last list below.
    uint16_t stallions[kStallionNone + 1];
    if (FindStallions(kStockAreas0To6 | kStockWithPensioned, IsNewlyPensionedStallion, stallions) > 0)
        GetDialogue().ShowList(ListRequest{ListKind::PensionedStallions, stallions});
    uint16_t mares[kBroodmareNone + 1];
    if (QueryBroodmares(kStockAreas0To6 | kStockWithOutOfBreeding, IsNewlyRetiredMare, mares, kRanchPlayer) > 0)
        GetDialogue().ShowList(ListRequest{ListKind::RetiredMares, mares});
    uint16_t horses[kRacehorseLightFirst + 1];
    uint32_t n = 0;
    // This list is built by hand: occupied slots of the player's horses aged 3 or more. A retiring
    // two-year-old is left out.
    for (uint32_t h = 0; h < kRacehorseLightFirst; ++h) {
        if (IsRacehorseSlotFree(h) || GetHorseOwner(h) != kPlayerOwner || GetHorseAge(h) < kRetiringAge) continue;
        if (IsRetiringRacehorse(h)) horses[n++] = static_cast<uint16_t>(h);
    }
    // The end mark goes in even when n is 0; the extra array entry keeps room for it.
    horses[n] = static_cast<uint16_t>(kRacehorseNone);
    if (n > 0) GetDialogue().ShowList(ListRequest{ListKind::RetiringRacehorses, horses});
    SetActivityMode(3);
    if (FindStallions(kStockAreas0To6, IsNewStudStallion, stallions) > 0)
        GetDialogue().ShowList(ListRequest{ListKind::NewStudStallions, stallions});
}

}  // namespace

uint32_t IsNewlyPensionedStallion(uint32_t s) { return GetStallionState(s) == kNewlyPensioned ? 1 : 0; }
uint32_t IsNewlyRetiredMare(uint32_t m) { return GetBroodmareBreedingState(m) == kNewlyPensioned ? 1 : 0; }
uint32_t IsNewStudStallion(uint32_t s) { return GetStallionStudYears(s) == 0 ? 1 : 0; }
// Any retirement state counts: a horse the stud steps took (state 2) retires from racing too.
uint32_t IsRetiringRacehorse(uint32_t h) { return GetHorseRetireState(h) != 0 ? 1 : 0; }
uint32_t IsNewPlayerMare(uint32_t m) { return GetBroodmareBreedingYears(m) == 0 ? 1 : 0; }

void ShowYearEndLists() {
    // Auto-advance skips only the display; the settling below still runs.
    if (!IsAutoAdvanceOn()) ShowLists();
    for (uint32_t m = 0; m < kBroodmareNone; ++m)
        if (!IsBroodmareSlotFree(m) && GetBroodmareBreedingState(m) == kNewlyPensioned)
            SetBroodmareBreedingState(m, kPensioned);
    // The tables must exist before the first StartBranch and are freed after the loop.
    BuildBranchTables();
    for (uint32_t s = 0; s < kStallionNone; ++s) {
        if (IsStallionSlotFree(s) || GetStallionState(s) != kNewlyPensioned) continue;
        // Set before the branch tests, so a stallion that fails them is settled all the same.
        SetStallionState(s, kPensioned);
        // A branch begins below a pensioned head whose sire's entry has none.
        const uint32_t entry = GetStallionRegistryId(s);
        if (entry >= kRegistryNone || IsRegistrySlotFree(entry) || GetRegistryLineBranch(entry) == 0) continue;
        const uint32_t sire = GetRegistrySire(entry);
        // Example: entry's branch value is 5 and its sire's is 0, so a branch starts at entry. If
        // the sire's were 5 too, nothing would start.
        if (sire < kRegistryNone && !IsRegistrySlotFree(sire) && GetRegistryLineBranch(sire) == 0) StartBranch(entry);
    }
    FreeBranchTables();
}

void ClearRemovedBreedingStock(const uint16_t* stallions, const uint16_t* broodmares) {
    for (uint32_t i = 0; stallions != nullptr && i < kStallionNone && stallions[i] < kStallionNone; ++i) {
        // The ability id is read from the stallion's own record, so this must come before
        // ClearStallion.
        ClearAbilityEntry(GetStallionAbilityId(stallions[i]));
        ClearStallion(stallions[i]);
    }
    // A null list is skipped, and the first id at or above the none id ends the list.
    for (uint32_t i = 0; broodmares != nullptr && i < kBroodmareNone && broodmares[i] < kBroodmareNone; ++i) {
        ClearAbilityEntry(GetBroodmareAbilityId(broodmares[i]));
        ClearBroodmare(broodmares[i]);
    }
}

void AgeStallionsAndBroodmares() {
    for (uint32_t s = 0; s < kStallionNone; ++s)
        if (!IsStallionSlotFree(s)) IncStallionAge(s);
    for (uint32_t m = 0; m < kBroodmareNone; ++m)
        if (!IsBroodmareSlotFree(m)) IncBroodmareAge(m);
}

void LearnPlayerMareTastes() {
    if (IsAutoAdvanceOn()) return;
    uint16_t mares[kBroodmareNone + 1];
    const uint32_t n = FindPlayerRanchBroodmares(mares);
    for (uint32_t i = 0; i < n; ++i) {
        // Only mares with 0 breeding years teach the tastes, so a mare counts in her first year
        // alone.
        if (!IsNewPlayerMare(mares[i])) continue;
        LearnPlayerMareSpeedTaste(mares[i], 1);
        LearnPlayerMareTaste(mares[i], -1);
        LearnPlayerMareCoatTaste(mares[i]);
    }
}
