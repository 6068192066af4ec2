// The broodmare sale's market: quotas, offers, bidders, limits, transfers and leftovers.
#include "breeding/broodmare_sale.h"

#include <algorithm>
#include <memory>

#include "breeding/broodmare_sale_floor.h"
#include "breeding/player_taste.h"
#include "breeding/sale_core.h"
#include "breeding/sale_talks.h"
#include "breeding/sales.h"
#include "database/rules/sire_line_shares.h"
#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/owner_params.h"
#include "database/entities/player_params.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"

// Runs the yearly market for mares in two stages. ChooseMaresForComputerOwners flags mares of the
// computer owners in week 38 and leaves at most ten on offer; RunBroodmareSale later holds the
// sale itself. The sale flag links the two: it is set when a mare is put up and cleared when she
// is sold or goes back, and the offer list is built from it. During the sale the tables behind
// g_MareSale hold quotas, kept mares, purchases and prices, while g_SaleState holds the offer and
// the bidders. Both entry points refresh the sire line shares before scoring and clear them at the
// end.
BroodmareSaleTables* g_MareSale = nullptr;

namespace {

constexpr uint32_t MareBit(uint32_t n) { return 1u << n; }

// Broodmares in breeding at the ranches of the home areas.
constexpr uint32_t kHomeMares = MareBit(31);
// Detailed ranches of the home areas named 牧場 or ファーム, not the player's.
constexpr uint32_t kBreedingRanches = MareBit(31) | MareBit(29) | MareBit(19) | MareBit(18) | MareBit(15);
// The main owners of 関東 and 関西; without the player and the partner club.
constexpr uint32_t kHomeOwnersAll = 0xB0000000u;
// The mask above with bits 17 and 18 set as well; the week-38 choice uses this one.
constexpr uint32_t kHomeOwnersOthers = 0xB0060000u;

constexpr uint32_t kMarePlayer = kOwnerPlayer;
constexpr uint32_t kMarePlayerRanch = kRanchPlayer;
// The ranch with this id takes a mare only when her coat colour code is 6 or more, see
// IsBarredFromMare.
constexpr uint32_t kGreyOnlyRanch = 8;
constexpr uint32_t kOldestOffered = 14;
constexpr uint32_t kFeaturedMares = 10;
// The number of mares shared out as quotas. The mares the player keeps come off first, so 20 kept
// leave 780 to divide.
constexpr uint32_t kSaleQuotaPool = 800;
// Owners whose parameter 05 is below this put up nothing in week 38, and their ranches get no
// quota in the sale.
constexpr uint32_t kLeastParticipation = 4;
constexpr uint32_t kMarePlayerParam = 4;

constexpr uint32_t kNoRoomToTakePart = 12127;
constexpr uint32_t kAskBroodmareSale = 12126, kBroodmareSaleDeclined = 12128;

bool MareAuto() { return IsAutoAdvanceOn() != 0; }

// Reads the sire line shares, so it belongs between RefreshSireLineShares and ClearSireLineShares.
int32_t MareLineShare(uint32_t mare) { return static_cast<int32_t>(GetSireLineShare(0, GetBroodmareLine(mare))); }

// An owner's evaluation of a mare as a sort key (below 0 counts as 0).
uint32_t OwnerMareKey(uint32_t owner, uint32_t mare) {
    const int32_t score = EvaluateBroodmare(owner, mare, MareLineShare(mare));
    // Cast directly, a score of -1 would become 4294967295 and put the mare first in a descending
    // sort.
    return score > 0 ? static_cast<uint32_t>(score) : 0;
}

// Orders ids by their keys, stably, highest first unless ascending.
void SortMareIds(uint16_t* ids, std::vector<uint32_t>& keys, bool ascending = false) {
    // The keys move together with the ids, so afterwards keys[i] still belongs to ids[i];
    // AutoBuySaleMares and the price list at the end of the sale rely on that.
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys.data(), ids, nullptr, static_cast<int32_t>(keys.size()),
                                                  ascending ? 1 : 0, CompareKeys, 1);
}
template <typename Key>
void SortMaresBy(uint16_t* ids, uint32_t n, Key key, bool ascending = false) {
    // Each key is worked out once, before the sort starts. The ids may also be ranches, as in
    // CollectMareBidders.
    std::vector<uint32_t> keys(n);
    for (uint32_t i = 0; i < n; ++i) keys[i] = key(ids[i]);
    SortMareIds(ids, keys, ascending);
}

