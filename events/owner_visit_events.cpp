// The owner-visit events: the partner club's founding offer and the owner's talk with its topics.
// A topic row names its message, the goodwill it earns and what becomes of the thread; a row whose
// tests fail falls to the next one. The thread read from a saved game may hold any value: it is
// only ever compared, so a topic above 17 or a stage above 3 matches no row.
#include "events/owner_visit_events.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "database/rules/big_races.h"
#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/hall_of_honour.h"
#include "database/entities/other_persons.h"
#include "database/entities/owner.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/owner_params.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/rules/race_tables.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/young_horse.h"
#include "events/event_hooks.h"
#include "events/events_vocabulary.h"
#include "framework/app.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "framework/text_format.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "media/sound.h"

namespace {

// Marks "no row applies". The messages are all positive, so the callers can test either for this
// value or for a result of at least 0.
constexpr int32_t kChatNone = -1;
// The honour slots run from 0 to 29, so 30 serves both as their count and as the mark for no
// record.
constexpr uint32_t kChatNoHonour = 30;
// No race, in the same 16-bit style as the place mark below. It is not below kRaceCount, so the
// range tests before a race is named reject it.
constexpr uint32_t kChatNoRace = 0xFFFF;
// Places count from 0 for the winner, so this value lies beyond any place from first to fifth and
// fails those tests by itself.
constexpr uint32_t kChatNoPlace = 0xFFFF;
constexpr uint32_t kChatSpecialPersons = 6;
constexpr uint32_t kChatPartnerAffinity = 50;
constexpr uint32_t kChatRacingQuery = 0xB0000000u;
constexpr uint32_t kChatPickRacingQuery = 0xB0000001u;
constexpr uint32_t kChatBigRaceQuery = 0x88000000u;
constexpr uint32_t kChatWeekRaceQuery = 0x8E000000u;
constexpr uint32_t kChatFoalQuery = 0x04000000u;
constexpr uint32_t kChatInvitationEvent = 9;
constexpr uint16_t kChatJuneGrandPrix = 0x6668;
constexpr uint16_t kChatDecemberGrandPrix = 0xCE60;
constexpr uint16_t kChatSpringRace = 0x3238;
constexpr uint32_t kChatOwnerWithMusic = 23;
constexpr int kChatOfferMusic = 7;
constexpr int kChatOwnerMusic = 8;
constexpr uint32_t kChatHome = 41;
constexpr uint32_t kChatHonourMessage = 58084;

// Shared work lists for the queries, reused by nearly every function here. A new query overwrites
// the previous list, so whatever is needed from one must be read or copied out before the next
// function that fills it is called.
uint16_t g_ChatHorses[kRacehorseNone + 1];
uint16_t g_ChatYoung[kYoungHorseNone + 1];
uint16_t g_ChatOwners[239];
uint16_t g_ChatEntries[32];
uint16_t g_ChatJockeys[32];
// The hall-of-honour record and its first won race the small talk picked for 58084.
uint32_t g_ChatHonour = kChatNoHonour;
// Set together with g_ChatHonour, and only once a record with a won race was found. TalkOwnerNews
// reads the pair when the message is kChatHonourMessage, so both must be written before that
// message is returned.
uint32_t g_ChatHonourRace = kChatNoRace;

// The stage counts the steps already taken in the thread: 0 is a fresh thread, and 3 means that
// all three running rows were said.
bool ChatAt(uint32_t stage) { return GetOwnerVisitStage() == stage; }
bool ChatAt(uint32_t stage, uint32_t topic) { return GetOwnerVisitStage() == stage && GetOwnerVisitTopic() == topic; }
// The previous owner of the thread; the message slot ignores the "none" of 238 and anything else
// out of range a saved game may hold.
void ChatPreviousOwner() { SetMsgOwner(Id16(GetVisitedOwner()), 0); }
// Selects the season for result lookups about last week. In week 0 of the year last week belongs
// to the season before, so the index is 1; in any other week it is 0.
uint32_t ChatLastWeekSeason() { return GetWeekOfYear() == 0 ? 1 : 0; }
// The range test comes first, so an empty place in a result or ranking is never looked up for its
// owner.
bool ChatIs(uint32_t horse, uint32_t owner) { return horse < kRacehorseNone && GetHorseOwner(horse) == owner; }

// A row that applies: the gain, the thread's topic and its step; the row's message.
int32_t ChatRow(uint32_t owner, int32_t message, uint32_t gain, uint32_t topic, bool reset) {
    // This changes the goodwill and the thread at once, so a row may be called only when its
    // message is really going to be said. Testing several rows by calling them would advance the
    // thread more than once.
    AdvanceOwnerThread(owner, gain, topic, reset ? 1 : 0);
    return message;
}

// The three stage rows of a topic that runs on: stage 0 starts the thread, stages 1 and 2 continue
// it when the previous talk was on the same topic. -1 when none applies.
int32_t ChatStages(uint32_t owner, uint32_t topic, int32_t first, const uint32_t (&gains)[3]) {
    // A fresh thread ignores the stored topic, so any running topic may start here. Starting topic
    // 12 with first 58000 says 58000 and leaves stage 1; the next talk on topic 12 says 58001,
    // then 58002, and the stage is then 3.
    if (ChatAt(0)) return ChatRow(owner, first, gains[0], topic, false);
    if (ChatAt(1, topic)) return ChatRow(owner, first + 1, gains[1], topic, false);
    if (ChatAt(2, topic)) return ChatRow(owner, first + 2, gains[2], topic, false);
    // Reached at stage 3 or when the thread is on another topic. Nothing is changed in that case,
    // so the caller can go on to a closing row or to a different topic.
    return kChatNone;
}

// The slot code gives races a sortable calendar position. It is taken from the race index, so two
// codes that lead to the same race share one key.
uint32_t ChatSlotKey(uint16_t code) { return GetRaceSlotCodeOf(GetRaceIndexFromCode(code)); }

// The codes of the plan races of the query run this week, in calendar order.
std::vector<uint16_t> ChatRacesThisWeek(uint32_t query) {
    // The first call only counts, since it gets no output list. The second fills the codes, and
    // the one extra place keeps the buffer non-empty when the count is 0.
    const uint32_t listed = FindPlanRaces(query, nullptr, nullptr);
    std::vector<uint16_t> codes(listed + 1);
    const uint32_t n = FindPlanRaces(query, nullptr, codes.data());
    std::vector<uint16_t> kept;
    std::vector<uint32_t> keys;
    for (uint32_t i = 0; i < n && i < listed; ++i)
        if (IsRaceCodeThisWeek(codes[i])) {
            kept.push_back(codes[i]);
            keys.push_back(ChatSlotKey(codes[i]));
        }
    // The codes are carried along with their keys, so both arrays must have the same length and be
    // filled in step, as the loop above does.
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys.data(), kept.data(), nullptr, static_cast<int32_t>(kept.size()),
                                                 1, CompareKeys, 1);
    return kept;
}

