// New sire lines grown from stallion branches, pedigree profiles of outstanding horses, the line
// branches that number the male-line families, and the pruning of the studbook.
#pragma once

#include <cstdint>

inline constexpr uint32_t kBranchCount = 1024;   // branches 1-1023; 0 is no branch

// Flag words of the breeding-stock queries: stock at ranches of areas 0-6, pensioned stallions and
// mares out of breeding included.
inline constexpr uint32_t kStockAreas0To6 = 0x80000000u;
inline constexpr uint32_t kStockWithPensioned = 0x00800000u;
inline constexpr uint32_t kStockWithOutOfBreeding = 0x00200000u;

// The yearly founding: a branch's oldest active stallion may found a new line, else an outstanding
// horse may get a pedigree profile.
void FoundNewSireLine();
// Founds line `newLine` from stallion `founder` and its branch.
void FoundSireLine(uint32_t founder, uint32_t newLine);
// Gives a free pedigree profile to one outstanding stallion or broodmare, drawn at random.
void CreatePedigreeProfile();
// Clears the studbook entries that no stallion or broodmare needs as itself or as an ancestor.
void PruneRegistry();

// The branch tables: the branches in use and the stallion of each studbook entry.
void BuildBranchTables();
void FreeBranchTables();
// Starts a new branch numbering at a studbook entry: its branch becomes 0 and its male line below
// is numbered again.
void StartBranch(uint32_t registryId);
// Gives the entry's branch to its daughters and sons, a new branch to each son standing at stud
// below an entry without one, and goes on down the male line.
void PropagateBranch(uint32_t registryId);
// The first branch 1-1023 not in use (marked used at once by the callers); 0 when none.
uint32_t FindFreeBranch();
// Marks a branch as used (a no-op for 0 or beyond 1023).
void MarkBranchUsed(uint32_t branch);

// The number of lines 0-99 in a line's proven set.
uint32_t CountProvenPairs(uint32_t line);
// Pairs a new line with the dam lines that did well with its branch (counters of 30 or more, best
// first, up to 10 pairs, lines that have 10 already passed over), or with up to three lines at
// random when none did. `parent` and `grandparent` are never paired.
void PairProvenLines(uint32_t newLine, uint32_t parent, uint32_t grandparent, const uint32_t* counters);
// Flag A, kind and flag B of a new line from the factors of its founder's pedigree.
void SetNewLineTraits(uint32_t newLine, uint32_t founderRegistry);

bool IsProfileStallion(uint32_t stallion);
bool IsProfileBroodmare(uint32_t broodmare);
