// The yearly distributions of young horses without a screen: in May the breeders keep their foals,
// owners buy foals privately and the sale pool takes its block for the summer sale; in September
// the unowned yearlings of the home areas are bought and placed; in December's run-up the overseas
// yearlings are regrouped into those that stay, the sale pool's and the foreign owners'.
#include <cstdint>
#include <vector>

#include "breeding/breeding_year.h"
#include "breeding/market_view.h"
#include "breeding/sale_core.h"
#include "database/queries/find_queries.h"
#include "database/rules/sire_line_shares.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/owner.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/owner_params.h"
#include "database/entities/ranch.h"
#include "database/entities/sire_line.h"
#include "database/entities/young_horse.h"
#include "framework/app.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"

namespace {

constexpr uint32_t Bit(uint32_t n) { return 1u << n; }

// Young horses by the area of their ranch and their age.
constexpr uint32_t kHomeArea = Bit(31);
constexpr uint32_t kYoungHorseDistributionAmericanArea = Bit(30);
constexpr uint32_t kEuropeanAreas = Bit(29);   // 英国, 愛国, 仏国
constexpr uint32_t kFoals = Bit(26);
constexpr uint32_t kYearlings = Bit(25);
// Owners 0-57 of affiliation 関東 or 関西 without the partner club, and without the player.
constexpr uint32_t kHomeMainOwnersAndPlayer = 0xB0020000u;
constexpr uint32_t kHomeMainOwners = 0xB0060000u;
// Owners of every table by affiliation: 米国; 英国, 愛国 and 仏国.
constexpr uint32_t kAmericanOwners = Bit(27);
constexpr uint32_t kEuropeanOwners = Bit(26);

constexpr uint32_t kYoungHorseDistributionGreyCollector = 13;
constexpr uint32_t kPlayer = kOwnerPlayer;
constexpr uint32_t kUnowned = kOwnerCount;
constexpr uint32_t kAcquisitionHomeBred = 1;
constexpr uint32_t kAcquisitionPrivate = 2;

// The share of an owner's private-purchase places bought as foals in May and as yearlings in
// September, in percent by owner kind.
constexpr uint32_t kMayShare[4] = {0, 50, 67, 100};
constexpr uint32_t kSeptemberShare[4] = {100, 50, 33, 0};
// The sale pool's foals in May; the player's noted foals at most.
constexpr uint32_t kSalePoolFoals = 120;
constexpr uint32_t kPlayerNotedFoals = 20;
// The regrouping: the fastest of each group stay, the next go into the sale pool.
constexpr uint32_t kRegroupStay = 10;
constexpr uint32_t kRegroupToPool = 25;
constexpr uint16_t kStruck = static_cast<uint16_t>(kYoungHorseNone);

// How far down its ranking an owner's picks are shuffled: base + (10 - judgement) x step percent
// of its places.
struct HeadShuffle {
    int32_t base;
    int32_t step;
};
constexpr HeadShuffle kHomeShuffle = {100, 20};
constexpr HeadShuffle kPurchaseShuffle = {200, 40};

uint32_t KindOf(uint32_t owner) { return MinUint(GetOwnerKind(owner), 3); }
bool IsUnowned(uint32_t horse) { return GetYoungHorseOwner(horse) == kUnowned; }
bool YoungHorseDistributionIsGrey(uint32_t horse) { return IsGreyOrWhiteYoungHorse(horse) != 0; }

void Give(uint32_t horse, uint32_t owner, uint32_t acquisition, uint32_t price) {
    SetYoungHorseOwner(horse, owner);
    SetYoungHorseAcquisition(horse, acquisition);
    SetYoungHorsePrice(horse, price);
}

std::vector<uint16_t> FindList(uint32_t flags, FindCallback callback) {
    std::vector<uint16_t> list(kYoungHorseNone + 1);
    list.resize(FindYoungHorses(flags, callback, list.data()));
    return list;
}

std::vector<uint16_t> FindOwnerList(uint32_t flags, FindCallback callback) {
    std::vector<uint16_t> list(kOwnerCount + 1);
    list.resize(FindOwners(flags, callback, list.data()));
    return list;
}

uint32_t Unowned(uint32_t horse) { return IsUnowned(horse) ? 1 : 0; }

// Sorts the ids by their keys, highest first, keeping the order of equal keys; the window is
// answered once after the sort rather than after every merge.
void SortDescending(std::vector<uint16_t>& ids, std::vector<uint32_t>& keys) {
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys.data(), ids.data(), nullptr, static_cast<int32_t>(ids.size()), 0,
                                                  CompareKeys, 0);
    g_App.PumpMessages();
}

