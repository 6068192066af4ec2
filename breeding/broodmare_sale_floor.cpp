// The player's side of the broodmare sale: putting mares up, the floor and its advice, the auction
// window of one mare and the consultation about a mare on offer.
#include "breeding/broodmare_sale_floor.h"

#include <algorithm>

#include "breeding/broodmare_sale.h"
#include "breeding/sale_core.h"
#include "breeding/sales.h"
#include "database/storage/chronicle.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/player_params.h"
#include "database/entities/ranch_person.h"
#include "database/entities/trainer.h"
#include "framework/app.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "framework/raster.h"
#include "framework/text_format.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/modal.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "media/picture_archive.h"
#include "media/sound.h"

namespace {

// Carries the player's manual part of the sale: he marks mares to put up, walks the floor, asks
// for advice and bids. RunBroodmareAuctions hands ChooseSaleMare and AuctionSaleMare to the shared
// floor loop, the first to pick a mare and the second to auction her. Ownership and money change
// through SellSaleMare, not here. The code shares g_SaleState (offer, bidders, places, trainer)
// and the g_MareSale tables with the rest of the sale, and CollectMareBidders has to fill in the
// bidders before they are discussed or bid.
constexpr uint32_t kNoMare = kBroodmareNone;
// The floor's picks end below the young horses' none id: its "nothing picked".
constexpr uint32_t kFloorNone = 2400;
constexpr uint32_t kMareSellerRanch = kRanchPlayer;
// Not a valid ranch, so SetRanchBid shows the sum without a bidder's name.
constexpr uint32_t kNoBiddingRanch = kRanchCount;
constexpr uint32_t kBroodmareFloorActivity = 10;
// HasBestRace accepts only race values below this one.
constexpr uint32_t kNoBestRace = 2467;

// Putting up.
constexpr uint32_t kAskPutMaresUp = 12129, kMarkMares = 12130, kAskNoneMarked = 12131, kAskMarked = 12132;
constexpr uint32_t kAskGiveUp = 12133;
// The floor.
constexpr uint32_t kFloorIntro = 12134, kFloorPlaces = 12135, kConfirmMare = 12154;
constexpr uint32_t kLeaveAfterBuying = 12155, kLeaveEmptyHanded = 12156;
constexpr uint32_t kNotOnOffer = 12157, kTooDear = 12158, kOwnMare = 12160;
// The advice.
constexpr uint32_t kSecretaryMajorWins = 12161, kSecretaryRankThree = 12162, kSecretaryBestRace = 12163;
constexpr uint32_t kSecretaryRankTwo = 12164, kMareSecretaryNone = 12165;
constexpr uint32_t kMareManagerSoundAndCalm = 12166, kMareManagerSound = 12167, kMareManagerCalm = 12168, kMareManagerNone = 12169;
constexpr uint32_t kMareTrainerInForm = 12170, kTrainerPopular = 12171, kMareTrainerFast = 12172, kMareTrainerNone = 12173;
constexpr uint32_t kAdviceFlags = 399;
// The consultation.
constexpr uint32_t kManagerOnMare[2] = {12136, 12140};
constexpr uint32_t kTrainerOnRace = 12144, kTrainerAppraisal = 12148;
constexpr uint32_t kSecretaryOnBidders = 12149, kNoBidders = 12150, kOneBidder = 12151, kMoreBidders = 12152;
// The auction.
constexpr uint32_t kBidderFirst = 12174, kBidderSecond = 12175;
constexpr uint32_t kAuctioneerLines[3] = {12176, 12177, 12178};
constexpr uint32_t kPlayerBidsMare = 12179, kRanchBids = 12180, kRanchStretches = 12181, kMareKnockedDown = 12182;
constexpr uint32_t kMareBought = 12183, kBidderAfter = 12184, kNoPlacesLeft = 12186;
constexpr uint32_t kAskDropOutOfMare = 12101;
constexpr int kMareOpeningWave = 36, kMareKnockdownWave = 38;
constexpr int kMareHammerEffect = 47, kMareDearEffect = 48;
// Both are compared with `>`, so the extra sound begins at 10000 and the chronicle entry at 30000.
constexpr uint32_t kMareLoudPrice = 9999, kChroniclePrice = 29999;
constexpr int32_t kMareHall = 107, kMareStand = 93;
constexpr uint16_t kMareLotInk = 0x6AE6;
constexpr uint16_t kMarkedInk = 0x6800, kBuyableInk = 0x0421, kMareOtherInk = 0x5AD6;

// The mare code and the floor use different ids for nothing picked. These two translate between
// them, and an id beyond the mares becomes none.
uint32_t ToMare(uint32_t pick) { return pick < kNoMare ? pick : kNoMare; }
uint32_t ToFloor(uint32_t mare) { return mare < kNoMare ? mare : kFloorNone; }
bool SaleHasTrainer() { return g_SaleState.trainer < kTrainerCount; }
// Unlike HasOwner in the sale's own code, this also answers false when no tables are held or the
// ranch is out of range.
bool RanchHasOwner(uint32_t ranch) {
    return g_MareSale != nullptr && ranch < kRanchCount && g_MareSale->ownerOfRanch[ranch] < kOwnerCount;
}

uint16_t OfferRowColour(uint16_t mark, uint32_t mare) {
    // A marked row keeps its colour even when the mare cannot be bought.
    if (mark != 0) return kMarkedInk;
    return CanBuySaleMare(mare) ? kBuyableInk : kMareOtherInk;
}

// ---- The advice ----

void NameMare(uint32_t mare) { SetMsgBroodmare(static_cast<uint16_t>(mare), 0); }
// Binds the shared advice code to mares: how to name one, find her best race, confirm the bid and
// pick a candidate.
constexpr SaleAdviceKind kMareAdvice = {InfoWindow::Broodmare, kAdviceFlags,   NameMare, GetBroodmareBestRace,
                                        ConfirmBidForMare,     PickSaleMare, kNoMare};

uint32_t ProposeMare(uint32_t mare, uint32_t message, uint32_t speaker, bool namesRace) {
    return ProposeOnSale(kMareAdvice, mare, message, speaker, namesRace);
}
uint32_t AdviseMare(const SaleAdvice* advice, size_t count, uint32_t none, uint32_t speaker, bool namesRace) {
    return AdviseOnSale(kMareAdvice, advice, count, none, speaker, namesRace);
}

// Part of each test the secretary and the manager use, so neither test list lets a mare below 55
// through.
bool Speedy(uint32_t m) { return GetBroodmareSpeed(m) >= 55; }
bool MajorWinner(uint32_t m) { return Speedy(m) && GetBroodmareMajorWins(m) > 0; }
bool RankThree(uint32_t m) { return Speedy(m) && GetBroodmareProduceGrade(m) == 3; }
bool HasBestRace(uint32_t m) { return Speedy(m) && GetBroodmareBestRace(m) < kNoBestRace; }
bool RankTwo(uint32_t m) { return Speedy(m) && GetBroodmareProduceGrade(m) == 2; }

// The ranch manager's view of temper and health, with his misjudgement.
struct MareView {
    uint32_t t, h;
    bool x;
};
MareView ManagerViewOf(uint32_t m) {
    const uint32_t manager = GetPlayerRanchManager();
    // The range test keeps a missing manager from being looked up; his grade then counts as 0.
    const uint32_t grade = manager < kRanchPersonCount ? GetRanchPersonSkill1Rank(manager) : 0;
    return {GetBroodmareTemper1(m), GetBroodmareHealth2(m), IsMisjudgedByManager(m, grade)};
}
bool MareSoundAndCalm(uint32_t m) {
    const MareView v = ManagerViewOf(m);
    // The first argument selects the finding: 0 here for both, 1 in MareSound and 2 in MareCalm.
    return Speedy(m) && ManagerFinds(0, v.t, v.h, v.x);
}
bool MareSound(uint32_t m) {
    const MareView v = ManagerViewOf(m);
    return Speedy(m) && ManagerFinds(1, v.t, v.h, v.x);
}
bool MareCalm(uint32_t m) {
    const MareView v = ManagerViewOf(m);
    return Speedy(m) && ManagerFinds(2, v.t, v.h, v.x);
}

uint32_t AppraiseMare(uint32_t m) {
    // Needs a trainer at the sale. RecommendMareByTrainer and the consultation check
    // SaleHasTrainer before they get here.
    return ScaleSalePrice(g_SaleState.trainer, GetBroodmareSpeed(m), GetBroodmareValue(m));
}
bool AppraisedWell(uint32_t m) { return AppraiseMare(m) >= 58; }
bool PopularAndWell(uint32_t m) { return GetBroodmarePopularity(m) >= 50 && AppraisedWell(m); }

// The trainer in form, before the first auction: the offer list ordered (for the rest of the sale)
// by speed and value among the fast mares the player may bid for; its first mare when keyed.
uint32_t InFormMare() {
    SaleState& s = g_SaleState;
    if (!SaleHasTrainer() || s.trainerInForm == 0 || s.auctionHeld != 0 || s.horseCount == 0) return kNoMare;
    std::vector<uint32_t> keys(s.horseCount);
    for (uint32_t i = 0; i < s.horseCount; ++i) {
        const uint32_t m = s.horses[i];
        // Speed is shifted above the low 16 bits, so a value code below 65536 decides only between
        // equal speeds: 70 and 300 give 70 * 65536 + 300 = 4587820. Mares below 65 or not open to
        // him get 0.
        keys[i] = CanBuySaleMare(m) && GetBroodmareSpeed(m) >= 65 ? GetBroodmareSpeed(m) * 65536u + GetBroodmareValueCode(m)
                                                                   : 0;
    }
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys.data(), s.horses, nullptr, static_cast<int32_t>(s.horseCount),
                                                  0, CompareKeys, 1);
    // The sort has moved the keys too, so keys[0] is the highest; 0 there means that no mare
    // qualified.
    return keys[0] != 0 ? s.horses[0] : kNoMare;
}

