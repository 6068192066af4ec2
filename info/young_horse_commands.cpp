// The young-horse window's commands: the remark, naming and the note of the player's young horses,
// their sale to a computer owner, and the purchase of others' young horses from their ranch or,
// by an offer, from their owner.
#include "info/young_horse_commands.h"

#include <cstring>

#include "database/storage/calendar.h"
#include "database/storage/chronicle.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/horse_names.h"
#include "database/entities/owner.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/storage/static_objects.h"
#include "database/entities/young_horse.h"
#include "framework/app.h"
#include "framework/memory.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "framework/text_format.h"
#include "gamekit/talk_speakers.h"
#include "info/broodmare_commands.h"
#include "info/dialogue.h"
#include "info/name_entry.h"
#include "info/window_hooks.h"
#include "media/message_context.h"

namespace {

// Carries out the young-horse window's commands as conversations: the message context is filled, a
// talk is opened, refusals and questions follow, and ownership, money, ranch and acquisition
// records change only after the last agreement. The query callbacks receive nothing but an id, so
// what they compare with and what they collect lies in file-level variables that a command must
// set before it starts the query. These variables serve one command at a time. Message registers
// are likewise shared and have to be set before the text that reads them is said.
constexpr uint32_t kYoungHomeRanch = 41;
constexpr uint32_t kYoungNoRanchPerson = 102;
constexpr uint32_t kAcquiredPrivately = 2;
// Months count from 0, so April is 3 and September is 8.
constexpr uint32_t kAprilMonth = 3, kOctoberMonth = 9, kSeptemberMonth = 8;
// A purchase that would leave the player with less than this is put to him with a different
// question; it is not refused.
constexpr uint32_t kTightFundsMargin = 3000;
constexpr uint32_t kPurchaseLimit = 20;

// The find-query flag bits of the age groups (foals, yearlings) and of the home areas 0-6.
constexpr uint32_t kFoalsFlag = 0x4000000u, kYearlingsFlag = 0x2000000u;
constexpr uint32_t kHomeAreasFlag = 0x80000000u;
// The racehorse query of the dam's offspring: every racehorse, the best pick.
constexpr uint32_t kDamsOffspringQuery = 0xBFFE0001u;

// Age 0 selects the foals; an older age, whatever it is, selects the yearlings.
uint32_t AgeGroupFlag(uint32_t youngHorse) { return GetYoungHorseAge(youngHorse) == 0 ? kFoalsFlag : kYearlingsFlag; }

// The person of the ranch where the young horse is kept (none for a ranch outside the table).
uint32_t KeepingPerson(uint32_t ranch) { return ranch < kRanchCount ? GetRanchPerson(ranch) : kYoungNoRanchPerson; }
// The marker 102 is no person of the table, so person 0 speaks when the ranch is unknown.
uint32_t KeepingSpeaker(uint32_t person) {
    return RanchPersonSpeaker(person == kYoungNoRanchPerson ? 0 : person);
}

// ---- The query callbacks' state ------------------------------------------------------------------------

// The young horse and the dam the running command works on (2400 and 2310: none).
struct CurrentYoungHorse {
    uint16_t horse = 2400;
    uint16_t dam = 2310;
};
CurrentYoungHorse g_CurrentYoungHorse;

// Scores a racehorse for the best-pick query by its class earnings. An offspring that has earned
// nothing gets 1, which keeps it ahead of horses from other dams, which get 0.
uint32_t ScoreDamsOffspring(uint32_t horse) {
    if (GetHorseDam(horse) != g_CurrentYoungHorse.dam) return 0;
    const uint32_t earnings = GetHorseClassEarnings(horse);
    return earnings ? earnings : 1;
}

// How many of the player's young horses are valued higher than the one he sells.
uint32_t g_YoungSaleHigher = 0;
// Does two counts in one pass. The return value makes the query count the horses of the same age,
// the one on sale included, while the side counter takes in higher values at either age. The
// comparison is strict, so neither the horse itself nor an equal one raises it.
uint32_t CountSameAgeYoungHorses(uint32_t id) {
    if (GetYoungHorseValueCode(id) > GetYoungHorseValueCode(g_CurrentYoungHorse.horse)) ++g_YoungSaleHigher;
    return GetYoungHorseAge(id) == GetYoungHorseAge(g_CurrentYoungHorse.horse) ? 1 : 0;
}

// The owner's keys of his young horses, in the order they are listed, and the age-group counts.
uint32_t* g_OfferKeys = nullptr;
uint32_t g_OfferOwner = kOwnerCount;
uint32_t g_OfferListed = 0;
uint32_t g_OfferAgeCounts[2] = {};
// The owner's evaluation as an unsigned key that keeps the order of the signed values.
uint32_t StoreOwnersKey(uint32_t id) {
    // Flipping the top bit lets an unsigned sort order signed values: -1 becomes 0x7FFFFFFF, 0
    // becomes 0x80000000 and 1 becomes 0x80000001. Keys are appended as the query visits the
    // horses, so key i belongs to the i-th id listed. The buffer must have room for every horse
    // visited.
    g_OfferKeys[g_OfferListed++] = static_cast<uint32_t>(EvaluateYoungHorse(g_OfferOwner, id, -1)) ^ 0x80000000u;
    ++g_OfferAgeCounts[GetYoungHorseAge(id) == 0 ? 0 : 1];
    return 1;
}

// The owner's quota, with the weights summed for it and cleared after.
uint32_t OwnerQuota(uint32_t owner) {
    // The quota is read between the summing and the clearing, since it depends on the summed
    // weights; the clearing leaves no total behind for the next caller.
    SumOwnerQuotaWeights();
    const uint32_t q = GetOwnerQuota(owner);
    ClearOwnerQuotaTotal();
    return q;
}

// A copy of a name, kept while other texts are made.
struct NameCopy {
    explicit NameCopy(const char* text) {
        // A null text becomes an empty name and a long one is cut to 63 bytes. strncpy writes no
        // terminator when it fills its limit, hence the next line.
        std::strncpy(text_, text ? text : "", sizeof text_ - 1);
        text_[sizeof text_ - 1] = '\0';
    }
    const char* c_str() const { return text_; }
    char text_[64];
};

}  // namespace