// The horse of a list that finished first to fifth last week in the earliest race (the better
// place among equal races); the winners of the list counted in wins.
struct ChatPlaced {
    uint32_t horse = kRacehorseNone;
    uint16_t code = 0;
    uint32_t place = kChatNoPlace;
    uint32_t wins = 0;
};

// Goes through the whole list once, counting all winners while keeping one horse to talk about. A
// fifth place in an earlier race beats a win in a later one, because the place only decides
// between equal race keys.
ChatPlaced ChatPlacedLastWeek(const uint16_t* horses, uint32_t n) {
    ChatPlaced best;
    uint32_t bestKey = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t h = horses[i];
        const uint16_t code = Id16(GetHorseLastRace(h));
        // The last race may be weeks old or missing altogether; only a valid code run last week
        // has a result that matters here.
        if (!IsRaceCodeValid(code) || !IsHorseRaceLastWeek(code, h)) continue;
        const uint32_t place = FindResultRunner(code, h, ChatLastWeekSeason());
        // The win is counted before the choice of the best horse, so wins also covers winners that
        // are not chosen. PickRaceTalk hands the owner's count on to the talk about the player's
        // horse.
        if (place == 0) ++best.wins;
        if (place > 4) continue;
        const uint32_t key = ChatSlotKey(code);
        if (best.horse == kRacehorseNone || key < bestKey || (key == bestKey && place < best.place)) {
            best.horse = h;
            best.code = code;
            best.place = place;
            bestKey = key;
        }
    }
    return best;
}

// Both high: 7 or more for the player and the owner; both low: 3 or less.
bool ChatBothHigh(uint32_t p, uint32_t q) { return p >= 7 && q >= 7; }
// Values from 4 to 6 are neither high nor low, and a pair such as 8 and 2 matches neither test, so
// only a clear agreement between the two counts.
bool ChatBothLow(uint32_t p, uint32_t q) { return p <= 3 && q <= 3; }
bool ChatParamHigh(uint32_t owner, uint32_t n) { return ChatBothHigh(GetOwnerParam(kPlayerOwner, n), GetOwnerParam(owner, n)); }
bool ChatParamLow(uint32_t owner, uint32_t n) { return ChatBothLow(GetOwnerParam(kPlayerOwner, n), GetOwnerParam(owner, n)); }
bool ChatSettingBoth(uint32_t owner, uint32_t n, uint32_t value) {
    return GetOwnerSetting(kPlayerOwner, n) == value && GetOwnerSetting(owner, n) == value;
}

// The young horse of the list with the highest key (the first among equals); none when empty.
template <typename Key>
uint32_t ChatDearest(const uint16_t* list, uint32_t n, Key key, bool (*keep)(uint32_t)) {
    // The none test lets the first accepted horse in even when its key is 0; after that only a
    // strictly higher key replaces it, which keeps the first among equals. A null keep accepts the
    // whole list.
    uint32_t best = kYoungHorseNone, bestKey = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (keep != nullptr && !keep(list[i])) continue;
        const uint32_t k = key(list[i]);
        if (best == kYoungHorseNone || k > bestKey) {
            best = list[i];
            bestKey = k;
        }
    }
    return best;
}

// All three tests must hold: age 0, acquisition kind 3 and a price of at least kManPerOku. A foal
// with the right price but another acquisition kind does not qualify.
bool ChatAuctionFoal(uint32_t y) {
    return GetYoungHorseAge(y) == 0 && GetYoungHorseAcquisition(y) == 3 && GetYoungHorsePrice(y) >= kManPerOku;
}

uint32_t ChatAuctionFoalOf(uint32_t owner) {
    const uint32_t n = FindYoungHorsesOfOwner(kChatFoalQuery, nullptr, g_ChatYoung, owner);
    return ChatDearest(g_ChatYoung, n, GetYoungHorsePrice, ChatAuctionFoal);
}

}  // namespace

// ---- The thread and the tastes -------------------------------------------------------------------------------

void AdvanceOwnerThread(uint32_t owner, uint32_t gain, uint32_t topic, int reset) {
    // The goodwill is added even when the thread resets. A reset row still stores its topic, but
    // with stage 0 that topic no longer restricts what may start next.
    AddOwnerRating(owner, gain);
    SetOwnerVisitTopic(topic);
    if (reset == 0)
        IncOwnerVisitStage();
    else
        SetOwnerVisitStage(0);
}

// Compares seven parameters, 17 to 23, and wants three agreements on the same side. Two shared
// lows and two shared highs are four agreements but still give false, as the sides are counted
// apart.
bool SharesOwnerTastes(uint32_t owner) {
    uint32_t low = 0, high = 0;
    for (uint32_t n = 17; n <= 23; ++n) {
        if (ChatParamLow(owner, n)) ++low;
        if (ChatParamHigh(owner, n)) ++high;
    }
    return low >= 3 || high >= 3;
}

// ---- The season's topics ---------------------------------------------------------------------------------

