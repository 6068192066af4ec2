// Votes from the race-day ratings, the win, quinella and bracket pools, and the odds queries.
#include "race/odds_board.h"

#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "race/runner_source.h"

// Turns the field's ratings and popularity into votes, the votes into betting pools, and the pools
// into odds. Build must follow Reset and keeps a fixed order: the quinella pool divides by the win
// total, and the bracket pool is read out of the quinella pool. The queries store nothing; they
// work from the pools and totals as they stand at the call, and the payout queries need the
// finishing order as well.
OddsBoard g_OddsBoard;

namespace {

// Large pools overflow 32 bits in the products (all 18 runners at the vote cap give a quinella
// total of 76,500,000): the odds are computed in 64 bits and clamped.
uint32_t Clamp(uint64_t odds) {
    if (odds < kMinOdds) return kMinOdds;
    return odds > kMaxOdds ? kMaxOdds : static_cast<uint32_t>(odds);
}

// Narrower than the kMaxRunners test of the accessors: a slot past the field's runners gets no
// odds even if its pool was set.
bool IsRunner(uint32_t i) { return i < GetFieldRunnerCount(); }

// Vote counts from this size on are scaled down before they are multiplied.
constexpr uint32_t kLargeVotes = 6554;

}  // namespace

// ---- Pools ---------------------------------------------------------------------------------------------

void OddsBoard::SetVotes(uint32_t i, uint32_t votes) {
    if (i < kMaxRunners) votes_[i] = MinUint(votes, kMaxVotes);
}
uint32_t OddsBoard::GetVotes(uint32_t i) const { return i < kMaxRunners ? votes_[i] : 0; }

void OddsBoard::SetWinPool(uint32_t i, uint32_t pool) {
    // winTotal_ is not adjusted; it changes in Reset and BuildWinPool.
    if (i < kMaxRunners) winPool_[i] = pool;
}
uint32_t OddsBoard::GetWinPool(uint32_t i) const { return i < kMaxRunners ? winPool_[i] : 0; }

void OddsBoard::SetBracketPool(uint32_t a, uint32_t b, uint32_t pool) {
    if (a < kBracketCount && b < kBracketCount) bracketPool_[::BracketPairIndex(a, b)] = pool;
}
uint32_t OddsBoard::GetBracketPool(uint32_t a, uint32_t b) const {
    return a < kBracketCount && b < kBracketCount ? bracketPool_[::BracketPairIndex(a, b)] : 0;
}

void OddsBoard::SetQuinellaPool(uint32_t i, uint32_t j, uint32_t pool) {
    // A runner has no pair with itself, whereas a bracket does.
    if (i < kMaxRunners && j < kMaxRunners && i != j) quinellaPool_[::RunnerPairIndex(i, j)] = pool;
}
uint32_t OddsBoard::GetQuinellaPool(uint32_t i, uint32_t j) const {
    return i < kMaxRunners && j < kMaxRunners && i != j ? quinellaPool_[::RunnerPairIndex(i, j)] : 0;
}

// ---- Building -----------------------------------------------------------------------------------------

void OddsBoard::Reset(RaceConditions&, RunnerSource* source) {
    source_ = source;
    // Taken once here, so Build follows the flag as it stood at Reset.
    shown_ = (g_RaceFlags & kRaceFlagShown) != 0 ? kRaceFlagShown : 0;
    for (uint32_t& v : votes_) v = 0;
    for (uint32_t& v : winPool_) v = 0;
    for (uint32_t& v : bracketPool_) v = 0;
    for (uint32_t& v : quinellaPool_) v = 0;
    winTotal_ = 0;
    quinellaTotal_ = 0;
}

void OddsBoard::Build() {
    CastVotes();
    BuildWinPool();
    BuildQuinellaPool();
    // Races that are not shown have no bracket betting.
    if (shown_ != 0) BuildBracketPool();
}