// ---- The remark -------------------------------------------------------------------------------------------

uint32_t FindDamsBestRacehorse(uint32_t dam) {
    // ScoreDamsOffspring reads the dam from here, so it is set before the query and put back to
    // none afterwards. The result arrives in g_BestRacehorse.
    g_CurrentYoungHorse.dam = static_cast<uint16_t>(dam);
    FindRacehorses(kDamsOffspringQuery, ScoreDamsOffspring, nullptr);
    g_CurrentYoungHorse.dam = 2310;
    return g_BestRacehorse < kRacehorseNone ? g_BestRacehorse : kRacehorseNone;
}

// Scores of 200 and above choose the message by band alone, and 0 has its own. From 1 to 199 the
// first matching trait decides, so the order of the tests matters: a score of 650 gives 3105,
// while 150 with a popularity of 85 gives 3109 whatever the health is.
uint32_t YoungHorseAppraisalMessage(uint32_t score, uint32_t id) {
    if (score >= 800) return 3104;
    if (score >= 600) return 3105;
    if (score >= 400) return 3106;
    if (score >= 200) return 3107;
    if (score == 0) return 3108;
    const uint32_t health = GetYoungHorseHealth2(id), reserve = GetYoungHorseGrowthReserve(id);
    if (GetYoungHorsePopularity(id) >= 80) return 3109;
    if (health == 2 && reserve > 49) return 3110;
    if (health == 0 && reserve <= 30) return 3111;
    const uint32_t a = GetYoungHorseRunnerCodeA(id), c = GetYoungHorseRunnerCodeC(id);
    if (a == 2) return 3112;
    if (a == 1) return 3113;
    if (c == 2) return 3114;
    if (c == 1) return 3115;
    if (GetYoungHorseRanch(id) == kYoungHomeRanch) return 3116;
    return 3117;
}

