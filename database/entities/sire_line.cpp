// Sire lines, their prize counters and the sire-line tree grid.
#include "database/entities/sire_line.h"

#include "database/storage/calendar.h"
#include "database/storage/kana_code.h"
#include "database/entities/stallion.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/numbers.h"
#include "framework/strings.h"

namespace {

// Keeps each sire line as one table record: a packed first word with parent, kind and flags, two
// bitmaps that relate it to the other lines, a name in kana code and three prize counters. A line
// counts as existing while its first name byte is nonzero, and the prize getter and the search for
// a free line rest on that test. The tree grid is a separate table addressed by chart, row and
// column; its accessors check the indexes first, except GetSireTreeCell, which does the bare
// arithmetic for them.
TableModule& L = g_SireLineTable;

constexpr Field Parent = BitsOf32(0, 0, 7, 100, 100);
constexpr Field Kind = BitsOf32(0, 7, 2, 3, 0);
constexpr Field FlagA = BitsOf32(0, 9, 1, 1, 0);
constexpr Field FlagB = BitsOf32(0, 10, 1, 1, 0);
// Each pair bitmap spends one bit on each of the 100 lines, which takes four 32-bit words, or 16
// bytes. The record is packed without gaps: bytes 4-19, bytes 20-35, the 16-byte name at 36 and
// the prizes from 52.
constexpr uint16_t PairProven = 4;
constexpr uint16_t PairCompatible = 20;
constexpr uint16_t NameCode = 36;
constexpr uint32_t kNameFieldBytes = 16;
constexpr Field Prize = PlainU32(52, 0xFFFFFFFFu, 0);

// Icon and link share byte 19, right behind the 19 name bytes, so a name write one byte too long
// would change both.
constexpr Field CellIcon = BitsOf8(19, 0, 2, 3, 0);
constexpr Field CellLink = BitsOf8(19, 2, 3, 5, 0);

// Each index is checked on its own because the flat index hides an overrun: column 12 of row 0
// gives the same cell as column 0 of row 1.
bool IsCellIndexValid(uint32_t chart, uint32_t row, uint32_t column) {
    return chart < kSireTreeCharts && row < kSireTreeRows && column < kSireTreeColumns;
}

// Columns run fastest, then rows, then charts: chart 1, row 2, column 3 is (1 * 64 + 2) * 12 + 3 =
// 795.
uint32_t CellIndex(uint32_t chart, uint32_t row, uint32_t column) {
    return (chart * kSireTreeRows + row) * kSireTreeColumns + column;
}

}  // namespace

uint32_t GetSireLineParent(uint32_t line) { return L.Get(line, Parent); }
void SetSireLineParent(uint32_t line, uint32_t parent) { L.Set(line, Parent, parent); }
uint32_t GetSireLineKind(uint32_t line) { return L.Get(line, Kind); }
void SetSireLineKind(uint32_t line, uint32_t kind) { L.Set(line, Kind, kind); }
uint32_t GetSireLineFlagA(uint32_t line) { return L.Get(line, FlagA); }
void SetSireLineFlagA(uint32_t line, uint32_t value) { L.Set(line, FlagA, value); }
uint32_t GetSireLineFlagB(uint32_t line) { return L.Get(line, FlagB); }
void SetSireLineFlagB(uint32_t line, uint32_t value) { L.Set(line, FlagB, value); }

namespace {

// The bit lies in the record of the first line only, so (a, b) and (b, a) are separate answers.
// For other = 37 it is bit 5 of the second word, 4 bytes past the offset.
int GetPairBit(uint32_t line, uint32_t other, uint16_t offset) {
    if (!L.IsValidId(line) || other >= kSireLineNone) return 0;
    return (ReadU32(L.Record(line) + offset + (other / 32) * 4) >> (other % 32)) & 1;
}

void SetPairBit(uint32_t line, uint32_t other, uint16_t offset, uint32_t flag) {
    if (!L.IsValidId(line) || other >= kSireLineNone) return;
    uint8_t* p = L.Record(line) + offset + (other / 32) * 4;
    uint32_t word = ReadU32(p);
    const uint32_t bit = 1u << (other % 32);
    WriteU32(p, flag != 0 ? word | bit : word & ~bit);
}

}  // namespace

