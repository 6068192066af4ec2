// The command-phase events of slots 33-65: owner 35 on the overseas grade-one races, the first
// February's talk with the nearest breeder, the new group owners' visits, the group owners' race
// talks, the introductions of owners the player has not met, the telephone calls about a grade-one
// runner, a trainer's scouting and the ranch manager's reports. Besides slot 0 the conditions hand
// on a young horse in slot 5, a jockey in slot 6, a trainer in slot 9 and a race in slot 14.
#include <algorithm>
#include <initializer_list>

#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/owner_params.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/rules/horse_entries.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "events/command_events.h"
#include "events/ending_effects.h"
#include "events/event_conditions.h"
#include "events/event_hooks.h"
#include "events/events_vocabulary.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "gamekit/base_window.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "media/picture_archive.h"
#include "media/sound.h"

namespace {

// The home ranch's id. It serves as a ranch number in the broodmare queries and in the foal tests,
// and GetRanchPerson turns it into the manager who speaks.
constexpr uint32_t kVisitPlayerRanch = 41;
constexpr uint32_t kOwnerOverseas = 35;
constexpr uint32_t kClubOwnerId = 57;
constexpr uint32_t kGroupOwnerCount = 8;
// An owner whose rank history entry 0 holds this value counts as new, so the visits of slots 37-43
// depend on it.
constexpr uint32_t kNotRanked = 255;
// FindOwnersHorse gives this when no horse passes. It goes into the message context as it is, so
// code that reads a horse's data must test the id against kRacehorseNone first.
constexpr uint32_t kNoSubjectHorse = 10001;
// The start value of the search in action 36. It has to fail IsRealRanch, so it must not fall
// below kRanchCount.
constexpr uint32_t kNoVisitRanch = 99;

constexpr uint32_t kGradeOneBest = 0x10000u;
constexpr uint32_t kGradedWinners = 0x4000u;
constexpr uint32_t kFoalsQuery = 0x4000000u;
constexpr uint32_t kYearlingsQuery = 0x2000000u;
constexpr uint32_t kAreaFoalsQuery = 0x84000000u;
constexpr uint32_t kFarYearlingsQuery = 0x62000000u;
constexpr uint32_t kHomePeopleQuery = 0xB0000000u;
constexpr uint32_t kFriendRanches = 0xA00C0000u;
constexpr uint32_t kPlanRacesQuery = 0xF8000000u;
constexpr uint32_t kMareInfoFlags = 0x0107;

constexpr int kPhoneRing = 22;
constexpr int kPhonePickUp = 23;
constexpr int kPhoneHangUp = 24;
constexpr int32_t kFoalReportPicture = 4;
constexpr int32_t kYearlingReportPicture = 9;

constexpr uint32_t kTopicOwner35 = 4;
constexpr uint32_t kTopicIntroduction = 9;

// Scratch lists shared by the conditions and actions below. A query overwrites what an earlier one
// left, so a list is good only until the next search into the same array. Nothing in them passes
// from a condition to its action: the action reads the CommandSlot values or runs its query again.
uint16_t g_VisitHorses[kRacehorseNone + 1];
uint16_t g_VisitYoung[kYoungHorseNone + 1];
uint32_t g_VisitYoungKeys[kYoungHorseNone + 1];
uint16_t g_VisitMares[kBroodmareNone + 1];
uint16_t g_VisitRanches[kRanchCount + 1];
uint16_t g_VisitJockeys[kJockeyCount + 1];
uint16_t g_VisitTrainers[kTrainerCount + 1];
uint32_t g_VisitTrainerKeys[kTrainerCount + 1];
uint16_t g_VisitRaces[kRacehorseNone + 1];

// ---- Small helpers -------------------------------------------------------------------------------------------

uint32_t VisitManager() { return RanchPersonSpeaker(GetRanchPerson(kVisitPlayerRanch)); }
// Message contexts take a race index, while a horse stores a race code, so the code is narrowed to
// 16 bits and converted here.
uint16_t PlannedRaceIndex(uint32_t horse) { return GetRaceIndexFromCode(static_cast<uint16_t>(GetHorseNextRace(horse))); }
// For races already run. Once a race is over it must be read from the last race, because the next
// race may already be another one.
uint16_t LastRaceIndexOf(uint32_t horse) { return GetRaceIndexFromCode(static_cast<uint16_t>(GetHorseLastRace(horse))); }
bool IsRealRanch(uint32_t ranch) { return ranch < kRanchCount; }

// The ring, half a second on the tick count with no message handled, and the answer.
void Telephone() {
    // The hang-up sound is not played here. Both callers play it themselves after the last line
    // spoken on the telephone and before the secretary's closing remark.
    PlaySoundEffect(kPhoneRing, 1);
    WaitUntilTick(GetTickCount() + 500);
    PlaySoundEffect(kPhonePickUp, 1);
}

// Has the signature CommandPickEarliest expects: the code is handed back because the pick compares
// the races by calendar. A grade-one win alone does not pass. In the first week of a year last
// season's results are read, so a win in the final week still counts.
bool WonGradeTwoOrThreeLastWeek(uint32_t horse, uint16_t* code) {
    if (!CommandHorseWonLastWeek(horse, false, true, code)) return false;
    const uint16_t race = GetRaceIndexFromCode(*code);
    return IsGradeTwoRace(race) || IsGradeThreeRace(race);
}

// The owner's talk of the overseas events: owner 35 over the opening and closing sounds.
int OverseasTalk(std::initializer_list<uint32_t> messages, uint32_t rating) {
    // The caller must have set the horse, race or register the messages mention before calling.
    // Marking the topic used holds back all three events of slots 33-35, since they share
    // OverseasReady. The music object lives until the return, so the earlier tune comes back after
    // the closing sound and the rating change.
    PlaySoundEffect(kSceneStartSound, 1);
    CommandSceneMusic music(7);
    Dialogue& d = GetDialogue();
    d.Open(OwnerSpeaker(kOwnerOverseas));
    for (uint32_t m : messages) d.Say(OwnerSpeaker(kOwnerOverseas), m);
    d.Close();
    PlaySoundEffect(kSceneEndSound, 1);
    AddOwnerRating(kOwnerOverseas, rating);
    EventManager::MarkTopicUsed(kTopicOwner35);
    return 0;
}

// A rating of 0 stands for an owner the player has not met, the same reading IntroductionReady
// uses, so owner 35 does not chat before he is known.
bool OverseasReady() { return IsCommandTopicFree(kTopicOwner35) && GetOwnerRating(kOwnerOverseas) != 0; }

// ---- The new group owners ----------------------------------------------------------------------------------------

bool HasOwnerName(uint32_t owner) { return IsOwnerSlotEmpty(owner) == 0; }
// The name test comes first because an empty owner slot is not an owner at all, whatever its rank
// history holds.
bool IsNewGroupOwner(uint32_t owner) { return HasOwnerName(owner) && GetOwnerRankHistory(owner, 0) == kNotRanked; }

using OwnerTest = bool (*)(uint32_t owner);
using OwnerMeasure = uint32_t (*)(uint32_t owner);

// The new group owners that pass the test, in id order; with a measure only those whose measure is
// the best one (the running best starts at `start`; `lowest` looks for the lowest).
uint32_t ListNewOwners(OwnerTest test, OwnerMeasure measure, uint32_t start, bool lowest, uint32_t* out) {
    // Works in two passes: the first lists the owners that pass and finds the best measure, the
    // second keeps those that equal it. With start 0 and measures 2, 5, 5 the best becomes 5 and
    // the last two stay. `out` needs room for kGroupOwnerCount ids, and a measure must give the
    // same value on both calls.
    uint32_t n = 0;
    uint32_t best = start;
    for (uint32_t o = kFirstGroupOwner; o < kFirstGroupOwner + kGroupOwnerCount; ++o) {
        if (!IsNewGroupOwner(o) || (test && !test(o))) continue;
        out[n++] = o;
        if (!measure) continue;
        const uint32_t m = measure(o);
        // The comparison is strict and begins at `start`, so the start value acts as a limit. With
        // `lowest` and start 3, measures 4 and 6 leave the best at 3 and the second pass keeps
        // nobody. Looking for the highest from 0, somebody is kept whenever the first pass listed
        // anyone.
        if (lowest ? m < best : m > best) best = m;
    }
    if (!measure) return n;
    uint32_t kept = 0;
    // The list is packed in place. `kept` never runs ahead of `i`, so no entry is overwritten
    // before it has been read.
    for (uint32_t i = 0; i < n; ++i)
        if (measure(out[i]) == best) out[kept++] = out[i];
    return kept;
}

// The question the conditions ask. It leaves out the measure, because a measure only chooses among
// owners that already pass, and that choice is left to the action.
bool AnyNewOwner(OwnerTest test) {
    uint32_t owners[kGroupOwnerCount];
    return ListNewOwners(test, nullptr, 0, false, owners) > 0;
}

// A random owner of a list that is not empty.
uint32_t DrawOwner(const uint32_t* owners, uint32_t n) { return owners[RandomBelow(Id16(n))]; }

// An owner without a real ranch measures 0, so he is kept only when no new owner measures higher.
uint32_t MeasureRanchFacility(uint32_t owner) {
    const uint32_t ranch = GetOwnerRanch(owner);
    return IsRealRanch(ranch) ? GetRanchFacilityA(ranch) : 0;
}

// The ranch number is checked before the query. Without that check an owner with no ranch might
// count as one without mares and be offered a mare that has nowhere to go.
bool HasRanchWithoutMares(uint32_t owner) {
    const uint32_t ranch = GetOwnerRanch(owner);
    return IsRealRanch(ranch) && QueryBroodmares(0, nullptr, nullptr, ranch) == 0;
}
// Uses the same query and flags as the context of action 40, so an owner who passes here has at
// least one foal for that context to choose from.
bool HasFoalAtRanch(uint32_t owner) {
    const uint32_t ranch = GetOwnerRanch(owner);
    return IsRealRanch(ranch) && FindYoungHorsesOfRanch(kFoalsQuery, nullptr, nullptr, ranch) > 0;
}
bool HasParam03AtLeast5(uint32_t owner) { return GetOwnerParam03(owner) >= 5; }
bool HasParam05AtLeast5(uint32_t owner) { return GetOwnerParam05(owner) >= 5; }
bool HasParam04AtLeast5(uint32_t owner) { return GetOwnerParam04(owner) >= 5; }

// The young horse of a list the owner values most: the first of equal scores, the first also when
// every score is 0; 2400 for an empty list.
uint32_t BestYoungFor(uint32_t owner, uint32_t n) {
    // Reads the first n entries of g_VisitYoung, so the caller must fill that list just before.
    // The first entry is taken whatever its score, even a negative one; later ones must beat it.
    // Scores 0, 7, 7 give the second entry.
    uint32_t best = kYoungHorseNone;
    int32_t bestScore = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t score = EvaluateYoungHorse(owner, g_VisitYoung[i], -1);
        if (best == kYoungHorseNone || score > bestScore) {
            best = g_VisitYoung[i];
            bestScore = score;
        }
    }
    return best;
}

