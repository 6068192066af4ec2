// The command-phase events of slots 0-32: the five story owners 11, 13, 23, 7 and 35 congratulate the
// player, tell of their own wins, bid for his yearlings and follow owner 23's rivalry. Each condition
// hands its subject to the action in event slot 0 (a stallion in slot 3, a young horse in slot 5).
#include "events/command_events.h"

#include <algorithm>
#include <initializer_list>

#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "database/entities/young_horse.h"
#include "events/event_conditions.h"
#include "events/event_hooks.h"
#include "events/events_vocabulary.h"
#include "events/weekly_events_32.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "media/sound.h"

namespace {

// Passed to QueryStallions in CommandEventCond007 and set as the message's ranch in the matching
// action, so the talk names the same ranch that the stallion was searched on.
constexpr uint32_t kStoryPlayerRanch = 41;
// Start value of the search in YearlingOfferCondition. If it is still there after the loop, no
// yearling qualified, so it must never equal a real young horse number.
constexpr uint32_t kStoryNoYoungHorse = 2401;
constexpr uint32_t kStoryOwnerEleven = 11;
constexpr uint32_t kStoryOwnerThirteen = 13;
constexpr uint32_t kStoryOwnerTwentyThree = 23;
constexpr uint32_t kStoryOwnerSeven = 7;
constexpr uint32_t kStoryOwnerThirtyFive = 35;

// These masks go unchanged to the find functions and only narrow the list. The callbacks and the
// keep tests of the conditions make the final choice.
constexpr uint32_t kRacingHomeQuery = 0xB0000000u;
constexpr uint32_t kGradeOneBestQuery = 0x10000u;
constexpr uint32_t kGradedWinnerQuery = 0x4000u;
constexpr uint32_t kNotedYearlingQuery = 0x2000000u;
constexpr uint32_t kOfferRanchQuery = 0xA00C8000u;
constexpr uint32_t kServingStallionQuery = 0x80000000u;
constexpr uint32_t kOfferInfoFlags = 0x0607;
// The kept ranch of an offer drawn among the ranches of the offer query.
constexpr uint32_t kDrawnOfferRanch = 0xFFFF;

// Topics keep related events apart: a condition gives up when its topic is taken, and the actions
// take it after the talk. Topics 1 and 3, used by the events of owners 13 and 7, are written as
// plain numbers below.
constexpr uint32_t kTopicRival = 2;
constexpr uint32_t kTopicOverseas = 4;
constexpr uint32_t kTopicYearling = 5;
constexpr uint32_t kTopicWorkList = 6;
constexpr uint32_t kTopicDecember = 7;

// Scratch lists shared by all the conditions here. Each query overwrites its list from the start,
// so only the first n entries of the latest call mean anything, and nothing may be kept in them
// from a condition to its action; the event slots carry that.
uint16_t g_StoryHorses[kRacehorseNone + 1];
uint16_t g_StoryYoung[kYoungHorseNone + 1];
uint16_t g_StoryRanches[kRanchCount + 1];
uint16_t g_StoryStallions[kStallionNone + 1];

// ---- Small helpers ------------------------------------------------------------------------------------------

uint16_t StoryLastRaceIndex(uint32_t horse) {
    // The stored last race is a race code, while the message and grade functions take a race
    // index, so it is narrowed to 16 bits and converted here.
    return GetRaceIndexFromCode(static_cast<uint16_t>(GetHorseLastRace(horse)));
}

// The three coat groups do not overlap: 6 to 9, then 1, 4 and 5, then 2 and 3. A yearling can
// therefore match the coat test of only one of the three offers.
bool IsGreyCoat(uint32_t coat) { return coat >= 6 && coat <= 9; }
bool IsDarkCoat(uint32_t coat) { return coat == 1 || coat == 4 || coat == 5; }
bool IsChestnutCoat(uint32_t coat) { return coat == 2 || coat == 3; }
// Both ends count: speeds 55 and 60 pass, 54 and 61 do not.
bool IsOfferSpeed(uint32_t young) {
    const uint32_t speed = GetYoungHorseSpeed(young);
    return speed >= 55 && speed <= 60;
}

uint32_t IsGreyRacehorse(uint32_t horse) { return IsRacehorseGreyOrWhite(horse) ? 1 : 0; }
uint32_t IsGreyStallion(uint32_t stallion) { return IsStallionGreyOrWhite(stallion) ? 1 : 0; }

// Of a query's horses in the list, the one whose race comes first in the calendar goes to slot 0.
bool PickEarliest(uint32_t n, bool (*keep)(uint32_t horse, uint16_t* code)) {
    // The list is compacted in place, so after this call g_StoryHorses no longer holds the query's
    // full result. Slot 0 is written only when a horse is kept.
    return CommandPickEarliest(g_StoryHorses, n, keep, &CommandSlot(0));
}

// Won a race last week whose grade passes the test.
template <typename Grade>
bool WonLastWeekOfGrade(uint32_t horse, uint16_t* code, Grade grade) {
    // The grade test relies on the short circuit: the code is filled in only when the win is
    // confirmed. The code pointer must not be null here, although CommandHorseWonLastWeek itself
    // accepts null.
    return CommandHorseWonLastWeek(horse, false, true, code) && grade(GetRaceIndexFromCode(*code));
}

// ---- The owner's grade-one win ---------------------------------------------------------------------------

int OwnerGradeOneCondition(uint32_t owner) {
    // An owner with a rating of 0 stays silent. The candidate goes into a local first, so slot 0
    // changes only when the event will really hold.
    uint16_t horse = 0;
    if (GetOwnerRating(owner) == 0 || !FindEventCandidates(owner, 0, &horse)) return 0;
    CommandSlot(0) = horse;
    return 1;
}

// The owner's news and the secretary's last word; the owner's rating rises and the event is done.
int OwnerNewsTalk(uint32_t owner, int tune, std::initializer_list<uint32_t> lines, uint32_t closing) {
    PlaySoundEffect(kSceneStartSound, 1);
    // A named local is needed: its destructor brings back the earlier music when the function
    // returns. An unnamed temporary would be destroyed at once and end the tune before the talk.
    CommandSceneMusic music(tune);
    Dialogue& d = GetDialogue();
    d.Open(OwnerSpeaker(owner));
    for (uint32_t m : lines) d.Say(OwnerSpeaker(owner), m);
    PlaySoundEffect(kSceneEndSound, 1);
    d.Say(CurrentSecretarySpeaker(), closing);
    d.Close();
    AddOwnerRating(owner, 5);
    // News talks return 1, while OwnerRemark returns 0 and takes topics instead.
    return 1;
}

// The message slots must be filled before OwnerNewsTalk shows any line. The horse is the one its
// condition left in slot 0, and register 0 holds the player's graded wins, not those of the
// speaking owner.
int OwnerGradeOneAction(uint32_t owner, int tune, uint32_t first, uint32_t second, uint32_t closing) {
    const uint32_t horse = CommandSlot(0);
    SetMsgRacehorse(Id16(horse), 0);
    SetMsgRace(StoryLastRaceIndex(horse), 0);
    SetMsgRegister(static_cast<int32_t>(GetOwnerGradedWins(kPlayerOwner)), 0);
    return OwnerNewsTalk(owner, tune, {first, second}, closing);
}

// ---- The owner's hundredth win -----------------------------------------------------------------------------

// Holds in the week after the hundredth win; an owner already past it without one last week uses the
// event up.
int HundredthWinCondition(uint32_t owner, uint32_t slot) {
    // Works backwards from the current total: last week's wins are taken off, and the event holds
    // if that leaves fewer than 100. With 101 wins, two of them last week, 99 remain and it holds;
    // with 103 wins, one of them last week, 102 remain and the event is marked as happened. The
    // slot argument must therefore be the event's own number.
    if (GetOwnerRating(owner) == 0) return 0;
    const uint32_t wins = GetOwnerWins(owner);
    if (wins < 100) return 0;
    // Last week's wins are counted only over the horses this query returns, so a horse outside it
    // does not reduce the total.
    const uint32_t n = FindRacehorsesOfOwner(kRacingHomeQuery, nullptr, g_StoryHorses, owner);
    uint32_t lastWeek = 0;
    for (uint32_t i = 0; i < n; ++i)
        if (CommandHorseWonLastWeek(g_StoryHorses[i], true, true, nullptr)) ++lastWeek;
    if (wins - lastWeek < 100) return 1;
    EventManager::SetHappened(kEventCommand, slot, 1);
    return 0;
}

// Register 0 receives the player's win total, so the owner's line can set it beside his own
// hundred.
int HundredthWinAction(uint32_t owner, int tune, uint32_t first, uint32_t closing) {
    SetMsgRegister(static_cast<int32_t>(GetOwnerWins(kPlayerOwner)), 0);
    return OwnerNewsTalk(owner, tune, {first}, closing);
}

// ---- The yearling offer ------------------------------------------------------------------------------------

uint32_t OfferRanches() { return FindRanches(kOfferRanchQuery, HasRanchFacilityAOneOrTwo, g_StoryRanches); }

// The owner's own topic and the shared yearling topic must both be free, so once one owner has
// made his bid the others hold back while that topic stays taken. Among the matching yearlings the
// most valuable is chosen; the strict comparison keeps the first of equals and passes over a value
// of 0.
int YearlingOfferCondition(FindCallback test, uint32_t topic, bool needsRanch) {
    if (GetYear() == 0 || !IsCalendarWeek(4, 0)) return 0;
    if (!IsCommandTopicFree(topic) || !IsCommandTopicFree(kTopicYearling)) return 0;
    const uint32_t n = FindNotedYoungHorses(kNotedYearlingQuery, test, g_StoryYoung);
    uint32_t best = kStoryNoYoungHorse, bestValue = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t value = GetYoungHorseValue(g_StoryYoung[i]);
        if (value > bestValue) {
            best = g_StoryYoung[i];
            bestValue = value;
        }
    }
    // A yearling worth nothing is not bid for; one sold away needs a ranch that keeps it.
    if (best == kStoryNoYoungHorse) return 0;
    // Only the count matters here. The action runs the ranch query again, because g_StoryRanches
    // is shared and may have been refilled in between.
    if (needsRanch && OfferRanches() == 0) return 0;
    CommandSlot(5) = Id16(best);
    return 1;
}

