// The magazine's rankings and sire-line shares.
#include "magazine/magazine_rankings.h"

#include <algorithm>
#include <cstring>

#include "database/rules/sire_line_shares.h"
#include "database/storage/calendar.h"
#include "database/rules/chronicle_sources.h"
#include "database/queries/find_queries.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/entities/ranch.h"
#include "database/entities/sire_line.h"
#include "database/storage/static_objects.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "framework/app.h"
#include "framework/memory.h"
#include "framework/merge_sort.h"
#include "magazine/magazine_sections.h"
#include "magazine/magazine_window.h"
#include "magazine/ranked_query.h"

namespace {

// The comparison in IsOpenClass is an exact match, so a horse in any other class is left out of
// every list that filters with it.
constexpr uint32_t kOpenClass = 6;
constexpr uint32_t kLineCount = 100;
// Sizes the jockey scratch and also the stack buffers in BreakPlacingTies and JockeyRankOf.
// BreakPlacingTies serves trainers too, so this must not drop below kTrainerTable.
constexpr uint32_t kJockeyTable = 400;
constexpr uint32_t kTrainerTable = 222;

// ---- Keys ------------------------------------------------------------------------------------------

uint32_t ClassKey(uint32_t h) { return GetHorseClass(h) * 65536 + GetHorseCurrentClassEarnings(h); }
bool IsOpenClass(uint32_t h) { return GetHorseClass(h) == kOpenClass; }
// Total earnings weighted by youth: with 1000 earned, a three-year-old scores 6000, an
// eight-year-old 1000 and a horse of nine or more 0. The age test keeps the unsigned subtraction
// from wrapping to a huge weight.
uint32_t LeadingHorseKey(uint32_t h) {
    const uint32_t age = GetHorseAge(h);
    return (age < 9 ? 9 - age : 0) * GetHorseTotalEarnings(h);
}
// Used both to rank sires and to choose the stallion that stands for a sire line, so a change here
// moves both.
uint32_t StallionEarnings(uint32_t s) { return GetStallionEarningsMain(s) + GetStallionEarningsRegional(s); }
// Wins fill the high 16 bits and seconds the low ones: 12 wins and 5 seconds give 786437. Two
// equal keys therefore mean equal wins and equal seconds, which is what BreakPlacingTies looks
// for.
uint32_t JockeyKey(uint32_t j) { return GetJockeyPlacings(j, 0) * 65536 + GetJockeyPlacings(j, 1); }
uint32_t TrainerKey(uint32_t t) { return GetTrainerFinishes(t, 0) * 65536 + GetTrainerFinishes(t, 1); }

// The named week itself counts, so a window that closes "from" a week is already closed during it.
bool FromWeek(uint32_t month, uint32_t week) { return GetWeekOfYear() >= CalendarToWeekOfYear(month, week); }

// The open class: older horses at once, three-year-old fillies and colts once their own lists
// close; geldings of three and two-year-olds never.
bool AcceptsOpenHorse(uint32_t h) {
    if (!IsOpenClass(h)) return false;
    const uint32_t age = GetHorseAge(h);
    if (age > 3) return true;
    if (age < 3) return false;
    const uint32_t sex = GetHorseSex(h);
    // Tied to the same window test that empties the three-year-old list, so a horse of this sex
    // moves here in the very week that list closes. Fillies switch from week 3 of month 9, colts
    // from week 4.
    if (sex == 1) return !IsFillyListOpen();
    if (sex == 0) return !IsColtListOpen();
    return false;
}

// ---- Leading horses --------------------------------------------------------------------------------

}  // namespace

// Who a racehorse counts for in one kind of ranking; UINT32_MAX when nobody.
uint32_t LeaderOf(LeaderKind kind, uint32_t h) {
    // Each case checks the id against its table's limit before returning it, so a horse without a
    // valid sire, owner or the like yields UINT32_MAX and is skipped by FillLeadingHorses.
    switch (kind) {
        case LeaderKind::Sire: {
            const uint32_t s = GetHorseSire(h);
            return s < kStallionNone ? s : UINT32_MAX;
        }
        case LeaderKind::Owner: {
            const uint32_t o = GetHorseOwner(h);
            return o < kOwnerCount ? o : UINT32_MAX;
        }
        case LeaderKind::Breeder: {
            const uint32_t r = GetHorseBirthRanch(h);
            return r < kRanchCount ? r : UINT32_MAX;
        }
        case LeaderKind::Jockey: {
            const uint32_t j = GetHorseJockey(h);
            // The range test must come first; it keeps ids of 240 and above from reaching
            // IsJockeyRatedId.
            return j < 240 && IsJockeyRatedId(j) ? j : UINT32_MAX;
        }
        case LeaderKind::Trainer: {
            const uint32_t t = GetHorseTrainer(h);
            return t < kTrainerTable && IsOrdinaryTrainer(t) ? t : UINT32_MAX;
        }
    }
    return UINT32_MAX;
}

