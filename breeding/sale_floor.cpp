// The sale floor, the young-horse sales' operations on it, their advice and the consultation.
#include "breeding/sale_floor.h"

#include <vector>

#include "breeding/market_view.h"
#include "breeding/ranch_ambience.h"
#include "breeding/sale_core.h"
#include "breeding/sale_talks.h"
#include "database/entities/broodmare.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/player_params.h"
#include "database/entities/ranch_person.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "framework/app.h"
#include "framework/raster.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "gamekit/buttons.h"
#include "gamekit/dialog_window.h"
#include "gamekit/modal.h"
#include "gamekit/screen_buttons.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "media/picture_archive.h"
#include "media/sound.h"

namespace {

// Doubles as the end mark of horse lists and as the answer for no choice. Callers test with `<
// kNoHorse`, so an id of 2400 or more counts as no horse.
constexpr uint32_t kNoHorse = kYoungHorseNone;
constexpr uint32_t kFloorPlayer = kOwnerPlayer;

// The command panel: its place shown and hidden, its picture and its four buttons.
constexpr int32_t kPanelShownX = 680, kPanelHiddenX = 800, kPanelY = 304, kPanelW = 120, kPanelH = 192;
constexpr int32_t kPanelPicture = 1824;
constexpr int32_t kLeaveButtonIndex = 12, kLeaveButtonX = 714;
constexpr int32_t kFloorPicture = 106;
constexpr int kFloorLoopWave = 39, kFloorLoopChannel = 6;

// The 13 frames are the rest picture, ten consecutive press pictures, the rest picture again and
// the end mark. The first button runs 4127, 4107 to 4116, 4127, end.
struct FloorButtonLook {
    int32_t hover;
    int32_t frames[13];
};
#define SALE_PRESS_FRAMES(rest, first)                                                                              \
    {                                                                                                               \
        rest, first, first + 1, first + 2, first + 3, first + 4, first + 5, first + 6, first + 7, first + 8, first + 9, \
            rest, kFrameListEnd                                                                                     \
    }
// Entry k belongs to the button that sends kSaleListCommand + k, so the order here must follow the
// order of the command codes.
const FloorButtonLook kFloorButtons[4] = {
    {4130, SALE_PRESS_FRAMES(4127, 4107)},
    {4129, SALE_PRESS_FRAMES(4128, 4117)},
    {3785, SALE_PRESS_FRAMES(3775, 3486)},
    {3784, SALE_PRESS_FRAMES(3774, 3476)},
};
#undef SALE_PRESS_FRAMES

// The floor's talks, summer and December.
struct FloorTalk {
    uint32_t reportIntro, reportPlaces;
    uint32_t leaveAfterBuying, leaveEmptyHanded;
    uint32_t confirmPick;
    // Becomes the column set of the pick list, so the two sales show different columns.
    uint32_t listMode;
};
constexpr FloorTalk kSummerFloor = {12013, 12014, 12058, 12059, 12057, 0};
constexpr FloorTalk kDecemberFloor = {12203, 12204, 12225, 12226, 12224, 1};
const FloorTalk& FloorTalkOf(bool december) { return december ? kDecemberFloor : kSummerFloor; }

// Row colours of the list of horses on sale.
constexpr uint16_t kMarkedRowInk = 0x6800, kBuyableRowInk = 0x0421, kOtherRowInk = 0x5AD6;

// The advice's messages.
constexpr uint32_t kSecretaryDamMajorWins = 12063, kSecretaryDamRankThree = 12064, kSecretaryDamBestRace = 12065;
constexpr uint32_t kSecretaryDamRankTwo = 12066, kSecretaryNone = 12067;
constexpr uint32_t kManagerSoundAndCalm = 12068, kManagerSound = 12069, kManagerCalm = 12070, kManagerNone = 12071;
constexpr uint32_t kTrainerInForm = 12072, kTrainerPopularFast = 12073, kTrainerFast = 12074, kTrainerNone = 12075;
constexpr uint32_t kDecemberTrainerSound = 12229, kDecemberTrainerFast = 12230, kDecemberTrainerNone = 12231;
// Race ids below this are real races; a dam whose best race is not below it has none to speak of.
constexpr uint32_t kNoRace = 2467;
// The advice's information window.
constexpr uint32_t kAdviceWindowFlags = 1295;
constexpr int32_t kAdviceComment = 6;

// Without a player test no horse may be bid for: the list shows unmarked rows in the other-row
// ink, picks are refused and the advice finds nothing. The running sale must therefore set
// playerTest before the floor opens.
bool MayBid(uint32_t horse) {
    const SaleState& s = g_SaleState;
    return s.playerTest != nullptr && s.playerTest(horse);
}
bool HasTrainer() { return g_SaleState.trainer < kTrainerCount; }
uint32_t SaleTrainerSpeaker() { return TrainerSpeaker(g_SaleState.trainer); }

// ---- The list pick ----

uint16_t SaleRowColour(uint16_t mark, uint32_t horse) {
    // A mark takes precedence over eligibility, so a marked row keeps its ink even when the player
    // may not bid for that horse.
    if (mark != 0) return kMarkedRowInk;
    return MayBid(horse) ? kBuyableRowInk : kOtherRowInk;
}

// The confirmation of a pick: a horse the player may not bid for is explained and refused.
bool ConfirmPick(uint32_t horse, bool december) {
    if (!MayBid(horse)) {
        if (december) {
            ExplainDecemberSaleRefusal(horse);
        } else {
            ExplainSummerSaleRefusal(horse);
        }
        return false;
    }
    Dialogue& d = GetDialogue();
    // The horse goes into the message context before the question is asked, since the question's
    // text is fixed and takes its subject from there.
    SetMsgYoungHorse(static_cast<uint16_t>(horse), 0);
    return d.Ask(CurrentSecretarySpeaker(), FloorTalkOf(december).confirmPick);
}
// The pick list and the information window call a check with nothing but the horse, so the sale
// kind is bound in these two wrappers.
bool ConfirmSummerPick(uint32_t horse) { return ConfirmPick(horse, false); }
bool ConfirmDecemberPick(uint32_t horse) { return ConfirmPick(horse, true); }

// ---- The advice ----

// The young horses' side of the advice: the dam's best race, the window and its confirmation.
void NameYoungHorse(uint32_t horse) { SetMsgYoungHorse(static_cast<uint16_t>(horse), 0); }
uint32_t DamBestRace(uint32_t horse) { return GetBroodmareBestRace(GetYoungHorseDam(horse)); }
constexpr SaleAdviceKind kYoungHorseAdvice = {InfoWindow::YoungHorse, kAdviceWindowFlags, NameYoungHorse, DamBestRace,
                                              ConfirmSummerPick, PickBestOnSale, kNoHorse};

uint32_t Propose(uint32_t horse, uint32_t message, uint32_t speaker, bool namesRace) {
    return ProposeOnSale(kYoungHorseAdvice, horse, message, speaker, namesRace);
}
using Advice = SaleAdvice;
// The order of the advice table is its priority: an earlier criterion that finds a horse keeps the
// later ones from being tried.
uint32_t Advise(const Advice* advice, size_t count, uint32_t none, uint32_t speaker, bool namesRace) {
    return AdviseOnSale(kYoungHorseAdvice, advice, count, none, speaker, namesRace);
}

bool Fast(uint32_t h, uint32_t speed) { return GetYoungHorseSpeed(h) >= speed; }
// The dam's rank is her produce grade.
uint32_t DamRank(uint32_t h) { return GetBroodmareProduceGrade(GetYoungHorseDam(h)); }

// Like the other dam and manager criteria, this first demands a speed of at least 55: a foal of
// speed 54 is passed over however good its dam is.
bool DamHasMajorWins(uint32_t h) { return Fast(h, 55) && GetBroodmareMajorWins(GetYoungHorseDam(h)) > 0; }
bool DamRankThree(uint32_t h) { return Fast(h, 55) && DamRank(h) == 3; }
bool DamHasBestRace(uint32_t h) { return Fast(h, 55) && GetBroodmareBestRace(GetYoungHorseDam(h)) < kNoRace; }
bool DamRankTwo(uint32_t h) { return Fast(h, 55) && DamRank(h) == 2; }

// The manager's view of temper (part 1) and health (part 2), with his misjudgement.
struct ManagerView {
    uint32_t t, hl;
    bool x;
};
ManagerView ViewOf(uint32_t h) {
    const uint32_t manager = GetPlayerRanchManager();
    // A manager id outside the ranch persons, as when there is no manager, is judged with grade 0
    // instead of being looked up.
    const uint32_t grade = manager < kRanchPersonCount ? GetRanchPersonSkill1Rank(manager) : 0;
    return {GetYoungHorseTemper1(h), GetYoungHorseHealth2(h), IsMisjudgedByManager(h, grade)};
}
bool SoundAndCalm(uint32_t h) {
    const ManagerView v = ViewOf(h);
    return Fast(h, 55) && ManagerFinds(0, v.t, v.hl, v.x);
}
bool Sound(uint32_t h) {
    const ManagerView v = ViewOf(h);
    return Fast(h, 55) && ManagerFinds(1, v.t, v.hl, v.x);
}
bool Calm(uint32_t h) {
    const ManagerView v = ViewOf(h);
    return Fast(h, 55) && ManagerFinds(2, v.t, v.hl, v.x);
}

// Uses the accompanying trainer's appraisal, not the true speed, so his mistakes affect his
// advice. The criteria built on it are reached from TrainerAdvice after it has checked that a
// trainer is there.
bool AppraisedFast(uint32_t h) { return AppraiseSaleHorse(h) >= 58; }
bool PopularAndFast(uint32_t h) { return GetYoungHorsePopularity(h) >= 40 && AppraisedFast(h); }
bool SoundAndFast(uint32_t h) { return GetYoungHorseSaleFactor(h) <= 113 && AppraisedFast(h); }

// The trainer in form, before the first auction: the sale list ordered by speed and value among the
// fast horses the player may bid for; a horse among its first five. 2400 when none.
uint32_t InFormPick(bool first) {
    SaleState& s = g_SaleState;
    // Once an auction window has opened in this sale this returns no horse, and TrainerAdvice goes
    // on to its ordinary criteria.
    if (!HasTrainer() || s.trainerInForm == 0 || s.auctionHeld != 0) return kNoHorse;
    std::vector<uint32_t> keys(s.horseCount);
    for (uint32_t i = 0; i < s.horseCount; ++i) {
        const uint32_t h = s.horses[i];
        // Speed fills the upper part of the key and the value code the lower 16 bits, so value
        // decides between horses of equal speed. Speed 70 with value code 300 gives 4587520 + 300
        // = 4587820. Key 0 marks a horse that is too slow or closed to the player; a qualifying
        // horse cannot get 0, as its speed is at least 65.
        keys[i] = MayBid(h) && Fast(h, 65) ? GetYoungHorseSpeed(h) * 65536u + GetYoungHorseValueCode(h) : 0;
    }
    // The ids move together with their keys inside g_SaleState.horses itself, so the sale's list
    // keeps the new order after this call. The count below relies on the largest keys coming
    // first.
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys.data(), s.horses, nullptr, static_cast<int32_t>(s.horseCount),
                                                  0, CompareKeys, 1);
    // Counts the qualifying horses at the head of the list, at most five. With two qualifying
    // horses in a list of thirty it stops at 2; an empty list leaves it at 0 and no horse is
    // returned.
    uint32_t keyed = 0;
    const uint32_t head = MinUint(5, s.horseCount);
    while (keyed < head && keys[keyed] != 0) ++keyed;
    if (keyed == 0) return kNoHorse;
    // The December sale asks for the first, fastest horse; the summer sale draws at random among
    // the counted ones, so asking again there may bring another horse.
    return s.horses[first ? 0 : RandomBelow(static_cast<uint16_t>(keyed))];
}

