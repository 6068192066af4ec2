// The year's review of the player's yearlings: which he keeps (at most six), and the sale of the
// others to the partner club or to the owner who wants them.
#include <algorithm>

#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/owner.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/owner_params.h"
#include "database/entities/player_params.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "database/entities/young_horse.h"
#include "framework/numbers.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "season/main_screen_view.h"
#include "season/stable_reservations.h"
#include "season/year_end_sorting.h"

namespace {

// Runs the yearly choice over the player's yearlings: they are collected, a keep flag is set for
// each, and those not kept are released and then sold. The flags sit in an array parallel to the
// ids, filled from the player's answers or, under automatic advance, from evaluations. The
// automatic choice reorders the ids themselves, so flags and ids match only when read from the
// same array afterwards. Release comes before the sale, so a yearling that finds no buyer is
// already without an owner.
constexpr uint32_t kYearlingSalesPlayer = 56;
constexpr uint32_t kYearlingSalesPartnerClub = 57;
constexpr uint32_t kYearlingSalesNoOwner = 238;
constexpr uint32_t kYearlingSalesYearlingsOfPlayer = 0x82000000u;
constexpr uint32_t kKeepAtMost = 6;
constexpr uint32_t kYearlingListMode = 520;
constexpr uint32_t kBoughtAtAuction = 2;

// The messages of the review.
constexpr uint32_t kMessageFirstYearlings = 3095;
constexpr uint32_t kMessageKeepAll = 3096;
constexpr uint32_t kMessageBeforeList = 3097;
constexpr uint32_t kMessageTooManyMarked = 3098;
constexpr uint32_t kMessageNoneMarked = 3099;
constexpr uint32_t kMessageAllReleased = 3100;
constexpr uint32_t kMessageSomeKept = 3101;
constexpr uint32_t kMessageOnlyOneKept = 3102;
constexpr uint32_t kMessageAllKept = 3103;

// A yearling that is not kept loses its note and its owner.
void ReleaseYearling(uint32_t y) {
    // An index at or past kYoungNoteCount means the yearling has no note to clear.
    const uint32_t note = FindYoungNote(y);
    if (note < kYoungNoteCount) ClearYoungNote(note);
    SetYoungHorseOwner(y, kYearlingSalesNoOwner);
}

// Moves player parameter 41 by the whole-number average speed of the kept yearlings: speeds 50, 60
// and 54 give 164 / 3 = 54. With some released and all six places filled, an average below 55
// raises it and 55 or more lowers it; with fewer than six kept it can only stay or fall. With none
// released the dividing line is 60. Keeping none changes nothing, and the early return also
// prevents a division by zero.
void MoveKeepingParam(const uint16_t* kept, uint32_t k, uint32_t released) {
    if (k == 0) return;
    uint32_t speeds = 0;
    for (uint32_t i = 0; i < k; ++i) speeds += GetYoungHorseSpeed(kept[i]);
    const uint32_t v = speeds / k;
    if (released > 0 && k == kKeepAtMost) {
        if (v < 55) {
            AddPlayerParam(41, 1 + RandomBelow(2));
        } else {
            SubPlayerParam(41, 1 + RandomBelow(2));
        }
    } else if (released > 0) {
        SubPlayerParam(41, RandomBelow(2));
    } else if (v < 60) {
        AddPlayerParam(41, RandomBelow(2));
    } else {
        SubPlayerParam(41, 1 + RandomBelow(2));
    }
}

}  // namespace