// Walks all ranked racehorses once and hands each to the entry of `ranked` it counts for, so the
// first horses met become that entry's leaders. The caller passes either `horses`, for two per
// entry, or `single`, for one; when `single` is given, `horses` gets no leaders.
void FillLeadingHorses(LeaderKind kind, uint32_t count, const uint16_t* ranked, uint16_t (*horses)[2],
                       uint16_t* single) {
    for (uint32_t i = 0; i < count; ++i) {
        // kRacehorseNone doubles as the mark of a free slot in the loop below, so the slots must
        // be reset before any horse is placed. Entries with fewer horses than slots keep it.
        if (horses != nullptr) horses[i][0] = horses[i][1] = kRacehorseNone;
        if (single != nullptr) single[i] = kRacehorseNone;
    }
    // With no entries to serve, ranking the whole racehorse table would be wasted work.
    if (count == 0) return;
    RankingScratch all(kRacehorseNone);
    const uint32_t n = all.Rank(FindRacehorses, kFindDetailedHome, LeadingHorseKey, nullptr);
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t h = all.ids()[k];
        const uint32_t who = LeaderOf(kind, h);
        if (who == UINT32_MAX) continue;
        for (uint32_t i = 0; i < count; ++i) {
            if (ranked[i] != who) continue;
            if (single != nullptr) {
                // Filled only while free, so later horses, which rank lower, cannot displace the
                // first.
                if (single[i] == kRacehorseNone) single[i] = static_cast<uint16_t>(h);
            } else if (horses[i][0] == kRacehorseNone) {
                horses[i][0] = static_cast<uint16_t>(h);
            } else if (horses[i][1] == kRacehorseNone) {
                horses[i][1] = static_cast<uint16_t>(h);
            }
            // An id stands once in the ranking, so the search ends at its entry even when the
            // slots there are already full.
            break;
        }
    }
}