// Foals are remarked on by month, older young horses by week. From September the week picks one of
// seven texts, before that one of six cases: week 36 in September gives 36 % 7 = 1, so 21105, and
// week 16 in spring gives 16 % 6 = 4, the remark on evaluation and price.
uint32_t ChooseYoungHorseSeasonRemark(uint32_t id, uint32_t dam) {
    const uint32_t month = GetCalendarMonth(), week = GetWeekOfYear();
    const uint32_t age = GetYoungHorseAge(id);
    if (age == 0) return month == kAprilMonth ? 21000 : month == kOctoberMonth ? 21011 : 21012;
    if (age >= 2) return 21096;
    if (month >= kSeptemberMonth) {
        static const uint32_t kAutumn[7] = {21102, 21105, 21111, 21114, 21116, 21119, 21121};
        return kAutumn[week % 7];
    }
    switch (week % 6) {
    case 0: return 21035;
    case 2: return 21053;
    case 4: {
        const uint32_t owner = GetYoungHorseOwner(id);
        // Without an owner there is nobody to evaluate the horse, so the evaluation is set to 0
        // instead of asking with an owner outside the table.
        const bool owned = owner < kOwnerCount;
        // Message 21059 takes the owner, his evaluation in register 0 and the price in register 1;
        // they must be in place before the caller says it.
        SetMsgOwner(static_cast<uint16_t>(owned ? owner : kOwnerCount), 0);
        SetMsgRegister(owned ? EvaluateYoungHorse(owner, id, -1) : 0, 0);
        SetMsgRegister(static_cast<int32_t>(GetYoungHorsePrice(id)), 1);
        return 21059;
    }
    // Remainders 1, 3 and 5 arrive here and give 21046, 21057 and 21087.
    default: {
        // The remarks on the dam's best racehorse; without one, the plain remark.
        const uint32_t best = FindDamsBestRacehorse(dam);
        if (best >= kRacehorseNone) return 21096;
        SetMsgRacehorse(static_cast<uint16_t>(best), 0);
        const uint32_t part = week % 6;
        return part == 1 ? 21046 : part == 3 ? 21057 : 21087;
    }
    }
}

void ShowYoungHorseRemark(uint32_t id) {
    const uint32_t ranch = GetYoungHorseKeptRanch(id), person = KeepingPerson(ranch), dam = GetYoungHorseDam(id);
    SetMsgYoungHorse(static_cast<uint16_t>(id), 0);
    SetMsgStallion(static_cast<uint16_t>(GetYoungHorseSire(id)), 0);
    SetMsgBroodmare(static_cast<uint16_t>(dam), 0);
    SetMsgRanchPerson(static_cast<uint16_t>(person), 0);
    // For a ranch outside the table the message context keeps the ranch it had.
    if (ranch < kRanchCount) SetMsgRanch(static_cast<uint16_t>(ranch), 0);
    const uint32_t mode = GetActivityMode();
    // While a young-horse sale runs, the hook holds the whole consultation and nothing more is
    // said here.
    if (mode == 8 || mode == 9) {
        g_WindowHooks.runSingleYoungHorseSale(id);
        return;
    }
    const uint32_t message = mode == 4 ? YoungHorseAppraisalMessage(ScoreYoungHorseForRanchPerson(person, id), id)
                                       : ChooseYoungHorseSeasonRemark(id, dam);
    GetDialogue().Say(KeepingSpeaker(person), message);
}

// ---- The player's young horses --------------------------------------------------------------------------

int32_t NameYoungHorse(uint32_t id) {
    Dialogue& d = GetDialogue();
    const uint32_t speaker = RanchPersonSpeaker(GetRanchPerson(kYoungHomeRanch));
    SetMsgYoungHorse(static_cast<uint16_t>(id), 0);
    ScopedTalk talk(d, speaker);
    // The name goes into the young horse's note, which it takes now when it has none.
    uint32_t note = FindYoungNote(id);
    // A note taken here stays with the young horse even if the player ends up keeping the current
    // name. When no note is free the name could not be stored, so the entry is not opened at all.
    if (note >= kYoungNoteCount) note = AllocYoungNote(id);
    if (note >= kYoungNoteCount) {
        const NameCopy current(GetYoungHorseDisplayName(id));
        d.Say(speaker, kNameKept, current.c_str());
        return 0;
    }
    d.Say(speaker, kNamingOpening);
    // The entry holds and refuses what the stable reservation's entry holds and refuses (a name
    // the tables or the player's other young horses hold among it), so that the name given here
    // becomes the racehorse's.
    const ScopedNameUsage usage;
    char name[kRacingNameSize] = {};
    // Runs until the player settles. A confirmed name is stored and returns 1; a name he rejects
    // leads straight back to the entry; a cancelled or empty entry asks whether to keep the
    // current name, and a no to that opens the entry again.
    for (;;) {
        EntryRequest entry;
        entry.kind = EntryKind::HorseName;
        entry.buffer = name;
        entry.size = static_cast<int32_t>(sizeof name);
        entry.speaker = speaker;
        entry.youngHorse = id;
        if (d.Enter(entry) && name[0] != '\0') {
            if (!d.Ask(speaker, kNameQuestion, name)) continue;
            d.Say(speaker, kNameGiven, name);
            // The note is written only after the confirmation, so a rejected name leaves no trace.
            SetYoungNoteText(note, name);
            return 1;
        }
        const NameCopy current(GetYoungHorseDisplayName(id));
        if (d.Ask(speaker, kKeepNameQuestion, current.c_str())) {
            d.Say(speaker, kNameKept, current.c_str());
            return 0;
        }
    }
}

