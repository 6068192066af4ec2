// Placing a stallion in the sire-line tree.
#include "season/sire_line_placement.h"

SireLinePlacementCalls g_SireLinePlacementCalls;

void PlaceInSireLine(uint32_t registryId, int flag) {
    // Least form: the tree is not changed; the call is only noted.
    ++g_SireLinePlacementCalls.count;
    g_SireLinePlacementCalls.lastRegistryId = registryId;
    g_SireLinePlacementCalls.lastFlag = flag;
}
