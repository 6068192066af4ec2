// The race slot in hand and the yearly facility upkeep of the player's ranch.
#include "season/season_services.h"

#include "database/ranch.h"
#include "framework/numbers.h"

uint16_t g_CurrentRaceSlot = 0xFFFF;
uint16_t g_CurrentRaceIndex = 0xFFFF;

namespace {

// Yearly cost of one level of each facility, A to J. A built facility costs its keep every year;
// the bigger buildings cost more to run.
constexpr uint32_t kUpkeepPerLevel[10] = {1000, 200, 400, 400, 300, 300, 300, 200, 300, 100};
constexpr uint32_t kUpkeepCap = 999999;

}  // namespace

uint32_t ComputeFacilityUpkeep() {
    const uint32_t levels[10] = {
        GetRanchFacilityA(kRanchPlayer), GetRanchFacilityB(kRanchPlayer), GetRanchFacilityC(kRanchPlayer),
        GetRanchFacilityD(kRanchPlayer), GetRanchFacilityE(kRanchPlayer), GetRanchFacilityF(kRanchPlayer),
        GetRanchFacilityG(kRanchPlayer), GetRanchFacilityH(kRanchPlayer), GetRanchFacilityI(kRanchPlayer),
        GetRanchFacilityJ(kRanchPlayer)};
    uint32_t total = 0;
    for (uint32_t i = 0; i < 10; ++i) total = AddWithCap(total, levels[i] * kUpkeepPerLevel[i], kUpkeepCap);
    return total;
}
