// The auction window: the asking prices, the computer bidders' turns, the player's raise and
// drop-out, the hammer and the knock-down; and the young-horse sales' windows.
#include "breeding/auction_window.h"

#include <algorithm>
#include <cstring>

#include "breeding/sale_core.h"
#include "database/entities/broodmare.h"
#include "database/storage/chronicle.h"
#include "database/storage/display_names.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/stallion.h"
#include "database/entities/young_horse.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/font.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "framework/text_format.h"
#include "framework/wait.h"
#include "gamekit/buttons.h"
#include "gamekit/dialog_window.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/modal.h"
#include "gamekit/screen_buttons.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "media/picture_archive.h"
#include "media/sound.h"
#include "platform/platform.h"

namespace {

// Runs one lot from the opening price to the sale. The window's tick drives it: whenever the price
// has reached the asking price, the next one is called and the hammer starts again; after that the
// strokes run until a bid at the asking price restarts the round or the last stroke knocks the lot
// down. The bidders and their limits come from g_SaleState, which has to be filled before the
// window starts. Talk and calls happen inside the handlers, so a busy mark keeps ticks and clicks
// from entering the auction a second time.
constexpr uint16_t kBidBoardId = 3328, kFundsPanelId = 3329, kHammerPanelId = 3330;
constexpr int32_t kRaiseButtonIndex = 10, kDropOutButtonIndex = 11;
constexpr int32_t kRaiseButtonX = 638, kDropOutButtonX = 714;
constexpr uint16_t kAuctionInk = 0x6AE6;
constexpr uint32_t kAuctionPlayer = kOwnerPlayer;

// Sounds: the hall's loop, the opening, the auctioneer's calls and the knock-down.
constexpr int kHallLoopWave = 40, kLoopChannel = 6;
constexpr int kOpeningWave = 36, kKnockdownWave = 38;
// A call is picked at random from five waves in a row, 42 to 46.
constexpr int kFirstCallWave = 42, kCallWaves = 5, kCallChannel = 5;
constexpr int kHammerEffect = 47, kDearEffect = 48;

// Pack pictures: the bid board's, the hammer's, the funds' and the lot's plates; the hammer's strokes.
constexpr int32_t kBoardPlate = 1816, kHammerPlate = 1817, kFundsPlate = 1818, kLotPlate = 1819;
constexpr int32_t kStrokePicture = 335, kStrokeGapPicture = 336;

// Messages of the young-horse auctions, summer and December.
struct AuctionTalk {
    // One line for each special bidder, indexed by SpecialBidderIndex; only the first bidder of
    // the lot can get one.
    uint32_t specialOpening[8];
    uint32_t firstBidder, secondBidder;
    uint32_t bought;
    uint32_t specialAfter[8];
    uint32_t firstAfter, secondAfter;
    uint32_t noPlacesLeft;
    // Both are keys into the scene archive, unlike the plates above, which are drawn by picture
    // number.
    int32_t background, lotPlate;
    Point lotPlateAt;
};
// The values are positional and follow the field order of AuctionTalk. The special lines are
// listed one by one because they do not run on without a gap: 12079 and 12107 are left out.
constexpr AuctionTalk kSummerTalk = {
    {12076, 12077, 12078, 12080, 12081, 12082, 12083, 12084}, 12085, 12089, 12103,
    {12104, 12105, 12106, 12108, 12109, 12110, 12111, 12112}, 12113, 12117, 12121, 108, 94, {272, 352},
};
constexpr AuctionTalk kDecemberTalk = {
    {12233, 12234, 12235, 12236, 12237, 12238, 12239, 12240}, 12241, 12242, 12243,
    {12247, 12248, 12249, 12250, 12251, 12252, 12253, 12254}, 12255, 12256, 12244, 105, 92, {272, 296},
};
constexpr uint32_t kOpeningLines[] = {12093, 12094, 12096};
constexpr uint32_t kCall = 12097, kPlayerBids = 12098, kComputerBids = 12099, kComputerStretches = 12100;
constexpr uint32_t kAskDropOut = 12101, kKnockedDown = 12102;
// Both limits are exceeded, not reached: a price of 10000 is the first to get the second sound,
// and 20000 the first to enter the chronicle.
constexpr uint32_t kDearPurchase = 19999, kLoudPrice = 9999;

uint32_t AuctionClock() { return static_cast<uint32_t>(plat::Get().clock->NowMs()); }

}  // namespace

// ---- The panels ---------------------------------------------------------------------------------------

