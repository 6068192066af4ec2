// The rules every horse sale shares: the sale state, asking prices, bidders and their limits,
// transfers and the trainer's appraisal.
#include "breeding/sale_core.h"

#include <algorithm>
#include <vector>

#include "database/entities/broodmare.h"
#include "database/queries/find_queries.h"
#include "database/rules/sire_line_shares.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "framework/app.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "framework/text_format.h"

SaleState g_SaleState;

namespace {

constexpr uint32_t SaleCoreBit(uint32_t n) { return 1u << n; }

// Owners 0-57 of affiliation 関東 or 関西, without the player and the partner club.
constexpr uint32_t kSaleCoreHomeMainOwners = 0xB0060000u;
// Detailed ranches of the home areas named 牧場 or ファーム, not the player's: the ranches a
// sold young horse may be placed at (the facility levels are added per buyer).
constexpr uint32_t kPlacementRanches = SaleCoreBit(31) | SaleCoreBit(29) | SaleCoreBit(19) | SaleCoreBit(18) | SaleCoreBit(15) | kFindBestPick;
// The facility-level bit of level 0; level k is the bit k below it.
constexpr uint32_t kFacilityLevel0Bit = 24;

constexpr uint32_t kSaleCoreGreyCollector = 13;
constexpr uint32_t kSaleCoreAcquisitionPrivate = 2;
constexpr uint32_t kNoTrainer = kTrainerCount;
constexpr uint32_t kSalePlayerOwner = kOwnerPlayer;

// How many young horses a ranch keeps for one placement, by its facility level.
constexpr uint32_t kRanchDivisor[4] = {1, 3, 5, 7};
// The facility levels of the ranches an owner of each kind places its young horses at.
struct LevelRange {
    uint32_t first, last;
};
constexpr LevelRange kPlacementLevels[4] = {{0, 1}, {0, 2}, {1, 3}, {2, 3}};
// The appraisal in percent: rows by the trainer's judgement, columns by the horse's value.
constexpr uint32_t kAppraisal[4][5] = {
    {100, 100, 100, 100, 100},
    {96, 98, 100, 102, 104},
    {92, 96, 100, 104, 108},
    {90, 95, 100, 105, 110},
};

uint32_t SaleCoreKindOf(uint32_t owner) { return MinUint(GetOwnerKind(owner), 3); }
bool SaleCoreIsGrey(uint32_t horse) { return IsGreyOrWhiteYoungHorse(horse) != 0; }
bool IsColt(uint32_t horse) { return GetYoungHorseSex(horse) == 0; }
bool IsFilly(uint32_t horse) { return GetYoungHorseSex(horse) == 1; }

// Sorts the ids by their keys (the keys move with them), stably: highest first unless ascending.
// Stable, so the order of the pumped merge sort; the window is answered once after the sort rather
// than after every merge (an owner's wish sorts every horse of the sale).
void SortByKeys(uint16_t* ids, uint32_t* keys, uint32_t count, bool ascending) {
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys, ids, nullptr, static_cast<int32_t>(count), ascending ? 1 : 0,
                                                  CompareKeys, 0);
    g_App.PumpMessages();
}

template <typename Key>
void SortBy(std::vector<uint16_t>& ids, bool ascending, Key key) {
    std::vector<uint32_t> keys(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) keys[i] = key(ids[i]);
    SortByKeys(ids.data(), keys.data(), static_cast<uint32_t>(ids.size()), ascending);
}

// ---- The special bidders ----

// What the conditions read: the horses on sale by value (highest first) and their number.
struct SaleView {
    const uint16_t* byValue;
    uint32_t count;
    uint32_t Place(uint32_t horse, SaleListFilter filter = nullptr) const {
        return FindPosition(horse, byValue, count, filter);
    }
};

// The place of a horse when the whole sale list is ordered by sale factor, smallest first.
uint32_t PlaceBySaleFactor(uint32_t horse) {
    std::vector<uint16_t> list(g_SaleState.horses, g_SaleState.horses + g_SaleState.horseCount);
    SortBy(list, true, GetYoungHorseSaleFactor);
    return FindPosition(horse, list.data(), static_cast<uint32_t>(list.size()), nullptr);
}

