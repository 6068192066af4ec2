// A racehorse's entry jockey, the planned-runner recount and the distance window of race choice.
#include "database/rules/horse_entries.h"

#include "database/entities/race_entry.h"
#include "database/entities/racehorse.h"
#include "database/storage/race_slot_code.h"

namespace {

constexpr uint32_t kNoJockey = 400;

}  // namespace

uint32_t GetHorseEntryJockey(uint32_t horse) {
    uint16_t code = static_cast<uint16_t>(GetHorseNextRace(horse));
    if (!IsRacePlanAcceptable(horse, code) || !IsRaceCodeThisWeek(code)) return kNoJockey;
    uint32_t slot = GetEntrySlotOfCode(code, 1);
    // A horse not in the slot's field reads the entry jockey's own 400.
    return GetEntryJockey(slot, FindEntryPlace(slot, horse));
}

void CountPlannedRunners() {
    ClearPlannedRunnerCounts();
    for (uint32_t horse = 0; horse < kRacehorseCount; ++horse) {
        if (IsHorseRetiring(horse)) continue;
        uint16_t code = static_cast<uint16_t>(GetHorseNextRace(horse));
        if (IsRaceCodeValid(code)) AddPlannedRunner(code);
    }
}

void GetHorseDistanceWindow(uint32_t horse, uint32_t* low, uint32_t* high, uint32_t* preferred) {
    uint32_t d = GetHorseDistance(horse);
    if (preferred != nullptr) *preferred = d;
    uint32_t lo = d * 75 / 100;
    if (lo < 1000) lo = 1000;
    if (lo > 1800) lo = 1800;
    uint32_t h = d * 140 / 100;
    if (low != nullptr) *low = lo;
    if (high != nullptr) *high = h > 3200 ? 4000 : h > 2500 ? 3200 : h;
}
