// The weekly events of slots 32-63. Each condition hands its subject to the action in event slot 0
// (the jockey event 42 uses slots 6 and 7, event 61 keeps its owner in slot 11); the stories of
// owner 11, owner 23 and the partner jockey carry their horses, ranch and jockey from week to week
// in the game state's event subjects.
#include "events/weekly_events_32.h"

#include <cstring>

#include "database/storage/calendar.h"
#include "database/storage/chronicle.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/horse_names.h"
#include "database/entities/jockey.h"
#include "database/rules/last_week_races.h"
#include "database/entities/other_persons.h"
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/storage/display_names.h"
#include "database/entities/young_horse.h"
#include "events/ending_effects.h"
#include "events/event_hooks.h"
#include "events/event_manager.h"
#include "events/events_vocabulary.h"
#include "events/weekly_events.h"
#include "framework/numbers.h"
#include "framework/text_format.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "media/sound.h"

namespace {

// ---- Ids, words and numbers of these events ---------------------------------------------------------

constexpr uint32_t kPlayerRanchId = 41;
// Callers recognise a missing ranch with IsRanch and not by comparing with this number, so it has
// to stay at or above kRanchCount.
constexpr uint32_t kNoRanchId = 99;
constexpr uint32_t kClubOwner = kOwnerPartner;
constexpr uint32_t kOwnerEleven = 11;
constexpr uint32_t kOwnerThirteen = 13;
constexpr uint32_t kOwnerSeven = 7;
constexpr uint32_t kOwnerTwentyThree = 23;
constexpr uint32_t kOwnerThirtyFive = 35;
// Serves both as the "no young horse" result and as the size of the young horse buffers, which are
// declared one entry longer.
constexpr uint32_t kNoYoungHorse = 2400;
// The gift of event 39 carries this owner while its window is shown, before it passes to the
// player.
constexpr uint32_t kYoungHorseUnowned = 238;
// Places count from 0 here, so the last place that event 36 reports as it stands is 17. Anything
// from 18 upwards is clipped to 18.
constexpr uint32_t kNoPlaceInResult = 18;

constexpr uint32_t kRivalQuery = 0x80000u;
constexpr uint32_t kDebutQuery = 0x80000u;
constexpr uint32_t kPeopleQuery = 0xB0000000u;
constexpr uint32_t kRaceSlotQuery = 0x7E000000u;
constexpr uint32_t kNeighbourQuery = 0xA0008000u;
constexpr uint32_t kRelatedRanchQuery = 0xA00C8000u;
constexpr uint32_t kFriendRanchQuery = 0xA00C0000u;
constexpr uint32_t kPlayerYoungQuery = 0x4000000u;
constexpr uint32_t kAnyYoungQuery = 0x84000000u;
constexpr uint32_t kYoungHorseWindowWord = 1031;

// Sizes the `near` buffers and also caps the loops that fill them, so the two cannot drift apart.
constexpr uint32_t kRivalCandidates = 16;
// The number of noted young horses at which the player no longer receives the rivalry's gift: with
// 19 he still gets one, with 20 he does not.
constexpr uint32_t kGiftLimit = 20;
constexpr uint32_t kClubFee = 10000;
// Counts the terminating zero, because EnterText writes one into the last byte; 16 bytes are left
// for the name.
constexpr uint32_t kClubNameBytes = 17;
constexpr uint32_t kClubReadingBytes = 33;
constexpr uint32_t kCrownBufferBytes = 13;
constexpr uint32_t kClubChronicleFlag = 12;
// Both the length of the result array and the limit handed to the collecting call; change them
// together through this constant.
constexpr uint32_t kGradeOneRoom = 16;
constexpr uint32_t kGradeTwoThreeRoom = 19;

constexpr int kSoundKnock = 22;
constexpr int kSoundDoor = 23;
constexpr int kSoundFanfare = 24;

// The topics of the week these events take.
constexpr uint32_t kTopicOwnerEleven = 0;
constexpr uint32_t kTopicQuiz = 1;
constexpr uint32_t kTopicRivalry = 2;
constexpr uint32_t kTopicOwnerSeven = 3;
constexpr uint32_t kTopicOwnerThirtyFive = 4;
constexpr uint32_t kTopicJockey = 8;

// The event slots kept by the jockey event and the race-win remark of the group owners.
constexpr uint32_t kCloseJockeySlot = 6;
// Two slots apart from slot 0, because event 42 has to hand over two jockeys at once.
constexpr uint32_t kNewJockeySlot = 7;
constexpr uint32_t kRemarkOwnerSlot = 11;

// Row 0 is the right answer and takes no argument; rows 1 and 2 each take the name of a wrong
// area. Event 35 depends on this order when it tests the picked row against 0.
const char* const kQuizAnswers[3] = {"そこならこの近くだよ\n", "えっ、その牧場は%sだよ\n", "確か%sにあったと思うよ\n"};
// Event 41 takes row 2 as the right answer, so reordering the items means changing that test as
// well.
const char* const kRaceQuizItems[3] = {"ブリーダーズカップクラシック", "ジャパンカップダート", "ドバイワールドカップ"};
const char* const kClubCrownQuestion = "クラブの馬に冠名を使用しますか？";

// ---- Small helpers ----------------------------------------------------------------------------------------

uint16_t& Slot(uint32_t n) { return EventManager::slot[n]; }

bool IsFirstYear() { return GetYear() == 0; }
bool IsTopicFree(uint32_t topic) { return EventManager::IsTopicUsed(topic) == 0; }
bool Happened(uint32_t slot) { return EventManager::IsHappened(kEventWeekly, slot); }
void SetWeekly(uint32_t slot, int on) { EventManager::SetHappened(kEventWeekly, slot, on); }
// Stored results are looked up by how many years back they lie. In the first week of a year last
// week's race belongs to the year before, so the lookup needs 1 there and 0 in the other weeks.
uint32_t ResultYearsAgo() { return IsFirstWeekOfYear() ? 1 : 0; }

// A random entry of a list of `count`: the generator's low 16 bits modulo the count.
uint32_t DrawIndex(uint32_t count) { return static_cast<uint16_t>(NextRandom()) % count; }

// A busy half second between the knock and the door.
void WaitHalfSecond() { WaitUntilTick(GetTickCount() + 500); }

// The race a horse last ran, when it was a valid code run last week and the horse won it.
bool WonLastWeek(uint32_t horse, uint16_t* race = nullptr) {
    // Empty entries and horse ids out of range end here, before an id is used for a lookup.
    if (horse >= kRacehorseNone) return false;
    const uint16_t code = static_cast<uint16_t>(GetHorseLastRace(horse));
    // The validity test has to come first, because a horse without a last race has no code that
    // the week test could work on.
    if (!IsRaceCodeValid(code) || !IsHorseRaceLastWeek(code, horse)) return false;
    // Places count from 0, so any other value means the horse was beaten or is not in the result.
    if (FindResultRunner(code, horse, ResultYearsAgo()) != 0) return false;
    if (race) *race = code;
    return true;
}

// The horse's planned race when it is valid and run this week.
bool RacesThisWeek(uint32_t horse, uint16_t* race = nullptr) {
    if (horse >= kRacehorseNone) return false;
    const uint16_t code = static_cast<uint16_t>(GetHorseNextRace(horse));
    // 0 weeks means the current week. `race` is written after both tests passed, so on failure the
    // caller's variable keeps its old value.
    if (!IsRaceCodeValid(code) || GetWeeksUntilHorseRace(code, horse) != 0) return false;
    if (race) *race = code;
    return true;
}

// The record call fills four counters, of which the first is the number of wins; the array starts
// at zero.
uint32_t Wins(uint32_t horse) {
    uint16_t places[4] = {};
    GetHorseRaceRecord(horse, places);
    return places[0];
}

// Does not check the code. The actions that use it rely on their condition having found a race the
// horse has run.
uint16_t LastRaceIndex(uint32_t horse) { return GetRaceIndexFromCode(static_cast<uint16_t>(GetHorseLastRace(horse))); }

// A winner of a stored result that is one of the player's racehorses ridden by the jockey.
bool PartnerWon(uint16_t code, uint32_t jockey, uint32_t* winner) {
    const uint32_t yearsAgo = ResultYearsAgo();
    const uint32_t horse = GetResultRunner(code, 0, yearsAgo);
    // The range test stands first because the stored result may name no racehorse at all, and such
    // an id must not reach IsPlayerHorse. The jockey is read from the same place 0 and the same
    // year as the horse.
    if (horse >= kRacehorseNone || !IsPlayerHorse(horse) || GetResultJockey(code, 0, yearsAgo) != jockey) return false;
    *winner = horse;
    return true;
}

// The story jockey, with the common tests of the partnership events.
bool PartnerJockeyFree(uint32_t* jockey) {
    // `jockey` is written only when the function returns true. The topic test keeps a second
    // partnership event from following one that has already taken the topic.
    if (IsEventJockeyEmpty(0)) return false;
    if (!IsTopicFree(kTopicJockey)) return false;
    *jockey = GetEventJockey(0);
    return true;
}

// A partnership ends: the jockey is let go and the events that start and answer it may come again.
void EndPartnership() {
    // Event 42 asks for an empty event jockey, so without this a new partnership could not begin.
    // Callers must have finished reading the jockey before they come here.
    ClearEventJockey(0);
    SetWeekly(42, 0);
    SetWeekly(45, 0);
    SetWeekly(46, 0);
}

// The ranch of a query with the highest key, the first on equal keys; 99 for an empty query.
uint32_t BestRanch(uint32_t flags, uint32_t (*key)(uint32_t ranch)) {
    // Static, so the list is overwritten by the next call; only the single best id leaves the
    // function.
    static uint16_t ranches[kRanchCount + 1];
    const uint32_t n = FindRanches(flags, GetRanchRelation, ranches);
    uint32_t best = kNoRanchId;
    uint32_t bestKey = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t k = key(ranches[i]);
        // The first ranch gets in even when its key is 0, since nothing has been chosen yet. With
        // the keys 0, 7, 7 the second ranch replaces the first and the third does not replace the
        // second.
        if (best == kNoRanchId || k > bestKey) {
            best = ranches[i];
            bestKey = k;
        }
    }
    return best;
}

