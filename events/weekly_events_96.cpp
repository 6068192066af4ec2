// The weekly events of slots 96-127. The chance events of the ranch share the week's topic 10 with
// slots 90-95 and recur; the congratulations, the completed ranch, the edited stallion and the
// manager's story chains happen once. Conditions hand their subject to the action in the event
// slots: the horse in slot 0, a rival in slot 1, a stallion in slot 3, the chain's mare in slot 4
// and a young horse in slot 5.
#include "events/weekly_events_96.h"

#include <cstdint>
#include <initializer_list>

#include "database/rules/big_races.h"
#include "database/entities/broodmare.h"
#include "database/rules/sire_line_shares.h"
#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "events/event_manager.h"
#include "events/events_vocabulary.h"
#include "events/opening_scenes.h"
#include "events/weekly_events_32.h"
#include "framework/app.h"
#include "framework/numbers.h"
#include "gamekit/base_window.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "media/picture_archive.h"
#include "media/sound.h"

namespace {

// ---- Ids and numbers of these events ---------------------------------------------------------------

constexpr uint32_t kTailHome = 41;
// Actions mark this topic once their scene has played, and the conditions of slots 96-100, 102,
// 103 and 105 test it through TailTopicFree. Slots 106-110 come up whether or not it is used, and
// their actions still mark it.
constexpr uint32_t kTailTopic = 10;
// Exclusive limit: a trainer id at or above it counts as no trainer, and TailHasTrainer is the
// test to run before a trainer's rank is read.
constexpr uint32_t kTailTrainerLimit = 222;
constexpr uint32_t kTailRanchPersonLimit = 101;

// Selection flags for the finders. They are bit masks and can be combined with |, as
// TailDaughterAtHome does when it adds the female flag to a foal or yearling flag.
constexpr uint32_t kTailFoalQuery = 0x04000000u;
constexpr uint32_t kTailYearlingQuery = 0x02000000u;
constexpr uint32_t kTailFemaleQuery = 0x00800000u;
constexpr uint32_t kTailTwoYearOldQuery = 0x00080000u;
constexpr uint32_t kTailOlderThanThreeQuery = 0x00020000u;
constexpr uint32_t kTailGradeOneWinnersQuery = 0xB0010000u;
constexpr uint32_t kTailEditedStallionsQuery = 0x00400000u;
constexpr uint32_t kTailHomeMaresQuery = 0x80000000u;

constexpr uint32_t kTailRacehorseInfo = 91;
constexpr uint32_t kTailYoungInfo = 1031;
constexpr uint32_t kTailStallionInfo = 7;
constexpr uint32_t kTailNoMate = 2310;

constexpr int kTailTalkMusic = 6;
constexpr int kTailStoryMusic = 7;
constexpr int kTailWorryMusic = 8;
constexpr int32_t kTailYearlingPicture = 11;

constexpr uint32_t kTailTitleOwner = 5;
constexpr uint32_t kTailTitleBreeder = 6;
constexpr uint32_t kTailStoryRanchComplete = 18;
// Numbers within kEventStoryFlags, not weekly slots: slot 113 sets the first, and slots 114 and
// 115 wait for the second.
constexpr uint32_t kTailStoryEditedStallion = 22;
constexpr uint32_t kTailStallionBarnKind = 7;

// The races the rivalries and the filly's chain read, by race slot code, and the races named by
// index: the autumn's filly final and the long-distance final, and the filly crown a mare of the
// chain has as her best race.
constexpr uint16_t kTailFillySpring = 0x3A68;
constexpr uint16_t kTailSpringTrial = 0x3E60;
constexpr uint16_t kTailFillyOaks = 0x5260;
constexpr uint16_t kTailSpringDerby = 0x5660;
// Slot 121 uses this slot code to look up the stored winner, while slot 120 compares the filly's
// next race with an index. A race index and a slot code are different number spaces and must not
// be swapped.
constexpr uint16_t kTailFillyFinalSlot = 0xA668;
constexpr uint32_t kTailFillyFinal = 975;
constexpr uint32_t kTailLongFinal = 1009;
// A race index, compared with the best race stored for a broodmare.
constexpr uint32_t kTailFillyCrown = 1308;

// The ranch persons whose chains these are, and the sire lines they care for.
constexpr uint32_t kTailMareManager = 3;
constexpr uint32_t kTailLineManager = 1;
constexpr uint32_t kTailCrossManager = 0;
// Sire line numbers as GetStallionLine, GetHorseSireLine and GetRegistryLine return them. The
// cross needs one line on the sire's side and the other on the dam's, so the order of the two
// matters.
constexpr uint32_t kTailLine = 12;
constexpr uint32_t kTailCrossSireLine = 22;
constexpr uint32_t kTailCrossDamLine = 17;

// The lists the queries fill; each query writes its end marker after the ids.
uint16_t g_TailHorses[kRacehorseNone + 1];
// The buffers are shared by every condition here and each query overwrites the last result. Read
// or copy an id before the next query on the same list; the extra entry leaves room for the end
// marker after a full list.
uint16_t g_TailYoung[kYoungHorseNone + 1];
uint16_t g_TailStallions[kStallionNone + 1];
uint16_t g_TailMares[kBroodmareNone + 1];

// ---- Small helpers ---------------------------------------------------------------------------------

uint32_t TailManager() { return GetRanchPerson(kTailHome); }
// The manager is looked up again on each call, so a change of the person at the ranch takes effect
// at once.
uint32_t TailManagerSpeaker() { return RanchPersonSpeaker(TailManager()); }

// Both ends are included and months count from 0, so (0, 2) covers the first three months. The
// range does not wrap over the year's end: with first greater than last it is never true.
bool TailMonthIn(uint32_t first, uint32_t last) {
    const uint32_t m = GetCalendarMonth();
    return m >= first && m <= last;
}
// True while no event has marked the shared topic as used.
bool TailTopicFree() { return EventManager::IsTopicUsed(kTailTopic) == 0; }
bool TailHappened(uint32_t slot) { return EventManager::IsHappened(kEventWeekly, slot); }
bool TailStoryFlag(uint32_t flag) { return EventManager::IsHappened(kEventStoryFlags, flag); }

// A tune that is already playing is left alone, so a scene can ask for its music again without
// restarting it.
void TailMusic(int tune) {
    if (GetPlayingMusic() != tune) PlayMusic(tune);
}

// One of a list of n at random (n > 0).
uint32_t TailDraw(const uint16_t* list, uint32_t n) { return list[RandomBelow(static_cast<uint16_t>(n))]; }

// One step up a 0-3 part (3 stays).
uint32_t TailStepUp(uint32_t part) { return part < 3 ? part + 1 : 3; }

bool TailHasTrainer(uint32_t horse) { return GetHorseTrainer(horse) < kTailTrainerLimit; }

// A talk of one speaker's single line, opened and closed around it.
void TailOneLiner(uint32_t speaker, uint32_t message) {
    // The talk is closed again before returning, which lets a scene open an information window
    // between two of these lines.
    Dialogue& d = GetDialogue();
    d.Open(speaker);
    d.Say(speaker, message);
    d.Close();
}

// The manager goes into message slot 0 before the line is spoken, since the text may name him.
// Callers set the other subjects, such as the horse, beforehand.
void TailManagerScene(uint32_t message) {
    SetMsgRanchPerson(Id16(TailManager()), 0);
    TailOneLiner(TailManagerSpeaker(), message);
}

// The speaker is found from the horse on each call, so a scene passes the same horse for its lines
// before and after the information window.
void TailTrainerScene(uint32_t horse, uint32_t message) {
    const uint32_t trainer = GetHorseTrainer(horse);
    SetMsgTrainer(Id16(trainer), 0);
    TailOneLiner(TrainerSpeaker(trainer), message);
}

// Shows the horse's information window in the middle of a scene. Callers apply a change before
// this call if the window should already show it, as slot 99 does with the condition.
void TailRacehorseWindow(uint32_t horse) {
    InfoRequest info;
    info.kind = InfoWindow::Racehorse;
    info.id = horse;
    info.flags = kTailRacehorseInfo;
    info.variant = 1;
    GetDialogue().Browse(info);
}

void TailYoungWindow(uint32_t young) {
    InfoRequest info;
    info.kind = InfoWindow::YoungHorse;
    info.id = young;
    info.flags = kTailYoungInfo;
    info.variant = 1;
    GetDialogue().Browse(info);
}

void TailStallionWindow(uint32_t stallion) {
    InfoRequest info;
    info.kind = InfoWindow::Stallion;
    info.id = stallion;
    info.flags = kTailStallionInfo;
    info.variant = 1;
    info.mate = kTailNoMate;
    GetDialogue().Browse(info);
}

// The manager's story talk: his lines first ... last, then the secretary's closing line (0: none).
void TailStoryTalk(uint32_t first, uint32_t last, uint32_t secretaryLine) {
    // Message numbers must be consecutive, and both ends are spoken: 63000 to 63009 gives ten
    // lines. The secretary's line is passed separately because its speaker differs.
    TailMusic(kTailStoryMusic);
    SetMsgRanchPerson(Id16(TailManager()), 0);
    Dialogue& d = GetDialogue();
    d.Open(TailManagerSpeaker());
    for (uint32_t m = first; m <= last; ++m) d.Say(TailManagerSpeaker(), m);
    if (secretaryLine != 0) d.Say(CurrentSecretarySpeaker(), secretaryLine);
    d.Close();
}

// ---- The chance events -----------------------------------------------------------------------------

uint32_t TailNervousYearling(uint32_t young) { return GetYoungHorseTemper1(young) == 1 ? 1 : 0; }

// A filter for the finders: 1 keeps the horse, 0 drops it. The action of slot 97 changes the code
// from 2 to 1, so the same horse is not kept again while the code stays there.
uint32_t TailUnbrokenTwoYearOld(uint32_t horse) {
    return IsHorseBeforeStable(horse) && GetHorseRunnerCodeC(horse) == 2 ? 1 : 0;
}

uint32_t TailFreshRunner(uint32_t horse) {
    if (GetHorseRaceRecord(horse, nullptr) < 1 || GetHorseRestReason(horse) != 0 || GetHorseTemper1(horse) != 0)
        return 0;
    // A fatigue of 50 still passes and 51 does not. A horse racing this week is left out by the
    // next test.
    if (GetHorseFatigue(horse) > 50) return 0;
    if (IsHorseRaceThisWeek(Id16(GetHorseNextRace(horse)), horse)) return 0;
    // The trainer test stands first so that the rank is read only for a real trainer id. The rank
    // must be above 48, the opposite end from TailBigRaceRunner, which wants 29 or less.
    return TailHasTrainer(horse) && GetTrainerRankHistory(GetHorseTrainer(horse), 0) > 48 ? 1 : 0;
}

uint32_t TailBigRaceRunner(uint32_t horse) {
    if (GetHorseRaceRecord(horse, nullptr) < 5 || GetHorseRestReason(horse) != 0 || GetHorseTemper2(horse) != 3)
        return 0;
    // Both limits are inclusive: a condition of 80 and a fatigue of 30 still qualify. The action
    // then raises the condition by an amount that depends on the trainer.
    if (GetHorseCondition(horse) > 80 || GetHorseFatigue(horse) > 30) return 0;
    const uint16_t last = Id16(GetHorseLastRace(horse)), next = Id16(GetHorseNextRace(horse));
    // Both codes have to be valid before weeks or a race index are worked out from them, so a
    // horse without a last or a next race drops out here.
    if (!IsRaceCodeValid(last) || !IsRaceCodeValid(next)) return 0;
    // Past races count as negative weeks: a last race seven weeks ago gives -7 and passes, eight
    // weeks ago gives -8 and fails. The next race must be in the current week, which is 0.
    if (GetWeeksUntilHorseRace(last, horse) < -7 || GetWeeksUntilHorseRace(next, horse) != 0) return 0;
    if (!IsGradeOneRace(GetRaceIndexFromCode(next))) return 0;
    return TailHasTrainer(horse) && GetTrainerRankHistory(GetHorseTrainer(horse), 0) <= 29 ? 1 : 0;
}

uint32_t TailSpaGuest(uint32_t horse) {
    // The growth reserve must be exactly 0. Slot 100 adds 3 to 5 to it, so a horse that has had
    // the event does not qualify again until the reserve is used up.
    return GetHorseAge(horse) >= 4 && GetHorseRestReason(horse) == 1 && GetHorseGrowthReserve(horse) == 0 &&
                   GetHorseStrength(horse) >= 95 && GetHorseRestWeeks(horse) >= 10
               ? 1
               : 0;
}

// The sire's and the dam's lines of a horse.
uint32_t TailSireLine(uint32_t horse) { return GetStallionLine(GetHorseSire(horse)); }
uint32_t TailDamLine(uint32_t horse) { return GetBroodmareLine(GetHorseDam(horse)); }

// A grade-one win of last week by a horse whose parents' lines are proven together but not yet
// known as a match.
bool TailProvenCross(uint32_t horse) {
    // The tests run from the event to the pedigree: a graded win last week, then that race being
    // grade one, and then the two lines.
    if (!WonGradedRaceLastWeek(horse)) return false;
    if (!IsGradeOneRace(GetRaceIndexFromCode(Id16(GetHorseLastRace(horse))))) return false;
    const uint32_t s = TailSireLine(horse), d = TailDamLine(horse);
    // The pair must be proven but not yet compatible. TailSireLineAction links the two lines, so
    // this second half is what keeps a pair already linked from coming up again.
    return IsSireLinePairProven(s, d) && !IsSireLinePairCompatible(s, d);
}
// At least four major wins are needed. The count is tested first, so the race and line lookups run
// just for horses that reach it.
uint32_t TailCrossOfChampion(uint32_t horse) { return GetHorseMajorWins(horse) > 3 && TailProvenCross(horse) ? 1 : 0; }
uint32_t TailCrossOfSire(uint32_t horse) {
    const uint32_t sire = GetHorseSire(horse);
    // A sire id at or above kStallionNone means no sire record, and it has to be refused before
    // his progeny's wins are read. Twenty graded wins are enough.
    if (sire >= kStallionNone || GetStallionProgenyGradedWins(sire) < 20) return 0;
    return TailProvenCross(horse) ? 1 : 0;
}

bool TailSireLineCondition(FindCallback keep) {
    const uint32_t m = TailManager();
    // The person's id is checked before the skill is read from it, and a skill of 8 or more is
    // required. Without a suitable manager the search for winners is not started.
    if (!TailTopicFree() || m > kTailRanchPersonLimit || GetRanchPersonSkill3(m) < 8) return false;
    const uint32_t n = FindRacehorses(kTailGradeOneWinnersQuery, keep, g_TailHorses);
    if (n == 0) return false;
    // One of the matching winners is drawn at random and handed over in slot 0. The action works
    // out the parents and their lines again from this horse.
    EventManager::slot[0] = Id16(TailDraw(g_TailHorses, n));
    return true;
}

// Shared by slots 102 and 103, which differ in the number put into the message and in the line
// spoken. Under automatic advance neither the scene nor the linking of the lines takes place.
int TailSireLineAction(uint32_t messageValue, uint32_t message) {
    if (IsAutoAdvanceOn()) return 0;
    TailMusic(kTailTalkMusic);
    const uint32_t h = EventManager::slot[0];
    const uint32_t sire = GetHorseSire(h), dam = GetHorseDam(h);
    SetMsgRacehorse(Id16(h), 0);
    SetMsgOwner(Id16(GetHorseOwner(h)), 0);
    SetMsgRace(GetRaceIndexFromCode(Id16(GetHorseLastRace(h))), 0);
    // The sire takes registry message slot 0 and the dam slot 1. All message subjects must be in
    // place before the manager speaks.
    SetMsgRegistryHorse(Id16(GetStallionRegistryId(sire)), 0);
    SetMsgRegistryHorse(Id16(GetBroodmareRegistryId(dam)), 1);
    SetMsgRegister(static_cast<int32_t>(messageValue), 0);
    TailManagerScene(message);
    const uint32_t s = GetStallionLine(sire), d = GetBroodmareLine(dam);
    // The link is made in both directions, because each call names a first and a second line.
    // TailProvenCross asks with the sire's line first, but the same pair can also occur with the
    // sides exchanged.
    LinkCompatibleSireLines(s, d);
    LinkCompatibleSireLines(d, s);
    AddRanchPersonExp2(TailManager(), 5);
    EventManager::MarkTopicUsed(kTailTopic);
    return 0;
}

// Both flexibility parts must be at 3, the top of a 0-3 part, and the speed at least 70. Slot 105
// then picks the fastest of the yearlings kept here.
uint32_t TailSupple(uint32_t young) {
    return GetYoungHorseSpeed(young) >= 70 && GetYoungHorseFlexibility1(young) == 3 &&
                   GetYoungHorseFlexibility2(young) == 3
               ? 1
               : 0;
}

// A win of each race of the career walk: a race lost, or no result, ends it.
uint32_t TailWonThere(uint32_t, uint16_t, uint32_t place, uint32_t) { return place == 0 ? 1 : 2; }

uint32_t TailFourInARow(uint32_t horse) {
    uint16_t places[4] = {};
    // The cheap tests on the horse itself come first; the walk through the career races at the end
    // is reached just by horses that passed everything else.
    if (GetHorseSpeed(horse) < 65 || GetHorsePlace(horse) != 0) return 0;
    // The record must hold at least 10 with exactly 4 in places[0]. The walk below counts four
    // straight wins, so a horse with an earlier win beyond those four is not kept.
    if (GetHorseRaceRecord(horse, places) < 10 || places[0] != 4) return 0;
    if (!WonGradedRaceLastWeek(horse)) return 0;
    // The graded win of last week and the three races before it.
    return CountCareerRaces(horse, TailWonThere, 4) == 4 ? 1 : 0;
}

uint32_t TailVeteran(uint32_t horse) {
    // The record must stand at exactly 99, and a next race must be set, so the coming start is the
    // hundredth. At 98 or 100 the horse is not kept.
    if (GetHorseAge(horse) != 7 || GetHorseRaceRecord(horse, nullptr) != 99 || GetHorsePlace(horse) != 0) return 0;
    if (!IsRaceCodeSet(Id16(GetHorseNextRace(horse))) || !HasHorseLevel2Win(horse)) return 0;
    // The last race must have been last week, which limits the event to the week right after the
    // ninety-ninth start. A horse with a major win is left out.
    if (GetHorseMajorWins(horse) != 0 || !IsHorseRaceLastWeek(Id16(GetHorseLastRace(horse)), horse)) return 0;
    return GetHorseClass(horse) == 6 ? 1 : 0;
}

// The form cap must be below 10, and slot 108 adds 10 to it. A cap of 4 becomes 14, so the same
// yearling does not qualify again while its cap stays that high.
uint32_t TailLateBloomer(uint32_t young) {
    return GetYoungHorseSpeed(young) >= 65 && GetYoungHorseTemper1(young) == 0 && GetYoungHorseTemper2(young) == 3 &&
                   GetYoungHorseFormCap(young) < 10
               ? 1
               : 0;
}

// The first horse of the query that the test keeps, into the subject.
bool TailFirstPlayerHorse(uint32_t flags, FindCallback keep) {
    // Takes the first entry instead of drawing one, so the choice depends on the order of the
    // query. When nothing is found, slot 0 is left untouched.
    if (FindPlayerHorses(flags, keep, g_TailHorses) == 0) return false;
    EventManager::slot[0] = g_TailHorses[0];
    return true;
}

bool TailNextRaceIs(uint32_t horse, uint32_t race) {
    // The code is tested for being set before it is turned into an index, so a horse without an
    // entry matches no race.
    const uint16_t next = Id16(GetHorseNextRace(horse));
    return IsRaceCodeSet(next) && GetRaceIndexFromCode(next) == race;
}

// The two spring meetings of the rivals: the same winner of both, not the player's, and the same
// runner-up of both, the player's; both go to the autumn race next and won their last race.
bool TailRivalry(uint16_t first, uint16_t second, uint32_t nextRace) {
    // The second argument is the finishing place counted from 0, and the last one the seasons
    // back, so these are the winner and the runner-up of this season's race.
    const uint32_t a = GetResultRunner(first, 0, 0);
    const uint32_t g = GetResultRunner(first, 1, 0);
    // A missing runner is refused here. After that, comparing the second race with these two ids
    // is enough, since an absent result there cannot equal a real horse.
    if (a >= kRacehorseNone || g >= kRacehorseNone) return false;
    if (GetResultRunner(second, 0, 0) != a || GetResultRunner(second, 1, 0) != g) return false;
    if (IsPlayerHorse(a) || !IsPlayerHorse(g)) return false;
    if (!TailNextRaceIs(a, nextRace) || !WonLastStoredRace(a)) return false;
    if (!TailNextRaceIs(g, nextRace) || !WonLastStoredRace(g)) return false;
    // The player's horse goes into slot 0 and the rival into slot 1. TailRivalryAction relies on
    // this: its trainer speaks and its values rise, while the rival is merely named.
    EventManager::slot[1] = Id16(a);
    EventManager::slot[0] = Id16(g);
    return true;
}

int TailRivalryAction(uint32_t first) {
    if (IsAutoAdvanceOn()) return 0;
    TailMusic(kTailTalkMusic);
    PlaySoundEffect(kSceneStartSound, 1);
    const uint32_t g = EventManager::slot[0], a = EventManager::slot[1];
    SetMsgRacehorse(Id16(g), 0);
    SetMsgRacehorse(Id16(a), 1);
    // The two lines have consecutive numbers: slot 109 passes 36099 and gets 36100 after the
    // window, slot 110 passes 36101 and gets 36102.
    TailTrainerScene(g, first);
    TailRacehorseWindow(g);
    TailTrainerScene(g, first + 1);
    PlaySoundEffect(kSceneEndSound, 1);
    AddHorseCondition(g, 5);
    AddHorseFormCap(g, 5);
    // The form is set from the cap after the cap has been raised, so it includes the gain: a cap
    // of 80 raised to 85 gives a form of 85. In the other order the form would stop at the old
    // cap.
    SetHorseForm(g, GetHorseFormCap(g));
    AddHorseStrength(g, 5);
    EventManager::MarkTopicUsed(kTailTopic);
    return 0;
}

// ---- The congratulations ---------------------------------------------------------------------------

bool TailTitleCondition(uint32_t title, uint32_t ranking) {
    // Rankings count from 0, so 9 is tenth place and the last one accepted. The title count must
    // be exactly 1, which leaves out later wins of the same title.
    if (!IsCalendarWeek(0, 0) || GetTitleCount(title) != 1 || ranking > 9) return false;
    // The event slots hold 16 bits, so the 32-bit ranking is split into a low and a high half,
    // which TailTitleAction joins again.
    EventManager::slot[18] = Id16(ranking & 0xFFFF);
    EventManager::slot[19] = Id16(ranking >> 16);
    return true;
}

int TailTitleAction(uint32_t first) {
    // Returns 1 under automatic advance as well, so the congratulation is used up without being
    // shown. The chain actions return 0 in that case.
    if (IsAutoAdvanceOn()) return 1;
    TailMusic(kTailTalkMusic);
    const uint32_t ranking = EventManager::slot[18] | (static_cast<uint32_t>(EventManager::slot[19]) << 16);
    // The stored ranking counts from 0 and the message from 1: a ranking of 0 is announced as 1.
    SetMsgRegister(static_cast<int32_t>(ranking + 1), 0);
    Dialogue& d = GetDialogue();
    d.Open(CurrentSecretarySpeaker());
    d.Say(CurrentSecretarySpeaker(), first);
    // Both titles share this second line; just the first line differs, 45318 for one and 45320 for
    // the other.
    d.Say(CurrentSecretarySpeaker(), 45319);
    d.Close();
    return 1;
}

// ---- The edited stallion ---------------------------------------------------------------------------

uint32_t TailEditedStallions() { return FindStallions(kTailEditedStallionsQuery, nullptr, g_TailStallions); }

// ---- The manager's chains --------------------------------------------------------------------------

uint32_t g_TailMareAgeLimit = 0;

uint32_t TailCrownMare(uint32_t mare) { return GetBroodmareBestRace(mare) == kTailFillyCrown ? 1 : 0; }
// The filter receives nothing but the mare's id, so the age limit reaches it through
// g_TailMareAgeLimit, which must be set before the query runs.
uint32_t TailYoungCrownMare(uint32_t mare) {
    return TailCrownMare(mare) && GetBroodmareAge(mare) <= g_TailMareAgeLimit ? 1 : 0;
}

// The chain's mare M for the age limit: a crown mare young enough at the player's ranch, and one
// crown mare only among the home areas' breeding mares; kBroodmareNone when the chain waits.
uint32_t TailChainMare(uint32_t ageLimit) {
    // The limit rises along the chain with the mare's own age: 9 for slots 116 and 117, 10 for
    // 118, 11 for 119 and 12 for 120 and 121. A change to one of them has to keep this sequence.
    if (TailManager() != kTailMareManager) return kBroodmareNone;
    g_TailMareAgeLimit = ageLimit;
    if (QueryBroodmares(0, TailYoungCrownMare, g_TailMares, kTailHome) == 0) return kBroodmareNone;
    // This query ignores the age and writes over the list of the first one. A second crown mare,
    // even one too old for the first query, makes the chain wait. The mare returned is the sole
    // entry of this second list.
    if (FindBroodmares(kTailHomeMaresQuery, TailCrownMare, g_TailMares) != 1) return kBroodmareNone;
    return g_TailMares[0];
}

// The first young horse of the query kept at the player's ranch whose dam is the mare and whose
// speed is at least minSpeed; kYoungHorseNone for none.
uint32_t TailDaughterAtHome(uint32_t flags, uint32_t mare, uint32_t minSpeed) {
    // The female flag is added here, so callers pass just the age group. A minSpeed of 0 accepts
    // any daughter; slot 118 asks for 70.
    const uint32_t n = FindYoungHorsesOfRanchNoFilter(flags | kTailFemaleQuery, g_TailYoung, kTailHome);
    for (uint32_t i = 0; i < n; ++i)
        if (GetYoungHorseDam(g_TailYoung[i]) == mare && GetYoungHorseSpeed(g_TailYoung[i]) >= minSpeed)
            return g_TailYoung[i];
    return kYoungHorseNone;
}

// The dam's id is checked before her best race is read, so a horse without a dam record is simply
// not kept.
bool TailOfCrownDam(uint32_t horse) {
    const uint32_t dam = GetHorseDam(horse);
    return dam < kBroodmareNone && GetBroodmareBestRace(dam) == kTailFillyCrown;
}
uint32_t TailCrownDaughterOfTheSeason(uint32_t horse) {
    if (GetHorseSex(horse) != 1 || !TailOfCrownDam(horse)) return 0;
    // Months 0 to 2 look for a three-year-old and later months for a two-year-old. Slot 119 shuts
    // out months 3 and 4 and the first week of month 5, so the two-year-old counts from the second
    // week of month 5.
    const uint32_t classicAge = GetCalendarMonth() <= 2 ? 3 : 2;
    return GetHorseAge(horse) == classicAge ? 1 : 0;
}
uint32_t TailCrownDaughterOfThree(uint32_t horse) {
    return GetHorseSex(horse) == 1 && GetHorseAge(horse) == 3 && TailOfCrownDam(horse) ? 1 : 0;
}

// The one horse of the player the test keeps; kRacehorseNone for none or several.
uint32_t TailOnlyPlayerHorse(FindCallback keep) {
    // Two matching horses are treated like none, because the chain must know without doubt which
    // filly it is about. Callers have to handle kRacehorseNone.
    return FindPlayerHorses(0, keep, g_TailHorses) == 1 ? g_TailHorses[0] : kRacehorseNone;
}

// Plays the scene for slots 117 to 121. It returns 0 when automatic advance skips the scene, and
// callers must then return at once, before changing any horse; 1 means the scene was played.
int TailChainAction(uint32_t first, uint32_t last, uint32_t secretaryLine, bool youngSubject) {
    if (IsAutoAdvanceOn()) return 0;
    SetMsgBroodmare(EventManager::slot[4], 0);
    // The daughter is a young horse in slot 5 for the first two scenes and a racehorse in slot 0
    // afterwards. This flag selects which of the two slots is read.
    if (youngSubject)
        SetMsgYoungHorse(EventManager::slot[5], 0);
    else
        SetMsgRacehorse(EventManager::slot[0], 0);
    TailStoryTalk(first, last, secretaryLine);
    return 1;
}

// The first horse of the player, not a filly, a grade-one winner bred at the player's ranch that
// the test keeps, into the subject.
uint32_t (*g_TailHomeChampionTest)(uint32_t) = nullptr;
// g_TailHomeChampionTest must be set before this filter is handed to a query, since it starts as
// null and is called without a check. Slots 122 and 125 set it right before their search.
uint32_t TailHomeChampion(uint32_t horse) {
    if (GetHorseSex(horse) == 1 || !IsHorseGradeOneWinner(horse) || GetHorseBirthRanch(horse) != kTailHome) return 0;
    return g_TailHomeChampionTest(horse);
}
uint32_t TailOfLine(uint32_t horse) { return GetHorseSireLine(horse) == kTailLine ? 1 : 0; }
// The sire's side is read from the horse itself and the dam's side from her registry entry. Both
// lines must match, and the reverse cross does not count.
uint32_t TailOfCross(uint32_t horse) {
    return GetHorseSireLine(horse) == kTailCrossSireLine &&
                   GetRegistryLine(GetBroodmareRegistryId(GetHorseDam(horse))) == kTailCrossDamLine
               ? 1
               : 0;
}

// The one stallion kept at the player's ranch that the test keeps, into slot 3.
bool TailOnlyHomeStallion(FindCallback keep) {
    // Exactly one stallion must pass. With two at the ranch the event waits, because the story
    // speaks of a single horse.
    if (QueryStallions(0, keep, g_TailStallions, kTailHome) != 1) return false;
    EventManager::slot[3] = g_TailStallions[0];
    return true;
}
// A stallion with at least one big win and no stud year behind him, so the scene is tied to the
// start of his stud career.
bool TailNewWinner(uint32_t stallion) {
    return GetStallionBigWins(stallion) > 0 && GetStallionStudYears(stallion) == 0;
}
// Reads the line of the sire's registry entry, which can differ from the line the stallion himself
// carries. TailLineGrandson depends on that difference.
bool TailSireOfLine(uint32_t stallion, uint32_t line) {
    return GetRegistryLine(GetStallionSireRegistryId(stallion)) == line;
}
bool TailCrossParents(uint32_t stallion) {
    return TailSireOfLine(stallion, kTailCrossSireLine) &&
           GetRegistryLine(GetStallionDamRegistryId(stallion)) == kTailCrossDamLine;
}
uint32_t TailNewLineStallion(uint32_t s) { return TailNewWinner(s) && GetStallionLine(s) == kTailLine ? 1 : 0; }
// The sire belongs to the line but the stallion himself carries another one. A son who still
// carries the sire's line is not kept.
uint32_t TailLineGrandson(uint32_t s) { return GetStallionLine(s) != kTailLine && TailSireOfLine(s, kTailLine) ? 1 : 0; }
uint32_t TailNewCrossStallion(uint32_t s) { return TailNewWinner(s) && TailCrossParents(s) ? 1 : 0; }
// The parents are the same cross as in TailNewCrossStallion, but the stallion must carry a line
// other than his sire's. No big win or stud age is asked for.
uint32_t TailCrossOutcross(uint32_t s) {
    return GetStallionLine(s) != kTailCrossSireLine && TailCrossParents(s) ? 1 : 0;
}

// Both lines of the cross must have a share of 9 or less; one common line is enough to hold back
// slots 125 and 126.
bool TailCrossLinesRare() {
    return ComputeSireLineShareNow(kTailCrossSireLine, 0) <= 9 && ComputeSireLineShareNow(kTailCrossDamLine, 0) <= 9;
}

// Plays the scene for slots 123, 124, 126 and 127 about the stallion in slot 3. As with
// TailChainAction, 0 means it was skipped and no reward may follow.
int TailStallionChainAction(uint32_t first, uint32_t last, uint32_t secretaryLine) {
    if (IsAutoAdvanceOn()) return 0;
    SetMsgStallion(EventManager::slot[3], 0);
    SetMsgRanch(Id16(kTailHome), 0);
    TailStoryTalk(first, last, secretaryLine);
    return 1;
}

}  // namespace

