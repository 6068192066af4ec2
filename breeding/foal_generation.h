// The births of the year: every broodmare in foal gives birth to a new young horse with its own
// ability record, inherited from its sire and dam and changed by the pairing's pedigree.
#pragma once

#include <cstdint>

// Every broodmare in foal (pregnancy state 1) to a stallion gets her foal; then the year's crop is
// balanced and the stallions' matings of the season are cleared. Leaves this year's foals in
// g_YoungHorseIdList until the player's foals replace them.
void GenerateFoals();
// Sets every stallion's count of matings this season to 0.
void ClearStallionMatingCounts();