// `keptRanch` kDrawnOfferRanch: a ranch of the offer query drawn at random.
int YearlingOfferAction(uint32_t owner, int tune, uint32_t first, uint32_t topic, uint32_t keptRanch) {
    // Trades in a fixed order: check, show, ask, then change the records. The early returns come
    // before any sound or dialogue, so an offer that has lapsed passes silently and takes no
    // topic.
    const uint32_t young = CommandSlot(5);
    // The yearling was found when the week began: it must still be the player's, and a ranch must
    // still be there to keep it.
    if (young >= kYoungHorseNone || FindYoungNote(young) >= kYoungNoteCount) return 0;
    const bool drawn = keptRanch == kDrawnOfferRanch;
    if (!drawn && keptRanch >= kRanchCount) return 0;
    // With a fixed ranch the count of 1 only gets past the next check. With a drawn ranch this
    // call also fills g_StoryRanches, which the random choice below reads.
    const uint32_t ranches = drawn ? OfferRanches() : 1;
    if (ranches == 0) return 0;
    const uint32_t value = GetYoungHorseValue(young);
    // The bid is twice the value, fixed before the window opens: a yearling valued at 500 brings
    // 1000. The same figure is later stored as the price, added to the funds and booked as the
    // month's income.
    const uint32_t price = 2 * value;
    PlaySoundEffect(kSceneStartSound, 1);
    CommandSceneMusic music(tune);
    Dialogue& d = GetDialogue();
    d.Open(OwnerSpeaker(owner));
    d.Say(OwnerSpeaker(owner), first);
    // The talk is closed while the player looks at the yearling's information window and opened
    // again for the question.
    d.Close();
    InfoRequest info;
    info.kind = InfoWindow::YoungHorse;
    info.id = young;
    info.flags = kOfferInfoFlags;
    d.Browse(info);
    d.Open(OwnerSpeaker(owner));
    // The four lines are consecutive: for 38052 that is the greeting, 38053 the question, 38054
    // the answer to a yes and 38055 the answer to a no. New message sets must keep this order.
    if (d.Ask(OwnerSpeaker(owner), first + 1)) {
        d.Say(OwnerSpeaker(owner), first + 2);
        // The draw is below the count just returned, so the index stays within the filled part of
        // the list.
        const uint32_t ranch = drawn ? g_StoryRanches[RandomBelow(Id16(ranches))] : keptRanch;
        // Clearing the note takes the yearling off the player's noted list. Without it the check
        // at the top of this action would still take the sold horse for the player's.
        ClearYoungNote(FindYoungNote(young));
        SetYoungHorseOwner(young, owner);
        SetYoungHorseKeptRanch(young, ranch);
        SetYoungHorseAcquisition(young, 2);
        SetYoungHorsePrice(young, price);
        AddPlayerFunds(price);
        AddMonthIncome1(price);
        // The funds have just changed, so the status display is refreshed while the talk is still
        // open.
        RepaintCommandStatus();
        AddOwnerRating(owner, 10);
    } else {
        d.Say(OwnerSpeaker(owner), first + 3);
    }
    d.Close();
    PlaySoundEffect(kSceneEndSound, 1);
    // Both topics are taken whether the player sold or refused, so a refusal also stops the other
    // owners' bids while the shared topic is taken.
    EventManager::MarkTopicUsed(topic);
    EventManager::MarkTopicUsed(kTopicYearling);
    return 0;
}