// A step of the visit's message context.
using VisitContext = void (*)(uint32_t visitor);

// The new owner's visit: the owner talks, then the secretary has the last word.
int NewOwnerVisit(OwnerTest test, OwnerMeasure measure, VisitContext context, std::initializer_list<uint32_t> messages,
                  VisitContext closingContext, uint32_t closing) {
    // The owners are listed again, as the condition hands over no owner. The measures used here
    // look for the highest value from 0, so they cannot empty a list on which the condition found
    // somebody; the test for n == 0 covers a change in between and protects DrawOwner.
    uint32_t owners[kGroupOwnerCount];
    const uint32_t n = ListNewOwners(test, measure, 0, false, owners);
    if (n == 0) return 0;
    const uint32_t owner = DrawOwner(owners, n);
    PlaySoundEffect(kSceneStartSound, 1);
    CommandSceneMusic music(6);
    // The context must be complete before the first line is spoken, since the messages take their
    // names and numbers from it.
    if (context) context(owner);
    Dialogue& d = GetDialogue();
    d.Open(OwnerSpeaker(owner));
    for (uint32_t m : messages) d.Say(OwnerSpeaker(owner), m);
    PlaySoundEffect(kSceneEndSound, 1);
    // The secretary speaks of the visitor, while the visitor may have spoken of the player.
    // Actions 37 and 40 use owner 0 for the player during the talk, so it has to be switched to
    // the visitor here, after the owner's last line and before the closing one.
    if (closingContext) closingContext(owner);
    d.Say(CurrentSecretarySpeaker(), closing);
    d.Close();
    return 0;
}

void VisitorAsOwner0(uint32_t visitor) { SetMsgOwner(Id16(visitor), 0); }

// The young horse of the first n of the list the visitor has an eye on, the visitor and the player.
void EyedYoungContext(uint32_t visitor, uint32_t n) {
    // The caller gives the length of the list it has just written to g_VisitYoung. With n = 0 the
    // context receives kYoungHorseNone, because the conditions of slots 41 and 43 do not check
    // that there is a young horse to talk about.
    SetMsgYoungHorse(Id16(BestYoungFor(visitor, n)), 0);
    SetMsgOwner(Id16(visitor), 0);
    SetMsgOwner(Id16(kPlayerOwner), 1);
}

// ---- The group owners' horses --------------------------------------------------------------------------------------

uint32_t GroupListLength(uint32_t group) {
    // The count is signed and shared with other code, so it is brought into range here: -1 gives
    // 0, and a count above kGroupListSize gives kGroupListSize. GroupHasHorse relies on this to
    // stay inside the group's list.
    const int count = EventManager::groupCount[group];
    if (count <= 0) return 0;
    return std::min<uint32_t>(static_cast<uint32_t>(count), kGroupListSize);
}

using HorseTest = bool (*)(uint32_t horse);
using GroupOwnerTest = bool (*)(uint32_t owner);

bool GroupHasHorse(uint32_t group, HorseTest test) {
    const uint32_t n = GroupListLength(group);
    for (uint32_t i = 0; i < n; ++i)
        if (test(EventManager::groupHorses[group][i])) return true;
    return false;
}

// The named group owners (passing `ownerTest`) with a listed horse that passes `test`, in id order.
uint32_t ListGroupOwners(HorseTest test, GroupOwnerTest ownerTest, uint32_t* out) {
    // Group g belongs to owner kFirstGroupOwner + g, and both numbers are needed: the owner id for
    // the name and the test, the group number for the horse list. `out` needs room for
    // kGroupOwnerCount ids.
    uint32_t n = 0;
    for (uint32_t g = 0; g < kGroupOwnerCount; ++g) {
        const uint32_t owner = kFirstGroupOwner + g;
        if (!HasOwnerName(owner) || (ownerTest && !ownerTest(owner))) continue;
        if (GroupHasHorse(g, test)) out[n++] = owner;
    }
    return n;
}

// Adapts the shared test to the HorseTest signature. The code is used for the grade and then
// dropped; RacerContext reads the race again from the horse.
bool RacesGradeOneThisWeek(uint32_t horse) {
    uint16_t code = 0;
    return CommandHorseRacesThisWeek(horse, &code) && IsGradeOneRace(GetRaceIndexFromCode(code));
}
// Asks for the code to be tested before it is used, and lets the first week of a year look back
// into last season.
bool WonGradeOneLastWeek(uint32_t horse) {
    uint16_t code = 0;
    return CommandHorseWonLastWeek(horse, true, true, &code) && IsGradeOneRace(GetRaceIndexFromCode(code));
}
// Together with HasGradedWins this splits the winners between slots 45 and 46: an owner with
// exactly 1 graded win belongs to the first, one with 2 or more to the second, so the same owner
// cannot pass for both.
bool HasOneGradedWin(uint32_t owner) { return GetOwnerGradedWins(owner) == 1; }
bool HasGradedWins(uint32_t owner) { return GetOwnerGradedWins(owner) > 1; }
// The range check stands first so that the age is not read for an id that is no horse.
bool IsThreeYearOld(uint32_t horse) { return horse < kRacehorseNone && GetHorseAge(horse) == 3; }

// The owner's first current horse that passes; 10001 for none.
uint32_t FindOwnersHorse(uint32_t owner, uint32_t flags, HorseTest test) {
    // Searches the owner's own horses, not the group list on which the condition found him. The
    // two searches can differ, also through `flags`, so finding nothing is an ordinary result that
    // callers must handle.
    const uint32_t n = FindRacehorsesOfOwner(flags, nullptr, g_VisitHorses, owner);
    for (uint32_t i = 0; i < n; ++i)
        if (test(g_VisitHorses[i])) return g_VisitHorses[i];
    return kNoSubjectHorse;
}

