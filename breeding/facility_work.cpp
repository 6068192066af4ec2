// The building and refitting of the player's ranch facilities.
#include "breeding/facility_work.h"

#include "breeding/facility_catalogue.h"
#include "database/storage/game_state.h"
#include "database/entities/ranch.h"
#include "events/event_manager.h"

namespace {

// The weekly event that gives the ranch its manager; works finished before it change nothing.
constexpr uint32_t kManagerArrivesEvent = 10;

bool HasNoSlotOfItsOwn(uint32_t k) { return k == kSlotSlope || k == kSlotTrack || k == kSlotPastureGrass; }

// The order's placement and colour, put on the ranch in the first weekly step after it.
void PlaceOrderedWork(uint32_t k) {
    const uint32_t slot = GetFacilityWorkSlot();
    // A slot number of 11 or more names no site; nothing is written there.
    if (IsFacilityPlacementPending() && slot < kNoSite) SetRanchSlotFacility(kRanchPlayer, slot, k);
    if (!HasNoSlotOfItsOwn(k)) {
        const uint32_t colour = GetFacilityWorkLevel();
        if (slot < kNoSite) SetRanchSlotLevel(kRanchPlayer, slot, colour);
        const uint32_t second = GetFacilityWorkSlot2();
        if (!IsFacilityWorkOneSlot() && second < kNoSite) SetRanchSlotLevel(kRanchPlayer, second, colour);
    }
    SetFacilityWorkNew(0);
    SetFacilityPlacementPending(0);
}

}  // namespace

void ProgressFacilityWork() {
    const uint32_t k = GetFacilityUnderWork();
    if (k == 0) return;
    if (IsFacilityWorkNew()) PlaceOrderedWork(k);
    if (GetFacilityWorkWeeks() == 0) return;
    if (DecFacilityWorkWeeks() != 0) return;
    const bool applied = EventManager::IsHappened(kEventWeekly, kManagerArrivesEvent);
    if (applied) CompleteFacilityWork(k);
    SetFacilityUnderWork(0);
    SetFacilityWorkWeeks(0);
    if (applied) SetFacilityWorkFlag(1);
}
