// The broodmare window's commands: the remark, the sale of a mare of the player's ranch, and the
// purchase of a mare of another ranch at the fixed price or by negotiation.
#include "info/broodmare_commands.h"

#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/storage/chronicle.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/owner_params.h"
#include "database/entities/player_params.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/stallion.h"
#include "framework/numbers.h"
#include "framework/text_format.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/stallion_commands.h"
#include "info/window_hooks.h"
#include "media/message_context.h"

namespace {

// Speaks the remark on a broodmare and carries out her sale or purchase. The three trade actions
// follow one path: fill the message context that the spoken texts draw on, look for a reason to
// refuse, ask the player, and then move the money and the mare, returning 1 for a closed deal and
// 0 otherwise. Prices, age limits and the seller's consent come from the small rule functions, and
// a negotiated purchase ends in TakeNegotiatedMare. Two variables of this file carry the
// comparison of values into a query's callback.
constexpr uint32_t kBroodmareCommandsPlayerRanch = 41;
constexpr uint32_t kBroodmareCommandsPlayerOwner = 56;
constexpr uint32_t kBroodmareCommandsNoRanchPerson = 102;
constexpr uint32_t kNoOwner = 238;
constexpr uint32_t kInFoal = 1, kUnconfirmed = 3;
// Months count from zero, so March is 2 and July is 6.
constexpr uint32_t kMarchMonth = 2, kJulyMonth = 6;
constexpr uint32_t kSaleListEntries = 10;
constexpr uint32_t kHomeAreas = 0x80000000u;
constexpr uint32_t kChronicledPrice = 30000;
// Entry i answers test i of MarchBroodmareRemark, so both lists must keep the same order.
constexpr uint32_t kMarchRemarks[6] = {57058, 57059, 57060, 57061, 57062, 57063};
// Paired in the same way with the tests of JulyBroodmareRemark. The ids skip 57066, so they cannot
// be worked out from the index.
constexpr uint32_t kJulyRemarks[4] = {57064, 57065, 57067, 57068};

// The person of her ranch and its owner; the person of none (who speaks as the first ranch person)
// and no owner for a mare at no ranch of the table.
struct MareParties {
    uint32_t ranch, person, owner;
};
MareParties PartiesOf(uint32_t mare) {
    const uint32_t ranch = GetBroodmareRanch(mare);
    // The ranch id is handed back as it is, so callers compare p.ranch with kRanchCount before
    // they use it on the ranch tables.
    if (ranch >= kRanchCount) return {ranch, kBroodmareCommandsNoRanchPerson, kNoOwner};
    return {ranch, GetRanchPerson(ranch), FindRanchOwner(ranch)};
}

uint32_t PersonSpeaker(uint32_t person) {
    return RanchPersonSpeaker(person == kBroodmareCommandsNoRanchPerson ? 0 : person);
}

// A ranch of the home areas with fewer broodmares than 80 % of its quota: the count first, then the
// quota (the queries draw only for a best pick, which neither asks for).
bool IsRanchShortOfMares(uint32_t ranch) {
    const uint32_t mares = QueryBroodmares(kHomeAreas, nullptr, nullptr, ranch);
    // With a quota of 10 the bar is 8: 7 mares are too few, 8 are enough.
    return mares < PercentOf(GetRanchBroodmareQuota(ranch), 80);
}

// The mare, her ranch and its person in the message context.
void SetMareContext(uint32_t mare, const MareParties& p) {
    SetMsgBroodmare(static_cast<uint16_t>(mare), 0);
    if (p.ranch < kRanchCount) SetMsgRanch(static_cast<uint16_t>(p.ranch), 0);
    SetMsgRanchPerson(static_cast<uint16_t>(p.person), 0);
}

uint32_t ScoreRemark(uint32_t mare) {
    // The message takes its number from register 0, so the caller must speak it before the
    // register is set again.
    SetMsgRegister(static_cast<int32_t>(BroodmareRemarkScore(mare)), 0);
    return kMareRemarkScoreMessage;
}

uint32_t CountBreedingMaresAtHome() { return FindBroodmaresOfRanchNoFilter(0, nullptr, kBroodmareCommandsPlayerRanch); }

// The callback is given just an id, so the value to beat and the running count pass through these
// two variables.
uint32_t g_JudgedValueCode = 0;
uint32_t g_HigherValueCount = 0;
uint32_t CountHigherValueMare(uint32_t id) {
    // Strictly higher: the judged mare does not count against herself, and mares of equal value do
    // not count either.
    if (GetBroodmareValueCode(id) > g_JudgedValueCode) ++g_HigherValueCount;
    return 1;
}

}  // namespace