// The group owner's race talk; `subject` sets the context of the horse found (when there is one).
int GroupRaceTalk(HorseTest test, GroupOwnerTest ownerTest, uint32_t flags, bool useUpWeekly,
                  void (*context)(uint32_t owner, uint32_t horse), uint32_t first, uint32_t closing) {
    // The owners are listed again with the tests of the condition. The weekly events touched below
    // are numbered 62 to 69, one for each group owner in id order: the first owner uses 62, the
    // eighth 69.
    uint32_t owners[kGroupOwnerCount];
    const uint32_t n = ListGroupOwners(test, ownerTest, owners);
    if (n == 0) return 0;
    // Every listed owner's own graded-win remark is used up, whichever is drawn.
    if (useUpWeekly)
        for (uint32_t i = 0; i < n; ++i) EventManager::SetHappened(kEventWeekly, 62 + owners[i] - kFirstGroupOwner, 1);
    const uint32_t owner = DrawOwner(owners, n);
    const uint32_t horse = FindOwnersHorse(owner, flags, test);
    // `horse` may be kNoSubjectHorse here. The context functions accept it and then leave the race
    // unset. The owner is set separately because all these talks name him in place 0.
    context(owner, horse);
    SetMsgOwner(Id16(owner), 0);
    PlaySoundEffect(kSceneStartSound, 1);
    CommandSceneMusic music(6);
    Dialogue& d = GetDialogue();
    d.Open(OwnerSpeaker(owner));
    d.Say(OwnerSpeaker(owner), first);
    d.Say(OwnerSpeaker(owner), first + 1);
    PlaySoundEffect(kSceneEndSound, 1);
    d.Say(CurrentSecretarySpeaker(), closing);
    d.Close();
    return 0;
}

// The race has not been run yet, so it comes from the horse's plan. When no horse was found there
// is no plan to read.
void RacerContext(uint32_t, uint32_t horse) {
    SetMsgRacehorse(Id16(horse), 0);
    if (horse < kRacehorseNone) SetMsgRace(PlannedRaceIndex(horse), 0);
}
// The counterpart for a race already won, which is read from the last race.
void WinnerContext(uint32_t, uint32_t horse) {
    SetMsgRacehorse(Id16(horse), 0);
    if (horse < kRacehorseNone) SetMsgRace(LastRaceIndexOf(horse), 0);
}
// Register 0 holds the speaker's graded wins and register 1 the player's, so the message can set
// one against the other. The horse and race are set as for any other winner.
void GradedWinnerContext(uint32_t owner, uint32_t horse) {
    SetMsgRegister(static_cast<int32_t>(GetOwnerGradedWins(owner)), 0);
    SetMsgRegister(static_cast<int32_t>(GetOwnerGradedWins(kPlayerOwner)), 1);
    WinnerContext(owner, horse);
}

// ---- The introductions ---------------------------------------------------------------------------------------------

bool IntroductionReady(uint32_t owner) { return GetOwnerRating(owner) == 0 && IsCommandTopicFree(kTopicIntroduction); }

// The owner introduces himself and his two trainers; the player now knows them all.
int Introduction(uint32_t owner, std::initializer_list<uint32_t> messages) {
    // Slots 48-58 share this scene. The caller sets any horse, race or stallion its own messages
    // need. Like action 36 it returns 1, where the other actions here return 0.
    PlaySoundEffect(kSceneStartSound, 1);
    CommandSceneMusic music(7);
    SetMsgOwner(Id16(owner), 0);
    Dialogue& d = GetDialogue();
    d.Open(OwnerSpeaker(owner));
    d.Say(OwnerSpeaker(owner), 38231);
    for (uint32_t m : messages) d.Say(OwnerSpeaker(owner), m);
    const uint32_t trainers[2] = {GetOwnerTrainer(owner, 0), GetOwnerTrainer(owner, 1)};
    SetMsgTrainer(Id16(trainers[0]), 0);
    SetMsgTrainer(Id16(trainers[1]), 1);
    d.Say(OwnerSpeaker(owner), 10046);
    PlaySoundEffect(kSceneEndSound, 1);
    d.Say(CurrentSecretarySpeaker(), 38232);
    d.Close();
    // The rating turns from 0 to 5, which keeps IntroductionReady from holding for this owner
    // again while the rating stays above 0. An owner who already has a rating gains nothing.
    if (GetOwnerRating(owner) == 0) AddOwnerRating(owner, 5);
    // An owner may lack a trainer, so the id is checked before his rating is read. A trainer the
    // player already knows keeps his rating unchanged.
    for (uint32_t t : trainers)
        if (t < kTrainerCount && GetTrainerRating(t) == 0) AddTrainerRating(t, 1);
    // All the introductions share this topic, so one of them holds back the rest until the topic
    // is free again.
    EventManager::MarkTopicUsed(kTopicIntroduction);
    return 1;
}

// GetFixedRaceWinner and the result tables can leave an id that is no horse, so the range is
// checked before ownership is asked.
bool IsPlayersHorse(uint32_t horse) { return horse < kRacehorseNone && IsPlayerHorse(horse); }

// ---- The telephone calls ---------------------------------------------------------------------------------------------

// The fastest horse of the list, the first of equal speeds; kRacehorseNone for an empty list.
uint32_t FastestHorse(uint32_t n) {
    // Reads g_VisitHorses. The callers pass the query itself as the argument, so the list is
    // filled and counted before this starts. The comparison with kRacehorseNone lets a first horse
    // of speed 0 be chosen too.
    uint32_t best = kRacehorseNone, bestSpeed = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t speed = GetHorseSpeed(g_VisitHorses[i]);
        if (best == kRacehorseNone || speed > bestSpeed) {
            best = g_VisitHorses[i];
            bestSpeed = speed;
        }
    }
    return best;
}

bool RunsDomesticGradeOne(uint32_t horse) {
    // The checks run from the code to the race: the code has to be valid and set before its week
    // is compared or its index looked up. A horse without a planned race drops out here.
    const uint16_t code = static_cast<uint16_t>(GetHorseNextRace(horse));
    if (!IsRaceCodeValid(code) || !IsRaceCodeSet(code) || !IsHorseRaceThisWeek(code, horse)) return false;
    const uint16_t race = GetRaceIndexFromCode(code);
    return IsDomesticRace(race) && IsGradeOneRace(race);
}

// The weather region of a racecourse kind; none (9) past kind 2.
uint32_t WeatherRegionOfKind(uint32_t kind) {
    // The 9 is out of the range WetGoingCondition accepts (it refuses a region above 8), so a
    // course of another kind ends that condition before any weather is read. Kind 1, for example,
    // gives region 4.
    constexpr uint32_t kRegions[3] = {2, 4, 3};
    return kind < 3 ? kRegions[kind] : 9;
}
bool IsWet(uint32_t weather) { return weather == 2 || weather == 3; }

int WetGoingCondition(FindCallback runner) {
    // Only the fastest horse that passes is considered. If the weather at its course does not fit,
    // the condition fails and no slower horse is tried.
    const uint32_t horse = FastestHorse(FindPlayerHorses(0, runner, g_VisitHorses));
    if (horse == kRacehorseNone) return 0;
    const uint16_t race = PlannedRaceIndex(horse);
    const uint32_t region = WeatherRegionOfKind(GetRacecourseKind(GetRaceRacecourse(race)));
    if (region > 8) return 0;
    // Both weather readings of the region must be wet: 2 and 3 pass, 2 and 1 do not.
    if (!IsWet(GetRegionWeather(region, 1)) || !IsWet(GetRegionWeather(region, 2))) return 0;
    // The slots are written once nothing can fail any more, so a condition that does not hold
    // leaves them as they were. Slot 14 carries the race index, not the code, and goes straight
    // into the message context.
    CommandSlot(0) = Id16(horse);
    CommandSlot(14) = race;
    return 1;
}

