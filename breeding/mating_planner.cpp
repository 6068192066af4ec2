// The player's mating planner and the checks and questions of a planned mating.
#include "breeding/mating_planner.h"

#include <cstring>
#include <string>

#include "breeding/auto_mating.h"
#include "breeding/market_view.h"
#include "breeding/mating_services.h"
#include "breeding/player_taste.h"
#include "breeding/stallion_book.h"
#include "database/entities/broodmare.h"
#include "database/rules/sire_line_shares.h"
#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/player_params.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "events/event_manager.h"
#include "framework/numbers.h"
#include "framework/text_format.h"
#include "framework/wait.h"
#include "framework/app.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/info_window.h"
#include "media/message_context.h"
#include "media/message_text.h"

// Runs the season's matings as nested choosers: RunMatingPlanner prepares line shares and stallion
// books, lets the manager speak, then loops over RunMarePicker, where a chosen mare leads to a
// stallion and PerformMating books the pair. g_MatingMare and g_MatingCandidates carry state
// between the steps: the mare is set before her stallion is sought, and the list filled for her is
// read again when the mating is recorded. ConfirmMating and ComposeMatingComment judge a pairing
// and talk to the player about it. PerformMating checks nothing itself, so CheckMatingAllowed has
// to come before it.
uint16_t g_MatingMare = kBroodmareNone;
uint16_t* g_MatingCandidates = g_StallionIdList;

