// The newspaper's forecast record, the forecasters' rows and pair picks, and the headline.
#include "raceday/newspaper_forecasts.h"

#include <iterator>

#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "framework/app.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "framework/strings.h"
#include "race/race_conditions.h"
#include "race/race_runner.h"
#include "race/runner_source.h"
#include "raceday/newspaper_page.h"
#include "raceday/newspaper_texts.h"

namespace {

constexpr uint32_t kPairCandidates = 5;
// Five candidates give 5 * 4 / 2 = 10 pairs. The arrays in ComputePairPicks have this size, so it
// must follow kPairCandidates.
constexpr uint32_t kCandidatePairs = 10;
constexpr uint32_t kHandicapRule = 2;

// Indexed by the code ComputeHeadline returns. GetHeadlineGroup sorts the same codes into groups
// for the articles, so moving an entry means changing both.
constexpr const char* kHeadlines[kForecastHeadlineCount] = {
    "中心不動", "順当",     "流し買い", "頭堅い",   "紐さがし", "ヒモ穴注", "軽量馬注", "惑星注意",
    "大駆警戒", "惑星台頭", "先行有利", "差し有利", "逃げ注意", "先行警戒", "差し警戒", "小波乱",
    "高配含み", "穴ムード", "波乱含み", "一角崩し", "伏兵多し", "伏兵浮上", "平穏",     "三つ巴戦",
    "波乱必至", "混沌",     "難解",     "実力五分", "混戦模様", "上位拮抗", "主力対等",
};

// Sorts the runner indices by their keys, largest first; equal keys keep their order.
void SortByKeyDescending(uint32_t* keys, uint8_t* runners, uint32_t n) {
    MergeSortArrays<uint32_t, uint8_t, uint8_t>(keys, runners, nullptr, static_cast<int32_t>(n), 0, CompareKeys, 0);
}

// The field in runner order with a key each, sorted.
struct Ranking {
    uint32_t keys[kMaxRunners] = {};
    uint8_t runners[kMaxRunners] = {};
    uint32_t n = 0;

    template <typename Key>
    explicit Ranking(Key key) : n(GetFieldRunnerCount()) {
        // The key is called exactly once per runner, in runner order. That lets a key draw a
        // random number, which would give inconsistent results if it were called from the
        // comparison.
        for (uint32_t i = 0; i < n; ++i) {
            runners[i] = static_cast<uint8_t>(i);
            keys[i] = key(i);
        }
        SortByKeyDescending(keys, runners, n);
    }
};

// Writes up to the smallest of picks, available and kForecastPositions. The cells after that keep
// their old bytes, so the record must be cleared beforehand for them to read kNoPick.
void StoreRow(ForecastRecord& record, uint32_t row, const uint8_t* runners, uint32_t available, uint32_t picks) {
    for (uint32_t p = 0; p < picks && p < available && p < kForecastPositions; ++p)
        record.bytes[row * kForecastPositions + p] = runners[p];
}

// Ranks the field by a random draw below stamina plus speed, then takes pairs of the top five in
// shuffled order. Strong horses are likely candidates but not certain ones.
void ComputePairPicks(ForecastRecord& record) {
    Ranking candidates([](uint32_t i) {
        const uint32_t h = g_MainRunnerSource.GetHorseId(i);
        return static_cast<uint32_t>(RandomBelow(static_cast<uint16_t>(GetHorseStamina(h) + GetHorseSpeed(h))));
    });
    const uint32_t present = candidates.n < kPairCandidates ? candidates.n : kPairCandidates;
    uint32_t firsts[kCandidatePairs], seconds[kCandidatePairs];
    uint32_t k = 0;
    for (uint32_t a = 0; a < kPairCandidates; ++a)
        for (uint32_t b = a + 1; b < kPairCandidates; ++b) {
            // The numbers are places in the candidate ranking, not runner indices: (0,1), (0,2)
            // and so on to (3,4).
            firsts[k] = a;
            seconds[k] = b;
            ++k;
        }
    uint32_t order[kCandidatePairs];
    for (uint32_t j = 0; j < kCandidatePairs; ++j) order[j] = j;
    ShuffleUint32(order, kCandidatePairs, kCandidatePairs);
    // A field short of five runners pairs only the runners it has.
    uint32_t stored = 0;
    for (uint32_t j = 0; j < kCandidatePairs && stored < kPairPicks; ++j) {
        const uint32_t a = firsts[order[j]], b = seconds[order[j]];
        // With three runners only (0,1), (0,2) and (1,2) pass. Pair cells left over keep the bytes
        // they had.
        if (a >= present || b >= present) continue;
        const uint8_t x = candidates.runners[a], y = candidates.runners[b];
        // The pairs lie behind the forecast rows in the same byte array, two bytes each, with the
        // lower runner index first.
        record.bytes[kForecastRows * kForecastPositions + 2 * stored] = x < y ? x : y;
        record.bytes[kForecastRows * kForecastPositions + 2 * stored + 1] = x < y ? y : x;
        ++stored;
    }
}

}  // namespace