int32_t TalkFanVote(uint16_t code, uint32_t owner, uint32_t r) {
    // Chooses a row from the ten ranked places in falling priority: the owner's horse on top, the
    // owner's horse lower down, the player's horse on top, the player's horse lower down. Each
    // race has its own pair of topics, t1 for the owner's horses and t2 for the player's, and its
    // own block of fifteen messages from base.
    uint32_t t1 = 0, t2 = 0;
    int32_t base = 0;
    if (code == kChatJuneGrandPrix) {
        t1 = 1, t2 = 2, base = 37000;
    } else if (code == kChatDecemberGrandPrix) {
        t1 = 3, t2 = 4, base = 37015;
    } else {
        return kChatNone;
    }
    uint16_t l[10];
    // The places are filled with "none" first, so without a hook, or with a shorter ranking, the
    // unused ones belong to nobody and the function ends with no row.
    std::fill(std::begin(l), std::end(l), static_cast<uint16_t>(kRacehorseNone));
    if (g_EventHooks.rankFanVote != nullptr) g_EventHooks.rankFanVote(code, l);
    ChatPreviousOwner();
    auto name = [](uint32_t horse, int32_t place) {
        SetMsgRacehorse(Id16(horse), 0);
        SetMsgRegister(place, 0);
    };
    if (ChatIs(l[0], owner)) {
        name(l[0], 0);
        // There is no fallback here: with the owner's horse on top and the thread at stage 3 or on
        // another topic, the vote gives no message and the caller turns to the race talk.
        return ChatStages(owner, t1, base, {1, 2, 3});
    }
    uint32_t po = 10, pp = 10;
    // Counting down leaves the best place of each side in po and pp, since lower indexes overwrite
    // higher ones. The value 10 means no horse in the ranking; with the owner's horses third and
    // seventh, po ends as 2.
    for (uint32_t i = 10; i-- > 0;) {
        if (ChatIs(l[i], owner)) po = i;
        if (ChatIs(l[i], kPlayerOwner)) pp = i;
    }
    if (po < 10) {
        // The register gets the place counted from 1, so index 2 is shown as 3. The top place uses
        // 0 instead, in messages of their own.
        name(l[po], static_cast<int32_t>(po) + 1);
        // The player's best horse stands above the owner's, so the thread is reset without any
        // goodwill. When the player has none ranked, pp is 10 and this cannot hold.
        if (pp < po) return ChatRow(owner, base + 3, 0, 0, true);
        return ChatStages(owner, t1, base + 4, {1, 2, 4});
    }
    if (pp == 0) {
        name(l[0], 0);
        // Too little goodwill or a thread that does not fit both lead to the plain row base + 10,
        // so a player's horse on top always gets a message. For the December race that is 37015 +
        // 10 = 37025.
        const int32_t m = r >= 30 ? ChatStages(owner, t2, base + 7, {3, 4, 5}) : kChatNone;
        return m >= 0 ? m : ChatRow(owner, base + 10, 0, 0, true);
    }
    if (pp < 10) {
        name(l[pp], static_cast<int32_t>(pp) + 1);
        const int32_t m = r >= 40 ? ChatStages(owner, t2, base + 11, {1, 2, 3}) : kChatNone;
        return m >= 0 ? m : ChatRow(owner, base + 14, 0, 0, true);
    }
    return kChatNone;
}

int32_t TalkSpringRaceEntry(uint32_t owner, uint32_t r) {
    const uint32_t n = FindRacehorsesNoFilter(kChatRacingQuery, g_ChatHorses);
    uint32_t h = kRacehorseNone;
    for (uint32_t i = 0; i < n && h == kRacehorseNone; ++i) {
        // The age part is stripped from the code before the comparison. The search stops at the
        // first horse entered for the race, so only that horse's owner decides which row applies.
        const uint16_t next = Id16(GetHorseNextRace(g_ChatHorses[i]));
        if (IsRaceCodeValid(next) && StripCodeAge(next) == kChatSpringRace) h = g_ChatHorses[i];
    }
    if (h == kRacehorseNone) return kChatNone;
    SetMsgRacehorse(Id16(h), 0);
    ChatPreviousOwner();
    // The owner's own entry is mentioned only on a fresh thread; in the middle of another topic it
    // gives way to the race talk.
    if (ChatIs(h, owner)) return ChatAt(0) ? ChatRow(owner, 37030, 3, 0, true) : kChatNone;
    if (ChatIs(h, kPlayerOwner) && r >= 35) return ChatStages(owner, 5, 37031, {1, 2, 3});
    return kChatNone;
}

int32_t TalkYoungHorsePolicy(uint32_t owner, uint32_t r) {
    const bool has = FindYoungHorsesOfOwner(kFindBestPick, GetYoungHorseValue, g_ChatYoung, owner) > 0;
    // The best pick is left in g_BestYoungHorse by the query, so it is read only when the query
    // found something; otherwise it could be a horse from an earlier search.
    const uint32_t y = has ? g_BestYoungHorse : kYoungHorseNone;
    // The two values decide the talk: 8 or more and 2 or less are the extremes that match rows,
    // and from 3 to 7 on either side there is no message at all.
    const uint32_t q = GetOwnerParam03(owner), p = GetOwnerParam03(kPlayerOwner);
    SetMsgYoungHorse(Id16(y), 0);
    ChatPreviousOwner();
    if (has && q >= 8 && p >= 8) {
        // The closing row of topic 6, worth 5 goodwill. It must come before the running rows only
        // in reading order: ChatStages has nothing for stage 3, so the two cannot both match.
        if (r >= 20 && SharesOwnerTastes(owner) && ChatAt(3, 6)) return ChatRow(owner, 37034, 5, 6, true);
        if (r >= 15) {
            const int32_t m = ChatStages(owner, 6, 37035, {1, 2, 3});
            if (m >= 0) return m;
        }
    }
    if (has && q >= 8 && p <= 2) return ChatRow(owner, 37038, 0, 0, true);
    if (!has && q <= 2 && p <= 2 && r >= 15) {
        const int32_t m = ChatStages(owner, 7, 37039, {1, 2, 3});
        if (m >= 0) return m;
    }
    // Opposite views reset the thread whether or not the owner has a young horse, unlike the
    // mirrored row above, which names one and so needs it.
    if (q <= 2 && p >= 8) return ChatRow(owner, 37042, 0, 0, true);
    return kChatNone;
}

// The owner's own foal is tried first and the player's second. A thread that does not fit the
// first may fit the second: at stage 1 on topic 9 the rows of topic 8 fail, and the last line
// continues with 37050.
int32_t TalkSaleFoals(uint32_t owner, uint32_t r) {
    const uint32_t q = GetOwnerParam03(owner), p = GetOwnerParam03(kPlayerOwner);
    ChatPreviousOwner();
    const uint32_t mine = ChatAuctionFoalOf(owner);
    if (mine != kYoungHorseNone && q >= 3) {
        SetMsgYoungHorse(Id16(mine), 0);
        if (p >= 8) {
            // At stage 3 with enough goodwill and shared tastes only the closing row is tried. If
            // the thread is on another topic, the code goes on to the player's foal.
            if (r >= 40 && SharesOwnerTastes(owner) && ChatAt(3)) {
                if (GetOwnerVisitTopic() == 8) return ChatRow(owner, 37043, 5, 8, true);
            } else {
                const int32_t m = ChatStages(owner, 8, 37044, {1, 2, 3});
                if (m >= 0) return m;
            }
        } else if (p <= 2 && ChatAt(0)) {
            return ChatRow(owner, 37047, 0, 0, true);
        }
    }
    // The player's foal is looked up only for an owner with a value of 8 or more and a goodwill of
    // at least 30. The search reuses g_ChatYoung, which is fine here because mine was already
    // taken from it as an id.
    const uint32_t players = q >= 8 && r >= 30 ? ChatAuctionFoalOf(kPlayerOwner) : kYoungHorseNone;
    if (players == kYoungHorseNone) return kChatNone;
    SetMsgYoungHorse(Id16(players), 0);
    return ChatStages(owner, 9, 37049, {1, 2, 3});
}

