// The player's automatic matings at the end of May and of June.
#include "breeding/auto_mating.h"

#include "breeding/stallion_book.h"
#include "breeding/stallion_choice.h"
#include "database/entities/broodmare.h"
#include "database/queries/find_queries.h"
#include "database/rules/sire_line_shares.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "framework/app.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"

namespace {

// The two types differ in the question asked and under automatic advance, where 4 is skipped and 5
// goes to the secretary without a question.
constexpr int kTypeMay = 4;
constexpr int kTypeJune = 5;
// Tested once, before the question is asked: funds of exactly 5000 still start the matings. After
// that, each booking is held back only by the fee and its margin.
constexpr uint32_t kLeastFunds = 5000;
constexpr uint32_t kFeeMargin = 3000;
constexpr uint32_t kOverseasRelation = 50;
constexpr uint32_t kMostChoices = 5;
constexpr uint32_t kAutoMatingCovered = 3;
constexpr uint32_t kAutoMatingSoleStallionLimit = 25;
// The query's groups: mares empty (state 0) or not in foal (state 2); stallions of areas 0-10.
constexpr uint32_t kEmptyOrBarrenMares = 0x02800000u;
constexpr uint32_t kStallionAreas = 0xE0000000u;

constexpr uint32_t kMessageAskMay = 1064;
constexpr uint32_t kMessageAskJune = 1065;
// Indexed by the menu's answer, like the labels below, so both arrays must keep the order of
// kDelegateManager (0), kDelegateSecretary (1) and the refusal (2).
constexpr uint32_t kMessageChosen[3] = {1066, 1067, 1068};   // manager, secretary, no mating

const char* const kDelegateChoices[3] = {"牧場長", "秘書", "種付けしない"};

using DelegatePolicy = int (*)(uint32_t count, const uint16_t* stallions, uint32_t mare, const uint16_t* mareSide);
// The first index is the delegate's number, the second the pass: strict before relaxed. Swapping
// the columns would let a mare take a looser match while a strict one was still to be had.
constexpr DelegatePolicy kDelegatePolicies[2][2] = {
    {DelegateManagerStrict, DelegateManagerRelaxed},
    {DelegateSecretaryStrict, DelegateSecretaryRelaxed},
};

// The usable part of the list ends at the count, at the capacity or at the first id that is no
// stallion, whichever comes first. The bounds are tested before the entry is read.
uint32_t ListLength(uint32_t count, const uint16_t* stallions) {
    uint32_t n = 0;
    while (n < count && n < kCandidateCapacity && stallions[n] < kStallionNone) ++n;
    return n;
}

// Up to five stallions of the list in order that the player can book and that pass the share
// limit (and, for the manager, his judgement of the preview); one of them at random is booked.
int Delegate(bool manager, bool relaxed, uint32_t count, const uint16_t* stallions, uint32_t mare,
             const uint16_t* mareSide) {
    const uint32_t n = ListLength(count, stallions);
    const uint32_t shareLimit = relaxed ? kLooseShareLimit : kStrictShareLimit;
    uint16_t accepted[kMostChoices];
    uint32_t found = 0;
    // The walk stops at the fifth accepted stallion, so the order of the list decides who can be
    // drawn at all; a good match further down is not looked at.
    for (uint32_t i = 0; i < n && found < kMostChoices; ++i) {
        const uint32_t s = stallions[i];
        // Room and funds are asked again for each mare, because the bookings made for earlier
        // mares have used up some of both.
        if (!HasBookRoomForPlayer(s) || !IsStallionAffordable(s) || !IsMatingCandidate(s)) continue;
        uint16_t pair[kPairListEntries];
        CommonAncestorList list;
        // A share equal to the limit is already refused. The check has to run before the
        // evaluation, which takes the same pair list and ancestor list.
        if (CheckCommonAncestry(mareSide, s, pair, &list) >= shareLimit) continue;
        if (manager) {
            const MatingResult r = EvaluateCandidate(mare, s, pair, list);
            if (!(relaxed ? ManagerAcceptsMatingRelaxed(mare, r) : ManagerAcceptsMating(mare, r))) continue;
        }
        accepted[found++] = static_cast<uint16_t>(s);
    }
    // Nothing has been booked at this point, so the caller can try its next policy on the same
    // mare.
    if (found == 0) return 0;
    const uint32_t chosen = accepted[RandomBelow(static_cast<uint16_t>(found))];
    // Only the manager's choice names a ranch person who may learn from it. The secretary passes
    // kRanchPersonCount, which makes BookPlayerMating stop before the lessons.
    BookPlayerMating(chosen, mare, manager ? GetRanchPerson(kRanchPlayer) : kRanchPersonCount);
    return 1;
}

// The stallion's pedigree cached, his key (the player's taste) and his limit for the player's pass.
uint32_t PrepareStallionForAutoMating(uint32_t stallion) {
    CacheStallionPedigree(stallion);
    // The only stallion of his line in the region gets 25 whatever his health. For the others the
    // limit grows with health: a value of 3 gives 5 * 3 + 10 = 25, a value of 8 gives 50.
    SetStallionBookLimit(stallion, IsOnlyStallionOfLineInRegion(stallion) ? kAutoMatingSoleStallionLimit
                                                                          : 5 * GetStallionHealth2(stallion) + 10);
    return ScoreStallionForOwner(kOwnerPlayer, stallion);
}

}  // namespace

