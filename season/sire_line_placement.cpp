// The sire-line tree: sheets chosen by the founders' line names, cells found by name, new stallions
// placed under their sires with the connector shapes kept whole, and room made on a full sheet.
#include "season/sire_line_placement.h"

#include <cstring>
#include <string>

#include "database/storage/kana_code.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"

namespace {

constexpr uint32_t kCellBytes = kSireTreeNameBytes + 1;   // the name field, then icon and connector
constexpr uint32_t kLastRow = kSireTreeRows - 1;
constexpr uint32_t kLastColumn = kSireTreeColumns - 1;
// Placing restarts after shifting a sheet or making room; a grid from a damaged save must not keep
// it going for ever.
constexpr int kPlacingRestarts = 8;

// The founders' line names of each sheet (the lines of data/world/sire_lines.txt).
struct FounderNames {
    const char* first;
    const char* second;
};
const FounderNames kFounders[kSireTreeCharts] = {
    {"ハヤテオー", nullptr},   {"ハヤテオー", nullptr}, {"ミナモ", nullptr},     {"ミナモ", nullptr},
    {"シラユキ", nullptr},     {"アカツキ", nullptr},   {"ツキカゲ", nullptr},   {"ホシフル", nullptr},
    {"カゼノオト", nullptr},   {"ヤマナミ", nullptr},   {"ウミネコ", nullptr},   {"コハルビ", nullptr},
    {"ユウナギ", nullptr},     {"アサギリ", "ミカヅキ"}, {"トオアラシ", "ハナフブキ"},
};

bool HasName(uint32_t p, uint32_t r, uint32_t c) { return GetSireTreeCellChecked(p, r, c)[0] != 0; }
bool Continues(uint32_t link) { return link == 2 || link == 4 || link == 5; }

bool IsRowEmpty(uint32_t p, uint32_t r) {
    for (uint32_t c = 0; c < kSireTreeColumns; ++c)
        if (HasName(p, r, c)) return false;
    return true;
}

void CopyCell(uint32_t p, uint32_t fromRow, uint32_t fromColumn, uint32_t toRow, uint32_t toColumn) {
    std::memmove(GetSireTreeCell(p, toRow, toColumn), GetSireTreeCell(p, fromRow, fromColumn), kCellBytes);
}

void ClearRow(uint32_t p, uint32_t r) {
    for (uint32_t c = 0; c < kSireTreeColumns; ++c) ClearSireTreeCell(p, r, c);
}

// Removes a row: the rows below move up and the last row is cleared.
void RemoveRow(uint32_t p, uint32_t r) {
    for (uint32_t k = r; k < kLastRow; ++k)
        for (uint32_t c = 0; c < kSireTreeColumns; ++c) CopyCell(p, k + 1, c, k, c);
    ClearRow(p, kLastRow);
}

// The oldest generation drops off the left edge; the rows left without a name close up.
void ShiftSheetLeft(uint32_t p) {
    for (uint32_t r = 0; r < kSireTreeRows; ++r) {
        for (uint32_t c = 0; c < kLastColumn; ++c) CopyCell(p, r, c + 1, r, c);
        ClearSireTreeCell(p, r, kLastColumn);
    }
    uint32_t kept = 0;
    for (uint32_t r = 0; r < kSireTreeRows; ++r) {
        if (IsRowEmpty(p, r)) continue;
        if (kept != r)
            for (uint32_t c = 0; c < kSireTreeColumns; ++c) CopyCell(p, r, c, kept, c);
        ++kept;
    }
    for (uint32_t r = kept; r < kSireTreeRows; ++r) ClearRow(p, r);
}

// The leaf to give up: column by column from the left, a pensioned childless stallion before any
// other childless one, each in row order.
bool FindLeaf(uint32_t p, uint32_t& row, uint32_t& column) {
    for (uint32_t c = 0; c < kSireTreeColumns; ++c) {
        for (int pass = 0; pass < 2; ++pass) {
            for (uint32_t r = 0; r < kSireTreeRows; ++r) {
                if (!HasName(p, r, c) || GetSireTreeCellLink(p, r, c) != 0) continue;
                const uint32_t icon = GetSireTreeCellIcon(p, r, c);
                if (pass == 0 && icon != 1 && icon != 3) continue;
                row = r;
                column = c;
                return true;
            }
        }
    }
    return false;
}

// The first of several sons is gone: the next son takes his place in the sire's row and the rest of
// the sire's family below moves up by one row.
void CloseUpFamily(uint32_t p, uint32_t k, uint32_t q) {
    const uint32_t parentColumn = q - 1;
    if (k >= kLastRow) {
        SetSireTreeCellLink(p, k, parentColumn, 0);
        return;
    }
    const uint32_t next = GetSireTreeCellLink(p, k + 1, parentColumn);
    if (next != 3 && next != 4) {   // a grid that does not hold together: the sire simply loses the son
        SetSireTreeCellLink(p, k, parentColumn, 0);
        return;
    }
    SetSireTreeCellLink(p, k + 1, parentColumn, next == 3 ? 1 : 5);
    // The cells reached from the next son's connector: rightwards from 1, 3, 4, 5; downwards from
    // 2, 4, 5. Only right and down, so the walk cannot run in a circle.
    bool reached[kSireTreeRows][kSireTreeColumns] = {};
    reached[k + 1][parentColumn] = true;
    for (uint32_t r = k + 1; r < kSireTreeRows; ++r) {
        for (uint32_t c = parentColumn; c < kSireTreeColumns; ++c) {
            if (!reached[r][c]) continue;
            const uint32_t link = GetSireTreeCellLink(p, r, c);
            if ((link == 1 || link == 3 || link == 4 || link == 5) && c < kLastColumn) reached[r][c + 1] = true;
            if (Continues(link) && r < kLastRow) reached[r + 1][c] = true;
        }
    }
    SetSireTreeCellLink(p, k, parentColumn, GetSireTreeCellLink(p, k + 1, parentColumn));
    for (uint32_t r = k + 1; r < kSireTreeRows; ++r)
        for (uint32_t c = parentColumn; c < kSireTreeColumns; ++c)
            if (reached[r][c] && !(r == k + 1 && c == parentColumn)) CopyCell(p, r, c, r - 1, c);
    for (uint32_t r = k + 1; r < kSireTreeRows; ++r)
        for (uint32_t c = parentColumn; c < kSireTreeColumns; ++c)
            if (reached[r][c] && !(r < kLastRow && reached[r + 1][c])) ClearSireTreeCell(p, r, c);
}

// Gives up the childless stallion at (k, q) and mends its sire's connectors.
void PruneLeaf(uint32_t p, uint32_t k, uint32_t q) {
    if (q == 0) {
        RemoveRow(p, k);
        return;
    }
    ClearSireTreeCell(p, k, q);
    const uint32_t c = q - 1;
    switch (GetSireTreeCellLink(p, k, c)) {
    case 1: SetSireTreeCellLink(p, k, c, 0); break;
    case 4: SetSireTreeCellLink(p, k, c, 2); break;
    case 3:
        SetSireTreeCellLink(p, k, c, 0);
        for (uint32_t r = k; r-- > 0;) {
            const uint32_t link = GetSireTreeCellLink(p, r, c);
            if (link == 4) { SetSireTreeCellLink(p, r, c, 3); break; }
            if (link == 5) { SetSireTreeCellLink(p, r, c, 1); break; }
            if (link == 2) SetSireTreeCellLink(p, r, c, 0);
        }
        break;
    case 5: CloseUpFamily(p, k, q); break;
    default: break;
    }
}

// Frees the last row of a sheet; false when no room can be made.
bool MakeRoom(uint32_t p) {
    // Every pass removes a row or a named cell, so the grid's size bounds the passes.
    for (uint32_t pass = 0; pass <= kSireTreeRows * kSireTreeColumns; ++pass) {
        if (IsRowEmpty(p, kLastRow)) return true;
        bool removed = false;
        for (uint32_t r = 0; r < kLastRow && !removed; ++r) {
            if (!IsRowEmpty(p, r)) continue;
            RemoveRow(p, r);
            removed = true;
        }
        if (removed) continue;
        uint32_t row = 0, column = 0;
        if (!FindLeaf(p, row, column)) return false;
        PruneLeaf(p, row, column);
    }
    return false;
}

// Encodes a name as the cells hold it; false for a name the code cannot hold.
bool EncodeCellName(const char* name, uint8_t (&code)[kCellBytes]) {
    std::memset(code, 0, sizeof code);
    if (name == nullptr || name[0] == 0 || KanaNameLength(name) > kSireTreeNameBytes - 1) return false;
    EncodeKanaName(name, code, kSireTreeNameBytes);
    return code[0] != 0;
}

bool CellHolds(uint32_t p, uint32_t r, uint32_t c, const uint8_t (&code)[kCellBytes]) {
    const uint8_t* cell = GetSireTreeCellChecked(p, r, c);
    if (cell[0] == 0) return false;
    for (uint32_t i = 0; i < kSireTreeNameBytes; ++i) {
        if (cell[i] != code[i]) return false;
        if (cell[i] == 0) return true;
    }
    return true;
}

bool FindCellByName(uint32_t registryId, const char* name, SireTreeCellPos& at) {
    if (registryId >= kRegistryNone || IsRegistrySlotFree(registryId)) return false;
    const uint32_t line = GetRegistryLine(registryId);
    if (line >= kSireLineNone) return false;
    const uint32_t parent = GetSireLineParent(line);
    if (parent >= kSireLineNone) return false;
    const char* lineName = GetSireLineName(parent);
    uint8_t code[kCellBytes];
    if (!EncodeCellName(name, code)) return false;
    for (uint32_t p = 0; p < kSireTreeCharts; ++p) {
        if (!MatchSireLineFounder(lineName, p)) continue;
        for (uint32_t r = 0; r < kSireTreeRows; ++r) {
            for (uint32_t c = 0; c < kSireTreeColumns; ++c) {
                if (!CellHolds(p, r, c, code)) continue;
                at = SireTreeCellPos{p, r, c};
                return true;
            }
        }
    }
    return false;
}

void WriteHorse(uint32_t p, uint32_t r, uint32_t c, const char* name, uint32_t icon) {
    ClearSireTreeCell(p, r, c);
    SetSireTreeCellName(p, r, c, name);
    SetSireTreeCellIcon(p, r, c, icon);
}

enum class Placing { kDone, kAgain };

// Room was made (start again) or cannot be made (the horse stays out of the tree).
Placing AfterMakingRoom(uint32_t p) { return MakeRoom(p) ? Placing::kAgain : Placing::kDone; }

// One attempt at placing; kAgain when the sheet changed and placing must start again.
Placing TryPlace(uint32_t sire, const char* name, uint32_t icon) {
    SireTreeCellPos at;
    if (!FindSireTreeCell(sire, at)) return Placing::kDone;
    const uint32_t p = at.sheet, r = at.row, c = at.column;
    if (c == kLastColumn) {
        ShiftSheetLeft(p);
        return Placing::kAgain;
    }
    if (GetSireTreeCellLink(p, r, c) == 0) {
        WriteHorse(p, r, c + 1, name, icon);
        SetSireTreeCellLink(p, r, c, 1);
        return Placing::kDone;
    }
    // The family ends at the first row from the sire's on that carries no line going on down.
    uint32_t i = r;
    for (;; ++i) {
        if (i >= kSireTreeRows) break;
        bool continues = false;
        for (uint32_t k = c; k < kSireTreeColumns && !continues; ++k) continues = Continues(GetSireTreeCellLink(p, i, k));
        if (!continues) break;
    }
    if (i >= kLastRow) return AfterMakingRoom(p);
    const uint32_t open = i + 1;
    if (!IsRowEmpty(p, open)) {
        if (!IsRowEmpty(p, kLastRow)) return AfterMakingRoom(p);
        for (uint32_t k = kLastRow; k > open; --k)
            for (uint32_t col = 0; col < kSireTreeColumns; ++col) CopyCell(p, k - 1, col, k, col);
        ClearRow(p, open);
        for (uint32_t col = 0; col < kSireTreeColumns; ++col)
            if (Continues(GetSireTreeCellLink(p, i, col))) SetSireTreeCellLink(p, open, col, 2);
    }
    WriteHorse(p, open, c + 1, name, icon);
    SetSireTreeCellLink(p, open, c, 3);
    for (uint32_t k = i + 1; k-- > r;) {
        const uint32_t link = GetSireTreeCellLink(p, k, c);
        if (link == 1) SetSireTreeCellLink(p, k, c, 5);
        else if (link == 3) SetSireTreeCellLink(p, k, c, 4);
        else if (link == 0) SetSireTreeCellLink(p, k, c, 2);
        else break;
    }
    return Placing::kDone;
}

}  // namespace