// The weaker the relation, the more a purchase improves it, and the gain is at least 1. At
// relation 40 a price of 12000 gives 12000 * 3 / 10000 + 1 = 4.
uint32_t PurchaseRelationGain(uint32_t relation, uint32_t price) {
    const uint32_t k = relation < 30 ? 4 : relation < 50 ? 3 : relation < 70 ? 2 : 1;
    return price * k / 10000 + 1;
}

uint32_t RanchStandingScore(uint32_t ranch, uint32_t person) {
    const uint32_t facilities = GetRanchFacilityA(ranch) + GetRanchFacilityB(ranch) + GetRanchFacilityC(ranch) +
                                GetRanchFacilityD(ranch) + GetRanchFacilityE(ranch) + GetRanchFacilityF(ranch) +
                                GetRanchFacilityG(ranch) + GetRanchFacilityH(ranch) + GetRanchFacilityI(ranch) +
                                GetRanchFacilityJ(ranch);
    const uint32_t skills = GetRanchPersonSkill1(person) + GetRanchPersonSkill2(person) +
                            GetRanchPersonSkill3(person) + GetRanchPersonSkill4(person);
    // The reputation is the player's, not that of the ranch's owner. A reputation of 5000, a
    // relation of 10, facilities summing to 10 and skills to 5 give 100 + 300 + (10 + 10) * 10 =
    // 600.
    return GetOwnerReputation(kBroodmareCommandsPlayerOwner) / 50 + GetRanchRelation(ranch) * 30 + (facilities + 2 * skills) * 10;
}

uint32_t BroodmarePrice(uint32_t mare) {
    // A popularity of 50 leaves the value as it is. Value 1000 at popularity 70 gives 1200; a foal
    // by a stallion with a fee of 350 makes it 1550.
    uint32_t p = GetBroodmareValue(mare) * (GetBroodmarePopularity(mare) + 50) / 100;
    const uint32_t mate = GetBroodmareMate(mare);
    if (GetBroodmarePregnancy(mare) == kInFoal && mate < kStallionNone) p += GetStallionStudFee(mate);
    // Nine tenths, cut down to whole hundreds: 1550 gives 1395 and then 1300. A sum below 112 ends
    // at 0.
    return p * 9 / 10 / 100 * 100;
}

uint32_t BroodmareRemarkScore(uint32_t mare) {
    const uint32_t speed = GetBroodmareSpeed(mare);
    // Speed counts only by what lies above 40; the test also keeps the unsigned subtraction from
    // wrapping. Guts 3, flexibility 4 and speed 45 give 3 * 7 + 5 = 26.
    return 3 * (GetBroodmareGuts1(mare) + GetBroodmareFlexibility2(mare)) + (speed >= 40 ? speed - 40 : 0);
}

bool IsMareTooOldToTrade(uint32_t mare) {
    const uint32_t age = GetBroodmareAge(mare), month = GetCalendarMonth();
    const bool inFoal = GetBroodmarePregnancy(mare) == kInFoal;
    // Without a foal the limit is age 16, or 15 from July on. A mare in foal passes this line, but
    // at 16 the next one stops her from April on.
    if ((age >= 16 || (age == 15 && month >= 6)) && !inFoal) return true;
    return age == 16 && month >= 3;
}

