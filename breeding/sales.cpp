// The young-horse and broodmare sales of the year.
#include "breeding/sales.h"

#include <algorithm>
#include <vector>

#include "breeding/auction_window.h"
#include "breeding/market_view.h"
#include "breeding/sale_core.h"
#include "breeding/sale_floor.h"
#include "breeding/sale_talks.h"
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
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "media/sound.h"

namespace {

// Runs the summer and December young-horse sales, with the choice, bidding and floor helpers they
// share. A run prepares sire-line shares and owner quotas, starts the sale, settles which of the
// player's horses go, lists the pool's horses, works out the player's places, and then opens the
// floor or bids automatically. Computer owners buy afterwards, even when the player stays away,
// and EndSale clears the prepared totals. The steps share g_SaleState, whose horse list is sorted
// again in place for one buyer after another, so no step may rely on a lasting list order.
constexpr uint32_t SaleBit(uint32_t n) { return 1u << n; }

// Young horses by the area of their kept ranch and by age.
constexpr uint32_t kSaleHomeArea = SaleBit(31);
constexpr uint32_t kSaleOverseasAreas = SaleBit(30) | SaleBit(29);   // 米国; 英国, 愛国, 仏国
constexpr uint32_t kSaleFoals = SaleBit(26);
constexpr uint32_t kSaleYearlings = SaleBit(25);
// Owners 0-57 of affiliation 関東 or 関西, without the player and the partner club.
constexpr uint32_t kSaleHomeOwners = 0xB0060000u;

constexpr uint32_t kSalePlayer = kOwnerPlayer;
constexpr uint32_t kSaleUnowned = kOwnerCount;
constexpr uint32_t kSaleGreyCollector = 13;
// Serves both as the end marker appended to id lists and as the limit for a picked id: an id at or
// above it means no horse.
constexpr uint32_t kSaleEnd = kYoungHorseNone;
constexpr uint32_t kAcquisitionSummer = 3;
constexpr uint32_t kAcquisitionDecember = 4;
// The horses the player may put up at once, and the young horses he keeps without losing places.
constexpr uint32_t kMaxPutUp = 40;
constexpr uint32_t kKeptWithoutLoss = 20;
constexpr uint32_t kDecemberMostPlaces = 5;
// Tied to the two limits above: with 15 yearlings kept, 20 - 15 gives exactly the 5 places
// December allows, so keeping fewer gains nothing.
constexpr uint32_t kDecemberKeptFreely = 15;
constexpr uint32_t kDecemberEntryFee = 1000;
constexpr int kSaleMusic = 9;
constexpr uint32_t kSummerActivity = 8;
constexpr uint32_t kDecemberActivity = 9;

// The talks of taking part and putting up.
constexpr uint32_t kAskSummer = 12000, kSummerDeclined = 12001;
constexpr uint32_t kAskPutUp = 12002, kMarkPutUp = 12003, kAskPutUpNone = 12004, kAskPutUpMarked = 12005;
constexpr uint32_t kAskGoWithoutPlaces = 12006;
constexpr uint32_t kAskDecember = 12189, kDecemberDeclined = 12190;
constexpr uint32_t kAskTwentyYearlings = 12191, kMarkYearlings = 12192, kTwentyDeclined = 12193;
constexpr uint32_t kAskPutUpYearlings = 12194, kAskStayAway = 12195, kAskYearlingsNone = 12196;
constexpr uint32_t kAskYearlingsMarked = 12197;

// What differs between the two young-horse sales.
struct YoungSale {
    uint32_t kind;
    // Index passed to GetPlayerShare for the number of horses automatic play aims to buy.
    // AutoPutUpSummer uses the summer index 2 directly, so the two must change together.
    uint32_t quotaPart;
    uint32_t acquisition;
    uint32_t activity;
    uint32_t (*screen)();
    void (*auction)(uint32_t horse);
};
constexpr YoungSale kSummerSale = {kSaleSummer, 2, kAcquisitionSummer, kSummerActivity, SummerSaleScreen,
                               YoungHorseSaleListWindow};
constexpr YoungSale kDecemberSale = {kSaleDecember, 3, kAcquisitionDecember, kDecemberActivity, DecemberSaleScreen,
                                 DecemberSaleListWindow};

bool Automatic() { return IsAutoAdvanceOn() != 0; }
// Holds only because horses are made unowned before the purchases start; a sale gives them an
// owner and so takes them out of later buyers' reach.
bool IsUnsoldHorse(uint32_t horse) { return GetYoungHorseOwner(horse) == kSaleUnowned; }

// Sorts ids by their keys, stably: highest first unless ascending.
void SortSaleIds(uint16_t* ids, std::vector<uint32_t>& keys, bool ascending) {
    // The count comes from keys, so ids must hold at least that many entries. Stability matters:
    // equal scores keep the order they had before.
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys.data(), ids, nullptr, static_cast<int32_t>(keys.size()),
                                                  ascending ? 1 : 0, CompareKeys, 1);
}