namespace {

constexpr uint32_t kMessageNoBroodmare = 1000;
constexpr uint32_t kMessageAllOld = 1001;
constexpr uint32_t kMessageNoneToMateMay = 1002;
constexpr uint32_t kMessageNoneToMateJune = 1003;
constexpr uint32_t kMessageRareLine = 1004;
constexpr uint32_t kMessageOwnStallion = 1005;
constexpr uint32_t kMessageNoSuggestion = 1006;
constexpr uint32_t kMessageNotMatable = 1007;
constexpr uint32_t kMessageBookFull = 1008;
constexpr uint32_t kMessageFundsShort = 1009;
constexpr uint32_t kMessageTooClose = 1010;
constexpr uint32_t kMessageConfirm = 1011;
constexpr uint32_t kMessageAllDoneMay = 1012;
constexpr uint32_t kMessageAllDoneJune = 1013;
constexpr uint32_t kMessageCommentHead = 1015;
constexpr uint32_t kMessageStrongInbreeding = 1041;
constexpr uint32_t kMessageInbreeding = 1042;
// Special combinations 1-5.
constexpr uint32_t kMessageSpecial[5] = {1043, 1044, 1045, 1046, 1047};
// Equals the second entry of kMessageSpecial, the one text that ComposeMatingComment formats with
// the name of the stallion's line; the two numbers have to change together.
constexpr uint32_t kMessageSpecialWithLine = 1044;
constexpr uint32_t kMessageLineCross2 = 1048;
constexpr uint32_t kMessageLineCross1 = 1049;
constexpr uint32_t kMessageCross2x3 = 1050;
constexpr uint32_t kMessageCross3x4 = 1053;
constexpr uint32_t kMessageDamSire = 1056;
constexpr uint32_t kMessageNothingSpecial = 1058;
// The first-use explanation; the question of 36054 comes back until it is answered yes.
constexpr uint32_t kMessageExplainAsk = 36050;
constexpr uint32_t kMessageExplainDeclined = 36051;
constexpr uint32_t kMessageExplainLesson[2] = {36052, 36053};
constexpr uint32_t kMessageExplainUnderstood = 36054;
constexpr uint32_t kMessageExplainEnd[3] = {36055, 36056, 36057};
// The factor remarks by the pedigree's weighed factors: up to 10, 30, 60, more.
constexpr uint32_t kMessageFactorRemark[4] = {36001, 36002, 36003, 36004};

// Category and slot together are the key under which OpenMatingSeason looks up and sets the mark
// that the explanation was given.
constexpr int kExplainedCategory = 10;
constexpr uint32_t kExplainedSlot = 3;

constexpr uint32_t kMatingPlannerMonthMay = 4;
constexpr uint32_t kEmpty = 0;
constexpr uint32_t kMatingPlannerNotInFoal = 2;
constexpr uint32_t kMatingPlannerCovered = 3;
constexpr uint32_t kMatingAge = 16;
constexpr uint32_t kValuableMare = 4000;
// What must be left after the stud fee: with a fee of 500 the player needs 1500, and 1499 is
// refused.
constexpr uint32_t kFundsMargin = 1000;
constexpr uint32_t kClosestShareAllowed = 5000;
constexpr uint32_t kTasteRelation = 20;
constexpr uint32_t kRareLineBookings = 3;
constexpr uint32_t kOwnStallionPopularity = 20;
constexpr uint32_t kOwnStallionYears = 5;
constexpr uint32_t kOwnStallionBookings = 4;
constexpr int32_t kLetPlayerChoose = 6;

// The query words: the home areas (0-6) of the detailed and light tables; the detailed ranches of
// the overseas areas (7-12).
constexpr uint32_t kMatingPlannerHomeAreas = 0x80000000u;
constexpr uint32_t kDetailedHomeRanches = 0xA0000000u;
constexpr uint32_t kDetailedOverseasRanches = 0x9E000000u;
// The broodmare pages (close, paging, remark, the choice of the mare) and the stallion's mating
// view (close, paging, remark, mate, the view switch).
constexpr uint32_t kBroodmarePagesWord = 79;
constexpr uint32_t kMatingViewWord = 111;
constexpr int32_t kBroodmareColumns = 2;
constexpr int32_t kStallionColumns = 1;


// Chooses only the wording: a month other than May gets the June messages.
bool IsMay() { return GetCalendarMonth() == kMatingPlannerMonthMay; }

void Tell(uint32_t message) { GetDialogue().Say(RanchManagerSpeaker(), message); }

// Pregnancy is not tested, so mares already covered or in foal are listed too and turned away
// later by MateChosenMare.
uint32_t IsPlayerMareUnder16(uint32_t mare) {
    return GetBroodmareRanch(mare) == kRanchPlayer && GetBroodmareAge(mare) < kMatingAge ? 1 : 0;
}

// The free-slot and out-of-breeding tests stand here because IsMatableMare makes neither; it looks
// at ranch, age and pregnancy state.
uint32_t CountMatableMares() {
    uint32_t n = 0;
    for (uint32_t m = 0; m < kBroodmareNone; ++m)
        if (!IsBroodmareSlotFree(m) && !IsBroodmareOutOfBreeding(m) && IsMatableMare(m)) ++n;
    return n;
}

// Three bookings still pass, four do not. The share must be current, which is why RunMatingPlanner
// refreshes the shares before any suggestion is made.
uint32_t IsRareLineStallion(uint32_t stallion) {
    return GetSireLineShare(0, GetStallionLine(stallion)) == 0 && GetStallionBookings(stallion) <= kRareLineBookings
               ? 1
               : 0;
}

// The bounds come to a popularity of at most 19, at least 6 years at the ranch and at most 3
// bookings.
uint32_t IsQuietOwnStallion(uint32_t stallion) {
    return GetStallionPopularity(stallion) < kOwnStallionPopularity &&
                   GetStallionYearsAtRanch(stallion) > kOwnStallionYears &&
                   GetStallionBookings(stallion) < kOwnStallionBookings
               ? 1
               : 0;
}

uint32_t CandidateFilter(uint32_t stallion) { return IsMatingCandidate(stallion) ? 1 : 0; }

uint32_t HasTasteRelation(uint32_t ranch) { return GetRanchRelation(ranch) >= kTasteRelation ? 1 : 0; }

// The ranches of the player's area that lose relation when he sends a mare elsewhere: detailed, at
// home, with a stallion barn and some relation, and never his own ranch.
uint32_t IsNeighbourStud(uint32_t ranch) {
    return ranch != kRanchPlayer && GetRanchArea(ranch) == GetRanchArea(kRanchPlayer) && GetRanchFacilityF(ranch) > 0 &&
                   GetRanchRelation(ranch) > 0
               ? 1
               : 0;
}

// A random pick of a list of up to 450 stallions, 450 when it is empty.
uint32_t PickAtRandom(const uint16_t* list, uint32_t n) {
    // Returns before the draw, since there is no index to pick among zero entries; callers
    // recognise none by comparing with kStallionNone.
    if (n == 0) return kStallionNone;
    return list[RandomBelow(static_cast<uint16_t>(n))];
}

void SuggestStallion(uint32_t stallion, uint32_t message) {
    // The message slots are filled before Tell, because the text spoken takes its ranch and
    // stallion from them.
    SetMsgRanch(static_cast<uint16_t>(GetStallionRanch(stallion)), 0);
    SetMsgStallion(static_cast<uint16_t>(stallion), 0);
    Tell(message);
}

void ExplainPlanner() {
    Dialogue& d = GetDialogue();
    const uint32_t manager = RanchManagerSpeaker();
    ScopedTalk talk(d, manager);
    // Declining costs one line of talk and ends the lesson; OpenMatingSeason marks it as given
    // either way.
    if (!d.Ask(manager, kMessageExplainAsk)) {
        d.Say(manager, kMessageExplainDeclined);
        return;
    }
    do {
        for (uint32_t m : kMessageExplainLesson) d.Say(manager, m);
    } while (!d.Ask(manager, kMessageExplainUnderstood));
    for (uint32_t m : kMessageExplainEnd) d.Say(manager, m);
}


}  // namespace