// Returns n when the mare is not in the list.
uint32_t PositionOf(uint32_t mare, const uint16_t* list, uint32_t n) {
    uint32_t i = 0;
    while (i < n && list[i] != mare) ++i;
    return i;
}

bool IsOnOffer(uint32_t mare) { return GetBroodmareSaleFlag(mare) != 0; }
uint32_t OnOfferCallback(uint32_t mare) { return IsOnOffer(mare) ? 1 : 0; }
uint32_t OfferableCallback(uint32_t mare) { return IsOfferableMare(mare) ? 1 : 0; }

std::vector<uint16_t> MaresOfRanch(uint32_t ranch, FindCallback filter) {
    // Room for kBroodmareNone ids and one entry more. The query fills the buffer before resize
    // cuts it to the number found.
    std::vector<uint16_t> ids(kBroodmareNone + 1);
    ids.resize(QueryBroodmares(kHomeMares, filter, ids.data(), ranch));
    return ids;
}

std::vector<uint16_t> MaresOnOffer() {
    std::vector<uint16_t> ids(kBroodmareNone + 1);
    ids.resize(FindBroodmares(kHomeMares, OnOfferCallback, ids.data()));
    return ids;
}

// kSaleRanchWithoutOwner fails this test. The ranch itself is not range-checked, so an unsure id
// has to be compared with kRanchCount first.
bool HasOwner(uint32_t ranch) { return g_MareSale->ownerOfRanch[ranch] < kOwnerCount; }

// A ranch's room for more mares: quota less the mares it keeps, never below 0.
uint32_t QuotaRoom(uint32_t ranch) { return SubtractToZero(g_MareSale->quota[ranch], g_MareSale->mareCount[ranch]); }

void FlagOnOffer(uint32_t mare, uint32_t ranch) {
    SetBroodmareSaleFlag(mare, 1);
    // mareCount holds the mares a ranch keeps, so a mare put up leaves it at once and not only
    // when she is sold.
    if (ranch < kRanchCount) g_MareSale->mareCount[ranch] = SubtractToZero(g_MareSale->mareCount[ranch], 1);
}

void SetSaleOffer(const std::vector<uint16_t>& mares) {
    SaleState& s = g_SaleState;
    // The cap keeps the end mark written below at index kBroodmareNone or lower.
    s.horseCount = static_cast<uint32_t>(std::min<size_t>(mares.size(), kBroodmareNone));
    std::copy(mares.begin(), mares.begin() + s.horseCount, s.horses);
    s.horses[s.horseCount] = static_cast<uint16_t>(kBroodmareNone);
}

// ---- Week 38 ----

bool IsBreedingOwner(uint32_t owner) { return GetOwnerRanch(owner) < kRanchCount; }
uint32_t BreedingOwnerCallback(uint32_t owner) {
    return GetOwnerParam05(owner) >= kLeastParticipation && IsBreedingOwner(owner) ? 1 : 0;
}

// The mares an owner puts up: the best fifth stay; of the rest, by price, those of this year's
// parity, facility A + 1 at most.
void ChooseOwnerOffers(uint32_t owner, uint32_t parity) {
    const uint32_t ranch = GetOwnerRanch(owner);
    std::vector<uint16_t> mares = MaresOfRanch(ranch, OfferableCallback);
    const uint32_t n = static_cast<uint32_t>(mares.size());
    if (n == 0) return;
    SortMaresBy(mares.data(), n, [owner](uint32_t m) { return OwnerMareKey(owner, m); });
    // Rounds down: of 12 mares 2 stay and 10 can be chosen from, while an owner of fewer than five
    // holds none back.
    const uint32_t kept = n * 20 / 100;
    uint16_t* rest = mares.data() + kept;
    const uint32_t restCount = n - kept;
    SortMaresBy(rest, restCount, GetBroodmarePrice);
    const uint32_t most = GetRanchFacilityA(ranch) + 1;
    uint32_t flagged = 0;
    for (uint32_t k = 0; k < restCount && flagged < most; ++k) {
        // Takes alternate places of the price order. With parity 1 and three mares allowed, places
        // 1, 3 and 5 go up; with parity 0 it is 0, 2 and 4.
        if (k % 2 != parity) continue;
        // Sets the flag directly, because FlagOnOffer writes to the sale tables and this week-38
        // step does not take them.
        SetBroodmareSaleFlag(rest[k], 1);
        ++flagged;
    }
}

// ---- The offers of the computer ranches ----