namespace {
uint32_t g_ChatRanch = kChatHome;
// The values the chat calls dear.
constexpr uint32_t kFairlyDear = 10000, kUnsoldDear = 15000, kVeryDear = 20000;
bool ChatUnsoldDear(uint32_t y) { return IsYoungHorseUnsold(y) && GetYoungHorseValue(y) >= kUnsoldDear; }
bool ChatVeryDear(uint32_t y) { return GetYoungHorseValue(y) >= kVeryDear; }
bool ChatFairlyDear(uint32_t y) { return GetYoungHorseValue(y) >= kFairlyDear; }
}  // namespace

// Tries the owner's ranch for an unsold dear horse, then the home ranch for a very dear one, and
// ends with a plain row when nothing on the owner's ranch reaches kFairlyDear. PickSeasonTopic
// calls it only from a goodwill of 50.
int32_t TalkRanchYoungHorses(uint32_t owner) {
    if (!HasOwnerRanch(owner)) return kChatNone;
    g_ChatRanch = GetOwnerRanch(owner);
    ChatPreviousOwner();
    uint32_t n = FindYoungHorsesOfRanchNoFilter(0, g_ChatYoung, g_ChatRanch);
    uint32_t y = ChatDearest(g_ChatYoung, n, GetYoungHorseValue, ChatUnsoldDear);
    if (y != kYoungHorseNone) {
        SetMsgYoungHorse(Id16(y), 0);
        const int32_t m = ChatStages(owner, 10, 37052, {1, 2, 3});
        if (m >= 0) return m;
    }
    const uint32_t kept = n;
    bool fairlyDear = false;
    // This must run before the next query, which overwrites g_ChatYoung with the horses of the
    // home ranch. The flag describes the owner's ranch and is used only at the end.
    for (uint32_t i = 0; i < kept; ++i) fairlyDear = fairlyDear || ChatFairlyDear(g_ChatYoung[i]);
    n = FindYoungHorsesOfRanchNoFilter(0, g_ChatYoung, kChatHome);
    y = ChatDearest(g_ChatYoung, n, GetYoungHorseValue, ChatVeryDear);
    if (y != kYoungHorseNone) {
        SetMsgYoungHorse(Id16(y), 0);
        const int32_t m = ChatStages(owner, 11, 37055, {1, 2, 3});
        if (m >= 0) return m;
    }
    // A fairly dear horse on the owner's ranch makes the plain row unfit, so no message is
    // returned and the race talk gets its turn.
    return fairlyDear ? kChatNone : ChatRow(owner, 37058, 0, 0, true);
}

// Collects the big races of this season won by the owner's horses and talks about the earliest. A
// horse that won two of them is in the list twice, once for each race key.
int32_t TalkSeasonWinners(uint32_t owner) {
    const uint32_t listed = FindPlanRaces(kChatBigRaceQuery, nullptr, nullptr);
    std::vector<uint16_t> codes(listed + 1);
    const uint32_t n = FindPlanRaces(kChatBigRaceQuery, nullptr, codes.data());
    std::vector<uint16_t> winners;
    std::vector<uint32_t> keys;
    for (uint32_t i = 0; i < n && i < listed; ++i) {
        // Place 0 of season 0 is the winner of this season's running. A race without a valid
        // winner is dropped by the range test in ChatIs.
        const uint32_t w = GetResultRunner(codes[i], 0, 0);
        if (!ChatIs(w, owner)) continue;
        winners.push_back(Id16(w));
        keys.push_back(ChatSlotKey(codes[i]));
    }
    if (winners.empty()) return kChatNone;
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys.data(), winners.data(), nullptr,
                                                 static_cast<int32_t>(winners.size()), 1, CompareKeys, 1);
    const uint32_t h = winners[0];
    SetMsgRacehorse(Id16(h), 0);
    SetMsgTrainer(Id16(GetHorseTrainer(h)), 0);
    // The sorted key is the slot code of the earliest race, so the race is found back from it and
    // belongs to the same entry as winners[0].
    SetMsgRace(FindRaceBySlotCode(Id16(keys[0])), 0);
    // Only three pairs of settings have a row: 2 and 2 run as a thread, owner 0 with player 2
    // resets it, and 0 with 0 earns one point. The rest give no message.
    const uint32_t f = GetOwnerSetting10(owner), g = GetOwnerSetting10(kPlayerOwner);
    if (f == 2 && g == 2) return ChatStages(owner, 12, 58000, {1, 2, 3});
    if (f == 0 && g == 2) return ChatRow(owner, 58003, 0, 0, true);
    if (f == 0 && g == 0) return ChatRow(owner, 58004, 1, 0, true);
    return kChatNone;
}

int32_t TalkSeriesLeader(uint32_t owner, uint32_t) {
    const uint32_t leader = GetSeriesLeader(nullptr);
    if (!ChatIs(leader, kPlayerOwner)) return kChatNone;
    SetMsgRacehorse(Id16(leader), 0);
    // Stages 0 to 2 run through 58005 to 58007 for a total of 6 goodwill. The fourth talk closes
    // the topic with 58008, adds 4 more and resets the thread.
    const int32_t m = ChatStages(owner, 13, 58005, {1, 2, 3});
    if (m >= 0) return m;
    return ChatAt(3, 13) ? ChatRow(owner, 58008, 4, 13, true) : kChatNone;
}

// ---- The race talk -------------------------------------------------------------------------------------------

int32_t TalkSharedRace(uint32_t owner, uint32_t r, uint32_t playerHorse, uint32_t ownerHorse, uint16_t code) {
    // The owner's horse goes into slot 0 and the player's into slot 1. The arguments arrive in the
    // other order, so take care when changing the call.
    SetMsgRacehorse(Id16(ownerHorse), 0);
    SetMsgRacehorse(Id16(playerHorse), 1);
    SetMsgRace(Id16(GetRaceIndexFromCode(code)), 0);
    ChatPreviousOwner();
    const int32_t m = r >= 20 ? ChatStages(owner, 17, 58037, {1, 2, 3}) : kChatNone;
    // The plain row catches everything left over, so this talk always has a message and the first
    // shared race in PickRaceTalk ends the search there.
    return m >= 0 ? m : ChatRow(owner, 58040, 0, 0, true);
}