// Tries the in-form pick first and the criteria table after it. Returns the horse the player
// accepted, or kNoHorse, on which the floor slides its panels back in.
uint32_t TrainerAdvice(bool december) {
    // Without a trainer the secretary answers that nobody came along to judge.
    if (!HasTrainer()) {
        const uint32_t none = december ? kDecemberTrainerNone : kTrainerNone;
        g_SaleState.adviceMessage = none;
        GetDialogue().Say(CurrentSecretarySpeaker(), none);
        return kNoHorse;
    }
    const uint32_t trainer = SaleTrainerSpeaker();
    const uint32_t pick = InFormPick(december);
    // A proposal from the in-form pick is final for this request: if the player turns it down,
    // Propose returns kNoHorse and the criteria below are not tried.
    if (pick < kNoHorse) return Propose(pick, kTrainerInForm, trainer, false);
    if (december) {
        // The narrower criterion has to stand first. A horse that passes SoundAndFast also passes
        // AppraisedFast, so in the reverse order the first message would not be reached.
        static constexpr Advice kDecember[] = {{SoundAndFast, kDecemberTrainerSound}, {AppraisedFast, kDecemberTrainerFast}};
        return Advise(kDecember, 2, kDecemberTrainerNone, trainer, false);
    }
    static constexpr Advice kSummer[] = {{PopularAndFast, kTrainerPopularFast}, {AppraisedFast, kTrainerFast}};
    return Advise(kSummer, 2, kTrainerNone, trainer, false);
}