// The margin must be exceeded, not just met: for a fee of 2000 the player needs at least 5001.
bool IsStallionAffordable(uint32_t stallion) {
    // Wide enough that a fee above the funds never wraps into a large difference.
    return uint64_t{GetPlayerFunds()} > uint64_t{GetStallionStudFee(stallion)} + kFeeMargin;
}

// The relation counts only for overseas ranches with a detailed record; there 50 is enough and 49
// is not.
bool IsMatingCandidate(uint32_t stallion) {
    const uint32_t ranch = GetStallionRanch(stallion);
    return !IsOverseasDetailedRanch(ranch) || GetRanchRelation(ranch) >= kOverseasRelation;
}

// Books without testing room, funds or kinship; the policies here do that before they call. An id
// past the stallions is stored as kStallionNone and costs nothing.
void BookPlayerMating(uint32_t stallion, uint32_t mare, uint32_t person) {
    AddStallionBooking(stallion);
    IncStallionMatings(stallion);
    SetBroodmareMate(mare, MinUint(stallion, kStallionNone));
    SetBroodmarePregnancy(mare, kAutoMatingCovered);
    if (stallion < kStallionNone && !IsStallionAtPlayerRanch(stallion)) {
        // Must follow AddStallionBooking, so that the booking just made counts towards a full
        // book.
        if (IsStallionBookFull(stallion)) SetStallionBookFullFlag(stallion, 1);
        const uint32_t fee = GetStallionStudFee(stallion);
        // The fee leaves the funds at once, so the affordability test for the next mare already
        // sees the smaller sum.
        SubPlayerFunds(fee);
        AddMonthExpense4(fee);
    }
    if (person >= kRanchPersonCount) return;
    // The chance is 20 percent, or 50 with the aptitude flag. The two experiences are drawn
    // separately, so one mating can teach both, one or neither.
    if (ChancePercent(MinUint(100, 30 * (GetRanchPersonFlagC(person) ? 1 : 0) + 20))) AddRanchPersonExp3(person, 1);
    if (ChancePercent(MinUint(100, 30 * (GetRanchPersonFlagB(person) ? 1 : 0) + 20))) AddRanchPersonExp2(person, 1);
}

int DelegateManagerStrict(uint32_t count, const uint16_t* stallions, uint32_t mare, const uint16_t* mareSide) {
    return Delegate(true, false, count, stallions, mare, mareSide);
}
int DelegateManagerRelaxed(uint32_t count, const uint16_t* stallions, uint32_t mare, const uint16_t* mareSide) {
    return Delegate(true, true, count, stallions, mare, mareSide);
}
int DelegateSecretaryStrict(uint32_t count, const uint16_t* stallions, uint32_t mare, const uint16_t* mareSide) {
    return Delegate(false, false, count, stallions, mare, mareSide);
}
int DelegateSecretaryRelaxed(uint32_t count, const uint16_t* stallions, uint32_t mare, const uint16_t* mareSide) {
    return Delegate(false, true, count, stallions, mare, mareSide);
}