// ---- The floor ----


// The ranch persons of the bidders whose ranch has an owner, in bidder order (at most two).
uint32_t OwnedBidderPersons(uint32_t* persons) {
    const SaleState& s = g_SaleState;
    uint32_t n = 0;
    // Callers must provide two slots. Bidders without an owner are passed over and do not use one
    // up.
    for (uint32_t i = 0; i < s.bidderCount && n < 2; ++i) {
        if (RanchHasOwner(s.bidders[i])) persons[n++] = GetRanchPerson(s.bidders[i]);
    }
    return n;
}

void SayAsRanchPerson(uint32_t person, uint32_t message) {
    SetMsgRanchPerson(static_cast<uint16_t>(person), 0);
    // Overwrites the number left in register 0 by an earlier message, so a caller that still needs
    // it must set it again.
    SetMsgRegister(0, 0);
    GetDialogue().Say(RanchPersonSpeaker(person), message);
}

}  // namespace

// ---- Putting up -------------------------------------------------------------------------------------

bool ChooseMaresToSell(const std::vector<uint16_t>& offerable, uint32_t cap, uint32_t owned, std::vector<uint16_t>& chosen) {
    chosen.clear();
    // Taking part without putting anything up is allowed. RunBroodmareSale has checked for room
    // first, which without offerable mares means a free place.
    if (offerable.empty()) return true;
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    std::vector<uint16_t> list(offerable);
    std::vector<uint16_t> marked;
    // A no skips the marking but not the check for a free place below.
    bool select = d.Ask(secretary, kAskPutMaresUp);
    if (!select) d.Close();
    bool again = false;
    for (;;) {
        while (select) {
            d.Open(secretary);
            d.Say(secretary, kMarkMares);
            d.Close();
            marked = MarkHorsesToPutUp(ListKind::Broodmare, list, again, static_cast<uint32_t>(list.size()), 0);
            again = true;
            bool ok = false;
            if (marked.empty()) {
                ok = d.Ask(secretary, kAskNoneMarked);
            } else {
                SetMsgRegister(static_cast<int32_t>(marked.size()), 0);
                ok = d.Ask(secretary, kAskMarked);
            }
            // Without a yes the marking starts over, whether or not mares were marked.
            if (ok) break;
        }
        // He needs at least one place to buy into: 20 owned of 20 with none marked gives 0, and he
        // must then give up the sale or go back to marking.
        if (SubtractToZero(cap, owned - static_cast<uint32_t>(marked.size())) > 0) break;
        // Returns with `chosen` still empty, and the caller treats the player as staying away.
        if (d.Ask(secretary, kAskGiveUp)) return false;
        select = true;
    }
    // The marks in the order of the offerable list.
    for (uint16_t m : offerable) {
        if (std::find(marked.begin(), marked.end(), m) != marked.end()) chosen.push_back(m);
    }
    return true;
}