// ---- The consultation ----

struct ConsultTalk {
    uint32_t manager[2];
    uint32_t trainerOnDam, trainerAppraisal;
    uint32_t secretaryIntro, noBidder, oneBidder, moreBidders;
    // Indexed by SpecialBidderIndex, which gives 0 to 7; the order of these messages must match
    // the order of the special bidders of that sale kind.
    uint32_t special[8];
    uint32_t firstChoice, withinQuota;
};
constexpr ConsultTalk kSummerConsult = {{12018, 12025}, 12032, 12036, 12037, 12038, 12039, 12040,
                                        {12043, 12045, 12046, 12050, 12051, 12052, 12053, 12054}, 12055, 12056};
constexpr ConsultTalk kDecemberConsult = {{12205, 12206}, 12207, 12208, 12209, 12210, 12211, 12212,
                                          {12214, 12215, 12216, 12217, 12218, 12219, 12220, 12221}, 12222, 12223};

// Holds the talk about one horse: the manager speaks first, then the trainer if there is one, then
// the secretary on the expected bidders, and last the leading bidder himself. Nothing is bought
// here; what remains is the computed bidder data and perhaps a consulted bidder.
void Consult(uint32_t h, bool december) {
    // Besides skipping an empty choice, this keeps h within consultedBidder, which has exactly
    // kYoungHorseNone entries.
    if (h >= kNoHorse) return;
    if (!MayBid(h)) {
        if (december) {
            ExplainDecemberSaleRefusal(h);
        } else {
            ExplainSummerSaleRefusal(h);
        }
        return;
    }
    const ConsultTalk& t = december ? kDecemberConsult : kSummerConsult;
    SaleState& s = g_SaleState;
    Dialogue& d = GetDialogue();
    SetMsgYoungHorse(static_cast<uint16_t>(h), 0);
    // Register 0 is reused during the talk: it holds the horse's id for the manager's lines, the
    // appraisal for the trainer's second line and, in December, the sale factor for the
    // secretary's lines. Each value must be set just before the lines that use it.
    SetMsgRegister(static_cast<int32_t>(h), 0);
    SetMsgRanchPerson(static_cast<uint16_t>(GetPlayerRanchManager()), 0);
    const uint32_t manager = RanchManagerSpeaker();
    // From here on the talk window is open, so each way out below has to close it, including the
    // early return when nobody bids.
    d.Open(manager);
    for (uint32_t line : t.manager) d.Say(manager, line);
    // Without a trainer at the sale nobody speaks of the dam and the appraisal.
    if (HasTrainer()) {
        const uint32_t dam = GetYoungHorseDam(h);
        SetMsgStallion(static_cast<uint16_t>(GetYoungHorseSire(h)), 0);
        SetMsgBroodmare(static_cast<uint16_t>(dam), 0);
        SetMsgRace(static_cast<uint16_t>(GetBroodmareBestRace(dam)), 0);
        SetMsgTrainer(s.trainer, 0);
        const uint32_t trainer = SaleTrainerSpeaker();
        d.Say(trainer, t.trainerOnDam);
        SetMsgRegister(static_cast<int32_t>(AppraiseSaleHorse(h)), 0);
        d.Say(trainer, t.trainerAppraisal);
    }
    // Fills the bidders, their count and the owners' preference positions read below, so it must
    // run before them. It replaces the result of the previous horse.
    ComputeBidders(h);
    if (december) SetMsgRegister(static_cast<int32_t>(GetYoungHorseSaleFactor(h)), 0);
    const uint32_t secretary = CurrentSecretarySpeaker();
    d.Say(secretary, t.secretaryIntro);
    // Only the first bidderCount entries of the bidder list are valid, so the count is checked
    // before bidders[0] is read.
    if (s.bidderCount == 0) {
        d.Say(secretary, t.noBidder);
        d.Close();
        return;
    }
    SetMsgOwner(s.bidders[0], 0);
    if (s.bidderCount == 1) {
        d.Say(secretary, t.oneBidder);
    } else {
        // Two owners are put into the message context at most, even when up to five bid; the same
        // message serves two bidders and five.
        SetMsgOwner(s.bidders[1], 1);
        d.Say(secretary, t.moreBidders);
    }
    const uint32_t first = s.bidders[0];
    const uint32_t speaker = OwnerSpeaker(first);
    const int32_t which = SpecialBidderIndex(first);
    // The leading bidder's line depends on who he is, then on his ranking. A special bidder has
    // his own line; another owner speaks if the horse is his first choice or lies within his
    // quota. With a quota of 3, place 1 gives firstChoice, places 2 and 3 give withinQuota, and at
    // place 4 he stays silent.
    if (which >= 0) {
        d.Say(speaker, t.special[which]);
        // Remembered for special bidders alone, and kept in the sale state after the talk until
        // the next StartSale.
        s.consultedBidder[h] = static_cast<uint16_t>(first);
    } else if (s.preferencePosition[first] == 1) {
        d.Say(speaker, t.firstChoice);
    } else if (s.preferencePosition[first] <= SaleQuotaPart(first)) {
        d.Say(speaker, t.withinQuota);
    }
    d.Close();
}

}  // namespace

