// Sire lines, their prize counters and prosperity shares, and the sire-line tree grid.
#include "database/entities/sire_line.h"

#include "database/storage/calendar.h"
#include "database/entities/find_queries.h"
#include "database/storage/kana_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/stallion.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "framework/numbers.h"
#include "framework/strings.h"

namespace {

TableModule& L = g_SireLineTable;

constexpr Field kParent = BitsOf32(0, 0, 7, 100, 100);
constexpr Field kKind = BitsOf32(0, 7, 2, 3, 0);
constexpr Field kFlagA = BitsOf32(0, 9, 1, 1, 0);
constexpr Field kFlagB = BitsOf32(0, 10, 1, 1, 0);
constexpr uint16_t kPairProvenOffset = 4;
constexpr uint16_t kPairCompatibleOffset = 20;
constexpr uint16_t kNameOffset = 36;
constexpr uint32_t kNameFieldBytes = 16;
constexpr Field kPrize = PlainU32(52, 0xFFFFFFFFu, 0);

constexpr Field kCellIcon = BitsOf8(19, 0, 2, 3, 0);
constexpr Field kCellLink = BitsOf8(19, 2, 3, 5, 0);

// Weights of a region's share: stud fees and racehorses against the prize money.
constexpr uint32_t kFeeWeight[3] = {46, 8, 5};
constexpr uint32_t kHorseWeight[3] = {1435, 1556, 1556};

struct ShareTable {
    uint32_t perMille[3][100] = {};
    uint32_t stallions[3][100] = {};
    uint32_t regionStallions[3] = {};
    bool ready = false;
};
ShareTable g_Shares;

// The running sums of the list callbacks (one share computation at a time).
struct ShareCount {
    uint32_t line = kSireLineNone;
    uint32_t region = 0;
    uint32_t regionFees[3] = {};
    uint32_t lineFees = 0;
    uint32_t regionHorses[3] = {};
    uint32_t lineHorses = 0;
    uint32_t horsesByLine[3][100] = {};
};
ShareCount g_Count;

uint32_t CountStallionFee(uint32_t id) {
    const uint32_t region = GetStallionRegion(id);
    const uint32_t fee = GetStallionStudFee(id);
    g_Count.regionFees[region] += fee;
    if (region == g_Count.region && GetStallionLine(id) == g_Count.line) g_Count.lineFees += fee;
    return 0;
}

uint32_t CountRacehorse(uint32_t id) {
    const uint32_t area = AffiliationToArea(GetHorseStableLocation(id));
    if (area > 2) return 0;
    ++g_Count.regionHorses[area];
    const uint32_t line = GetHorseSireLine(id);
    if (area == g_Count.region && line == g_Count.line) ++g_Count.lineHorses;
    if (line < kSireLineNone) ++g_Count.horsesByLine[area][line];
    return 0;
}

void CountStallionsAndHorses(uint32_t line, uint32_t region) {
    g_Count = ShareCount{};
    g_Count.line = line;
    g_Count.region = region;
    FindStallions(0, CountStallionFee, nullptr);
    FindRacehorses(0x80000000u, CountRacehorse, nullptr);
}

bool IsCellIndexValid(uint32_t chart, uint32_t row, uint32_t column) {
    return chart < kSireTreeCharts && row < kSireTreeRows && column < kSireTreeColumns;
}

uint32_t CellIndex(uint32_t chart, uint32_t row, uint32_t column) {
    return (chart * kSireTreeRows + row) * kSireTreeColumns + column;
}

}  // namespace

uint32_t GetSireLineParent(uint32_t line) { return L.Get(line, kParent); }
void SetSireLineParent(uint32_t line, uint32_t parent) { L.Set(line, kParent, parent); }
uint32_t GetSireLineKind(uint32_t line) { return L.Get(line, kKind); }
void SetSireLineKind(uint32_t line, uint32_t kind) { L.Set(line, kKind, kind); }
uint32_t GetSireLineFlagA(uint32_t line) { return L.Get(line, kFlagA); }
void SetSireLineFlagA(uint32_t line, uint32_t value) { L.Set(line, kFlagA, value); }
uint32_t GetSireLineFlagB(uint32_t line) { return L.Get(line, kFlagB); }
void SetSireLineFlagB(uint32_t line, uint32_t value) { L.Set(line, kFlagB, value); }

