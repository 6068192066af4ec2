// The import offers and the excess sales: the pool at the pool ranch, the player's choices through
// the pickers or the automatic decisions, the computer ranches that take the rest, and the money.
#include "season/import_offers.h"

#include <algorithm>
#include <vector>

#include "breeding/player_taste.h"
#include "database/entities/broodmare.h"
#include "database/queries/find_queries.h"
#include "database/rules/sire_line_shares.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/owner_params.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/player_params.h"
#include "database/entities/ranch.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "framework/app.h"
#include "framework/numbers.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "season/main_screen_view.h"
#include "season/sire_line_placement.h"
#include "season/year_end_sorting.h"

namespace {

constexpr uint32_t kPoolMareFlags = 0x80000000u;        // the home areas
constexpr uint32_t kMareRanchFlags = 0xA00C8000u;       // detailed home farms, not the player's
constexpr uint32_t kStallionRanchFlags = 0xA0008000u;   // detailed home ranches, not the player's
constexpr uint32_t kLightOwnerView = 58;                // how an owner without a full record judges
constexpr uint32_t kFundsMargin = 3000;
constexpr uint32_t kMareOfferReputation = 3000;
constexpr uint32_t kStallionOfferReputation = 5000;
constexpr uint32_t kAppetitePercent = 45;
constexpr uint32_t kOfferRefusedFall = 2;
constexpr uint32_t kOfferMode = 5;
constexpr uint32_t kSaleMode = 6;

// The gathering of a stallion from abroad.
constexpr uint32_t kAmericanArea = 7;
constexpr uint32_t kLastEuropeanArea = 10;
constexpr uint32_t kLastHomeArea = 6;
constexpr uint32_t kSmallPool = 2;
constexpr uint32_t kSmallHomeStud = 180;
constexpr uint32_t kLargeForeignStud = 40;
constexpr uint32_t kModestFee = 2000;
constexpr uint32_t kYoungAge = 14;
constexpr uint32_t kRareAtHome = 5;

// The messages of the offers and sales.
constexpr uint32_t kMessageMaresOffered = 3128;
constexpr uint32_t kMessageConfirmPurchase = 3129;
constexpr uint32_t kMessagePurchaseMade = 3130;
constexpr uint32_t kMessageFundsShort = 3131;
constexpr uint32_t kMessageMareBeyondPlaces = 3132;
constexpr uint32_t kMessageWithinPlaces = 3133;
constexpr uint32_t kMessageStallionsOffered = 3139;
constexpr uint32_t kMessageStallionsNotForUs = 3140;
constexpr uint32_t kMessageNothingPicked = 3141;
constexpr uint32_t kMessageStallionBeyondPlaces = 3142;
constexpr uint32_t kMessageMaresMustGo = 3173;
constexpr uint32_t kMessageMaresMissing = 3174;
constexpr uint32_t kMessageMaresPicked = 3175;
constexpr uint32_t kMessageStallionsMustGo = 3186;
constexpr uint32_t kMessageStallionsMissing = 3187;
constexpr uint32_t kMessageStallionsPicked = 3188;

// What the offers and sales need of one kind of breeding stock.
struct StockKind {
    uint32_t end;   // the table's none id, which ends its lists
    uint32_t (*ranchOf)(uint32_t id);
    // Moves the horse and starts its years at the new ranch.
    void (*moveTo)(uint32_t id, uint32_t ranch);
    int32_t (*evaluate)(uint32_t owner, uint32_t id);
    uint32_t (*offerPrice)(uint32_t id);
    uint32_t (*marketPrice)(uint32_t id);
    uint32_t (*places)();
    uint32_t (*findPlayers)(uint16_t* list);
    uint32_t (*appetite)(uint32_t owner);           // a main owner's wish to buy, 0-3
    uint32_t (*chooseSaleRanch)(uint32_t id);       // the ranch count or above: nobody takes it
    void (*learnFromSale)(uint32_t id);             // null: the sale teaches nothing
    void (*setMessageSlot)(uint16_t id, uint32_t slot);
    uint32_t (*bookExpense)(uint32_t amount);
    uint32_t (*bookIncome)(uint32_t amount);
    ListKind list;       // the picker of the offers and sales
    ListKind soldList;   // the list of the horses sold for lack of room
    uint32_t tasteParam;
    uint32_t tasteRise;
    uint32_t offerTalk;      // the ranch manager opens the offer
    uint32_t fullQuestion;   // asked for a pick beyond the free places
    uint32_t saleTalk;       // reg0 must go
    uint32_t missingTalk;    // reg0 still missing
    uint32_t saleQuestion;   // the sale is confirmed
};

uint32_t LineShareOfMare(uint32_t mare) { return GetSireLineShare(0, GetBroodmareLine(mare)); }
uint32_t LineShareOfStallion(uint32_t stallion) { return GetSireLineShare(0, GetStallionLine(stallion)); }

const StockKind kMares = {
    kBroodmareNone,
    GetBroodmareRanch,
    [](uint32_t m, uint32_t ranch) {
        SetBroodmareRanch(m, ranch);
        SetBroodmareYearsAtRanch(m, 0);
    },
    [](uint32_t owner, uint32_t m) { return EvaluateBroodmare(owner, m, static_cast<int32_t>(LineShareOfMare(m))); },
    GetBroodmarePriceEstimate,
    [](uint32_t m) { return PriceBroodmare(m, 0, kOwnerPlayer); },
    GetPlayerBroodmareCapacity,
    FindPlayerRanchBroodmares,
    GetOwnerSetting14,
    [](uint32_t m) { return ChooseRanchForBroodmare(m, nullptr); },
    [](uint32_t m) {
        if (GetBroodmareBreedingYears(m) != 0) LearnPlayerMareSpeedTaste(m, 0);
    },
    SetMsgBroodmare,
    AddMonthExpense2,
    AddMonthIncome2,
    ListKind::Broodmare,
    ListKind::SoldBroodmares,
    45,
    5,
    kMessageMaresOffered,
    kMessageMareBeyondPlaces,
    kMessageMaresMustGo,
    kMessageMaresMissing,
    kMessageMaresPicked,
};

const StockKind kStallions = {
    kStallionNone,
    GetStallionRanch,
    [](uint32_t s, uint32_t ranch) {
        SetStallionRanch(s, ranch);
        SetStallionYearsAtRanch(s, 0);
    },
    [](uint32_t owner, uint32_t s) { return EvaluateStallion(owner, s, static_cast<int32_t>(LineShareOfStallion(s))); },
    ComputeStallionValue,
    [](uint32_t s) { return PriceStallion(s, kOwnerPlayer); },
    GetPlayerStallionCapacity,
    FindPlayerRanchStallions,
    GetOwnerSetting15,
    [](uint32_t) { return ChooseRanchForStallion(nullptr); },
    nullptr,
    SetMsgStallion,
    AddMonthExpense3,
    AddMonthIncome3,
    ListKind::Stallion,
    ListKind::SoldStallions,
    46,
    10,
    kMessageStallionsOffered,
    kMessageStallionBeyondPlaces,
    kMessageStallionsMustGo,
    kMessageStallionsMissing,
    kMessageStallionsPicked,
};

bool IsAutomatic() { return IsAutoAdvanceOn() != 0; }

// The player's horses of a kind marked through their information windows, every one of them
// markable; `check` is asked before each mark. Returns the number marked, -1 when closed.
int32_t PickStock(const StockKind& k, uint16_t* ids, bool reopen, InfoCheckFn check) {
    PickRequest pick(k.list, PickMode::Select, ids);
    pick.options.flags = kPickerClose | (reopen ? kPickerReopen : 0);
    pick.options.maxMarks = CountListIds(k.list, ids);
    pick.check = check;
    return GetDialogue().Pick(pick);
}

uint32_t FreePlaces(const StockKind& k) {
    const uint32_t held = k.findPlayers(nullptr);
    const uint32_t places = k.places();
    return held < places ? places - held : 0;
}

// Funds taken for a purchase, booked as what actually left the funds (they stop at 0).
void PayFromFunds(const StockKind& k, uint32_t price) {
    const uint32_t before = GetPlayerFunds();
    SubPlayerFunds(price);
    k.bookExpense(before - GetPlayerFunds());
}

// Money added for a sale, booked as what actually reached the funds (they stop at their cap).
void AddToFunds(const StockKind& k, uint32_t price) {
    const uint32_t before = GetPlayerFunds();
    AddPlayerFunds(price);
    k.bookIncome(GetPlayerFunds() - before);
}

// Orders ids by the player's scores (highest first or lowest first); the scores come back in the
// same order.
std::vector<int32_t> SortByPlayersScore(const StockKind& k, std::vector<uint16_t>& ids, bool highestFirst) {
    std::vector<uint32_t> keys(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) keys[i] = SignedSortKey(k.evaluate(kOwnerPlayer, ids[i]));
    SortIdsByKey(keys.data(), ids.data(), static_cast<uint32_t>(ids.size()), highestFirst);
    std::vector<int32_t> scores(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) scores[i] = static_cast<int32_t>(keys[i] ^ 0x80000000u);
    return scores;
}

// ---- The offer -------------------------------------------------------------------------------------------

// The offer under way. The picks are the marked positions of the pool's list, counted afresh
// each time: the list itself takes a mark away when a marked row is clicked, without a word to
// the offer, so a running count would keep the horse in the total.
struct OfferPicks {
    const StockKind* kind = nullptr;
    uint32_t freePlaces = 0;
    const uint16_t* pool = nullptr;
    uint32_t n = 0;
};
OfferPicks g_Picks;

struct Picked {
    uint32_t count = 0;
    uint64_t total = 0;
};

// The marked pool horses other than `except` and what they cost.
Picked PickedSoFar(uint32_t except) {
    Picked p;
    for (uint32_t i = 0; i < g_Picks.n; ++i) {
        if (g_Picks.pool[i] == except || !GetDialogue().IsMarked(static_cast<int32_t>(i))) continue;
        ++p.count;
        p.total += g_Picks.kind->offerPrice(g_Picks.pool[i]);
    }
    return p;
}

bool CheckOfferPick(uint32_t id) {
    if (g_Picks.kind == nullptr) return false;
    const StockKind& k = *g_Picks.kind;
    const uint32_t price = k.offerPrice(id);
    const Picked picked = PickedSoFar(id);
    SetMsgRegister(static_cast<int32_t>(price), 0);
    k.setMessageSlot(static_cast<uint16_t>(id), 0);
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    if (static_cast<uint64_t>(GetPlayerFunds()) + kFundsMargin < static_cast<uint64_t>(price) + picked.total) {
        d.Say(secretary, kMessageFundsShort);
        return false;
    }
    const bool room = g_Picks.freePlaces > picked.count;
    return d.Ask(secretary, room ? kMessageWithinPlaces : k.fullQuestion);
}

// The player picks from the pool until he confirms or declines; the picked horses move to his ranch.
void LetPlayerPick(const StockKind& k, uint16_t* pool, uint32_t n) {
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    d.Say(RanchManagerSpeaker(), k.offerTalk);
    SetActivityMode(kOfferMode);
    g_Picks = {&k, FreePlaces(k), pool, n};
    for (int32_t pass = 0;; ++pass) {
        const int32_t marked = PickStock(k, pool, pass > 0, CheckOfferPick);
        if (marked > 0) {
            SetMsgRegister(static_cast<int32_t>(PickedSoFar(k.end).total), 0);
            if (!d.Ask(secretary, kMessageConfirmPurchase)) continue;
            d.Say(secretary, kMessagePurchaseMade);
            for (uint32_t i = 0; i < n; ++i)
                if (d.IsMarked(static_cast<int32_t>(i))) k.moveTo(pool[i], kRanchPlayer);
            break;
        }
        if (d.Ask(secretary, kMessageNothingPicked)) break;
    }
    g_Picks = OfferPicks{};
}

// The automatic choice: the best scores first, each bought while the funds keep a year's costs.
void BuyAutomatically(const StockKind& k, const uint16_t* pool, uint32_t n, uint32_t wanted) {
    if (wanted == 0) return;
    std::vector<uint16_t> ids(pool, pool + n);
    const std::vector<int32_t> scores = SortByPlayersScore(k, ids, true);
    const uint64_t reserve = EstimatePlayerAnnualCost();
    uint64_t taken = 0;
    uint32_t bought = 0;
    for (size_t i = 0; i < ids.size() && bought < wanted && scores[i] > 0; ++i) {
        const uint32_t price = k.offerPrice(ids[i]);
        if (GetPlayerFunds() < reserve + taken + price) continue;
        k.moveTo(ids[i], kRanchPlayer);
        taken += price;
        ++bought;
    }
}

// Every pool horse still in the pool goes to the computer ranch whose owner wants it most.
void SendUnboughtToComputerRanches(const StockKind& k, const uint16_t* pool, uint32_t n, uint32_t ranchFlags,
                                   bool studBarnOnly) {
    uint16_t found[kRanchCount + 1];
    const uint32_t m = FindRanchesNoFilter(ranchFlags, found);
    std::vector<uint16_t> ranches;
    for (uint32_t i = 0; i < m; ++i)
        if (!studBarnOnly || GetRanchFacilityF(found[i]) > 0) ranches.push_back(found[i]);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t id = pool[i];
        if (k.ranchOf(id) != kRanchImportPool) continue;
        uint32_t best = kRanchCount;
        int32_t bestScore = 0;
        for (const uint16_t r : ranches) {
            const uint32_t owner = FindRanchOwner(r);
            int32_t score = 0;
            if (!IsOwnerMainId(owner))
                score = k.evaluate(kLightOwnerView, id);
            else if (ChancePercent(k.appetite(owner) * kAppetitePercent))
                score = k.evaluate(owner, id);
            if (best == kRanchCount || score > bestScore) {
                best = r;
                bestScore = score;
            }
        }
        if (best < kRanchCount) k.moveTo(id, best);
    }
}