// ---- The admiration of the player's grade-one winner -------------------------------------------------------

int AdmirationCondition(uint32_t owner, uint32_t topic, FindCallback coat, bool needsRating) {
    // The owner speaks only while his reputation is at least the player's; equal reputations pass.
    // The rating check is optional because owner 13 admires without it, while owners 23 and 7 need
    // a rating above 0.
    if (!IsCommandTopicFree(topic)) return 0;
    if (GetOwnerReputation(owner) < GetOwnerReputation(kPlayerOwner)) return 0;
    if (needsRating && GetOwnerRating(owner) == 0) return 0;
    const uint32_t n = FindPlayerHorses(kGradeOneBestQuery, coat, g_StoryHorses);
    return PickEarliest(n, [](uint32_t h, uint16_t* code) {
               // Exactly one major win, together with a grade-one win last week, limits the praise
               // to a horse that has just gained its first. The test is passed as a plain function
               // pointer, so the lambda cannot capture the owner or the topic.
               return GetHorseMajorWins(h) == 1 && WonLastWeekOfGrade(h, code, IsGradeOneRace);
           })
               ? 1
               : 0;
}

// A talk of the owner between the opening and closing sounds; the owner's rating rises and the topic
// is taken.
int OwnerRemark(uint32_t owner, int tune, std::initializer_list<uint32_t> messages, uint32_t rating,
                std::initializer_list<uint32_t> topics) {
    // Message data must already be set by the caller. The earlier music returns only when the
    // function ends, after the closing sound, the rating and the topics.
    PlaySoundEffect(kSceneStartSound, 1);
    CommandSceneMusic music(tune);
    Dialogue& d = GetDialogue();
    d.Open(OwnerSpeaker(owner));
    for (uint32_t m : messages) d.Say(OwnerSpeaker(owner), m);
    d.Close();
    PlaySoundEffect(kSceneEndSound, 1);
    // A rating of 0 means the talk leaves the owner's rating alone, as in the rivalry reports and
    // event 32.
    if (rating > 0) AddOwnerRating(owner, rating);
    for (uint32_t t : topics) EventManager::MarkTopicUsed(t);
    return 0;
}

// The two lines are consecutive numbers, so 38057 also shows 38058.
int AdmirationAction(uint32_t owner, int tune, uint32_t first, uint32_t rating, uint32_t topic) {
    SetMsgRacehorse(CommandSlot(0), 0);
    return OwnerRemark(owner, tune, {first, first + 1}, rating, {topic});
}

// ---- The work-list young horse -----------------------------------------------------------------------------