bool GreyOrWhite(uint32_t h, const SaleView&) { return SaleCoreIsGrey(h); }
bool DarkColt(uint32_t h, const SaleView& v) {
    const uint32_t coat = GetYoungHorseCoatColour(h);
    return IsColt(h) && (coat == 1 || coat == 4 || coat == 5) && v.Place(h, IsColt) < 5;
}
bool ChestnutFilly(uint32_t h, const SaleView& v) {
    const uint32_t coat = GetYoungHorseCoatColour(h);
    return IsFilly(h) && (coat == 2 || coat == 3) && v.Place(h, IsFilly) < 5;
}
bool AmongFirstFive(uint32_t h, const SaleView& v) { return v.Place(h) < 5; }
bool CheapSireFastHorse(uint32_t h, const SaleView&) {
    return GetStallionStudFee(GetYoungHorseSire(h)) <= 300 && GetYoungHorseValue(h) <= 2500 &&
           GetYoungHorseSpeed(h) >= 60;
}
bool ThirdsZero(uint32_t h, const SaleView& v) { return h % 3 == 0 && v.Place(h) < 10; }
bool ThirdsOne(uint32_t h, const SaleView& v) { return h % 3 == 1 && v.Place(h) < 10; }
// Among the 11th to the 50th most valuable, the fastest two or the slowest five of them.
bool MiddleRankExtremes(uint32_t h, const SaleView& v) {
    if (v.count < 11) return false;
    const uint32_t end = MinUint(50, v.count);
    const uint32_t place = v.Place(h);
    if (place < 10 || place >= end) return false;
    std::vector<uint16_t> middle(v.byValue + 10, v.byValue + end);
    SortBy(middle, false, GetYoungHorseSpeed);
    const uint32_t bySpeed = FindPosition(h, middle.data(), static_cast<uint32_t>(middle.size()), nullptr);
    return bySpeed <= 1 || bySpeed + 5 >= middle.size();
}
bool DamOfNote(uint32_t h, const SaleView&) {
    const uint32_t dam = GetYoungHorseDam(h);
    const uint32_t value = GetYoungHorseValue(h);
    return (GetBroodmareMajorWins(dam) > 0 || GetBroodmareProduceGrade(dam) == 3) && value >= kManPerOku / 2 && value <= kManPerOku;
}
bool ValuableAndSound(uint32_t h, const SaleView& v) { return v.Place(h) < 10 && PlaceBySaleFactor(h) < 5; }
bool QuartersZeroOne(uint32_t h, const SaleView& v) {
    return h % 4 <= 1 && v.Place(h) < 20 && PlaceBySaleFactor(h) < 10;
}
bool QuartersTwo(uint32_t h, const SaleView& v) { return h % 4 == 2 && v.Place(h) < 20 && PlaceBySaleFactor(h) < 10; }
bool QuartersThree(uint32_t h, const SaleView& v) {
    return h % 4 == 3 && v.Place(h) < 20 && PlaceBySaleFactor(h) < 10;
}

struct SpecialBidder {
    uint16_t owner;
    bool (*condition)(uint32_t horse, const SaleView& view);
};
constexpr uint32_t kSpecialBidders = 8;
constexpr SpecialBidder kSummerBidders[kSpecialBidders] = {
    {13, GreyOrWhite}, {23, DarkColt},   {7, ChestnutFilly}, {28, AmongFirstFive},
    {8, CheapSireFastHorse}, {21, ThirdsZero}, {22, ThirdsOne}, {11, MiddleRankExtremes},
};
constexpr SpecialBidder kDecemberBidders[kSpecialBidders] = {
    {35, DamOfNote},     {30, ValuableAndSound}, {0, QuartersZeroOne}, {2, QuartersTwo},
    {4, QuartersThree},  {23, DarkColt},         {7, ChestnutFilly},   {11, MiddleRankExtremes},
};

// The special bidders of the running sale; none in the broodmare sale.
const SpecialBidder* SpecialBidders() {
    if (g_SaleState.saleKind == kSaleSummer) return kSummerBidders;
    if (g_SaleState.saleKind == kSaleDecember) return kDecemberBidders;
    return nullptr;
}

// The bidding order of a bidder who is not special: first by how high the horse stands in its
// ranking (weighed by its kind), then by kind, then by reputation.
uint32_t BidderOrderKey(uint32_t owner) {
    const uint32_t kind = SaleCoreKindOf(owner);
    const int64_t place = 511 - static_cast<int64_t>(g_SaleState.preferencePosition[owner]) * (4 - kind);
    const uint32_t top = place > 0 ? static_cast<uint32_t>(place) : 0;
    return top << 23 | kind << 21 | (GetOwnerReputation(owner) / 1024 & 0x1FFFFF);
}

