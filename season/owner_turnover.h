// Owners who leave racing and the owners who take their places: the leaving versus owners' stock
// and horses handed to the rest of the world, and the stored owner profiles brought into the game.
#pragma once

#include <cstdint>

// Removes the versus owners whose versus flag is set, handing their stallions, broodmares,
// racehorses and young horses over, then brings every stored profile in as a versus owner with a
// ranch and a ranch person of its own.
void ReplaceRetiringOwners();

// The weight of an owner kind 0-3 in the handing over (1, 3, 5, 7).
uint32_t OwnerWeightOfKind(uint32_t kind);
// An owner's score for one more horse: his weighted share of the pool less what he holds, at
// least 0, plus 1. A weight total of 0 gives every owner a share of 0.
uint32_t ComputeOwnerShareScore(uint32_t pool, uint32_t weight, uint32_t totalWeight, uint32_t held);
// A ranch's room for stallions: its share of all stallions by its stallion facility level less
// those standing there, at least 0, plus 1000; 0 without a stallion facility. A level sum of 0
// gives a share of 0.
uint32_t ComputeStallionRoom(uint32_t allStallions, uint32_t level, uint32_t levelSum, uint32_t standing);
// A ranch's room for broodmares: its places by broodmare facility level (15, 30, 60, 100) less
// the mares there, at least 0, plus 1000; 0 for a stallion station.
uint32_t ComputeBroodmareRoom(uint32_t facilityLevel, uint32_t mares, bool stallionStation);