// Puts up to `surplus` of the ranch's mares: the lower half by its scores, shuffled.
uint32_t OfferSurplus(uint32_t ranch, uint32_t surplus, std::vector<uint16_t>& putUp, uint32_t limit) {
    if (surplus == 0) return 0;
    // Mares put up by an earlier call are no longer offerable, so a second pass over the same
    // ranch cannot choose them again.
    std::vector<uint16_t> mares = MaresOfRanch(ranch, OfferableCallback);
    const uint32_t n = static_cast<uint32_t>(mares.size());
    SortMaresBy(mares.data(), n, [](uint32_t m) { return g_MareSale->mareScore[m]; });
    // With an odd number the middle mare belongs to the lower half: of 7, the best 3 are spared
    // and 4 may go.
    uint16_t* half = mares.data() + n / 2;
    const uint32_t halfCount = n - n / 2;
    ShuffleUint16(half, halfCount, halfCount);
    uint32_t taken = 0;
    // Ends when the half runs out, the surplus is met or the shared list reaches its limit, so a
    // ranch may part with fewer mares than its surplus.
    for (uint32_t i = 0; i < halfCount && taken < surplus && putUp.size() < limit; ++i) {
        FlagOnOffer(half[i], ranch);
        putUp.push_back(half[i]);
        ++taken;
    }
    return taken;
}

// ---- The bidders ----

// The catalogue: the mares on offer, younger and dearer first.
std::vector<uint16_t> Catalogue() {
    const SaleState& s = g_SaleState;
    // Sorts a copy. AutoBuySaleMares walks g_SaleState.horses while CollectMareBidders calls this,
    // and reordering the list itself would make that walk skip or repeat mares.
    std::vector<uint16_t> list(s.horses, s.horses + s.horseCount);
    SortMaresBy(list.data(), s.horseCount, MareCatalogueKey);
    return list;
}

void AddBidder(uint32_t ranch) {
    SaleState& s = g_SaleState;
    if (s.bidderCount < kMaxBidders) s.bidders[s.bidderCount++] = static_cast<uint16_t>(ranch);
}

// ---- The leftovers ----

uint32_t g_LeftoverMare = kBroodmareNone;
// Callback for the best-pick search, which passes a ranch alone; the mare comes through
// g_LeftoverMare, set by SellRemainingMares just before.
uint32_t LeftoverRanchScore(uint32_t ranch) {
    const BroodmareSaleTables& t = *g_MareSale;
    if (t.excluded[ranch] != 0 || IsBarredFromMare(g_LeftoverMare, ranch)) return 0;
    // The added 1 ranks a full ranch, which scores 1, above an excluded or barred one, which
    // scores 0.
    return QuotaRoom(ranch) + 1;
}

// A price drawn below a bound; a bound that would be negative counts as 0.
uint32_t DrawBelow(uint32_t from, uint32_t to) {
    // Gives an offset to add to `from`, not a price. The gap is capped at 0xFFFF because the bound
    // is passed as 16 bits.
    return RandomBelow(static_cast<uint16_t>(MinUint(SubtractToZero(to, from), 0xFFFF)));
}

}  // namespace

// ---- Tables -----------------------------------------------------------------------------------------

BroodmareSaleTables& TakeBroodmareSaleTables() {
    FreeBroodmareSaleTables();
    g_MareSale = new BroodmareSaleTables{};
    // A zeroed entry would read as owner 0, which HasOwner accepts, so ranches without owner need
    // this mark.
    std::fill(std::begin(g_MareSale->ownerOfRanch), std::end(g_MareSale->ownerOfRanch), kSaleRanchWithoutOwner);
    return *g_MareSale;
}

// Works with no tables held too, as when TakeBroodmareSaleTables calls it first. The pointer must
// go back to null, since the floor's code tests it.
void FreeBroodmareSaleTables() {
    delete g_MareSale;
    g_MareSale = nullptr;
}

// ---- Prices -------------------------------------------------------------------------------------------

uint32_t GetBroodmarePrice(uint32_t mare) {
    uint32_t price = GetBroodmareValue(mare);
    // The fee counts only for pregnancy state 1 and a valid mate: a value of 1500 with a fee field
    // of 3 makes 1800.
    if (GetBroodmarePregnancy(mare) == 1) {
        const uint32_t mate = GetBroodmareMate(mare);
        if (mate < kStallionNone) price += 100 * GetStallionFeeField(mate);
    }
    return price;
}

uint32_t MareCatalogueKey(uint32_t mare) {
    const uint32_t age = GetBroodmareAge(mare);
    // A mare of 10 at 2000 gets 9 * 2000 = 18000, one of 17 at the same price 4000. From 19 on the
    // key is 0, which also keeps the unsigned subtraction from wrapping.
    return age < 19 ? (19 - age) * GetBroodmarePrice(mare) : 0;
}