bool IsMatableMare(uint32_t mare) {
    // The range test comes first, so that the none id 2310 never reaches the getters below.
    if (mare >= kBroodmareNone || GetBroodmareRanch(mare) != kRanchPlayer) return false;
    if (GetBroodmareAge(mare) >= kMatingAge) return false;
    const uint32_t state = GetBroodmarePregnancy(mare);
    return state == kEmpty || state == kMatingPlannerNotInFoal;
}

uint32_t SuggestRareLineStallion() {
    // Room for every stallion and the end mark.
    uint16_t list[kStallionIdListEntries];
    return PickAtRandom(list, FindStallions(kMatingPlannerHomeAreas, IsRareLineStallion, list));
}

uint32_t SuggestOwnStallion() {
    uint16_t list[kStallionIdListEntries];
    return PickAtRandom(list, QueryStallions(kMatingPlannerHomeAreas, IsQuietOwnStallion, list, kRanchPlayer));
}

bool OpenMatingSeason() {
    // The checks run from general to particular, so the player hears the first reason that
    // applies: no mares at all, all of them 16 or older, or none free to be covered. The null list
    // asks for the count alone.
    if (QueryBroodmares(0, nullptr, nullptr, kRanchPlayer) == 0) {
        Tell(kMessageNoBroodmare);
        return false;
    }
    if (QueryBroodmares(0, IsMareUnder16, nullptr, kRanchPlayer) == 0) {
        Tell(kMessageAllOld);
        return false;
    }
    if (CountMatableMares() == 0) {
        Tell(IsMay() ? kMessageNoneToMateMay : kMessageNoneToMateJune);
        return false;
    }
    if (!EventManager::IsHappened(kExplainedCategory, kExplainedSlot)) {
        ExplainPlanner();
        // Set after the explanation and whatever the player answered in it, so the next run goes
        // on to the suggestions.
        EventManager::SetHappened(kExplainedCategory, kExplainedSlot, 1);
        return true;
    }
    // Both picks are drawn before either is used, so the second draw happens even when a rare line
    // is suggested; making it conditional would shift the random numbers that follow.
    const uint32_t rare = SuggestRareLineStallion();
    const uint32_t own = SuggestOwnStallion();
    if (rare < kStallionNone)
        SuggestStallion(rare, kMessageRareLine);
    else if (own < kStallionNone)
        SuggestStallion(own, kMessageOwnStallion);
    else
        Tell(kMessageNoSuggestion);
    return true;
}

