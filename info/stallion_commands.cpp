// The stallion window's commands: remarks, the sale of a stallion and the mating question.
#include "info/stallion_commands.h"

#include <algorithm>

#include "database/rules/sire_line_shares.h"
#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/ranch.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/window_hooks.h"
#include "media/message_context.h"

namespace {

// Answers commands on one stallion by filling message slots and registers and then letting a
// person speak, so those values must be set before the Say or Ask that needs them. A remark takes
// its speaker from the stallion's ranch and its wording from the activity mode. A sale runs a
// chain of questions and changes ranch and funds only after the last is passed. Its survey of the
// player's stallions uses a callback, so candidate and running count are shared through file-level
// variables. Mating questions go on to the window hooks.
constexpr uint32_t kStallionCommandsPlayerRanch = 41;
constexpr uint32_t kStallionPlayerOwner = 56;
constexpr uint32_t kNoRanchPerson = 102;
constexpr uint32_t kNoRanchRoom = 99;

uint32_t g_MoveCandidate = kStallionNone;
uint32_t g_HigherFeeCount = 0;

// Counts the stallions of the ranch whose fee field is above the judged one's; every stallion is
// found.
uint32_t CountHigherFeeStallion(uint32_t id) {
    // Only strictly higher fees count: with fees of 3000, 2000 and 2000 and a candidate at 2000,
    // the count is 1.
    if (id != g_MoveCandidate && GetStallionFeeField(id) > GetStallionFeeField(g_MoveCandidate)) ++g_HigherFeeCount;
    return 1;
}

// The person who speaks of the stallion: the ranch person of its ranch (who also fills ranch-person
// slot 0), else the person of none, who speaks as the first ranch person.
uint32_t StallionSpeaker(uint32_t stallion) {
    const uint32_t ranch = GetStallionRanch(stallion);
    uint32_t person = kNoRanchPerson;
    // For a ranch number above 97 no person is looked up, and slot 0 keeps whatever it held.
    if (ranch <= 97) {
        person = GetRanchPerson(ranch);
        SetMsgRanchPerson(static_cast<uint16_t>(person), 0);
    }
    return RanchPersonSpeaker(person);
}

}  // namespace

uint32_t GetStallionLineShare(uint32_t stallion) {
    return ComputeSireLineShareNow(GetStallionLine(stallion), GetStallionRegion(stallion));
}

uint32_t StallionRemarkValue0(uint32_t s) {
    // The fee part stops at 20, so a fee of 2500 gives 20, not 25; with popularity 57 and share 7
    // the sum is 20 + 5 + 14 = 39.
    return std::min<uint32_t>(GetStallionStudFee(s) / 100, 20) + GetStallionPopularity(s) / 10 +
           2 * GetStallionLineShare(s);
}

uint32_t StallionRemarkValue1(uint32_t s) {
    return GetStallionHealth2(s) + GetStallionHealth1(s) + GetStallionFlexibility1(s);
}

uint32_t StallionRemarkValue2(uint32_t s) { return GetStallionGuts2(s) + GetStallionTemper1(s) + GetStallionTemper2(s); }

uint32_t StallionRemarkValue3(uint32_t s) {
    const uint32_t speed = GetStallionSpeed(s);
    // The test keeps the unsigned subtraction from wrapping below 40; a speed of 63 adds 4, one of
    // 44 adds nothing.
    return GetStallionGuts1(s) + GetStallionFlexibility2(s) + (speed >= 40 ? (speed - 40) / 5 : 0);
}