// Relies on slots 0 and 14 from WetGoingCondition. The first three lines are common to both calls;
// the trainer then speaks trainerFirst and the line after it. For slot 60 that is 45308 and 45309,
// followed by 45310 from the secretary.
int WetGoingCall(int tune, uint32_t trainerFirst, uint32_t closing) {
    const uint32_t horse = CommandSlot(0);
    const uint32_t trainer = GetHorseTrainer(horse);
    SetMsgRacehorse(Id16(horse), 0);
    SetMsgRace(CommandSlot(14), 0);
    SetMsgTrainer(Id16(trainer), 0);
    Telephone();
    CommandSceneMusic music(tune);
    Dialogue& d = GetDialogue();
    d.Open(CurrentSecretarySpeaker());
    d.Say(CurrentSecretarySpeaker(), 45305);
    d.Say(CurrentSecretarySpeaker(), 45306);
    const uint32_t t = TrainerSpeaker(trainer);
    d.Say(t, 45307);
    d.Say(t, trainerFirst);
    d.Say(t, trainerFirst + 1);
    // The trainer is on the line until here, so the sound must come before the secretary's remark
    // to the player.
    PlaySoundEffect(kPhoneHangUp, 1);
    d.Say(CurrentSecretarySpeaker(), closing);
    d.Close();
    return 0;
}

// The horse must still be without a major win, so the calls are about a runner who could take a
// first one.
bool IsWetRunner(uint32_t horse) { return GetHorseMajorWins(horse) == 0 && RunsDomesticGradeOne(horse); }

// ---- The scouting ------------------------------------------------------------------------------------------------

bool FitsSpeciality(uint32_t speciality, uint32_t young) {
    // Gives the yearling a trainer of this speciality would look for. The distance limits meet
    // without overlap: 1600 fits 2, 1601 to 2400 fits 3 if the growth type is 1 or 2, and 2401
    // fits 4. A speciality outside 1-6 fits no yearling, so such a trainer is passed over.
    const uint32_t distance = GetYoungHorseDistance(young);
    const uint32_t growth = GetYoungHorseGrowthType(young);
    switch (speciality) {
    case 1: return GetYoungHorseSex(young) == 1;
    case 2: return distance <= 1600;
    case 3: return (growth == 1 || growth == 2) && distance > 1600 && distance <= 2400;
    case 4: return distance > 2400;
    case 5: return growth == 0;
    case 6: return GetYoungHorseHealth2(young) >= 2 && GetYoungHorseGuts2(young) >= 2;
    default: return false;
    }
}

// ---- The manager's reports -----------------------------------------------------------------------------------------

int ManagerReportCondition(uint32_t month, uint32_t week, uint32_t flags, FindCallback test) {
    // The date is tested first, which spares the search in the other weeks. Of the young horses
    // that pass, the fastest goes to slot 5, the first of equal speeds.
    if (!IsCalendarWeek(month, week)) return 0;
    const uint32_t n = FindNotedYoungHorses(flags, test, g_VisitYoung);
    uint32_t best = kYoungHorseNone, bestSpeed = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t speed = GetYoungHorseSpeed(g_VisitYoung[i]);
        if (best == kYoungHorseNone || speed > bestSpeed) {
            best = g_VisitYoung[i];
            bestSpeed = speed;
        }
    }
    if (best == kYoungHorseNone) return 0;
    CommandSlot(5) = Id16(best);
    return 1;
}

// Needs slot 5 from the condition. The manager speaks three messages in a row and the secretary
// the fourth: 45035 gives 45035 to 45037 for him and 45038 for her. The three events therefore use
// blocks of four numbers starting at 45035, 45039 and 45043.
int ManagerReport(int32_t picture, uint32_t first) {
    SetMsgYoungHorse(CommandSlot(5), 0);
    CommandSceneMusic music(6);
    // The window is shown before the picture is drawn into it and hidden after the dialogue has
    // closed, so the picture stays behind the whole talk.
    ShowBaseWindow();
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], picture, 0, 0, 0, g_MainWindow);
    Dialogue& d = GetDialogue();
    d.Open(VisitManager());
    for (uint32_t m = first; m < first + 3; ++m) d.Say(VisitManager(), m);
    d.Say(CurrentSecretarySpeaker(), first + 3);
    d.Close();
    HideBaseWindow();
    return 0;
}

}  // namespace

// ---- Callbacks --------------------------------------------------------------------------------------------------------

uint32_t IsBroodmareAtMost15(uint32_t mare) { return mare < kBroodmareNone && GetBroodmareAge(mare) <= 15 ? 1 : 0; }
// The owner number is checked against the table's limit before it is looked up, so a young horse
// without a proper owner simply fails.
uint32_t IsOwner58YoungHorse(uint32_t young) {
    const uint32_t owner = GetYoungHorseOwner(young);
    return owner < 238 && IsOwnerId58(owner) ? 1 : 0;
}
// Bred at an overseas ranch and now owned by the player. Slot 48 needs one such yearling, while
// slot 53 uses the test without the owner to compare all buyers.
uint32_t IsPlayerOverseasBredYoungHorse(uint32_t young) {
    return young < kYoungHorseNone && IsOverseasDetailedRanch(GetYoungHorseRanch(young)) &&
                   GetYoungHorseOwner(young) == kPlayerOwner
               ? 1
               : 0;
}
uint32_t IsDomesticAuctionBuy(uint32_t young) {
    return young < kYoungHorseNone && GetYoungHorseAcquisition(young) == 3 ? 1 : 0;
}
uint32_t IsOverseasBredYoungHorse(uint32_t young) {
    return young < kYoungHorseNone && IsOverseasDetailedRanch(GetYoungHorseRanch(young)) ? 1 : 0;
}
// Range first, then the win, then the age. Slot 57 wants at least two horses that pass, although
// only one of them must have won last week.
uint32_t IsTwoYearOldLevel3Winner(uint32_t horse) {
    return horse < kRacehorseNone && HasHorseLevel3Win(horse) && GetHorseAge(horse) == 2 ? 1 : 0;
}
uint32_t RunsDomesticGradeOneThisWeek(uint32_t horse) { return RunsDomesticGradeOne(horse) ? 1 : 0; }
// Ranks count from 0, so 0 to 9 are the first ten. An affinity of 0 means the player has had no
// dealings with the jockey.
uint32_t IsUnmetTopTenJockey(uint32_t jockey) {
    return GetJockeyAffinity(jockey) == 0 && GetJockeyRankHistory(jockey, 0) <= 9 ? 1 : 0;
}
// Takes speeds from 65 up, while IsWetTalkMidRunner takes 58 to 64, so one horse cannot pass both.
// Speed 70 with trait 2 and health 2 passes; with trait 0 the health may be 1 at most.
uint32_t IsWetTalkStrongRunner(uint32_t horse) {
    if (!IsWetRunner(horse) || GetHorseSpeed(horse) < 65) return 0;
    const uint32_t trait = GetHorseTraitCode(horse);
    const uint32_t health = GetHorseHealth1(horse);
    return (trait == 0 && health <= 1) || (trait == 2 && health <= 2) ? 1 : 0;
}
// The other side of the split at 65, with its own trait and health pairs: trait 0 needs health 3
// exactly, trait 1 needs 2 or more, and trait 2 never passes.
uint32_t IsWetTalkMidRunner(uint32_t horse) {
    const uint32_t speed = GetHorseSpeed(horse);
    if (!IsWetRunner(horse) || speed < 58 || speed > 64) return 0;
    const uint32_t trait = GetHorseTraitCode(horse);
    const uint32_t health = GetHorseHealth1(horse);
    return (trait == 0 && health == 3) || (trait == 1 && health >= 2) ? 1 : 0;
}
uint32_t IsYearlingSpeedAtLeast60(uint32_t young) { return GetYoungHorseSpeed(young) >= 60 ? 1 : 0; }
uint32_t HasNoTrainerRating(uint32_t trainer) { return GetTrainerRating(trainer) == 0 ? 1 : 0; }
// A foal on the home ranch with speed 58 or more and both temper values at 3. IsHomeFoalTemper0
// wants both at 0, so a foal passes one of them at most, but two different foals can make the
// conditions of slots 63 and 64 hold in the same week.
uint32_t IsHomeFoalTemper3(uint32_t young) {
    return GetYoungHorseRanch(young) == kVisitPlayerRanch && GetYoungHorseSpeed(young) > 57 &&
                   GetYoungHorseTemper1(young) == 3 && GetYoungHorseTemper2(young) == 3
               ? 1
               : 0;
}
uint32_t IsHomeFoalTemper0(uint32_t young) {
    return GetYoungHorseRanch(young) == kVisitPlayerRanch && GetYoungHorseSpeed(young) > 57 &&
                   GetYoungHorseTemper1(young) == 0 && GetYoungHorseTemper2(young) == 0
               ? 1
               : 0;
}
// Tests no ranch, unlike the two foal tests above, so a noted yearling bred elsewhere can be
// reported as well.
uint32_t IsYearlingGuts3(uint32_t young) {
    return GetYoungHorseSpeed(young) > 57 && GetYoungHorseGuts1(young) == 3 && GetYoungHorseGuts2(young) == 3 ? 1 : 0;
}