// ---- Ranch placement ----

uint32_t g_PlacedFrom = kRanchCount;   // the ranch a young horse is placed away from

// Emptier ranches score higher, their facilities counting.
uint32_t PlacementScore(uint32_t ranch) {
    if (ranch == g_PlacedFrom) return 0;
    const uint32_t level = MinUint(GetRanchFacilityA(ranch), 3);
    return 0xFFFFFFFFu - g_SaleState.ranchCounts[ranch] / kRanchDivisor[level];
}

// The ranch of the home areas that takes a young horse bought by an owner without a ranch; the
// none ranch when no ranch fits.
uint32_t FindPlacementRanch(uint32_t buyer, uint32_t keptAt) {
    const LevelRange levels = kPlacementLevels[SaleCoreKindOf(buyer)];
    uint32_t flags = kPlacementRanches;
    for (uint32_t level = levels.first; level <= levels.last; ++level) flags |= SaleCoreBit(kFacilityLevel0Bit - level);
    g_PlacedFrom = keptAt;
    FindRanches(flags, PlacementScore, nullptr);
    g_PlacedFrom = kRanchCount;
    return g_BestRanch;
}

void PlaceAt(uint32_t horse, uint32_t ranch) {
    SetYoungHorseKeptRanch(horse, ranch);
    ++g_SaleState.ranchCounts[ranch];
}

}  // namespace

// ---- The sale state ------------------------------------------------------------------------------------

void StartSale(uint32_t kind) {
    SaleState& s = g_SaleState;
    s = SaleState{};
    std::fill(std::begin(s.consultedBidder), std::end(s.consultedBidder), kNoConsultedBidder);
    std::fill(std::begin(s.bidders), std::end(s.bidders), static_cast<uint16_t>(kOwnerCount));
    s.horses[0] = static_cast<uint16_t>(kYoungHorseNone);
    s.trainer = static_cast<uint16_t>(kNoTrainer);
    s.saleKind = kind;
}

void ListHorseOnSale(uint32_t horse) {
    SaleState& s = g_SaleState;
    if (horse >= kYoungHorseNone || s.horseCount >= kYoungHorseNone) return;
    s.horses[s.horseCount++] = static_cast<uint16_t>(horse);
    s.horses[s.horseCount] = static_cast<uint16_t>(kYoungHorseNone);
}

uint32_t QuotaPartOf(uint32_t owner, uint32_t part) {
    return owner == kSalePlayerOwner ? GetPlayerShare(part) : GetOwnerQuotaShare(owner, part);
}

uint32_t SaleQuotaPart(uint32_t owner) { return QuotaPartOf(owner, g_SaleState.saleKind == kSaleSummer ? 2 : 3); }


uint32_t YoungHorseScoreKeyByTaste(const YoungHorseTaste& taste, uint32_t horse) {
    const int32_t share = static_cast<int32_t>(GetSireLineShare(0, GetYoungHorseSireLine(horse)));
    const int32_t score = EvaluateYoungHorseByTaste(taste, horse, share);
    return score > 0 ? static_cast<uint32_t>(score) : 0;
}

// ---- Prices --------------------------------------------------------------------------------------------

uint32_t AuctioneerSpeaker() { return g_SaleState.saleKind == kSaleDecember ? 972 : 971; }

uint32_t NextAskingPrice(uint32_t p) {
    struct Step {
        uint32_t below, step;
    };
    static constexpr Step kSteps[] = {{5000, 500}, {10000, 1000}, {20000, 2000}, {50000, 5000}};
    if (p < 1000) return p + 100;
    for (const Step& s : kSteps) {
        if (p < s.below) return (p + s.step + 1) / s.step * s.step;
    }
    return (p + kManPerOku + 1) / kManPerOku * kManPerOku;
}

uint32_t RoundSalePrice(uint32_t price) { return MaxUint(100, price / 100 * 100); }

// ---- Bidders -------------------------------------------------------------------------------------------

uint32_t FindPosition(uint32_t horse, const uint16_t* list, uint32_t count, SaleListFilter filter) {
    uint32_t passed = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (list[i] == horse) return passed;
        if (filter == nullptr || filter(list[i])) ++passed;
    }
    return passed;
}