bool IsRanch(uint32_t ranch) { return ranch < kRanchCount; }

// The ranch and its person in the message context, when there is a ranch.
void SetRanchContext(uint32_t ranch) {
    // Without a ranch the message context is left as it was, so whatever an earlier scene set
    // there remains.
    if (!IsRanch(ranch)) return;
    SetMsgRanch(Id16(ranch), 0);
    SetMsgRanchPerson(Id16(GetRanchPerson(ranch)), 0);
}

// ---- Owner 13's quiz ------------------------------------------------------------------------------------

uint32_t FindNeighbourFarms(uint16_t* out) { return FindRanches(kNeighbourQuery, IsNeighbourFarm, out); }

// ---- Owner 23's rival horse -------------------------------------------------------------------------------

bool IsInSpeedBand(uint32_t horse, uint32_t speed) {
    const uint32_t s = GetHorseSpeed(horse);
    // Both sides add 5 instead of subtracting it, because the values are unsigned and speed - 5
    // would wrap round below 5. For speed 3 a horse of speed 0 passes (5 >= 3 and 0 <= 8), one of
    // speed 9 fails. The band includes both ends.
    return s + 5 >= speed && s <= speed + 5;
}

// Owner 23's own unraced horses near the player's horse's speed, at most 16.
uint32_t OwnerRivals(uint32_t speed, uint16_t* out) {
    static uint16_t horses[kRacehorseCount + 1];
    const uint32_t n = FindRacehorsesOfOwner(kRivalQuery, nullptr, horses, kOwnerTwentyThree);
    uint32_t count = 0;
    // Stops as soon as 16 are found, so later horses of the query are not considered, however well
    // they fit.
    for (uint32_t i = 0; i < n && count < kRivalCandidates; ++i) {
        const uint32_t h = horses[i];
        if (GetHorseRaceRecord(h, nullptr) == 0 && IsInSpeedBand(h, speed)) out[count++] = Id16(h);
    }
    return count;
}

// The fall-back: horses of any owner with a race in 2-9 weeks; the unraced ones near the speed that
// are not the player's (at most 16) go to `near`, the query's whole list to `all`.
uint32_t OtherRivals(uint32_t speed, uint16_t* near, uint16_t* all, uint32_t* allCount) {
    *allCount = FindRacehorses(kRivalQuery, HasRaceInTwoToNineWeeks, all);
    uint32_t count = 0;
    // The cap applies to `near` alone. `all` has already received the complete query result and
    // needs room for the whole stable of racehorses.
    for (uint32_t i = 0; i < *allCount && count < kRivalCandidates; ++i) {
        const uint32_t h = all[i];
        if (GetHorseRaceRecord(h, nullptr) == 0 && IsInSpeedBand(h, speed) && !IsPlayerHorse(h))
            near[count++] = Id16(h);
    }
    return count;
}

// Guards the repeated draw in DrawRival, which would never end on a list made up of the player's
// horses. An empty list gives false as well.
bool HasOtherHorseThanPlayers(const uint16_t* list, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        if (!IsPlayerHorse(list[i])) return true;
    return false;
}

// Whether a rival can be drawn for the player's horse at all.
bool CanFindRival(uint32_t speed) {
    // Goes through the same searches in the same order as DrawRival but changes no horse, so a
    // condition may call it freely. The two must be kept in step, or event 37 would pass its
    // condition and then find no rival.
    static uint16_t near[kRivalCandidates];
    static uint16_t all[kRacehorseCount + 1];
    if (OwnerRivals(speed, near) > 0) return true;
    uint32_t allCount = 0;
    if (OtherRivals(speed, near, all, &allCount) > 0) return true;
    return HasOtherHorseThanPlayers(all, allCount);
}

// A horse that joins owner 23 for the rivalry is renamed: his crown name and a created name of
// its own, キング or クイーン. When no created name can be added the horse keeps its name.
void RenameRival(uint32_t horse) {
    // The word is created before either part of the name is touched, so a failure leaves the old
    // name whole and never half replaced. Sex 0 receives the first word, any other value the
    // second.
    const uint32_t word = AddCreatedName(GetHorseSex(horse) == 0 ? "キング" : "クイーン");
    if (word == kInvalidWordId) return;
    SetHorseNameWord(horse, 0, GetOwnerCrownNameWord(kOwnerTwentyThree, 0));
    SetHorseNameWord(horse, 1, word);
}

// Looks in three steps: owner 23's own horses, then unraced horses of other owners near the speed,
// then any horse of the fall-back query that is not the player's. A horse from the last two steps
// changes owner and name, so a call has lasting effects and must be made once per challenge.
uint32_t DrawRival(uint32_t speed) {
    static uint16_t near[kRivalCandidates];
    static uint16_t all[kRacehorseCount + 1];
    const uint32_t own = OwnerRivals(speed, near);
    if (own > 0) {
        uint32_t best = kRacehorseNone;
        uint32_t bestWeeks = 0;
        for (uint32_t i = 0; i < own; ++i) {
            const uint16_t code = static_cast<uint16_t>(GetHorseNextRace(near[i]));
            // Horses without a planned race take no part in the search for the earliest start;
            // they can still be drawn below.
            if (!IsRaceCodeValid(code)) continue;
            const uint32_t weeks = GetWeeksUntilCode(code);
            // The horse that runs soonest wins, the earlier one on equal weeks: with 6, 4 and 4
            // weeks the second is taken.
            if (best == kRacehorseNone || weeks < bestWeeks) {
                best = near[i];
                bestWeeks = weeks;
            }
        }
        // When none of his horses has a planned race, chance decides among them. Returning here
        // skips the change of owner and name, as the horse is already his.
        return best != kRacehorseNone ? best : near[DrawIndex(own)];
    }
    uint32_t allCount = 0;
    const uint32_t others = OtherRivals(speed, near, all, &allCount);
    uint32_t rival = kRacehorseNone;
    if (others > 0) {
        rival = near[DrawIndex(others)];
    } else {
        // Drawn again until it is not the player's; the condition made sure there is such a horse.
        if (!HasOtherHorseThanPlayers(all, allCount)) return kRacehorseNone;
        // Ends because the test before it found at least one horse that is not the player's, which
        // also means allCount is not 0 and the modulo in DrawIndex is defined.
        do {
            rival = all[DrawIndex(allCount)];
        } while (IsPlayerHorse(rival));
    }
    // Reached just for horses that came from other owners. The owner changes even when RenameRival
    // cannot add a word and leaves the name alone.
    SetHorseOwner(rival, kOwnerTwentyThree);
    RenameRival(rival);
    return rival;
}