void ShowStallionRemarks(uint32_t stallion) {
    SetMsgStallion(static_cast<uint16_t>(stallion), 0);
    // Needed even in the modes that hand over to a hook, because finding the speaker also fills
    // ranch-person slot 0.
    const uint32_t speaker = StallionSpeaker(stallion);
    Dialogue& d = GetDialogue();
    switch (GetActivityMode()) {
    case 2: g_WindowHooks.talkStallionRemark(stallion); return;
    case 3: d.Say(speaker, kRemarkDuringSale); return;
    case 5: g_WindowHooks.talkStallionProspects(stallion); return;
    case 6: g_WindowHooks.talkStallionStanding(stallion); return;
    default: break;
    }
    if (IsStallionAbroad(stallion)) {
        d.Say(RanchManagerSpeaker(), kStallionAbroadRemarkMessage);
        return;
    }
    const uint32_t values[4] = {StallionRemarkValue0(stallion), StallionRemarkValue1(stallion),
                                StallionRemarkValue2(stallion), StallionRemarkValue3(stallion)};
    for (uint32_t i = 0; i < 4; ++i) SetMsgRegister(static_cast<int32_t>(values[i]), i);
    d.Say(speaker, kStallionRemarkMessage);
}

void ResetMoveCandidate() {
    g_MoveCandidate = kStallionNone;
    g_HigherFeeCount = 0;
}

int32_t MoveStallionAction(uint32_t stallion) {
    g_MoveCandidate = stallion;
    g_HigherFeeCount = 0;
    // The callback returns 1 for each stallion, so the result counts them all, the candidate
    // included; candidate and counter must be set before this call.
    const uint32_t found = QueryStallions(0, CountHigherFeeStallion, nullptr, kStallionCommandsPlayerRanch);
    SetMsgStallion(static_cast<uint16_t>(stallion), 0);
    const uint32_t speaker = StallionSpeaker(stallion);
    Dialogue& d = GetDialogue();
    ScopedTalk talk(d, speaker);
    const uint32_t age = GetStallionAge(stallion);
    if (age >= 24 || (age == 23 && GetCalendarMonth() >= 6)) {
        // Too old to find a buyer: whatever the answer, he stays.
        d.Ask(speaker, kTooOldToSell);
        return 0;
    }
    // The first matching warning wins. A count of up to 2 puts him among the top three fees, and
    // three higher fees leave only the age test.
    uint32_t warning = 0;
    if (found == 1)
        warning = kOnlyStallionWarning;
    else if (g_HigherFeeCount <= 2 && GetStallionStudFee(stallion) >= 1000)
        warning = kTopStallionWarning;
    else if (age <= 9)
        warning = kYoungStallionWarning;
    bool agreed = warning == 0 || d.Ask(speaker, warning);
    uint32_t price = 0;
    if (agreed) {
        price = PriceStallion(stallion, kStallionPlayerOwner);
        SetMsgRegister(static_cast<int32_t>(price), 0);
        agreed = d.Ask(speaker, kSalePriceQuestion);
    }
    // Preset to the no-room value, so a chooser that leaves it untouched ends in the refusal
    // below.
    uint32_t ranch = kNoRanchRoom;
    if (agreed) ChooseRanchForStallion(&ranch);
    // No ranch with room for him: the sale falls through as a refusal, nothing paid.
    if (!agreed || ranch >= kNoRanchRoom) {
        d.Say(speaker, kSaleRefused);
        return 0;
    }
    SetMsgRanch(static_cast<uint16_t>(ranch), 0);
    SetMsgRanchPerson(static_cast<uint16_t>(GetRanchPerson(ranch)), 0);
    d.Say(speaker, kSaleDone);
    // Nothing is changed before this point, so every earlier return leaves ranch and money as they
    // were; funds and month income take the same price.
    SetStallionRanch(stallion, ranch);
    AddPlayerFunds(price);
    AddMonthIncome3(price);
    return 1;
}

int32_t ConfirmMatingCommand(uint32_t stallion) { return g_WindowHooks.confirmMating(stallion); }

void ShowMatingComment(uint32_t stallion, uint32_t broodmare) {
    // The two hooks take the pair in opposite order: the check wants the stallion first, the
    // comment the broodmare.
    if (g_WindowHooks.checkMatingAllowed(stallion, broodmare)) g_WindowHooks.composeMatingComment(broodmare, stallion, 0);
}