// Pays for the pool horses now at the player's ranch; returns how many.
uint32_t PayForBought(const StockKind& k, const uint16_t* pool, uint32_t n, bool automatic) {
    uint32_t bought = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (k.ranchOf(pool[i]) != kRanchPlayer) continue;
        PayFromFunds(k, k.offerPrice(pool[i]));
        if (!automatic) {
            AddPlayerParam(k.tasteParam, k.tasteRise);
            g_MainScreenView.refreshStatusPanel();
        }
        ++bought;
    }
    return bought;
}

// One offer of a gathered pool; `wanted` is the automatic choice's number. Returns how many were bought.
uint32_t RunOffer(const StockKind& k, uint16_t* pool, uint32_t n, bool offered, uint32_t wanted, uint32_t ranchFlags,
                  bool studBarnOnly) {
    const bool automatic = IsAutomatic();
    if (offered) {
        if (automatic)
            BuyAutomatically(k, pool, n, wanted);
        else
            LetPlayerPick(k, pool, n);
    }
    SendUnboughtToComputerRanches(k, pool, n, ranchFlags, studBarnOnly);
    const uint32_t bought = PayForBought(k, pool, n, automatic);
    if (!automatic && offered && bought == 0) SubPlayerParam(k.tasteParam, kOfferRefusedFall);
    return bought;
}