// The sale list ordered in place by an owner's scores, highest first; the player's only over the
// horses he may bid for.
void OrderSaleListFor(uint32_t owner) {
    SaleState& s = g_SaleState;
    std::vector<uint32_t> keys(s.horseCount);
    const YoungHorseTaste taste = ReadYoungHorseTaste(owner);
    for (uint32_t i = 0; i < s.horseCount; ++i) {
        const uint32_t h = s.horses[i];
        // A horse the player may not bid for stays in the list but gets key 0, which sorts it to
        // the end. Without a test set, every key is 0 for the player.
        const bool counts = owner != kSalePlayer || (s.playerTest != nullptr && s.playerTest(h));
        keys[i] = counts ? YoungHorseScoreKeyByTaste(taste, h) : 0;
    }
    SortSaleIds(s.horses, keys, false);
}

// The player's own horses of the sale's age, lowest score first.
std::vector<uint16_t> LowestScoredFirst(const std::vector<uint16_t>& own) {
    // Works on a copy, so the caller's list keeps its order.
    std::vector<uint16_t> ids(own);
    std::vector<uint32_t> keys(ids.size());
    const YoungHorseTaste taste = ReadYoungHorseTaste(kSalePlayer);
    for (size_t i = 0; i < ids.size(); ++i) keys[i] = YoungHorseScoreKeyByTaste(taste, ids[i]);
    SortSaleIds(ids.data(), keys, true);
    return ids;
}

std::vector<uint16_t> NotedOfAge(uint32_t ageFlag) {
    // The buffer is made large for the search to fill, then cut to the number found. The result
    // carries no end marker; those who pass it to a list window append one.
    std::vector<uint16_t> ids(kYoungHorseNone + 1);
    ids.resize(FindNotedYoungHorsesNoFilter(ageFlag, ids.data()));
    return ids;
}

// The horse leaves the player: its note goes and it is nobody's until the sale.
void ReleaseFromPlayer(uint32_t horse) {
    ClearYoungNote(FindYoungNote(horse));
    SetYoungHorseOwner(horse, kSaleUnowned);
}

// The player's places: 20 + put up - own horses, never below 0.
uint32_t PlayerPlaces(size_t own, size_t putUp) {
    // Both counts are taken before the put-up horses are released, so own still includes them.
    // With 18 owned and 3 put up the result is 20 + 3 - 18 = 5; with 25 owned and 2 put up it
    // stops at 0.
    return SubtractToZero(kKeptWithoutLoss + static_cast<uint32_t>(putUp), static_cast<uint32_t>(own));
}

// ---- Putting up ----

// The player marks some of his own young horses; the marks stay between rounds. Returns the marked
// ids in list order (at most 40).
std::vector<uint16_t> MarkOwnHorses(std::vector<uint16_t>& list, bool again) {
    return MarkHorsesToPutUp(ListKind::YoungHorse, list, again, kMaxPutUp, 512);
}

}  // namespace