// Reads the whole result to set the owner's horse against the player's best-placed runner in the
// same race. The order of the rows matters: a first major win comes before a win over the player,
// and that before the ordinary graded win.
int32_t TalkOwnerHorseResult(uint32_t owner, uint32_t r, uint32_t horse, uint16_t code) {
    const uint32_t season = ChatLastWeekSeason();
    const uint32_t n = GetResultFieldSize(code, season);
    if (n == 0) return kChatNone;
    const uint32_t race = GetRaceIndexFromCode(code);
    uint32_t ph = kChatNoPlace, player = kRacehorseNone, pp = kChatNoPlace;
    for (uint32_t place = 0; place < n && place < kResultPlaces; ++place) {
        const uint32_t runner = GetResultRunner(code, place, season);
        if (runner == horse && ph == kChatNoPlace) ph = place;
        // Places are read from the front, so the first runner of the player found is the best
        // placed one and later ones are ignored.
        if (player == kRacehorseNone && ChatIs(runner, kPlayerOwner)) player = runner, pp = place;
    }
    SetMsgRacehorse(Id16(horse), 0);
    SetMsgRacehorse(Id16(player), 1);
    SetMsgRace(Id16(race), 0);
    const bool hasPlayer = player != kRacehorseNone;
    if (ph == 0) {
        // A count of exactly 1 after a grade one win marks this as the horse's first major win. It
        // needs a fresh thread; otherwise the rows below are tried.
        if (IsGradeOneRace(race) && GetHorseMajorWins(horse) == 1 && ChatAt(0)) return ChatRow(owner, 58012, 5, 0, true);
        if (hasPlayer && IsGradedRace(race)) return ChatRow(owner, 58013, 3, 0, true);
        if (IsGradedRace(race)) {
            const int32_t m = ChatStages(owner, 14, 58014, {1, 2, 3});
            if (m >= 0) return m;
        }
        // In effect this serves the ungraded wins. It uses the same topic 14 as the graded rows,
        // so a thread that failed there fails here as well.
        return r >= 20 ? ChatStages(owner, 14, 58017, {1, 2, 3}) : kChatNone;
    }
    if (ph >= 1 && ph <= 4) {
        // Places 1 to 4 are second to fifth. Between a goodwill of 10 and 59 both rows are open
        // and the order of the two horses decides; from 60 on the owner no longer mentions being
        // beaten.
        if (r < 60 && hasPlayer && pp < ph) return ChatRow(owner, 58020, 0, 0, true);
        if (r >= 10 && hasPlayer && ph < pp) return ChatRow(owner, 58021, 2, 0, true);
    }
    return kChatNone;
}

// Places the player's horse and looks for another valid runner in the result. The goodwill then
// separates warm rows from cool ones, and ownerWins tells whether the owner's stable won anything
// last week.
int32_t TalkPlayerHorseResult(uint32_t owner, uint32_t r, uint32_t horse, uint16_t code, uint32_t ownerWins) {
    const uint32_t season = ChatLastWeekSeason();
    const uint32_t n = GetResultFieldSize(code, season);
    if (n == 0) return kChatNone;
    const uint32_t race = GetRaceIndexFromCode(code);
    uint32_t ph = kChatNoPlace, other = kRacehorseNone;
    for (uint32_t place = 0; place < n && place < kResultPlaces; ++place) {
        const uint32_t runner = GetResultRunner(code, place, season);
        if (runner == horse) {
            if (ph == kChatNoPlace) ph = place;
        } else if (other == kRacehorseNone && runner < kRacehorseNone) {
            other = runner;
        }
    }
    SetMsgRacehorse(Id16(horse), 0);
    ChatPreviousOwner();
    SetMsgRace(Id16(race), 0);
    if (ph == 0) {
        if (r >= 30 && IsGradeOneRace(race) && GetHorseMajorWins(horse) == 1 && ChatAt(0))
            return ChatRow(owner, 58023, 3, 0, true);
        // From a goodwill of 60 this row comes before the topic 15 rows, so a win with another
        // runner in the result resets the thread instead of continuing it.
        if (r >= 60 && other != kRacehorseNone) return ChatRow(owner, 58024, 3, 0, true);
        if (r >= 30) {
            const int32_t m = ChatStages(owner, 15, 58025, {1, 2, 2});
            if (m >= 0) return m;
        }
        // The cool remark is made only when none of the owner's horses won last week; with a win
        // of their own the owner leaves the matter alone.
        return ownerWins == 0 ? ChatRow(owner, 58028, 0, 0, true) : kChatNone;
    }
    // Wins and places share topic 15, so one thread can mix them: a win may start it with 58025,
    // and a second place at the next talk continues with 58030.
    if (ph >= 1 && ph <= 4) return r >= 30 ? ChatStages(owner, 15, 58029, {1, 2, 3}) : ChatRow(owner, 58032, 0, 0, true);
    return kChatNone;
}

// The player's horse ran sixth or lower: sympathy from an owner who thinks well of the player,
// a jibe from one who does not.
int32_t TalkPlayerHorseBeaten(uint32_t owner, uint32_t r, uint32_t horse, uint16_t code) {
    SetMsgRace(Id16(GetRaceIndexFromCode(code)), 0);
    SetMsgRacehorse(Id16(horse), 0);
    if (r >= 60) return ChatStages(owner, 16, 58033, {1, 2, 3});
    return r < 10 ? ChatRow(owner, 58036, 0, 0, true) : kChatNone;
}

// Searches in three steps: a race this week with entries from both sides, then the owner's result
// of last week, then the player's. The first step with a message ends the search, so the order is
// the priority.
int32_t PickRaceTalk(uint32_t owner, uint32_t r) {
    for (uint16_t code : ChatRacesThisWeek(kChatWeekRaceQuery)) {
        const uint32_t slot = GetEntrySlotOfCode(code, 1);
        // A race without an entry slot lists nobody (the list's count is then no count of entries).
        if (!IsEntrySlotValid(slot)) continue;
        const uint32_t n = GetEntryList(slot, g_ChatEntries, g_ChatJockeys);
        uint32_t mine = kRacehorseNone, theirs = kRacehorseNone, mineBest = 0, theirsBest = 0;
        for (uint32_t i = 0; i < n && i < 32; ++i) {
            const uint32_t h = g_ChatEntries[i];
            if (h >= kRacehorseNone) continue;
            const uint32_t e = GetHorseCurrentClassEarnings(h);
            // Each side is represented by its entry with the highest class earnings. The
            // comparison accepts equals, so the later entry wins a tie, and the none test admits a
            // first horse with 0 earnings.
            if (ChatIs(h, kPlayerOwner) && (mine == kRacehorseNone || e >= mineBest)) mine = h, mineBest = e;
            if (ChatIs(h, owner) && (theirs == kRacehorseNone || e >= theirsBest)) theirs = h, theirsBest = e;
        }
        if (mine == kRacehorseNone || theirs == kRacehorseNone) continue;
        const int32_t m = TalkSharedRace(owner, r, mine, theirs, code);
        if (m != kChatNone) return m;
    }
    uint32_t n = FindRacehorsesOfOwnerNoFilter(kChatRacingQuery, g_ChatHorses, owner);
    const ChatPlaced theirs = ChatPlacedLastWeek(g_ChatHorses, n);
    // Only the one chosen horse is tested for the main circuit. If its race was elsewhere the step
    // is skipped, even when another horse of the owner placed in a main circuit race later that
    // week.
    if (theirs.horse != kRacehorseNone && IsMainCircuitCode(theirs.code)) {
        const int32_t m = TalkOwnerHorseResult(owner, r, theirs.horse, theirs.code);
        if (m != kChatNone) return m;
    }
    n = FindPlayerHorsesNoFilter(kChatRacingQuery, g_ChatHorses);
    const ChatPlaced mine = ChatPlacedLastWeek(g_ChatHorses, n);
    // Only horses placed first to fifth are chosen, so the beaten horse's talk is not reached yet.
    if (mine.horse != kRacehorseNone && IsMainCircuitCode(mine.code))
        return mine.place > 4 ? TalkPlayerHorseBeaten(owner, r, mine.horse, mine.code)
                              : TalkPlayerHorseResult(owner, r, mine.horse, mine.code, theirs.wins);
    return kChatNone;
}