// ---- The shared checks -----------------------------------------------------------------------------

bool WonLastStoredRace(uint32_t racehorse) {
    // Finds the season of the last race from the age held in its code, then looks the horse up in
    // that season's stored result.
    if (racehorse >= kRacehorseNone) return false;
    const uint16_t code = Id16(GetHorseLastRace(racehorse));
    if (!IsRaceCodeRacingAge(code)) return false;
    const uint32_t age = GetHorseAge(racehorse), codeAge = GetCodeAge(code);
    // A code age above the present age is refused first, because the unsigned difference would
    // wrap to a huge number. A horse of 5 with a code age of 4 is looked up one season back, which
    // must be below kResultSeasons.
    if (codeAge > age || age - codeAge >= kResultSeasons) return false;
    // The result is the finishing place counted from 0, so 0 means the horse won.
    return FindResultRunner(code, racehorse, age - codeAge) == 0;
}

bool WonEachRaceThisSeason(uint32_t racehorse, const uint16_t* codes, uint32_t count) {
    // Refuses kRacehorseNone before the comparison, so a race without a stored winner cannot match
    // a missing horse. Slots 120 and 121 rely on this, as they pass on the result of
    // TailOnlyPlayerHorse unchecked.
    if (racehorse >= kRacehorseNone) return false;
    for (uint32_t i = 0; i < count; ++i)
        if (GetResultRunner(codes[i], 0, 0) != racehorse) return false;
    // A count of 0 would also arrive here and give true.
    return true;
}