// ---- The rivalry's gift ------------------------------------------------------------------------------------

uint32_t DrawGiftYoungHorse(uint32_t ranch) {
    static uint16_t young[kNoYoungHorse + 1];
    // Young horses of the thankful ranch come first; without a valid ranch this search is skipped
    // and the wider one below takes over.
    uint32_t n = IsRanch(ranch) ? FindYoungHorsesOfRanch(kPlayerYoungQuery, IsGiftYoungHorse, young, ranch) : 0;
    if (n == 0) n = FindYoungHorses(kAnyYoungQuery, IsGiftYoungHorse, young);
    // Has to return before the draw, since DrawIndex would divide by 0 on an empty list.
    if (n == 0) return kNoYoungHorse;
    return young[DrawIndex(n)];
}

// Works in two steps: the horse is first shown as unowned and kept at the giving ranch, then
// handed to the player. It opens a talk of its own and leaves it open, so the caller must close
// its talk before the call and this one afterwards.
void GiveYoungHorse(uint32_t young, uint32_t ranch) {
    SetYoungHorseOwner(young, kYoungHorseUnowned);
    if (IsRanch(ranch)) SetYoungHorseKeptRanch(young, ranch);
    InfoRequest info;
    info.kind = InfoWindow::YoungHorse;
    info.id = young;
    info.flags = kYoungHorseWindowWord;
    GetDialogue().Browse(info);
    GetDialogue().Open(CurrentSecretarySpeaker());
    GetDialogue().Say(CurrentSecretarySpeaker(), 38123);
    // Comes after the window and the secretary's line, so that the window still shows the horse at
    // the giver's ranch.
    SetYoungHorseOwner(young, kPlayerOwner);
    SetYoungHorseKeptRanch(young, kPlayerRanchId);
    SetYoungHorseAcquisition(young, 2);
    SetYoungHorsePrice(young, 0);
    // The gift gets a note like the player's other young horses; event 39 compares the number of
    // noted ones with kGiftLimit.
    AllocYoungNote(young);
    if (IsRanch(ranch)) AddRanchRelation(ranch, 10);
}

// Conditions 38 and 39 need both event horses, so emptying these ends the rivalry for them. The
// ranch goes too, so that a later rivalry does not inherit it.
void ClearRivalry() {
    ClearEventHorse(1);
    ClearEventHorse(2);
    ClearEventRanch(0);
}

// ---- The group owners' horses ---------------------------------------------------------------------------

uint32_t GroupLength(uint32_t group) {
    // The stored count is signed and may exceed the list. It is brought into the range 0 to
    // kGroupListSize, so that loops over groupHorses stay within the array.
    const int count = EventManager::groupCount[group];
    if (count <= 0) return 0;
    return static_cast<uint32_t>(count) < kGroupListSize ? static_cast<uint32_t>(count) : kGroupListSize;
}

bool HasName(uint32_t owner) { return IsOwnerSlotEmpty(owner) == 0; }

// The first horse of a named group owner's list that passes `test`, stored in slot 0.
template <typename Test>
int FirstGroupHorse(uint32_t group, Test test) {
    // A group owner without a name yields no news, whatever his list holds.
    if (!HasName(kFirstGroupOwner + group)) return 0;
    const uint32_t n = GroupLength(group);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t h = EventManager::groupHorses[group][i];
        if (test(h)) {
            // Slot 0 is the only thing the action learns from the condition; the group number is
            // fixed in each event's own pair of functions.
            Slot(0) = Id16(h);
            return 1;
        }
    }
    return 0;
}

// One speaker's lines between the start and end sounds to tune 6, answered by the secretary: the
// scene of the group owners' and the partner jockey's news.
void NewsTalk(uint32_t speaker, std::initializer_list<uint32_t> lines, uint32_t answer) {
    // Names used in the lines come from the message context, so callers fill that before the call.
    // The end sound plays before the secretary's answer, while the talk is still open.
    PlaySoundEffect(kSceneStartSound, 1);
    PlayMusic(6);
    Dialogue& d = GetDialogue();
    d.Open(speaker);
    for (uint32_t m : lines) d.Say(speaker, m);
    PlaySoundEffect(kSceneEndSound, 1);
    d.Say(CurrentSecretarySpeaker(), answer);
    d.Close();
}

// The first horse of a group list that races this week.
int GroupRacerCondition(uint32_t group) {
    // Wrapped in a lambda because RacesThisWeek has a second, defaulted parameter, while the test
    // is called with the horse alone.
    return FirstGroupHorse(group, [](uint32_t h) { return RacesThisWeek(h); });
}

// With auto-advance the event counts as done without a scene. Otherwise the horse comes from slot
// 0 and its planned race is read afresh, which the condition has already found valid for this
// week.
int GroupRacerAction(uint32_t group) {
    if (IsAutoAdvanceOn()) return 1;
    const uint32_t owner = kFirstGroupOwner + group;
    const uint32_t horse = Slot(0);
    const uint16_t code = static_cast<uint16_t>(GetHorseNextRace(horse));
    SetMsgRacehorse(Id16(horse), 0);
    SetMsgRace(GetRaceIndexFromCode(code), 0);
    SetMsgOwner(Id16(owner), 0);
    PlaySoundEffect(kSceneStartSound, 1);
    PlayMusic(6);
    Dialogue& d = GetDialogue();
    d.Open(OwnerSpeaker(owner));
    d.Say(OwnerSpeaker(owner), 45092);
    // This message takes the track's name as an argument, whereas horse, race and owner come from
    // the message context set above.
    d.Say(OwnerSpeaker(owner), 45093, GetTrackName(GetRaceCodeRacecourse(code)));
    PlaySoundEffect(kSceneEndSound, 1);
    d.Say(CurrentSecretarySpeaker(), 45094);
    d.Close();
    return 1;
}

// A talk of one speaker framed by the start and end sounds: the story events' common form.
void OwnerTalk(uint32_t owner, int tune, std::initializer_list<uint32_t> messages) {
    // Differs from NewsTalk in that the secretary says nothing and the end sound follows the
    // closing of the talk.
    PlaySoundEffect(kSceneStartSound, 1);
    PlayMusic(tune);
    Dialogue& d = GetDialogue();
    d.Open(OwnerSpeaker(owner));
    for (uint32_t m : messages) d.Say(OwnerSpeaker(owner), m);
    d.Close();
    PlaySoundEffect(kSceneEndSound, 1);
}

// A row of a menu without a cancel row. The program's own menu always gives one; a dialogue that
// gives none (a script with no answer left) takes the first.
int32_t ChooseRow(const MenuRequest& menu) {
    const int32_t row = GetDialogue().Menu(menu);
    // A row outside the menu is treated like no row. Note what the fallback means to the callers:
    // row 0 is the right answer in event 35 but a wrong one in event 41.
    return row >= 0 && row < menu.count ? row : 0;
}

// A full-width entry that cannot be cancelled.
void EnterText(EntryKind kind, char* buffer, uint32_t size, uint32_t speaker) {
    EntryRequest entry;
    entry.kind = kind;
    entry.buffer = buffer;
    entry.size = static_cast<int32_t>(size);
    entry.speaker = speaker;
    entry.cancellable = false;
    do {
        // Cleared before each attempt, so that text from an entry that was not accepted cannot
        // show up in the next one.
        std::memset(buffer, 0, size);
    } while (!GetDialogue().Enter(entry));
    // Ends the text even if the entry filled the buffer to its last byte. The size must therefore
    // be at least 1.
    buffer[size - 1] = '\0';
}

}  // namespace

// `code` is filled only when WonLastWeek succeeds, and the && keeps the grade test from looking at
// it otherwise.
bool WonGradedRaceLastWeek(uint32_t horse) {
    uint16_t code = 0;
    return WonLastWeek(horse, &code) && IsGradedRace(GetRaceIndexFromCode(code));
}