// ---- The pickers -------------------------------------------------------------------------------------------

int32_t PickSeasonTopic(uint32_t owner) {
    // The goodwill is read once, before any row can change it, so all thresholds in this talk
    // compare the same value.
    const uint32_t r = GetOwnerRating(owner);
    const uint32_t month = GetCalendarMonth(), week = GetCalendarWeek();
    int32_t m = kChatNone;
    // Months and weeks count from 0, so month 5 with week 1 is the second week of June. Each
    // special topic has one such week of the year.
    if (month == 5 && week == 1) {
        if (r >= 10) m = TalkFanVote(kChatJuneGrandPrix, owner, r);
    } else if (month == 11 && week == 1) {
        if (r >= 10) m = TalkFanVote(kChatDecemberGrandPrix, owner, r);
    } else if (month == 2 && week == 0) {
        if (r >= 20) m = TalkSpringRaceEntry(owner, r);
    } else if (month == 6 && week == 3) {
        m = TalkYoungHorsePolicy(owner, r);
    } else if (month == 7 && week == 0) {
        if (r >= 20) m = TalkSaleFoals(owner, r);
    } else if (month == 3 && week == 0) {
        if (HasOwnerRanch(owner) && r >= 50) m = TalkRanchYoungHorses(owner);
    } else if (month == 11 && week == 3) {
        if (r >= 30) m = TalkSeasonWinners(owner);
    } else if (month == 11 && week == 2) {
        if (r >= 20) m = TalkSeriesLeader(owner, r);
    }
    // A special week whose topic finds nothing falls through to the race talk in the same way as
    // an ordinary week.
    return m != kChatNone ? m : PickRaceTalk(owner, r);
}

// One subject for each month, decided by whether the player and the owner agree on it. It adds one
// point of goodwill but leaves the stage and topic alone, so a running thread survives this talk.
int32_t PickOwnerOpinion(uint32_t owner) {
    int32_t m = kChatNone;
    auto pair = [&](uint32_t n, int32_t high, int32_t low) {
        m = ChatParamHigh(owner, n) ? high : ChatParamLow(owner, n) ? low : kChatNone;
    };
    auto highs = [&](uint32_t a, int32_t ma, uint32_t b, int32_t mb) {
        m = ChatParamHigh(owner, a) ? ma : ChatParamHigh(owner, b) ? mb : kChatNone;
    };
    auto setting = [&](uint32_t n, int32_t both2, int32_t both0) {
        m = ChatSettingBoth(owner, n, 2) ? both2 : ChatSettingBoth(owner, n, 0) ? both0 : kChatNone;
    };
    switch (GetCalendarMonth()) {
    case 0: setting(13, 58041, 58042); break;
    case 1: pair(15, 58044, 58045); break;
    case 2: {
        uint32_t shared = 0;
        // At least two of the four parameters 24 to 27 must be high on both sides; shared low
        // values do not count here.
        for (uint32_t n = 24; n <= 27; ++n) shared += ChatParamHigh(owner, n) ? 1 : 0;
        m = shared >= 2 ? 58046 : kChatNone;
        break;
    }
    case 3: m = SharesOwnerTastes(owner) ? 58047 : kChatNone; break;
    case 4: pair(2, 58048, 58049); break;
    case 5: highs(10, 58051, 11, 58053); break;
    case 6: pair(3, 58054, 58055); break;
    case 7: highs(12, 58057, 13, 58059); break;
    case 8: pair(5, 58060, 58061); break;
    case 9: pair(21, 58063, 58062); break;
    case 10: pair(4, 58064, 58065); break;
    case 11: setting(11, 58066, 58067); break;
    default: break;
    }
    if (m != kChatNone) AddOwnerRating(owner, 1);
    return m;
}

namespace {

// Goes through findings from the particular to the general, each with its own chance. The tests on
// the left run before the chance, so a random draw is spent only when the finding is there.
int32_t ChatSmallTalkDraw(uint32_t owner) {
    const uint32_t r = GetOwnerRating(owner);
    if (r >= 30 && HasTwoWinnersLastWeek() && ChancePercent(30)) return 58069;
    if (OwnerRanWithoutWin(owner) && ChancePercent(30)) return 58070;
    if (ChancePercent(50)) {
        uint32_t race = kChatNoRace;
        const uint32_t k = CheckBigRaceHistory(owner, &race);
        if (race < kRaceCount) SetMsgRace(Id16(race), 0);
        // Results 0, 1 and 2 select 58071, 58072 and 58073. A result of 3 means that no big race
        // is run this week, and the talk moves on.
        if (k < 3) return 58071 + static_cast<int32_t>(k);
    }
    switch (RandomBelow(3)) {
    case 0: {
        const uint32_t h = PickHorseRacingThisWeek(kPlayerOwner);
        if (h == kRacehorseNone) return 58075;
        SetMsgRacehorse(Id16(h), 0);
        return 58074;
    }
    case 1: {
        const uint32_t h = PickHorseRacingThisWeek(owner);
        if (h == kRacehorseNone) return 58077;
        SetMsgRacehorse(Id16(h), 0);
        return 58076;
    }
    default: break;
    }
    switch (RandomBelow(4)) {
    case 0: return 58078;
    case 1: {
        const uint32_t s = PickHonourRecord();
        // The empty mark is tested before the record is read. A missing record or one without a
        // win falls back to 58078 and leaves the kept pair untouched.
        const uint32_t race = s < kChatNoHonour ? FirstHonourWin(s) : kChatNoRace;
        if (race >= kRaceCount) return 58078;
        g_ChatHonour = s;
        g_ChatHonourRace = race;
        return static_cast<int32_t>(kChatHonourMessage);
    }
    case 2: {
        const uint32_t y = PickOwnerYoungHorse(owner);
        if (y == kYoungHorseNone) return 58086;
        SetMsgYoungHorse(Id16(y), 0);
        return 58085;
    }
    default: return 58086;
    }
}

}  // namespace