// Lets the player mark rows in a list window and returns the marked ids, at most `most`. The
// caller's list is rewritten in the order the window left, because a reopened window needs the
// same rows for the marks of the round before.
std::vector<uint16_t> MarkHorsesToPutUp(ListKind kind, std::vector<uint16_t>& list, bool again, uint32_t most,
                                        uint32_t modeWord) {
    Dialogue& d = GetDialogue();
    std::vector<uint16_t> ids(list);
    // The window needs an end marker, but only the copy gets it; the copy back below leaves it
    // out.
    ids.push_back(static_cast<uint16_t>(ListEnd(kind)));
    PickRequest pick(kind, PickMode::Select, ids.data());
    pick.options.flags = kPickerClose | (again ? kPickerReopen : 0);
    pick.options.maxMarks = static_cast<int32_t>(MinUint(static_cast<uint32_t>(list.size()), most));
    pick.modeWord = modeWord;
    d.Pick(pick);
    std::vector<uint16_t> marked;
    // Marks are asked for by row, so the id must come from ids, which may have been sorted, and
    // not from list, which still has the old order.
    for (size_t i = 0; i < list.size(); ++i) {
        if (d.IsMarked(static_cast<int32_t>(i)) && marked.size() < most) marked.push_back(ids[i]);
    }
    // The list may have sorted its rows: keep its order for the next round.
    std::copy(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(list.size()), list.begin());
    return marked;
}

// Returns false when the player gives up taking part, and putUp is then empty, so nothing is
// released. With no foals of his own he takes part without a question.
bool ChoosePutUpSummer(const std::vector<uint16_t>& own, std::vector<uint16_t>& putUp) {
    putUp.clear();
    if (own.empty()) return true;
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    std::vector<uint16_t> list(own);
    std::vector<uint16_t> marked;
    bool select = d.Ask(secretary, kAskPutUp);
    bool again = false;
    for (;;) {
        // Repeats marking until the player confirms, whether something is marked or not. It is
        // skipped when he declined to put up any, which leaves marked empty.
        while (select) {
            d.Say(secretary, kMarkPutUp);
            marked = MarkOwnHorses(list, again);
            again = true;
            bool ok = false;
            if (!marked.empty()) {
                SetMsgRegister(static_cast<int32_t>(marked.size()), 0);
                ok = d.Ask(secretary, kAskPutUpMarked);
            } else {
                ok = d.Ask(secretary, kAskPutUpNone);
            }
            if (ok) break;
        }
        // Fewer than 20 must remain for at least one place. With 22 owned, marking 2 leaves 20 and
        // leads to the question below; marking 3 leaves 19 and passes. Refusing to go without
        // places sends him back to marking.
        if (own.size() - marked.size() < kKeptWithoutLoss) break;
        if (d.Ask(secretary, kAskGoWithoutPlaces)) return false;
        select = true;
    }
    putUp = marked;
    return true;
}

// Up to 15 yearlings need no question. With exactly 20 there would be no place, so the player must
// put up at least one or stay away, which is the only way this returns false. For other counts
// putting up is voluntary.
bool ChoosePutUpDecember(const std::vector<uint16_t>& own, std::vector<uint16_t>& putUp) {
    putUp.clear();
    const size_t count = own.size();
    if (count <= kDecemberKeptFreely) return true;
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    if (count == kKeptWithoutLoss) {
        if (!d.Ask(secretary, kAskTwentyYearlings)) {
            d.Say(secretary, kTwentyDeclined);
            return false;
        }
    } else {
        SetMsgRegister(static_cast<int32_t>(count), 0);
        // The places he has without putting any up: with 17 yearlings the message shows 3.
        SetMsgRegister(static_cast<int32_t>(kKeptWithoutLoss) - static_cast<int32_t>(count), 1);
        if (!d.Ask(secretary, kAskPutUpYearlings)) return true;
    }
    d.Say(secretary, kMarkYearlings);
    std::vector<uint16_t> list(own);
    bool again = false;
    for (;;) {
        std::vector<uint16_t> marked = MarkOwnHorses(list, again);
        again = true;
        uint32_t question = kAskYearlingsNone;
        if (!marked.empty()) {
            SetMsgRegister(static_cast<int32_t>(marked.size()), 0);
            question = kAskYearlingsMarked;
        } else if (count == kKeptWithoutLoss) {
            // With 20 yearlings an empty choice cannot be confirmed: he either stays away or marks
            // again.
            if (d.Ask(secretary, kAskStayAway)) return false;
            continue;
        }
        if (d.Ask(secretary, question)) {
            putUp = marked;
            return true;
        }
    }
}