namespace {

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

int IsSireLinePairProven(uint32_t line, uint32_t other) { return GetPairBit(line, other, kPairProvenOffset); }
void SetSireLinePairProven(uint32_t line, uint32_t other, uint32_t flag) {
    SetPairBit(line, other, kPairProvenOffset, flag);
}
int IsSireLinePairCompatible(uint32_t line, uint32_t other) { return GetPairBit(line, other, kPairCompatibleOffset); }
void SetSireLinePairCompatible(uint32_t line, uint32_t other, uint32_t flag) {
    SetPairBit(line, other, kPairCompatibleOffset, flag);
}
void LinkCompatibleSireLines(uint32_t a, uint32_t b) {
    SetSireLinePairCompatible(a, b, 1);
    SetSireLinePairCompatible(b, a, 1);
}

const uint8_t* GetSireLineNameCode(uint32_t line) {
    if (!L.IsValidId(line)) return reinterpret_cast<const uint8_t*>(g_EmptyText);
    return L.Record(line) + kNameOffset;
}

void SetSireLineNameCode(uint32_t line, const uint8_t* code) {
    if (!L.IsValidId(line) || code == nullptr) return;
    uint8_t* field = L.Record(line) + kNameOffset;
    uint32_t n = 0;
    while (n < kSireLineNameCodeMax && code[n] != 0) {
        field[n] = code[n];
        ++n;
    }
    while (n < kNameFieldBytes) field[n++] = 0;
}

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
    if (IsSireLineFree(line)) return 0;
    return L.GetAt(line, kPrize, region, 3, 4);
}

void SetSireLinePrize(uint32_t line, uint32_t region, uint32_t amount) { L.SetAt(line, kPrize, region, 3, 4, amount); }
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

// ---- Shares --------------------------------------------------------------------------------------

uint32_t ComputeLineSharePerMille(uint32_t region, uint32_t prizeTotal, uint32_t stallionCount, uint32_t horses,
                                  uint32_t groupStallions, uint32_t groupEarnings, uint32_t groupProgeny) {
    if (region >= 3) return 0;
    // Sums of whole regions overflow 32 bits long before they stop making sense.
    const uint64_t f = kFeeWeight[region], h = kHorseWeight[region];
    const uint64_t numerator = groupEarnings + uint64_t{groupStallions} * f + uint64_t{groupProgeny} * h;
    const uint64_t denominator = prizeTotal + uint64_t{stallionCount} * f + uint64_t{horses} * h;
    if (denominator == 0) return 0;
    const uint64_t share = numerator * 1000 / denominator;
    return share > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(share);
}

uint32_t RoundPerMilleToPercent(uint32_t p) { return p % 10 < 5 ? p / 10 : p / 10 + 1; }

uint32_t ComputeSireLineShareNow(uint32_t line, uint32_t region) {
    if (line >= kSireLineNone || IsSireLineFree(line) || region > 2) return 0;
    CountStallionsAndHorses(line, region);
    const uint32_t f = kFeeWeight[region], h = kHorseWeight[region];
    const uint32_t numerator = GetSireLinePrize(line, region) + g_Count.lineFees * f + g_Count.lineHorses * h;
    const uint32_t denominator =
        SumSireLinePrizes(region) + g_Count.regionFees[region] * f + g_Count.regionHorses[region] * h;
    return RoundPerMilleToPercent(MulDivOrZero(numerator, 1000, denominator));
}