void EditYoungHorseNote(uint32_t id) {
    const uint32_t note = FindYoungNote(id);
    // The hook takes the note's slot, not the young horse's id; without a note nothing opens.
    if (note < kYoungNoteCount) g_WindowHooks.editYoungHorseNote(note);
}

// Sells in stages: a warning if the horse matters to the stable, the price, then the search for a
// buyer. A no at either question skips the remaining stages and ends in the same refusal message
// as a failed search.
int32_t SellYoungHorseToOwner(uint32_t id) {
    g_CurrentYoungHorse.horse = static_cast<uint16_t>(id);
    g_YoungSaleHigher = 0;
    // The callback needs the horse on sale and a zeroed counter, both set just above. The count
    // includes that horse, so 1 means it is the last of its age.
    const uint32_t sameAge = FindYoungHorsesOfOwner(0, CountSameAgeYoungHorses, nullptr, kOwnerPlayer);
    const uint32_t higher = g_YoungSaleHigher, age = GetYoungHorseAge(id);

    Dialogue& d = GetDialogue();
    const uint32_t manager = RanchManagerSpeaker();
    SetMsgYoungHorse(static_cast<uint16_t>(id), 0);
    ScopedTalk talk(d, manager);
    bool agreed = true;
    if (sameAge == 1) {
        SetMsgRegister(static_cast<int32_t>(age), 0);
        agreed = d.Ask(manager, kOnlyYoungHorseOfAge);
    } else if (higher <= 2 && GetYoungHorseValue(id) >= 3000) {
        // Asked when at most two of the player's young horses have a higher value code, at
        // whatever age, and the horse is worth 3000 or more. With codes 9, 8, 7 and 7, selling one
        // of the 7s finds two higher and so asks.
        agreed = d.Ask(manager, kValuableYoungHorse);
    }
    uint32_t price = 0;
    if (agreed) {
        price = PriceYoungHorse(id, 0, kOwnerPlayer);
        SetMsgRegister(static_cast<int32_t>(price), 0);
        agreed = d.Ask(manager, kYoungHorseSalePrice);
    }
    // The table sizes stand for "none found", which the test after the search relies on.
    uint32_t buyer = kOwnerCount, ranch = kRanchCount;
    if (agreed) {
        // The choice of buyer needs the owners' quota weights summed beforehand, as in OwnerQuota,
        // and the total is cleared once it is made.
        SumOwnerQuotaWeights();
        ChooseYoungHorseBuyer(id, &buyer, &ranch);
        ClearOwnerQuotaTotal();
    }
    // No owner or no ranch to take it: the sale falls through as a refusal, nothing paid.
    if (!agreed || buyer >= kOwnerCount || ranch >= kRanchCount) {
        d.Say(manager, kYoungHorseSaleRefused);
        return 0;
    }
    SetMsgOwner(static_cast<uint16_t>(buyer), 0);
    SetMsgRegister(static_cast<int32_t>(age), 0);
    d.Say(manager, kYoungHorseSold);
    d.Close();
    // The note goes first, because notes belong to the player's own young horses and this one is
    // leaving him.
    ClearYoungNote(FindYoungNote(id));
    SetYoungHorseOwner(id, buyer);
    // The funds and the month's income are separate books; the same price has to go into both.
    AddPlayerFunds(price);
    SetYoungHorseKeptRanch(id, ranch);
    AddMonthIncome1(price);
    SetYoungHorseAcquisition(id, kAcquiredPrivately);
    SetYoungHorsePrice(id, price);
    return 1;
}