// Among the young horses of the work list that share its top value, the first that passes.
int WorkListCondition(uint32_t month, uint32_t week, uint32_t topic, bool (*test)(uint32_t young)) {
    // Expects the young horses of top value to stand together at the front of the list: the walk
    // stops at the first one whose value differs from entry 0. With values 900, 900 and 700 only
    // the first two are tested, even if the third would pass.
    if (GetYear() == 0 || !IsCalendarWeek(month, week)) return 0;
    if (!IsCommandTopicFree(topic) || !IsCommandTopicFree(kTopicWorkList)) return 0;
    const int listed = EventManager::youngHorseCount;
    // A zero or negative count becomes 0, and a count above the list's capacity is cut to it, so
    // the loop cannot read past the array.
    const uint32_t count = listed <= 0 ? 0 : std::min<uint32_t>(static_cast<uint32_t>(listed), kEventYoungHorseListSize);
    if (count == 0 || EventManager::youngHorseList[0] >= kYoungHorseNone) return 0;
    const uint32_t top = GetYoungHorseValue(EventManager::youngHorseList[0]);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t young = EventManager::youngHorseList[i];
        if (young >= kYoungHorseNone || GetYoungHorseValue(young) != top) break;
        if (test(young)) {
            CommandSlot(5) = Id16(young);
            return 1;
        }
    }
    return 0;
}

// A grey kept at owner 13's own ranch is left out, the same exclusion that IsGreyYearlingOffer
// makes.
bool IsOwner13sGreyYoungHorse(uint32_t young) {
    return IsYoungHorseGreyOrWhite(young) && GetYoungHorseRanch(young) != GetOwnerRanch(kStoryOwnerThirteen);
}

// Takes the owner's topic and a second one given by the caller: the work-list topic for the month
// 6 events, kTopicDecember for the month 11 events.
int WorkListAction(uint32_t owner, int tune, uint32_t first, uint32_t topic, uint32_t secondTopic) {
    SetMsgYoungHorse(CommandSlot(5), 0);
    return OwnerRemark(owner, tune, {first, first + 1}, 1, {topic, secondTopic});
}

// ---- The rivalry reports -------------------------------------------------------------------------------------

bool RivalryReady() { return IsCommandTopicFree(kTopicRival) && !IsEventHorseEmpty(1) && !IsEventHorseEmpty(2); }

// Unlike WonLastWeekOfGrade, this also requires the last race code to be valid before the result
// is looked up.
bool RivalWonLastWeek(uint32_t horse, int (*grade)(uint32_t race)) {
    uint16_t code = 0;
    return CommandHorseWonLastWeek(horse, true, true, &code) && grade(GetRaceIndexFromCode(code));
}

// Returns int so that it fits the grade pointer of RivalryCondition, and is also used as the grade
// test of event 6.
int IsGradeTwoOrThree(uint32_t race) { return IsGradeTwoRace(race) || IsGradeThreeRace(race) ? 1 : 0; }
int IsUngraded(uint32_t race) { return IsGradedRace(race) ? 0 : 1; }

// Two separate tests: the first looks at the horse's record as a whole, the second at the race it
// won last week. The value of which selects event horse 1 or 2.
int RivalryCondition(uint32_t which, int (*winner)(uint32_t horse), int (*grade)(uint32_t race)) {
    if (!RivalryReady()) return 0;
    const uint32_t horse = GetEventHorse(which);
    return winner(horse) && RivalWonLastWeek(horse, grade) ? 1 : 0;
}

// A null places pointer asks for the return value alone; any nonzero value counts as having run.
int HasStarted(uint32_t horse) { return GetHorseRaceRecord(horse, nullptr) != 0 ? 1 : 0; }

// Only the rival's age is tested. These reports depend on the calendar and not on a win last week.
int RivalryAgeCondition(uint32_t month, uint32_t week) {
    if (!IsCalendarWeek(month, week) || !RivalryReady()) return 0;
    return GetHorseAge(GetEventHorse(2)) == 3 ? 1 : 0;
}

// The array starts at zero, so a horse whose places are not filled in counts as having no wins.
uint32_t RivalWins(uint32_t horse) {
    uint16_t places[4] = {};
    GetHorseRaceRecord(horse, places);
    return places[0];
}

// Wins go to registers 0 and 1 and earnings to 2 and 3, the player's horse before the rival in
// each pair. OwnerRemark's own 0 is dropped in favour of the given result: 0 for the win reports
// of events 9 to 14, 1 for the age events 15 and 16.
int RivalryAction(uint32_t first, int result) {
    const uint32_t mine = GetEventHorse(1);
    const uint32_t rival = GetEventHorse(2);
    SetMsgRacehorse(Id16(mine), 0);
    SetMsgRacehorse(Id16(rival), 1);
    SetMsgRegister(static_cast<int32_t>(RivalWins(mine)), 0);
    SetMsgRegister(static_cast<int32_t>(RivalWins(rival)), 1);
    SetMsgRegister(static_cast<int32_t>(GetHorseTotalEarnings(mine)), 2);
    SetMsgRegister(static_cast<int32_t>(GetHorseTotalEarnings(rival)), 3);
    OwnerRemark(kStoryOwnerTwentyThree, 8, {first, first + 1}, 0, {kTopicRival});
    return result;
}

}  // namespace

// ---- Shared ---------------------------------------------------------------------------------------------------