void OddsBoard::CastVotes() {
    const uint32_t n = GetFieldRunnerCount();
    if (n == 0) return;
    const int32_t least = g_RaceRatings[ClampRunnerIndex(g_PopularityOrder[ClampRunnerIndex(n - 1)])];
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t rating = g_RaceRatings[ClampRunnerIndex(i)];
        const int32_t rank = g_PopularityRanks[ClampRunnerIndex(i)];
        // A runner rated 50 above the base with rank 3 in a field of 18 gets 150 * 17 = 2550
        // votes. In a field of 9 it gets 150 * 8 = 1200, which the factor 18 / 9 below raises to
        // 2400.
        int64_t v = static_cast<int64_t>(rating - least + 100) * (static_cast<int32_t>(n) - rank + 2);
        if (rank <= 1) v *= 2;
        const int64_t votes = v * 18 / n;
        // A rating more than 100 under the base can make the votes negative, so the low end is cut
        // before the cast to unsigned.
        SetVotes(i, votes <= 0 ? 0 : votes >= kMaxVotes ? kMaxVotes : static_cast<uint32_t>(votes));
    }
}

void OddsBoard::BuildWinPool() {
    winTotal_ = 0;
    for (uint32_t i = 0; i < GetFieldRunnerCount(); ++i) {
        winPool_[i] = votes_[i];
        winTotal_ += votes_[i];
    }
}

void OddsBoard::BuildQuinellaPool() {
    quinellaTotal_ = 0;
    // The win total is the divisor below; without votes the quinella total stays 0.
    if (winTotal_ == 0) return;
    const uint32_t n = GetFieldRunnerCount();
    for (uint32_t i = 0; i < n; ++i) {
        // Both runners lie below 18, so the pairs of runner i are numbered on from its row's start
        // as RunnerPairIndex numbers them.
        const uint32_t row = (35 - i) * i / 2 - i - 1;
        for (uint32_t j = i + 1; j < n; ++j) {
            uint64_t a = votes_[i];
            uint64_t b = votes_[j];
            uint64_t q = 0;
            if (a < kLargeVotes && b < kLargeVotes) {
                // Below the large votes the product stays under 2^32 (6553 * 6553 * 100).
                q = static_cast<uint32_t>(a * b * 100) / winTotal_;
            } else {
                uint64_t total = winTotal_;
                // A large count loses a digit and the total loses one with it, so the ratio holds.
                // Votes 10000 and 8000 of 60000 become 1000 * 800 / 600 = 1333, then 133300;
                // multiplying by 100 last makes the result a multiple of 100.
                if (a >= kLargeVotes) {
                    a /= 10;
                    total /= 10;
                }
                if (b >= kLargeVotes) {
                    b /= 10;
                    total /= 10;
                }
                q = total != 0 ? a * b / total * 100 : 0;
            }
            // For runner 0 the row start is 0 - 0 - 1, which wraps in 32 bits, and adding j brings
            // it back: pair (0, 1) is 0, pair (0, 17) is 16 and pair (1, 2) is 15 + 2 = 17.
            quinellaPool_[row + j] = static_cast<uint32_t>(q);
            quinellaTotal_ += static_cast<uint32_t>(q);
        }
    }
}

// Finds the bracket's two runners with the most votes, giving kNoRunner for a place it cannot
// fill; either pointer may be null. Votes 300, 500 and 500 for runners 4, 5 and 6 give 5 and 6.
void OddsBoard::BracketFavourites(uint32_t bracket, uint32_t* first, uint32_t* second) const {
    int32_t keys[kMaxRunners];
    uint16_t runners[kMaxRunners];
    int32_t count = 0;
    for (uint32_t i = 0; i < GetFieldRunnerCount(); ++i) {
        if (g_Brackets[i] != bracket) continue;
        keys[count] = static_cast<int32_t>(votes_[i]);
        runners[count] = static_cast<uint16_t>(i);
        ++count;
    }
    // Most votes first; equal votes keep post order. Nothing is pumped (the sort draws nothing).
    MergeSortArrays<int32_t, uint16_t, uint8_t>(keys, runners, nullptr, count, 0, CompareKeys, 0);
    if (first != nullptr) *first = count > 0 ? runners[0] : kNoRunner;
    if (second != nullptr) *second = count > 1 ? runners[1] : kNoRunner;
}