bool AutoPutUpSummer(const std::vector<uint16_t>& own, std::vector<uint16_t>& putUp) {
    putUp.clear();
    const uint32_t count = static_cast<uint32_t>(own.size());
    // Puts up only as many as are needed to reach the share once the free places are used. With a
    // share of 5 and 18 foals, 2 places are free, so k is 3, and PlayerPlaces later gives 20 + 3 -
    // 18 = 5.
    const uint32_t k = SubtractToZero(GetPlayerShare(2), SubtractToZero(kKeptWithoutLoss, count));
    if (k > 0) {
        const std::vector<uint16_t> order = LowestScoredFirst(own);
        putUp.assign(order.begin(), order.begin() + MinUint(MinUint(k, count), kMaxPutUp));
    }
    // With nothing put up, taking part makes sense only below 20 foals, where a place is free
    // anyway.
    return !putUp.empty() || count < kKeptWithoutLoss;
}

bool AutoPutUpDecember(const std::vector<uint16_t>& own, std::vector<uint16_t>& putUp) {
    putUp.clear();
    if (own.size() > kDecemberKeptFreely) {
        const std::vector<uint16_t> order = LowestScoredFirst(own);
        // Brings the stock down to 15, giving up the lowest scores first: with 18 yearlings, 3 go
        // and 20 + 3 - 18 leaves 5 places.
        const uint32_t k = MinUint(static_cast<uint32_t>(own.size()) - kDecemberKeptFreely, kMaxPutUp);
        putUp.assign(order.begin(), order.begin() + k);
    }
    return true;
}

// Loosens the strict score order at the head of the list, so that an owner does not simply take
// his top n. Expects the list to be sorted for this owner already. Owners from kOwnerHolding on
// keep the exact order.
void ShuffleSalePicks(uint16_t* list, uint32_t owner, uint32_t n) {
    if (owner >= kOwnerHolding) return;
    // The higher the parameter, the smaller the shuffled head. At 5 it is 400 percent, so 3 wanted
    // horses mix the first 12; from 15 on it is 0 and nothing is mixed.
    const int32_t percent = 600 - 40 * static_cast<int32_t>(GetOwnerParam06(owner));
    const uint32_t m = MinUint(g_SaleState.horseCount, PercentOf(n, percent > 0 ? static_cast<uint32_t>(percent) : 0));
    ShuffleUint16(list, m, m);
}