uint32_t MarchBroodmareRemark(uint32_t owner, uint32_t mare) {
    const uint32_t s = GetBroodmareMate(mare);
    // This must stay ahead of the tests: the array below works out all six before the loop looks
    // at one, so the stallion id has to be valid by then.
    if (GetBroodmarePregnancy(mare) != kInFoal || s >= kStallionNone) return ScoreRemark(mare);
    const uint32_t share = GetStallionLineShare(s);
    const bool tests[6] = {
        GetOwnerSetting(owner, 12) == 2 && IsStallionAbroad(s),
        GetOwnerParam(owner, 14) >= 7 && GetStallionStudFee(s) >= 700,
        GetOwnerParam(owner, 26) <= 3 && share <= 1,
        GetOwnerParam(owner, 11) >= 7 && GetStallionStamina(s) >= 70,
        GetOwnerParam(owner, 10) >= 7 && GetStallionSpeed(s) >= 60,
        IsStallionToOwnerTaste(owner, s, static_cast<int32_t>(share)) != 0,
    };
    // The first test that holds decides, so the order of the list is the order of importance.
    for (uint32_t i = 0; i < 6; ++i)
        if (tests[i]) return kMarchRemarks[i];
    return ScoreRemark(mare);
}

uint32_t JulyBroodmareRemark(uint32_t owner, uint32_t mare) {
    const uint32_t s = GetBroodmareMate(mare);
    if (GetBroodmarePregnancy(mare) != kInFoal || s >= kStallionNone) return ScoreRemark(mare);
    uint32_t fourth = 0, fifth = 0;
    // Fills the two figures that the first two tests compare with 15; they start at 0, which fails
    // both.
    g_WindowHooks.previewMating(s, mare, &fourth, &fifth);
    const bool tests[4] = {
        GetOwnerParam(owner, 12) >= 7 && fifth >= 15,
        GetOwnerParam(owner, 13) >= 7 && fourth >= 15,
        GetOwnerParam(owner, 26) <= 3 && GetStallionLineShare(s) <= 1,
        GetBroodmareLine(mare) == GetStallionLine(s),
    };
    for (uint32_t i = 0; i < 4; ++i)
        if (tests[i]) return kJulyRemarks[i];
    return ScoreRemark(mare);
}

void BroodmareRemark(uint32_t mare) {
    const MareParties p = PartiesOf(mare);
    SetMsgBroodmare(static_cast<uint16_t>(mare), 0);
    if (p.ranch < kRanchCount) {
        SetMsgRanchPerson(static_cast<uint16_t>(p.person), 0);
        SetMsgOwner(static_cast<uint16_t>(p.owner), 0);
    }
    // These four modes hand the mare to a hook, which takes the place of the remark below.
    switch (GetActivityMode()) {
    case 10: g_WindowHooks.runSingleBroodmareSale(mare); return;
    case 2: g_WindowHooks.talkBroodmareCondition(mare); return;
    case 5: g_WindowHooks.talkBroodmareValue(mare); return;
    case 6: g_WindowHooks.talkBroodmareOutlook(mare); return;
    default: break;
    }
    const uint32_t month = GetCalendarMonth();
    uint32_t message;
    // The seasonal remarks read the owner's settings, so a mare without an owner gets the score
    // remark in these months too.
    if (month == kMarchMonth && p.owner != kNoOwner)
        message = MarchBroodmareRemark(p.owner, mare);
    else if (month == kJulyMonth && p.owner != kNoOwner)
        message = JulyBroodmareRemark(p.owner, mare);
    else
        message = ScoreRemark(mare);
    GetDialogue().Say(PersonSpeaker(p.person), message);
}

bool IsTopValueMareOfRanch(uint32_t mare) {
    // Both variables must be reset before the query, since the callback compares with one and adds
    // to the other.
    g_JudgedValueCode = GetBroodmareValueCode(mare);
    g_HigherValueCount = 0;
    QueryBroodmares(kFindBestPick, CountHigherValueMare, nullptr, GetBroodmareRanch(mare));
    return g_HigherValueCount == 0;
}

bool IsOnMareSaleList(uint32_t mare) {
    for (uint32_t i = 0; i < kSaleListEntries; ++i)
        if (GetMareSaleEntry(i) == mare) return true;
    return false;
}