uint32_t RanchMareScore(uint32_t ranch, uint32_t mare) {
    if (ranch >= kRanchCount || !HasOwner(ranch)) return MareCatalogueKey(mare);
    return OwnerMareKey(g_MareSale->ownerOfRanch[ranch], mare);
}

bool IsOfferableMare(uint32_t mare) { return GetBroodmareAge(mare) <= kOldestOffered && !IsOnOffer(mare); }

std::vector<uint16_t> ComputerBreedingRanches() {
    std::vector<uint16_t> ranches(kRanchCount + 1);
    ranches.resize(FindRanches(kBreedingRanches, nullptr, ranches.data()));
    return ranches;
}

// ---- Week 38 -------------------------------------------------------------------------------------------

void ChooseMaresForComputerOwners() {
    RefreshSireLineShares();
    // Gives 1 in even years and 0 in odd ones, so the places taken from an owner's price order
    // alternate from year to year.
    const uint32_t parity = (GetYearMod10000() + 1) % 2;
    std::vector<uint16_t> owners(kOwnerCount + 1);
    owners.resize(FindOwners(kHomeOwnersOthers, BreedingOwnerCallback, owners.data()));
    for (uint16_t o : owners) ChooseOwnerOffers(o, parity);
    // The ten best in the catalogue are featured; the others go back.
    std::vector<uint16_t> offered = MaresOnOffer();
    SortMaresBy(offered.data(), static_cast<uint32_t>(offered.size()), MareCatalogueKey);
    for (uint32_t i = 0; i < offered.size(); ++i) {
        const uint32_t m = offered[i];
        if (i < kFeaturedMares) {
            // These mares keep their sale flag. RunBroodmareSale leaves flagged mares out of the
            // ranches' stock and gathers them into its offer.
            SetMareSaleEntry(i, m);
            SetMareSalePrice(i, GetBroodmareValue(m));
        } else {
            SetBroodmareSaleFlag(m, 0);
        }
    }
    ClearSireLineShares();
}

// ---- Week 39 -------------------------------------------------------------------------------------------

void OfferComputerMares(const std::vector<uint16_t>& quotaRanches) {
    BroodmareSaleTables& t = *g_MareSale;
    std::vector<uint16_t> putUp;
    for (uint16_t r : quotaRanches) {
        // Each ranch offers what it holds above its full quota. The high limit lets the list grow
        // past 40, so that the cut below falls at random and not on the last ranches.
        OfferSurplus(r, SubtractToZero(t.mareCount[r], t.quota[r]), putUp, kBroodmareNone);
    }
    if (putUp.size() >= kMostSurplusOffers) {
        ShuffleUint16(putUp.data(), static_cast<uint32_t>(putUp.size()), static_cast<uint32_t>(putUp.size()));
        for (size_t i = kMostSurplusOffers; i < putUp.size(); ++i) {
            const uint32_t m = putUp[i];
            // Undoes FlagOnOffer: the flag goes and the ranch counts her as kept again.
            SetBroodmareSaleFlag(m, 0);
            const uint32_t r = GetBroodmareRanch(m);
            if (r < kRanchCount) ++t.mareCount[r];
        }
        return;
    }
    std::vector<uint16_t> order(quotaRanches);
    ShuffleUint16(order.data(), static_cast<uint32_t>(order.size()), static_cast<uint32_t>(order.size()));
    for (uint16_t r : order) {
        if (putUp.size() >= kMostSurplusOffers) break;
        // This pass measures against 80% of the quota: 47 mares with a quota of 50 gave no surplus
        // before, but now give 47 - 40 = 7. The order is random because the limit of 40 may be
        // reached before each ranch has had a turn.
        OfferSurplus(r, SubtractToZero(t.mareCount[r], PercentOf(t.quota[r], 80)), putUp, kMostSurplusOffers);
    }
}

bool IsBarredFromMare(uint32_t mare, uint32_t ranch) {
    return ranch == GetBroodmareRanch(mare) || (ranch == kGreyOnlyRanch && GetBroodmareCoatColour(mare) < 6);
}

bool HasRoomForMare(uint32_t ranch, uint32_t mare) {
    if (ranch >= kRanchCount || IsBarredFromMare(mare, ranch)) return false;
    return g_MareSale->purchases[ranch] < QuotaRoom(ranch);
}

