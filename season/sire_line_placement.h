// The sire-line tree: which sheet holds a line's family, finding a horse's cell, placing a new
// stallion under its sire, marking pensioned stallions and renaming a cell.
#pragma once

#include <cstdint>

// Where a horse stands in the tree.
struct SireTreeCellPos {
    uint32_t sheet = 0;
    uint32_t row = 0;
    uint32_t column = 0;
};

// True when `lineName` is one of the founders' line names that `sheet` holds.
bool MatchSireLineFounder(const char* lineName, uint32_t sheet);
// Finds the cell of a registry horse on the sheets of its parent line; false when it has none.
bool FindSireTreeCell(uint32_t registryId, SireTreeCellPos& at);
// Places the registry horse's stallion under its sire (`isPlayers` not 0: the player's stallion).
// A horse whose sire has no cell, or that finds no room, is left out of the tree.
void PlaceInSireLine(uint32_t registryId, int isPlayers);
// Turns the stallion's icon into its pensioned form.
void MarkPensionedInSireTree(uint32_t stallion);
// Writes the horse's plain name over the cell that holds its foreign-marked name.
void RenameSireTreeCell(uint32_t registryId);