// ---- 33-35: owner 35 abroad -------------------------------------------------------------------------------------------

int CommandEventCond033() {
    // FindEventCandidates writes the horse to slot 0 and its result is the condition's answer, so
    // it is asked last, after the checks that need no search.
    if (!OverseasReady() || GetOwnerTopGradeWins(kPlayerOwner) < 2) return 0;
    return FindEventCandidates(kPlayerOwner, 1, &CommandSlot(0));
}
int CommandEventAction033() {
    SetMsgRacehorse(CommandSlot(0), 0);
    SetMsgRegister(static_cast<int32_t>(GetOwnerTopGradeWins(kPlayerOwner)), 0);
    return OverseasTalk({38183, 38184}, 10);
}

// The list is filled first and then handed to CommandPickEarliest, which overwrites it and puts
// the horse with the earliest race into slot 0.
int CommandEventCond034() {
    if (!OverseasReady()) return 0;
    const uint32_t n = FindRacehorsesOfOwner(kGradedWinners, nullptr, g_VisitHorses, kOwnerOverseas);
    return CommandPickEarliest(g_VisitHorses, n, CommandHorseRacesOverseasGradeOne, &CommandSlot(0)) ? 1 : 0;
}
// The race is still to come, so it is taken from the plan. Action 35 talks about a race already
// run and reads the last race instead.
int CommandEventAction034() {
    SetMsgRacehorse(CommandSlot(0), 0);
    SetMsgRace(PlannedRaceIndex(CommandSlot(0)), 0);
    return OverseasTalk({38186, 38187}, 1);
}

int CommandEventCond035() {
    if (!OverseasReady()) return 0;
    return FindEventCandidates(kOwnerOverseas, 1, &CommandSlot(0));
}
int CommandEventAction035() {
    SetMsgRacehorse(CommandSlot(0), 0);
    SetMsgRace(LastRaceIndexOf(CommandSlot(0)), 0);
    return OverseasTalk({38188, 38189}, 1);
}

// ---- 36: the first February's talk with the nearest breeder -------------------------------------------------------

int CommandEventAction036() {
    // Picks the ranch with the best relation, the first of equals. The player's relation decides,
    // not the distance. The ranch is chosen here because the condition of this slot hands none
    // over.
    const uint32_t n = FindRanches(kFriendRanches, GetRanchRelation, g_VisitRanches);
    uint32_t ranch = kNoVisitRanch, best = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t relation = GetRanchRelation(g_VisitRanches[i]);
        if (ranch == kNoVisitRanch || relation > best) {
            ranch = g_VisitRanches[i];
            best = relation;
        }
    }
    // Without a breeder the player knows there is nobody to talk with; the chance is gone all the same.
    if (!IsRealRanch(ranch)) return 1;
    const uint32_t person = GetRanchPerson(ranch);
    SetMsgRanch(Id16(ranch), 0);
    SetMsgRanchPerson(Id16(person), 0);
    const uint32_t breeder = RanchPersonSpeaker(person);
    Dialogue& d = GetDialogue();
    d.Open(breeder);
    // The speakers take turns by the parity of the offset: the breeder says 36017, 36019 and
    // 36021, the secretary 36018, 36020 and 36022.
    for (uint32_t m = 36017; m <= 36022; ++m) d.Say((m - 36017) % 2 == 0 ? breeder : CurrentSecretarySpeaker(), m);
    d.Close();
    return 1;
}

// ---- 37-43: the new group owners ---------------------------------------------------------------------------------------

int CommandEventCond037() { return IsCalendarWeek(1, 1) && AnyNewOwner(nullptr) ? 1 : 0; }
// The visitor comes from the new owners with the highest GetOwnerKind. His lines mention the
// player as owner 0 with the wins in registers 0 and 1, and the closing context then puts the
// visitor into that place.
int CommandEventAction037() {
    return NewOwnerVisit(
        nullptr, GetOwnerKind,
        [](uint32_t) {
            SetMsgOwner(Id16(kPlayerOwner), 0);
            SetMsgRegister(static_cast<int32_t>(GetOwnerGradedWins(kPlayerOwner)), 0);
            SetMsgRegister(static_cast<int32_t>(GetOwnerTopGradeWins(kPlayerOwner)), 1);
        },
        {45047, 45048, 45050}, VisitorAsOwner0, 45051);
}

int CommandEventCond038() { return IsCalendarWeek(2, 1) && AnyNewOwner(nullptr) ? 1 : 0; }
// The visitor comes from the owners with the best facility. Ranch 0 is the player's and ranch 1
// the visitor's; swapping them would turn the comparison in the messages around.
int CommandEventAction038() {
    return NewOwnerVisit(
        nullptr, MeasureRanchFacility,
        [](uint32_t owner) {
            SetMsgRanch(Id16(GetOwnerRanch(kPlayerOwner)), 0);
            SetMsgRanch(Id16(GetOwnerRanch(owner)), 1);
            SetMsgOwner(Id16(owner), 0);
        },
        {45052, 45053}, nullptr, 45068);
}

// Asks for two mares of at most 15 years, so the home ranch still has one of them after a sale.
// The buyer must be a new owner whose own ranch has no mare.
int CommandEventCond039() {
    if (!IsCalendarWeek(3, 1)) return 0;
    if (QueryBroodmares(0, IsBroodmareAtMost15, nullptr, kVisitPlayerRanch) < 2) return 0;
    return AnyNewOwner(HasRanchWithoutMares) ? 1 : 0;
}
// Draws among the lowest GetOwnerKind values, counting from 3, so an owner with a higher kind is
// never kept and the list can be empty although the condition held. In that case the visit does
// not take place.
int CommandEventAction039() {
    uint32_t owners[kGroupOwnerCount];
    const uint32_t n = ListNewOwners(HasRanchWithoutMares, GetOwnerKind, 3, true, owners);
    const uint32_t mares = QueryBroodmares(0, IsBroodmareAtMost15, g_VisitMares, kVisitPlayerRanch);
    if (n == 0 || mares == 0) return 0;
    const uint32_t owner = DrawOwner(owners, n);
    // The mare is the one this buyer values most, not the most expensive one. The first mare
    // starts as the best, so a list of negative scores still gives a result, and equal scores
    // leave the earlier mare in place.
    uint32_t mare = g_VisitMares[0];
    int32_t bestScore = EvaluateBroodmare(owner, mare, -1);
    for (uint32_t i = 1; i < mares; ++i) {
        const int32_t score = EvaluateBroodmare(owner, g_VisitMares[i], -1);
        if (score > bestScore) {
            mare = g_VisitMares[i];
            bestScore = score;
        }
    }
    // The offer is three times her value: a value of 200 makes 600. It is worked out once before
    // the talk, so the sum named in the message is the sum paid.
    const uint32_t price = 3 * GetBroodmareValue(mare);
    SetMsgBroodmare(Id16(mare), 0);
    SetMsgRegister(static_cast<int32_t>(price), 0);
    SetMsgOwner(Id16(owner), 0);
    PlaySoundEffect(kSceneStartSound, 1);
    CommandSceneMusic music(6);
    Dialogue& d = GetDialogue();
    d.Open(OwnerSpeaker(owner));
    d.Say(OwnerSpeaker(owner), 45069);
    d.Say(OwnerSpeaker(owner), 45070);
    // The dialogue is closed while the player looks at the mare's page and opened again for the
    // question.
    d.Close();
    InfoRequest info;
    info.kind = InfoWindow::Broodmare;
    info.id = mare;
    info.flags = kMareInfoFlags;
    d.Browse(info);
    d.Open(OwnerSpeaker(owner));
    if (d.Ask(OwnerSpeaker(owner), 45071)) {
        d.Say(OwnerSpeaker(owner), 45072);
        PlaySoundEffect(kSceneEndSound, 1);
        d.Say(CurrentSecretarySpeaker(), 45074);
        // The mare changes ranch and her years there start again from 0. The price goes to the
        // funds and to the month's income alike, and the status is repainted after that so the new
        // sum is shown. A refusal changes none of this.
        SetBroodmareRanch(mare, GetOwnerRanch(owner));
        SetBroodmareYearsAtRanch(mare, 0);
        AddPlayerFunds(price);
        AddMonthIncome2(price);
        RepaintCommandStatus();
        AddOwnerRating(owner, 10);
    } else {
        d.Say(OwnerSpeaker(owner), 45073);
        PlaySoundEffect(kSceneEndSound, 1);
        d.Say(CurrentSecretarySpeaker(), 45075);
    }
    d.Close();
    return 0;
}