namespace {
bool IsMareNotOnSale(uint32_t mare) { return mare >= kBroodmareNone || !IsOnOffer(mare); }
bool IsMareTooExpensive(uint32_t mare) { return GetPlayerFunds() < GetBroodmarePrice(mare); }
bool IsPlayerMare(uint32_t mare) { return GetBroodmareRanch(mare) == kMarePlayerRanch; }
}  // namespace

// The first test has to come first: it rejects ids at or above kBroodmareNone before the others
// look the mare up. Funds equal to the price are enough.
bool CanBuySaleMare(uint32_t mare) { return !IsMareNotOnSale(mare) && !IsMareTooExpensive(mare) && !IsPlayerMare(mare); }

bool IsRanchBidding(uint32_t ranch, uint32_t owner, uint32_t mare, uint16_t* catalogue, uint32_t count) {
    const uint32_t room = QuotaRoom(ranch);
    if (room == 0) return false;
    // Mares the ranch is barred from or has no room for get 0, the lowest key. It then bids if the
    // mare is among its first `room` choices: with room for 3, places 0 to 2.
    SortMaresBy(catalogue, count,
                [ranch, owner](uint32_t x) { return HasRoomForMare(ranch, x) ? OwnerMareKey(owner, x) : 0; });
    return PositionOf(mare, catalogue, count) < room;
}

// Integer steps of 12: places 0 to 9 give 5, 10 to 21 give 4, 46 to 57 give 1 and 58 to 80 give 0.
// From 81 on the result is negative.
int32_t ExtraMareBidders(uint32_t position) { return (69 - static_cast<int32_t>(position)) / 12; }

void CollectMareBidders(uint32_t mare) {
    SaleState& s = g_SaleState;
    const BroodmareSaleTables& t = *g_MareSale;
    std::vector<uint16_t> catalogue = Catalogue();
    const uint32_t count = static_cast<uint32_t>(catalogue.size());
    const std::vector<uint16_t> ranches = ComputerBreedingRanches();
    std::vector<uint16_t> bidders;
    for (uint16_t c : ranches) {
        // Only ranches with an owner bid by their own ranking; those without can join in the
        // fill-up below.
        if (t.excluded[c] != 0 || !HasOwner(c) || !HasRoomForMare(c, mare)) continue;
        if (IsRanchBidding(c, t.ownerOfRanch[c], mare, catalogue.data(), count)) bidders.push_back(c);
    }
    if (bidders.size() > kMaxBidders) {
        // With too many bidders, those whose owners have the highest reputation stay.
        SortMaresBy(bidders.data(), static_cast<uint32_t>(bidders.size()),
                    [&t](uint32_t r) { return GetOwnerReputation(t.ownerOfRanch[r]); });
        bidders.resize(kMaxBidders);
    }
    s.bidderCount = 0;
    for (uint16_t b : bidders) AddBidder(b);
    const int32_t wanted = ExtraMareBidders(PositionOf(mare, catalogue.data(), count));
    // `wanted` is the total aimed at, not a number to add: with 3 bidders and 5 wanted, at most
    // two ranches without owner join. The comparison is signed because `wanted` can be negative.
    if (static_cast<int32_t>(s.bidderCount) < wanted) {
        std::vector<uint16_t> shuffled(ranches);
        ShuffleUint16(shuffled.data(), static_cast<uint32_t>(shuffled.size()), static_cast<uint32_t>(shuffled.size()));
        for (uint16_t c : shuffled) {
            if (static_cast<int32_t>(s.bidderCount) >= wanted) break;
            if (HasOwner(c) || t.excluded[c] != 0 || !HasRoomForMare(c, mare)) continue;
            AddBidder(c);
        }
    }
    // Drawn once the list is final, so that bidLimits[i] belongs to bidders[i].
    for (uint32_t i = 0; i < s.bidderCount; ++i) s.bidLimits[i] = ComputeBidPrice(s.bidders[i], mare);
}

uint32_t ComputeBidPrice(uint32_t ranch, uint32_t mare) {
    const uint32_t price = GetBroodmarePrice(mare);
    const bool owned = ranch < kRanchCount && HasOwner(ranch);
    // A ranch with an owner goes to 150-250% of the price, one without to 120-170%, rounded down
    // to hundreds: 1500 at 130% is 1950 and becomes 1900. Each call draws anew, so a limit that
    // must last has to be stored.
    const uint32_t percent = owned ? 150 + RandomBelow(101) : 120 + RandomBelow(51);
    return PercentOf(price, percent) / 100 * 100;
}

