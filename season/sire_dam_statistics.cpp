// The yearly statistics of sires and dams: the sires' ranks, fees, popularity and year records, and
// the dams' values by their offspring's wins.
#include "season/sire_dam_statistics.h"

#include <algorithm>
#include <vector>

#include "database/entities/broodmare.h"
#include "database/queries/find_queries.h"
#include "database/entities/game_records.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/stallion.h"
#include "framework/numbers.h"
#include "season/year_end_sorting.h"

namespace {

// Turns a year of stored race results into changes on the stallion and broodmare records. The sire
// side counts wins per sire, ranks the three region groups and only then walks the stallions,
// because the fee rules read the rank that the ranking has just put in history place 0. In each
// stallion's step the year records are taken before the yearly counters are cleared, since the
// records read those counters. The dam side counts wins along the race plan and hands them to the
// yearly step of each listed mare.
constexpr uint32_t kNoRank = 255;
// Active stallions below this many stud years get kNoRank in their history and are left out of the
// fee rules.
constexpr uint32_t kRankedStudYears = 3;
constexpr uint32_t kFeeUnit = 50;
constexpr uint32_t kFeeRuleCap = 10;
// Ranks start at 0, so this covers places 0 to 9; shared ranks can put more than ten stallions
// there.
constexpr uint32_t kRankedBelow = 10;
constexpr uint32_t kCheapFeeBelow = 1500;
// Applies to ranks of 10 and worse, while kCheapFeeBelow applies to the better ones, so the
// overlap of the two ranges between 500 and 1500 causes no conflict.
constexpr uint32_t kDearFeeAbove = 500;
constexpr uint32_t kSireDamStatisticsAllStallions = 0x800000u;
// The three regions' stallions with the pensioned ones: areas 0-6, area 7, areas 8-10.
constexpr uint32_t kRankingGroups[3] = {0x80800000u, 0x40800000u, 0x20800000u};
constexpr uint32_t kSireYearEarningsCap = 0xFFFFFFu;

constexpr uint32_t kSireDamStatisticsAllBroodmares = 0x200000u;
constexpr uint32_t kPlannedRaces = 663;
constexpr uint32_t kMaresValueAbove = 4000;
constexpr uint32_t kInBreeding = 0;
constexpr uint32_t kOutOfBreeding = 1;
constexpr uint32_t kNewlyOutOfBreeding = 2;
constexpr uint32_t kLongAtRanch = 10;
constexpr uint32_t kNotedRank = 2;

// Every race slot of the year and the end marker.
constexpr uint32_t kSireDamStatisticsYearSlotCapacity = kRaceSlotCount + 1;

struct SireWins {
    uint32_t gradeOne = 0;
    uint32_t domesticGradeOne = 0;
    uint32_t graded = 0;
    uint32_t domesticGraded = 0;
    uint32_t domestic = 0;
};

struct DamWins {
    uint32_t gradeOne = 0;
    uint32_t all = 0;
};

// The winners of the year's stored results, counted for their sires. Only a real stallion id
// counts: a renewed light horse may have no sire (450).
std::vector<SireWins> CountSireWins() {
    // Indexed by stallion id; the test against kStallionNone below keeps the index inside the
    // vector.
    std::vector<SireWins> wins(kStallionNone);
    static uint16_t slots[kSireDamStatisticsYearSlotCapacity];
    const uint32_t n = FindRaceSlotsNoFilter(0, slots);
    for (uint32_t i = 0; i < n; ++i) {
        const uint16_t code = slots[i];
        if (IsResultEmpty(code, 0)) continue;
        const uint32_t winner = GetResultRunner(code, 0, 0);
        if (winner >= kRacehorseNone) continue;
        const uint32_t sire = GetHorseSire(winner);
        if (sire >= kStallionNone) continue;
        const uint32_t race = GetRaceIndexFromCode(code);
        // Series races count as home races too; this decides which wins reach the year records.
        const bool home = IsDomesticRace(race) || IsSeriesRace(race);
        SireWins& w = wins[sire];
        // The two grade tests are independent, so a race that passes both is counted in both pairs
        // of counters.
        if (IsGradeOneRace(race)) {
            ++w.gradeOne;
            if (home) ++w.domesticGradeOne;
        }
        if (IsGradedRace(race)) {
            ++w.graded;
            if (home) ++w.domesticGraded;
        }
        if (home) ++w.domestic;
    }
    return wins;
}

// One region's stallions: the newly standing ones get no rank this year, the others are ranked by
// their ranking earnings with shared ranks.
void RankStallionGroup(uint32_t flags) {
    std::vector<uint16_t> listed(kStallionNone + 1);
    const uint32_t n = FindStallionsNoFilter(flags, listed.data());
    std::vector<uint16_t> ranked;
    std::vector<uint32_t> keys;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t s = listed[i];
        const uint32_t studYears = GetStallionStudYears(s);
        const bool active = !IsStallionRetired(s);
        // A stallion in his first season is left wholly alone: no earnings update and no shift of
        // his rank history.
        if (active && studYears == 0) continue;
        UpdateStallionRankingEarnings(s);
        // With 1 or 2 stud years the history still shifts, so its places stay one year apart.
        // Retired stallions skip this test and are ranked whatever their stud years.
        if (active && studYears < kRankedStudYears) {
            ShiftStallionRankHistory(s, kNoRank);
            continue;
        }
        ranked.push_back(static_cast<uint16_t>(s));
        keys.push_back(GetStallionRankingEarnings(s));
    }
    const uint32_t count = static_cast<uint32_t>(ranked.size());
    // Keys and ids are sorted together, because ranks are worked out from the sorted keys and then
    // matched to the ids by position.
    SortIdsByKey(keys.data(), ranked.data(), count, true, true);
    std::vector<uint32_t> ranks(count);
    AssignTiedRanks(count, keys.data(), ranks.data());
    for (uint32_t i = 0; i < count; ++i) ShiftStallionRankHistory(ranked[i], ranks[i]);
}