// The last resort after both policies: it keeps the strict share limit but asks for no judgement
// of the pairing, and takes the first stallion that passes.
int PickAnyAffordable(uint32_t count, const uint16_t* stallions, uint32_t mare, const uint16_t* mareSide) {
    const uint32_t n = ListLength(count, stallions);
    uint16_t shuffled[kStallionIdListEntries];
    // The shuffle works on a copy because the sorted list is still needed in its order for the
    // mares that follow.
    for (uint32_t i = 0; i < n; ++i) shuffled[i] = stallions[i];
    ShuffleUint16(shuffled, n, n);
    const bool mareAtHome = IsBroodmareInJapan(mare) != 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t s = shuffled[i];
        // A mare in Japan is offered only stallions in Japan; for a mare elsewhere the stallion's
        // country does not matter.
        if (IsStallionRetired(s) || (mareAtHome && !IsStallionInJapan(s))) continue;
        if (!HasBookRoomForPlayer(s) || !IsStallionAffordable(s)) continue;
        // No evaluation follows, so the pair and ancestor lists are not requested.
        if (CheckCommonAncestry(mareSide, s, nullptr, nullptr) >= kStrictShareLimit) continue;
        BookPlayerMating(s, mare, kRanchPersonCount);
        return 1;
    }
    return 0;
}

// The delegate indexes the policy table, so any other value is turned away first. Mares are served
// in list order, and earlier ones have first claim on funds and book room.
void ApplyMatingDelegate(uint32_t count, const uint16_t* stallions, const uint16_t* mares, int delegate) {
    if (delegate != kDelegateManager && delegate != kDelegateSecretary) return;
    for (uint32_t i = 0; i < kBroodmareNone && mares[i] < kBroodmareNone; ++i) {
        const uint32_t mare = mares[i];
        uint16_t side[kSideListEntries];
        // The side list is prepared once per mare and shared by both policies and the last resort.
        PrepareMareForMating(mare, side);
        // A mare found not in foal in May still names her May stallion, so whether a policy booked
        // is what counts, not her mate.
        bool booked = false;
        for (DelegatePolicy policy : kDelegatePolicies[delegate]) {
            booked = policy(count, stallions, mare, side) != 0;
            if (booked) break;
        }
        if (!booked) PickAnyAffordable(count, stallions, mare, side);
    }
}

// A refused question ends without a menu, and a cancelled menu without a reply. The third choice
// does get its reply before it is turned into kNoDelegate.
int AskMatingDelegate(int type) {
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    if (!d.Ask(secretary, type == kTypeMay ? kMessageAskMay : kMessageAskJune)) return kNoDelegate;
    MenuRequest menu;
    menu.count = 3;
    menu.labels = kDelegateChoices;
    const int32_t choice = d.Menu(menu);
    if (choice < 0 || choice > 2) return kNoDelegate;
    d.Say(secretary, kMessageChosen[choice]);
    return choice == 2 ? kNoDelegate : choice;
}

void RunAutoMating(int type) {
    if (IsAutoAdvanceOn() && type == kTypeMay) return;
    if (GetPlayerFunds() < kLeastFunds) return;
    // Fills g_BroodmareIdList, which is served further down, and spares the player the question
    // when no mare qualifies.
    if (QueryBroodmares(kEmptyOrBarrenMares, IsMareUnder16, g_BroodmareIdList, kRanchPlayer) == 0) return;
    const int delegate = IsAutoAdvanceOn() && type == kTypeJune ? kDelegateSecretary : AskMatingDelegate(type);
    if (delegate == kNoDelegate) return;

    // Books and sire-line shares are brought up to date before any stallion is scored, and the
    // shares are cleared only after the last mare is served.
    ClearStallionBooks();
    RecountStallionBooks();
    RefreshSireLineShares();
    TakeMatingCaches();
    const uint32_t n = FindStallions(kStallionAreas, nullptr, g_StallionIdList);
    uint32_t keys[kStallionIdListEntries];
    for (uint32_t i = 0; i < n; ++i) keys[i] = PrepareStallionForAutoMating(g_StallionIdList[i]);
    // Keys and ids are moved together, so each stallion keeps his score. The resulting order
    // decides which five acceptable stallions a policy finds first.
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys, g_StallionIdList, nullptr, static_cast<int32_t>(n), 0,
                                                  CompareKeys, 0);
    ApplyMatingDelegate(n, g_StallionIdList, g_BroodmareIdList, delegate);
    TakeMatingCaches();
    ClearSireLineShares();
}