// Auctions, automatic purchases and leftovers all end here, so that flag, ranch, counts and money
// change together. With a mare or ranch out of range it returns without changing anything.
void SellSaleMare(uint32_t mare, uint32_t ranch, uint32_t price) {
    if (mare >= kBroodmareNone || ranch >= kRanchCount) return;
    BroodmareSaleTables& t = *g_MareSale;
    const uint32_t paid = RoundSalePrice(price);
    SetBroodmareSaleFlag(mare, 0);
    // Read before the ranch is overwritten, because the payment to the player as seller depends on
    // it.
    const uint32_t seller = GetBroodmareRanch(mare);
    SetBroodmareRanch(mare, ranch);
    // The seller's count stays as it is: a mare on offer was left out when the stock was counted
    // or taken off by FlagOnOffer.
    ++t.mareCount[ranch];
    ++t.purchases[ranch];
    SetBroodmareYearsAtRanch(mare, 0);
    // Indexed by mare, so it does not suffer when the offer list is reordered later.
    t.pricePaid[mare] = paid;
    if (ranch == kMarePlayerRanch) {
        AddMonthExpense2(paid);
        SubPlayerFunds(paid);
        if (!MareAuto()) {
            LearnPlayerMareSpeedTaste(mare, 1);
            LearnPlayerMareTaste(mare, -1);
            LearnPlayerMareCoatTaste(mare);
        }
        g_SaleState.playerPlaces = SubtractToZero(g_SaleState.playerPlaces, 1);
    }
    if (seller == kMarePlayerRanch) {
        AddMonthIncome2(paid);
        AddPlayerFunds(paid);
    }
}

void SellRemainingMares() {
    SaleState& s = g_SaleState;
    const BroodmareSaleTables& t = *g_MareSale;
    std::vector<uint16_t> ranches = ComputerBreedingRanches();
    // Shuffled because the earlier ranches get first choice of what is left.
    ShuffleUint16(ranches.data(), static_cast<uint32_t>(ranches.size()), static_cast<uint32_t>(ranches.size()));
    for (uint16_t r : ranches) {
        if (t.excluded[r] != 0) continue;
        uint32_t room = SubtractToZero(QuotaRoom(r), t.purchases[r]);
        if (room == 0) continue;
        // Reorders the shared offer list for each ranch, so the loop below meets its favourites
        // first.
        SortMaresBy(s.horses, s.horseCount, [r](uint32_t m) { return RanchMareScore(r, m); });
        for (uint32_t i = 0; i < s.horseCount && room > 0; ++i) {
            const uint32_t m = s.horses[i];
            // Mares sold to an earlier ranch stay in the list and are known by their cleared flag.
            if (!IsOnOffer(m) || IsBarredFromMare(m, r)) continue;
            const uint32_t d = ComputeBidPrice(r, m);
            const uint32_t p = GetBroodmarePrice(m);
            // With p 1000 and d 2000, b is 1800: in 30% of cases she costs 1800 to 1999, otherwise
            // 1000 to 1799, before SellSaleMare rounds the sum.
            const uint32_t b = MaxUint(p, PercentOf(d, 90));
            const uint32_t price = ChancePercent(30) ? MaxUint(p, b + DrawBelow(b, d)) : p + DrawBelow(p, b);
            SellSaleMare(m, r, price);
            --room;
        }
    }
    for (uint32_t i = 0; i < s.horseCount; ++i) {
        const uint32_t m = s.horses[i];
        if (!IsOnOffer(m)) continue;
        g_LeftoverMare = m;
        // The result arrives in g_BestRanch. Each sale raises the buyer's mareCount and so lowers
        // its score, which lets the next mare go elsewhere.
        FindRanches(kBreedingRanches | kFindBestPick, LeftoverRanchScore, nullptr);
        g_LeftoverMare = kBroodmareNone;
        if (g_BestRanch < kRanchCount) {
            SellSaleMare(m, g_BestRanch, GetBroodmarePrice(m));
        } else {
            // No ranch takes her: she stays where she is, no longer on offer.
            SetBroodmareSaleFlag(m, 0);
        }
    }
}