// The ranked pick list: the horses that qualify for the owner first, by its liking of them, the
// head of the list shuffled by its judgement (not for the sale pool and the owners above it).
template <typename Qualifies>
void RankForOwner(uint32_t owner, std::vector<uint16_t>& list, uint32_t places, HeadShuffle shuffle,
                  Qualifies qualifies) {
    std::vector<uint32_t> keys(list.size());
    const YoungHorseTaste taste = ReadYoungHorseTaste(owner);
    for (size_t i = 0; i < list.size(); ++i) {
        keys[i] = qualifies(list[i]) ? YoungHorseScoreKeyByTaste(taste, list[i]) + 1 : 0;
    }
    SortDescending(list, keys);
    if (owner >= kOwnerHolding) return;
    const int32_t judgement = static_cast<int32_t>(GetOwnerParam06(owner));
    const int32_t percent = shuffle.base + (10 - judgement) * shuffle.step;
    const uint32_t m = MinUint(static_cast<uint32_t>(list.size()), PercentOf(places, percent > 0 ? percent : 0));
    ShuffleUint16(list.data(), m, m);
}

// ---- May ----

uint32_t IsHomeBreeder(uint32_t owner) {
    return GetOwnerRanch(owner) < kRanchCount && QuotaPartOf(owner, 0) > 0 ? 1 : 0;
}

// Breeders keep foals of their own ranch (owner 13 only the grey and white ones, though a foal he
// leaves still takes one of his places).
void KeepHomeBredFoals(std::vector<uint16_t>& foals) {
    for (uint32_t owner : FindOwnerList(kHomeMainOwners, IsHomeBreeder)) {
        const uint32_t ranch = GetOwnerRanch(owner);
        const uint32_t places = QuotaPartOf(owner, 0);
        auto bredHere = [ranch](uint32_t h) { return GetYoungHorseRanch(h) == ranch; };
        RankForOwner(owner, foals, places, kHomeShuffle, bredHere);
        uint32_t used = 0;
        for (uint32_t i = 0; i < foals.size() && used < places; ++i) {
            const uint32_t h = foals[i];
            if (!IsUnowned(h) || !bredHere(h)) continue;
            ++used;
            if (owner == kYoungHorseDistributionGreyCollector && !YoungHorseDistributionIsGrey(h)) continue;
            Give(h, owner, kAcquisitionHomeBred, 0);
        }
    }
}

uint32_t IsMayBuyer(uint32_t owner) {
    if (owner == kPlayer && !IsAutoAdvanceOn()) return 0;
    return QuotaPartOf(owner, 1) > 0 ? 1 : 0;
}

// The buyers of May: by reputation with the player last, the sale pool right behind the last owner
// of kind 2 or 3.
std::vector<uint16_t> MayBuyers() {
    std::vector<uint16_t> owners = FindOwnerList(kHomeMainOwnersAndPlayer, IsMayBuyer);
    std::vector<uint32_t> keys(owners.size());
    for (size_t i = 0; i < owners.size(); ++i) keys[i] = owners[i] == kPlayer ? 0 : GetOwnerReputation(owners[i]) + 1;
    SortDescending(owners, keys);
    size_t pool = owners.size();
    for (size_t i = owners.size(); i-- > 0;) {
        if (GetOwnerKind(owners[i]) == 2 || GetOwnerKind(owners[i]) == 3) {
            pool = i + 1;
            break;
        }
    }
    owners.insert(owners.begin() + static_cast<std::ptrdiff_t>(pool), static_cast<uint16_t>(kSalePoolOwner));
    return owners;
}

uint32_t MayPlaces(uint32_t owner) {
    if (owner == kSalePoolOwner) return kSalePoolFoals;
    if (owner == kPlayer) {
        const uint32_t noted = FindNotedYoungHorsesNoFilter(kFoals, nullptr);
        return MinUint(SubtractToZero(kPlayerNotedFoals, noted), GetPlayerShare(1));
    }
    return PercentOf(QuotaPartOf(owner, 1), kMayShare[KindOf(owner)]);
}

// The player buys a foal when his money covers it and a year of his costs besides.
bool PlayerBuysFoal(uint32_t h, uint32_t price) {
    const uint64_t needed = static_cast<uint64_t>(price) + EstimatePlayerAnnualCost();
    if (GetPlayerFunds() < needed) return false;
    Give(h, kPlayer, kAcquisitionPrivate, price);
    SetYoungHorseKeptRanch(h, kRanchPlayer);
    AllocYoungNote(h);
    SubPlayerFunds(price);
    AddMonthExpense1(price);
    g_MarketView.refreshStatusPanel();
    return true;
}