int IsSireLinePairProven(uint32_t line, uint32_t other) { return GetPairBit(line, other, PairProven); }
void SetSireLinePairProven(uint32_t line, uint32_t other, uint32_t flag) {
    SetPairBit(line, other, PairProven, flag);
}
int IsSireLinePairCompatible(uint32_t line, uint32_t other) { return GetPairBit(line, other, PairCompatible); }
void SetSireLinePairCompatible(uint32_t line, uint32_t other, uint32_t flag) {
    SetPairBit(line, other, PairCompatible, flag);
}
// Pair bits are stored per direction, so both records are written to make the answer the same
// whichever line is asked first.
void LinkCompatibleSireLines(uint32_t a, uint32_t b) {
    SetSireLinePairCompatible(a, b, 1);
    SetSireLinePairCompatible(b, a, 1);
}

const uint8_t* GetSireLineNameCode(uint32_t line) {
    if (!L.IsValidId(line)) return reinterpret_cast<const uint8_t*>(g_EmptyText);
    return L.Record(line) + NameCode;
}

void SetSireLineNameCode(uint32_t line, const uint8_t* code) {
    if (!L.IsValidId(line) || code == nullptr) return;
    uint8_t* field = L.Record(line) + NameCode;
    uint32_t n = 0;
    // Stopping at 14 leaves at least two zero bytes in the field, so even a name of full length
    // stays terminated for the decoder.
    while (n < kSireLineNameCodeMax && code[n] != 0) {
        field[n] = code[n];
        ++n;
    }
    while (n < kNameFieldBytes) field[n++] = 0;
}

// The text sits in a static ring of buffers that later calls write again, so a caller that wants
// to keep it must copy it.
const char* GetSireLineName(uint32_t line) {
    static TextRing<5, 29> ring;
    char* buffer = ring.Next();
    if (!L.IsValidId(line)) {
        StrCopy(buffer, "－－－－－－－－－");
        return buffer;
    }
    DecodeKanaName(GetSireLineNameCode(line), buffer, 29);
    return buffer;
}

int SetSireLineName(uint32_t line, const char* name) {
    // A name longer than the field would have run past it: refuse it whole rather than cut it.
    if (!L.IsValidId(line) || name == nullptr || KanaNameLength(name) > kSireLineNameCodeMax) return 0;
    uint8_t code[kNameFieldBytes];
    EncodeKanaName(name, code, sizeof code);
    SetSireLineNameCode(line, code);
    return 1;
}

int IsSireLineFree(uint32_t line) { return !L.IsValidId(line) || GetSireLineNameCode(line)[0] == 0 ? 1 : 0; }

uint32_t FindFreeSireLine() {
    return L.FindFree(0, kSireLineNone - 1, kSireLineNone, [](uint32_t line) { return IsSireLineFree(line) != 0; });
}

uint32_t GetSireLinePrize(uint32_t line, uint32_t region) {
    // A free line reads as 0 whatever its counter still holds, which keeps amounts left behind by
    // a removed name out of the sums.
    if (IsSireLineFree(line)) return 0;
    return L.GetAt(line, Prize, region, 3, 4);
}

// Unlike the getter, this does not ask whether the line is free, so ClearAllSireLinePrizes also
// resets the counters of nameless records.
void SetSireLinePrize(uint32_t line, uint32_t region, uint32_t amount) { L.SetAt(line, Prize, region, 3, 4, amount); }
void ClearSireLinePrize(uint32_t line, uint32_t region) { SetSireLinePrize(line, region, 0); }

uint32_t AddSireLinePrize(uint32_t line, uint32_t region, uint32_t amount) {
    if (IsSireLineFree(line) || region > 2) return 0;
    uint32_t value = AddWithCap(GetSireLinePrize(line, region), amount, 0xFFFFFFFFu);
    SetSireLinePrize(line, region, value);
    return value;
}