bool RanchAgreesToSellMare(uint32_t ranch, uint32_t person, uint32_t price) {
    // Cheap mares are sold whatever the standing. Above that the bar rises with the price, a price
    // of exactly kManPerOku already meeting the bar of 1000, and the score must exceed it: 500
    // against 500 is a refusal.
    if (price < 5000) return true;
    const uint32_t score = RanchStandingScore(ranch, person);
    const uint32_t bar = price < kManPerOku       ? 500
                         : price < 2 * kManPerOku ? 1000
                         : price < 3 * kManPerOku ? 2000
                         : price < 4 * kManPerOku ? 3000
                                                  : 4000;
    return score > bar;
}

int32_t SellBroodmareAction(uint32_t mare) {
    Dialogue& d = GetDialogue();
    const uint32_t manager = RanchManagerSpeaker();
    SetMsgBroodmare(static_cast<uint16_t>(mare), 0);
    ScopedTalk talk(d, manager);
    const uint32_t count = CountBreedingMaresAtHome();
    if (IsMareTooOldToTrade(mare)) {
        d.Say(manager, kMareTooOldToSell);
        return 0;
    }
    // At most one warning is given, the gravest first: an only mare worth 8000 brings the warning
    // about the only mare, not the one about her value.
    uint32_t doubt = 0;
    if (count == 1)
        doubt = kOnlyMareWarning;
    else if (GetBroodmareValue(mare) >= 5000)
        doubt = kValuableMareWarning;
    else if (GetBroodmareAge(mare) <= 9)
        doubt = kYoungMareWarning;
    bool agreed = doubt == 0 || d.Ask(manager, doubt);
    uint32_t price = 0;
    if (agreed) {
        // Worked out once, so the sum the player agrees to is the sum paid at the end.
        price = PriceBroodmare(mare, 0, kBroodmareCommandsPlayerOwner);
        SetMsgRegister(static_cast<int32_t>(price), 0);
        agreed = d.Ask(manager, kMareSalePriceQuestion);
    }
    // Starts out of range, so a choice that was never reached fails the same test as one that
    // found no buyer.
    uint32_t ranch = kRanchCount;
    if (agreed) ChooseRanchForBroodmare(mare, &ranch);
    // No ranch with room for her: the sale falls through as a refusal, nothing paid.
    if (!agreed || ranch >= kRanchCount) {
        d.Say(manager, kMareSaleRefused);
        return 0;
    }
    // The buyer enters the context before the closing line is spoken.
    SetMsgRanch(static_cast<uint16_t>(ranch), 0);
    SetMsgRanchPerson(static_cast<uint16_t>(GetRanchPerson(ranch)), 0);
    d.Say(manager, kMareSaleDone);
    g_WindowHooks.learnMareSpeedTaste(mare, 0);
    SetBroodmareRanch(mare, ranch);
    AddPlayerFunds(price);
    AddMonthIncome2(price);
    return 1;
}

int32_t BuyBroodmareAction(uint32_t mare) {
    const MareParties p = PartiesOf(mare);
    SetMareContext(mare, p);
    Dialogue& d = GetDialogue();
    const uint32_t speaker = PersonSpeaker(p.person);
    ScopedTalk talk(d, speaker);
    const uint32_t price = BroodmarePrice(mare);
    SetMsgRegister(static_cast<int32_t>(price), 0);
    // The funds must lie above the price.
    if (GetPlayerFunds() <= price) {
        d.Say(speaker, kPurchaseNoFunds);
        return 0;
    }
    if (!d.Ask(speaker, kPurchaseQuestion)) {
        d.Say(speaker, kPurchaseDeclined);
        return 0;
    }
    // From here the context names the player's ranch as her new home; p still holds the seller.
    SetMsgRanch(static_cast<uint16_t>(kBroodmareCommandsPlayerRanch), 0);
    d.Say(speaker, kPurchaseDone);
    SubPlayerFunds(price);
    AddMonthExpense2(price);
    SetBroodmareRanch(mare, kBroodmareCommandsPlayerRanch);
    SetBroodmareYearsAtRanch(mare, 0);
    // Uses the parties read at the start, because the mare's own ranch is the player's by now.
    if (p.ranch < kRanchCount) AddRanchRelation(p.ranch, 1);
    if (p.owner < kNoOwner) AddOwnerRating(p.owner, 5);
    return 1;
}