void RunMatingPlanner() {
    // Has to precede OpenMatingSeason, whose rare line search reads these shares; they are cleared
    // again on the way out, also when there is nothing to mate.
    RefreshSireLineShares();
    g_MatingMare = static_cast<uint16_t>(kBroodmareNone);
    g_MatingCandidates = g_StallionIdList;
    const uint32_t n = FindBroodmares(kMatingPlannerHomeAreas, IsPlayerMareUnder16, g_BroodmareIdList);
    // The books are recounted and their limits set before the manager speaks, since both
    // suggestions filter on the number of bookings and the later checks on a full book.
    ClearStallionBooks();
    RecountStallionBooks();
    SetStallionBookLimits();
    if (OpenMatingSeason()) {
        // The mare list is built once for the whole run. A mare covered in an earlier round stays
        // on it, and IsMatableMare refuses her if she is chosen again.
        while (RunMarePicker(n, g_BroodmareIdList) && ContinueMatingPlanner()) {
        }
    }
    ClearSireLineShares();
}

bool RunMarePicker(uint32_t n, uint16_t* mares) {
    Dialogue& d = GetDialogue();
    PickRequest pick(ListKind::Broodmare, PickMode::Show, mares);
    pick.options.flags = kPickerClose;
    pick.options.maxMarks = 1;
    pick.columnSet = kBroodmareColumns;
    for (;;) {
        // A closed list and a list without a marked row both end as -1, which the next line turns
        // into leaving the planner.
        int32_t position = d.Pick(pick) > 0 ? d.FirstMarked(static_cast<int32_t>(n)) : -1;
        if (position < 0 || static_cast<uint32_t>(position) >= n) return false;
        InfoRequest pages;
        pages.kind = InfoWindow::Broodmare;
        pages.ids = mares;
        pages.count = static_cast<int32_t>(n);
        pages.position = &position;
        pages.flags = kBroodmarePagesWord;
        pages.action = MareFactorRemark;
        if (d.Browse(pages) == kInfoTaken) {
            const uint32_t mare = pages.Shown();
            // Stored before MateChosenMare because the stallion view's mate command, through
            // ConfirmMating, learns the mare only from this global.
            g_MatingMare = static_cast<uint16_t>(mare);
            // A refused mare or a closed stallion list falls through to the mare list again; only
            // a finished mating leaves with true.
            if (MateChosenMare(mare)) return true;
        }
        pick.options.flags |= kPickerReopen;
    }
}

int32_t MareFactorRemark(uint32_t mare) {
    const uint32_t ranch = GetBroodmareRanch(mare);
    const uint32_t person = GetRanchPerson(ranch);
    SetMsgBroodmare(static_cast<uint16_t>(mare), 0);
    SetMsgRanchPerson(static_cast<uint16_t>(person), 0);
    SetMsgOwner(static_cast<uint16_t>(FindRanchOwner(ranch)), 0);

    const uint32_t sire = GetBroodmareSireRegistryId(mare);
    const uint32_t dam = GetBroodmareDamRegistryId(mare);
    const uint32_t self = GetBroodmareRegistryId(mare);
    const uint32_t rank = GetBroodmareProduceGrade(mare);
    const uint32_t skill = GetRanchPersonSkill3(GetPlayerRanchManager());
    // The better the manager, the less popular a mare may be to earn a remark: skill 7 asks for a
    // popularity of 30, skill 10 or more for 0.
    const uint32_t popularityNeeded = 10 * (skill < 10 ? 10 - skill : 0);
    if (rank != 2 && rank != 3) return kLetPlayerChoose;
    if (GetBroodmarePopularity(mare) < popularityNeeded || GetBroodmarePregnancy(mare) != kEmpty)
        return kLetPlayerChoose;
    // One unshown horse among sire, dam and mare is enough to go on; with all three shown there is
    // nothing new to tell.
    if (GetRegistryFactorsShown(sire) && GetRegistryFactorsShown(dam) && GetRegistryFactorsShown(self))
        return kLetPlayerChoose;

    uint16_t ancestors[14];
    // 20000 stands for no ancestor, so places left unfilled are skipped when the factors are
    // marked as shown below.
    for (uint16_t& a : ancestors) a = 20000;
    BuildAncestorList(sire, dam, ancestors, 0);
    // Her dam, her dam's sire and his sire, weighed 4, 3 and 2.
    constexpr struct {
        uint32_t entry;
        int32_t weight;
    } kWeighed[3] = {{1, 4}, {4, 3}, {10, 2}};
    int32_t s = 0;
    for (const auto& w : kWeighed) {
        int32_t record[7];
        WeighRegistryFactors(record, ancestors[w.entry], w.weight);
        s += SumWeightedFactors(record);
    }
    // The added 1 moves the limits by one: a weighed sum of 9 gives 10 and the first remark, a sum
    // of 10 gives 11 and the second.
    const int32_t v = s + 1;
    const uint32_t remark = v <= 10 ? 0 : v <= 30 ? 1 : v <= 60 ? 2 : 3;
    GetDialogue().Say(RanchPersonSpeaker(person), kMessageFactorRemark[remark]);

    // Marks the whole ancestor list, not just the three horses weighed, along with the mare
    // herself; the test of these marks above is what keeps the remark from coming back.
    for (uint16_t a : ancestors)
        if (a < 20000) SetRegistryFactorsShown(a, 1);
    SetRegistryFactorsShown(self, 1);
    AddRanchPersonExp2(GetPlayerRanchManager(), 5);
    return kLetPlayerChoose;
}