int32_t SpecialBidderIndex(uint32_t owner) {
    const SpecialBidder* table = SpecialBidders();
    if (table == nullptr) return -1;
    for (uint32_t i = 0; i < kSpecialBidders; ++i) {
        if (table[i].owner == owner) return static_cast<int32_t>(i);
    }
    return -1;
}

bool IsBidderEligible(uint32_t owner, uint32_t horse) {
    if (owner >= kOwnerCount) return false;
    if (g_SaleState.saleKind == kSaleSummer) {
        if (owner == kSaleCoreGreyCollector && !SaleCoreIsGrey(horse)) return false;
        const uint32_t ranch = GetOwnerRanch(owner);
        if (ranch < kRanchCount && ranch == GetYoungHorseRanch(horse)) return false;
    }
    return g_SaleState.purchases[owner] < SaleQuotaPart(owner);
}

bool WantsSaleHorse(uint32_t owner, uint32_t horse, uint16_t* list, uint32_t count) {
    std::vector<uint32_t> keys(count);
    const YoungHorseTaste taste = ReadYoungHorseTaste(owner);
    for (uint32_t i = 0; i < count; ++i) keys[i] = YoungHorseScoreKeyByTaste(taste, list[i]);
    SortByKeys(list, keys.data(), count, false);
    const uint32_t place = FindPosition(horse, list, count, nullptr);
    const int32_t reach = 80 - 20 * static_cast<int32_t>(SaleCoreKindOf(owner));
    if (static_cast<int64_t>(place) >= reach) return false;
    g_SaleState.preferencePosition[owner] = place + 1;
    return true;
}

uint32_t BidLimit(uint32_t owner, uint32_t horse, uint32_t position) {
    const uint32_t value = GetYoungHorseValue(horse);
    const uint32_t kind = SaleCoreKindOf(owner);
    const int64_t weight = 120 - 30 * static_cast<int64_t>(kind) - static_cast<int64_t>(position);
    const uint32_t m = MulDiv(weight > 0 ? static_cast<uint32_t>(weight) : 0, value, (15 - 3 * kind) * (5 - kind));
    return MaxUint(value, GetYoungHorseAge(horse) == 0 ? PercentOf(m, 80) : m);
}

void ComputeBidders(uint32_t horse) {
    SaleState& s = g_SaleState;
    std::vector<uint16_t> byValue(s.horses, s.horses + s.horseCount);
    SortBy(byValue, false, GetYoungHorseValue);
    const SaleView view{byValue.data(), static_cast<uint32_t>(byValue.size())};
    s.bidderCount = 0;
    uint32_t count = 0;
    bool special = false;
    if (const SpecialBidder* table = SpecialBidders()) {
        for (uint32_t i = 0; i < kSpecialBidders && !special; ++i) {
            const uint32_t owner = table[i].owner;
            // An owner who has left the world leaves its place empty, and an empty place bids for
            // nothing.
            if (IsOwnerSlotEmpty(owner)) continue;
            if (!IsBidderEligible(owner, horse) || !table[i].condition(horse, view)) continue;
            s.bidders[count++] = static_cast<uint16_t>(owner);
            s.preferencePosition[owner] = 1;
            special = true;
        }
    }
    uint16_t owners[kOwnerCount + 1];
    const uint32_t n = FindOwnersNoFilter(kSaleCoreHomeMainOwners, owners);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t owner = owners[i];
        if (SpecialBidderIndex(owner) >= 0) continue;
        if (IsBidderEligible(owner, horse) && WantsSaleHorse(owner, horse, byValue.data(), view.count))
            s.bidders[count++] = static_cast<uint16_t>(owner);
    }
    if (count == 0) return;
    uint32_t keys[kOwnerCount + 1];
    for (uint32_t i = 0; i < count; ++i) keys[i] = special && i == 0 ? 0xFFFFFFFFu : BidderOrderKey(s.bidders[i]);
    SortByKeys(s.bidders, keys, count, false);
    s.bidderCount = MinUint(count, kMaxBidders);
    for (uint32_t i = 0; i < s.bidderCount; ++i) {
        const uint32_t owner = s.bidders[i];
        s.bidLimits[i] = BidLimit(owner, horse, s.preferencePosition[owner]);
    }
    if (special) s.bidLimits[0] = PercentOf(s.bidLimits[0], 120);
}