std::vector<uint16_t> AutoChooseMaresToSell(const std::vector<uint16_t>& offerable, uint32_t cap, uint32_t owned) {
    std::vector<uint16_t> chosen;
    if (offerable.empty()) return chosen;
    // Sells no more than the planned purchases need beyond the free places: with 3 to buy and 19
    // of 20 places taken, at most 2 mares go up.
    const uint32_t n = MinUint(static_cast<uint32_t>(offerable.size()),
                               SubtractToZero(GetPlayerAutoBuyCount(1), SubtractToZero(cap, owned)));
    if (n == 0) return chosen;
    std::vector<uint16_t> order(offerable);
    // Ascending, so the mares he values least come first.
    SortMaresBy(order.data(), static_cast<uint32_t>(order.size()), [](uint32_t m) { return OwnerMareKey(kMarePlayer, m); },
                true);
    for (uint16_t m : order) {
        if (chosen.size() >= n) break;
        if (GetBroodmareProduceGrade(m) == 0 && IsBroodmareToOwnerTaste(kMarePlayer, m, MareLineShare(m))) {
            chosen.push_back(m);
        }
    }
    return chosen;
}

void AutoBuySaleMares() {
    SaleState& s = g_SaleState;
    uint32_t n = MinUint(GetPlayerAutoBuyCount(1), s.playerPlaces);
    if (n == 0) return;
    // Each purchase below must leave at least this much in his funds.
    const uint32_t reserve = EstimatePlayerAnnualCost();
    std::vector<uint32_t> keys(s.horseCount);
    for (uint32_t i = 0; i < s.horseCount; ++i) {
        const uint32_t m = s.horses[i];
        keys[i] = CanBuySaleMare(m) ? OwnerMareKey(kMarePlayer, m) : 0;
    }
    SortMareIds(s.horses, keys);
    for (uint32_t i = 0; i < s.horseCount && n > 0; ++i) {
        const uint32_t m = s.horses[i];
        // Tested again because earlier purchases have lowered the funds since the keys were made.
        if (keys[i] == 0 || !CanBuySaleMare(m)) continue;
        CollectMareBidders(m);
        const uint64_t funds = GetPlayerFunds();
        if (s.bidderCount == 0) {
            const uint32_t price = GetBroodmarePrice(m);
            // Added in 64 bits so that the sum cannot wrap. A mare he cannot afford stays on offer
            // for SellRemainingMares.
            if (funds >= static_cast<uint64_t>(reserve) + price) SellSaleMare(m, kMarePlayerRanch, price);
        } else {
            const uint32_t top = HighestBidIndex();
            const uint32_t over = NextAskingPrice(s.bidLimits[top]);
            // No bidding is played out: he pays one step above the highest limit, or the ranch
            // with that limit gets her at it.
            if (funds >= static_cast<uint64_t>(reserve) + over) {
                SellSaleMare(m, kMarePlayerRanch, over);
            } else {
                SellSaleMare(m, s.bidders[top], s.bidLimits[top]);
            }
        }
        // Counts mares tried, not mares bought, so a lost one uses up a turn too.
        --n;
    }
}