void BidBoard::Draw(const char* name, int64_t bid, int64_t next) {
    ScopedUpdateHold hold;
    Clear();
    SetTextColor(4, kAuctionInk, 0);
    if (name != nullptr) {
        const int32_t length = static_cast<int32_t>(std::strlen(name));
        // Centres the name in a field 136 wide that starts at 8, counting 8 for each byte: a name
        // of 8 bytes starts at (136 - 64) / 2 + 8 = 44.
        DrawTextAt((136 - 8 * length) / 2 + 8, 52, name);
    } else {
        DrawTextAt(8, 52, "－－－－－－－－");
    }
    SelectFont(4);
    // Only a negative amount means that there is none and gives dashes; 0 is printed as money. The
    // signed 64-bit parameters hold every 32-bit price beside that -1.
    if (bid >= 0) {
        PrintAt(8, 8, "%s", MoneyText(bid, {.width = 14, .fullWidth = true}).text);
    } else {
        DrawTextAt(8, 8, "－－－－－－－");
    }
    SelectDefaultFont();
    if (next >= 0) {
        PrintAt(164, 72, "%s", MoneyText(next, {.width = 12}).text);
    } else {
        DrawTextAt(204, 72, "-------");
    }
}

void FundsPanel::Draw() {
    ScopedUpdateHold hold;
    Clear();
    SetTextColor(4, kAuctionInk, 0);
    const uint32_t money = GetPlayerFunds();
    // The upper part stays blank below one oku. The rest is padded with spaces, not zeros, so one
    // oku and five man show as 1 and 5 in their own columns.
    if (money >= kManPerOku) PrintAt(12, 28, "%3d", money / kManPerOku);
    PrintAt(76, 28, "%4d", money % kManPerOku);
}

void HammerPanel::Clear() {
    Panel::Clear();
    // The count goes back together with the picture, since Step derives the place of the next
    // stroke from it.
    counter = 0;
}

void HammerPanel::Step() {
    if (counter < kHammerSteps) {
        // Strokes stand 24 apart: the first at 8 with its gap picture at 32, which is where the
        // second stroke is then drawn. The last stroke has no successor and so gets no gap
        // picture.
        DrawPictureAt(kStrokePicture, 8 + 24 * counter, 8, kRasterCopyNonZero, *this);
        if (counter != kHammerSteps - 1) DrawPictureAt(kStrokeGapPicture, 32 + 24 * counter, 8, kRasterCopyNonZero, *this);
    }
    // The count stops at kHammerSteps, so a further step draws nothing and the knock-down test
    // stays true.
    counter = std::min(counter + 1, kHammerSteps);
}

// ---- The window ---------------------------------------------------------------------------------------

AuctionWindow::~AuctionWindow() {
    // The base Hide is called directly, without the slide of the window's own Hide. After a normal
    // Hide the parts are already null and DeleteParts finds nothing to do.
    if (flags & kWidgetShown) Widget::Hide();
    DeleteParts();
}

void AuctionWindow::Start(uint32_t lot, uint32_t kind) {
    // The lot and the acquisition kind must be set before Show, because Show runs the whole
    // opening and that already reads the horse.
    horse = static_cast<uint16_t>(lot);
    highBidder = kNoBidder;
    acquisition = kind;
    Show();
}

void AuctionWindow::SetBid(uint32_t bidder, uint32_t bid) {
    highBidder = static_cast<uint16_t>(bidder);
    price = bid;
    // A number at or above kOwnerCount has no owner name, and the board shows dashes for it. The
    // asking price is left alone here: a bid that meets it is what makes the next tick call a new
    // one.
    if (board) board->Draw(bidder < kOwnerCount ? GetOwnerDisplayName(bidder) : nullptr, bid, NextAskingPrice(bid));
}

void AuctionWindow::ResetHammer(int keep) {
    lastStep = AuctionClock();
    // With keep set only the step clock restarts, so time spent in a question does not count
    // towards the next stroke, while the strokes already made remain.
    if (keep != 0) return;
    // The stroke at which a computer bidder may act, 1 to 4, is drawn anew for every round.
    computerTurn = 1 + RandomBelow(4);
    if (hammer) hammer->Clear();
}