bool CommandHorseWonLastWeek(uint32_t horse, bool valid, bool lastSeasonAtNewYear, uint16_t* code) {
    // Confirms the win in steps, from the horse number through the race's week to the result
    // itself. The code is written only on success and may be null when the caller needs just the
    // answer, as in HundredthWinCondition.
    if (horse >= kRacehorseNone) return false;
    const uint16_t last = static_cast<uint16_t>(GetHorseLastRace(horse));
    if (valid && !IsRaceCodeValid(last)) return false;
    if (!IsHorseRaceLastWeek(last, horse)) return false;
    // In the first week of a year last week's race belongs to the season before, so the result is
    // looked up one year back when the caller asks for it.
    const uint32_t yearsAgo = lastSeasonAtNewYear && IsFirstWeekOfYear() ? 1 : 0;
    // Position 0 in the result is the winner; any other answer ends the check.
    if (FindResultRunner(last, horse, yearsAgo) != 0) return false;
    if (code) *code = last;
    return true;
}

// The counterpart for a race still to be run: it reads the next race instead of the last, and
// looks at no result.
bool CommandHorseRacesThisWeek(uint32_t horse, uint16_t* code) {
    if (horse >= kRacehorseNone) return false;
    const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
    if (!IsRaceCodeValid(next) || !IsHorseRaceThisWeek(next, horse)) return false;
    if (code) *code = next;
    return true;
}

// The code pointer must not be null, because it is read again after the first test. It can be
// filled even when the answer is false, if the horse races this week but not in an overseas
// grade-one race.
bool CommandHorseRacesOverseasGradeOne(uint32_t horse, uint16_t* code) {
    return CommandHorseRacesThisWeek(horse, code) && IsOverseasRaceCode(*code) &&
           IsGradeOneRace(GetRaceIndexFromCode(*code));
}

// Needs at least one entry, since the first code is read before the loop. The strict comparison
// keeps the first of equal keys: keys 30, 12 and 12 give the second horse.
uint32_t CommandEarliestRaceHorse(const uint16_t* horses, const uint16_t* codes, uint32_t n) {
    uint32_t best = 0;
    uint32_t bestKey = GetRaceSlotCodeOf(GetRaceIndexFromCode(codes[0]));
    for (uint32_t i = 1; i < n; ++i) {
        const uint32_t key = GetRaceSlotCodeOf(GetRaceIndexFromCode(codes[i]));
        if (key < bestKey) {
            best = i;
            bestKey = key;
        }
    }
    return horses[best];
}

// Keeps the passing horses at the front of the caller's list, with their codes at the same
// positions. Writing in place works because count never runs ahead of i. The static code list is
// shared between calls, so a keep test must not call this function again.
bool CommandPickEarliest(uint16_t* horses, uint32_t n, bool (*keep)(uint32_t horse, uint16_t* code), uint16_t* out) {
    static uint16_t codes[kRacehorseNone + 1];
    uint32_t count = 0;
    for (uint32_t i = 0; i < n; ++i) {
        uint16_t code = 0;
        if (!keep(horses[i], &code)) continue;
        horses[count] = horses[i];
        codes[count] = code;
        ++count;
    }
    // With nothing kept, the output stays untouched and the earliest-race search, which needs an
    // entry, is not reached.
    if (count == 0) return false;
    *out = Id16(CommandEarliestRaceHorse(horses, codes, count));
    return true;
}

// Returns a reference, so assigning to the result writes the event slot itself.
uint16_t& CommandSlot(uint32_t n) { return EventManager::slot[n]; }
bool IsCommandTopicFree(uint32_t topic) { return EventManager::IsTopicUsed(topic) == 0; }
// The hook is optional; when none is installed the call does nothing.
void RepaintCommandStatus() {
    if (g_EventHooks.refreshStatusPanel) g_EventHooks.refreshStatusPanel();
}

// The music playing now is saved by the initialiser, before the body starts the new tune. The
// other way round, the scene would restore its own tune.
CommandSceneMusic::CommandSceneMusic(int tune) : previous_(GetPlayingMusic()) { PlayMusic(tune); }
CommandSceneMusic::~CommandSceneMusic() {
    // A negative value means there is no earlier music to restore, and then nothing new is started
    // here.
    if (previous_ >= 0) PlayMusic(previous_);
}

// ---- Callbacks ------------------------------------------------------------------------------------------------

uint32_t IsRacehorseDarkCoat(uint32_t horse) { return IsDarkCoat(GetHorseCoatColour(horse)) ? 1 : 0; }
uint32_t IsRacehorseChestnut(uint32_t horse) { return IsChestnutCoat(GetHorseCoatColour(horse)) ? 1 : 0; }

// The ranch test fits the sale that follows: event 4 moves the yearling to owner 13's ranch, so
// one already kept there is not bid for.
uint32_t IsGreyYearlingOffer(uint32_t young) {
    return IsGreyCoat(GetYoungHorseCoatColour(young)) && IsOfferSpeed(young) &&
                   GetYoungHorseRanch(young) != GetOwnerRanch(kStoryOwnerThirteen)
               ? 1
               : 0;
}
uint32_t IsDarkYearlingOffer(uint32_t young) {
    return IsDarkCoat(GetYoungHorseCoatColour(young)) && IsOfferSpeed(young) ? 1 : 0;
}
uint32_t IsChestnutYearlingOffer(uint32_t young) {
    return IsChestnutCoat(GetYoungHorseCoatColour(young)) && IsOfferSpeed(young) ? 1 : 0;
}
uint32_t HasRanchFacilityAOneOrTwo(uint32_t ranch) {
    const uint32_t stage = GetRanchFacilityA(ranch);
    return stage == 1 || stage == 2 ? 1 : 0;
}