void ReviewPlayerYoungHorses() {
    uint16_t ids[kYoungHorseNone + 1];
    const uint32_t n = FindNotedYoungHorsesNoFilter(kYearlingSalesYearlingsOfPlayer, ids);
    if (n == 0) return;
    SetActivityMode(4);

    uint8_t keep[kYoungHorseNone] = {};
    const bool automatic = IsAutoAdvanceOn() != 0;
    if (automatic) {
        AutoKeepYoungHorses(ids, n, keep);
    } else {
        Dialogue& d = GetDialogue();
        const uint32_t secretary = CurrentSecretarySpeaker();
        if (GetYearMod10000() == 0) d.Say(secretary, kMessageFirstYearlings);
        bool all = false;
        // With seven or more yearlings keeping all is impossible, so the question is skipped and
        // the list opens directly.
        if (n <= kKeepAtMost) {
            SetMsgRegister(static_cast<int32_t>(n), 0);
            all = d.Ask(secretary, kMessageKeepAll);
        }
        if (all) {
            std::fill_n(keep, n, uint8_t{1});
        } else {
            ChooseYoungHorsesToKeep(ids, n, keep);
        }
    }

    uint16_t kept[kKeepAtMost + 1];
    uint16_t released[kYoungHorseNone + 1];
    uint32_t k = 0, r = 0;
    for (uint32_t i = 0; i < n; ++i) {
        // The limit is applied here too, whatever set the flags: a seventh flagged yearling would
        // be released, and kept cannot overflow.
        if (keep[i] && k < kKeepAtMost) {
            kept[k++] = ids[i];
        } else {
            ReleaseYearling(ids[i]);
            released[r++] = ids[i];
        }
    }
    kept[k] = static_cast<uint16_t>(kYoungHorseNone);
    released[r] = static_cast<uint16_t>(kYoungHorseNone);

    SellReleasedYoungHorses(released);
    // The list of released yearlings and the parameter change follow only the player's own choice.
    if (automatic) return;
    if (r > 0) GetDialogue().ShowList(ListRequest{ListKind::YoungHorse, released});
    MoveKeepingParam(kept, k, r);
}

// Reopens the list until a choice is confirmed. The flags are written only just before returning,
// in the order of ids; the window works on a copy, so sorting there leaves the caller's array
// alone.
void ChooseYoungHorsesToKeep(const uint16_t* ids, uint32_t n, uint8_t* keep) {
    Dialogue& dialogue = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    dialogue.Say(secretary, kMessageBeforeList);
    uint16_t list[kYoungHorseNone + 1];
    std::copy_n(ids, n, list);
    list[n] = static_cast<uint16_t>(kYoungHorseNone);
    for (int32_t pass = 0;; ++pass) {
        PickRequest pick(ListKind::YoungHorse, PickMode::Select, list);
        pick.modeWord = kYearlingListMode;
        pick.options.flags = kPickerClose | (pass > 0 ? kPickerReopen : 0);
        // As many marks as yearlings are allowed, so the limit of six is checked after the window
        // closes: 8 marks put 2, the number too many, into the message.
        pick.options.maxMarks = static_cast<int32_t>(n);
        const int32_t d = dialogue.Pick(pick);
        if (d <= 0) {
            if (dialogue.Ask(secretary, kMessageNoneMarked)) {
                dialogue.Say(secretary, kMessageAllReleased);
                std::fill_n(keep, n, uint8_t{0});
                return;
            }
            continue;
        }
        if (static_cast<uint32_t>(d) > kKeepAtMost) {
            SetMsgRegister(d - static_cast<int32_t>(kKeepAtMost), 0);
            dialogue.Say(secretary, kMessageTooManyMarked);
            continue;
        }
        bool yes;
        if (static_cast<uint32_t>(d) < n) {
            SetMsgRegister(d, 0);
            yes = dialogue.Ask(secretary, kMessageSomeKept);
        } else if (d == 1) {
            // Reached only when every yearling is marked, so a single mark means there was just
            // one yearling and no question is needed.
            dialogue.Say(secretary, kMessageOnlyOneKept);
            yes = true;
        } else {
            yes = dialogue.Ask(secretary, kMessageAllKept);
        }
        if (!yes) continue;
        // The list may have been sorted in the window; the marks belong to its positions.
        std::fill_n(keep, n, uint8_t{0});
        // Each marked position is turned back into an id and looked up in ids, because the caller
        // reads the flags in that order.
        for (uint32_t i = 0; i < n; ++i) {
            if (!dialogue.IsMarked(static_cast<int32_t>(i))) continue;
            for (uint32_t j = 0; j < n; ++j) {
                if (ids[j] == list[i]) keep[j] = 1;
            }
        }
        return;
    }
}

// Expects evaluations sorted highest first, since it stops at the first weak one. The first two
// are kept whatever their value, later ones only from 30 up: 70, 45, 30, 29 keeps three, and 20,
// 10, 5 keeps two. With keepSix set only the limit of six counts.
uint32_t CountAutoKeptYoungHorses(const int32_t* evaluations, uint32_t n, int keepSix) {
    if (keepSix) return std::min(n, kKeepAtMost);
    uint32_t k = 0;
    while (k < n && k < kKeepAtMost) {
        if (k >= 2 && evaluations[k] < 30) break;
        ++k;
    }
    return k;
}