// The order of steps matters. The player's mares are flagged before the stock is counted, quotas
// come before the computer offers, and the offer list is gathered after both. The tables must last
// until the prices are stored.
void RunBroodmareSale() {
    SaleState& s = g_SaleState;
    StartSale(kSaleBroodmare);
    RefreshSireLineShares();
    const bool automatic = MareAuto();
    // The player's mares, those he may put up, and his room.
    std::vector<uint16_t> own(kBroodmareNone + 1);
    own.resize(FindBroodmaresOfRanchNoFilter(0, own.data(), kMarePlayerRanch));
    std::vector<uint16_t> offerable;
    for (uint16_t m : own) {
        if (IsOfferableMare(m)) offerable.push_back(m);
    }
    const uint32_t a = static_cast<uint32_t>(own.size());
    const uint32_t cap = GetPlayerBroodmareCapacity();
    // The places he would have if all offerable mares left: 20 owned of 20 with 3 offerable gives
    // 3, so a full ranch can still take part.
    const uint32_t room = SubtractToZero(cap, a - static_cast<uint32_t>(offerable.size()));

    bool takePart = false;
    if (room == 0) {
        if (!automatic) GetDialogue().Say(CurrentSecretarySpeaker(), kNoRoomToTakePart);
    } else if (automatic) {
        takePart = AutoDecideBroodmareSale() != 0;
    } else {
        takePart = AskToTakePartInSale(kAskBroodmareSale, kBroodmareSaleDeclined);
    }
    std::vector<uint16_t> putUp;
    if (takePart) {
        if (automatic) {
            putUp = AutoChooseMaresToSell(offerable, cap, a);
            // With nothing put up and no free place he could neither sell nor buy.
            takePart = !(putUp.empty() && a == cap);
        } else {
            takePart = ChooseMaresToSell(offerable, cap, a, putUp);
            if (takePart) {
                s.trainer = static_cast<uint16_t>(ChooseSaleTrainer());
                SetSaleTrainerForm(s.trainer);
            }
        }
        if (!takePart) putUp.clear();
    }
    for (uint16_t m : putUp) {
        SetBroodmareSaleFlag(m, 1);
        if (!automatic) LearnPlayerMareSpeedTaste(m, 0);
    }
    // Counts the mares put up as gone: capacity 20 with 19 owned and 2 put up gives 3 places.
    s.playerPlaces = SubtractToZero(cap, a - static_cast<uint32_t>(putUp.size()));
    s.auctionHeld = 0;

    BroodmareSaleTables& t = TakeBroodmareSaleTables();
    std::vector<uint16_t> owners(kOwnerCount + 1);
    owners.resize(FindOwners(kHomeOwnersAll, nullptr, owners.data()));
    for (uint16_t o : owners) {
        const uint32_t r = GetOwnerRanch(o);
        if (r >= kRanchCount) continue;
        t.ownerOfRanch[r] = o;
        // An excluded ranch keeps its owner in the table but gets no quota, does not bid and takes
        // no leftovers.
        if (GetOwnerParam05(o) < kLeastParticipation) t.excluded[r] = 1;
    }
    std::vector<uint16_t> stock(kBroodmareNone + 1);
    stock.resize(FindBroodmares(kHomeMares, nullptr, stock.data()));
    for (uint16_t m : stock) {
        if (IsOnOffer(m)) continue;
        const uint32_t r = GetBroodmareRanch(m);
        if (r >= kRanchCount) continue;
        ++t.mareCount[r];
        t.mareScore[m] = RanchMareScore(r, m);
    }
    const std::vector<uint16_t> ranches = ComputerBreedingRanches();
    uint32_t total = 0;
    // Excluded ranches are part of the total, so their share of the pool is not spread over the
    // others.
    for (uint16_t r : ranches) total += FacilityWeight(GetRanchFacilityA(r));
    const uint32_t pool = SubtractToZero(kSaleQuotaPool, a - static_cast<uint32_t>(putUp.size()));
    std::vector<uint16_t> quotaRanches;
    for (uint16_t r : ranches) {
        if (t.excluded[r] != 0) continue;
        // A weight of 2 in a total of 60 with a pool of 780 gives 26 mares.
        t.quota[r] = MulDivOrZero(pool, FacilityWeight(GetRanchFacilityA(r)), total);
        quotaRanches.push_back(r);
    }
    OfferComputerMares(quotaRanches);
    std::fill(std::begin(t.mareScore), std::end(t.mareScore), 0u);

    SetSaleOffer(MaresOnOffer());
    std::fill(std::begin(t.purchases), std::end(t.purchases), 0u);
    for (uint32_t i = 0; i < kFeaturedMares; ++i) {
        SetMareSaleEntry(i, kBroodmareNone);
        SetMareSalePrice(i, 0);
    }
    if (takePart) {
        if (automatic) {
            AutoBuySaleMares();
        } else {
            RunBroodmareAuctions();
        }
    }
    // Runs whether or not the player takes part; afterwards no mare of the offer list is still
    // flagged.
    SellRemainingMares();
    if (!automatic) {
        // If he could not have had a place, the parameter stays as it is. Otherwise three mares
        // bought add 6, taking part without buying costs 1 and staying away 2.
        if (room != 0) {
            const uint32_t k = t.purchases[kMarePlayerRanch];
            if (!takePart) {
                SubPlayerParam(kMarePlayerParam, 2);
            } else if (k > 0) {
                AddPlayerParam(kMarePlayerParam, 2 * k);
            } else {
                SubPlayerParam(kMarePlayerParam, 1);
            }
        }
        // Reads the prices paid, so it must come before the tables are freed.
        if (!putUp.empty()) ShowMaresPutUp(putUp);
    }
    // The dearest ten of the sale are kept.
    std::vector<uint32_t> prices(s.horseCount);
    // Unsold mares have price 0 and sort to the end.
    for (uint32_t i = 0; i < s.horseCount; ++i) prices[i] = MinUint(kMareSalePriceCap, t.pricePaid[s.horses[i]]);
    SortMareIds(s.horses, prices);
    for (uint32_t i = 0; i < kFeaturedMares && i < s.horseCount; ++i) {
        SetMareSaleEntry(i, s.horses[i]);
        SetMareSalePrice(i, prices[i]);
    }
    FreeBroodmareSaleTables();
    ClearSireLineShares();
}