namespace {

// Buys for the player without the floor. It walks the shuffled list and settles each permitted
// horse against the computed bidders, until n horses are settled or the list ends.
void AutoBid(const YoungSale& sale) {
    SaleState& s = g_SaleState;
    uint32_t n = MinUint(GetPlayerShare(sale.quotaPart), s.playerPlaces);
    if (n == 0) return;
    // A year's estimated cost is held back: a purchase must leave at least this much. The sums are
    // made in 64 bits so that they cannot wrap.
    const uint32_t yearly = EstimatePlayerAnnualCost();
    OrderSaleListFor(kSalePlayer);
    ShuffleSalePicks(s.horses, kSalePlayer, n);
    for (uint32_t i = 0; i < s.horseCount && n > 0; ++i) {
        const uint32_t h = s.horses[i];
        if (s.playerTest == nullptr || !s.playerTest(h)) continue;
        ComputeBidders(h);
        const uint64_t funds = GetPlayerFunds();
        if (s.bidderCount > 0) {
            const uint32_t top = HighestBidIndex();
            // The player has to beat the highest limit by one step. If he cannot afford that, the
            // top bidder gets the horse at his own limit, and this still uses up one of the
            // player's n tries.
            const uint32_t over = NextAskingPrice(s.bidLimits[top]);
            if (funds >= static_cast<uint64_t>(yearly) + over) {
                SellYoungHorseTo(h, kSalePlayer, over, sale.acquisition);
            } else {
                SellYoungHorseTo(h, s.bidders[top], s.bidLimits[top], sale.acquisition);
            }
        } else {
            const uint32_t value = GetYoungHorseValue(h);
            // Nobody else wants the horse, so its value is the price. If that is too dear the
            // horse stays unsold and no try is used.
            if (funds < static_cast<uint64_t>(yearly) + value) continue;
            SellYoungHorseTo(h, kSalePlayer, value, sale.acquisition);
        }
        --n;
        if (sale.kind == kSaleDecember && s.playerPlaces == 0) break;
    }
}

// Whether a computer owner may buy the horse at all in this sale: in the summer sale owner 13 takes
// only grey and white horses and nobody buys from its own breeding ranch.
bool MayBuy(uint32_t owner, uint32_t horse) {
    if (g_SaleState.saleKind != kSaleSummer) return true;
    if (owner == kSaleGreyCollector && IsGreyOrWhiteYoungHorse(horse) == 0) return false;
    const uint32_t ranch = GetOwnerRanch(owner);
    // The range check keeps an owner without a ranch from being refused a horse that has no ranch
    // either.
    return !(ranch < kRanchCount && ranch == GetYoungHorseRanch(horse));
}

uint32_t HasSaleQuota(uint32_t owner) { return SaleQuotaPart(owner) > 0 ? 1 : 0; }

// The horse the last-resort buyer is found for.
uint32_t g_LastResortHorse = kSaleEnd;

uint32_t LastResortScore(uint32_t owner) {
    const uint32_t part = SaleQuotaPart(owner);
    if (part == 0 || !MayBuy(owner, g_LastResortHorse)) return 0;
    // The added 1 keeps owners who have met their quota eligible, since 0 means excluded. With a
    // quota of 3, one purchase scores 3 and five purchases score 1, so open quotas win.
    return SubtractToZero(part, g_SaleState.purchases[owner]) + 1;
}

// Owners with a quota choose in order of reputation, highest first, each filling what his earlier
// purchases left open. Horses still unsold then go at their value to the best last-resort buyer.
void ComputerPurchases(const YoungSale& sale) {
    SaleState& s = g_SaleState;
    std::vector<uint16_t> owners(kOwnerCount + 1);
    owners.resize(FindOwners(kSaleHomeOwners, HasSaleQuota, owners.data()));
    std::vector<uint32_t> reputations(owners.size());
    for (size_t i = 0; i < owners.size(); ++i) reputations[i] = GetOwnerReputation(owners[i]);
    SortSaleIds(owners.data(), reputations, false);
    for (uint32_t o : owners) {
        const uint32_t part = SaleQuotaPart(o);
        uint32_t n = SubtractToZero(part, s.purchases[o]);
        if (n == 0) continue;
        OrderSaleListFor(o);
        ShuffleSalePicks(s.horses, o, n);
        for (uint32_t f = 0; f < s.horseCount && n > 0; ++f) {
            const uint32_t h = s.horses[f];
            if (!IsUnsoldHorse(h) || !MayBuy(o, h)) continue;
            const uint32_t v = GetYoungHorseValue(h);
            const uint32_t g = BidLimit(o, h, f + 1);
            // The floor of the price range is 90 percent of the limit but not below the value.
            // With value 1000 and limit 2000, m is 1800: a horse among the first `part` rows costs
            // 1800 to 1999, a later one 1000 to 1799.
            const uint32_t m = MaxUint(v, PercentOf(g, 90));
            uint32_t price = 0;
            if (f < part) {
                // RandomBelow takes 16 bits, so the span is capped at 0xFFFF; a plain cast would
                // cut off the high bits of a larger one.
                price = MaxUint(v, m + RandomBelow(static_cast<uint16_t>(MinUint(SubtractToZero(g, m), 0xFFFF))));
            } else {
                price = v + RandomBelow(static_cast<uint16_t>(MinUint(m - v, 0xFFFF)));
            }
            SellYoungHorseTo(h, o, price, sale.acquisition);
            --n;
        }
    }
    for (uint32_t i = 0; i < s.horseCount; ++i) {
        const uint32_t h = s.horses[i];
        if (!IsUnsoldHorse(h)) continue;
        // The score callback receives only the owner, so the horse is handed over through this
        // global and reset after the search.
        g_LastResortHorse = h;
        FindOwners(kSaleHomeOwners | kFindBestPick, LastResortScore, nullptr);
        g_LastResortHorse = kSaleEnd;
        // When no owner qualifies, the horse remains unowned.
        if (g_BestOwner < kOwnerCount) SellYoungHorseTo(h, g_BestOwner, GetYoungHorseValue(h), sale.acquisition);
    }
}

void RunSaleFloor(const YoungSale& sale) {
    RunSaleFloorLoop(sale.activity, sale.screen, sale.auction, kSaleEnd);
}

// Each sale's own steps.
void AutoBidSummerSale() { AutoBid(kSummerSale); }
void AutoBidDecemberSale() { AutoBid(kDecemberSale); }
void RunSummerSaleFloor() { RunSaleFloor(kSummerSale); }
void RunDecemberSaleFloor() { RunSaleFloor(kDecemberSale); }
void ComputerPurchasesSummer() { ComputerPurchases(kSummerSale); }
void ComputerPurchasesDecember() { ComputerPurchases(kDecemberSale); }

void ShowPutUp(const std::vector<uint16_t>& putUp) {
    std::vector<uint16_t> ids(putUp);
    ids.push_back(static_cast<uint16_t>(kSaleEnd));
    ListRequest list;
    list.kind = ListKind::SaleYoungHorses;
    list.ids = ids.data();
    GetDialogue().ShowList(list);
}

// Used as a search callback for its side effect: it counts the horse at its kept ranch and returns
// 0. Horses without a valid kept ranch are not counted.
uint32_t CountForRanch(uint32_t horse) {
    const uint32_t ranch = GetYoungHorseKeptRanch(horse);
    if (ranch < kRanchCount) ++g_SaleState.ranchCounts[ranch];
    return 0;
}

uint32_t ListPoolHorse(uint32_t horse) {
    if (GetYoungHorseOwner(horse) != kSalePoolOwner) return CountForRanch(horse);
    // The owner must change from the pool to nobody, or the purchase steps would not see the horse
    // as unsold.
    SetYoungHorseOwner(horse, kSaleUnowned);
    ListHorseOnSale(horse);
    return 0;
}

// Unlike the home callback it does no ranch counting; December counts the home horses in a
// separate pass.
uint32_t ListOverseasPoolHorse(uint32_t horse) {
    if (GetYoungHorseOwner(horse) != kSalePoolOwner) return 0;
    SetYoungHorseOwner(horse, kSaleUnowned);
    ListHorseOnSale(horse);
    return 0;
}

// Counterpart of the two preparing calls at the start of a sale, so it must come after the last
// purchase.
void EndSale() {
    ClearOwnerQuotaTotal();
    ClearSireLineShares();
}

}  // namespace

