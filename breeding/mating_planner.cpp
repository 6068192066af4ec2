// The player's mating planner and the checks and questions of a planned mating.
#include "breeding/mating_planner.h"

#include <vector>

#include "database/broodmare.h"
#include "database/ranch.h"
#include "database/stallion.h"
#include "info/dialogue.h"

void RunMatingPlanner() {
    // Least form: the planner shows the mating view of the first mare at the player's ranch beside
    // every stallion at stud; the mare's choice and the mating itself come with the planner.
    uint32_t mare = 0;
    while (mare < kBroodmareNone && (IsBroodmareSlotFree(mare) || !IsPlayerRanch(GetBroodmareRanch(mare)))) ++mare;
    if (mare >= kBroodmareNone) return;
    std::vector<uint16_t> ids;
    for (uint32_t s = 0; s < kStallionNone; ++s)
        if (!IsStallionSlotFree(s)) ids.push_back(static_cast<uint16_t>(s));
    if (ids.empty()) return;
    const int32_t count = static_cast<int32_t>(ids.size());
    ids.push_back(static_cast<uint16_t>(kStallionNone));
    int32_t position = 0;
    InfoRequest r;
    r.kind = InfoWindow::Stallion;
    r.ids = ids.data();
    r.count = count;
    r.position = &position;
    r.flags = 0x21;
    r.mate = mare;
    GetDialogue().Browse(r);
}

int CheckMatingAllowed(uint32_t, uint32_t) { return 1; }

int ComposeMatingComment(uint32_t, uint32_t, int) { return 0; }

int ConfirmMating(uint32_t) { return 0; }