void OddsBoard::BuildBracketPool() {
    const uint32_t brackets = MinUint(kBracketCount, GetFieldRunnerCount());
    for (uint32_t a = 0; a < brackets; ++a) {
        for (uint32_t b = a; b < brackets; ++b) {
            uint32_t fa = kNoRunner, sa = kNoRunner, fb = kNoRunner;
            BracketFavourites(a, &fa, &sa);
            uint32_t pool = 0;
            if (a == b) {
                // A bracket pair takes the pool of its favourites alone, not a sum over its
                // runners. A bracket paired with itself needs two runners, or its pool is 0.
                pool = sa < kMaxRunners ? GetQuinellaPool(fa, sa) : 0;
            } else {
                BracketFavourites(b, &fb, nullptr);
                pool = GetQuinellaPool(fa, fb);
            }
            bracketPool_[::BracketPairIndex(a, b)] = pool;
        }
    }
}

// ---- Odds ----------------------------------------------------------------------------------------------

uint32_t OddsBoard::WinOdds(uint32_t i) const {
    if (!IsRunner(i) || winPool_[i] == 0) return 0;
    // A total of 30000 and a pool of 3000 give 70 before clamping.
    return Clamp(static_cast<uint64_t>(winTotal_) * 7 / winPool_[i]);
}

uint32_t OddsBoard::BracketOdds(uint32_t a, uint32_t b) const {
    const uint32_t pool = GetBracketPool(a, b);
    if (pool == 0) return 0;
    // Bracket pools are copied from quinella pools and have no total of their own, so the quinella
    // total serves. With 900,000 in total and a pool of 20,000 this is 54,000,000 / 200,000 = 270.
    return Clamp(static_cast<uint64_t>(quinellaTotal_) * 60 / (static_cast<uint64_t>(pool) * 10));
}

uint32_t OddsBoard::QuinellaOdds(uint32_t i, uint32_t j) const {
    if (!IsRunner(i) || !IsRunner(j)) return 0;
    const uint32_t pool = GetQuinellaPool(i, j);
    if (pool == 0) return 0;
    return Clamp(static_cast<uint64_t>(quinellaTotal_) * 65 / (static_cast<uint64_t>(pool) * 10));
}

uint32_t OddsBoard::PlaceOdds(uint32_t i, uint32_t j, uint32_t k) const {
    // A pool of 0 counts as 1 so that the division below is possible.
    const uint64_t p = GetWinPool(i) != 0 ? GetWinPool(i) : 1;
    uint64_t s = static_cast<uint64_t>(GetWinPool(i)) + GetWinPool(j);
    uint64_t m = 2;
    if (IsRunner(k)) {
        s += GetWinPool(k);
        m = 3;
    }
    const uint64_t rest = winTotal_ > s ? winTotal_ - s : 0;
    // Win pools of 3000, 5000 and 2000 in a total of 30000 leave a rest of 20000: (46666 + 21000)
    // / 3000 = 22. Without a third runner the rest is 22000 and is split in two: (77000 + 21000) /
    // 3000 = 32. Clamping is left to the callers.
    return static_cast<uint32_t>((7 * rest / m + 7 * p) / p);
}

uint32_t OddsBoard::WideOdds(uint32_t i, uint32_t j, uint32_t k) const {
    const uint64_t pool = GetQuinellaPool(i, j);
    if (pool == 0) return 0;
    const uint64_t other = GetQuinellaPool(i, k);
    const uint64_t rest = quinellaTotal_ > other ? quinellaTotal_ - other : 0;
    // With a total of 900,000, 60,000 on the pair (i, k) and 20,000 on (i, j), this is 195 *
    // 840,000 / 600,000 = 273, then 91.
    return Clamp(195 * rest / (30 * pool) / 3);
}