bool IsRanchFinishedForEnding() {
    // Ten points are needed: one for facility A above 1, eight for types 4 to 11 each at exactly
    // 2, and one for facility B at 2. A single one short ends the check.
    uint32_t complete = GetRanchFacilityA(kTailHome) > 1 ? 1 : 0;
    for (uint32_t type = 4; type <= 11; ++type) complete += GetRanchFacilityByType(kTailHome, type) == 2 ? 1 : 0;
    complete += GetRanchFacilityB(kTailHome) == 2 ? 1 : 0;
    if (complete != 10) return false;
    uint32_t upgraded = 0;
    for (uint32_t slot = 0; slot < 11; ++slot) upgraded += GetRanchSlotState(kTailHome, slot) == 1 ? 1 : 0;
    // Exactly six of the eleven slots must be in state 1; five or seven both fail.
    return upgraded == 6;
}

// ---- Slots 96-110: the chance events ---------------------------------------------------------------

int WeeklyEventCond096() {
    // The roll comes before the other tests, so in most weeks the ranch and its yearlings are not
    // searched at all.
    if (!ChanceIn(1, 1000)) return 0;
    if (!TailMonthIn(9, 11) || !TailTopicFree()) return 0;
    const uint32_t n = FindYoungHorsesOfRanch(kTailYearlingQuery, TailNervousYearling, g_TailYoung, kTailHome);
    if (n == 0 || GetRanchFacilityI(kTailHome) > 1 || GetRanchFacilityH(kTailHome) < 1) return 0;
    // The draw needs a list that is not empty, which the test of n above ensures.
    EventManager::slot[5] = Id16(TailDraw(g_TailYoung, n));
    return 1;
}