// Returns 0 and leaves the output alone in a week without a fixed race. Otherwise it takes the
// runner at result position 0 of the current season.
int GetFixedRaceWinner(uint32_t* racehorse) {
    struct FixedDate {
        uint32_t month, week, race;
    };
    // The third number is an index into FixedRaceCodes, not a running count: month 9, week 4 uses
    // entry 6 and month 10, week 0 uses entry 5. Sorting or renumbering the rows would pair weeks
    // with the wrong races.
    constexpr FixedDate kDates[7] = {{3, 2, 0}, {3, 3, 1}, {4, 1, 2}, {4, 4, 3}, {5, 0, 4}, {9, 4, 6}, {10, 0, 5}};
    for (const FixedDate& f : kDates) {
        if (!IsCalendarWeek(f.month, f.week)) continue;
        *racehorse = GetResultRunner(FixedRaceCodes[f.race], 0, 0);
        return 1;
    }
    return 0;
}

// ---- 0-8: owners 11 and 13 -------------------------------------------------------------------------------------

int CommandEventCond000() { return OwnerGradeOneCondition(kStoryOwnerEleven); }
int CommandEventAction000() { return OwnerGradeOneAction(kStoryOwnerEleven, 7, 38040, 38041, 38043); }
// The second argument is this event's index in the tables below. It must change with the table
// position, because the condition marks that slot as happened.
int CommandEventCond001() { return HundredthWinCondition(kStoryOwnerEleven, 1); }
int CommandEventAction001() { return HundredthWinAction(kStoryOwnerEleven, 7, 38045, 38047); }
int CommandEventCond002() { return OwnerGradeOneCondition(kStoryOwnerThirteen); }
int CommandEventAction002() { return OwnerGradeOneAction(kStoryOwnerThirteen, 6, 38065, 38066, 38068); }
int CommandEventCond003() { return HundredthWinCondition(kStoryOwnerThirteen, 3); }
int CommandEventAction003() { return HundredthWinAction(kStoryOwnerThirteen, 6, 38070, 38072); }

int CommandEventCond004() { return YearlingOfferCondition(IsGreyYearlingOffer, 1, false); }
// The yearling goes to owner 13's own ranch, which is why the condition above asks for no ranch
// from the offer query.
int CommandEventAction004() { return YearlingOfferAction(kStoryOwnerThirteen, 6, 38052, 1, GetOwnerRanch(kStoryOwnerThirteen)); }

int CommandEventCond005() { return AdmirationCondition(kStoryOwnerThirteen, 1, IsGreyRacehorse, false); }
int CommandEventAction005() { return AdmirationAction(kStoryOwnerThirteen, 6, 38057, 10, 1); }

// Like AdmirationCondition but for a lower grade: the horse must have exactly one graded win and
// have won a grade-two or grade-three race last week. The owner's rating is not asked for.
int CommandEventCond006() {
    if (!IsCommandTopicFree(1)) return 0;
    if (GetOwnerReputation(kStoryOwnerThirteen) < GetOwnerReputation(kPlayerOwner)) return 0;
    const uint32_t n = FindPlayerHorses(kGradedWinnerQuery, IsGreyRacehorse, g_StoryHorses);
    return PickEarliest(n, [](uint32_t h, uint16_t* code) {
               return CountGradedWins(h) == 1 && WonLastWeekOfGrade(h, code, IsGradeTwoOrThree);
           })
               ? 1
               : 0;
}
int CommandEventAction006() {
    SetMsgRacehorse(CommandSlot(0), 0);
    return OwnerRemark(kStoryOwnerThirteen, 6, {38056}, 5, {1});
}

// Chooses the grey stallion in its first stud season, with stud years at 0, that has the highest
// fee. A fee of 0 can never win the comparison, and the first of equal fees is kept.
int CommandEventCond007() {
    if (!IsCalendarWeek(0, 1) || !IsCommandTopicFree(1) || GetOwnerRating(kStoryOwnerThirteen) == 0) return 0;
    const uint32_t n = QueryStallions(kServingStallionQuery, IsGreyStallion, g_StoryStallions, kStoryPlayerRanch);
    uint32_t best = kStallionNone, bestFee = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t s = g_StoryStallions[i];
        if (GetStallionStudYears(s) != 0) continue;
        const uint32_t fee = GetStallionStudFee(s);
        if (fee > bestFee) {
            best = s;
            bestFee = fee;
        }
    }
    if (best == kStallionNone) return 0;
    // Stallions travel in slot 3, which is where the action reads this one back.
    CommandSlot(3) = Id16(best);
    return 1;
}
int CommandEventAction007() {
    SetMsgStallion(CommandSlot(3), 0);
    SetMsgRanch(Id16(kStoryPlayerRanch), 0);
    return OwnerRemark(kStoryOwnerThirteen, 6, {38059, 38060}, 5, {1});
}

// Events 8, 21 and 27 use the same week and the same work-list topic, so the first of them to be
// played takes the subject from the other two.
int CommandEventCond008() { return WorkListCondition(6, 2, 1, IsOwner13sGreyYoungHorse); }
int CommandEventAction008() { return WorkListAction(kStoryOwnerThirteen, 6, 38061, 1, kTopicWorkList); }

// ---- 9-16: owner 23's rivalry ------------------------------------------------------------------------------------