// ---- The command panel ----------------------------------------------------------------------------------

SaleCommandPanel::SaleCommandPanel() {
    DialogPositions positions;
    positions.hiddenA = Point{kPanelShownX, kPanelY};
    positions.shown = Point{kPanelShownX, kPanelY};
    positions.hiddenB = Point{kPanelHiddenX, kPanelY};
    positions.stepA = 100;
    positions.stepB = 26;
    // The panel's own id is one below the first button's code, so it lies outside the command
    // range tested in OnNotify and OnCommand.
    Create(static_cast<uint16_t>(kSaleListCommand - 1), 0x8080, kPanelHiddenX, kPanelY, kPanelW, kPanelH, positions, 0);
    background = kPanelPicture;
    for (int32_t k = 0; k < kButtons; ++k) {
        // The buttons are 39 apart but 48 high, so neighbours overlap by 9. The tops are 13, 52,
        // 91 and 130, and the last ends at 178 within the panel's 192.
        SetButton(k, new SpriteButton(static_cast<uint16_t>(kSaleListCommand + k), Rect{18, 13 + 39 * k, 88, 48},
                                      Rect{0, 0, 88, 48}, 0xFFFF, 1, kFloorButtons[k].frames, kFloorButtons[k].hover));
    }
}

// Plays the press animation only; the command itself is carried out by SaleScreen::OnCommand. The
// range check keeps the index within the panel's buttons before GetButton is asked.
void SaleCommandPanel::OnNotify(InputEvent& event) {
    if (event.type != kEventLeftButton) return;
    const uint32_t code = event.code & 0x0FFF;
    if (code < kSaleListCommand || code > kTrainerAdviceCommand) return;
    if (SpriteButtonBase* b = GetButton(static_cast<int32_t>(code - kSaleListCommand))) b->PlayButtonAnimation();
}