void RunSummerSale() {
    RefreshSireLineShares();
    SumOwnerQuotaWeights();
    StartSale(kSaleSummer);
    const bool automatic = Automatic();
    const bool takePart = automatic ? AutoDecideSummerSale() != 0 : AskToTakePartInSale(kAskSummer, kSummerDeclined);
    // Read before anything is released, because the size of this list enters the count of places.
    const std::vector<uint16_t> own = NotedOfAge(kSaleFoals);
    std::vector<uint16_t> putUp;
    bool goOn = false;
    if (takePart) {
        goOn = automatic ? AutoPutUpSummer(own, putUp) : ChoosePutUpSummer(own, putUp);
        if (goOn && !automatic) {
            g_SaleState.trainer = static_cast<uint16_t>(ChooseSaleTrainer());
            SetSaleTrainerForm(g_SaleState.trainer);
        }
    }
    // The pool's horses are listed and every other young horse counts for its ranch.
    FindYoungHorses(kSaleHomeArea, ListPoolHorse, nullptr);
    if (goOn) {
        for (uint16_t h : putUp) {
            // Only foals from the player's own ranch go on the floor; the others are released here
            // and sold privately after it. Both kinds count towards his places.
            if (GetYoungHorseRanch(h) == kRanchPlayer) ListHorseOnSale(h);
            ReleaseFromPlayer(h);
        }
    }
    g_SaleState.auctionHeld = 0;
    g_SaleState.playerPlaces = PlayerPlaces(own.size(), putUp.size());
    if (goOn) {
        // Must be set before bidding: AutoBid passes over every horse while there is no test.
        g_SaleState.playerTest = IsSummerSaleBuyable;
        if (automatic) {
            AutoBidSummerSale();
        } else {
            RunSummerSaleFloor();
        }
    }
    // A bought-in horse goes to a private buyer after the floor.
    for (uint16_t h : putUp) {
        if (GetYoungHorseRanch(h) != kRanchPlayer) SellToPrivateBuyer(h);
    }
    // Foals the player listed are unowned by now, so those the floor left unsold are open to the
    // computer owners like the pool's horses.
    ComputerPurchasesSummer();
    if (!automatic && !putUp.empty()) ShowPutUp(putUp);
    EndSale();
}