void ForecastRecord::Clear() { FillBytes(bytes, sizeof bytes, kNoPick); }

// Returns 255 both for an unmarked runner and for a row out of range, so callers compare the
// result with kForecastPositions.
uint32_t ForecastRecord::PositionOf(uint32_t row, uint32_t runner) const {
    if (row >= kForecastRows) return 255;
    for (uint32_t p = 0; p < kForecastPositions; ++p)
        if (bytes[row * kForecastPositions + p] == runner) return p;
    return 255;
}

uint32_t ForecastRecord::RunnerAt(uint32_t row, uint32_t position) const {
    if (row >= kForecastRows || position >= kForecastPositions) return kNoPick;
    return bytes[row * kForecastPositions + position];
}

// Counts the rows that have the runner at this position. The runner must be a real index, since
// kNoPick would match the empty cells.
uint32_t ForecastRecord::CountMarks(uint32_t runner, uint32_t position) const {
    uint32_t count = 0;
    for (uint32_t row = 0; row < kForecastRows; ++row)
        if (RunnerAt(row, position) == runner) ++count;
    return count;
}

void ForecastRecord::GetPairPick(uint32_t i, uint32_t* first, uint32_t* second) const {
    // An index out of range reads pair 0 to stay inside the array, and both results then become
    // kNoPick.
    const uint32_t at = kForecastRows * kForecastPositions + 2 * (i < kPairPicks ? i : 0);
    *first = i < kPairPicks ? bytes[at] : kNoPick;
    *second = i < kPairPicks ? bytes[at + 1] : kNoPick;
}

uint32_t GetForecastPickCount(uint32_t runners) {
    if (runners <= 6) return 3;
    if (runners <= 8) return 4;
    if (runners <= 11) return 5;
    return 6;
}

// Also limits row 2 of the forecasts, which therefore has fewer picks than the other rows: a field
// of 12 gives it 4 against their 6.
uint32_t GetPairPickCount(uint32_t runners) {
    if (runners <= 7) return 2;
    if (runners <= 11) return 3;
    return 4;
}

// Fills the five rows from the race-day figures of the field, so those must be computed first. Row
// 3 and the pair picks draw random numbers, so a second call can give another forecast.
void ComputeForecasts(ForecastRecord& record) {
    const uint32_t n = GetFieldRunnerCount();
    const uint32_t picks = GetForecastPickCount(n);
    // Row 0: race-day rating.
    const Ranking rating([](uint32_t i) { return static_cast<uint32_t>(g_RaceRatings[i]); });
    StoreRow(record, 0, rating.runners, n, picks);
    // Row 1: race-day speed, rating 55 and condition.
    const Ranking form([](uint32_t i) {
        const RaceRunner& r = g_RaceRunners[i];
        return static_cast<uint32_t>(g_RaceDaySpeeds[i]) + r.GetRating55() + r.GetCondition();
    });
    StoreRow(record, 1, form.runners, n, picks);
    // Row 2: maturity times race-day speed, the second and third swapped.
    Ranking growth([](uint32_t i) { return g_RaceRunners[i].GetMaturity() * static_cast<uint32_t>(g_RaceDaySpeeds[i]); });
    // An order A, B, C becomes A, C, B. With fewer than three runners there is no third to swap
    // in.
    if (n >= 3) {
        const uint8_t second = growth.runners[1];
        growth.runners[1] = growth.runners[2];
        growth.runners[2] = second;
    }
    StoreRow(record, 2, growth.runners, n, GetPairPickCount(n));
    // Row 3: a draw below each runner's race-day speed.
    const Ranking hunch([](uint32_t i) { return static_cast<uint32_t>(RandomBelow(g_RaceDaySpeeds[i])); });
    StoreRow(record, 3, hunch.runners, n, picks);
    // Row 4: the best-rated, ordered by their range, distance and aptitudes.
    const uint32_t k = picks < n ? picks : n;
    uint32_t keys[kMaxRunners] = {};
    uint8_t shortlist[kMaxRunners] = {};
    for (uint32_t j = 0; j < k; ++j) {
        // Starting from the rating order means that runners with equal sums stay in order of
        // rating.
        const uint32_t i = rating.runners[j];
        const uint32_t h = g_MainRunnerSource.GetHorseId(i);
        shortlist[j] = static_cast<uint8_t>(i);
        keys[j] = GetHorseRangeCode(h) + GetHorseDistanceCode(h) + g_RaceRunners[i].GetAptitude4() +
                  g_RaceRunners[i].GetAptitude5();
    }
    SortByKeyDescending(keys, shortlist, k);
    StoreRow(record, 4, shortlist, k, picks);
    // In other races the pair cells are left as they were.
    if (IsNewspaperRaceGraded()) ComputePairPicks(record);
}

