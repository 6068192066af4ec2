// The release of created names nobody uses any more and of the retired jockeys still named by
// horses.
#include "season/name_release.h"

#include <algorithm>
#include <iterator>

#include "database/entities/broodmare.h"
#include "database/queries/find_queries.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/horse_names.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/pedigree_registry.h"
#include "database/rules/race_plan.h"
#include "database/entities/racehorse.h"
#include "database/entities/stallion.h"

namespace {

constexpr uint32_t kRegistryEntries = 20000;
constexpr uint32_t kDetailedBroodmares = 2310;
constexpr uint32_t kNotableProgeny = 4;

// The use flags of one release, one per created-name slot; null outside it.
uint8_t* g_Used = nullptr;

void MarkPair(uint32_t first, uint32_t second) {
    MarkCreatedNameUsed(first);
    MarkCreatedNameUsed(second);
}

uint32_t DropInactiveRegularJockey(uint32_t h) {
    const uint32_t j = GetHorseJockey(h);
    if (j < kJockeyCount && IsJockeyInactive(j)) SetHorseJockey(h, kJockeyCount);
    return 0;
}

uint32_t DropInactivePlannedJockey(uint32_t h) {
    const uint32_t slot = FindHorseExtraSlot(h);
    if (slot >= kExtraSlotCount) return 0;
    const uint32_t j = GetPlannedJockey(slot);
    if (j < kJockeyCount && IsJockeyInactive(j)) UpdatePlannedJockey(slot);
    return 0;
}

}  // namespace

uint32_t MarkCreatedNameUsed(uint32_t word) {
    if (g_Used != nullptr && word >= kCreatedNameFirstId && word <= kCreatedNameLastId) g_Used[word - kCreatedNameFirstId] = 1;
    return word;
}

void ReleaseUnusedCreatedNames() {
    static uint8_t used[kCreatedNameSlots];
    std::fill(std::begin(used), std::end(used), uint8_t{0});
    g_Used = used;
    for (uint32_t r = 0; r < kRegistryEntries; ++r) {
        if (!IsRegistrySlotFree(r)) MarkPair(GetRegistryNameWord(r, 0), GetRegistryNameWord(r, 1));
    }
    for (uint32_t s = 0; s < kStallionNone; ++s) {
        if (IsStallionSlotFree(s)) continue;
        const uint32_t r = GetStallionRegistryId(s);
        MarkPair(GetRegistryNameWord(r, 0), GetRegistryNameWord(r, 1));
        for (uint32_t k = 0; k < kNotableProgeny; ++k) {
            MarkPair(GetStallionNotableProgenyWord(s, k, 0), GetStallionNotableProgenyWord(s, k, 1));
        }
    }
    for (uint32_t m = 0; m < kDetailedBroodmares; ++m) {
        if (!IsBroodmareSlotFree(m)) MarkPair(GetBroodmareNameWord(m, 0), GetBroodmareNameWord(m, 1));
    }
    // The name generator falls back to created names for light racehorses and their dams too, so
    // every racehorse in use keeps its words.
    for (uint32_t h = 0; h < kRacehorseNone; ++h) {
        if (IsRacehorseSlotFree(h)) continue;
        MarkPair(GetHorseNameWord(h, 0), GetHorseNameWord(h, 1));
        if (h >= kRacehorseLightFirst) {
            const uint32_t index = ToRacehorse2Index(h);
            MarkPair(GetHorse2DamNameWord(index, 0), GetHorse2DamNameWord(index, 1));
        }
    }
    // Every owner with a name keeps his crown names, the player always.
    for (uint32_t o = 0; o < kOwnerCount; ++o) {
        if (o != kOwnerPlayer && GetOwnerName(o)[0] == 0) continue;
        MarkPair(GetOwnerCrownNameWord(o, 0), GetOwnerCrownNameWord(o, 1));
    }
    for (uint32_t i = 0; i < kCreatedNameSlots; ++i) {
        if (!used[i]) ClearCreatedName(i);
    }
    g_Used = nullptr;
}

void DropInactiveJockeys() {
    FindRacehorses(0, DropInactiveRegularJockey, nullptr);
    FindPlayerHorses(0, DropInactivePlannedJockey, nullptr);
}