// The first horse of a group list that won a graded race last week.
int GroupGradedWinCondition(uint32_t group) { return FirstGroupHorse(group, WonGradedRaceLastWeek); }

int GroupGradedWinAction(uint32_t group) {
    if (IsAutoAdvanceOn()) return 1;
    const uint32_t owner = kFirstGroupOwner + group;
    const uint32_t horse = Slot(0);
    // The last race is the one that was won, because the condition accepted the horse on that very
    // race.
    const uint16_t race = LastRaceIndex(horse);
    // A grade-one win is news enough without the owner's remark: the event is used up quietly.
    if (IsGradeOneRace(race)) return 1;
    SetMsgRacehorse(Id16(horse), 0);
    SetMsgRace(race, 0);
    SetMsgOwner(Id16(owner), 0);
    NewsTalk(OwnerSpeaker(owner), {45098, 45099}, 45100);
    return 1;
}

// ---- Callbacks ----------------------------------------------------------------------------------------------

uint32_t IsCloseJockey(uint32_t jockey) { return GetJockeyAffinity(jockey) > 49 ? 1 : 0; }

uint32_t IsPromisingNewJockey(uint32_t jockey) {
    // Being new is not enough: the skill total must reach 150, so 149 fails and 150 passes.
    return IsJockeyDebutWindowId(jockey) && GetJockeySkillTotal(jockey) >= 150 ? 1 : 0;
}

uint32_t IsLastWeekSlot(uint32_t code) {
    // Stepping back through the calendar call, instead of subtracting 1 from the week, also gives
    // the right slot when the current week is the first of its period.
    uint32_t period = 0, week = 0;
    AddWeeksToToday(-1, &period, &week);
    const uint16_t c = static_cast<uint16_t>(code);
    return GetCodePeriod(c) == period && GetCodeWeek(c) == week ? 1 : 0;
}

uint32_t IsNeighbourFarm(uint32_t ranch) {
    if (GetRanchArea(ranch) != GetRanchArea(kPlayerRanchId)) return 0;
    const uint32_t suffix = GetRanchSuffix(ranch);
    if (suffix != 1 && suffix != 2) return 0;
    // Owner 13 asks the quiz himself, so his own ranch is not a farm he would ask about.
    return ranch != GetOwnerRanch(kOwnerThirteen) ? 1 : 0;
}

uint32_t HasRaceInTwoToNineWeeks(uint32_t horse) {
    const uint16_t code = static_cast<uint16_t>(GetHorseNextRace(horse));
    if (!IsRaceCodeValid(code)) return 0;
    const uint32_t weeks = GetWeeksUntilCode(code);
    // Both ends count: 2 and 9 weeks pass, 1 and 10 do not. The nearer limit leaves some weeks
    // between the challenge and the race.
    return weeks >= 2 && weeks <= 9 ? 1 : 0;
}

uint32_t IsGiftYoungHorse(uint32_t young) {
    // The wide query of the gift search is not bound to one ranch, so the player's own young
    // horses have to be refused here.
    if (IsPlayerYoungHorse(young)) return 0;
    const uint32_t speed = GetYoungHorseSpeed(young);
    return speed >= 60 && speed <= 65 ? 1 : 0;
}

// Copies the special person's names, reading code, face, sex and parameters onto the club's owner.
// The club name entered in event 50 is held as that owner's alias, which this function does not
// set.
void MakeClubPartner(uint32_t person) {
    SetPartnerPersonId(person);
    SetOwnerFamilyName(kClubOwner, GetSpecialPersonFamilyName(person));
    SetOwnerGivenName(kClubOwner, GetSpecialPersonGivenName(person));
    SetOwnerReadingCode(kClubOwner, GetSpecialPersonText(person));
    SetOwnerFace(kClubOwner, GetSpecialPersonFace(person));
    SetOwnerFemale(kClubOwner, static_cast<uint32_t>(GetSpecialPersonFlag(person)));
    ApplySpecialPersonParams(person);
}

// ---- 32-34: the end of owner 11's story and his first-year talks ---------------------------------------------

int WeeklyEventCond032() {
    // The horse must be known to exist before its age is read, hence the order of the tests.
    if (!IsCalendarWeek(11, 3) || IsEventHorseEmpty(0)) return 0;
    return GetHorseAge(GetEventHorse(0)) == 3 ? 1 : 0;
}

// No scene is played. Emptying the event horse and marking events 29 to 31 as happened closes the
// story, so that they do not come up for a horse that is gone.
int WeeklyEventAction032() {
    ClearEventHorse(0);
    SetWeekly(29, 1);
    SetWeekly(30, 1);
    SetWeekly(31, 1);
    return 1;
}

int WeeklyEventCond033() { return IsFirstYear() && IsCalendarWeek(6, 2) && IsTopicFree(kTopicOwnerEleven) ? 1 : 0; }

int WeeklyEventAction033() {
    // Auto-advance uses the event up before the rating and the topic are touched, so owner 11's
    // rating stays as it was and the topic remains free.
    if (IsAutoAdvanceOn()) return 1;
    OwnerTalk(kOwnerEleven, 7, {38035, 38036, 38037});
    AddOwnerRating(kOwnerEleven, 5);
    EventManager::MarkTopicUsed(kTopicOwnerEleven);
    return 1;
}

int WeeklyEventCond034() { return IsFirstYear() && IsCalendarWeek(11, 0) && IsTopicFree(kTopicOwnerEleven) ? 1 : 0; }

int WeeklyEventAction034() {
    if (IsAutoAdvanceOn()) return 1;
    OwnerTalk(kOwnerEleven, 7, {38038, 38039});
    AddOwnerRating(kOwnerEleven, 5);
    EventManager::MarkTopicUsed(kTopicOwnerEleven);
    return 1;
}

// ---- 35: owner 13's quiz --------------------------------------------------------------------------------------

int WeeklyEventCond035() {
    if (!IsFirstYear() || !IsCalendarWeek(4, 1) || !IsTopicFree(kTopicQuiz)) return 0;
    // The quiz is about a neighbouring farm; without one there is nothing to ask.
    return FindNeighbourFarms(nullptr) > 0 ? 1 : 0;
}

int WeeklyEventAction035() {
    static uint16_t farms[kRanchCount + 1];
    const uint32_t n = FindNeighbourFarms(farms);
    // The condition has already found a farm, so the fallback is a second guard; with it the
    // context stays unset and the quiz still runs.
    const uint32_t ranch = n > 0 ? farms[DrawIndex(n)] : kNoRanchId;
    const uint32_t home = GetRanchArea(kPlayerRanchId);
    int32_t areas[2] = {-1, -1};
    for (uint32_t counted = 0; counted < 2;) {
        const int32_t area = static_cast<int32_t>(DrawIndex(7));
        // Rejects the player's own area, which would make a wrong answer true, and a repeat of the
        // first pick. With home 3 and the draws 3, 5, 5, 1 the areas become 5 and 1. Comparing
        // with the previous pick is enough as long as there are two.
        if (area == static_cast<int32_t>(home) || (counted > 0 && area == areas[counted - 1])) continue;
        areas[counted++] = area;
    }
    char answers[3][128] = {};
    // Row 0 says the farm is close by. That is true by construction, because IsNeighbourFarm
    // accepts only farms in the area of the player's ranch.
    FormatString(answers[0], kQuizAnswers[0]);
    FormatString(answers[1], kQuizAnswers[1], GetRanchAreaName(areas[0]));
    FormatString(answers[2], kQuizAnswers[2], GetRanchAreaName(areas[1]));
    const char* labels[3] = {answers[0], answers[1], answers[2]};

    PlaySoundEffect(kSceneStartSound, 1);
    PlayMusic(6);
    SetRanchContext(ranch);
    Dialogue& d = GetDialogue();
    d.Open(OwnerSpeaker(kOwnerThirteen));
    d.Prompt(OwnerSpeaker(kOwnerThirteen), 38049);
    MenuRequest menu;
    menu.count = 3;
    menu.labels = labels;
    menu.cancelRow = false;
    const int32_t pick = ChooseRow(menu);
    d.Say(OwnerSpeaker(kOwnerThirteen), 38050);
    PlaySoundEffect(kSceneEndSound, 1);
    d.Say(CurrentSecretarySpeaker(), 38051);
    d.Close();
    // The topic is taken whatever the answer was, so a wrong answer does not bring another event
    // of this topic.
    EventManager::MarkTopicUsed(kTopicQuiz);
    // Only the right answer uses the quiz up; owner 7's talk of the next week tells which it was.
    return pick == 0 ? 1 : 0;
}