namespace {

// ---- Shared builders ---------------------------------------------------------------------------------

void BuildList(RankingList& list, uint32_t section, uint32_t flags, Accepts accepts) {
    if (IsSectionComputed(section)) return;
    list.count = 0;
    RankingScratch s(kRacehorseNone);
    const uint32_t n = s.Rank(FindRacehorses, flags, ClassKey, accepts);
    // The cap has to come before the narrowing to eight bits: a result of 300 cast directly would
    // become 44.
    list.count = static_cast<uint8_t>(std::min<uint32_t>(n, 50));
    std::copy(s.ids(), s.ids() + list.count, list.ids);
    SetSectionComputed(section);
}

// Ranks a whole table by one key, keeps the first N ids, gives equal keys a shared rank and then
// looks up two leading horses for each entry. The section is marked computed last, and a later
// call returns at once while the mark stands.
template <int N>
void BuildTable(RankedTable<N>& table, uint32_t section, uint32_t tableSize, FindQuery query, uint32_t flags,
                KeyOf key, LeaderKind kind) {
    if (IsSectionComputed(section)) return;
    table.count = 0;
    {
        // The inner block ends this scratch's life before FillLeadingHorses creates its own, so
        // ids and ranks must be copied into the table before the block closes.
        RankingScratch s(tableSize);
        const uint32_t n = s.Rank(query, flags, key, nullptr);
        table.count = static_cast<uint8_t>(std::min<uint32_t>(n, N));
        std::copy(s.ids(), s.ids() + table.count, table.ids);
        AssignTiedRanks(table.count, s.keys(), table.ranks);
    }
    FillLeadingHorses(kind, table.count, table.ids, table.horses, nullptr);
    SetSectionComputed(section);
}

// The placing counters of a jockey or trainer: wins, seconds, thirds, unplaced; and its rides.
struct Placings {
    uint32_t counter[4];
    // Zero rides marks an entry that has not competed; BreakPlacingTies puts it behind every rider
    // or trainer with the same wins and seconds who has.
    uint32_t rides;
};
Placings JockeyPlacings(uint32_t j) {
    return Placings{{GetJockeyPlacings(j, 0), GetJockeyPlacings(j, 1), GetJockeyPlacings(j, 2), GetJockeyPlacings(j, 3)},
                    GetJockeyRides(j)};
}
Placings TrainerPlacings(uint32_t t) {
    return Placings{{GetTrainerFinishes(t, 0), GetTrainerFinishes(t, 1), GetTrainerFinishes(t, 2),
                     GetTrainerFinishes(t, 3)},
                    GetTrainerStartsThisYear(t)};
}
using PlacingsOf = Placings (*)(uint32_t id);

// Orders each run of equal wins and seconds by thirds, then by fewer unplaced runs, those without
// rides last; runs starting beyond `lastStart` stay as they are.
void BreakPlacingTies(uint32_t n, uint32_t* keys, uint16_t* ids, PlacingsOf placings, uint32_t lastStart) {
    // Expects keys already sorted, since it finds ties only among neighbours. Keys and ids are
    // reordered in place.
    uint32_t first = 0;
    // The limit applies to where a run starts, not where it ends: with 239, a run from 239 to 250
    // is still ordered in full, while one starting at 240 is left alone.
    while (first < n && first <= lastStart) {
        uint32_t end = first + 1;
        while (end < n && keys[end] == keys[first]) ++end;
        if (end - first > 1) {
            uint32_t second[kJockeyTable + 1];
            for (uint32_t i = first; i < end; ++i) {
                const Placings p = placings(ids[i]);
                // Three thirds and 10 unplaced runs give 196608 - 10 + 65535 = 262133; with 20
                // unplaced it is 262123, so fewer is better. The added 0xFFFF keeps an entry with
                // no thirds above zero, which is reserved for those without rides, and undoes the
                // unsigned wrap of the subtraction.
                second[i - first] = p.rides != 0 ? p.counter[2] * 65536 - p.counter[3] + 0xFFFF : 0;
            }
            // A plain exchange sort, highest second key first. The ids must move together with
            // their second keys, or later comparisons would judge the wrong entry.
            for (uint32_t k = first; k + 1 < end; ++k)
                for (uint32_t m = k + 1; m < end; ++m)
                    if (second[k - first] < second[m - first]) {
                        std::swap(second[k - first], second[m - first]);
                        std::swap(ids[k], ids[m]);
                        std::swap(keys[k], keys[m]);
                    }
        }
        first = end;
    }
}

// Ranks shared only by entries equal in all four placing counters.
template <typename Rank>
void AssignPlacingRanks(uint32_t n, const uint16_t* ids, PlacingsOf placings, Rank* ranks) {
    // Ranks start at 0 and skip after a tie: if the first two entries are equal and the third
    // differs, they get 0, 0 and 2. Equal entries must be adjacent, so BreakPlacingTies runs
    // first.
    Placings before{};
    for (uint32_t i = 0; i < n; ++i) {
        const Placings p = placings(ids[i]);
        // `before` starts as all zeros, so without the index test a first entry with no placings
        // would count as a tie and read ranks[-1].
        const bool tie = i > 0 && std::equal(p.counter, p.counter + 4, before.counter);
        ranks[i] = tie ? ranks[i - 1] : static_cast<Rank>(i);
        before = p;
    }
}

// The counterpart of BuildTable for jockeys and trainers, where wins and seconds alone leave ties
// that thirds and unplaced runs must settle.
template <int N>
void BuildPlacingTable(RankedTable<N>& table, uint32_t section, uint32_t tableSize, FindQuery query, KeyOf key,
                       PlacingsOf placings, uint32_t lastStart, LeaderKind kind) {
    if (IsSectionComputed(section)) return;
    table.count = 0;
    {
        RankingScratch s(tableSize);
        const uint32_t n = s.Rank(query, kFindDetailedHome, key, nullptr);
        // Done on the full result before the cut to N, so that thirds and unplaced runs also
        // decide who gets the last places in the table.
        BreakPlacingTies(n, s.keys(), s.ids(), placings, lastStart);
        table.count = static_cast<uint8_t>(std::min<uint32_t>(n, N));
        std::copy(s.ids(), s.ids() + table.count, table.ids);
        // Works from the ids rather than the sort keys, because a key holds only wins and seconds
        // and would give a shared rank to entries that differ in thirds.
        AssignPlacingRanks(table.count, table.ids, placings, table.ranks);
    }
    FillLeadingHorses(kind, table.count, table.ids, table.horses, nullptr);
    SetSectionComputed(section);
}

}  // namespace