void ShowMaresPutUp(const std::vector<uint16_t>& putUp) {
    std::vector<uint16_t> ids(putUp);
    std::vector<uint32_t> prices;
    // In pricePaid 0 means not sold. The call has to come before the sale's tables are freed, or
    // each price would show as 0.
    for (uint16_t m : putUp) prices.push_back(g_MareSale != nullptr ? g_MareSale->pricePaid[m] : 0);
    // The id list needs its end mark; the prices have no matching entry.
    ids.push_back(static_cast<uint16_t>(kNoMare));
    ListRequest list;
    list.kind = ListKind::SaleBroodmares;
    list.ids = ids.data();
    list.values = prices.data();
    GetDialogue().ShowList(list);
}

// ---- The floor ----------------------------------------------------------------------------------------

void RunBroodmareAuctions() {
    RunSaleFloorLoop(kBroodmareFloorActivity, ChooseSaleMare, AuctionSaleMare, kNoMare);
}

uint32_t ChooseSaleMare() {
    BroodmareSaleScreen floor;
    floor.Show();
    const int32_t result = RunModal(g_MainWindowId);
    // A negative result or one beyond the mare ids counts as no choice. The floor is then closed
    // with its own none id, hence the way back through ToFloor.
    const uint32_t picked = result >= 0 ? ToMare(static_cast<uint32_t>(result)) : kNoMare;
    floor.Close(ToFloor(picked));
    return picked;
}