void AuctionWindow::Show() {
    // A Show that arrives during the slide only shows the widget; going on would build the panels
    // a second time.
    if (sliding_) {
        Widget::Show();
        return;
    }
    // Nothing is called before the opening bid stands.
    Busy hold(*this);
    g_SaleState.auctionHeld = 1;
    price = 0;
    lastStep = 0xFFFFFFFFu;
    ended = false;
    Create(g_MainWindowId, kAuctionWindowId, 0xA000, 0, 0, 800, 600, 0xFFFF);
    dropOutButton = new ScreenButton(kDropOutButtonIndex, kDropOutButtonX, 1);
    raiseButton = new ScreenButton(kRaiseButtonIndex, kRaiseButtonX, 1);
    AddChild(dropOutButton);
    AddChild(raiseButton);
    // The window owns the buttons and panels it makes here, and DeleteParts frees them. The panels
    // stand at the same corners as the plates in Paint, so a move has to change both places.
    board = new BidBoard;
    board->Create(g_MainWindowId, kBidBoardId, 0xA080, 240, 8, 312, 100, 0xFFFF);
    funds = new FundsPanel;
    funds->Create(g_MainWindowId, kFundsPanelId, 0xA080, 616, 8, 168, 56, 0xFFFF);
    hammer = new HammerPanel;
    hammer->Create(g_MainWindowId, kHammerPanelId, 0xA080, 320, 112, 160, 40, 0xFFFF);
    AddChild(board);
    AddChild(funds);
    AddChild(hammer);
    board->Draw(nullptr, -1, -1);
    funds->Draw();
    sliding_ = true;
    ShowWindowSliding(*this, 0);
    sliding_ = false;
    PlayWave(kHallLoopWave, 0, kLoopChannel, 1);
    // The opening comes last, when every panel exists and the slide is over, and the busy mark is
    // held until it returns.
    Open();
}

void AuctionWindow::DeleteParts() {
    for (HitRegion* part : {static_cast<HitRegion*>(raiseButton), static_cast<HitRegion*>(dropOutButton),
                            static_cast<HitRegion*>(board), static_cast<HitRegion*>(funds),
                            static_cast<HitRegion*>(hammer)}) {
        if (part == nullptr) continue;
        // Each part leaves the child list before it is freed, so the list never holds a dead
        // pointer. Deleting through HitRegion relies on its destructor being virtual.
        RemoveChild(part);
        delete part;
    }
    // Null pointers make a second call harmless and let the checks in SetBid, ResetHammer and
    // OnTick see that the parts are gone.
    raiseButton = dropOutButton = nullptr;
    board = nullptr;
    funds = nullptr;
    hammer = nullptr;
}

void AuctionWindow::Hide() {
    // The parts and the hall's loop must outlast the slide, so they are dropped only on the pass
    // where this returns false.
    if (HideSlidingOnce(*this, sliding_)) return;
    DeleteParts();
    StopWave(kLoopChannel);
}

void AuctionWindow::Paint() {
    PaintBackground();
    DrawPictureAt(kBoardPlate, 240, 8, kRasterCopy, *this);
    DrawPictureAt(kHammerPlate, 320, 112, kRasterCopy, *this);
    DrawPictureAt(kFundsPlate, 616, 8, kRasterCopy, *this);
    DrawPictureAt(kLotPlate, 560, 296, kRasterCopy, *this);
    // The lot's text lies on the lot plate and is therefore drawn after it.
    DrawLot();
}

void AuctionWindow::OnNotify(InputEvent& event) {
    // Clicks are dropped, not queued, while a handler is at work; CallAskingPrice pumps messages,
    // so they can arrive in the middle of one.
    if (event.type != kEventLeftButton || ended || busy || IsAnyPanelSliding(*this)) return;
    Busy hold(*this);
    if (event.code == kRaiseCommand) {
        Raise();
    } else if (event.code == kDropOutCommand) {
        DropOut();
        ResetHammer(1);
    }
}

int AuctionWindow::OnRightButton(InputEvent& event) {
    if (!(flags & kWidgetShown) || ended) return 0;
    (void)event;
    // The click counts as handled but does nothing while another handler runs; once the window is
    // hidden or the lot is over it is passed on as unhandled.
    if (busy) return 1;
    Busy hold(*this);
    DropOut();
    ResetHammer(1);
    return 1;
}