// ---- Week windows ----------------------------------------------------------------------------------

bool IsColtListOpen() { return !FromWeek(9, 4); }
bool IsFillyListOpen() { return !FromWeek(9, 3); }
// Runs the other way from the two tests above: this list is closed early in the year and stays
// open from week 2 of month 5 to the year's end.
bool IsTwoYearOldListOpen() { return FromWeek(5, 2); }

// ---- Sections ------------------------------------------------------------------------------------------

void BuildOpenHorseList(MagazineData& data) {
    // No window is tested here because AcceptsOpenHorse does it horse by horse; older horses
    // qualify in every week.
    BuildList(data.openHorses, kSectionOpenHorses, kFindDetailedHome, AcceptsOpenHorse);
}

// The window is tested before the computed mark, so a list built earlier is still emptied once the
// window closes. That path leaves the mark untouched.
void BuildColtList(MagazineData& data) {
    if (!IsColtListOpen()) {
        data.colts3.count = 0;
        return;
    }
    BuildList(data.colts3, kSectionColts3, 0xB0440000, IsOpenClass);
}

void BuildFillyList(MagazineData& data) {
    if (!IsFillyListOpen()) {
        data.fillies3.count = 0;
        return;
    }
    BuildList(data.fillies3, kSectionFillies3, 0xB0240000, IsOpenClass);
}

void BuildTwoYearOldList(MagazineData& data) {
    if (!IsTwoYearOldListOpen()) {
        data.twoYearOlds.count = 0;
        return;
    }
    BuildList(data.twoYearOlds, kSectionTwoYearOlds, 0xB0080000, IsOpenClass);
}

// Any section outside the four prize sections is refused, which also keeps the index into the
// table below within its bounds.
void BuildPrizeTopTen(MagazineData& data, uint32_t section) {
    if (section < kSectionPrizeOverall || section > kSectionPrizeDirt || IsSectionComputed(section)) return;
    struct Kind {
        TopTen* block;
        uint32_t flags;
        KeyOf key;
    };
    // Indexed by the distance from kSectionPrizeOverall, so the rows must stay in the order of the
    // section constants. The overall and dirt rows query the same horses and differ only in the
    // key that scores them.
    const Kind kinds[4] = {
        {&data.prizeOverall, 0xB0060000, SumHorsePlacePoints},
        {&data.prizeColts3, 0xB0440000, SumHorsePlacePoints},
        {&data.prizeFillies3, 0xB0240000, SumHorsePlacePoints},
        {&data.prizeDirt, 0xB0060000, SumHorsePlacePointsOfKind},
    };
    const Kind& k = kinds[section - kSectionPrizeOverall];
    TopTen& t = *k.block;
    t.count = 0;
    RankingScratch s(kRacehorseNone);
    const uint32_t n = s.Rank(FindRacehorses, k.flags, k.key, IsOpenClass);
    t.count = static_cast<uint8_t>(std::min<uint32_t>(n, 10));
    std::copy(s.ids(), s.ids() + t.count, t.ids);
    AssignTiedRanks(t.count, s.keys(), t.ranks);
    SetSectionComputed(section);
}

void BuildSireRanking(MagazineData& data) {
    if (IsSectionComputed(kSectionSires)) return;
    TopTen& t = data.sireRanking.top;
    t.count = 0;
    {
        RankingScratch s(kStallionNone);
        const uint32_t n = s.Rank(FindStallions, kFindDetailedTable, StallionEarnings, nullptr);
        t.count = static_cast<uint8_t>(std::min<uint32_t>(n, 10));
        std::copy(s.ids(), s.ids() + t.count, t.ids);
        AssignTiedRanks(t.count, s.keys(), t.ranks);
    }
    // Passing `progeny` as the single array gives each sire one horse, the first of its offspring
    // in leading-horse order.
    FillLeadingHorses(LeaderKind::Sire, t.count, t.ids, nullptr, data.sireRanking.progeny);
    SetSectionComputed(kSectionSires);
}