// ---- 36-39: owner 23's rivalry ------------------------------------------------------------------------------

int WeeklyEventCond036() {
    // A rating of 0 stands for "not met yet": the action adds 10, after which this condition
    // fails.
    if (!IsTopicFree(kTopicRivalry) || GetOwnerRating(kOwnerTwentyThree) != 0) return 0;
    static uint16_t horses[kRacehorseCount + 1];
    const uint32_t n = FindPlayerHorses(0, nullptr, horses);
    for (uint32_t i = 0; i < n; ++i) {
        const uint16_t code = static_cast<uint16_t>(GetHorseLastRace(horses[i]));
        // -1 means the race was run last week. Any place will do, and the first such horse in the
        // query's order is taken.
        if (IsRaceCodeValid(code) && GetWeeksUntilHorseRace(code, horses[i]) == -1) {
            Slot(0) = horses[i];
            return 1;
        }
    }
    return 0;
}

int WeeklyEventAction036() {
    // Returns 0, so the meeting is not used up by auto-advance and can still take place later.
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t horse = Slot(0);
    const uint32_t place = FindResultRunner(static_cast<uint16_t>(GetHorseLastRace(horse)), horse, ResultYearsAgo());
    PlaySoundEffect(kSceneStartSound, 1);
    // Places count from 0, so 1 is added for the message: place 4 is shown as 5. A horse not found
    // in the result is clipped to 18 and shown as 19.
    SetMsgRegister(static_cast<int32_t>((place < kNoPlaceInResult ? place : kNoPlaceInResult) + 1), 0);
    PlayMusic(8);
    Dialogue& d = GetDialogue();
    d.Open(OwnerSpeaker(kOwnerTwentyThree));
    d.Say(OwnerSpeaker(kOwnerTwentyThree), 38074);
    d.Say(OwnerSpeaker(kOwnerTwentyThree), 38075);
    d.Say(OwnerSpeaker(kOwnerTwentyThree), 38077);
    PlaySoundEffect(kSceneEndSound, 1);
    d.Say(CurrentSecretarySpeaker(), 38078);
    d.Close();
    AddOwnerRating(kOwnerTwentyThree, 10);
    EventManager::MarkTopicUsed(kTopicRivalry);
    return 1;
}

// Chooses the player's fastest horse that has never started and runs in exactly two weeks, then
// makes sure a rival can be found for its speed. That horse goes to the action in slot 0.
int WeeklyEventCond037() {
    if (!IsTopicFree(kTopicRivalry)) return 0;
    static uint16_t horses[kRacehorseCount + 1];
    const uint32_t n = FindPlayerHorses(kDebutQuery, nullptr, horses);
    uint32_t best = kRacehorseNone;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t h = horses[i];
        if (GetHorseTotalStarts(h) != 0) continue;
        if (GetWeeksUntilHorseRace(static_cast<uint16_t>(GetHorseNextRace(h)), h) != 2) continue;
        // The comparison is strict, so of two equally fast horses the earlier one stays.
        if (best == kRacehorseNone || GetHorseSpeed(h) > GetHorseSpeed(best)) best = h;
    }
    if (best == kRacehorseNone || !CanFindRival(GetHorseSpeed(best))) return 0;
    Slot(0) = Id16(best);
    return 1;
}

int WeeklyEventAction037() {
    if (IsAutoAdvanceOn()) return 1;
    const uint32_t player = Slot(0);
    // Drawn before the talk opens, because the rival's name belongs in the message context. The
    // search may renew a horse's owner and name, which is why nothing above this line draws one.
    const uint32_t rival = DrawRival(GetHorseSpeed(player));
    // Leaves the event unused, so the challenge can come in another week.
    if (rival == kRacehorseNone) return 0;
    PlaySoundEffect(kSceneStartSound, 1);
    PlayMusic(8);
    SetMsgRacehorse(Id16(player), 0);
    SetMsgRacehorse(Id16(rival), 1);
    Dialogue& d = GetDialogue();
    const uint32_t owner = OwnerSpeaker(kOwnerTwentyThree);
    d.Open(owner);
    d.Say(owner, 38079);
    d.Say(owner, 38080);
    if (d.Ask(owner, 38081)) {
        d.Say(owner, 38082);
        d.Say(owner, 38083);
        PlaySoundEffect(kSceneEndSound, 1);
        d.Say(CurrentSecretarySpeaker(), 38086);
        d.Close();
        // The two event horses carry the rivalry on: 1 is the player's horse and 2 the rival.
        // Events 38 and 39 do not start without both.
        SetEventHorse(1, player);
        SetEventHorse(2, rival);
        AddOwnerRating(kOwnerTwentyThree, 10);
        // The challenge has made the two known to each other, so the first meeting is no longer
        // needed.
        SetWeekly(36, 1);
    } else {
        d.Say(owner, 38084);
        d.Say(owner, 38085);
        d.Close();
        PlaySoundEffect(kSceneEndSound, 1);
        AddOwnerRating(kOwnerTwentyThree, 5);
        // A refused challenge closes the whole story.
        SetWeekly(36, 1);
        // Neither event could find its horses after a refusal; the marks settle them for good,
        // together with the command events 9 to 16 of the same story.
        SetWeekly(38, 1);
        for (uint32_t command = 9; command <= 16; ++command) EventManager::SetHappened(kEventCommand, command, 1);
        SetWeekly(39, 1);
    }
    EventManager::MarkTopicUsed(kTopicRivalry);
    return 1;
}

int WeeklyEventCond038() {
    return IsTopicFree(kTopicRivalry) && !IsEventHorseEmpty(1) && !IsEventHorseEmpty(2) ? 1 : 0;
}

int WeeklyEventAction038() {
    // Dropping the horses here also takes away the subject of event 39, so the rivalry ends
    // without a scene.
    if (IsAutoAdvanceOn()) {
        ClearEventHorse(1);
        ClearEventHorse(2);
        return 1;
    }
    const uint32_t ranch = BestRanch(kRelatedRanchQuery, GetRanchFacilityA);
    // Person 0 stands in as speaker when no related ranch exists; the scene is played all the
    // same.
    const uint32_t person = IsRanch(ranch) ? GetRanchPerson(ranch) : 0;
    PlaySoundEffect(kSceneStartSound, 1);
    SetRanchContext(ranch);
    PlayMusic(6);
    Dialogue& d = GetDialogue();
    d.Open(RanchPersonSpeaker(person));
    d.Say(RanchPersonSpeaker(person), 38087);
    d.Say(RanchPersonSpeaker(person), 38088);
    d.Say(RanchPersonSpeaker(person), 38089);
    PlaySoundEffect(kSceneEndSound, 1);
    d.Say(CurrentSecretarySpeaker(), 38090);
    d.Close();
    // Without a related ranch there is nobody to know better: no relation changes, no ranch is kept.
    if (IsRanch(ranch)) {
        AddRanchRelation(ranch, 5);
        // Kept for event 39, where this ranch's person speaks again and the ranch is the first
        // source of the gift.
        SetEventRanch(0, ranch);
    }
    EventManager::MarkTopicUsed(kTopicRivalry);
    return 1;
}

int WeeklyEventCond039() {
    if (!IsCalendarWeek(9, 4) || IsEventHorseEmpty(1) || IsEventHorseEmpty(2)) return 0;
    // The rival's age alone sets the time; the age of the player's horse is not asked.
    return GetHorseAge(GetEventHorse(2)) == 3 ? 1 : 0;
}