void BroodmareSaleScreen::OnNotify(InputEvent& event) { OnCommand(event); }

void BroodmareSaleScreen::Report() {
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    ScopedTalk talk(d, secretary);
    d.Say(secretary, kFloorIntro);
    // The number of free places reaches the next message through register 0.
    SetMsgRegister(static_cast<int32_t>(g_SaleState.playerPlaces), 0);
    d.Say(secretary, kFloorPlaces);
}

void BroodmareSaleScreen::AskLeave() {
    // SellSaleMare counts his purchases, so the question changes once he has bought a mare.
    const bool bought = g_MareSale != nullptr && g_MareSale->purchases[kMareSellerRanch] > 0;
    if (GetDialogue().Ask(CurrentSecretarySpeaker(), bought ? kLeaveAfterBuying : kLeaveEmptyHanded)) {
        // Gives the floor's modal run its result, nothing picked. After a no the result is left
        // alone and the floor stays open.
        g_ModalResult = static_cast<int32_t>(kFloorNone);
    }
}

// The floor expects its own none id from these four, while the functions behind them answer with
// kNoMare.
uint32_t BroodmareSaleScreen::PickFromList() { return ToFloor(PickFromOfferList()); }
uint32_t BroodmareSaleScreen::SecretaryAdvice() { return ToFloor(RecommendMareBySecretary()); }
uint32_t BroodmareSaleScreen::ManagerAdvice() { return ToFloor(RecommendMareByManager()); }
uint32_t BroodmareSaleScreen::TrainerAdvice() { return ToFloor(RecommendMareByTrainer()); }

uint32_t PickFromOfferList() {
    const SaleState& s = g_SaleState;
    // Works on a copy, since the shared offer list should not change while he browses.
    std::vector<uint16_t> ids(s.horses, s.horses + s.horseCount);
    ids.push_back(static_cast<uint16_t>(kNoMare));
    PickRequest pick(ListKind::Broodmare, PickMode::Show, ids.data());
    pick.options.flags = kPickerClose;
    pick.modeWord = 8;
    pick.rowColour = OfferRowColour;
    // Runs on a chosen mare: one he cannot buy gets an explanation, another a question to confirm.
    pick.check = ConfirmBidForMare;
    return ToMare(GetDialogue().PickOne(pick));
}

bool ConfirmBidForMare(uint32_t mare) {
    if (!CanBuySaleMare(mare)) {
        ExplainCannotBuy(mare);
        return false;
    }
    SetMsgBroodmare(static_cast<uint16_t>(mare), 0);
    return GetDialogue().Ask(CurrentSecretarySpeaker(), kConfirmMare);
}