void AuctionWindow::OnTick(InputEvent& event) {
    // The loop and the children are served before the busy test, so they go on during talk.
    if (!IsWavePlaying(kLoopChannel)) PlayWave(kHallLoopWave, 0, kLoopChannel, 1);
    TickChildren(*this, event);
    if (ended || busy || IsAnyPanelSliding(*this)) return;
    Busy hold(*this);
    // Equality marks a bid that has just met the asking price. If both are 1000 and the next step
    // is 1100, asking becomes 1100 and this stays false until somebody bids 1100.
    if (price == asking) {
        asking = NextAskingPrice(price);
        SetMsgRegister(static_cast<int32_t>(asking), 0);
        PlayWave(kFirstCallWave + RandomBelow(kCallWaves), 0, kCallChannel, 0);
        CallAskingPrice();
        ResetHammer(0);
        return;
    }
    // A bid clears the hammer, so the knock-down test below then fails. When no computer bidder
    // can go on, the count is left as it is and the strokes run on to the end.
    if (hammer && hammer->counter == static_cast<int32_t>(computerTurn)) ComputerBid();
    if (hammer && hammer->counter >= kHammerSteps) {
        Knockdown();
        return;
    }
    const uint32_t now = AuctionClock();
    // The unsigned difference stays right when the 32-bit clock wraps: from 0xFFFFFFF0 to 0x10 is
    // 32 ms. A late tick makes one stroke only, as lastStep takes the present time and missed
    // strokes are not made up.
    if (now - lastStep > kHammerStepMs && hammer) {
        hammer->Step();
        lastStep = now;
    }
}

// The call follows a bid at once, so it must not wait for a click of its own: a raise clicked as
// the rival's talk closes would only close the call. It stands while its wave plays (at least
// kCallShowMs); a click ends it and is left for the window, where it raises or drops out.
void AuctionWindow::CallAskingPrice() {
    Dialogue& d = GetDialogue();
    const uint32_t auctioneer = AuctioneerSpeaker();
    d.OpenMessageWindow(auctioneer);
    d.Prompt(auctioneer, kCall);
    const uint64_t start = plat::Get().clock->NowMs();
    while (IsWavePlaying(kCallChannel) || plat::Get().clock->NowMs() - start < kCallShowMs) {
        if (IsInputPending(g_MainWindowId)) break;
        // The pump can deliver ticks to this window; the busy mark held by OnTick keeps them from
        // starting another call.
        if (!g_App.PumpMessages()) plat::Get().clock->Idle();
    }
    StopWave(kCallChannel, 0, 0);
    d.CloseMessageWindow();
}

void AuctionWindow::End() {
    // The flag shuts the handlers at once, for input or ticks that still arrive before the modal
    // loop has returned.
    ended = true;
    g_ModalEndFlag = 1;
}

bool AuctionWindow::DrawComputerBidder(uint32_t& bidder, uint32_t& limit) const {
    const SaleState& s = g_SaleState;
    uint16_t candidates[kMaxBidders];
    uint32_t limits[kMaxBidders];
    uint32_t n = 0;
    for (uint32_t i = 0; i < s.bidderCount; ++i) {
        // The holder of the bid does not outbid himself, and a limit must lie above the asking
        // price: at 1000 a limit of 1000 is out and 1001 is in.
        if (s.bidders[i] == highBidder || s.bidLimits[i] <= asking) continue;
        candidates[n] = s.bidders[i];
        limits[n++] = s.bidLimits[i];
    }
    // Leaving here also guarantees that the random draw below has at least one candidate.
    if (n == 0) return false;
    const uint32_t k = RandomBelow(static_cast<uint16_t>(n));
    bidder = candidates[k];
    limit = limits[k];
    return true;
}

bool AuctionWindow::SettleWithoutPlayer(uint32_t& buyer, uint32_t& paid) const {
    SaleState& s = g_SaleState;
    if (s.bidderCount == 0) return false;
    // Limits and bidders are reordered together in g_SaleState itself, so slot 0 still pairs a
    // bidder with his own limit; the method's const covers the window only.
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(s.bidLimits, s.bidders, nullptr, static_cast<int32_t>(s.bidderCount),
                                                  0, CompareKeys, 1);
    uint32_t reaching = 0;
    for (uint32_t i = 0; i < s.bidderCount; ++i) {
        if (s.bidLimits[i] >= price) ++reaching;
    }
    buyer = s.bidders[0];
    // A lone bidder, or the only one whose limit reaches the price, pays the standing price;
    // otherwise the buyer pays his full limit. At a price of 1000, limits of 1500 and 900 give
    // 1000, while 1500 and 1200 give the limit in slot 0.
    paid = reaching == 1 || s.bidderCount == 1 ? price : s.bidLimits[0];
    return true;
}

// ---- The young-horse auctions -----------------------------------------------------------------------