void RunDecemberSale() {
    RefreshSireLineShares();
    SumOwnerQuotaWeights();
    StartSale(kSaleDecember);
    const bool automatic = Automatic();
    const bool takePart = automatic ? AutoDecideDecemberSale() != 0 : AskToTakePartInSale(kAskDecember, kDecemberDeclined);
    // Counts before the player's yearlings are released and sold, so they still count for the
    // ranch where they are kept.
    FindYoungHorses(kSaleHomeArea, CountForRanch, nullptr);
    const std::vector<uint16_t> own = NotedOfAge(kSaleYearlings);
    std::vector<uint16_t> putUp;
    bool goOn = false;
    if (takePart) {
        goOn = automatic ? AutoPutUpDecember(own, putUp) : ChoosePutUpDecember(own, putUp);
        // December put-ups never reach the floor: they go straight to a private buyer, and the
        // sale list is filled from the overseas pool below.
        for (uint16_t h : putUp) {
            ReleaseFromPlayer(h);
            SellToPrivateBuyer(h);
        }
        if (!automatic) {
            if (!putUp.empty()) ShowPutUp(putUp);
            if (goOn) {
                g_SaleState.trainer = static_cast<uint16_t>(ChooseDecemberSaleTrainer());
                SetSaleTrainerForm(g_SaleState.trainer);
            }
        }
    }
    FindYoungHorses(kSaleOverseasAreas, ListOverseasPoolHorse, nullptr);
    // With 12 yearlings kept, 20 - 12 would give 8 places, which the cap reduces to 5.
    g_SaleState.playerPlaces = MinUint(kDecemberMostPlaces, PlayerPlaces(own.size(), putUp.size()));
    g_SaleState.auctionHeld = 0;
    if (goOn) {
        g_SaleState.playerTest = IsDecemberSaleBuyable;
        if (automatic) {
            AutoBidDecemberSale();
        } else {
            RunDecemberSaleFloor();
        }
        // The fee falls due for taking part, whether or not a horse was bought.
        AddMonthExpense6(kDecemberEntryFee);
    }
    ComputerPurchasesDecember();
    EndSale();
}

bool AskToTakePartInSale(uint32_t question, uint32_t declined) {
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    ScopedTalk talk(d, secretary);
    if (d.Ask(secretary, question)) return true;
    d.Say(secretary, declined);
    return false;
}

// Alternates between the floor screen and the auction of the picked horse. Music and activity mode
// are set before the loop and reset after it, on whichever way it ends.
void RunSaleFloorLoop(uint32_t activity, uint32_t (*screen)(), void (*auction)(uint32_t horse), uint32_t none) {
    g_MarketView.refreshMainScreen(0, 0);
    QueueMusic(kSaleMusic, 1, 0);
    SetActivityMode(activity);
    // The places are read again after each auction, so the floor closes once they are used up;
    // with none at the start the screen does not open at all.
    while (g_SaleState.playerPlaces > 0) {
        const uint32_t horse = screen();
        if (horse >= none) break;
        auction(horse);
    }
    SetActivityMode(0);
    StopMusic();
    g_MarketView.redrawMainScreen(0, -1);
}