int32_t NegotiateBroodmareAction(uint32_t mare) {
    const MareParties p = PartiesOf(mare);
    SetMareContext(mare, p);
    Dialogue& d = GetDialogue();
    const uint32_t speaker = PersonSpeaker(p.person);
    ScopedTalk talk(d, speaker);
    const bool atRanch = p.ranch < kRanchCount;
    // A first approach lifts a relation of 0 to 1, and that stays even if the talks then fail.
    if (atRanch && GetRanchRelation(p.ranch) == 0) SetRanchRelation(p.ranch, 1);
    const uint32_t price = PriceBroodmare(mare, 1, kBroodmareCommandsPlayerOwner);
    uint32_t month = 0, week = 0;
    GetTodayCalendar(&month, &week);
    uint32_t refusal = 0;
    // The first reason that fits is the one spoken, and 0 means none. The last test also refuses a
    // mare at no ranch of the table before her ranch's standing is judged, so past this chain
    // p.ranch is a valid id.
    if (month == 8 && week == 3 && IsOnMareSaleList(mare))
        refusal = kNegotiationSaleWeek;
    else if (IsRanchShortOfMares(p.ranch))
        refusal = kNegotiationUndermanned;
    else if (IsMareTooOldToTrade(mare))
        refusal = kNegotiationTooOld;
    else if (price > GetPlayerFunds())
        refusal = kNegotiationNoFunds;
    else if (FindPlayerRanchBroodmares(nullptr) >= GetPlayerBroodmareCapacity())
        refusal = kNegotiationNoRoom;
    else if (IsTopValueMareOfRanch(mare) || !atRanch || !RanchAgreesToSellMare(p.ranch, p.person, price))
        refusal = kNegotiationRefused;
    if (refusal) {
        d.Say(speaker, refusal);
        return 0;
    }
    SetMsgRegister(static_cast<int32_t>(price), 0);
    d.Say(speaker, kNegotiationPrice);
    const uint32_t manager = RanchManagerSpeaker();
    // Less than 3000 left after the purchase changes the question but does not forbid the deal: at
    // a price of 8000, funds of 10000 bring the tight one and 11000 the usual one.
    if (!d.Ask(manager, GetPlayerFunds() < price + 3000 ? kNegotiationTightFunds : kNegotiationQuestion)) {
        d.Say(manager, kNegotiationDeclined);
        return 0;
    }
    d.Say(manager, kNegotiationAgreed);
    d.Say(speaker, kNegotiationDone);
    d.Close();
    TakeNegotiatedMare(mare, p.ranch, price);
    return 1;
}

// Expects the seller's ranch as a valid id and a price the funds can bear, since neither is tested
// here. The seller has to be passed in because the first step overwrites the mare's ranch.
void TakeNegotiatedMare(uint32_t mare, uint32_t ranch, uint32_t price) {
    SetBroodmareRanch(mare, kBroodmareCommandsPlayerRanch);
    SubPlayerFunds(price);
    AddMonthExpense2(price);
    g_WindowHooks.learnMareSpeedTaste(mare, 1);
    g_WindowHooks.learnMareTaste(mare, -1);
    g_WindowHooks.learnMareCoatTaste(mare);
    // The gain follows from the relation before the purchase: 25 at a price of 12000 rises by 4 +
    // 1 = 5.
    AddRanchRelation(ranch, PurchaseRelationGain(GetRanchRelation(ranch), price));
    // A price of exactly 30000 is already entered in the chronicle.
    if (price >= kChronicledPrice) {
        char priceText[32];
        FormatString(priceText, sizeof priceText, "%k", price);
        LogChronicle34042(GetBroodmareName(mare), priceText, GetRanchFullNameHalfWidth(ranch));
    }
}