void BuyFoalsPrivately(std::vector<uint16_t>& foals) {
    for (uint32_t owner : MayBuyers()) {
        const uint32_t places = MayPlaces(owner);
        if (places == 0) continue;
        RankForOwner(owner, foals, places, kPurchaseShuffle, IsUnowned);
        const uint32_t ranch = owner == kSalePoolOwner ? kRanchCount : GetOwnerRanch(owner);
        uint32_t used = 0;
        for (uint32_t i = 0; i < foals.size() && used < places; ++i) {
            const uint32_t h = foals[i];
            if (!IsUnowned(h) || GetYoungHorseRanch(h) == ranch) continue;
            if (owner == kSalePoolOwner) {
                SetYoungHorseOwner(h, kSalePoolOwner);
                ++used;
                continue;
            }
            const uint32_t price = PriceYoungHorse(h, 1, owner);
            if (owner == kPlayer) {
                if (PlayerBuysFoal(h, price)) ++used;
                continue;
            }
            ++used;
            if (owner == kYoungHorseDistributionGreyCollector && !YoungHorseDistributionIsGrey(h)) continue;
            Give(h, owner, kAcquisitionPrivate, price);
            if (ranch < kRanchCount) SetYoungHorseKeptRanch(h, ranch);
        }
    }
}

// ---- September ----

// Per owner, the yearlings it bought privately the year before, then the young horses it holds and
// the places it keeps for the December sale.
std::vector<uint32_t> g_Counters;

uint32_t Counter(uint32_t owner) { return owner < kOwnerCount ? g_Counters[owner] : 0; }
void Count(uint32_t owner, uint32_t amount) {
    if (owner < kOwnerCount) g_Counters[owner] += amount;
}

// Unowned yearlings pass; an owned one counts for its owner when he bought it privately.
uint32_t UnownedCountingPrivateBuys(uint32_t h) {
    if (IsUnowned(h)) return 1;
    if (GetYoungHorseAcquisition(h) == kAcquisitionPrivate) Count(GetYoungHorseOwner(h), 1);
    return 0;
}
// Unowned yearlings pass; an owned one counts for its owner.
uint32_t UnownedCountingHeld(uint32_t h) {
    if (IsUnowned(h)) return 1;
    Count(GetYoungHorseOwner(h), 1);
    return 0;
}
uint32_t HasPrivatePart(uint32_t owner) { return QuotaPartOf(owner, 1) > 0 ? 1 : 0; }
uint32_t CountingDecemberPart(uint32_t owner) {
    Count(owner, QuotaPartOf(owner, 3));
    return 1;
}

void BuyYearlingsPrivately(std::vector<uint16_t>& yearlings) {
    std::vector<uint16_t> owners = FindOwnerList(kHomeMainOwners, HasPrivatePart);
    std::vector<uint32_t> keys(owners.size());
    for (size_t i = 0; i < owners.size(); ++i) keys[i] = GetOwnerReputation(owners[i]);
    SortDescending(owners, keys);
    for (uint32_t owner : owners) {
        const uint32_t places =
            SubtractToZero(PercentOf(QuotaPartOf(owner, 1), kSeptemberShare[KindOf(owner)]), Counter(owner));
        if (places == 0) continue;
        RankForOwner(owner, yearlings, places, kPurchaseShuffle, IsUnowned);
        const uint32_t ranch = GetOwnerRanch(owner);
        uint32_t used = 0;
        for (uint32_t i = 0; i < yearlings.size() && used < places; ++i) {
            const uint32_t h = yearlings[i];
            if (!IsUnowned(h) || GetYoungHorseRanch(h) == ranch) continue;
            const uint32_t price = PriceYoungHorse(h, 1, owner);
            ++used;
            if (owner == kYoungHorseDistributionGreyCollector && !YoungHorseDistributionIsGrey(h)) continue;
            Give(h, owner, kAcquisitionPrivate, price);
            if (ranch < kRanchCount) SetYoungHorseKeptRanch(h, ranch);
        }
    }
}

