// The race slot in hand and the monthly facility maintenance of the player's ranch.
#include "database/entities/season_services.h"

#include "database/entities/ranch.h"
#include "framework/numbers.h"

// Holds the race slot and race index in hand as shared globals, both 0xFFFF until set, and prices
// the upkeep of the player's ranch from its facility levels.
uint16_t g_CurrentRaceSlot = 0xFFFF;
uint16_t g_CurrentRaceIndex = 0xFFFF;

namespace {

constexpr uint32_t kMaintenanceCap = 999999;

uint32_t Square(uint32_t level) { return level * level; }

}  // namespace

uint32_t ComputeFacilityMaintenance() {
    const uint32_t r = kRanchPlayer;
    // A and B are squared after adding one, so with all levels at 0 the ranch still costs 100 + 20
    // = 120.
    const uint32_t terms[4] = {
        Square(GetRanchFacilityA(r) + 1) * 100,
        Square(GetRanchFacilityB(r) + 1) * 20,
        (Square(GetRanchFacilityC(r)) + Square(GetRanchFacilityD(r)) + Square(GetRanchFacilityE(r)) +
         Square(GetRanchFacilityG(r))) * 50,
        (Square(GetRanchFacilityH(r)) + Square(GetRanchFacilityI(r)) + Square(GetRanchFacilityJ(r)) +
         Square(GetRanchFacilityF(r))) * 100,
    };
    uint32_t total = 0;
    for (uint32_t term : terms) total = AddWithCap(total, term, kMaintenanceCap);
    return total;
}