namespace {

const AuctionTalk& TalkOf(bool december) { return december ? kDecemberTalk : kSummerTalk; }

// The bidder speaks of the horse under the hammer: a special bidder its own line, another its
// preference and quota (registers 0 and 1), a second bidder in owner slot 3.
void SpeakAsBidder(uint32_t index, const uint32_t* special, uint32_t first, uint32_t second, int32_t specialRegister) {
    const SaleState& s = g_SaleState;
    Dialogue& d = GetDialogue();
    const uint32_t bidder = s.bidders[index];
    const uint32_t speaker = OwnerSpeaker(bidder);
    if (index == 0) {
        SetMsgOwner(static_cast<uint16_t>(bidder), 0);
        const int32_t which = SpecialBidderIndex(bidder);
        if (which >= 0) {
            // A negative value leaves register 0 as it was.
            if (specialRegister >= 0) SetMsgRegister(specialRegister, 0);
            d.Say(speaker, special[which]);
            return;
        }
    } else {
        SetMsgOwner(static_cast<uint16_t>(bidder), 3);
    }
    SetMsgRegister(static_cast<int32_t>(s.preferencePosition[bidder]), 0);
    SetMsgRegister(static_cast<int32_t>(SaleQuotaPart(bidder)), 1);
    d.Say(speaker, index == 0 ? first : second);
}

}  // namespace

void YoungHorseAuction::PaintBackground() {
    const AuctionTalk& t = TalkOf(december_);
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], t.background, 0, 0, kRasterCopy, *this);
    DrawYoungHorsePicture(*this, 272, 248, horse, 0);
    // The lot plate follows the horse, so it lies on top where the two overlap.
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], t.lotPlate, t.lotPlateAt.x, t.lotPlateAt.y, kRasterCopyNonZero,
                     *this);
}

void YoungHorseAuction::DrawLot() {
    SetTextColor(4, kAuctionInk, 0);
    // The provisional name with full-width digits, as the lists write it beside Japanese text.
    DrawTextFitAt(572, 308, GetYoungHorseTempName(horse, 1), 20);
    PrintAt(740, 308, "%s%s", GetYoungHorseAgeText(horse), GetSexName(static_cast<int32_t>(GetYoungHorseSex(horse))));
    // The dam's number gives both her own name and that of her sire, the third row of the
    // pedigree.
    const uint32_t dam = GetYoungHorseDam(horse);
    DrawTextAt(572, 336, "父");
    DrawTextFitAt(608, 336, GetStallionName(GetYoungHorseSire(horse)), 18);
    DrawTextAt(572, 356, "母");
    DrawTextAt(608, 356, GetBroodmareName(dam));
    DrawTextAt(572, 376, "母父");
    DrawTextAt(608, 376, GetBroodmareSireName(dam));
}

void YoungHorseAuction::BidderRemarks() {
    const SaleState& s = g_SaleState;
    // Without bidders there is nobody to speak, and slot 0 must not be read.
    if (s.bidderCount == 0) return;
    const AuctionTalk& t = TalkOf(december_);
    const uint32_t first = s.bidders[0];
    // Becomes 1 when the first bidder is the one recorded as consulted about this horse. It
    // reaches register 0 only for a special bidder; another bidder has his preference there.
    const int32_t consulted = s.consultedBidder[horse] == first ? 1 : 0;
    GetDialogue().Open(OwnerSpeaker(first));
    SpeakAsBidder(0, t.specialOpening, t.firstBidder, t.secondBidder, consulted);
    if (s.bidderCount > 1) SpeakAsBidder(1, t.specialOpening, t.firstBidder, t.secondBidder, -1);
}

void YoungHorseAuction::Open() {
    BidderRemarks();
    PlayWave(kOpeningWave, 0, 0, 0);
    Dialogue& d = GetDialogue();
    const uint32_t auctioneer = AuctioneerSpeaker();
    d.Open(auctioneer);
    SetMsgYoungHorse(horse, 0);
    SetMsgBroodmare(static_cast<uint16_t>(GetYoungHorseDam(horse)), 0);
    SetMsgRanch(static_cast<uint16_t>(GetYoungHorseRanch(horse)), 0);
    const uint32_t value = GetYoungHorseValue(horse);
    SetMsgRegister(static_cast<int32_t>(value), 0);
    for (uint32_t line : kOpeningLines) d.Say(auctioneer, line);
    d.Close();
    WaitWave(0, 1);
    SetBid(kNoBidder, value);
    // The player always takes the opening bid at the horse's value, so a lot that no computer
    // bidder contests is knocked down to him at that price.
    SetBid(kAuctionPlayer, value);
    d.Say(CurrentSecretarySpeaker(), kPlayerBids);
    // Making the two equal is the signal for the first tick to call the next price.
    asking = price;
}