int WeeklyEventAction039() {
    if (IsAutoAdvanceOn()) {
        ClearRivalry();
        return 1;
    }
    const uint32_t player = GetEventHorse(1);
    const uint32_t rival = GetEventHorse(2);
    // A missing ranch is allowed, since event 38 may not have kept one. The speaker then falls
    // back to person 0 and the gift is sought among all ranches.
    const uint32_t ranch = IsEventRanchEmpty(0) ? kNoRanchId : GetEventRanch(0);
    const uint32_t person = IsRanch(ranch) ? GetRanchPerson(ranch) : 0;
    const uint32_t playerEarnings = GetHorseTotalEarnings(player);
    const uint32_t rivalEarnings = GetHorseTotalEarnings(rival);
    SetMsgRacehorse(Id16(player), 0);
    SetMsgRacehorse(Id16(rival), 1);
    // Registers 0 and 1 hold the wins and 2 and 3 the earnings, each time the player's horse
    // before the rival.
    SetMsgRegister(static_cast<int32_t>(Wins(player)), 0);
    SetMsgRegister(static_cast<int32_t>(Wins(rival)), 1);
    if (IsRanch(ranch)) SetMsgRanchPerson(Id16(person), 0);
    SetMsgRegister(static_cast<int32_t>(playerEarnings), 2);
    SetMsgRegister(static_cast<int32_t>(rivalEarnings), 3);
    PlaySoundEffect(kSceneStartSound, 1);
    PlayMusic(8);
    Dialogue& d = GetDialogue();
    const uint32_t owner = OwnerSpeaker(kOwnerTwentyThree);
    d.Open(owner);
    d.Say(owner, 38115);
    d.Say(owner, 38116);
    // Total earnings decide, not wins: a horse with fewer wins but more money still comes out
    // ahead.
    if (playerEarnings < rivalEarnings) {
        d.Say(owner, 38118);
        d.Say(RanchPersonSpeaker(person), 38122);
        d.Say(owner, 38119);
        d.Say(CurrentSecretarySpeaker(), 38125);
    } else {
        // Equal earnings count as the player's win.
        PlayMusic(6);
        static uint16_t young[kNoYoungHorse + 1];
        const uint32_t own = FindNotedYoungHorses(kPlayerYoungQuery, nullptr, young);
        // The limit is tested before the draw, so a player with 20 noted young horses is treated
        // like one for whom no gift was found.
        const uint32_t gift = own < kGiftLimit ? DrawGiftYoungHorse(ranch) : kNoYoungHorse;
        d.Say(owner, 38117);
        d.Say(RanchPersonSpeaker(person), 38120);
        if (gift == kNoYoungHorse) {
            // No room for another young horse, or none to give: the thanks without a gift.
            d.Say(RanchPersonSpeaker(person), 38121);
            d.Say(CurrentSecretarySpeaker(), 38124);
        } else {
            // GiveYoungHorse browses a window and then opens the secretary's talk, so this talk
            // has to end first. The Close after the branches then ends the secretary's.
            d.Close();
            GiveYoungHorse(gift, ranch);
        }
        AddOwnerRating(kOwnerTwentyThree, 10);
    }
    d.Close();
    PlaySoundEffect(kSceneEndSound, 1);
    EventManager::MarkTopicUsed(kTopicRivalry);
    // Stands last because the horses and the ranch were read from these event subjects at the
    // start, and nothing after this point needs them.
    ClearRivalry();
    return 1;
}

// ---- 40-41: owners 7 and 35 in the first year -----------------------------------------------------------------

int WeeklyEventCond040() { return IsTopicFree(kTopicOwnerSeven) && IsFirstYear() && IsCalendarWeek(4, 2) ? 1 : 0; }

int WeeklyEventAction040() {
    PlaySoundEffect(kSceneStartSound, 1);
    PlayMusic(7);
    Dialogue& d = GetDialogue();
    const uint32_t seven = OwnerSpeaker(kOwnerSeven);
    const uint32_t thirteen = OwnerSpeaker(kOwnerThirteen);
    d.Open(seven);
    d.Say(seven, 38146);
    d.Say(seven, 38147);
    // Must be read before event 35 is marked below. At this point the flag still tells a right
    // answer from a wrong one, as the quiz returns 1 only for the right row.
    const bool answered = Happened(35);
    d.Say(thirteen, answered ? 38148 : 38150);
    d.Say(thirteen, answered ? 38149 : 38151);
    AddOwnerRating(kOwnerThirteen, answered ? 20 : 15);
    d.Say(seven, 38152);
    PlaySoundEffect(kSceneEndSound, 1);
    d.Say(CurrentSecretarySpeaker(), 38153);
    d.Close();
    AddOwnerRating(kOwnerSeven, 10);
    // Marked even after a wrong answer, so the quiz is settled once owners 7 and 13 have talked
    // about it.
    SetWeekly(35, 1);
    EventManager::MarkTopicUsed(kTopicOwnerSeven);
    return 1;
}

int WeeklyEventCond041() { return IsTopicFree(kTopicOwnerThirtyFive) && IsFirstYear() && IsCalendarWeek(2, 4) ? 1 : 0; }

int WeeklyEventAction041() {
    PlaySoundEffect(kSceneStartSound, 1);
    PlayMusic(7);
    Dialogue& d = GetDialogue();
    const uint32_t owner = OwnerSpeaker(kOwnerThirtyFive);
    d.Open(owner);
    d.Say(owner, 38172);
    d.Prompt(owner, 38173);
    MenuRequest menu;
    menu.count = 3;
    menu.labels = kRaceQuizItems;
    menu.cancelRow = false;
    // The answer changes the lines and the rating, 10 against 5; the event itself is used up
    // either way.
    const bool right = ChooseRow(menu) == 2;
    d.Say(owner, right ? 38174 : 38176);
    d.Say(owner, 38175);
    PlaySoundEffect(kSceneEndSound, 1);
    d.Say(CurrentSecretarySpeaker(), right ? 38177 : 38179);
    d.Say(CurrentSecretarySpeaker(), 38178);
    AddOwnerRating(kOwnerThirtyFive, right ? 10 : 5);
    d.Close();
    EventManager::MarkTopicUsed(kTopicOwnerThirtyFive);
    return 1;
}

// ---- 42-48: the jockey partnership ----------------------------------------------------------------------------

int WeeklyEventCond042() {
    // An existing partner jockey blocks a new one, so a single partnership runs at a time.
    if (!IsCalendarWeek(0, 0) || !IsEventJockeyEmpty(0)) return 0;
    static uint16_t jockeys[kJockeyCount + 1];
    uint32_t n = FindJockeys(kPeopleQuery, IsCloseJockey, jockeys);
    if (n == 0) return 0;
    uint32_t close = jockeys[0];
    for (uint32_t i = 1; i < n; ++i)
        if (GetJockeyAffinity(jockeys[i]) > GetJockeyAffinity(close)) close = jockeys[i];
    // Fills the same buffer again. This works because the close jockey was already copied out as
    // an id; keep that order.
    n = FindJockeys(kPeopleQuery, IsPromisingNewJockey, jockeys);
    if (n == 0) return 0;
    uint32_t promising = jockeys[0];
    for (uint32_t i = 1; i < n; ++i)
        if (GetJockeySkillTotal(jockeys[i]) > GetJockeySkillTotal(promising)) promising = jockeys[i];
    Slot(kCloseJockeySlot) = Id16(close);
    Slot(kNewJockeySlot) = Id16(promising);
    return 1;
}

int WeeklyEventAction042() {
    // Returns 0, so auto-advance neither starts a partnership nor uses the event up.
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t close = Slot(kCloseJockeySlot);
    const uint32_t fresh = Slot(kNewJockeySlot);
    PlaySoundEffect(kSceneStartSound, 1);
    PlayMusic(6);
    SetMsgJockey(Id16(close), 0);
    SetMsgJockey(Id16(fresh), 1);
    Dialogue& d = GetDialogue();
    d.Open(JockeySpeaker(close));
    d.Say(JockeySpeaker(close), 38198);
    d.Say(JockeySpeaker(fresh), 38199);
    const bool yes = d.Ask(JockeySpeaker(close), 38200);
    d.Say(JockeySpeaker(fresh), yes ? 38201 : 38203);
    // The newcomer moves to place 0 for the remaining lines, where until now the close jockey
    // stood.
    SetMsgJockey(Id16(fresh), 0);
    d.Say(JockeySpeaker(close), yes ? 38202 : 38204);
    PlaySoundEffect(kSceneEndSound, 1);
    d.Say(CurrentSecretarySpeaker(), yes ? 38205 : 38206);
    d.Close();
    EventManager::MarkTopicUsed(kTopicJockey);
    if (yes) {
        AddJockeyAffinity(close, 5);
        AddJockeyAffinity(fresh, 10);
        // This is what events 43 to 48 look for. A refusal stores nobody and returns 0, so the
        // proposal may come again.
        SetEventJockey(0, fresh);
        return 1;
    }
    // A refusal hurts, but the friendship is never lost altogether.
    if (SubJockeyAffinity(close, 10) == 0) SetJockeyAffinity(close, 1);
    AddJockeyAffinity(fresh, 1);
    return 0;
}