// ---- The sale screen ----------------------------------------------------------------------------------

SaleScreen::~SaleScreen() {
    // Covers a screen destroyed without Close: it is hidden at once, without sliding. After a
    // Close the parts are already gone and DeleteParts finds nothing to do.
    if (flags & kWidgetShown) Widget::Hide();
    DeleteParts();
}

void SaleScreen::Show() {
    // sliding_ is set around the sliding helpers. A Show that arrives during a slide must only
    // show the widget; building the window and its parts again would duplicate them.
    if (sliding_) {
        Widget::Show();
        return;
    }
    Create(g_MainWindowId, kSaleScreenId, 0xA000, 0, 0, 800, 600, 0xFFFF);
    // The market view may supply no status panel, hence the null checks here and in DeleteParts. A
    // panel it does supply belongs to this screen, which deletes it.
    status = g_MarketView.newStatusPanel();
    if (status) AddChild(status);
    commands = new SaleCommandPanel;
    AddChild(commands);
    leaveButton = new ScreenButton(kLeaveButtonIndex, kLeaveButtonX, 1);
    AddChild(leaveButton);
    sliding_ = true;
    ShowWindowSliding(*this, 0);
    sliding_ = false;
    // The floor sound and the secretary's report wait until the window has finished sliding in.
    PlayWave(kFloorLoopWave, 0, kFloorLoopChannel, 1);
    Report();
}