void BuildOwnerRanking(MagazineData& data) {
    BuildTable(data.ownerRanking, kSectionOwners, kOwnerCount, FindOwners, kFindDetailedHome, GetOwnerEarnings,
               LeaderKind::Owner);
}

void BuildBreederRanking(MagazineData& data) {
    BuildTable(data.breederRanking, kSectionBreeders, kRanchCount, FindRanches, 0xA00C0000, GetRanchPrize,
               LeaderKind::Breeder);
}

void BuildJockeyRanking(MagazineData& data) {
    // JockeyRankOf uses the same key, tie-break and limit of 239; change them together or a
    // jockey's rank there will disagree with this table.
    BuildPlacingTable(data.jockeyRanking, kSectionJockeys, kJockeyTable, FindJockeys, JockeyKey, JockeyPlacings, 239,
                      LeaderKind::Jockey);
}

void BuildTrainerRanking(MagazineData& data) {
    BuildPlacingTable(data.trainerRanking, kSectionTrainers, kTrainerTable, FindTrainers, TrainerKey,
                      TrainerPlacings, 99, LeaderKind::Trainer);
}

// Ranks all owners afresh on each call, without reading or marking the magazine section, so it can
// also place owners beyond the printed table. Returns -1 for an owner the query does not list.
int32_t OwnerRankOf(uint32_t owner) {
    RankingScratch s(kOwnerCount);
    const uint32_t n = s.Rank(FindOwners, kFindDetailedHome, GetOwnerEarnings, nullptr);
    uint32_t ranks[kOwnerCount + 1];
    AssignTiedRanks(n, s.keys(), ranks);
    for (uint32_t i = 0; i < n; ++i)
        if (s.ids()[i] == owner) return static_cast<int32_t>(ranks[i]);
    return -1;
}

int32_t JockeyRankOf(uint32_t jockey) {
    RankingScratch s(kJockeyTable);
    const uint32_t n = s.Rank(FindJockeys, kFindDetailedHome, JockeyKey, nullptr);
    BreakPlacingTies(n, s.keys(), s.ids(), JockeyPlacings, 239);
    uint32_t ranks[kJockeyTable + 1];
    // Ranks cover the full result, not just a table's first entries, and jockeys equal in all four
    // counters share one. As in the table, the best rank is 0.
    AssignPlacingRanks(n, s.ids(), JockeyPlacings, ranks);
    for (uint32_t i = 0; i < n; ++i)
        if (s.ids()[i] == jockey) return static_cast<int32_t>(ranks[i]);
    return -1;
}

// ---- Sire-line shares ------------------------------------------------------------------------------------

bool IsLineListed(uint32_t line) {
    // The line is tested only as the second of the pair, against every possible first.
    for (uint32_t j = 0; j < kLineCount; ++j)
        if (IsSireLinePairProven(j, line)) return true;
    return false;
}

void ComputeLineRootFlags(MagazineData& data) {
    if (IsSectionComputed(kSectionLineRoots)) return;
    for (int32_t& f : data.lineIsRoot) f = 1;
    for (uint32_t i = 0; i < kLineCount; ++i) {
        if (IsSireLineFree(i)) continue;
        const uint32_t p = GetSireLineParent(i);
        // An invalid parent would index past the flags, and one already cleared has nothing more
        // to gain from this line.
        if (p >= kLineCount || data.lineIsRoot[p] == 0) continue;
        for (uint32_t j = 0; j < kLineCount; ++j) {
            if (IsSireLineFree(j) || !IsSireLinePairProven(i, j)) continue;
            data.lineIsRoot[p] = 0;
            const uint32_t q = GetSireLineParent(j);
            if (q < kLineCount) data.lineIsRoot[q] = 0;
            break;
        }
    }
    SetSectionComputed(kSectionLineRoots);
}