// ---- Purchases from a ranch --------------------------------------------------------------------------

bool IsRanchWillingToSell(uint32_t ranch, uint32_t person, uint32_t price) {
    if (price < 5000) return true;
    // The standing required rises in steps with the price. At two and a half times kManPerOku the
    // bar is 1500, and a score of exactly 1500 is still a refusal because the comparison is
    // strict.
    const uint32_t bar = price < kManPerOku       ? 400
                         : price < 2 * kManPerOku ? 800
                         : price < 3 * kManPerOku ? 1500
                         : price < 4 * kManPerOku ? 2500
                         : price < 5 * kManPerOku ? 3500
                                                  : 4000;
    return RanchStandingScore(ranch, person) > bar;
}

// Collects the first reason against the sale in closing, where 0 means there is none, and asks the
// player only if it stays 0. Refusals and his own no share the single closing line at the end.
int32_t BuyYoungHorseFromRanch(uint32_t id) {
    const uint32_t ranch = GetYoungHorseKeptRanch(id), person = KeepingPerson(ranch);
    const uint32_t price = PriceYoungHorse(id, 1, kOwnerPlayer);
    const bool atRanch = ranch < kRanchCount;
    SetMsgYoungHorse(static_cast<uint16_t>(id), 0);
    SetMsgRanchPerson(static_cast<uint16_t>(person), 0);
    if (atRanch) SetMsgRanch(static_cast<uint16_t>(ranch), 0);
    Dialogue& d = GetDialogue();
    const uint32_t speaker = KeepingSpeaker(person);
    ScopedTalk talk(d, speaker);
    // Merely asking makes the player known to the ranch: a relation of 0 becomes 1 even if no
    // purchase follows.
    if (atRanch && GetRanchRelation(ranch) == 0) SetRanchRelation(ranch, 1);

    const uint32_t owner = GetYoungHorseOwner(id);
    const bool foal = GetYoungHorseAge(id) == 0;
    uint32_t closing = 0;
    // The order decides which reason is heard: a player short of money is told so even when the
    // horse already has an owner. The willingness test comes last and needs a ranch inside the
    // table, so past this chain the ranch index is valid.
    if (foal && GetCalendarMonth() == kAprilMonth)
        closing = kFoalNotForSaleYet;
    else if (GetPlayerFunds() < price)
        closing = kYoungPurchaseNoFunds;
    else if (FindYoungHorsesOfOwnerNoFilter(AgeGroupFlag(id), nullptr, kOwnerPlayer) >= kPurchaseLimit)
        closing = kYoungPurchaseTooMany;
    else if (owner < kOwnerCount)
        closing = owner == kOwnerHolding ? kYoungPurchaseHeld : kYoungPurchaseOwned;
    else if (!atRanch || !IsRanchWillingToSell(ranch, person, price))
        closing = kYoungPurchaseUnwilling;
    if (closing == 0) {
        SetMsgRegister(static_cast<int32_t>(price), 0);
        d.Say(speaker, kYoungPurchasePrice);
        const uint32_t manager = RanchManagerSpeaker();
        // With a price of 5000, funds of 7999 count as tight and 8000 do not.
        const bool tight = GetPlayerFunds() < price + kTightFundsMargin;
        if (d.Ask(manager, tight ? kYoungPurchaseTightFunds : kYoungPurchaseQuestion)) {
            d.Say(manager, kYoungPurchaseAgreed);
            d.Say(speaker, kYoungPurchaseDone);
            d.Close();
            // The result is not checked: the purchase goes through even when no note is free, and
            // NameYoungHorse tries again to get one.
            AllocYoungNote(id);
            SetYoungHorseOwner(id, kOwnerPlayer);
            SubPlayerFunds(price);
            SetYoungHorseKeptRanch(id, kYoungHomeRanch);
            AddMonthExpense1(price);
            SetYoungHorseAcquisition(id, kAcquiredPrivately);
            SetYoungHorsePrice(id, price);
            // The gain is worked out from the relation before this purchase and then added to it.
            AddRanchRelation(ranch, PurchaseRelationGain(GetRanchRelation(ranch), price));
            return 1;
        }
        closing = kYoungPurchaseDeclined;
    }
    d.Say(kTalkSpeaker, closing);
    return 0;
}