int WeeklyEventAction096() {
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t y = EventManager::slot[5];
    SetMsgYoungHorse(Id16(y), 0);
    TailManagerScene(36077);
    TailMusic(kTailWorryMusic);
    TailYoungWindow(y);
    Dialogue& d = GetDialogue();
    d.Open(TailManagerSpeaker());
    d.Say(TailManagerSpeaker(), 36078);
    d.Say(TailManagerSpeaker(), 36079);
    d.Close();
    // Sets the part that TailNervousYearling looks for back from 1 to 0, so this yearling does not
    // qualify again. The price is a loss of 0 to 5 each in form cap and strength, drawn
    // separately.
    SetYoungHorseTemper1(y, 0);
    ReduceYoungHorseFormCap(y, RandomBelow(6));
    ReduceYoungHorseStrength(y, RandomBelow(6));
    EventManager::MarkTopicUsed(kTailTopic);
    return 0;
}

int WeeklyEventCond097() {
    if (!ChanceIn(1, 1000)) return 0;
    // Limited to the first three months and to a ranch with facility C at 1 or more. The horses
    // are two-year-olds not yet at a stable, which is why the manager speaks instead of a trainer.
    if (!TailMonthIn(0, 2) || !TailTopicFree() || GetRanchFacilityC(kTailHome) < 1) return 0;
    const uint32_t n = FindPlayerHorses(kTailTwoYearOldQuery, TailUnbrokenTwoYearOld, g_TailHorses);
    if (n == 0) return 0;
    EventManager::slot[0] = Id16(TailDraw(g_TailHorses, n));
    return 1;
}