// Each yearling nobody bought goes to the owner with the most free places (equal places: each
// later owner of the shuffled list takes over with an even chance); home-bred ones go free.
void PlaceRemainingYearlings() {
    std::fill(g_Counters.begin(), g_Counters.end(), 0);
    const std::vector<uint16_t> yearlings = FindList(kHomeArea | kYearlings, UnownedCountingHeld);
    if (yearlings.empty()) return;
    std::vector<uint16_t> owners = FindOwnerList(kHomeMainOwners, CountingDecemberPart);
    ShuffleUint16(owners.data(), static_cast<uint32_t>(owners.size()), static_cast<uint32_t>(owners.size()));
    for (uint32_t h : yearlings) {
        uint32_t winner = kUnowned;
        uint32_t winnerPlaces = 0;
        for (uint32_t owner : owners) {
            if (owner == kYoungHorseDistributionGreyCollector && !YoungHorseDistributionIsGrey(h)) continue;
            const uint32_t free = SubtractToZero(GetOwnerQuota(owner), Counter(owner));
            if (winner == kUnowned || free > winnerPlaces || (free == winnerPlaces && ChancePercent(50))) {
                winner = owner;
                winnerPlaces = free;
            }
        }
        if (winner == kUnowned) continue;
        const uint32_t ranch = GetOwnerRanch(winner);
        if (ranch < kRanchCount && GetYoungHorseRanch(h) == ranch) {
            Give(h, winner, kAcquisitionHomeBred, 0);
        } else {
            Give(h, winner, kAcquisitionPrivate, PriceYoungHorse(h, 1, winner));
            if (ranch < kRanchCount) SetYoungHorseKeptRanch(h, ranch);
        }
        Count(winner, 1);
    }
}

// ---- Regrouping ----

// The four groups: kept at an American stud ranch or not, colt or filly.
uint32_t RegroupGroup(uint32_t h) {
    return (IsAmericanStudRanch(GetYoungHorseKeptRanch(h)) ? 0 : 2) + (GetYoungHorseSex(h) == 0 ? 0 : 1);
}

// The unowned yearlings of the areas go to random owners of the affiliations at their value;
// without such an owner they stay unowned.
void GiveToForeignOwners(uint32_t areas, uint32_t affiliations) {
    uint16_t owners[kOwnerCount + 1];
    const uint32_t n = FindOwnersNoFilter(affiliations, owners);
    if (n == 0) return;
    for (uint32_t h : FindList(areas | kYearlings, Unowned)) {
        Give(h, owners[RandomBelow(static_cast<uint16_t>(n))], kAcquisitionPrivate, GetYoungHorseValue(h));
    }
}

}  // namespace

void DistributeYoungHorsesMay() {
    RefreshSireLineShares();
    SumOwnerQuotaWeights();
    std::vector<uint16_t> foals = FindList(kHomeArea | kFoals, Unowned);
    KeepHomeBredFoals(foals);
    BuyFoalsPrivately(foals);
    ClearOwnerQuotaTotal();
    ClearSireLineShares();
}

void DistributeYoungHorsesSeptember() {
    RefreshSireLineShares();
    SumOwnerQuotaWeights();
    g_Counters.assign(kOwnerCount, 0);
    std::vector<uint16_t> yearlings = FindList(kHomeArea | kYearlings, UnownedCountingPrivateBuys);
    BuyYearlingsPrivately(yearlings);
    PlaceRemainingYearlings();
    g_Counters.clear();
    ClearOwnerQuotaTotal();
    ClearSireLineShares();
}

void RegroupYoungHorses() {
    std::vector<uint16_t> list = FindList(kYoungHorseDistributionAmericanArea | kEuropeanAreas | kYearlings, nullptr);
    std::vector<uint32_t> speeds(list.size());
    for (size_t i = 0; i < list.size(); ++i) speeds[i] = GetYoungHorseSpeed(list[i]);
    SortDescending(list, speeds);
    uint32_t counts[4] = {};
    for (uint16_t& h : list) {
        if (counts[RegroupGroup(h)]++ < kRegroupStay) h = kStruck;
    }
    ShuffleUint16(list.data(), static_cast<uint32_t>(list.size()), static_cast<uint32_t>(list.size()));
    std::fill(std::begin(counts), std::end(counts), 0);
    for (uint16_t h : list) {
        if (h == kStruck) continue;
        if (counts[RegroupGroup(h)]++ < kRegroupToPool) SetYoungHorseOwner(h, kSalePoolOwner);
    }
    GiveToForeignOwners(kYoungHorseDistributionAmericanArea, kAmericanOwners);
    GiveToForeignOwners(kEuropeanAreas, kEuropeanOwners);
}