// Adds up the shares of one block by parent line, turns each line's share into parts per thousand
// of the block, and picks 15 leading groups. The entries' shares and stallions and the root flags
// must be filled in beforehand. Blocks 0 to 2 are the regions and 3 is the world.
void RankLineShares(MagazineData& data, uint32_t block) {
    if (block > 3) return;
    SireLineShares& b = data.lineShares[block];
    uint32_t groupSum[kLineCount] = {};
    uint16_t groupStallion[kLineCount];
    uint32_t groupBest[kLineCount] = {};
    std::fill(groupStallion, groupStallion + kLineCount, static_cast<uint16_t>(kStallionNone));
    uint32_t total = 0;
    for (uint32_t i = 0; i < kLineCount; ++i) {
        if (IsSireLineFree(i)) continue;
        const uint32_t p = GetSireLineParent(i);
        if (p >= kLineCount) continue;
        const uint32_t share = static_cast<uint32_t>(b.entries[i].share);
        groupSum[p] += share;
        total += share;
        const uint16_t s = b.entries[i].stallion;
        const uint32_t e = s < kStallionNone ? StallionEarnings(s) : 0;
        // A group takes the stallion with the highest earnings. The second condition lets one with
        // zero earnings stand for a group that has none yet; on later ties the first one found
        // stays.
        if (s < kStallionNone && (e > groupBest[p] || (e == groupBest[p] && groupStallion[p] >= kStallionNone))) {
            groupBest[p] = e;
            groupStallion[p] = s;
        }
    }
    // Needs a second pass because the divisor, the total over all lines, is known only after the
    // first.
    for (uint32_t i = 0; i < kLineCount; ++i) {
        if (IsSireLineFree(i)) continue;
        // Groups of lines that take part in a pairing go before all others.
        if (GetSireLineParent(i) == i && data.lineIsRoot[i] == 0) groupSum[i] -= 0x80000000u;
        // A block without any share has nothing to divide: every share stays 0.
        b.entries[i].share =
            total != 0 ? static_cast<int32_t>(static_cast<uint32_t>(b.entries[i].share) * 1000u / total) : 0;
    }
    uint16_t lines[kLineCount];
    for (uint32_t i = 0; i < kLineCount; ++i) lines[i] = static_cast<uint16_t>(i);
    // Sorting carries the line numbers along with their sums, so afterwards groupSum is indexed by
    // place while groupStallion is still indexed by line. That is why the loop below reads one
    // with c and the other with lines[c].
    MergeSortArrays<uint32_t, uint16_t, uint8_t>(groupSum, lines, nullptr, kLineCount, 0, CompareKeys, 0);
    for (uint32_t c = 0; c < 15; ++c) {
        b.topLines[c] = lines[c];
        // The 0x80000000 used for ordering drops out here: times 1000 it is a multiple of 2^32 and
        // vanishes in 32-bit arithmetic. A marked sum of 250 out of 1000 still gives 250.
        b.topShares[c] = total != 0 ? static_cast<uint16_t>(groupSum[c] * 1000u / total) : 0;
        b.topStallions[c] = groupStallion[lines[c]];
    }
}

// Region 0 is Japan, 1 America and 2 Europe. Finds each line's best-earning active stallion there,
// reads the line's share and hands both to RankLineShares. Call it only between
// ComputeSireLineShares and ClearSireLineShares, while the share tables exist.
void ComputeLineShares(MagazineData& data, uint32_t region) {
    if (region > 2 || IsSectionComputed(kSectionLineSharesJapan + region)) return;
    SireLineShares& b = data.lineShares[region];
    uint32_t best[kLineCount] = {};
    for (LineShareEntry& e : b.entries) e.stallion = static_cast<uint16_t>(kStallionNone);
    for (uint32_t s = 0; s < kStallionNone; ++s) {
        if (IsStallionSlotFree(s)) continue;
        const int inRegion = region == 0 ? IsStallionInJapan(s) : region == 1 ? IsStallionInAmerica(s) : IsStallionInEurope(s);
        if (!inRegion || IsStallionRetired(s)) continue;
        const uint32_t l = GetStallionLine(s);
        if (l >= kLineCount) continue;
        const uint32_t e = StallionEarnings(s);
        // As with the groups, a stallion without earnings is accepted only when the line has none,
        // and the lower slot wins a tie.
        if (e > best[l] || (e == best[l] && b.entries[l].stallion >= kStallionNone)) {
            best[l] = e;
            b.entries[l].stallion = static_cast<uint16_t>(s);
        }
    }
    for (uint32_t l = 0; l < kLineCount; ++l)
        b.entries[l].share = IsSireLineFree(l) ? 0 : static_cast<int32_t>(GetSireLineSharePerMille(region, l));
    // RankLineShares reads these flags to order the groups, so they must be ready before it runs.
    ComputeLineRootFlags(data);
    RankLineShares(data, region);
    SetSectionComputed(kSectionLineSharesJapan + region);
}