int WeeklyEventAction097() {
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t h = EventManager::slot[0];
    SetMsgRacehorse(Id16(h), 0);
    TailManagerScene(36080);
    TailMusic(kTailTalkMusic);
    TailRacehorseWindow(h);
    TailManagerScene(36081);
    // Changed after the window has been shown, so the player still sees the old values there.
    SetHorseRunnerCodeC(h, 1);
    AddHorseFormCap(h, 5);
    AddRanchPersonExp4(TailManager(), 5);
    EventManager::MarkTopicUsed(kTailTopic);
    return 0;
}

int WeeklyEventCond098() {
    if (!ChanceIn(1, 1000) || !TailTopicFree()) return 0;
    const uint32_t n = FindPlayerHorses(0, TailFreshRunner, g_TailHorses);
    if (n == 0) return 0;
    EventManager::slot[0] = Id16(TailDraw(g_TailHorses, n));
    return 1;
}

int WeeklyEventAction098() {
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t h = EventManager::slot[0];
    PlaySoundEffect(kSceneStartSound, 1);
    SetMsgRacehorse(Id16(h), 0);
    TailTrainerScene(h, 36082);
    TailMusic(kTailWorryMusic);
    TailRacehorseWindow(h);
    TailTrainerScene(h, 36083);
    PlaySoundEffect(kSceneEndSound, 1);
    AddHorseFatigue(h, 5);
    EventManager::MarkTopicUsed(kTailTopic);
    return 0;
}

int WeeklyEventCond099() {
    if (!ChanceIn(1, 1000) || !TailTopicFree()) return 0;
    const uint32_t n = FindPlayerHorses(0, TailBigRaceRunner, g_TailHorses);
    if (n == 0) return 0;
    EventManager::slot[0] = Id16(TailDraw(g_TailHorses, n));
    return 1;
}