// Each part is taken off the window before it is deleted, and its pointer is cleared, so a second
// call, from Close and then the destructor, does no harm.
void SaleScreen::DeleteParts() {
    if (status) {
        RemoveChild(status);
        delete status;
        status = nullptr;
    }
    if (commands) {
        commands->Release();
        RemoveChild(commands);
        delete commands;
        commands = nullptr;
    }
    if (leaveButton) {
        RemoveChild(leaveButton);
        leaveButton->Release();
        delete leaveButton;
        leaveButton = nullptr;
    }
}

void SaleScreen::Close(uint32_t picked) {
    if (flags & kWidgetShown) {
        sliding_ = true;
        // The slide-out differs by result: 1 when a horse was picked, 0 when the player leaves.
        // The parts are deleted only after it, as they are still on the window while it moves.
        HideWindowSliding(*this, picked < kNoHorse ? 1 : 0);
        sliding_ = false;
    }
    DeleteParts();
    StopWave(kFloorLoopChannel);
}

void SaleScreen::Paint() {
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], kFloorPicture, 0, 0, kRasterCopy, *this);
}

void SaleScreen::OnTick(InputEvent& event) {
    // Starts the floor sound again whenever its channel has fallen silent, so it goes on for as
    // long as the screen ticks.
    if (!IsWavePlaying(kFloorLoopChannel)) PlayWave(kFloorLoopWave, 0, kFloorLoopChannel, 1);
    PlayRanchAmbience(0);
    TickChildren(*this, event);
}

int SaleScreen::OnRightButton(InputEvent& event) {
    if (!(flags & kWidgetShown)) return 0;
    (void)event;
    AskLeave();
    return 1;
}

void SaleScreen::OnCommand(InputEvent& event) {
    // Clicks during a panel slide are dropped, so a second command cannot start while the panels
    // are still moving.
    if (event.type != kEventLeftButton || IsAnyPanelSliding(*this)) return;
    const uint32_t code = event.code & 0x0FFF;
    if (code == kLeaveSaleCommand) {
        AskLeave();
        return;
    }
    if (code < kSaleListCommand || code > kTrainerAdviceCommand) return;
    // The panels leave before the list or talk opens. They return only when no horse was chosen;
    // with a horse the modal result is set and the screen is about to close.
    SlideOutPanels(*this, 1, 1);
    uint32_t horse = kNoHorse;
    switch (code) {
        case kSaleListCommand: horse = PickFromList(); break;
        case kSecretaryAdviceCommand: horse = SecretaryAdvice(); break;
        case kManagerAdviceCommand: horse = ManagerAdvice(); break;
        default: horse = TrainerAdvice(); break;
    }
    if (horse < kNoHorse) {
        // Setting the modal result ends RunModal in RunFloor, which reads this number back as the
        // chosen horse.
        g_ModalResult = static_cast<int32_t>(horse);
        return;
    }
    SlideInPanels(*this, 1, 1);
}