// Walks the popularity order from the front, or from the back when most is false, and returns the
// nth runner, counted from 0, that is neither a nor b. With the order 4, 2, 7, 1 and a = 2, nth 1
// from the front is 7. Too small a field gives kNoRunner.
uint32_t OddsBoard::PopularOther(bool most, uint32_t nth, uint32_t a, uint32_t b) const {
    const uint32_t n = GetFieldRunnerCount();
    uint32_t seen = 0;
    for (uint32_t r = 0; r < n; ++r) {
        const uint32_t runner = g_PopularityOrder[most ? r : n - 1 - r];
        if (runner == a || runner == b) continue;
        if (seen++ == nth) return runner;
    }
    return kNoRunner;
}

uint32_t OddsBoard::MinPlaceOdds(uint32_t i) const {
    if (!IsRunner(i)) return 0;
    // The two most popular others are taken to fill the remaining places: their pools are
    // subtracted from the total, which leaves less to share.
    return Clamp(PlaceOdds(i, PopularOther(true, 0, i, kNoRunner), PopularOther(true, 1, i, kNoRunner)));
}

uint32_t OddsBoard::MaxPlaceOdds(uint32_t i) const {
    if (!IsRunner(i)) return 0;
    // The mirror case: the two least popular others take little out of the total, which leaves
    // more to share.
    return Clamp(PlaceOdds(i, PopularOther(false, 0, i, kNoRunner), PopularOther(false, 1, i, kNoRunner)));
}

uint32_t OddsBoard::MinWideOdds(uint32_t i, uint32_t j) const {
    if (!IsRunner(i) || !IsRunner(j)) return 0;
    return Clamp(WideOdds(i, j, PopularOther(true, 0, i, j)));
}

uint32_t OddsBoard::MaxWideOdds(uint32_t i, uint32_t j) const {
    if (!IsRunner(i) || !IsRunner(j)) return 0;
    return Clamp(WideOdds(i, j, PopularOther(false, 0, i, j)));
}

uint32_t OddsBoard::PlacePayoutOdds(uint32_t type) const {
    const uint32_t f1 = g_FinishOrder[0];
    const uint32_t f2 = g_FinishOrder[1];
    const uint32_t f3 = g_FinishOrder[2];
    // Fewer than 8 runners pay places to the first two only.
    const bool three = g_RunnerCount >= 8;
    uint32_t finisher = kNoRunner;
    uint32_t odds = 0;
    switch (type) {
        case 0:
            finisher = f1;
            odds = PlaceOdds(f1, f2, three ? f3 : kNoRunner);
            break;
        case 1:
            finisher = f2;
            odds = PlaceOdds(f2, f1, three ? f3 : kNoRunner);
            break;
        case 2:
            if (!three) return 0;
            finisher = f3;
            odds = PlaceOdds(f3, f1, f2);
            break;
        default:
            return 0;
    }
    // PlaceOdds would price a finisher without votes as if its pool were 1, so the pool is tested
    // here.
    return GetWinPool(finisher) == 0 ? 0 : Clamp(odds);
}

uint32_t OddsBoard::WidePayoutOdds(uint32_t type) const {
    const uint32_t f1 = g_FinishOrder[0];
    const uint32_t f2 = g_FinishOrder[1];
    const uint32_t f3 = g_FinishOrder[2];
    switch (type) {
        // Types 0, 1 and 2 pair first with second, first with third and second with third; the
        // finisher left over goes last. Argument order matters, since the first runner's pool with
        // the last is the one subtracted.
        case 0: return Clamp(WideOdds(f1, f2, f3));
        case 1: return Clamp(WideOdds(f1, f3, f2));
        case 2: return Clamp(WideOdds(f2, f3, f1));
        default: return 0;
    }
}