int WeeklyEventAction099() {
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t h = EventManager::slot[0];
    const uint32_t t = GetHorseTrainer(h);
    PlaySoundEffect(kSceneStartSound, 1);
    SetMsgRacehorse(Id16(h), 0);
    SetMsgRace(GetRaceIndexFromCode(Id16(GetHorseNextRace(h))), 0);
    TailTrainerScene(h, 36084);
    TailMusic(kTailTalkMusic);
    // The gain is twice the trainer's conditioning, so a value of 3 gives 6. It is applied before
    // the window opens, while the form cap rises after the scene.
    AddHorseCondition(h, 2 * GetTrainerConditioning(t));
    TailRacehorseWindow(h);
    TailTrainerScene(h, 36085);
    PlaySoundEffect(kSceneEndSound, 1);
    AddHorseFormCap(h, 5);
    EventManager::MarkTopicUsed(kTailTopic);
    return 0;
}

int WeeklyEventCond100() {
    // Rolled at 10 percent, far more often than the 1 in 1000 of slots 96 to 99, but TailSpaGuest
    // lets few horses through.
    if (!ChancePercent(10)) return 0;
    if (GetRanchFacilityJ(kTailHome) < 1 || !TailTopicFree()) return 0;
    const uint32_t n = FindPlayerHorses(0, TailSpaGuest, g_TailHorses);
    if (n == 0) return 0;
    EventManager::slot[0] = Id16(TailDraw(g_TailHorses, n));
    return 1;
}

int WeeklyEventAction100() {
    if (IsAutoAdvanceOn()) return 0;
    TailMusic(kTailTalkMusic);
    const uint32_t h = EventManager::slot[0];
    SetMsgRacehorse(Id16(h), 0);
    TailManagerScene(36086);
    TailRacehorseWindow(h);
    TailManagerScene(36087);
    ReduceHorseFatigue(h, 5);
    // A reserve above 100 is refused by the record and the old one stays.
    SetHorseGrowthReserve(h, GetHorseGrowthReserve(h) + RandomBelow(3) + 3);
    // Drawn anew, so strength and growth reserve rise by 3 to 5 independently of each other.
    AddHorseStrength(h, RandomBelow(3) + 3u);
    EventManager::MarkTopicUsed(kTailTopic);
    return 0;
}


int WeeklyEventCond102() { return TailSireLineCondition(TailCrossOfChampion) ? 1 : 0; }
int WeeklyEventAction102() { return TailSireLineAction(GetHorseMajorWins(EventManager::slot[0]), 36090); }

int WeeklyEventCond103() { return TailSireLineCondition(TailCrossOfSire) ? 1 : 0; }
int WeeklyEventAction103() {
    return TailSireLineAction(GetStallionProgenyGradedWins(GetHorseSire(EventManager::slot[0])), 36091);
}


int WeeklyEventCond105() {
    if (!IsCalendarWeek(8, 0) || !TailTopicFree()) return 0;
    const uint32_t n = FindYoungHorsesOfRanch(kTailYearlingQuery, TailSupple, g_TailYoung, kTailHome);
    uint32_t best = kYoungHorseNone, bestSpeed = 0;
    for (uint32_t i = 0; i < n; ++i) {
        // The first yearling is taken as it comes and a later one replaces it only with a higher
        // speed. With speeds of 72, 75 and 75 the second is chosen, so equal horses keep the
        // query's order.
        if (best == kYoungHorseNone || GetYoungHorseSpeed(g_TailYoung[i]) > bestSpeed) {
            best = g_TailYoung[i];
            bestSpeed = GetYoungHorseSpeed(best);
        }
    }
    if (best == kYoungHorseNone) return 0;
    EventManager::slot[5] = Id16(best);
    return 1;
}

int WeeklyEventAction105() {
    if (IsAutoAdvanceOn()) return 0;
    TailMusic(kTailTalkMusic);
    SetMsgYoungHorse(EventManager::slot[5], 0);
    SetMsgRanchPerson(Id16(TailManager()), 0);
    const uint32_t s = CurrentSecretarySpeaker(), m = TailManagerSpeaker();
    Dialogue& d = GetDialogue();
    d.Open(s);
    d.Say(s, 45028);
    d.Say(m, 45029);
    d.Close();
    // The first talk is closed before the picture is drawn, and the second opens over it.
    // HideBaseWindow must follow at the end to match this call.
    ShowBaseWindow();
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], kTailYearlingPicture, 0, 0, 0, g_MainWindow);
    d.Open(s);
    d.Say(s, 45030);
    d.Say(s, 45031);
    d.Say(m, 45032);
    d.Say(m, 45033);
    d.Say(s, 45034);
    d.Close();
    HideBaseWindow();
    // The scene leaves the yearling unchanged; it has no effect beyond the talk.
    return 0;
}

int WeeklyEventCond106() { return TailFirstPlayerHorse(kTailOlderThanThreeQuery, TailFourInARow) ? 1 : 0; }

int WeeklyEventAction106() {
    if (IsAutoAdvanceOn()) return 0;
    TailMusic(kTailTalkMusic);
    const uint32_t h = EventManager::slot[0];
    PlaySoundEffect(kSceneStartSound, 1);
    SetMsgRacehorse(Id16(h), 0);
    TailTrainerScene(h, 36093);
    TailRacehorseWindow(h);
    TailTrainerScene(h, 36094);
    PlaySoundEffect(kSceneEndSound, 1);
    // The condition rises just from below 90, so 89 becomes 94 and 90 stays. The other gains are
    // given regardless.
    if (GetHorseCondition(h) < 90) AddHorseCondition(h, 5);
    SetHorseConditionState(h, 3);
    AddTrainerRating(GetHorseTrainer(h), 5);
    AddHorseStrength(h, 5);
    AddHorseFormCap(h, 5);
    EventManager::MarkTopicUsed(kTailTopic);
    return 0;
}

int WeeklyEventCond107() { return TailFirstPlayerHorse(kTailOlderThanThreeQuery, TailVeteran) ? 1 : 0; }

int WeeklyEventAction107() {
    if (IsAutoAdvanceOn()) return 0;
    TailMusic(kTailStoryMusic);
    const uint32_t h = EventManager::slot[0];
    PlaySoundEffect(kSceneStartSound, 1);
    SetMsgRacehorse(Id16(h), 0);
    TailTrainerScene(h, 36095);
    TailRacehorseWindow(h);
    TailTrainerScene(h, 36096);
    PlaySoundEffect(kSceneEndSound, 1);
    AddTrainerRating(GetHorseTrainer(h), 5);
    AddHorsePopularity(h, 20);
    SetHorseHealth2(h, 3);
    SetHorseGrowthPersistence(h, 3);
    EventManager::MarkTopicUsed(kTailTopic);
    return 0;
}

int WeeklyEventCond108() {
    if (FindNotedYoungHorses(kTailYearlingQuery, TailLateBloomer, g_TailYoung) == 0) return 0;
    // The first of the noted yearlings that fit is taken, with no random draw.
    EventManager::slot[5] = g_TailYoung[0];
    return 1;
}

int WeeklyEventAction108() {
    if (IsAutoAdvanceOn()) return 0;
    TailMusic(kTailTalkMusic);
    const uint32_t y = EventManager::slot[5];
    SetMsgYoungHorse(Id16(y), 0);
    TailManagerScene(36097);
    TailYoungWindow(y);
    TailManagerScene(36098);
    AddYoungHorseFormCap(y, 10);
    EventManager::MarkTopicUsed(kTailTopic);
    return 0;
}

int WeeklyEventCond109() {
    return IsCalendarWeek(9, 3) && TailRivalry(kTailSpringTrial, kTailSpringDerby, kTailLongFinal) ? 1 : 0;
}
int WeeklyEventAction109() { return TailRivalryAction(36099); }

int WeeklyEventCond110() {
    // The two spring races are given in the reverse order of slot 109's pattern, which makes no
    // difference: TailRivalry needs the same winner and the same runner-up in both.
    return IsCalendarWeek(9, 2) && TailRivalry(kTailFillyOaks, kTailFillySpring, kTailFillyFinal) ? 1 : 0;
}
int WeeklyEventAction110() { return TailRivalryAction(36101); }