bool MateChosenMare(uint32_t mare) {
    if (!IsMatableMare(mare)) {
        Tell(kMessageNotMatable);
        return false;
    }
    const uint32_t stallion = AskPlayerForStallion(mare);
    if (stallion >= kStallionNone) return false;
    // The pair was settled inside the chooser, so nothing is asked again; the status panel is
    // repainted afterwards because the fee may have changed the player's money.
    PerformMating(mare, stallion);
    WaitFramesOrInput(3, g_MainWindowId);
    g_MarketView.refreshStatusPanel();
    return true;
}

uint32_t AskPlayerForStallion(uint32_t mare) {
    // Overwrites the shared stallion id list. It has to stay untouched until PerformMating, which
    // hands the same list on as the choices the player had.
    const uint32_t n = FindStallions(0, CandidateFilter, g_MatingCandidates);
    return RunStallionChooser(mare, n);
}

uint32_t RunStallionChooser(uint32_t mare, uint32_t n) {
    Dialogue& d = GetDialogue();
    PickRequest pick(ListKind::Stallion, PickMode::Show, g_MatingCandidates);
    pick.options.flags = kPickerClose;
    pick.options.maxMarks = 1;
    pick.columnSet = kStallionColumns;
    pick.mate = mare;
    for (;;) {
        // The outer loop shows the list, the inner one the mating view of the picked row; leaving
        // the view returns here, and closing the list gives up the mating with 450.
        int32_t row = d.Pick(pick) > 0 ? d.FirstMarked(static_cast<int32_t>(n)) : -1;
        if (row < 0 || static_cast<uint32_t>(row) >= n) return kStallionNone;
        for (;;) {
            InfoRequest view;
            view.kind = InfoWindow::Stallion;
            view.ids = g_MatingCandidates;
            view.count = static_cast<int32_t>(n);
            // The row is handed over by address and lives outside the inner loop, so a request
            // rebuilt after a page turn or view switch starts from the current row.
            view.position = &row;
            view.flags = kMatingViewWord;
            view.mate = mare;
            const int32_t result = d.Browse(view);
            if (result == kInfoTaken) return view.Shown();
            // The window's closings go back to the list; a page turn or a view switch browses on.
            if (result == kInfoLeft || result == kInfoClosed || result < 0) break;
        }
        pick.options.flags |= kPickerReopen;
    }
}

bool ContinueMatingPlanner() {
    // PerformMating has already marked the last mare as covered, so she no longer counts here.
    if (CountMatableMares() > 0) return true;
    Tell(IsMay() ? kMessageAllDoneMay : kMessageAllDoneJune);
    return false;
}