// ---- The sale ---------------------------------------------------------------------------------------------

// The player marks at least `excess` of his horses and confirms; returns the marks by position.
std::vector<bool> LetPlayerChooseSales(const StockKind& k, uint16_t* own, uint32_t c, uint32_t excess) {
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    SetMsgRegister(static_cast<int32_t>(excess), 0);
    d.Say(secretary, k.saleTalk);
    std::vector<bool> sell(c, false);
    for (int32_t pass = 0;; ++pass) {
        const int32_t marked = PickStock(k, own, pass > 0, nullptr);
        uint32_t picked = 0;
        for (uint32_t i = 0; i < c; ++i) {
            sell[i] = marked > 0 && d.IsMarked(static_cast<int32_t>(i));
            picked += sell[i] ? 1 : 0;
        }
        if (picked < excess) {
            SetMsgRegister(static_cast<int32_t>(excess - picked), 0);
            d.Say(secretary, k.missingTalk);
            continue;
        }
        SetMsgRegister(static_cast<int32_t>(picked), 0);
        if (d.Ask(secretary, k.saleQuestion)) return sell;
    }
}

void SellExcess(const StockKind& k, bool sellAllWithoutPlaces) {
    std::vector<uint16_t> own(k.end + 1);
    const uint32_t c = k.findPlayers(own.data());
    const uint32_t p = k.places();
    if (c <= p) return;
    const bool automatic = IsAutomatic();
    const uint32_t excess = c - p;

    std::vector<uint16_t> chosen;
    if (automatic) {
        std::vector<uint16_t> ids(own.begin(), own.begin() + c);
        SortByPlayersScore(k, ids, false);
        chosen.assign(ids.begin(), ids.begin() + excess);
    } else {
        SetActivityMode(kSaleMode);
        if (sellAllWithoutPlaces && p == 0) {
            chosen.assign(own.begin(), own.begin() + c);
        } else {
            const std::vector<bool> sell = LetPlayerChooseSales(k, own.data(), c, excess);
            for (uint32_t i = 0; i < c; ++i)
                if (sell[i]) chosen.push_back(own[i]);
        }
    }

    std::vector<uint16_t> sold;
    std::vector<uint32_t> prices;
    for (const uint16_t id : chosen) {
        const uint32_t ranch = k.chooseSaleRanch(id);
        // Nobody with room: the horse stays and nothing is paid.
        if (ranch >= kRanchCount) continue;
        AddRanchRelation(ranch, 1);
        if (!automatic && k.learnFromSale) k.learnFromSale(id);
        const uint32_t price = ComputeExcessSalePrice(k.marketPrice(id));
        k.moveTo(id, ranch);
        AddToFunds(k, price);
        if (!automatic) g_MainScreenView.refreshStatusPanel();
        sold.push_back(id);
        prices.push_back(price);
    }
    if (automatic || sold.empty()) return;
    sold.push_back(static_cast<uint16_t>(k.end));
    GetDialogue().ShowList(ListRequest{k.soldList, sold.data(), prices.data()});
}

}  // namespace

