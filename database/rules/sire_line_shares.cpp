// The sire lines' prosperity shares: each line's share of a region's breeding from its prize
// money, the stud fees of its stallions and its racehorses, computed over the stallion and
// racehorse lists.
#include "database/rules/sire_line_shares.h"

#include "database/queries/find_queries.h"
#include "database/entities/racehorse.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/storage/calendar.h"
#include "framework/numbers.h"

namespace {

// Weights of a region's share: stud fees and racehorses against the prize money.
constexpr uint32_t kFeeWeight[3] = {46, 8, 5};
// Both weight tables are indexed by region, 0 to 2.
constexpr uint32_t kHorseWeight[3] = {1435, 1556, 1556};

struct ShareTable {
    uint32_t perMille[3][100] = {};
    uint32_t stallions[3][100] = {};
    uint32_t regionStallions[3] = {};
    // Until this is set, the getters answer 0 for everything.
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
    // The fee goes into the region's sum in any case, but into the line's only when both region
    // and line match.
    if (region == g_Count.region && GetStallionLine(id) == g_Count.line) g_Count.lineFees += fee;
    return 0;
}

uint32_t CountRacehorse(uint32_t id) {
    const uint32_t area = AffiliationToArea(GetHorseStableLocation(id));
    if (area > 2) return 0;
    ++g_Count.regionHorses[area];
    const uint32_t line = GetHorseSireLine(id);
    if (area == g_Count.region && line == g_Count.line) ++g_Count.lineHorses;
    // A horse without a line still counts in its region's total, so the lines may add up to less
    // than the region.
    if (line < kSireLineNone) ++g_Count.horsesByLine[area][line];
    return 0;
}

void CountStallionsAndHorses(uint32_t line, uint32_t region) {
    // Starts the sums from zero; without it a second computation would add to the first.
    g_Count = ShareCount{};
    g_Count.line = line;
    g_Count.region = region;
    FindStallions(0, CountStallionFee, nullptr);
    FindRacehorses(0x80000000u, CountRacehorse, nullptr);
}

}  // namespace

// ---- Shares --------------------------------------------------------------------------------------

uint32_t ComputeLineSharePerMille(uint32_t region, uint32_t prizeTotal, uint32_t stallionCount, uint32_t horses,
                                  uint32_t groupStallions, uint32_t groupEarnings, uint32_t groupProgeny) {
    if (region >= 3) return 0;
    // Sums of whole regions overflow 32 bits long before they stop making sense.
    const uint64_t f = kFeeWeight[region], h = kHorseWeight[region];
    // Widening before each product keeps the sums in 64 bits. In region 1, earnings of 10000 with
    // 5 stallions and 2 progeny make 10000 + 40 + 3112 = 13152; against 131520 for the region the
    // share is 100.
    const uint64_t numerator = groupEarnings + uint64_t{groupStallions} * f + uint64_t{groupProgeny} * h;
    const uint64_t denominator = prizeTotal + uint64_t{stallionCount} * f + uint64_t{horses} * h;
    if (denominator == 0) return 0;
    const uint64_t share = numerator * 1000 / denominator;
    // The group figures are not checked against the totals, so a tiny divisor could give a share
    // beyond 32 bits; it is capped.
    return share > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(share);
}

// 124 gives 12 and 125 gives 13.
uint32_t RoundPerMilleToPercent(uint32_t p) { return p % 10 < 5 ? p / 10 : p / 10 + 1; }

// Scans both lists anew on each call and leaves the stored table alone, so it works before
// ComputeSireLineShares has run.
uint32_t ComputeSireLineShareNow(uint32_t line, uint32_t region) {
    if (line >= kSireLineNone || IsSireLineFree(line) || region > 2) return 0;
    CountStallionsAndHorses(line, region);
    const uint32_t f = kFeeWeight[region], h = kHorseWeight[region];
    const uint32_t numerator = GetSireLinePrize(line, region) + g_Count.lineFees * f + g_Count.lineHorses * h;
    const uint32_t denominator =
        SumSireLinePrizes(region) + g_Count.regionFees[region] * f + g_Count.regionHorses[region] * h;
    return RoundPerMilleToPercent(MulDivOrZero(numerator, 1000, denominator));
}

// Adds to the stallion counts already in g_Shares, so the table must be clear beforehand;
// RefreshSireLineShares sees to that.
void ComputeSireLineShares() {
    uint32_t fees[3][100] = {};
    for (uint32_t id = 0; id < kStallionNone; ++id) {
        if (IsStallionSlotFree(id)) continue;
        const uint32_t g = GetStallionRegion(id), k = GetStallionLine(id);
        // Counted before the line test, so a region's count includes stallions without a line.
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
            // Dividing by a tenth of the total gives one digit more than per mille, which the
            // rounding then takes off: 1234 of 10000 gives 1234 * 1000 / 1000 = 1234, stored as
            // 123. A total below 10 would make the divisor 0 and gives 0.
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

// The bounds are tested before IsSireLineFree and before the getters index the table.
bool CanReadShares(uint32_t region, uint32_t line) {
    return g_Shares.ready && region <= 2 && line < kSireLineNone && !IsSireLineFree(line);
}

}  // namespace

// The getters take the region first, while ComputeSireLineShareNow takes the line first; both are
// plain numbers, so a mix-up compiles.
uint32_t GetSireLineSharePerMille(uint32_t region, uint32_t line) {
    return CanReadShares(region, line) ? g_Shares.perMille[region][line] : 0;
}
uint32_t GetSireLineShare(uint32_t region, uint32_t line) {
    // Rounds the already rounded per-mille value once more: a stored 123 reads as 12.
    return CanReadShares(region, line) ? RoundPerMilleToPercent(g_Shares.perMille[region][line]) : 0;
}
uint32_t GetSireLineStallionCount(uint32_t region, uint32_t line) {
    return CanReadShares(region, line) ? g_Shares.stallions[region][line] : 0;
}
uint32_t GetRegionStallionCount(uint32_t region) {
    return g_Shares.ready && region <= 2 ? g_Shares.regionStallions[region] : 0;
}