template <typename Get, typename Set, typename SetName>
void RaiseRecord(uint32_t value, const char* holder, Get get, Set set, SetName setName) {
    // Strictly greater: an equal value leaves the earlier holder's name in place.
    if (value <= get()) return;
    set(value);
    setName(holder);
}

void UpdateSireYearRecords(uint32_t s, const SireWins& w) {
    const char* name = GetStallionName(s);
    RaiseRecord(GetStallionStudFee(s), name, GetRecordTopFee, SetRecordTopFee, SetRecordTopFeeName);
    // Main and regional earnings are added and held to 16,777,215 before they meet the record.
    const uint32_t earnings =
        std::min(GetStallionEarningsRegional(s) + GetStallionEarningsMain(s), kSireYearEarningsCap);
    RaiseRecord(earnings, name, GetRecordSireYearEarnings, SetRecordSireYearEarnings, SetRecordSireYearEarningsName);
    // The win records take home wins only, while the fee rules are given the wins of all races.
    RaiseRecord(w.domestic, name, GetRecordSireYearWins, SetRecordSireYearWins, SetRecordSireYearWinsName);
    RaiseRecord(w.domesticGraded, name, GetRecordSireYearGradedWins, SetRecordSireYearGradedWins,
                SetRecordSireYearGradedWinsName);
    RaiseRecord(w.domesticGradeOne, name, GetRecordSireYearGradeOneWins, SetRecordSireYearGradeOneWins,
                SetRecordSireYearGradeOneWinsName);
}

void ResetSireYearCounters(uint32_t s) {
    SetStallionEarningsMain(s, 0);
    SetStallionEarningsType3(s, 0);
    SetStallionEarningsType4(s, 0);
    SetStallionEarningsRegional(s, 0);
    // This year's foals must be copied before the next line zeroes them.
    SetStallionFoalsLastYear(s, GetStallionFoalsThisYear(s));
    SetStallionFoalsThisYear(s, 0);
}

// Both the fee field and the popularity move by the same amount.
void AddFeeAndPopularity(uint32_t s, uint32_t amount) {
    AddStallionFeeField(s, amount);
    AddStallionPopularity(s, amount);
}

// The winners of the year's graded races, counted for their dams among the detailed racehorses.
std::vector<DamWins> CountDamWins() {
    std::vector<DamWins> wins(kBroodmareNone);
    for (uint32_t i = 0; i < kPlannedRaces; ++i) {
        const uint16_t code = GetRacePlanCode(i);
        // The plan is read as one unbroken run: the first invalid code ends the count.
        if (!IsRaceCodeValid(code)) break;
        const uint32_t winner = GetResultRunner(code, 0, 0);
        if (winner >= kRacehorseLightFirst) continue;
        const uint32_t dam = GetHorseDam(winner);
        if (dam >= kBroodmareNone) continue;
        ++wins[dam].all;
        if (IsGradeOneRace(GetRaceIndexFromCode(code))) ++wins[dam].gradeOne;
    }
    return wins;
}

}  // namespace