uint32_t ComputeExcessSalePrice(uint32_t marketPrice) { return std::max<uint32_t>(100, marketPrice / 200 * 100); }

uint32_t ImportStallionFromAbroad() {
    std::vector<uint16_t> american, european, home;
    uint32_t pooled = 0;
    for (uint32_t s = 0; s < kStallionNone; ++s) {
        if (IsStallionSlotFree(s) || IsStallionRetired(s)) continue;
        const uint32_t ranch = GetStallionRanch(s);
        if (ranch >= kRanchCount) continue;
        const uint32_t area = GetRanchArea(ranch);
        if (area == kAmericanArea)
            american.push_back(static_cast<uint16_t>(s));
        else if (area > kAmericanArea && area <= kLastEuropeanArea)
            european.push_back(static_cast<uint16_t>(s));
        else if (area <= kLastHomeArea && ranch == kRanchImportPool)
            ++pooled;
        else if (area <= kLastHomeArea)
            home.push_back(static_cast<uint16_t>(s));
    }
    if (pooled >= kSmallPool || home.size() >= kSmallHomeStud) return kStallionNone;

    std::vector<uint16_t> candidates;
    for (const std::vector<uint16_t>* list : {&american, &european}) {
        if (list->size() < kLargeForeignStud) continue;
        for (const uint16_t s : *list)
            if (GetStallionStudFee(s) < kModestFee && GetStallionAge(s) <= kYoungAge) candidates.push_back(s);
    }
    const uint32_t n = static_cast<uint32_t>(candidates.size());
    ShuffleUint16(candidates.data(), n, n);
    for (const uint16_t s : candidates) {
        const uint32_t line = GetStallionLine(s);
        const uint32_t age = GetStallionAge(s);
        const std::vector<uint16_t>& own = GetRanchArea(GetStallionRanch(s)) == kAmericanArea ? american : european;
        const bool youngerOfLine = std::any_of(own.begin(), own.end(), [&](uint16_t o) {
            return GetStallionLine(o) == line && GetStallionAge(o) < age;
        });
        if (!youngerOfLine) continue;
        const auto atHome = std::count_if(home.begin(), home.end(), [&](uint16_t o) { return GetStallionLine(o) == line; });
        if (atHome > static_cast<std::ptrdiff_t>(kRareAtHome)) continue;
        SetStallionRanch(s, kRanchImportPool);
        return s;
    }
    return kStallionNone;
}