void ExplainCannotBuy(uint32_t mare) {
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    SetMsgBroodmare(static_cast<uint16_t>(mare), 0);
    d.Open(secretary);
    // The same tests in the same order as in CanBuySaleMare, so the first obstacle is the one
    // named. A condition changed there has to change here too.
    if (mare >= kNoMare || GetBroodmareSaleFlag(mare) == 0) {
        d.Say(secretary, kNotOnOffer);
    } else if (GetPlayerFunds() < GetBroodmarePrice(mare)) {
        d.Say(secretary, kTooDear);
    } else if (GetBroodmareRanch(mare) == kMareSellerRanch) {
        d.Say(secretary, kOwnMare);
    }
    d.Close();
}

uint32_t PickSaleMare(bool (*test)(uint32_t mare)) {
    const SaleState& s = g_SaleState;
    uint32_t best = kNoMare;
    uint32_t bestYouth = 0;
    for (uint32_t i = 0; i < s.horseCount; ++i) {
        const uint32_t m = s.horses[i];
        // A null test accepts each mare he can buy.
        if (!CanBuySaleMare(m) || (test != nullptr && !test(m))) continue;
        const uint32_t youth = SubtractToZero(19, GetBroodmareAge(m));
        // The youngest wins. An equal one replaces the current choice on a coin toss, so of three
        // equals the last wins half the time and the others a quarter each. The none test lets a
        // mare of 19 or more, whose youth is 0, become the first choice.
        if (best >= kNoMare || youth > bestYouth || (youth == bestYouth && RandomBelow(2) != 0)) {
            best = m;
            bestYouth = youth;
        }
    }
    return best;
}

uint32_t RecommendMareBySecretary() {
    static constexpr SaleAdvice kAdvice[] = {{MajorWinner, kSecretaryMajorWins},
                                             {RankThree, kSecretaryRankThree},
                                             {HasBestRace, kSecretaryBestRace},
                                             {RankTwo, kSecretaryRankTwo}};
    // The number of entries is passed by hand and must follow the table, here as in the manager's
    // and the trainer's advice.
    return AdviseMare(kAdvice, 4, kMareSecretaryNone, CurrentSecretarySpeaker(), true);
}

uint32_t RecommendMareByManager() {
    static constexpr SaleAdvice kAdvice[] = {
        {MareSoundAndCalm, kMareManagerSoundAndCalm}, {MareSound, kMareManagerSound}, {MareCalm, kMareManagerCalm}};
    return AdviseMare(kAdvice, 3, kMareManagerNone, RanchManagerSpeaker(), false);
}

uint32_t RecommendMareByTrainer() {
    // Without a trainer the secretary answers that nobody came along to judge.
    if (!SaleHasTrainer()) {
        // This path does not go through the shared advice code, so the message is recorded here.
        g_SaleState.adviceMessage = kMareTrainerNone;
        GetDialogue().Say(CurrentSecretarySpeaker(), kMareTrainerNone);
        return kNoMare;
    }
    const uint32_t trainer = TrainerSpeaker(g_SaleState.trainer);
    const uint32_t pick = InFormMare();
    // The in-form tip goes before the general ones. It ends once auctionHeld is set, and the tests
    // below then decide.
    if (pick < kNoMare) return ProposeMare(pick, kMareTrainerInForm, trainer, false);
    static constexpr SaleAdvice kAdvice[] = {{PopularAndWell, kTrainerPopular}, {AppraisedWell, kMareTrainerFast}};
    return AdviseMare(kAdvice, 2, kMareTrainerNone, trainer, false);
}

// ---- The consultation -------------------------------------------------------------------------------