int CommandEventCond009() { return RivalryCondition(1, IsHorseGradeOneWinner, IsGradeOneRace); }
int CommandEventAction009() { return RivalryAction(38091, 0); }
int CommandEventCond010() { return RivalryCondition(2, IsHorseGradeOneWinner, IsGradeOneRace); }
int CommandEventAction010() { return RivalryAction(38093, 0); }
int CommandEventCond011() { return RivalryCondition(1, IsHorseGradedWinner, IsGradeTwoOrThree); }
int CommandEventAction011() { return RivalryAction(38095, 0); }
int CommandEventCond012() { return RivalryCondition(2, IsHorseGradedWinner, IsGradeTwoOrThree); }
int CommandEventAction012() { return RivalryAction(38097, 0); }
int CommandEventCond013() { return RivalryCondition(1, HasStarted, IsUngraded); }
int CommandEventAction013() { return RivalryAction(38099, 0); }
int CommandEventCond014() { return RivalryCondition(2, HasStarted, IsUngraded); }
int CommandEventAction014() { return RivalryAction(38101, 0); }
int CommandEventCond015() { return RivalryAgeCondition(3, 3); }
int CommandEventAction015() { return RivalryAction(38108, 1); }
int CommandEventCond016() { return RivalryAgeCondition(6, 3); }
int CommandEventAction016() { return RivalryAction(38112, 1); }

// ---- 17-22: owner 23 ----------------------------------------------------------------------------------------------

int CommandEventCond017() { return OwnerGradeOneCondition(kStoryOwnerTwentyThree); }
int CommandEventAction017() { return OwnerGradeOneAction(kStoryOwnerTwentyThree, 8, 38138, 38139, 38140); }
int CommandEventCond018() { return HundredthWinCondition(kStoryOwnerTwentyThree, 18); }
int CommandEventAction018() { return HundredthWinAction(kStoryOwnerTwentyThree, 8, 38142, 38144); }
int CommandEventCond019() { return YearlingOfferCondition(IsDarkYearlingOffer, kTopicRival, true); }
// The buyer's ranch is drawn at random, so the condition must first make sure that the offer query
// finds one.
int CommandEventAction019() { return YearlingOfferAction(kStoryOwnerTwentyThree, 8, 38126, kTopicRival, kDrawnOfferRanch); }
int CommandEventCond020() { return AdmirationCondition(kStoryOwnerTwentyThree, kTopicRival, IsRacehorseDarkCoat, true); }
int CommandEventAction020() { return AdmirationAction(kStoryOwnerTwentyThree, 8, 38130, 3, kTopicRival); }
int CommandEventCond021() { return WorkListCondition(6, 2, kTopicRival, IsYoungHorseDarkCoat); }
int CommandEventAction021() { return WorkListAction(kStoryOwnerTwentyThree, 8, 38134, kTopicRival, kTopicWorkList); }
int CommandEventCond022() { return WorkListCondition(11, 0, kTopicRival, IsYoungHorseDarkCoat); }
int CommandEventAction022() { return WorkListAction(kStoryOwnerTwentyThree, 8, 38136, kTopicRival, kTopicDecember); }

// ---- 23-28: owner 7 ------------------------------------------------------------------------------------------------

int CommandEventCond023() { return OwnerGradeOneCondition(kStoryOwnerSeven); }
int CommandEventAction023() { return OwnerGradeOneAction(kStoryOwnerSeven, 7, 38164, 38165, 38166); }
int CommandEventCond024() { return HundredthWinCondition(kStoryOwnerSeven, 24); }
int CommandEventAction024() { return HundredthWinAction(kStoryOwnerSeven, 7, 38168, 38170); }
int CommandEventCond025() { return YearlingOfferCondition(IsChestnutYearlingOffer, 3, true); }
int CommandEventAction025() { return YearlingOfferAction(kStoryOwnerSeven, 7, 38154, 3, kDrawnOfferRanch); }
int CommandEventCond026() { return AdmirationCondition(kStoryOwnerSeven, 3, IsRacehorseChestnut, true); }
// Adds the sire and dam to the message before the common action sets the horse and starts the
// talk; set afterwards, they would come too late for the lines.
int CommandEventAction026() {
    const uint32_t horse = CommandSlot(0);
    SetMsgStallion(Id16(GetHorseSire(horse)), 0);
    SetMsgBroodmare(Id16(GetHorseDam(horse)), 0);
    return AdmirationAction(kStoryOwnerSeven, 7, 38158, 10, 3);
}
int CommandEventCond027() { return WorkListCondition(6, 2, 3, IsYoungHorseChestnut); }
int CommandEventAction027() { return WorkListAction(kStoryOwnerSeven, 7, 38160, 3, kTopicWorkList); }
int CommandEventCond028() { return WorkListCondition(11, 0, 3, IsYoungHorseChestnut); }
int CommandEventAction028() { return WorkListAction(kStoryOwnerSeven, 7, 38162, 3, kTopicDecember); }

// ---- 29-32: owner 35 ------------------------------------------------------------------------------------------------

int CommandEventCond029() { return OwnerGradeOneCondition(kStoryOwnerThirtyFive); }
int CommandEventAction029() { return OwnerGradeOneAction(kStoryOwnerThirtyFive, 7, 38190, 38191, 38192); }
int CommandEventCond030() { return HundredthWinCondition(kStoryOwnerThirtyFive, 30); }
int CommandEventAction030() { return HundredthWinAction(kStoryOwnerThirtyFive, 7, 38194, 38196); }