// Small talk always ends the thread, whatever was drawn, so the next running topic begins again at
// its first message.
int32_t PickSmallTalk(uint32_t owner) {
    const int32_t m = ChatSmallTalkDraw(owner);
    SetOwnerVisitTopic(0);
    SetOwnerVisitStage(0);
    return m;
}

// ---- The small talk's findings ------------------------------------------------------------------------------

namespace {
bool ChatWonLastWeek(uint32_t h) {
    const uint16_t code = Id16(GetHorseLastRace(h));
    return IsRaceCodeValid(code) && IsHorseRaceLastWeek(code, h) &&
           FindResultRunner(code, h, ChatLastWeekSeason()) == 0;
}
bool ChatRanLastWeek(uint32_t h) {
    const uint16_t code = Id16(GetHorseLastRace(h));
    return IsRaceCodeValid(code) && IsHorseRaceLastWeek(code, h);
}
}  // namespace

bool HasTwoWinnersLastWeek() {
    const uint32_t n = FindPlayerHorsesNoFilter(kChatRacingQuery, g_ChatHorses);
    uint32_t winners = 0;
    // Stops at the second winner, since the exact number beyond two does not matter.
    for (uint32_t i = 0; i < n && winners < 2; ++i) winners += ChatWonLastWeek(g_ChatHorses[i]) ? 1 : 0;
    return winners >= 2;
}

// True when at least two of the owner's horses ran last week and none won. A single winner settles
// it at once, however many others ran.
bool OwnerRanWithoutWin(uint32_t owner) {
    const uint32_t n = FindRacehorsesOfOwnerNoFilter(kChatRacingQuery, g_ChatHorses, owner);
    uint32_t ran = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (!ChatRanLastWeek(g_ChatHorses[i])) continue;
        if (ChatWonLastWeek(g_ChatHorses[i])) return false;
        ++ran;
    }
    return ran >= 2;
}

// Returns 0 when the owner has won the deciding race before, 1 when the player has, 2 when neither
// has won any, and 3 when there is no big race. The caller's race is written before each test, so
// it names the race that decided, or the last one for 2; for 3 it stays unchanged.
uint32_t CheckBigRaceHistory(uint32_t owner, uint32_t* race) {
    const std::vector<uint16_t> codes = ChatRacesThisWeek(kChatBigRaceQuery);
    if (codes.empty()) return 3;
    for (uint16_t code : codes) {
        *race = GetRaceIndexFromCode(code);
        const uint32_t slot = FindBigRaceSlot(*race);
        // The owner goes first within a race, but the races go in calendar order: a player's win
        // in the earlier race is reported before an owner's win in the later one.
        if (GetOwnerBigRaceWins(owner, slot) > 0) return 0;
        if (GetOwnerBigRaceWins(kPlayerOwner, slot) > 0) return 1;
    }
    return 2;
}

uint32_t PickHorseRacingThisWeek(uint32_t owner) {
    const uint32_t n = FindRacehorsesOfOwner(kChatPickRacingQuery, nullptr, g_ChatHorses, owner);
    uint32_t best = kRacehorseNone, bestScore = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t h = g_ChatHorses[i];
        const uint16_t next = Id16(GetHorseNextRace(h));
        if (!IsRaceCodeValid(next) || !IsHorseRaceThisWeek(next, h)) continue;
        // Each runner draws a score and the highest is picked, which gives a random choice without
        // first building a list. A draw of 0 passes the horse over, so even a lone runner can end
        // in none.
        const uint32_t score = RandomBelow(100);
        if (score == 0) continue;
        if (score > bestScore || (score == bestScore && ChancePercent(50))) best = h, bestScore = score;
    }
    return best;
}

uint32_t PickHonourRecord() {
    uint32_t used[kChatNoHonour];
    uint32_t n = 0;
    for (uint32_t s = 0; s < kChatNoHonour; ++s)
        if (IsHonourSlotUsed(s)) used[n++] = s;
    // An empty hall returns before the draw, so RandomBelow is never asked for a number below 0.
    return n == 0 ? kChatNoHonour : used[RandomBelow(static_cast<uint16_t>(n))];
}

uint32_t FirstHonourWin(uint32_t record) {
    const uint32_t starts = GetHonourStarts(record);
    uint32_t best = kChatNoRace, bestKey = 0;
    for (uint32_t e = 0; e < starts && e < kHonourCareerEntries; ++e) {
        // Finishes in the honour record count from 1, so 1 is a win here, unlike the result places
        // elsewhere in this code, which count from 0.
        if (GetHonourRaceFinish(record, e) != 1) continue;
        const uint32_t race = GetRaceIndexFromCode(Id16(GetHonourRaceCode(record, e)));
        const uint32_t key = GetRaceSlotCodeOf(race);
        // The earliest win goes by the race's calendar slot, not by the order of the career
        // entries. A win in a later entry is picked if its race has the lower slot.
        if (best == kChatNoRace || key < bestKey) best = race, bestKey = key;
    }
    return best;
}

uint32_t PickOwnerYoungHorse(uint32_t owner) {
    const uint32_t n = FindYoungHorsesOfOwner(0, nullptr, g_ChatYoung, owner);
    uint32_t best = kYoungHorseNone;
    int32_t bestScore = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t score = EvaluateYoungHorse(owner, g_ChatYoung[i], -1);
        // Scores are signed, so the none test is needed to admit a first horse with a negative
        // score. Equal scores are settled by a coin toss in favour of the newer one.
        if (best == kYoungHorseNone || score > bestScore || (score == bestScore && ChancePercent(50)))
            best = g_ChatYoung[i], bestScore = score;
    }
    return best;
}

// ---- The owner's talk ---------------------------------------------------------------------------------------