void YoungHorseAuction::Raise() {
    // The player cannot raise his own bid, and the asking price must lie below his funds: with
    // 1000 left, 1000 is refused. A refusal leaves the hammer running.
    if (highBidder == kAuctionPlayer || asking >= GetPlayerFunds()) return;
    SetBid(kAuctionPlayer, asking);
    GetDialogue().Say(CurrentSecretarySpeaker(), kPlayerBids);
    ResetHammer(0);
}

void YoungHorseAuction::ComputerBid() {
    uint32_t bidder = 0, limit = 0;
    if (!DrawComputerBidder(bidder, limit)) return;
    // The bid is the asking price, never the limit, which only chooses the spoken line.
    SetBid(bidder, asking);
    SetMsgOwner(static_cast<uint16_t>(bidder), 0);
    // With a limit of 1000 the line changes above 800: a bid of 800 is an ordinary one, 801 a
    // stretch.
    const uint32_t line = PercentOf(limit, 80) < price ? kComputerStretches : kComputerBids;
    GetDialogue().Say(OwnerSpeaker(bidder), line);
    ResetHammer(0);
}

void YoungHorseAuction::DropOut() {
    // Whoever holds the bid is bound by it, so the player can leave only after being outbid.
    if (highBidder == kAuctionPlayer) return;
    if (!GetDialogue().Ask(CurrentSecretarySpeaker(), kAskDropOut)) return;
    uint32_t buyer = 0, paid = 0;
    // Only the player bids without a computer bidder, and he holds the bid then.
    if (!SettleWithoutPlayer(buyer, paid)) return;
    // The computer bidders do not play out the remaining rounds; the lot is sold at once at the
    // settled price.
    SellYoungHorseTo(horse, buyer, paid, acquisition);
    End();
}

void YoungHorseAuction::Knockdown() {
    PlaySoundEffect(kHammerEffect, 1);
    SetMsgRegister(static_cast<int32_t>(price), 0);
    SetMsgOwner(highBidder, 0);
    PlayWave(kKnockdownWave, 0, 0, 0);
    GetDialogue().Say(AuctioneerSpeaker(), kKnockedDown);
    WaitWave(0, 1);
    if (price > kLoudPrice) PlaySoundEffect(kDearEffect, 1);
    // The sale comes before AfterPurchase, which redraws the funds and reads the places the player
    // has left.
    SellYoungHorseTo(horse, highBidder, price, acquisition);
    if (highBidder == kAuctionPlayer) {
        AfterPurchase();
        if (price > kDearPurchase) {
            char priceText[32];
            FormatString(priceText, "%k", price);
            LogChronicle34039(GetYoungHorseTempName(horse, 1), priceText);
        }
    }
    End();
}

void YoungHorseAuction::AfterPurchase() {
    if (funds) funds->Draw();
    const AuctionTalk& t = TalkOf(december_);
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    d.Open(secretary);
    d.Say(secretary, t.bought);
    const SaleState& s = g_SaleState;
    if (s.bidderCount > 0) {
        SpeakAsBidder(0, t.specialAfter, t.firstAfter, t.secondAfter, -1);
        if (s.bidderCount > 1) SpeakAsBidder(1, t.specialAfter, t.firstAfter, t.secondAfter, -1);
    }
    if (s.playerPlaces == 0) d.Say(secretary, t.noPlacesLeft);
    d.Close();
}

namespace {

void RunYoungHorseAuction(uint32_t horse, bool december) {
    if (horse >= kYoungHorseNone) return;
    // The bidders must be known before Start, since the first of them speak while the window is
    // still opening.
    ComputeBidders(horse);
    YoungHorseAuction window(december);
    // The number travels through acquisition to SellYoungHorseTo: 3 for the summer sale, 4 for
    // December.
    window.Start(horse, december ? 4 : 3);
    // Start returns with the opening bid standing; the rounds then run from the ticks of this loop
    // until End raises its flag.
    RunModal(g_MainWindowId);
    window.Hide();
}

}  // namespace

void YoungHorseSaleListWindow(uint32_t horse) { RunYoungHorseAuction(horse, false); }
void DecemberSaleListWindow(uint32_t horse) { RunYoungHorseAuction(horse, true); }