// Expects a pair that has passed the checks: neither the book nor the funds are tested again
// before they are charged.
void PerformMating(uint32_t mare, uint32_t stallion) {
    SetBroodmarePregnancy(mare, kMatingPlannerCovered);
    AddStallionBooking(stallion);
    IncStallionMatings(stallion);
    SetBroodmareMate(mare, stallion);
    LearnPlayerMatingChoice(mare, stallion, g_MatingCandidates);
    // The overseas taste is learned only while at least one detailed overseas ranch has a relation
    // of 20 or more; the number of the player's mares under 16 goes in with it.
    if (FindRanches(kDetailedOverseasRanches, HasTasteRelation, nullptr) > 0)
        LearnPlayerOverseasStallionTaste(stallion, QueryBroodmares(0, IsMareUnder16, nullptr, kRanchPlayer));
    // A stallion at the player's own ranch costs no fee, moves no relations and leaves the
    // full-book flag alone.
    if (IsStallionAtPlayerRanch(stallion)) return;

    const uint32_t fee = GetStallionStudFee(stallion);
    SubPlayerFunds(fee);
    AddMonthExpense4(fee);
    // The booking was added above, so this mating itself can be the one that fills the book;
    // CheckMatingAllowed refuses the stallion from then on.
    if (IsStallionBookFull(stallion)) SetStallionBookFullFlag(stallion, 1);

    const uint32_t ranch = GetStallionRanch(stallion);
    // A mare valued at 4000 or more adds 1 to the movement, a stud in the player's area another 1,
    // and each change draws 0 or 1 on top. A mare of 4500 sent to a stud in the area gains 2 or 3
    // there; sent elsewhere she gains 1 or 2, and every neighbour stud loses 1 or 2 by its own
    // draw.
    uint32_t h = GetBroodmareValue(mare) >= kValuableMare ? 1 : 0;
    if (GetRanchArea(ranch) == GetRanchArea(kRanchPlayer)) {
        ++h;
    } else {
        uint16_t neighbours[kRanchCount + 1];
        const uint32_t n = FindRanches(kDetailedHomeRanches, IsNeighbourStud, neighbours);
        for (uint32_t i = 0; i < n; ++i) ReduceRanchRelation(neighbours[i], h + RandomBelow(2));
    }
    if (IsRanchDetailed(ranch)) AddRanchRelation(ranch, h + RandomBelow(2));
}

// The first obstacle found is the only one told: full book, then funds, then kinship. The stallion
// goes into the message slot first, ready for whichever refusal is spoken.
int CheckMatingAllowed(uint32_t stallion, uint32_t broodmare) {
    SetMsgStallion(static_cast<uint16_t>(stallion < kStallionNone ? stallion : kStallionNone), 0);
    if (GetStallionBookFullFlag(stallion)) {
        Tell(kMessageBookFull);
        return 0;
    }
    // Wide enough that a fee near the top of its range cannot wrap the sum.
    if (!IsStallionAtPlayerRanch(stallion) &&
        uint64_t{GetPlayerFunds()} < uint64_t{GetStallionStudFee(stallion)} + kFundsMargin) {
        Tell(kMessageFundsShort);
        return 0;
    }
    // Both outputs are left null because only the greatest blood share matters here; exactly 5000
    // is already too close.
    if (FindCommonAncestors(broodmare, stallion, nullptr, nullptr) >= kClosestShareAllowed) {
        Tell(kMessageTooClose);
        return 0;
    }
    return 1;
}

// The order is the priority, as a pairing gets one message only: an inbreeding of 7 hides a
// special combination, and a line cross hides a shared ancestor.
uint32_t MatingCommentMessage(const MatingResult& r, uint32_t broodmare, uint32_t stallion) {
    if (r.inbreeding >= 7) return kMessageStrongInbreeding;
    if (r.inbreeding >= 5) return kMessageInbreeding;
    // Codes count from 1 and the table from 0, so code 2 gives 1044; a code outside 1 to 5 falls
    // through to the later tests.
    if (r.specialCombination >= 1 && r.specialCombination <= 5) return kMessageSpecial[r.specialCombination - 1];
    if (r.lineCross == 2) return kMessageLineCross2;
    if (r.lineCross == 1) return kMessageLineCross1;
    if (FindCross2x3Ancestor(stallion, broodmare) < 20000) return kMessageCross2x3;
    if (FindCross3x4Ancestor(stallion, broodmare) < 20000) return kMessageCross3x4;
    if (r.damSireEffect != 0) return kMessageDamSire;
    return kMessageNothingSpecial;
}