void RunSingleBroodmareSale(uint32_t mare) {
    // CollectMareBidders reads the sale's tables, so the consultation needs them as well as a mare
    // he can buy.
    if (g_MareSale == nullptr || !CanBuySaleMare(mare)) {
        ExplainCannotBuy(mare);
        return;
    }
    Dialogue& d = GetDialogue();
    SaleState& s = g_SaleState;
    SetMsgBroodmare(static_cast<uint16_t>(mare), 0);
    SetMsgRegister(static_cast<int32_t>(mare), 0);
    SetMsgRanchPerson(static_cast<uint16_t>(GetPlayerRanchManager()), 0);
    const uint32_t manager = RanchManagerSpeaker();
    d.Open(manager);
    // The manager's lines have to come before the trainer's part, which overwrites register 0 with
    // the appraisal.
    for (uint32_t line : kManagerOnMare) d.Say(manager, line);
    // Without a trainer at the sale nobody speaks of her races and her appraisal.
    if (SaleHasTrainer()) {
        SetMsgRace(static_cast<uint16_t>(GetBroodmareBestRace(mare)), 0);
        SetMsgTrainer(s.trainer, 0);
        const uint32_t trainer = TrainerSpeaker(s.trainer);
        d.Say(trainer, kTrainerOnRace);
        SetMsgRegister(static_cast<int32_t>(AppraiseMare(mare)), 0);
        d.Say(trainer, kTrainerAppraisal);
    }
    // Draws bidders and limits for this talk. AuctionSaleMare collects them again, so the limits
    // and the ranches without owner may differ when she comes up.
    CollectMareBidders(mare);
    const uint32_t secretary = CurrentSecretarySpeaker();
    d.Say(secretary, kSecretaryOnBidders);
    if (s.bidderCount == 0) {
        d.Say(secretary, kNoBidders);
    } else if (s.bidderCount == 1) {
        SetMsgRanch(s.bidders[0], 0);
        d.Say(secretary, kOneBidder);
    } else {
        // With more than two bidders the first two are named.
        SetMsgRanch(s.bidders[0], 0);
        SetMsgRanch(s.bidders[1], 1);
        d.Say(secretary, kMoreBidders);
    }
    d.Close();
}

// ---- The auction ------------------------------------------------------------------------------------

void AuctionSaleMare(uint32_t mare) {
    if (mare >= kNoMare) return;
    BroodmareSaleListWindow window;
    // Must come before the window starts, because the opening remarks are spoken by the bidders
    // found here.
    CollectMareBidders(mare);
    window.StartMare(mare);
    RunModal(g_MainWindowId);
    window.Hide();
}

void BroodmareSaleListWindow::StartMare(uint32_t mare) { Start(mare, 0); }

void BroodmareSaleListWindow::SetRanchBid(uint32_t ranch, uint32_t bid) {
    highBidder = static_cast<uint16_t>(ranch);
    // Stores the bid and its holder but leaves `asking` alone; Open sets that itself.
    price = bid;
    if (board) board->Draw(ranch < kRanchCount ? GetRanchFullNameHalfWidth(ranch) : nullptr, bid, NextAskingPrice(bid));
}

void BroodmareSaleListWindow::PaintBackground() {
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], kMareHall, 0, 0, kRasterCopy, *this);
    DrawBroodmareFigure(*this, 280, 216, horse);
    // Drawn last so that the stand lies over the mare's figure.
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], kMareStand, 280, 336, kRasterCopyNonZero, *this);
}

void BroodmareSaleListWindow::DrawLot() {
    SetTextColor(4, kMareLotInk, 0);
    DrawTextFitAt(572, 308, GetBroodmareName(horse), 18);
    PrintAt(740, 308, "%2d牝", GetBroodmareAge(horse));
    DrawTextAt(572, 336, "父");
    DrawTextFitAt(608, 336, GetRegistryName(GetBroodmareSireRegistryId(horse)), 18);
    const uint32_t dam = GetBroodmareDamRegistryId(horse);
    DrawTextAt(572, 356, "母");
    DrawTextFitAt(608, 356, GetRegistryName(dam), 18);
    DrawTextAt(572, 376, "母父");
    // The dam's sire is looked up through the dam's registry entry.
    DrawTextFitAt(608, 376, GetRegistryName(GetRegistrySire(dam)), 18);
}

void BroodmareSaleListWindow::BidderRemarks() {
    uint32_t persons[2];
    const uint32_t n = OwnedBidderPersons(persons);
    // Only bidders whose ranch has an owner speak here, so a mare with no such bidder goes
    // straight to the auctioneer.
    if (n == 0) return;
    // The featured list is empty during the auctions: register 0 tells the mare is not featured.
    GetDialogue().Open(RanchPersonSpeaker(persons[0]));
    SayAsRanchPerson(persons[0], kBidderFirst);
    if (n > 1) SayAsRanchPerson(persons[1], kBidderSecond);
}