int CommandEventCond031() {
    if (!IsCommandTopicFree(kTopicOverseas) || GetOwnerRating(kStoryOwnerThirtyFive) == 0) return 0;
    const uint32_t n = FindPlayerHorses(kGradeOneBestQuery, nullptr, g_StoryHorses);
    return PickEarliest(n, [](uint32_t h, uint16_t* code) {
               if (GetHorseMajorWins(h) != 1 || !WonLastWeekOfGrade(h, code, IsGradeOneRace)) return false;
               const uint32_t age = GetHorseAge(h);
               const uint32_t month = GetCalendarMonth();
               // Two ways to pass. A horse of 4 or more needs speed 65 and some growth reserve, in
               // any month; a three-year-old passes only in month 10 or 11, whatever its speed. A
               // three-year-old with speed 70 in month 5 is therefore refused.
               const bool strong = GetHorseSpeed(h) >= 65 && GetHorseGrowthReserve(h) != 0 && age > 3;
               return strong || (age == 3 && (month == 10 || month == 11));
           })
               ? 1
               : 0;
}
int CommandEventAction031() {
    SetMsgRacehorse(CommandSlot(0), 0);
    return OwnerRemark(kStoryOwnerThirtyFive, 7, {38180, 38181}, 5, {kTopicOverseas});
}

// Looks ahead, not back: the horse must be entered in an overseas grade-one race this week and
// still have no top win. The code stored is that of the coming race, so the earliest start decides
// between several horses.
int CommandEventCond032() {
    if (!IsCommandTopicFree(kTopicOverseas) || GetOwnerRating(kStoryOwnerThirtyFive) == 0) return 0;
    const uint32_t n = FindPlayerHorses(kGradedWinnerQuery, nullptr, g_StoryHorses);
    return PickEarliest(n, [](uint32_t h, uint16_t* code) {
               if (GetHorseSpeed(h) < 65 || GetHorseGrowthReserve(h) == 0 || GetHorseAge(h) < 3) return false;
               return GetHorseTopWins(h) == 0 && CommandHorseRacesOverseasGradeOne(h, code);
           })
               ? 1
               : 0;
}
int CommandEventAction032() {
    const uint32_t horse = CommandSlot(0);
    SetMsgRacehorse(Id16(horse), 0);
    // The race has not been run yet, so its name comes from the next race; StoryLastRaceIndex
    // would give the wrong one.
    SetMsgRace(GetRaceIndexFromCode(static_cast<uint16_t>(GetHorseNextRace(horse))), 0);
    return OwnerRemark(kStoryOwnerThirtyFive, 7, {38182}, 0, {kTopicOverseas});
}

// ---- The table ----------------------------------------------------------------------------------------------------

const EventFunction kCommandEventConditions[kCommandEventCount] = {
    CommandEventCond000, CommandEventCond001, CommandEventCond002, CommandEventCond003, CommandEventCond004,
    CommandEventCond005, CommandEventCond006, CommandEventCond007, CommandEventCond008, CommandEventCond009,
    CommandEventCond010, CommandEventCond011, CommandEventCond012, CommandEventCond013, CommandEventCond014,
    CommandEventCond015, CommandEventCond016, CommandEventCond017, CommandEventCond018, CommandEventCond019,
    CommandEventCond020, CommandEventCond021, CommandEventCond022, CommandEventCond023, CommandEventCond024,
    CommandEventCond025, CommandEventCond026, CommandEventCond027, CommandEventCond028, CommandEventCond029,
    CommandEventCond030, CommandEventCond031, CommandEventCond032, CommandEventCond033, CommandEventCond034,
    CommandEventCond035, WeeklyEventCond049,  CommandEventCond037, CommandEventCond038, CommandEventCond039,
    CommandEventCond040, CommandEventCond041, CommandEventCond042, CommandEventCond043, CommandEventCond044,
    CommandEventCond045, CommandEventCond046, CommandEventCond047, CommandEventCond048, CommandEventCond049,
    CommandEventCond050, CommandEventCond051, CommandEventCond052, CommandEventCond053, CommandEventCond054,
    CommandEventCond055, CommandEventCond056, CommandEventCond057, CommandEventCond058, CommandEventCond059,
    CommandEventCond060, CommandEventCond061, CommandEventCond062, CommandEventCond063, CommandEventCond064,
    CommandEventCond065,
};

// Entry n is played for condition n of the table above, so both tables must keep the same order
// and length. Slot 36 pairs WeeklyEventCond049 with CommandEventAction036, so there the numbers in
// the names do not match.
const EventFunction kCommandEventActions[kCommandEventCount] = {
    CommandEventAction000, CommandEventAction001, CommandEventAction002, CommandEventAction003, CommandEventAction004,
    CommandEventAction005, CommandEventAction006, CommandEventAction007, CommandEventAction008, CommandEventAction009,
    CommandEventAction010, CommandEventAction011, CommandEventAction012, CommandEventAction013, CommandEventAction014,
    CommandEventAction015, CommandEventAction016, CommandEventAction017, CommandEventAction018, CommandEventAction019,
    CommandEventAction020, CommandEventAction021, CommandEventAction022, CommandEventAction023, CommandEventAction024,
    CommandEventAction025, CommandEventAction026, CommandEventAction027, CommandEventAction028, CommandEventAction029,
    CommandEventAction030, CommandEventAction031, CommandEventAction032, CommandEventAction033, CommandEventAction034,
    CommandEventAction035, CommandEventAction036, CommandEventAction037, CommandEventAction038, CommandEventAction039,
    CommandEventAction040, CommandEventAction041, CommandEventAction042, CommandEventAction043, CommandEventAction044,
    CommandEventAction045, CommandEventAction046, CommandEventAction047, CommandEventAction048, CommandEventAction049,
    CommandEventAction050, CommandEventAction051, CommandEventAction052, CommandEventAction053, CommandEventAction054,
    CommandEventAction055, CommandEventAction056, CommandEventAction057, CommandEventAction058, CommandEventAction059,
    CommandEventAction060, CommandEventAction061, CommandEventAction062, CommandEventAction063, CommandEventAction064,
    CommandEventAction065,
};