// ---- The offer to an owner ------------------------------------------------------------------------------

bool AcceptsOfferAtPrice(uint32_t price, uint32_t rating, uint32_t reputation) {
    struct Band {
        uint32_t below, score;
    };
    static const Band kBands[] = {{5000, 0}, {10000, 1200}, {20000, 1500}, {30000, 2000}, {40000, 2500}};
    // Rating weighs far more than reputation, which counts one point per full 50. A rating of 50
    // and a reputation of 10000 give 1500 + 200 = 1700: enough for a price of 19999, whose bar is
    // 1500, but not for 20000, whose bar is 2000.
    const uint32_t score = reputation / 50 + rating * 30;
    // The bands must stay in rising order, since the first one above the price decides. Equalling
    // its score is not enough, so a score of 0 fails even below 5000.
    for (const Band& b : kBands)
        if (price < b.below) return score > b.score;
    return score > 3000;
}

bool IsAgeGroupScarce(uint32_t owner, uint32_t id) {
    // No owner is passed to the query, so the count is not limited to his own horses. With a quota
    // of 10 the limit is 6: six at home are scarce, seven are not.
    const uint32_t atHome = FindYoungHorsesNoFilter(kHomeAreasFlag | AgeGroupFlag(id), nullptr);
    return PercentOf(OwnerQuota(owner), 60) >= atHome;
}

// Lists the owner's young horses with his own evaluations, turns the player away on a low rating
// or too small an age group, then judges by the horse's rank. The refusal is spoken here, so the
// caller has only to stop on false.
bool WillOwnerSell(uint32_t owner, uint32_t id) {
    Dialogue& d = GetDialogue();
    const uint32_t speaker = OwnerSpeaker(owner);
    SubHeapBuffer keys(g_ListHeap, kYoungHorseIdListEntries * sizeof(uint32_t));
    // Without room for the keys his young horses cannot be weighed: he keeps this one.
    if (!keys.Data()) {
        d.Say(speaker, kOfferNotThisOne);
        return false;
    }
    uint16_t ids[kYoungHorseIdListEntries];
    // StoreOwnersKey appends to these, so the position and both age counts must start from 0 for
    // each owner asked.
    g_OfferKeys = keys.As<uint32_t>();
    g_OfferOwner = owner;
    g_OfferListed = 0;
    g_OfferAgeCounts[0] = g_OfferAgeCounts[1] = 0;
    const uint32_t count = FindYoungHorsesOfOwner(kHomeAreasFlag, StoreOwnersKey, ids, owner);
    // The pointer is dropped as soon as the query ends, because the buffer behind it is released
    // before this method returns.
    g_OfferKeys = nullptr;
    const uint32_t rating = GetOwnerRating(owner);
    if (rating < 20) {
        d.Say(speaker, kOfferNoSale);
        return false;
    }
    const uint32_t group = GetYoungHorseAge(id) == 0 ? 0 : 1;
    // With a quota of 10 he needs at least 8 of the horse's age group to consider a sale.
    if (g_OfferAgeCounts[group] < PercentOf(OwnerQuota(owner), 80)) {
        d.Say(speaker, kOfferTooFew);
        return false;
    }
    // The ids are moved along with their keys; a list of one or none is already in order.
    if (count >= 2)
        MergeSortArrays<uint32_t, uint16_t, uint16_t>(keys.As<uint32_t>(), ids, nullptr, static_cast<int32_t>(count),
                                                      0, CompareKeys, 1);
    keys.Release();
    // Its place among his young horses of its age, best first.
    uint32_t before = 0;
    // Counts only horses of the same age group ahead of this one, while the percentages below are
    // taken from the whole list of both ages.
    for (uint32_t i = 0; i < count && ids[i] != id; ++i)
        if ((GetYoungHorseAge(ids[i]) == 0 ? 0 : 1) == group) ++before;
    uint32_t refusal = 0;
    // With 20 listed, none ahead or 1 to 3 is a refusal; 4 or 5 needs a rating of 80, 6 or 7 one
    // of 60, and 8 to 10 one of 40; from 11 on he sells whatever his rating above the minimum.
    if (before == 0)
        refusal = kOfferNotThisOne;
    else if (before > PercentOf(count, 50))
        return true;
    else if (before < PercentOf(count, 20))
        refusal = kOfferNotThisOne;
    else if (before < PercentOf(count, 30))
        refusal = rating >= 80 ? 0 : 6026;
    else if (before < PercentOf(count, 40))
        refusal = rating >= 60 ? 0 : 6027;
    else
        refusal = rating >= 40 ? 0 : 6028;
    if (refusal == 0) return true;
    d.Say(speaker, refusal);
    return false;
}