// ---- Slots 111-115: titles, the completed ranch and the edited stallion ----------------------------

int WeeklyEventCond111() { return TailTitleCondition(kTailTitleOwner, GetOwnerRankHistory(kPlayerOwner, 0)) ? 1 : 0; }
int WeeklyEventAction111() { return TailTitleAction(45318); }

int WeeklyEventCond112() {
    return TailTitleCondition(kTailTitleBreeder, GetRanchRankHistory(kTailHome, 0)) ? 1 : 0;
}
int WeeklyEventAction112() { return TailTitleAction(45320); }

int WeeklyEventCond113() { return IsRanchFinishedForEnding() ? 1 : 0; }

int WeeklyEventAction113() {
    // There is no scene here: the completed ranch is simply recorded as a story flag for other
    // code to read.
    EventManager::SetHappened(kEventStoryFlags, kTailStoryRanchComplete, 1);
    return 1;
}

int WeeklyEventCond114() { return IsCalendarWeek(2, 0) ? 1 : 0; }

// The uncle tells of the edited stallion and the player visits its ranch; played under automatic
// advance too. Without an edited stallion the move of slot 115 is closed for good.
int WeeklyEventAction114() {
    // TailEditedStallions fills the list that is read in the same expression, so it must run
    // before the first entry is used. While the story flag is off, the search is skipped and the
    // result is kStallionNone.
    const uint32_t s = TailStoryFlag(kTailStoryEditedStallion) && TailEditedStallions() > 0 ? g_TailStallions[0]
                                                                                           : kStallionNone;
    if (s >= kStallionNone) {
        EventManager::SetHappened(kEventWeekly, 115, 1);
        return 1;
    }
    const uint32_t r = GetStallionRanch(s);
    // A stallion standing at no ranch has nowhere to be visited: it may still come in spring.
    if (r >= kRanchCount) return 1;
    const uint32_t person = GetRanchPerson(r);
    const uint32_t sec = CurrentSecretarySpeaker(), uncle = kUncleSpeaker, keeper = RanchPersonSpeaker(person);
    SetMsgRanch(Id16(r), 0);
    SetMsgStallion(Id16(s), 0);
    SetMsgRanchPerson(Id16(person), 0);
    PlaySoundEffect(kSceneStartSound, 1);
    TailMusic(kTailTalkMusic);
    Dialogue& d = GetDialogue();
    d.Open(sec);
    d.Say(sec, 7279);
    d.Say(uncle, 7280);
    d.Say(sec, 7281);
    // The uncle's line depends on whether the stallion's ranch lies in the same area as the
    // player's.
    d.Say(uncle, GetRanchArea(r) == GetRanchArea(kTailHome) ? 7282 : 7283);
    d.Say(sec, 7284);
    d.Close();
    {
        // The panel lives just in this block, so it is gone again before the secretary's closing
        // line.
        ScenePanel summary;
        DrawRanchSummary(r, summary.panel());
        d.Open(keeper);
        d.Say(keeper, 7285);
        d.Say(sec, 7286);
        d.Say(keeper, 7287);
        d.Close();
        TailStallionWindow(s);
        d.Open(keeper);
        // Ten turns, spoken with messages 7288 to 7297 in this order. Adding or removing a speaker
        // shifts the numbers of those that follow, and 7298 and 7299 are already used below.
        const uint32_t turns[] = {keeper, uncle, keeper, sec, keeper, sec, uncle, keeper, sec, keeper};
        uint32_t message = 7288;
        for (uint32_t speaker : turns) d.Say(speaker, message++);
        d.Close();
    }
    // 7299 is spoken while work on the barn kind is under way, and 7298 otherwise.
    d.Say(sec, IsFacilityUnderWork(kTailStallionBarnKind) ? 7299 : 7298);
    AddRanchRelation(r, 5);
    return 1;
}

int WeeklyEventCond115() {
    return GetRanchFacilityF(kTailHome) >= 1 && TailStoryFlag(kTailStoryEditedStallion) ? 1 : 0;
}

int WeeklyEventAction115() {
    if (IsAutoAdvanceOn()) return 0;
    // Unless there is exactly one edited stallion and his state is 0, the event ends with 1,
    // without a scene or a move. Automatic advance returns 0 above instead.
    if (TailEditedStallions() != 1 || GetStallionState(g_TailStallions[0]) != 0) return 1;
    const uint32_t s = g_TailStallions[0];
    const uint32_t r = GetStallionRanch(s);
    const uint32_t sec = CurrentSecretarySpeaker(), uncle = kUncleSpeaker;
    SetMsgStallion(Id16(s), 0);
    // A stallion standing at no ranch is allowed: the visit to the keeper is left out, and the
    // move at the end still takes place.
    if (r < kRanchCount) SetMsgRanch(Id16(r), 0);
    TailMusic(kTailTalkMusic);
    Dialogue& d = GetDialogue();
    d.Open(uncle);
    d.Say(uncle, 49033);
    d.Say(sec, 49034);
    d.Say(uncle, 49035);
    d.Say(sec, 49036);
    d.Close();
    if (r < kRanchCount) {
        const uint32_t person = GetRanchPerson(r);
        const uint32_t keeper = RanchPersonSpeaker(person);
        SetMsgRanchPerson(Id16(person), 0);
        ScenePanel summary;
        DrawRanchSummary(r, summary.panel());
        d.Open(keeper);
        d.Say(keeper, 49037);
        d.Say(uncle, 49038);
        d.Say(keeper, 49039);
        d.Say(sec, 49040);
        d.Say(keeper, 49041);
        d.Say(sec, 49042);
        d.Close();
    }
    SetStallionRanch(s, kTailHome);
    // The years are counted for the present ranch, so they start again at 0 with the move.
    SetStallionYearsAtRanch(s, 0);
    return 1;
}

// ---- Slots 116-121: the chain of the crown mare's daughter ---------------------------------------

int WeeklyEventCond116() {
    // The same search as in slot 117, but for the case that slot 117 has already happened. Its
    // action then closes the later scenes of the chain.
    if (!IsCalendarWeek(5, 1) || !TailHappened(117)) return 0;
    const uint32_t mare = TailChainMare(9);
    if (mare >= kBroodmareNone || GetBroodmareFoalCount(mare) != 1) return 0;
    return TailDaughterAtHome(kTailFoalQuery, mare, 0) < kYoungHorseNone ? 1 : 0;
}

int WeeklyEventAction116() {
    // Marks slots 118 to 121 as happened without playing them, which ends the chain.
    for (uint32_t slot = 118; slot <= 121; ++slot) EventManager::SetHappened(kEventWeekly, slot, 1);
    return 1;
}

int WeeklyEventCond117() {
    if (!IsCalendarWeek(5, 1)) return 0;
    const uint32_t mare = TailChainMare(9);
    // The foal count must be exactly 1, so the filly found below is the mare's first foal.
    if (mare >= kBroodmareNone || GetBroodmareFoalCount(mare) != 1) return 0;
    const uint32_t filly = TailDaughterAtHome(kTailFoalQuery, mare, 0);
    if (filly >= kYoungHorseNone) return 0;
    EventManager::slot[4] = Id16(mare);
    EventManager::slot[5] = Id16(filly);
    return 1;
}

int WeeklyEventAction117() {
    // Nothing may be changed when the scene was skipped, so the 0 is passed on before the filly's
    // speed is touched.
    if (TailChainAction(63000, 63009, 0, true) == 0) return 0;
    const uint32_t y = EventManager::slot[5];
    const uint32_t speed = GetYoungHorseSpeed(y);
    // Every path ends at 70 or more, which slot 118 asks for a stage later: 60 becomes 70, 66
    // becomes 71, 72 becomes 77 and 74 becomes 77. From 77 on the speed is left as it is.
    if (speed <= 65)
        SetYoungHorseSpeed(y, 70);
    else if (speed <= 72)
        AddYoungHorseSpeed(y, 5);
    else if (speed <= 76)
        SetYoungHorseSpeed(y, 77);
    return 1;
}