// Example with fee field 20, stud fee 1000 and rank 0: the yearly loss comes first, then 100 / 20
// = 5 and 10 / 1 = 10 are added to both fields. Two grade-one wins add 40 / 20 = 2 to the fee
// field and 4 to popularity. The divisor is read once at the start, so the steps do not influence
// each other through it.
void AdjustStallionFeeAndPopularity(uint32_t s, uint32_t gradeOneWins, uint32_t gradedWins) {
    if (GetStallionStudYears(s) < kRankedStudYears) return;
    const uint32_t rank = GetStallionRankHistory(s, 0);
    // A fee field of 0 cannot come from the stud rules; as a divisor it counts as 1.
    const uint32_t c = std::max<uint32_t>(GetStallionFeeField(s), 1);
    // The fee field loses 0 or 1 and popularity 2 or 3, drawn separately.
    if (GetStallionStudFee(s) > kFeeUnit) {
        SubStallionFeeField(s, RandomBelow(2));
        SubStallionPopularity(s, RandomBelow(2) + 2);
    }
    if (rank == 0) AddFeeAndPopularity(s, std::min(kFeeRuleCap, 100 / c));
    if (rank < kRankedBelow) {
        // Whole-number division: rank 0 adds 10, rank 3 adds 2 and rank 9 adds 1.
        if (GetStallionStudFee(s) < kCheapFeeBelow) AddFeeAndPopularity(s, 10 / (rank + 1));
    } else if (GetStallionStudFee(s) > kDearFeeAbove) {
        SubStallionFeeField(s, RandomBelow(3) + 3);
        SubStallionPopularity(s, RandomBelow(3) + 3);
    }
    if (gradeOneWins > 0) {
        // Three wins with a divisor of 4 give 15, held to 10; with a divisor of 100 they give 0,
        // yet popularity still rises by 6.
        AddStallionFeeField(s, std::min(kFeeRuleCap, gradeOneWins * 20 / c));
        AddStallionPopularity(s, 2 * gradeOneWins);
    }
    if (gradedWins > 0) {
        AddStallionFeeField(s, std::min(kFeeRuleCap, gradedWins * 5 / c));
        AddStallionPopularity(s, gradedWins);
    }
}

void TallySireStatistics() {
    const std::vector<SireWins> wins = CountSireWins();
    // Every group is ranked before the first fee changes.
    for (uint32_t flags : kRankingGroups) RankStallionGroup(flags);
    std::vector<uint16_t> listed(kStallionNone + 1);
    const uint32_t n = FindStallionsNoFilter(kSireDamStatisticsAllStallions, listed.data());
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t s = listed[i];
        // The same exemption as in the ranking; such a stallion also keeps his earnings and foal
        // counters uncleared.
        if (!IsStallionRetired(s) && GetStallionStudYears(s) == 0) continue;
        AdjustStallionFeeAndPopularity(s, wins[s].gradeOne, wins[s].graded);
        if (IsStallionInJapan(s)) UpdateSireYearRecords(s, wins[s]);
        ResetSireYearCounters(s);
    }
}

void UpdateBroodmareYearly(uint32_t m, uint32_t gradeOneWins, uint32_t wins) {
    const uint32_t state = GetBroodmareBreedingState(m);
    // A mare in breeding with no completed year is skipped, wins included.
    if (state == kInBreeding && GetBroodmareBreedingYears(m) == 0) return;
    // The local state keeps its old value, so the newlyHere test below still sees what she was
    // before this step.
    if (state == kNewlyOutOfBreeding) SetBroodmareBreedingState(m, kOutOfBreeding);
    const uint32_t popularity = GetBroodmarePopularity(m);
    // With popularity 50 the limit is 2500 * 3 / 100 = 75: a mare valued above 4000 whose value
    // code exceeds 75 loses 5 to 10.
    if (GetBroodmareValue(m) > kMaresValueAbove && popularity * popularity * 3 / 100 < GetBroodmareValueCode(m))
        ReduceBroodmareValueCode(m, RandomBelow(6) + 5);
    // A grade-one win is also among the wins of the next line, so it brings 15 in total.
    AddBroodmareValueCode(m, 10 * gradeOneWins);
    AddBroodmareValueCode(m, 5 * wins);
    const uint32_t atRanch = GetBroodmareYearsAtRanch(m);
    const bool newlyHere = state != kInBreeding && atRanch == 0;
    const bool longAndNoted = atRanch >= kLongAtRanch && GetBroodmareProduceGrade(m) >= kNotedRank;
    // Either reason is enough: out of breeding with no year at the ranch yet, or ten years there
    // with a produce grade of 2 or more.
    if (newlyHere || longAndNoted) SetRegistryFactorsShown(GetBroodmareRegistryId(m), 1);
}

void TallyDamStatistics() {
    const std::vector<DamWins> wins = CountDamWins();
    std::vector<uint16_t> listed(kBroodmareNone + 1);
    const uint32_t n = FindBroodmaresNoFilter(kSireDamStatisticsAllBroodmares, listed.data());
    for (uint32_t i = 0; i < n; ++i) UpdateBroodmareYearly(listed[i], wins[listed[i]].gradeOne, wins[listed[i]].all);
}