// Expects the three regional blocks to be finished. Their shares are already per thousand, so each
// region weighs about the same whatever its size: 120, 60 and 30 add up to 210, which
// RankLineShares turns into 70 if the world total is 3000.
void SumWorldLineShares(MagazineData& data) {
    SireLineShares& w = data.lineShares[3];
    for (uint32_t l = 0; l < kLineCount; ++l) {
        int32_t sum = 0;
        uint16_t stallion = static_cast<uint16_t>(kStallionNone);
        uint32_t best = 0;
        for (uint32_t r = 0; r < 3; ++r) {
            const LineShareEntry& e = data.lineShares[r].entries[l];
            sum += e.share;
            const uint32_t earnings = e.stallion < kStallionNone ? StallionEarnings(e.stallion) : 0;
            // A region with no stallion for this line counts as zero earnings, so it cannot
            // replace a stallion found in an earlier region.
            if (earnings > best || (earnings == best && stallion >= kStallionNone)) {
                best = earnings;
                stallion = e.stallion;
            }
        }
        w.entries[l].share = sum;
        w.entries[l].stallion = stallion;
    }
}

void ComputeWorldLineShares(MagazineData& data) {
    if (IsSectionComputed(kSectionLineSharesWorld)) return;
    // Regions computed earlier return at once and keep their blocks; the others are filled now,
    // since the world sum reads all three.
    for (uint32_t r = 0; r < 3; ++r) ComputeLineShares(data, r);
    ComputeLineRootFlags(data);
    SumWorldLineShares(data);
    RankLineShares(data, 3);
    SetSectionComputed(kSectionLineSharesWorld);
}

// One unit of width for every 5 per thousand, capped at 80. Shares of 1 to 4 are rounded up to 1
// so that a small line still shows, and 0 stays 0; a share of 37 gives 7.
int32_t LineShareBarWidth(uint32_t share) {
    const uint32_t s = std::min<uint32_t>(share, 400);
    return static_cast<int32_t>(s < 5 ? (s + 4) / 5 : s / 5);
}

// ---- The one entry of the pages and the front page -------------------------------------------------------

void ComputeMagazineSection(MagazineData& data, uint32_t section) {
    // Repeated requests are cheap because the builders check the computed mark themselves. A
    // section number that matches nothing ends in the default case and changes nothing.
    switch (section) {
        case kSectionOpenHorses: BuildOpenHorseList(data); break;
        case kSectionColts3: BuildColtList(data); break;
        case kSectionFillies3: BuildFillyList(data); break;
        case kSectionTwoYearOlds: BuildTwoYearOldList(data); break;
        case kSectionPrizeOverall:
        case kSectionPrizeColts3:
        case kSectionPrizeFillies3:
        case kSectionPrizeDirt: BuildPrizeTopTen(data, section); break;
        case kSectionSires: BuildSireRanking(data); break;
        case kSectionJockeys: BuildJockeyRanking(data); break;
        case kSectionTrainers: BuildTrainerRanking(data); break;
        case kSectionBreeders: BuildBreederRanking(data); break;
        case kSectionOwners: BuildOwnerRanking(data); break;
        case kSectionLineRoots: ComputeLineRootFlags(data); break;
        default:
            // The mark is tested here as well, ahead of the builders' own check, so that a
            // finished section does not cause the share tables to be built and cleared for
            // nothing.
            if (section < kSectionLineSharesJapan || section > kSectionLineSharesWorld || IsSectionComputed(section))
                break;
            // The regions' share tables exist only around the computation.
            ComputeSireLineShares();
            if (section == kSectionLineSharesWorld)
                ComputeWorldLineShares(data);
            else
                ComputeLineShares(data, section - kSectionLineSharesJapan);
            // Must follow the computation, which reads the tables through
            // GetSireLineSharePerMille. The early exit above skips it because nothing has been
            // built at that point.
            ClearSireLineShares();
            break;
    }
}