int CommandEventCond040() { return IsCalendarWeek(4, 1) && AnyNewOwner(HasFoalAtRanch) ? 1 : 0; }
// The visitor talks about the foal at his own ranch that he rates highest. Owner 0 is the player
// during his lines and the visitor for the secretary's.
int CommandEventAction040() {
    return NewOwnerVisit(
        HasFoalAtRanch, GetOwnerParam02,
        [](uint32_t owner) {
            const uint32_t ranch = GetOwnerRanch(owner);
            const uint32_t n = IsRealRanch(ranch) ? FindYoungHorsesOfRanch(kFoalsQuery, nullptr, g_VisitYoung, ranch) : 0;
            SetMsgYoungHorse(Id16(BestYoungFor(owner, n)), 0);
            SetMsgOwner(Id16(kPlayerOwner), 0);
        },
        {45076, 45077}, VisitorAsOwner0, 45079);
}

int CommandEventCond041() { return IsCalendarWeek(6, 1) && AnyNewOwner(HasParam03AtLeast5) ? 1 : 0; }
// No measure is given, so every new owner who passes the test has the same chance. The young horse
// is chosen by the visitor's own scores from those that pass IsOwner58YoungHorse.
int CommandEventAction041() {
    return NewOwnerVisit(
        HasParam03AtLeast5, nullptr,
        [](uint32_t owner) { EyedYoungContext(owner, FindYoungHorses(kAreaFoalsQuery, IsOwner58YoungHorse, g_VisitYoung)); },
        {45080, 45081}, nullptr, 45083);
}

int CommandEventCond042() { return IsCalendarWeek(8, 1) && AnyNewOwner(HasParam05AtLeast5) ? 1 : 0; }
int CommandEventAction042() {
    return NewOwnerVisit(HasParam05AtLeast5, nullptr, VisitorAsOwner0, {45084, 45085}, nullptr, 45087);
}

int CommandEventCond043() { return IsCalendarWeek(11, 0) && AnyNewOwner(HasParam04AtLeast5) ? 1 : 0; }
// Built like action 41, but the visitor's eye falls on a yearling from a different query, with no
// further test on its owner.
int CommandEventAction043() {
    return NewOwnerVisit(
        HasParam04AtLeast5, nullptr,
        [](uint32_t owner) { EyedYoungContext(owner, FindYoungHorses(kFarYearlingsQuery, nullptr, g_VisitYoung)); },
        {45088, 45089}, nullptr, 45091);
}

// ---- 44-47: the group owners' races ----------------------------------------------------------------------------------

int CommandEventCond044() {
    uint32_t owners[kGroupOwnerCount];
    return ListGroupOwners(RacesGradeOneThisWeek, nullptr, owners) > 0 ? 1 : 0;
}
// No flags narrow the search for the horse: a runner in a grade-one race need not have won one
// yet.
int CommandEventAction044() {
    return GroupRaceTalk(RacesGradeOneThisWeek, nullptr, 0, false, RacerContext, 45101, 45103);
}

int CommandEventCond045() {
    uint32_t owners[kGroupOwnerCount];
    return ListGroupOwners(WonGradeOneLastWeek, HasOneGradedWin, owners) > 0 ? 1 : 0;
}
// The only talk that uses up the weekly remarks, so an owner's first graded win is not brought up
// a second time there.
int CommandEventAction045() {
    return GroupRaceTalk(WonGradeOneLastWeek, HasOneGradedWin, kGradeOneBest, true, WinnerContext, 45104, 45106);
}

int CommandEventCond046() {
    uint32_t owners[kGroupOwnerCount];
    return ListGroupOwners(WonGradeOneLastWeek, HasGradedWins, owners) > 0 ? 1 : 0;
}
// The closing message is 45110, not the number after the owner's two lines (45107 and 45108), so
// it has to be given separately.
int CommandEventAction046() {
    return GroupRaceTalk(WonGradeOneLastWeek, HasGradedWins, kGradeOneBest, false, GradedWinnerContext, 45107, 45110);
}

int CommandEventCond047() {
    uint32_t owners[kGroupOwnerCount];
    return IsCalendarWeek(6, 0) && ListGroupOwners(IsThreeYearOld, nullptr, owners) > 0 ? 1 : 0;
}
int CommandEventAction047() {
    // Counts all named group owners, including those without a three-year-old; the message gives
    // the size of the whole group, while the leader is sought only among the listed ones.
    uint32_t named = 0;
    for (uint32_t o = kFirstGroupOwner; o < kFirstGroupOwner + kGroupOwnerCount; ++o)
        if (HasOwnerName(o)) ++named;
    uint32_t owners[kGroupOwnerCount];
    const uint32_t n = ListGroupOwners(IsThreeYearOld, nullptr, owners);
    if (n == 0) return 0;
    // A later owner of equal earnings takes the place of an earlier one.
    uint32_t best = owners[0];
    // With earnings of 500, 800 and 800 the third owner ends up as the leader.
    for (uint32_t i = 1; i < n; ++i)
        if (GetOwnerEarnings(owners[i]) >= GetOwnerEarnings(best)) best = owners[i];
    // Register 0 is the number of owners, 1 the leader's earnings and 2 the player's. Only the
    // secretary speaks in this scene, so the leader appears by name alone.
    SetMsgRegister(static_cast<int32_t>(named), 0);
    SetMsgRegister(static_cast<int32_t>(GetOwnerEarnings(best)), 1);
    SetMsgRegister(static_cast<int32_t>(GetOwnerEarnings(kPlayerOwner)), 2);
    SetMsgOwner(Id16(best), 0);
    PlaySoundEffect(kSceneStartSound, 1);
    CommandSceneMusic music(6);
    Dialogue& d = GetDialogue();
    d.Open(CurrentSecretarySpeaker());
    d.Say(CurrentSecretarySpeaker(), 45112);
    d.Say(CurrentSecretarySpeaker(), 45114);
    d.Close();
    PlaySoundEffect(kSceneEndSound, 1);
    return 0;
}

// ---- 48-58: owners the player has not met ------------------------------------------------------------------------------

int CommandEventCond048() {
    if (!IntroductionReady(4) || !IsCalendarWeek(11, 3)) return 0;
    return FindYoungHorses(kYearlingsQuery, IsPlayerOverseasBredYoungHorse, nullptr) > 0 ? 1 : 0;
}
int CommandEventAction048() { return Introduction(4, {38233, 38234}); }

int CommandEventCond049() {
    if (!IntroductionReady(15) || !IsCalendarWeek(9, 0)) return 0;
    // One home mare found in any of the ten sale entries is enough. No horse is handed on, since
    // this owner's lines need none.
    const uint32_t n = QueryBroodmares(0, nullptr, g_VisitMares, kVisitPlayerRanch);
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t e = 0; e < 10; ++e)
            if (GetMareSaleEntry(e) == g_VisitMares[i]) return 1;
    return 0;
}
int CommandEventAction049() { return Introduction(15, {38235, 38236}); }

int CommandEventCond050() {
    if (!IntroductionReady(28) || !IsCalendarWeek(7, 0)) return 0;
    // Looks for the dearest foal among all that were bought this way, whoever owns them, and only
    // then asks whether it is the player's. Of equal prices the first in the list counts, so a tie
    // can go to another owner.
    const uint32_t n = FindYoungHorses(kFoalsQuery, IsDomesticAuctionBuy, g_VisitYoung);
    uint32_t best = kYoungHorseNone, bestPrice = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t price = GetYoungHorsePrice(g_VisitYoung[i]);
        if (best == kYoungHorseNone || price > bestPrice) {
            best = g_VisitYoung[i];
            bestPrice = price;
        }
    }
    return best != kYoungHorseNone && GetYoungHorseOwner(best) == kPlayerOwner ? 1 : 0;
}
int CommandEventAction050() { return Introduction(28, {38237, 38238}); }