// Asks the owner first whether he would sell at all, then checks funds, room, scarcity and price,
// and only then puts the price to the player. Nothing is recorded before TakeOfferedYoungHorse.
int32_t OfferToBuyYoungHorse(uint32_t id) {
    const uint32_t owner = GetYoungHorseOwner(id);
    // A young horse of nobody has no owner to ask.
    if (owner >= kOwnerCount) return 0;
    const uint32_t rating = GetOwnerRating(owner), reputation = GetOwnerReputation(kOwnerPlayer);
    const uint32_t price = PriceYoungHorse(id, 1, kOwnerPlayer);
    SetMsgYoungHorse(static_cast<uint16_t>(id), 0);
    SetMsgOwner(static_cast<uint16_t>(owner), 0);
    Dialogue& d = GetDialogue();
    const uint32_t speaker = OwnerSpeaker(owner);
    ScopedTalk talk(d, speaker);
    // The owner has already given his reason, so nothing is added here.
    if (!WillOwnerSell(owner, id)) return 0;
    uint32_t refusal = 0;
    if (GetPlayerFunds() < price)
        refusal = kOfferNoFunds;
    else if (FindYoungHorsesOfOwnerNoFilter(AgeGroupFlag(id), nullptr, kOwnerPlayer) > kPurchaseLimit)
        refusal = kOfferTooMany;
    else if (IsAgeGroupScarce(owner, id))
        refusal = kOfferScarce;
    else if (!AcceptsOfferAtPrice(price, rating, reputation))
        refusal = kOfferTooDear;
    if (refusal) {
        d.Say(speaker, refusal);
        return 0;
    }
    SetMsgRegister(static_cast<int32_t>(price), 0);
    // Two agreements are needed, one to the owner's price and one to the secretary's question. A
    // no to the owner ends the talk without another word; a no to the secretary gets her closing
    // message.
    if (!d.Ask(speaker, kOfferPrice)) return 0;
    const uint32_t secretary = CurrentSecretarySpeaker();
    if (!d.Ask(secretary, GetPlayerFunds() < price + kTightFundsMargin ? kOfferTightFunds : kOfferQuestion)) {
        d.Say(secretary, kOfferDeclined);
        return 0;
    }
    d.Say(secretary, kOfferAgreed);
    d.Say(speaker, kOfferDone);
    TakeOfferedYoungHorse(id, owner, price);
    return 1;
}

// Takes the seller as a parameter because the horse's own record names the player as owner from
// the first line on.
void TakeOfferedYoungHorse(uint32_t id, uint32_t owner, uint32_t price) {
    SetYoungHorseOwner(id, kOwnerPlayer);
    SetYoungHorseKeptRanch(id, kYoungHomeRanch);
    SubPlayerFunds(price);
    AddMonthExpense1(price);
    SetYoungHorseAcquisition(id, kAcquiredPrivately);
    SetYoungHorsePrice(id, price);
    AllocYoungNote(id);
    // A price of exactly 20000 is already chronicled; 19999 is not.
    if (price >= kChronicledYoungHorsePrice) {
        const NameCopy name(GetYoungHorseTempName(id, 1));
        char seller[64];
        // An alias is written as it stands, while a plain owner name gets the polite suffix.
        if (HasOwnerAlias(owner))
            FormatString(seller, sizeof seller, "%s", GetOwnerAlias(owner));
        else
            FormatString(seller, sizeof seller, "%s氏", GetOwnerName(owner));
        LogChronicle34041(name.c_str(), price, seller);
    }
}
