// Sire lines (names, parent lines, kinds, pairings, prize counters) and the sire-line tree grid of
// the family charts. The lines' prosperity shares are rules/sire_line_shares.h.
#pragma once

#include <cstdint>

inline constexpr uint32_t kSireLineNone = 100;
inline constexpr uint32_t kSireLineNameCodeMax = 14;   // code bytes of a line name
inline constexpr uint32_t kSireTreeCharts = 15;
inline constexpr uint32_t kSireTreeRows = 64;
inline constexpr uint32_t kSireTreeColumns = 12;
inline constexpr uint32_t kSireTreeNameBytes = 19;   // the name field, terminator included

// Block operations (AllocSireLineTable ... GetSireLineRecord, AllocSireLineTreeGrid ...) are
// declared with the table modules.

uint32_t GetSireLineParent(uint32_t line);
void SetSireLineParent(uint32_t line, uint32_t parent);
uint32_t GetSireLineKind(uint32_t line);
void SetSireLineKind(uint32_t line, uint32_t kind);
uint32_t GetSireLineFlagA(uint32_t line);
void SetSireLineFlagA(uint32_t line, uint32_t value);
uint32_t GetSireLineFlagB(uint32_t line);
void SetSireLineFlagB(uint32_t line, uint32_t value);
int IsSireLinePairProven(uint32_t line, uint32_t other);
void SetSireLinePairProven(uint32_t line, uint32_t other, uint32_t flag);
int IsSireLinePairCompatible(uint32_t line, uint32_t other);
void SetSireLinePairCompatible(uint32_t line, uint32_t other, uint32_t flag);
void LinkCompatibleSireLines(uint32_t a, uint32_t b);
const uint8_t* GetSireLineNameCode(uint32_t line);
// Copies at most 14 code bytes and zero-fills the rest of the 16-byte field.
void SetSireLineNameCode(uint32_t line, const uint8_t* code);
const char* GetSireLineName(uint32_t line);
// Stores a Shift-JIS name of at most 14 code bytes; a longer name is refused (nothing changes).
// Returns 1 when stored.
int SetSireLineName(uint32_t line, const char* name);
int IsSireLineFree(uint32_t line);
uint32_t FindFreeSireLine();
uint32_t GetSireLinePrize(uint32_t line, uint32_t region);
void SetSireLinePrize(uint32_t line, uint32_t region, uint32_t amount);
void ClearSireLinePrize(uint32_t line, uint32_t region);
uint32_t AddSireLinePrize(uint32_t line, uint32_t region, uint32_t amount);
void ClearAllSireLinePrizes();
uint32_t SumSireLinePrizes(uint32_t region);

// ---- Tree grid (chart 0-14, row 0-63, column 0-11) ------------------------------------------------
const uint8_t* GetSireTreeCellChecked(uint32_t chart, uint32_t row, uint32_t column);
const char* GetSireTreeCellName(uint32_t chart, uint32_t row, uint32_t column);
// Stores a Shift-JIS name of at most 18 code bytes; a longer name is refused. 1 when stored.
int SetSireTreeCellName(uint32_t chart, uint32_t row, uint32_t column, const char* name);
uint32_t GetSireTreeCellIcon(uint32_t chart, uint32_t row, uint32_t column);
void SetSireTreeCellIcon(uint32_t chart, uint32_t row, uint32_t column, uint32_t icon);
uint32_t GetSireTreeCellLink(uint32_t chart, uint32_t row, uint32_t column);
void SetSireTreeCellLink(uint32_t chart, uint32_t row, uint32_t column, uint32_t link);
void ClearSireTreeCell(uint32_t chart, uint32_t row, uint32_t column);
int IsSireTreeCellEmpty(uint32_t chart, uint32_t row, uint32_t column);
// The cell's address from the index arithmetic alone (callers keep the indexes in range; anything
// beyond the grid lands on the spare cell).
uint8_t* GetSireTreeCell(uint32_t chart, uint32_t row, uint32_t column);
