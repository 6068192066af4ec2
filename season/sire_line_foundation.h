// New sire lines, pedigree profiles and the pruning of the studbook.
#pragma once

#include <cstdint>

// Least form: no line or profile is founded.
// Lets a stallion's branch become a new sire line or creates a pedigree profile.
void FoundNewSireLine();
// Least form: nothing is pruned.
// Removes the studbook entries that nothing refers to any more.
void PruneRegistry();