void OfferImportedBroodmares() {
    uint16_t pool[kBroodmareNone + 1];
    const uint32_t n = FindBroodmaresOfRanchNoFilter(kPoolMareFlags, pool, kRanchImportPool);
    if (n == 0) return;
    uint32_t lowest = 0xFFFFFFFFu;
    for (uint32_t i = 0; i < n; ++i) {
        SetBroodmareYearsAtRanch(pool[i], 0);
        SetRegistryForeignName(GetBroodmareRegistryId(pool[i]), 0);
        lowest = std::min(lowest, GetBroodmarePriceEstimate(pool[i]));
    }
    const bool offered = GetOwnerReputation(kOwnerPlayer) >= kMareOfferReputation &&
                         static_cast<uint64_t>(GetPlayerFunds()) >= static_cast<uint64_t>(lowest) + kFundsMargin;
    const uint32_t wanted =
        offered && IsAutomatic() ? std::min(FreePlaces(kMares), GetPlayerAutoBuyCount(0)) : 0;
    RunOffer(kMares, pool, n, offered, wanted, kMareRanchFlags, false);
}

void OfferImportedStallions() {
    ImportStallionFromAbroad();
    uint16_t pool[kStallionNone + 1];
    const uint32_t n = FindStallionsOfRanchNoFilter(0, pool, kRanchImportPool);
    if (n == 0) return;
    uint32_t lowest = 0xFFFFFFFFu;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t s = pool[i];
        const uint32_t registry = GetStallionRegistryId(s);
        SetStallionYearsAtRanch(s, 0);
        ClearStallionRankHistory(s);
        SetStallionRankingEarnings(s, 0);
        SetStallionComment(s, 0xFFFF);
        // The chart cell is found by the name it carried abroad, so it is renamed before the mark goes.
        RenameSireTreeCell(registry);
        SetRegistryForeignName(registry, 0);
        lowest = std::min(lowest, ComputeStallionValue(s));
    }
    const bool automatic = IsAutomatic();
    const bool offered = GetOwnerReputation(kOwnerPlayer) >= kStallionOfferReputation &&
                         static_cast<uint64_t>(GetPlayerFunds()) >= static_cast<uint64_t>(lowest) + kFundsMargin &&
                         GetRanchFacilityF(kRanchPlayer) >= 1;
    if (!offered && !automatic) GetDialogue().Say(RanchManagerSpeaker(), kMessageStallionsNotForUs);
    const uint32_t wanted = offered && automatic ? FreePlaces(kStallions) : 0;
    const uint32_t bought = RunOffer(kStallions, pool, n, offered, wanted, kStallionRanchFlags, true);
    if (automatic || bought == n) return;
    std::vector<uint16_t> unbought;
    for (uint32_t i = 0; i < n; ++i)
        if (GetStallionRanch(pool[i]) != kRanchPlayer) unbought.push_back(pool[i]);
    unbought.push_back(static_cast<uint16_t>(kStallionNone));
    GetDialogue().ShowList(ListRequest{ListKind::UnboughtStallions, unbought.data()});
}

void SellExcessBroodmares() { SellExcess(kMares, false); }

void SellExcessStallions() { SellExcess(kStallions, true); }
