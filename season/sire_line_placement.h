// Placing a stallion in the sire-line tree under its sire.
#pragma once

#include <cstdint>

// Places the registry horse's stallion in the sire-line tree (flag 1 at the start of a game).
void PlaceInSireLine(uint32_t registryId, int flag);
// Turns a pensioned stallion's icon in the sire-line tree to its pensioned form.
void MarkPensionedInSireTree(uint32_t stallion);

// What the least form was asked to do, so its callers can be checked until the tree is built.
struct SireLinePlacementCalls {
    int count = 0;
    uint32_t lastRegistryId = 0;
    int lastFlag = 0;
};
extern SireLinePlacementCalls g_SireLinePlacementCalls;