// The horse the partner jockey won one of the races with, stored in slot 0.
static int PartnerWinAmong(const uint16_t* races, uint32_t n, uint32_t jockey) {
    // Takes the first win in the order of the list; further wins of the same week are not
    // mentioned.
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t winner = kRacehorseNone;
        if (PartnerWon(races[i], jockey, &winner)) {
            Slot(0) = Id16(winner);
            return 1;
        }
    }
    return 0;
}

int WeeklyEventCond043() {
    uint32_t jockey = 0;
    // The win counter is tested first and saves the search through the results for a jockey who
    // cannot have won such a race.
    if (!PartnerJockeyFree(&jockey) || GetJockeyGradedWins(jockey) == 0) return 0;
    uint16_t races[kGradeOneRoom];
    const uint32_t n = CollectLastWeekGradeOneRaces(races, kGradeOneRoom);
    return PartnerWinAmong(races, n, jockey);
}

// The partner jockey's word after the event horse's win: two lines of the jockey, the secretary's
// answer, and the jockey's affinity raised.
static void PartnerJockeyWinTalk(uint32_t firstMessage, uint32_t affinity) {
    // Relies on two things still being in place: the winner in slot 0, put there by
    // PartnerWinAmong, and the event jockey, so EndPartnership must come afterwards.
    const uint32_t jockey = GetEventJockey(0);
    SetMsgRacehorse(Slot(0), 0);
    SetMsgRace(LastRaceIndex(Slot(0)), 0);
    SetMsgJockey(Id16(jockey), 0);
    // Three consecutive message numbers are needed: 38210 gives 38210 and 38211 to the jockey and
    // 38212 to the secretary.
    NewsTalk(JockeySpeaker(jockey), {firstMessage, firstMessage + 1}, firstMessage + 2);
    AddJockeyAffinity(jockey, affinity);
}

int WeeklyEventAction043() {
    if (IsAutoAdvanceOn()) {
        // A grade-one win ends the partnership even without the scene. Returning 0 leaves the
        // event unused, so that it can come for the next partner as well.
        EndPartnership();
        return 0;
    }
    PartnerJockeyWinTalk(38210, 10);
    EndPartnership();
    EventManager::MarkTopicUsed(kTopicJockey);
    return 0;
}



int WeeklyEventCond045() {
    uint32_t jockey = 0;
    if (!PartnerJockeyFree(&jockey) || GetJockeyWins(jockey) == 0) return 0;
    static uint16_t codes[kRaceSlotCount + 1];
    // Takes the slots of last week without regard to grade, unlike events 43 and 48, so any win on
    // one of the player's horses counts.
    const uint32_t n = FindRaceSlots(kRaceSlotQuery, IsLastWeekSlot, codes);
    return PartnerWinAmong(codes, n, jockey);
}

int WeeklyEventAction045() {
    if (IsAutoAdvanceOn()) {
        // Events 45 and 46 are two ways of telling of the jockey's first wins, with and without
        // the player's horse. Whichever comes first marks the other as happened.
        SetWeekly(46, 1);
        return 1;
    }
    const uint32_t jockey = GetEventJockey(0);
    SetMsgRacehorse(Slot(0), 0);
    SetMsgJockey(Id16(jockey), 0);
    NewsTalk(JockeySpeaker(jockey), {38207}, 38208);
    AddJockeyAffinity(jockey, 5);
    SetWeekly(46, 1);
    EventManager::MarkTopicUsed(kTopicJockey);
    return 1;
}

int WeeklyEventCond046() {
    uint32_t jockey = 0;
    // Asks for any win of the jockey, not for one on the player's horse; that case belongs to
    // event 45.
    return PartnerJockeyFree(&jockey) && GetJockeyWins(jockey) != 0 ? 1 : 0;
}

int WeeklyEventAction046() {
    if (IsAutoAdvanceOn()) {
        SetWeekly(45, 1);
        return 1;
    }
    const uint32_t jockey = GetEventJockey(0);
    PlaySoundEffect(kSceneStartSound, 1);
    PlayMusic(6);
    SetMsgJockey(Id16(jockey), 0);
    Dialogue& d = GetDialogue();
    d.Open(JockeySpeaker(jockey));
    d.Say(JockeySpeaker(jockey), 38209);
    d.Close();
    PlaySoundEffect(kSceneEndSound, 1);
    SetWeekly(45, 1);
    EventManager::MarkTopicUsed(kTopicJockey);
    return 1;
}

int WeeklyEventCond047() {
    uint32_t jockey = 0;
    // From 30 wins the jockey stands on his own: the action ends the partnership.
    return PartnerJockeyFree(&jockey) && GetJockeyWins(jockey) >= 30 ? 1 : 0;
}

int WeeklyEventAction047() {
    if (IsAutoAdvanceOn()) {
        EndPartnership();
        return 0;
    }
    // Copied before EndPartnership clears the event jockey, as the talk and the affinity both need
    // the id.
    const uint32_t jockey = GetEventJockey(0);
    SetMsgJockey(Id16(jockey), 0);
    NewsTalk(JockeySpeaker(jockey), {38216, 38217}, 38218);
    AddJockeyAffinity(jockey, 5);
    EndPartnership();
    EventManager::MarkTopicUsed(kTopicJockey);
    return 0;
}

int WeeklyEventCond048() {
    uint32_t jockey = 0;
    // Event 45 also counts as happened when event 46 has marked it, so either remark on the
    // jockey's first win opens the way to this one.
    if (!PartnerJockeyFree(&jockey) || !Happened(45) || GetJockeyWins(jockey) == 0) return 0;
    uint16_t races[kGradeTwoThreeRoom];
    const uint32_t n = CollectLastWeekGradeTwoThreeRaces(races, kGradeTwoThreeRoom);
    return PartnerWinAmong(races, n, jockey);
}

int WeeklyEventAction048() {
    if (IsAutoAdvanceOn()) return 0;
    PartnerJockeyWinTalk(38219, 5);
    EventManager::MarkTopicUsed(kTopicJockey);
    // Returns 0 and keeps the partnership, so the praise can be repeated after a later win of this
    // grade.
    return 0;
}

// ---- 49-51: the partner club ----------------------------------------------------------------------------------

int WeeklyEventCond049() { return IsFirstYear() && IsCalendarWeek(1, 3) ? 1 : 0; }

int WeeklyEventAction049() {
    // The friendliest ranch according to the relation value. If there is none, SetRanchContext
    // leaves the context alone and the scene still plays.
    const uint32_t ranch = BestRanch(kFriendRanchQuery, GetRanchRelation);
    PlaySoundEffect(kSoundKnock, 1);
    WaitHalfSecond();
    PlaySoundEffect(kSoundDoor, 1);
    Dialogue& d = GetDialogue();
    d.Open(CurrentSecretarySpeaker());
    d.Say(CurrentSecretarySpeaker(), 36014);
    PlaySoundEffect(kSoundFanfare, 1);
    SetRanchContext(ranch);
    d.Say(CurrentSecretarySpeaker(), 36015);
    d.Say(CurrentSecretarySpeaker(), 36016);
    d.Close();
    return 1;
}

int WeeklyEventCond050() {
    if (GetPartnerCandidate() >= 6 || !EventManager::IsHappened(kEventOwnerVisit, 0)) return 0;
    const uint32_t month = GetCalendarMonth();
    // Months 1 to 6 are accepted whole, and the two week tests add a piece of month 0 before them
    // and of month 7 after them.
    const bool inSeason = (month >= 1 && month <= 6) || IsCalendarWeek(0, 3) || IsCalendarWeek(7, 0);
    return inSeason ? 1 : 0;
}