void TalkOwnerNews(uint32_t owner) {
    const uint32_t speaker = OwnerSpeaker(owner);
    SetMsgOwner(Id16(owner), 0);
    Dialogue& d = GetDialogue();
    d.Open(speaker);
    d.Say(speaker, 6015);
    // The first week of the year has one fixed message. It does not touch the thread, so a topic
    // from the old year can continue.
    if (GetWeekOfYear() == 0) {
        d.Say(speaker, 58092);
    } else {
        const uint32_t n = FindOwners(kChatRacingQuery, nullptr, g_ChatOwners);
        uint32_t talked = 0;
        for (uint32_t i = 0; i < n; ++i) talked += GetOwnerWeeklyFlag(g_ChatOwners[i]) ? 1 : 0;
        // Each owner already talked to this week adds 2 percent to the chance of small talk: 10
        // owners give 20 percent, and 50 give 100. An owner already visited this week gets small
        // talk for certain.
        const bool small = ChancePercent(talked * 100 / 50) || GetOwnerWeeklyFlag(owner);
        int32_t m = small ? kChatNone : PickSeasonTopic(owner);
        if (m == kChatNone && !small) m = PickOwnerOpinion(owner);
        if (m == kChatNone) m = PickSmallTalk(owner);
        if (m == kChatNone) m = 58078;
        // This message takes the horse and race names as arguments, while the others draw on the
        // message slots filled when the row was chosen.
        if (static_cast<uint32_t>(m) == kChatHonourMessage)
            d.Say(speaker, kChatHonourMessage, GetHonourHorseName(g_ChatHonour), GetRaceName(g_ChatHonourRace));
        else
            d.Say(speaker, static_cast<uint32_t>(m));
    }
    d.Close();
    // This has to wait until the message was chosen and said, because the rows name the previously
    // visited owner through ChatPreviousOwner. The weekly flag is also set last, so that it could
    // not turn this very talk into small talk.
    SetVisitedOwner(owner);
    SetOwnerWeeklyFlag(owner, 1);
}

// ---- The events --------------------------------------------------------------------------------------------

namespace {

// The special persons who may found the club with the player, in id order.
uint32_t ChatPartners(uint32_t* out) {
    // The output needs kChatSpecialPersons places, as every person may qualify. The condition uses
    // the count and the action the ids, so both apply the same affinity limit.
    uint32_t n = 0;
    for (uint32_t p = 0; p < kChatSpecialPersons; ++p)
        if (GetSpecialPersonAffinity(p) >= kChatPartnerAffinity) out[n++] = p;
    return n;
}

void ChatEndOffer(int previous) {
    GetDialogue().Close();
    // Marking the talk as done also makes the condition of the ordinary talk fail, so it does not
    // follow the offer in the same visit. Both the refused and the accepted offer end through
    // here.
    EventManager::ownerTalkDone = 1;
    EventManager::ownerTalkThisWeek = 1;
    if (previous >= 0) PlayMusic(previous);
}

}  // namespace

int OwnerVisitEventCond000() {
    if (EventManager::ownerTalkDone != 0 || EventManager::IsHappened(kEventOwnerVisit, 0)) return 0;
    if (!EventManager::IsHappened(kEventAfterRace, kChatInvitationEvent)) return 0;
    // The offer belongs to the owner who sent the invitation; a visit to anyone else leaves it
    // waiting.
    if (EventManager::visitOwner != GetInvitingOwner()) return 0;
    const uint32_t month = GetCalendarMonth(), week = GetCalendarWeek();
    // The offer is open from the third week of the first month to the end of the seventh: month 0
    // needs week 2 or 3, and months 1 to 6 allow any week.
    if (!((month == 0 && (week == 2 || week == 3)) || (month >= 1 && month <= 6))) return 0;
    // The menu of partners cannot be cancelled, so the offer waits until there is one to choose.
    uint32_t partners[kChatSpecialPersons];
    return ChatPartners(partners) > 0 ? 1 : 0;
}

int OwnerVisitEventAction000() {
    if (EventManager::ownerTalkThisWeek != 0) return 0;
    const uint32_t o = EventManager::visitOwner;
    // Read before the offer's music starts, so the earlier piece can be taken up again at the end.
    const int previous = GetPlayingMusic();
    PlayMusic(kChatOfferMusic);
    SetMsgOwner(Id16(o), 0);
    const uint32_t owner = OwnerSpeaker(o), secretary = CurrentSecretarySpeaker();
    Dialogue& d = GetDialogue();
    d.Open(owner);
    d.Say(owner, 33007);
    d.Say(secretary, 33008);
    d.Say(secretary, 33009);
    d.Say(owner, 33010);
    d.Say(secretary, 33011);
    for (uint32_t m = 33012; m <= 33016; ++m) d.Say(owner, m);
    d.Say(secretary, 33017);
    // Refusing takes two answers: no to 33018 and then yes to 33022. A no to the second question
    // counts as going on, and the talk continues just as after an immediate yes.
    if (!d.Ask(secretary, 33018) && d.Ask(secretary, 33022)) {
        d.Say(secretary, 33023);
        ChatEndOffer(previous);
        return 0;
    }
    d.Say(secretary, 33019);
    uint32_t partners[kChatSpecialPersons];
    const uint32_t n = ChatPartners(partners);
    std::string names[kChatSpecialPersons];
    // The labels only point into the names array, so those strings must stay unchanged until the
    // menu loop below is finished.
    const char* labels[kChatSpecialPersons];
    for (uint32_t i = 0; i < n; ++i) {
        names[i] = GetSpecialPersonFullName(partners[i]);
        labels[i] = names[i].c_str();
    }
    MenuRequest menu;
    menu.count = static_cast<int32_t>(n);
    menu.labels = labels;
    menu.cancelRow = false;
    menu.visibleRows = 10;
    uint32_t chosen = 0;
    do {
        const int32_t row = d.Menu(menu);
        // Any row outside the menu is taken as the first one. That needs at least one partner,
        // which OwnerVisitEventCond000 has checked before this action.
        chosen = partners[row >= 0 && row < menu.count ? row : 0];
        // The person is put in the message slot before the question 33020 is asked. A no brings
        // the menu back, so the slot is set again for each new choice.
        SetMsgSpecialPerson(Id16(chosen), 0);
    } while (!d.Ask(secretary, 33020));
    d.Say(secretary, 33021);
    // The candidate is stored only after the choice was confirmed, so a refused offer leaves it
    // unchanged. The action returns 1 for a concluded offer and 0 for the other ways out.
    SetPartnerCandidate(chosen);
    ChatEndOffer(previous);
    return 1;
}

// The ordinary talk is open whenever no talk has been held on this visit, without a test of the
// date or the owner.
int OwnerVisitEventCond001() { return EventManager::ownerTalkDone == 0 ? 1 : 0; }

int OwnerVisitEventAction001() {
    const int previous = GetPlayingMusic();
    const uint32_t o = EventManager::visitOwner;
    // Only this one owner has music of their own; with the others the current piece plays on
    // during the talk.
    if (o == kChatOwnerWithMusic) PlayMusic(kChatOwnerMusic);
    TalkOwnerNews(o);
    EventManager::ownerTalkDone = 1;
    if (previous >= 0) PlayMusic(previous);
    return 0;
}

// Conditions and actions are matched by index, so both tables must keep the same order: 0 is the
// club offer and 1 the ordinary talk.
const EventFunction kOwnerVisitEventConditions[kOwnerVisitEventCount] = {OwnerVisitEventCond000,
                                                                         OwnerVisitEventCond001};
const EventFunction kOwnerVisitEventActions[kOwnerVisitEventCount] = {OwnerVisitEventAction000,
                                                                      OwnerVisitEventAction001};