void YoungHorseSaleFloor::OnNotify(InputEvent& event) { OnCommand(event); }
void YoungHorseSaleFloor::Report() { ReportSalePlaces(december_); }
void YoungHorseSaleFloor::AskLeave() {
    // Leaving is reported as kNoHorse through the same modal result; if the player declines, the
    // result is untouched and the floor goes on.
    if (AskToLeaveSale(december_)) g_ModalResult = static_cast<int32_t>(kNoHorse);
}
uint32_t YoungHorseSaleFloor::PickFromList() { return PickFromSaleList(december_); }
uint32_t YoungHorseSaleFloor::SecretaryAdvice() { return RecommendBySecretary(); }
uint32_t YoungHorseSaleFloor::ManagerAdvice() { return RecommendByManager(); }
uint32_t YoungHorseSaleFloor::TrainerAdvice() {
    return december_ ? RecommendByDecemberTrainer() : RecommendByTrainer();
}

namespace {

// Runs the floor from opening to closing and returns the picked horse. A result of 137 means horse
// 137, while 2400 or a negative result becomes kNoHorse.
uint32_t RunFloor(bool december) {
    YoungHorseSaleFloor floor(december);
    floor.Show();
    const int32_t result = RunModal(g_MainWindowId);
    const uint32_t picked = result >= 0 && static_cast<uint32_t>(result) < kNoHorse ? static_cast<uint32_t>(result)
                                                                                   : kNoHorse;
    floor.Close(picked);
    return picked;
}

}  // namespace

uint32_t SummerSaleScreen() { return RunFloor(false); }
uint32_t DecemberSaleScreen() { return RunFloor(true); }

// ---- The advice of every sale ---------------------------------------------------------------------

namespace {

// Who proposes the horse, on which kind, and what he said of it: the window's comment repeats it.
const SaleAdviceKind* g_AdviceKind = nullptr;
uint32_t g_AdviceSpeaker = 0;
bool g_AdviceNamesRace = false;

int32_t SpeakAdvice(uint32_t horse) {
    g_AdviceKind->name(horse);
    if (g_AdviceNamesRace) {
        const uint32_t race = g_AdviceKind->bestRace(horse);
        // When the dam has no best race the message's race is left as it was, and the message is
        // still spoken.
        if (race < kNoRace) SetMsgRace(static_cast<uint16_t>(race), 0);
    }
    GetDialogue().Say(g_AdviceSpeaker, g_SaleState.adviceMessage);
    return kAdviceComment;
}

}  // namespace

// Shows the horse in an information window where the speaker's message can be heard. The message
// and the three variables must be set before Browse, because SpeakAdvice reads them while the
// window is open.
uint32_t ProposeOnSale(const SaleAdviceKind& kind, uint32_t horse, uint32_t message, uint32_t speaker, bool namesRace) {
    g_SaleState.adviceMessage = message;
    g_AdviceKind = &kind;
    g_AdviceSpeaker = speaker;
    g_AdviceNamesRace = namesRace;
    InfoRequest window;
    window.kind = kind.window;
    window.id = horse;
    window.flags = kind.flags;
    window.variant = 1;
    window.style = 0;
    window.action = SpeakAdvice;
    window.check = kind.confirm;
    // Only a horse marked in the window is returned; any other way of closing it counts as a
    // refusal and gives the kind's none value.
    return GetDialogue().Browse(window) == kInfoMarked ? horse : kind.none;
}

// Takes the first criterion that finds a horse and proposes that one. For the secretary, with no
// dam of major wins but one of rank three, message 12064 is used. If the player refuses the
// proposal, later criteria are not tried; the none message is spoken only when no criterion finds
// a horse.
uint32_t AdviseOnSale(const SaleAdviceKind& kind, const SaleAdvice* advice, size_t count, uint32_t none, uint32_t speaker,
                      bool namesRace) {
    for (size_t i = 0; i < count; ++i) {
        const uint32_t horse = kind.pick(advice[i].criterion);
        if (horse < kind.none) return ProposeOnSale(kind, horse, advice[i].message, speaker, namesRace);
    }
    g_SaleState.adviceMessage = none;
    GetDialogue().Say(speaker, none);
    return kind.none;
}

// The caller's criterion selects the case: 0 for SoundAndCalm, 1 for Sound and 2 for Calm.
bool ManagerFinds(uint32_t which, uint32_t t, uint32_t h, bool x) {
    const bool calm = t == 3 || (t == 2 && x);
    const bool sound = t == 2 || (t == 1 && x);
    switch (which) {
        case 0: return calm && (h == 3 || (t == 2 && x));
        case 1: return sound && (h == 3 || (t == 2 && x));
        default: return calm && (h == 2 || (t == 1 && x));
    }
}