int WeeklyEventAction050() {
    // Returns 0, since a name must be typed in; the visit waits until auto-advance is off.
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t person = GetPartnerCandidate();
    char name[kClubNameBytes] = {};
    char reading[kClubReadingBytes] = {};
    SetMsgSpecialPerson(Id16(person), 0);
    PlaySoundEffect(kSceneStartSound, 1);
    PlayMusic(7);
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    const uint32_t partner = SpecialSpeaker(person);
    d.Open(secretary);
    d.Say(secretary, 33024);
    d.Say(partner, 33025);
    d.Say(secretary, 33026);
    d.Say(partner, 33027);
    d.Say(secretary, 33028);
    d.Say(partner, 33029);
    d.Say(partner, 33030);
    d.Say(secretary, 33031);
    d.Say(partner, 33032);
    d.Say(secretary, 33033);
    d.Say(partner, 33034);
    d.Say(secretary, 33035);
    // Repeats until the player confirms the name. Each refusal brings the secretary's line and a
    // fresh entry, as EnterText clears the buffer.
    for (;;) {
        EnterText(EntryKind::FullWidth, name, kClubNameBytes, secretary);
        // The name is only ever an argument of the question, never its format.
        if (d.Ask(secretary, 33037, name)) break;
        d.Say(secretary, 33036);
    }
    // Stored after the confirmation, so a rejected name never reaches the owner's record. The
    // reading that follows is taken without a question.
    SetOwnerAlias(kClubOwner, name);
    d.Say(secretary, 33038);
    EnterText(EntryKind::Reading, reading, kClubReadingBytes, secretary);
    SetOwnerReading(kClubOwner, reading);
    d.Say(secretary, 33039);
    d.Say(partner, 33040);
    d.Say(partner, 33041);
    d.Say(partner, 33042);
    d.Say(secretary, 33043);
    PlaySoundEffect(kSceneEndSound, 1);
    d.Say(secretary, 33044);
    d.Close();
    // The fee is taken at the very end, once name and reading are stored.
    SubPlayerFunds(kClubFee);
    return 1;
}

int WeeklyEventCond051() {
    // Needs event 50, which gave the club the name that the chronicle entry of this scene uses.
    return GetPartnerCandidate() < 6 && IsCalendarWeek(11, 1) && Happened(50) ? 1 : 0;
}

int WeeklyEventAction051() {
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t person = GetPartnerCandidate();
    // Comes before the choice, so the names picked below are entered into an empty set.
    ClearPartnerCrownNames();
    char first[kCrownBufferBytes] = {};
    char second[kCrownBufferBytes] = {};
    SetMsgSpecialPerson(Id16(person), 0);
    PlaySoundEffect(kSoundKnock, 1);
    WaitHalfSecond();
    PlaySoundEffect(kSoundDoor, 1);
    PlayMusic(7);
    Dialogue& d = GetDialogue();
    const uint32_t partner = SpecialSpeaker(person);
    d.Open(partner);
    d.Say(partner, 33045);
    d.Say(partner, 33046);
    d.Say(partner, 33047);
    d.Open(CurrentSecretarySpeaker());
    // The hook receives the question and fills both buffers. Without a hook both crown names are
    // switched off and their count is 0, while the buffers stay empty.
    if (g_EventHooks.chooseClubCrownNames) {
        g_EventHooks.chooseClubCrownNames(kClubCrownQuestion, first, second);
    } else {
        SetOwnerCrownNameUse(kClubOwner, 0, 0);
        SetOwnerCrownNameUse(kClubOwner, 1, 0);
        SetPartnerCrownNameCount(0);
    }
    // The hook wrote these buffers, so their ends are fixed here before they are read as text: at
    // most 12 bytes remain of each.
    first[kCrownBufferBytes - 1] = '\0';
    second[kCrownBufferBytes - 1] = '\0';
    // An empty buffer means no name was chosen for this place, and no slot is requested for it.
    if (first[0] != '\0') GetCrownNameSlot(kClubOwner, 0, first);
    if (second[0] != '\0') GetCrownNameSlot(kClubOwner, 1, second);
    d.Say(CurrentSecretarySpeaker(), 33055);
    d.Close();
    // The editor opens only over a closed talk: the talk window would cover its accept button.
    RunPortraitEditor(kClubOwner, 0);
    // The talk has to be opened again, because it was closed for the portrait editor.
    d.Open(partner);
    d.Say(partner, 33053);
    d.Say(partner, 33054);
    d.Close();
    PlaySoundEffect(kSoundFanfare, 1);
    MakeClubPartner(person);
    AddOwnerRating(kClubOwner, 100);
    LogChronicle34035(GetOwnerAlias(kClubOwner));
    SetChronicleFlag(kClubChronicleFlag);
    return 1;
}

// ---- 52-63: the owner groups ----------------------------------------------------------------------------------


int WeeklyEventAction052() {
    // Fills the lists that the conditions from event 53 onwards read. Returning 0 keeps the event
    // unused, so the lists can be built again.
    EventManager::InitGroupLists();
    return 0;
}

// Events 53 to 60 serve groups 0 to 7, the event number less 53. Condition and action of a pair
// must name the same group, because slot 0 passes on the horse but not the group.
int WeeklyEventCond053() { return GroupRacerCondition(0); }
int WeeklyEventAction053() { return GroupRacerAction(0); }
int WeeklyEventCond054() { return GroupRacerCondition(1); }
int WeeklyEventAction054() { return GroupRacerAction(1); }
int WeeklyEventCond055() { return GroupRacerCondition(2); }
int WeeklyEventAction055() { return GroupRacerAction(2); }
int WeeklyEventCond056() { return GroupRacerCondition(3); }
int WeeklyEventAction056() { return GroupRacerAction(3); }
int WeeklyEventCond057() { return GroupRacerCondition(4); }
int WeeklyEventAction057() { return GroupRacerAction(4); }
int WeeklyEventCond058() { return GroupRacerCondition(5); }
int WeeklyEventAction058() { return GroupRacerAction(5); }
int WeeklyEventCond059() { return GroupRacerCondition(6); }
int WeeklyEventAction059() { return GroupRacerAction(6); }
int WeeklyEventCond060() { return GroupRacerCondition(7); }
int WeeklyEventAction060() { return GroupRacerAction(7); }

int WeeklyEventCond061() {
    for (uint32_t group = 0; group < kOwnerGroupCount; ++group) {
        const uint32_t owner = kFirstGroupOwner + group;
        // Exactly one win, together with a horse that won last week, makes this the owner's first
        // victory.
        if (!HasName(owner) || GetOwnerWins(owner) != 1) continue;
        const uint32_t n = GroupLength(group);
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t h = EventManager::groupHorses[group][i];
            if (WonLastWeek(h)) {
                Slot(0) = Id16(h);
                // The loop runs over all groups, so unlike events 53 to 60 the action cannot know
                // the owner and has to be told.
                Slot(kRemarkOwnerSlot) = Id16(owner);
                return 1;
            }
        }
    }
    return 0;
}

int WeeklyEventAction061() {
    // Both ways out return 0, so the event is never used up and can serve each group owner in
    // turn. The condition ends it for an owner, as it holds just for a win of last week and a
    // count of 1.
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t owner = Slot(kRemarkOwnerSlot);
    SetMsgRacehorse(Slot(0), 0);
    SetMsgRace(LastRaceIndex(Slot(0)), 0);
    SetMsgOwner(Id16(owner), 0);
    PlaySoundEffect(kSceneStartSound, 1);
    PlayMusic(6);
    Dialogue& d = GetDialogue();
    d.Open(OwnerSpeaker(owner));
    d.Say(OwnerSpeaker(owner), 45095);
    d.Say(OwnerSpeaker(owner), 45096);
    PlaySoundEffect(kSceneEndSound, 1);
    d.Say(CurrentSecretarySpeaker(), 45097);
    d.Close();
    return 0;
}

// Groups 0 and 1 use the shared graded-win functions under slots 62 and 63, the last two slots of
// this range.
int WeeklyEventCond062() { return GroupGradedWinCondition(0); }
int WeeklyEventAction062() { return GroupGradedWinAction(0); }
int WeeklyEventCond063() { return GroupGradedWinCondition(1); }
int WeeklyEventAction063() { return GroupGradedWinAction(1); }