// Sorts ids in place, so keep[i] belongs to the new ids[i]. Flipping the sign bit makes negative
// evaluations sort below positive ones as unsigned keys; flipping it again restores the signed
// values for the threshold test.
void AutoKeepYoungHorses(uint16_t* ids, uint32_t n, uint8_t* keep) {
    uint32_t keys[kYoungHorseNone];
    for (uint32_t i = 0; i < n; ++i) keys[i] = SignedSortKey(EvaluateYoungHorse(kYearlingSalesPlayer, ids[i], -1));
    SortIdsByKey(keys, ids, n, true);
    int32_t evaluations[kYoungHorseNone];
    for (uint32_t i = 0; i < n; ++i) evaluations[i] = static_cast<int32_t>(keys[i] ^ 0x80000000u);
    const uint32_t k = CountAutoKeptYoungHorses(evaluations, n, GetOwnerParamFlag2(kYearlingSalesPlayer) != 0);
    for (uint32_t i = 0; i < n; ++i) keep[i] = i < k ? 1 : 0;
}

// Adds up the seven parts; only the yearling's own value, the dam's value code and the club's
// reputation are capped, at 100, 100 and 400.
uint32_t PartnerClubYearlingScore(uint32_t g, uint32_t popularity, uint32_t sireRating, uint32_t damPopularity,
                                  uint32_t sireFeeField, uint32_t damValueCode, uint32_t partnerReputation) {
    return std::min(g, 100u) + popularity + sireRating + damPopularity + sireFeeField + std::min(damValueCode, 100u) +
           std::min(partnerReputation / 100, 400u);
}

// The score gives a percentage, reaching 100 at a score of 800, and the price never falls below
// 100. With g 33 and score 300: 12 * 33 / 10 = 39, times 100 is 3900, and 37 percent of that is
// 1443.
uint32_t PartnerClubYearlingPrice(uint32_t g, uint32_t score) {
    return std::max(100u, ((12 * g) / 10 * 100) * std::min(score / 8, 100u) / 100);
}

void TransferYoungHorse(uint32_t y, uint32_t owner, uint32_t ranch, uint32_t price, uint32_t acquisition) {
    SetYoungHorseOwner(y, owner);
    SetYoungHorseKeptRanch(y, ranch);
    SetYoungHorsePrice(y, price / 100 * 100);
    SetYoungHorseAcquisition(y, acquisition);
}

// Expects a list ended by kYoungHorseNone. When the partner club exists it buys every yearling and
// they stay at the player's ranch; otherwise a buyer and ranch are chosen for each. The quota sums
// are set up before the loop and cleared after it, so an early return must not skip the clearing.
void SellReleasedYoungHorses(const uint16_t* released) {
    SumOwnerQuotaWeights();
    const bool partner = !IsOwnerSlotEmpty(kYearlingSalesPartnerClub);
    for (uint32_t i = 0; released[i] < kYoungHorseNone; ++i) {
        const uint32_t y = released[i];
        uint32_t buyer = kYearlingSalesNoOwner;
        uint32_t ranch = kRanchPlayer;
        uint32_t price = 0;
        if (partner) {
            buyer = kYearlingSalesPartnerClub;
            const uint32_t g = std::max(GetYoungHorsePriceCode(y), GetYoungHorseValueCode(y));
            const uint32_t sire = GetYoungHorseSire(y);
            const uint32_t dam = GetYoungHorseDam(y);
            const uint32_t s = PartnerClubYearlingScore(g, GetYoungHorsePopularity(y), GetStallionPopularity(sire),
                                                        GetBroodmarePopularity(dam), GetStallionFeeField(sire),
                                                        GetBroodmareValueCode(dam), GetOwnerReputation(kYearlingSalesPartnerClub));
            price = PartnerClubYearlingPrice(g, s);
        } else {
            ChooseYoungHorseBuyer(y, &buyer, &ranch);
            // Nobody wants it: the yearling stays unowned and nothing is paid for it.
            if (buyer >= kYearlingSalesNoOwner) continue;
            price = PriceYoungHorse(y, 0, kYearlingSalesPlayer);   // the direct sale: the player sells
        }
        // Rounded down before the money is booked, so that the funds, the income and the price
        // stored with the yearling agree: 1443 becomes 1400 in all three.
        price = price / 100 * 100;
        TransferYoungHorse(y, buyer, ranch, price, kBoughtAtAuction);
        AddPlayerFunds(price);
        AddMonthIncome1(price);
        if (!IsAutoAdvanceOn()) g_MainScreenView.refreshStatusPanel();
    }
    ClearOwnerQuotaTotal();
}