// ---- Transfers -----------------------------------------------------------------------------------------

void SellYoungHorseTo(uint32_t horse, uint32_t buyer, uint32_t price, uint32_t acquisition) {
    // A sale always has a buyer; an id outside the owners would leave the horse owned by nobody
    // the tables know.
    if (horse >= kYoungHorseNone || buyer >= kOwnerCount) return;
    SaleState& s = g_SaleState;
    price = RoundSalePrice(price);
    SetYoungHorseOwner(horse, buyer);
    const uint32_t ranch = GetOwnerRanch(buyer);
    const uint32_t keptAt = GetYoungHorseKeptRanch(horse);
    if (ranch < kRanchCount) {
        PlaceAt(horse, ranch);
    } else if (keptAt == kRanchPlayer || !IsDomesticDetailedRanch(keptAt)) {
        const uint32_t placed = FindPlacementRanch(buyer, keptAt);
        if (placed < kRanchCount) PlaceAt(horse, placed);
    }
    SetYoungHorsePrice(horse, price);
    SetYoungHorseAcquisition(horse, acquisition);
    ++s.purchases[buyer];
    if (buyer == kSalePlayerOwner) {
        AddMonthExpense1(price);
        SubPlayerFunds(price);
        AllocYoungNote(horse);
        s.playerPlaces = SubtractToZero(s.playerPlaces, 1);
    }
    if (GetYoungHorseRanch(horse) == kRanchPlayer) {
        AddMonthIncome1(price);
        AddPlayerFunds(price);
    }
}

void SellToPrivateBuyer(uint32_t horse) {
    if (horse >= kYoungHorseNone) return;
    const uint32_t price = RoundSalePrice(MaxUint(MulDiv(PriceYoungHorse(horse, 0, kSalePlayerOwner), 2, 3), 100));
    uint32_t buyer = kOwnerCount;
    uint32_t ranch = kRanchCount;
    ChooseYoungHorseBuyer(horse, &buyer, &ranch);
    // Nobody wants it: the horse stays unowned and brings nothing.
    if (buyer >= kOwnerCount) return;
    SetYoungHorseOwner(horse, buyer);
    SetYoungHorsePrice(horse, price);
    SetYoungHorseAcquisition(horse, kSaleCoreAcquisitionPrivate);
    SetYoungHorseKeptRanch(horse, ranch);
    AddMonthIncome1(price);
    AddPlayerFunds(price);
}

// ---- The player ----------------------------------------------------------------------------------------

bool IsDecemberSaleBuyable(uint32_t horse) {
    return GetYoungHorseOwner(horse) == kOwnerCount && GetYoungHorseValue(horse) <= GetPlayerFunds();
}

bool IsSummerSaleBuyable(uint32_t horse) {
    return IsDecemberSaleBuyable(horse) && GetYoungHorseRanch(horse) != kRanchPlayer;
}

// ---- Appraisal -----------------------------------------------------------------------------------------

uint32_t ScaleSalePrice(uint32_t trainer, uint32_t amount, uint32_t value) {
    // Without a trainer nobody judges well: the lowest row.
    const uint32_t grade = trainer < kTrainerCount ? GetTrainerJudgement2Grade(trainer) : 0;
    const uint32_t row = grade == 5 ? 0 : grade == 4 ? 1 : grade == 3 ? 2 : 3;
    const uint32_t column = MinUint(value / (kManPerOku / 4), 4);   // by quarters of one 億
    return PercentOf(amount, kAppraisal[row][column]);
}

uint32_t AppraiseSaleHorse(uint32_t horse) {
    return ScaleSalePrice(g_SaleState.trainer, GetYoungHorseSpeed(horse), GetYoungHorseValue(horse));
}

bool IsMisjudgedByManager(uint32_t id, uint32_t grade) {
    if (grade <= 2) return id % 2 == 0;
    if (grade == 3) return id % 3 == 0;
    if (grade == 4) return id % 4 == 0;
    return false;
}

uint32_t HighestBidIndex() {
    const SaleState& s = g_SaleState;
    uint32_t top = 0;
    for (uint32_t b = 1; b < s.bidderCount; ++b) {
        if (s.bidLimits[b] > s.bidLimits[top] || (s.bidLimits[b] == s.bidLimits[top] && RandomBelow(2) != 0)) top = b;
    }
    return top;
}