int WeeklyEventCond118() {
    if (!TailHappened(117) || !IsCalendarWeek(7, 4)) return 0;
    const uint32_t mare = TailChainMare(10);
    // A second foal is allowed here, since the mare can have had another one while the first grew
    // into a yearling.
    if (mare >= kBroodmareNone || GetBroodmareFoalCount(mare) > 2) return 0;
    const uint32_t filly = TailDaughterAtHome(kTailYearlingQuery, mare, 70);
    if (filly >= kYoungHorseNone) return 0;
    EventManager::slot[4] = Id16(mare);
    EventManager::slot[5] = Id16(filly);
    return 1;
}

int WeeklyEventAction118() {
    if (TailChainAction(63010, 63013, 63014, true) == 0) return 0;
    const uint32_t y = EventManager::slot[5];
    // One step up, and a part already at 3 stays there. The later scenes raise a different part in
    // the same way.
    SetYoungHorseHealth2(y, TailStepUp(GetYoungHorseHealth2(y)));
    return 1;
}

int WeeklyEventCond119() {
    if (!TailHappened(118)) return 0;
    const uint32_t month = GetCalendarMonth();
    // These weeks are shut out because TailCrownDaughterOfTheSeason changes from three-year-olds
    // to two-year-olds at month 3.
    if (month == 3 || month == 4 || IsCalendarWeek(5, 0)) return 0;
    const uint32_t mare = TailChainMare(11);
    if (mare >= kBroodmareNone) return 0;
    const uint32_t f = TailOnlyPlayerHorse(TailCrownDaughterOfTheSeason);
    if (f >= kRacehorseNone) return 0;
    const uint16_t next = Id16(GetHorseNextRace(f));
    // The scene waits for a week in which the filly races: her next race must be valid and zero
    // weeks away.
    if (!IsRaceCodeValid(next) || GetWeeksUntilHorseRace(next, f) != 0) return 0;
    EventManager::slot[4] = Id16(mare);
    EventManager::slot[0] = Id16(f);
    return 1;
}

int WeeklyEventAction119() {
    if (TailChainAction(63015, 63020, 63021, false) == 0) return 0;
    const uint32_t f = EventManager::slot[0];
    SetHorseTemper2(f, TailStepUp(GetHorseTemper2(f)));
    return 1;
}

int WeeklyEventCond120() {
    if (!TailHappened(119) || !IsCalendarWeek(9, 2)) return 0;
    const uint32_t mare = TailChainMare(12);
    if (mare >= kBroodmareNone) return 0;
    const uint32_t f = TailOnlyPlayerHorse(TailCrownDaughterOfThree);
    const uint16_t won[] = {kTailFillySpring, kTailFillyOaks};
    // This also covers the case that no single filly was found, so the next race below is read
    // just for a real horse.
    if (!WonEachRaceThisSeason(f, won, 2)) return 0;
    const uint16_t next = Id16(GetHorseNextRace(f));
    if (!IsRaceCodeValid(next) || GetRaceIndexFromCode(next) != kTailFillyFinal) return 0;
    EventManager::slot[4] = Id16(mare);
    EventManager::slot[0] = Id16(f);
    return 1;
}

int WeeklyEventAction120() {
    if (TailChainAction(63022, 63024, 63025, false) == 0) return 0;
    const uint32_t f = EventManager::slot[0];
    SetHorseGuts2(f, TailStepUp(GetHorseGuts2(f)));
    return 1;
}

int WeeklyEventCond121() {
    if (!TailHappened(120) || !IsCalendarWeek(9, 3)) return 0;
    const uint32_t mare = TailChainMare(12);
    if (mare >= kBroodmareNone) return 0;
    const uint32_t f = TailOnlyPlayerHorse(TailCrownDaughterOfThree);
    // The two spring races plus the final that slot 120 saw as her next race. One lost race leaves
    // the chain without its last scene.
    const uint16_t won[] = {kTailFillySpring, kTailFillyOaks, kTailFillyFinalSlot};
    if (!WonEachRaceThisSeason(f, won, 3)) return 0;
    EventManager::slot[4] = Id16(mare);
    EventManager::slot[0] = Id16(f);
    return 1;
}

int WeeklyEventAction121() {
    if (TailChainAction(63026, 63029, 63030, false) == 0) return 0;
    AddRanchPersonExp4(TailManager(), 1);
    // Slot 116 exists to close the chain early. With the last scene played it is marked as
    // happened too, so it cannot act afterwards.
    EventManager::SetHappened(kEventWeekly, 116, 1);
    return 1;
}

// ---- Slots 122-127: the sire-line chains -----------------------------------------------------------

int WeeklyEventCond122() {
    if (TailManager() != kTailLineManager || ComputeSireLineShareNow(kTailLine, 0) > 1) return 0;
    // Must be set before the search in the next line, because TailHomeChampion calls it. Slot 125
    // uses the same pointer for its own test.
    g_TailHomeChampionTest = TailOfLine;
    return TailFirstPlayerHorse(0, TailHomeChampion) ? 1 : 0;
}

int WeeklyEventAction122() {
    if (IsAutoAdvanceOn()) return 0;
    SetMsgRacehorse(EventManager::slot[0], 0);
    TailStoryTalk(63031, 63040, 63041);
    return 1;
}

int WeeklyEventCond123() {
    if (TailManager() != kTailLineManager || !TailHappened(122)) return 0;
    // The share may now be up to 9, where slot 122 needed 1 or less, so the line can have grown
    // somewhat between the two scenes.
    if (ComputeSireLineShareNow(kTailLine, 0) > 9) return 0;
    return TailOnlyHomeStallion(TailNewLineStallion) ? 1 : 0;
}

int WeeklyEventAction123() { return TailStallionChainAction(63042, 63047, 63048); }

int WeeklyEventCond124() {
    if (TailManager() != kTailLineManager || !TailHappened(123)) return 0;
    // No share is tested at this last stage; it depends on the stallion's and his sire's lines
    // alone.
    return TailOnlyHomeStallion(TailLineGrandson) ? 1 : 0;
}

int WeeklyEventAction124() {
    if (TailStallionChainAction(63049, 63054, 63055) == 0) return 0;
    // The reward comes after the check for a skipped scene, so automatic advance does not grant
    // it.
    AddRanchPersonExp4(TailManager(), 1);
    return 1;
}

int WeeklyEventCond125() {
    if (TailManager() != kTailCrossManager || !TailCrossLinesRare()) return 0;
    g_TailHomeChampionTest = TailOfCross;
    return TailFirstPlayerHorse(0, TailHomeChampion) ? 1 : 0;
}

int WeeklyEventAction125() {
    if (IsAutoAdvanceOn()) return 0;
    SetMsgRacehorse(EventManager::slot[0], 0);
    SetMsgRanch(Id16(kTailHome), 0);
    TailStoryTalk(63056, 63065, 63066);
    return 1;
}

int WeeklyEventCond126() {
    if (TailManager() != kTailCrossManager || !TailHappened(125) || !TailCrossLinesRare()) return 0;
    // Both lines must still be rare at this second stage, under the same limit as in slot 125.
    // Slot 127 drops that test.
    return TailOnlyHomeStallion(TailNewCrossStallion) ? 1 : 0;
}

int WeeklyEventAction126() { return TailStallionChainAction(63067, 63072, 63073); }

int WeeklyEventCond127() {
    if (TailManager() != kTailCrossManager || !TailHappened(126)) return 0;
    // Waits for the previous scene and for a single stallion from the cross who carries a line
    // different from his sire's side.
    return TailOnlyHomeStallion(TailCrossOutcross) ? 1 : 0;
}

int WeeklyEventAction127() {
    if (TailStallionChainAction(63074, 63079, 63080) == 0) return 0;
    AddRanchPersonExp4(TailManager(), 1);
    return 1;
}