// ---- The floor's operations -------------------------------------------------------------------------

void ReportSalePlaces(bool december) {
    const FloorTalk& t = FloorTalkOf(december);
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    ScopedTalk talk(d, secretary);
    d.Say(secretary, t.reportIntro);
    SetMsgRegister(static_cast<int32_t>(g_SaleState.playerPlaces), 0);
    d.Say(secretary, t.reportPlaces);
}

bool AskToLeaveSale(bool december) {
    const FloorTalk& t = FloorTalkOf(december);
    // Counts the purchases of this sale alone, as StartSale resets them.
    const bool bought = g_SaleState.purchases[kFloorPlayer] > 0;
    return GetDialogue().Ask(CurrentSecretarySpeaker(), bought ? t.leaveAfterBuying : t.leaveEmptyHanded);
}

uint32_t PickFromSaleList(bool december) {
    const SaleState& s = g_SaleState;
    // The list may sort its rows: the sale's own order stays.
    std::vector<uint16_t> ids(s.horses, s.horses + s.horseCount);
    // The copy takes just horseCount entries, without the end mark, so it is added here. It must
    // be added before data() is taken, since push_back may move the storage.
    ids.push_back(static_cast<uint16_t>(kNoHorse));
    PickRequest pick(ListKind::YoungHorse, PickMode::Show, ids.data());
    pick.options.flags = kPickerClose;
    pick.modeWord = 8;
    pick.columnSet = static_cast<int32_t>(FloorTalkOf(december).listMode);
    pick.rowColour = SaleRowColour;
    pick.check = december ? ConfirmDecemberPick : ConfirmSummerPick;
    return GetDialogue().PickOne(pick);
}

// Returns the most valuable horse that the player may bid for and that meets the criterion; a null
// criterion accepts any such horse. Returns kNoHorse when none qualifies.
uint32_t PickBestOnSale(SaleCriterion criterion) {
    const SaleState& s = g_SaleState;
    uint32_t best = kNoHorse;
    uint32_t bestValue = 0;
    for (uint32_t i = 0; i < s.horseCount; ++i) {
        const uint32_t h = s.horses[i];
        if (!MayBid(h) || (criterion != nullptr && !criterion(h))) continue;
        const uint32_t value = GetYoungHorseValue(h);
        // The test for no best yet lets a first horse of value 0 be taken. An equal value replaces
        // the best half the time, which favours later entries: of three equal horses the last is
        // chosen with 1/2, the first two with 1/4 each.
        if (best >= kNoHorse || value > bestValue || (value == bestValue && RandomBelow(2) != 0)) {
            best = h;
            bestValue = value;
        }
    }
    return best;
}

uint32_t RecommendBySecretary() {
    static constexpr Advice kSecretary[] = {{DamHasMajorWins, kSecretaryDamMajorWins},
                                            {DamRankThree, kSecretaryDamRankThree},
                                            {DamHasBestRace, kSecretaryDamBestRace},
                                            {DamRankTwo, kSecretaryDamRankTwo}};
    // The secretary alone passes true for namesRace, so the dam's best race is put into the
    // message context before her message is spoken.
    return Advise(kSecretary, 4, kSecretaryNone, CurrentSecretarySpeaker(), true);
}

uint32_t RecommendByManager() {
    // The combined finding comes first; Sound and Calm are fallbacks for when no horse on sale
    // meets both.
    static constexpr Advice kManager[] = {{SoundAndCalm, kManagerSoundAndCalm}, {Sound, kManagerSound}, {Calm, kManagerCalm}};
    return Advise(kManager, 3, kManagerNone, RanchManagerSpeaker(), false);
}

uint32_t RecommendByTrainer() { return TrainerAdvice(false); }
uint32_t RecommendByDecemberTrainer() { return TrainerAdvice(true); }

// Both entry points hold the consultation only: no auction is run and no horse changes hands here.
// They differ in the messages, the refusal talk and, in December, the sale factor given to the
// secretary's lines.
void RunSingleYoungHorseSale(uint32_t horse) { Consult(horse, false); }
void RunSingleYoungHorseSaleB(uint32_t horse) { Consult(horse, true); }