void ComputeSireLineShares() {
    uint32_t fees[3][100] = {};
    for (uint32_t id = 0; id < kStallionNone; ++id) {
        if (IsStallionSlotFree(id)) continue;
        const uint32_t g = GetStallionRegion(id), k = GetStallionLine(id);
        ++g_Shares.regionStallions[g];
        if (k < kSireLineNone) {
            ++g_Shares.stallions[g][k];
            fees[g][k] += GetStallionStudFee(id);
        }
    }
    // One pass over the stallions at stud and the racehorses gives the region totals and the
    // racehorses of every line.
    CountStallionsAndHorses(kSireLineNone, 3);
    for (uint32_t r = 0; r < 3; ++r) {
        const uint32_t f = kFeeWeight[r], h = kHorseWeight[r];
        const uint32_t total = SumSireLinePrizes(r) + h * g_Count.regionHorses[r] + f * g_Count.regionFees[r];
        for (uint32_t k = 0; k < kSireLineNone; ++k) {
            if (IsSireLineFree(k)) continue;
            const uint32_t numerator = GetSireLinePrize(k, r) + g_Count.horsesByLine[r][k] * h + fees[r][k] * f;
            g_Shares.perMille[r][k] = total / 10 == 0 ? 0 : RoundPerMilleToPercent(MulDivOrZero(numerator, 1000, total / 10));
        }
    }
    g_Shares.ready = true;
}

void RefreshSireLineShares() {
    ClearSireLineShares();
    ComputeSireLineShares();
}

void ClearSireLineShares() { g_Shares = ShareTable{}; }

namespace {

bool CanReadShares(uint32_t region, uint32_t line) {
    return g_Shares.ready && region <= 2 && line < kSireLineNone && !IsSireLineFree(line);
}

}  // namespace

uint32_t GetSireLineSharePerMille(uint32_t region, uint32_t line) {
    return CanReadShares(region, line) ? g_Shares.perMille[region][line] : 0;
}
uint32_t GetSireLineShare(uint32_t region, uint32_t line) {
    return CanReadShares(region, line) ? RoundPerMilleToPercent(g_Shares.perMille[region][line]) : 0;
}
uint32_t GetSireLineStallionCount(uint32_t region, uint32_t line) {
    return CanReadShares(region, line) ? g_Shares.stallions[region][line] : 0;
}
uint32_t GetRegionStallionCount(uint32_t region) {
    return g_Shares.ready && region <= 2 ? g_Shares.regionStallions[region] : 0;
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
    return ReadField(GetSireTreeCell(chart, row, column), kCellIcon);
}
void SetSireTreeCellIcon(uint32_t chart, uint32_t row, uint32_t column, uint32_t icon) {
    if (IsCellIndexValid(chart, row, column)) StoreField(GetSireTreeCell(chart, row, column), kCellIcon, icon);
}
uint32_t GetSireTreeCellLink(uint32_t chart, uint32_t row, uint32_t column) {
    if (!IsCellIndexValid(chart, row, column)) return 0;
    return ReadField(GetSireTreeCell(chart, row, column), kCellLink);
}
void SetSireTreeCellLink(uint32_t chart, uint32_t row, uint32_t column, uint32_t link) {
    if (IsCellIndexValid(chart, row, column)) StoreField(GetSireTreeCell(chart, row, column), kCellLink, link);
}

void ClearSireTreeCell(uint32_t chart, uint32_t row, uint32_t column) {
    if (!IsCellIndexValid(chart, row, column)) return;
    uint8_t* cell = GetSireTreeCell(chart, row, column);
    for (uint32_t i = 0; i < kSireTreeNameBytes; ++i) cell[i] = 0;
    SetSireTreeCellIcon(chart, row, column, 0);
    SetSireTreeCellLink(chart, row, column, 0);
}

int IsSireTreeCellEmpty(uint32_t chart, uint32_t row, uint32_t column) {
    if (!IsCellIndexValid(chart, row, column)) return 1;
    return GetSireTreeCell(chart, row, column)[0] == 0 && GetSireTreeCellLink(chart, row, column) == 0 ? 1 : 0;
}