// Scans the field once, returning at once for a dominant favourite and otherwise collecting flags.
// The tests after the loop run from the most specific to the most general, so their order decides
// which code wins.
int32_t ComputeHeadline(const ForecastRecord& record) {
    const uint32_t n = GetFieldRunnerCount();
    HeadlineAnalysis a;
    const uint32_t f2 = g_PopularityOrder[ClampRunnerIndex(1)], f3 = g_PopularityOrder[ClampRunnerIndex(2)];
    // Marks that the second and third favourites hold together at first, second and third
    // position. A row has one runner per position, so each sum is at most five.
    const uint32_t p0 = record.CountMarks(f2, 0) + record.CountMarks(f3, 0);
    const uint32_t p1 = record.CountMarks(f2, 1) + record.CountMarks(f3, 1);
    const uint32_t p2 = record.CountMarks(f2, 2) + record.CountMarks(f3, 2);
    // The three favourites share the first three positions of every row among them.
    if (n >= 3) {
        bool share = true;
        uint32_t counts[3] = {};
        for (uint32_t f = 0; f < 3; ++f) {
            const uint32_t runner = g_PopularityOrder[f];
            // Each of the three must also head at least one row. Two of them sharing all the first
            // places does not count.
            if (record.CountMarks(runner, 0) == 0) share = false;
            for (uint32_t p = 0; p < 3; ++p) counts[p] += record.CountMarks(runner, p);
        }
        a.favouritesShare = share && counts[0] == 5 && counts[1] == 5 && counts[2] == 5 ? 1 : 0;
    }
    const bool handicap = GetRaceWeightRule(g_RaceId) == kHandicapRule;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t c0 = record.CountMarks(i, 0), c1 = record.CountMarks(i, 1), c2 = record.CountMarks(i, 2);
        // Positions 3 to 5 are added up, as the tests below only separate the first three.
        const uint32_t c3 = record.CountMarks(i, 3) + record.CountMarks(i, 4) + record.CountMarks(i, 5);
        uint32_t m = 0;
        for (uint32_t row = 0; row < kForecastRows; ++row)
            if (record.PositionOf(row, i) < kForecastPositions) ++m;
        const uint32_t r = GetRatingPlace(i);
        const uint32_t style = g_UsualStyles[i];
        if (m > 0) ++a.marked;
        if (m == 5) a.unanimous = 1;
        if (style <= 1) ++a.forwardCount;
        if (style == 2 || style == 3) ++a.behindCount;
        // Heading at least four of five rows is possible for just one runner, so these early
        // returns do not depend on the order of the loop.
        if (c0 == 5 && r == 0 && p1 >= 3 && p2 >= 3) return 0;
        if (c0 >= 4 && r == 0 && m == 5) {
            if (p0 + p1 >= 4 && p2 >= 4) return 1;
            // The runner's index chooses between two equivalent headlines, so the same forecast
            // gives the same text without a random draw.
            if (p0 + p1 >= 3 && p2 >= 3) return 2 + static_cast<int32_t>(i % 2);
            return 4 + static_cast<int32_t>(i % 2);
        }
        const uint32_t total = c0 + c1 + c2 + c3;
        // Three of the five first places can belong to one runner only, so strongRunner is not
        // overwritten by a later one.
        if (c0 >= 3) {
            a.strong = 1;
            a.strongTotal = total;
            a.strongRunner = i;
        } else if (total <= 3 && c0 == 1 && c3 == total - 1) {
            // Such a runner heads one row and is otherwise marked only below third: one first
            // place and two marks at positions 3 to 5 make a total of 3.
            a.lone = 1;
            const uint32_t limit = g_RaceRunners[i].GetSex() == 0 ? 52 : 50;
            if (handicap && g_CarriedWeights[i] >= limit) a.loneWeighty = 1;
        } else if (c0 + c1 >= 3) {
            // Several runners can get here. pairRunner keeps the last of them, while the style
            // flags gather from all.
            a.pair = 1;
            a.pairRunner = i;
            if (style == 1) a.pairStalker = 1;
            if (style == 2) a.pairCloser = 1;
            if (style <= 1) a.pairForward = 1;
            if (style == 2 || style == 3) a.pairBehind = 1;
        }
        // These tests stand outside the chain above, so the strong runner's own marks count as
        // well.
        if (total >= 2 && style == 0) a.frontRunnerPicked = 1;
        if (total >= 3 && style == 1) a.stalkerPicked = 1;
        if (total >= 3 && (style == 2 || style == 3)) a.closerPicked = 1;
    }
    // The number of different runners marked shows how far the forecasters disagree. Its parity
    // picks between paired headlines: 8 runners give 16 below, 7 give 17.
    const uint32_t M = a.marked;
    const int32_t odd = static_cast<int32_t>(M % 2);
    if (a.strong && a.lone) {
        if (a.loneWeighty) return 6;
        if (M >= 7) return 7 + odd;
        if (M >= 5) return 9;
    }
    if (a.strong && a.pair && a.strongRunner != a.pairRunner) {
        const uint32_t s = g_UsualStyles[ClampRunnerIndex(a.strongRunner)];
        if (s == 1 && a.pairStalker && a.forwardCount <= a.behindCount) return 10;
        if (s == 2 && a.pairCloser && a.forwardCount > a.behindCount) return 11;
        if ((s == 2 || s == 3) && !a.pairForward) {
            uint32_t frontRunners = 0;
            for (uint32_t i = 0; i < n; ++i)
                if (g_UsualStyles[i] == 0) ++frontRunners;
            // Needs a single runner of style 0 in the whole field, and one that at least two marks
            // support.
            if (a.frontRunnerPicked && frontRunners == 1) return 12;
            if (a.stalkerPicked) return 13;
        }
        if ((s == 0 || s == 1) && !a.pairBehind && a.closerPicked) return 14;
        if (a.strongTotal >= 5 && M >= 5) return 15;
        if (M >= 7) return 16 + odd;
        if (M >= 5) return 18 + odd;
    }
    // Reached when the tests above chose nothing. Seven or more marked runners give 20, five or
    // six give 21, fewer give 22. Below this line no runner heads three rows.
    if (a.strong) return M >= 7 ? 20 : M >= 5 ? 21 : 22;
    if (a.favouritesShare) return 23;
    if (M < 5) return 29 + odd;
    // No runner is marked in all five rows. Past this point at least five runners are marked and
    // one of them is in every row.
    if (!a.unanimous) return 24;
    bool placed = false;
    for (uint32_t i = 0; i < n && !placed; ++i) {
        const uint32_t h = g_MainRunnerSource.GetHorseId(i);
        const uint16_t code = static_cast<uint16_t>(GetHorseLastRace(h));
        // Skips horses without a valid last race. The age test also keeps the subtraction in the
        // next line from going below zero.
        if (!IsRaceCodeValid(code) || GetCodeAge(code) > GetHorseAge(h)) continue;
        placed = FindResultRunner(code, h, GetHorseAge(h) - GetCodeAge(code)) <= 2;
    }
    if (!placed) return 25;
    // Six marked runners give 27 and five give 28.
    return M >= 7 ? 26 : 27 + odd;
}

int32_t ComputeHeadline(const NewspaperPage& page) { return ComputeHeadline(page.forecast); }

// A code outside the table gives an empty text.
const char* GetHeadlineText(int32_t code) { return code >= 0 && code < kForecastHeadlineCount ? kHeadlines[code] : ""; }