int CommandEventCond051() {
    if (!IntroductionReady(32)) return 0;
    // Takes the first graded winner that ran last week and now rests for a reason from 2 to 5. Any
    // other reason, or an older race, moves on to the next horse.
    const uint32_t n = FindPlayerHorses(kGradedWinners, nullptr, g_VisitHorses);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t h = g_VisitHorses[i];
        const uint32_t reason = GetHorseRestReason(h);
        if (!IsHorseRaceLastWeek(static_cast<uint16_t>(GetHorseLastRace(h)), h) || reason < 2 || reason > 5) continue;
        CommandSlot(0) = Id16(h);
        return 1;
    }
    return 0;
}
int CommandEventAction051() {
    SetMsgRacehorse(CommandSlot(0), 0);
    SetMsgRace(LastRaceIndexOf(CommandSlot(0)), 0);
    return Introduction(32, {38239, 38240, 38241});
}

int CommandEventCond052() {
    if (!IntroductionReady(25)) return 0;
    const uint32_t n = FindPlayerHorses(kGradedWinners, nullptr, g_VisitHorses);
    // The owner comes only to a player with two graded winners or more, although the talk is about
    // the one that won last week.
    if (n < 2) return 0;
    return CommandPickEarliest(g_VisitHorses, n, WonGradeTwoOrThreeLastWeek, &CommandSlot(0)) ? 1 : 0;
}
int CommandEventAction052() {
    SetMsgRacehorse(CommandSlot(0), 0);
    return Introduction(25, {38242, 38243});
}

int CommandEventCond053() {
    if (!IntroductionReady(30) || !IsCalendarWeek(11, 3)) return 0;
    const uint32_t n = FindYoungHorses(kYearlingsQuery, IsOverseasBredYoungHorse, g_VisitYoung);
    // The prices are written beside the ids and both arrays go into the sort together, so entry i
    // of one still belongs to entry i of the other afterwards.
    for (uint32_t i = 0; i < n; ++i) g_VisitYoungKeys[i] = GetYoungHorsePrice(g_VisitYoung[i]);
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(g_VisitYoungKeys, g_VisitYoung, nullptr, static_cast<int32_t>(n), 0,
                                                  CompareKeys, 1);
    uint32_t players = 0;
    // Fewer than ten yearlings are handled by the first test. Two of the leading ten must belong
    // to the player.
    for (uint32_t i = 0; i < n && i < 10; ++i)
        if (GetYoungHorseOwner(g_VisitYoung[i]) == kPlayerOwner) ++players;
    return players >= 2 ? 1 : 0;
}
int CommandEventAction053() { return Introduction(30, {38244, 38245}); }

int CommandEventCond054() {
    if (!IntroductionReady(22)) return 0;
    const uint32_t n = FindPlayerHorses(kGradeOneBest, nullptr, g_VisitHorses);
    // Kept in a local first, so slot 0 stays untouched when no second horse is found below.
    uint16_t winner = 0;
    if (n < 2 || !FindEventCandidates(kPlayerOwner, 0, &winner)) return 0;
    const uint32_t races = FindPlanRaces(kPlanRacesQuery, nullptr, g_VisitRaces);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t h = g_VisitHorses[i];
        // The second winner must be a different horse. A runner result of 0 is first place, the
        // same place the fixed-race tests read, so one such race won by a stablemate is enough.
        if (h == winner) continue;
        for (uint32_t r = 0; r < races; ++r) {
            if (FindResultRunner(g_VisitRaces[r], h, 0) != 0) continue;
            CommandSlot(0) = winner;
            return 1;
        }
    }
    return 0;
}
int CommandEventAction054() {
    SetMsgRacehorse(CommandSlot(0), 0);
    return Introduction(22, {38246, 38247});
}

int CommandEventCond055() {
    if (!IntroductionReady(18)) return 0;
    if (FindNotedYoungHorses(0, nullptr, nullptr) < 20) return 0;
    const uint32_t n = FindPlayerHorses(kGradedWinners, nullptr, g_VisitHorses);
    if (n == 0) return 0;
    return CommandPickEarliest(g_VisitHorses, n, WonGradeTwoOrThreeLastWeek, &CommandSlot(0)) ? 1 : 0;
}
int CommandEventAction055() {
    SetMsgRacehorse(CommandSlot(0), 0);
    // Tells the message whether owner 57 exists: 1 when the family name has at least one
    // character, 0 when it is empty.
    SetMsgRegister(GetOwnerFamilyName(kClubOwnerId)[0] != '\0' ? 1 : 0, 0);
    return Introduction(18, {38248, 38249});
}

int CommandEventCond056() {
    uint32_t winner = kRacehorseNone;
    if (!IntroductionReady(14) || !GetFixedRaceWinner(&winner) || !IsPlayersHorse(winner)) return 0;
    // The sire's number is checked before anything is asked about him. He must stand at the
    // player's ranch and have country 0, so the win is one for the home stallion.
    const uint32_t sire = GetHorseSire(winner);
    if (sire >= kStallionNone || !IsStallionAtPlayerRanch(sire) || GetStallionCountry(sire) != 0) return 0;
    CommandSlot(0) = Id16(winner);
    return 1;
}
int CommandEventAction056() {
    SetMsgRacehorse(CommandSlot(0), 0);
    // The sire is looked up again from the horse, so slot 0 is all the condition needs to hand on.
    SetMsgStallion(Id16(GetHorseSire(CommandSlot(0))), 0);
    return Introduction(14, {38250, 38251});
}

int CommandEventCond057() {
    if (!IntroductionReady(8)) return 0;
    const uint32_t n = FindPlayerHorses(kGradedWinners, IsTwoYearOldLevel3Winner, g_VisitHorses);
    if (n < 2) return 0;
    for (uint32_t i = 0; i < n; ++i) {
        uint16_t code = 0;
        const uint32_t h = g_VisitHorses[i];
        // Unlike WonGradeTwoOrThreeLastWeek this does not look back into last season in the first
        // week of a year, and it accepts any graded race.
        if (!CommandHorseWonLastWeek(h, false, false, &code) || !IsGradedRace(GetRaceIndexFromCode(code))) continue;
        CommandSlot(0) = Id16(h);
        return 1;
    }
    return 0;
}
int CommandEventAction057() {
    SetMsgRacehorse(CommandSlot(0), 0);
    return Introduction(8, {38252, 38253});
}

int CommandEventCond058() {
    if (!IntroductionReady(21) || !IsCalendarWeek(5, 0)) return 0;
    // One horse must have won both fixed races, the fifth and the second of the list. Ownership is
    // checked first, which also rules out an id that is no horse before the two winners are
    // compared.
    const uint32_t winner = GetResultRunner(FixedRaceCodes[4], 0, 0);
    if (!IsPlayersHorse(winner) || GetResultRunner(FixedRaceCodes[1], 0, 0) != winner) return 0;
    CommandSlot(0) = Id16(winner);
    return 1;
}
int CommandEventAction058() {
    SetMsgRacehorse(CommandSlot(0), 0);
    return Introduction(21, {38254, 38255});
}

// ---- 59: a top jockey offers to ride ------------------------------------------------------------------------------------