bool MatchSireLineFounder(const char* lineName, uint32_t sheet) {
    if (lineName == nullptr || sheet >= kSireTreeCharts) return false;
    const FounderNames& f = kFounders[sheet];
    return std::strcmp(lineName, f.first) == 0 || (f.second != nullptr && std::strcmp(lineName, f.second) == 0);
}

bool FindSireTreeCell(uint32_t registryId, SireTreeCellPos& at) {
    if (registryId >= kRegistryNone) return false;
    return FindCellByName(registryId, GetRegistryName(registryId), at);
}

void PlaceInSireLine(uint32_t registryId, int isPlayers) {
    if (registryId >= kRegistryNone || IsRegistrySlotFree(registryId)) return;
    const uint32_t sire = GetRegistrySire(registryId);
    if (sire >= kRegistryNone) return;
    // A copy: each attempt reads the sire's name through the same ring of buffers.
    const std::string name = GetRegistryName(registryId);
    uint8_t code[kCellBytes];
    if (!EncodeCellName(name.c_str(), code)) return;
    const uint32_t icon = isPlayers ? 0 : 2;
    for (int attempt = 0; attempt < kPlacingRestarts; ++attempt)
        if (TryPlace(sire, name.c_str(), icon) == Placing::kDone) return;
}

void MarkPensionedInSireTree(uint32_t stallion) {
    if (stallion >= kStallionNone) return;
    SireTreeCellPos at;
    if (!FindSireTreeCell(GetStallionRegistryId(stallion), at)) return;
    const uint32_t icon = GetSireTreeCellIcon(at.sheet, at.row, at.column);
    if (icon == 0 || icon == 2) SetSireTreeCellIcon(at.sheet, at.row, at.column, icon + 1);
}

void RenameSireTreeCell(uint32_t registryId) {
    if (registryId >= kRegistryNone) return;
    SireTreeCellPos at;
    if (!FindCellByName(registryId, GetRegistryNameForm(registryId, 1), at)) return;
    const char* plain = GetRegistryNameForm(registryId, 0);
    uint8_t code[kCellBytes];
    if (!EncodeCellName(plain, code)) return;
    std::memcpy(GetSireTreeCell(at.sheet, at.row, at.column), code, kSireTreeNameBytes);
}