void ClearAllSireLinePrizes() {
    for (uint32_t line = 0; line < kSireLineNone; ++line) {
        for (uint32_t r = 0; r < 3; ++r) ClearSireLinePrize(line, r);
    }
}

uint32_t SumSireLinePrizes(uint32_t region) {
    uint32_t sum = 0;
    for (uint32_t line = 0; line < kSireLineNone; ++line) sum += GetSireLinePrize(line, region);
    return sum;
}

// ---- Tree grid -----------------------------------------------------------------------------------

uint8_t* GetSireTreeCell(uint32_t chart, uint32_t row, uint32_t column) {
    return g_SireLineTreeGrid.Record(CellIndex(chart, row, column));
}

const uint8_t* GetSireTreeCellChecked(uint32_t chart, uint32_t row, uint32_t column) {
    if (!IsCellIndexValid(chart, row, column)) return reinterpret_cast<const uint8_t*>(g_EmptyText);
    return GetSireTreeCell(chart, row, column);
}

const char* GetSireTreeCellName(uint32_t chart, uint32_t row, uint32_t column) {
    static TextRing<5, 29> ring;
    if (!IsCellIndexValid(chart, row, column)) return g_EmptyText;
    char* buffer = ring.Next();
    // The field is read no further than its own bytes, terminated or not.
    uint8_t code[kSireTreeNameBytes + 1];
    const uint8_t* cell = GetSireTreeCell(chart, row, column);
    for (uint32_t i = 0; i < kSireTreeNameBytes; ++i) code[i] = cell[i];
    code[kSireTreeNameBytes] = 0;
    DecodeKanaName(code, buffer, 29);
    return buffer;
}

int SetSireTreeCellName(uint32_t chart, uint32_t row, uint32_t column, const char* name) {
    if (!IsCellIndexValid(chart, row, column) || name == nullptr) return 0;
    if (KanaNameLength(name) > kSireTreeNameBytes - 1) return 0;   // it would run into the icon byte
    EncodeKanaName(name, GetSireTreeCell(chart, row, column), kSireTreeNameBytes);
    return 1;
}

uint32_t GetSireTreeCellIcon(uint32_t chart, uint32_t row, uint32_t column) {
    if (!IsCellIndexValid(chart, row, column)) return 0;
    return ReadField(GetSireTreeCell(chart, row, column), CellIcon);
}
void SetSireTreeCellIcon(uint32_t chart, uint32_t row, uint32_t column, uint32_t icon) {
    if (IsCellIndexValid(chart, row, column)) StoreField(GetSireTreeCell(chart, row, column), CellIcon, icon);
}
uint32_t GetSireTreeCellLink(uint32_t chart, uint32_t row, uint32_t column) {
    if (!IsCellIndexValid(chart, row, column)) return 0;
    return ReadField(GetSireTreeCell(chart, row, column), CellLink);
}
void SetSireTreeCellLink(uint32_t chart, uint32_t row, uint32_t column, uint32_t link) {
    if (IsCellIndexValid(chart, row, column)) StoreField(GetSireTreeCell(chart, row, column), CellLink, link);
}

void ClearSireTreeCell(uint32_t chart, uint32_t row, uint32_t column) {
    if (!IsCellIndexValid(chart, row, column)) return;
    uint8_t* cell = GetSireTreeCell(chart, row, column);
    for (uint32_t i = 0; i < kSireTreeNameBytes; ++i) cell[i] = 0;
    SetSireTreeCellIcon(chart, row, column, 0);
    SetSireTreeCellLink(chart, row, column, 0);
}

// A cell outside the grid counts as empty. The icon is not looked at, so a cell with an icon but
// neither name nor link is empty too.
int IsSireTreeCellEmpty(uint32_t chart, uint32_t row, uint32_t column) {
    if (!IsCellIndexValid(chart, row, column)) return 1;
    return GetSireTreeCell(chart, row, column)[0] == 0 && GetSireTreeCellLink(chart, row, column) == 0 ? 1 : 0;
}