int CommandEventCond059() {
    // The offer concerns the player's fastest runner only. If its booked jockey does not qualify
    // below, no other runner is tried.
    const uint32_t horse = FastestHorse(FindPlayerHorses(0, RunsDomesticGradeOneThisWeek, g_VisitHorses));
    if (horse == kRacehorseNone) return 0;
    const uint32_t booked = GetHorseEntryJockey(horse);
    if (booked >= kJockeyCount || IsJockeyVisiting(booked)) return 0;
    // A booked jockey ranked 0 to 9 is already among the first ten, so nobody offers to replace
    // him. From 10 up his rank becomes the mark to beat, and later the rank of the best candidate
    // so far.
    uint32_t bestRank = GetJockeyRankHistory(booked, 0);
    if (bestRank < 10) return 0;
    const uint32_t n = FindJockeys(kHomePeopleQuery, IsUnmetTopTenJockey, g_VisitJockeys);
    if (n == 0) return 0;
    const uint16_t code = static_cast<uint16_t>(GetHorseNextRace(horse));
    // The jockey's ride is kept per day: race day 1 is looked up under region 2, any other day
    // under region 1. It must equal the type in the race code, or the jockey would be riding at
    // another meeting that day.
    const uint32_t region = GetCodeDay(code) == 1 ? 2 : 1;
    const uint32_t meeting = GetCodeType(code);
    const uint32_t slot = GetEntrySlotOfCode(code, 1);
    uint16_t runners[kEntryPlaces] = {};
    // Without a valid entry slot the field counts as empty, so no candidate is ruled out as
    // already riding in the race.
    const uint32_t field = IsEntrySlotValid(slot) ? GetEntryList(slot, runners, nullptr) : 0;
    uint32_t chosen = kJockeyCount;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t j = g_VisitJockeys[i];
        if (GetJockeyRidingRegion(j, region) != meeting) continue;
        bool riding = false;
        // A jockey already booked for another runner of this race is skipped. Of the rest the
        // lowest rank wins and the first of equals stays: ranks 4, 2, 2 give the second jockey.
        for (uint32_t r = 0; r < field && !riding; ++r) riding = GetHorseEntryJockey(runners[r]) == j;
        const uint32_t rank = GetJockeyRankHistory(j, 0);
        if (riding || rank >= bestRank) continue;
        chosen = j;
        bestRank = rank;
    }
    if (chosen == kJockeyCount) return 0;
    CommandSlot(0) = Id16(horse);
    CommandSlot(6) = Id16(chosen);
    CommandSlot(14) = GetRaceIndexFromCode(code);
    return 1;
}

// Reads the horse, jockey and race from slots 0, 6 and 14. The secretary answers and opens the
// dialogue before the jockey speaks.
int CommandEventAction059() {
    const uint32_t horse = CommandSlot(0);
    const uint32_t jockey = CommandSlot(6);
    SetMsgRacehorse(Id16(horse), 0);
    SetMsgJockey(Id16(jockey), 0);
    SetMsgRace(CommandSlot(14), 0);
    Telephone();
    CommandSceneMusic music(6);
    Dialogue& d = GetDialogue();
    const uint32_t rider = JockeySpeaker(jockey);
    d.Open(CurrentSecretarySpeaker());
    d.Say(CurrentSecretarySpeaker(), 38222);
    d.Say(CurrentSecretarySpeaker(), 38223);
    d.Say(rider, 38224);
    d.Say(rider, 38225);
    if (d.Ask(rider, 38226)) {
        d.Say(rider, 38227);
        PlaySoundEffect(kPhoneHangUp, 1);
        d.Say(CurrentSecretarySpeaker(), 38228);
        // Only the horse's own entry changes rider, and the planned jockey only of a slot it has.
        const uint32_t slot = GetEntrySlotOfCode(static_cast<uint16_t>(GetHorseNextRace(horse)), 1);
        if (IsEntrySlotValid(slot)) {
            // The place must lie inside the field and the horse there must read back as this one.
            // Otherwise a search that found nothing could give the jockey to another runner.
            const uint32_t place = FindEntryPlace(slot, horse);
            if (place < GetEntrySlotFieldSize(slot) && GetEntryHorse(slot, place) == horse)
                SetEntryJockey(slot, place, jockey);
        }
        // The planned jockey is stored apart from the race entry, so both are changed to keep them
        // in step.
        const uint32_t extra = FindHorseExtraSlot(horse);
        if (extra < kExtraSlotCount) SetPlannedJockey(extra, jockey);
        // The affinity rises from 0, so IsUnmetTopTenJockey no longer passes him. A refusal leaves
        // it at 0 and he can offer again.
        AddJockeyAffinity(jockey, 10);
    } else {
        d.Say(rider, 38229);
        PlaySoundEffect(kPhoneHangUp, 1);
        d.Say(CurrentSecretarySpeaker(), 38230);
    }
    d.Close();
    return 0;
}

// ---- 60-61: the wet-going calls ---------------------------------------------------------------------------------------

int CommandEventCond060() { return WetGoingCondition(IsWetTalkStrongRunner); }
// This call and the one of slot 61 differ only in the tune and in their three closing messages.
int CommandEventAction060() { return WetGoingCall(8, 45308, 45310); }
int CommandEventCond061() { return WetGoingCondition(IsWetTalkMidRunner); }
int CommandEventAction061() { return WetGoingCall(6, 45311, 45313); }

// ---- 62: a trainer scouts a yearling ------------------------------------------------------------------------------------

int CommandEventCond062() {
    if (!IsCalendarWeek(10, 0) || GetOwnerReputation(kPlayerOwner) < 1000) return 0;
    // Only yearlings the player has noted and with speed 60 or more are worth a trainer's visit.
    // Without one there is no need to look for trainers.
    const uint32_t yearlings = FindNotedYoungHorses(kYearlingsQuery, IsYearlingSpeedAtLeast60, g_VisitYoung);
    if (yearlings == 0) return 0;
    for (uint32_t i = 0; i < yearlings; ++i) g_VisitYoungKeys[i] = GetYoungHorseSpeed(g_VisitYoung[i]);
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(g_VisitYoungKeys, g_VisitYoung, nullptr,
                                                  static_cast<int32_t>(yearlings), 0, CompareKeys, 1);
    const uint32_t trainers = FindTrainers(kHomePeopleQuery, HasNoTrainerRating, g_VisitTrainers);
    // The rank is the key for the trainers, as the speed is for the yearlings. Their sort gets 1
    // where the yearlings' gets 0 after the count.
    for (uint32_t i = 0; i < trainers; ++i) g_VisitTrainerKeys[i] = GetTrainerRankHistory(g_VisitTrainers[i], 0);
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(g_VisitTrainerKeys, g_VisitTrainers, nullptr,
                                                  static_cast<int32_t>(trainers), 1, CompareKeys, 1);
    // The trainers form the outer loop, so their order decides first: the earliest trainer with
    // any fitting yearling comes, even if a later one would suit a yearling nearer the front.
    for (uint32_t t = 0; t < trainers; ++t) {
        const uint32_t speciality = GetTrainerSpeciality(g_VisitTrainers[t]);
        for (uint32_t y = 0; y < yearlings; ++y) {
            if (!FitsSpeciality(speciality, g_VisitYoung[y])) continue;
            CommandSlot(5) = g_VisitYoung[y];
            CommandSlot(9) = g_VisitTrainers[t];
            return 1;
        }
    }
    return 0;
}
int CommandEventAction062() {
    const uint32_t trainer = CommandSlot(9);
    const uint32_t scout = TrainerSpeaker(trainer);
    SetMsgYoungHorse(CommandSlot(5), 0);
    SetMsgTrainer(Id16(trainer), 0);
    PlaySoundEffect(kSceneStartSound, 1);
    CommandSceneMusic music(6);
    Dialogue& d = GetDialogue();
    d.Open(scout);
    d.Say(scout, 45314);
    d.Say(scout, 45315);
    d.Say(scout, 45316);
    PlaySoundEffect(kSceneEndSound, 1);
    d.Say(CurrentSecretarySpeaker(), 45317);
    d.Close();
    // With a rating above 0 the trainer no longer passes HasNoTrainerRating, so the next scouting
    // visit falls to somebody else.
    AddTrainerRating(trainer, 5);
    return 0;
}

// ---- 63-65: the ranch manager's reports ---------------------------------------------------------------------------------

int CommandEventCond063() { return ManagerReportCondition(9, 1, kFoalsQuery, IsHomeFoalTemper3); }
int CommandEventAction063() { return ManagerReport(kFoalReportPicture, 45035); }
// Shares its week and query with slot 63. Only the temper test differs, and the picture is the
// same.
int CommandEventCond064() { return ManagerReportCondition(9, 1, kFoalsQuery, IsHomeFoalTemper0); }
int CommandEventAction064() { return ManagerReport(kFoalReportPicture, 45039); }
int CommandEventCond065() {
    // At least three noted yearlings are needed before one is singled out; the count takes all of
    // them, not just those with the guts values. The week is tested here as well so that the count
    // is not made in other weeks.
    if (!IsCalendarWeek(2, 2) || FindNotedYoungHorses(kYearlingsQuery, nullptr, nullptr) < 3) return 0;
    return ManagerReportCondition(2, 2, kYearlingsQuery, IsYearlingGuts3);
}
int CommandEventAction065() { return ManagerReport(kYearlingReportPicture, 45043); }