int ComposeMatingComment(uint32_t broodmare, uint32_t stallion, int ask) {
    // Taken once and used for both the figures and the remark, because a preview moves the random
    // generator on.
    const MatingResult result = PreviewMating(stallion, broodmare);

    SetMsgStallion(static_cast<uint16_t>(stallion), 0);
    // The four registers must be set before the head text is fetched, since its figures come from
    // them.
    SetMsgRegister(static_cast<int32_t>(result.speed), 0);
    SetMsgRegister(static_cast<int32_t>(result.potential), 1);
    SetMsgRegister(static_cast<int32_t>(result.soundness), 2);
    SetMsgRegister(static_cast<int32_t>(result.stamina), 3);
    const std::string head = GetMessageText(kMessageCommentHead);

    const uint32_t message = MatingCommentMessage(result, broodmare, stallion);
    // The ancestor is looked up again because MatingCommentMessage returns only the message
    // number; the slot has to be filled before the body is fetched.
    if (message == kMessageCross2x3)
        SetMsgRegistryHorse(static_cast<uint16_t>(FindCross2x3Ancestor(stallion, broodmare)), 0);
    if (message == kMessageCross3x4)
        SetMsgRegistryHorse(static_cast<uint16_t>(FindCross3x4Ancestor(stallion, broodmare)), 0);
    if (message == kMessageDamSire) {
        SetMsgRegistryHorse(static_cast<uint16_t>(GetBroodmareSireRegistryId(broodmare)), 0);
        SetMsgRegistryHorse(static_cast<uint16_t>(GetStallionRegistryId(stallion)), 1);
        SetMsgRegistryHorse(static_cast<uint16_t>(GetBroodmareRegistryId(broodmare)), 2);
    }
    std::string body;
    if (message == kMessageSpecialWithLine) {
        const std::string format = GetMessageText(message);
        const std::string line = GetSireLineName(GetStallionLine(stallion));
        char text[512];
        FormatString(text, sizeof text, format.c_str(), line.c_str());
        body = text;
    } else {
        body = GetMessageText(message);
    }
    // The forecast's figures in full-width digits, as every line of talk writes its numbers.
    std::string text = head + "\n" + body;
    // A digit may grow from one byte to two, so the buffer gets twice the length plus an end mark:
    // 100 bytes become 201. The second resize cuts it back to the length WidenDigits returns.
    text.resize(2 * text.size() + 1);
    text.resize(static_cast<size_t>(WidenDigits(text.data(), text.size())));

    Dialogue& d = GetDialogue();
    const uint32_t manager = RanchManagerSpeaker();
    ScopedTalk talk(d, manager);
    d.OnSay(TalkLine{manager, message, text.c_str()});
    // Without `ask` the result is 0, which then says nothing about whether the mating is allowed.
    return ask ? (d.Ask(manager, kMessageConfirm) ? 1 : 0) : 0;
}

int ConfirmMating(uint32_t stallion) {
    // The mate command with no mare chosen (the stallion window opened from elsewhere) is no mating.
    if (g_MatingMare >= kBroodmareNone) return 0;
    if (!CheckMatingAllowed(stallion, g_MatingMare)) return 0;
    // Both slots are set again after the checks, so the question names this pair whatever the
    // checks left in them.
    SetMsgStallion(static_cast<uint16_t>(stallion), 0);
    SetMsgBroodmare(g_MatingMare, 0);
    return GetDialogue().Ask(RanchManagerSpeaker(), kMessageConfirm) ? 1 : 0;
}