void BroodmareSaleListWindow::Open() {
    BidderRemarks();
    PlayWave(kMareOpeningWave, 0, 0, 0);
    Dialogue& d = GetDialogue();
    const uint32_t auctioneer = AuctioneerSpeaker();
    d.Open(auctioneer);
    SetMsgBroodmare(horse, 0);
    SetMsgStallion(static_cast<uint16_t>(GetBroodmareMate(horse)), 1);
    SetMsgRegistryHorse(static_cast<uint16_t>(GetBroodmareSireRegistryId(horse)), 0);
    const uint32_t opening = GetBroodmarePrice(horse);
    // The auctioneer's lines draw on the names and the price set here, so they must be in place
    // first.
    SetMsgRegister(static_cast<int32_t>(opening), 0);
    for (uint32_t line : kAuctioneerLines) d.Say(auctioneer, line);
    d.Close();
    WaitWave(0, 1);
    // The board first shows the opening price without a bidder, then the player's bid at the same
    // price. He thus starts as holder of the highest bid, and there is a buyer even if no ranch
    // answers.
    SetRanchBid(kNoBiddingRanch, opening);
    SetRanchBid(kMareSellerRanch, opening);
    d.Say(CurrentSecretarySpeaker(), kPlayerBidsMare);
    asking = price;
}

void BroodmareSaleListWindow::Raise() {
    // He cannot outbid himself, and his funds must exceed the asking price; an equal sum is not
    // enough.
    if (highBidder == kMareSellerRanch || asking >= GetPlayerFunds()) return;
    SetRanchBid(kMareSellerRanch, asking);
    GetDialogue().Say(CurrentSecretarySpeaker(), kPlayerBidsMare);
    ResetHammer(0);
}

void BroodmareSaleListWindow::ComputerBid() {
    uint32_t ranch = 0, limit = 0;
    // When no ranch is drawn, the bid and the hammer stay as they are.
    if (!DrawComputerBidder(ranch, limit)) return;
    SetRanchBid(ranch, asking);
    const uint32_t person = GetRanchPerson(ranch);
    SetMsgRanchPerson(static_cast<uint16_t>(person), 0);
    // SetRanchBid has already stored the new bid in `price`. With a limit of 3000 the mark is
    // 2400: a bid of 2500 brings the stretched line, one of 2400 the normal one.
    const uint32_t line = PercentOf(limit, 80) < price ? kRanchStretches : kRanchBids;
    GetDialogue().Say(RanchPersonSpeaker(person), line);
    ResetHammer(0);
}

void BroodmareSaleListWindow::DropOut() {
    // The holder of the highest bid cannot withdraw.
    if (highBidder == kMareSellerRanch) return;
    if (!GetDialogue().Ask(CurrentSecretarySpeaker(), kAskDropOutOfMare)) return;
    uint32_t buyer = 0, paid = 0;
    // Without a settlement the auction goes on. Otherwise the mare goes to the buyer found here
    // and the window ends without a knockdown.
    if (!SettleWithoutPlayer(buyer, paid)) return;
    SellSaleMare(horse, buyer, paid);
    End();
}

void BroodmareSaleListWindow::Knockdown() {
    PlaySoundEffect(kMareHammerEffect, 1);
    SetMsgRegister(static_cast<int32_t>(price), 0);
    SetMsgRanch(highBidder, 0);
    PlayWave(kMareKnockdownWave, 0, 0, 0);
    GetDialogue().Say(AuctioneerSpeaker(), kMareKnockedDown);
    WaitWave(0, 1);
    if (price > kMareLoudPrice) PlaySoundEffect(kMareDearEffect, 1);
    // Sold before AfterPurchase, which redraws the funds and speaks of the places left.
    SellSaleMare(horse, highBidder, price);
    if (highBidder == kMareSellerRanch) {
        AfterPurchase();
        if (price > kChroniclePrice) {
            char priceText[32];
            FormatString(priceText, "%k", price);
            LogChronicle34040(GetBroodmareName(horse), priceText);
        }
    }
    End();
}

void BroodmareSaleListWindow::AfterPurchase() {
    if (funds) funds->Draw();
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    d.Open(secretary);
    d.Say(secretary, kMareBought);
    uint32_t persons[2];
    const uint32_t n = OwnedBidderPersons(persons);
    for (uint32_t i = 0; i < n; ++i) SayAsRanchPerson(persons[i], kBidderAfter);
    // This purchase has already come off the places, so 0 means that she took the last one.
    if (g_SaleState.playerPlaces == 0) d.Say(secretary, kNoPlacesLeft);
    d.Close();
}
