// The trainer's and the ranch's talks of a visit. Every condition asks first that the visit has no
// talk yet; a condition hands its subject to the action in event slot 0 (ranch talk 0: slot 8).
#include "events/visit_events.h"

#include <cstdint>

#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/jockey.h"
#include "database/rules/last_week_races.h"
#include "database/entities/other_persons.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "events/event_figures.h"
#include "events/events_vocabulary.h"
#include "framework/app.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "media/sound.h"

namespace {

// Holds the paired condition and action functions that choose and play one talk for the visited
// trainer or ranch. The conditions search horses, stallions and ranches through queries that fill
// shared scratch arrays; the actions mostly repeat the search, because those arrays keep nothing
// safe between calls. An action then loads the message registers, speaks through the dialogue and
// sets the visit's done flag. Ratings, affinities and ranch relations raised by one talk decide
// which conditions hold on later visits.
constexpr uint32_t kVisitHome = 41;
// Doubles as the answer for no jockey: VisitUnacquaintedJockey returns 400 when none fits, and
// callers compare with less-than.
constexpr uint32_t kVisitJockeyLimit = 400;
constexpr uint16_t kVisitNoHorse = 10001;
constexpr uint32_t kVisitNoRace = 0xFFFF;
constexpr uint32_t kVisitTrainerQuery = 0xB0000000u;
constexpr uint32_t kVisitGradeOneQuery = 0xB0010000u;
constexpr uint32_t kVisitLeadingRanchQuery = 0xA00C0000u;
constexpr uint32_t kVisitHomeStallionQuery = 0x80000000u;
constexpr uint32_t kVisitRelatedRanchQuery = 0x9E000000u;
constexpr uint32_t kVisitIntroducedStallionQuery = 0x78000001u;
constexpr uint32_t kVisitRanchStallionQuery = 0x78000000u;
constexpr uint32_t kVisitNotedQuery = 0x1C00000u;
constexpr uint32_t kVisitFoalQuery = 0x4000000u;
constexpr uint32_t kVisitIntroductionSlot = 8;
constexpr uint32_t kVisitReputationPerRanch = 8000;
constexpr int kVisitStoryMusic = 7;
constexpr int kVisitTalkMusic = 6;

// Scratch lists: a result lasts until the next query into the same array, so a nested search must
// use a different one.
uint16_t g_VisitHorses[kRacehorseNone + 1];
uint16_t g_VisitStallions[kStallionNone + 1];
uint16_t g_VisitYoung[kYoungHorseNone + 1];
uint16_t g_VisitRanches[kRanchCount + 1];
uint16_t g_VisitTrainers[223];
uint16_t g_VisitRaces[64];
// One key buffer serves the sorts of horses, ranches, stallions and trainers. Key i belongs to
// entry i of the list being sorted, so the two must be filled in step.
uint32_t g_VisitKeys[kRacehorseNone + 1];
// The ranch the fallback talk's filters read, and the related ranches IsUnrelatedStallionRanch met.
uint32_t g_VisitFilterRanch = kRanchCount;
uint32_t g_VisitRelatedCount = 0;

uint32_t VisitTrainer() { return EventManager::visitTrainer; }
uint32_t VisitRanch() { return EventManager::visitRanch; }
uint32_t VisitTrainerSpeaker() { return TrainerSpeaker(VisitTrainer()); }
uint32_t VisitPersonSpeaker(uint32_t ranch) { return RanchPersonSpeaker(GetRanchPerson(ranch)); }
bool VisitTrainerFree() { return EventManager::trainerTalkDone == 0; }
bool VisitRanchFree() { return EventManager::ranchTalkDone == 0; }
// Last week's stored results are last season's in the first week of a year.
uint32_t VisitLastWeekSeason() { return GetWeekOfYear() == 0 ? 1 : 0; }
uint32_t VisitSlotKey(uint16_t code) { return GetRaceSlotCodeOf(GetRaceIndexFromCode(code)); }

// The race index of the horse's next race, or none when no race is set.
uint16_t VisitNextRace(uint32_t horse) {
    const uint16_t next = Id16(GetHorseNextRace(horse));
    return IsRaceCodeSet(next) ? Id16(GetRaceIndexFromCode(next)) : Id16(kVisitNoRace);
}

uint32_t VisitPlayerHorsesOfTrainer() {
    // Refills g_VisitHorses, so any selection a caller kept there is lost.
    return FindRacehorsesOfTrainer(kVisitTrainerQuery, FilterPlayerHorse, g_VisitHorses, VisitTrainer());
}

bool VisitWonLastWeek(uint32_t horse) {
    // The code is checked for validity before it is used to look up last week's race and its
    // result. Runner 0 of the result is the winner.
    const uint16_t last = Id16(GetHorseLastRace(horse));
    return IsRaceCodeValid(last) && IsHorseRaceLastWeek(last, horse) &&
           GetResultRunner(last, 0, VisitLastWeekSeason()) == horse;
}

// A horse of the player whose next race is a real race of this week; `debut` asks for no starts.
bool VisitRunsThisWeek(uint32_t horse, bool debut) {
    const uint16_t next = Id16(GetHorseNextRace(horse));
    if (!IsRaceCodeValid(next) || !IsHorseRaceThisWeek(next, horse) || IsRaceCodeSpecial(next)) return false;
    // Comparing with debut covers both cases: a record of 0 passes when debut is true, a record of
    // 3 passes when it is false.
    return (GetHorseRaceRecord(horse, nullptr) == 0) == debut;
}

// The kept horses sorted by key (1: lowest first), the count.
int32_t VisitSort(int32_t count, int lowestFirst) {
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(g_VisitKeys, g_VisitHorses, nullptr, count, lowestFirst,
                                                 CompareKeys, 1);
    return count;
}

// The trainer's horses of the player that a test keeps: any at all, or all of them sorted by a key
// (1: lowest first) at the start of the horse list, with their count.
bool VisitAnyOf(bool (*keep)(uint32_t)) {
    // Stops at the first match and leaves the list unsorted and unfiltered, which is enough for a
    // condition; the action calls VisitCollect for the ordered choice.
    const uint32_t n = VisitPlayerHorsesOfTrainer();
    for (uint32_t i = 0; i < n; ++i)
        if (keep(g_VisitHorses[i])) return true;
    return false;
}

int32_t VisitCollect(bool (*keep)(uint32_t), uint32_t (*key)(uint32_t), int lowestFirst) {
    const uint32_t n = VisitPlayerHorsesOfTrainer();
    int32_t count = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t h = g_VisitHorses[i];
        if (!keep(h)) continue;
        // Kept horses are moved to the front of the list being read. The count never exceeds i, so
        // no unread entry is overwritten: from 12, 30, 41 with 12 refused, 30 goes to slot 0 and
        // 41 to slot 1. Entries past the returned count are leftovers.
        g_VisitHorses[count] = Id16(h);
        g_VisitKeys[count++] = key(h);
    }
    return VisitSort(count, lowestFirst);
}

bool VisitDebut(uint32_t horse) { return VisitRunsThisWeek(horse, true); }
bool VisitReturn(uint32_t horse) { return VisitRunsThisWeek(horse, false); }
uint32_t VisitLastRaceKey(uint32_t horse) { return VisitSlotKey(Id16(GetHorseLastRace(horse))); }
uint32_t VisitNextRaceKey(uint32_t horse) { return VisitSlotKey(Id16(GetHorseNextRace(horse))); }

// The trainer's two lines, then the talk closes; trainer talks recur.
int VisitTrainerTalk(uint32_t first, uint32_t second) {
    // Both lines are spoken here, so the caller must have set every message register they name
    // beforehand.
    Dialogue& d = GetDialogue();
    d.Open(VisitTrainerSpeaker());
    d.Say(VisitTrainerSpeaker(), first);
    d.Say(VisitTrainerSpeaker(), second);
    d.Close();
    // From here on the trainer conditions fail through VisitTrainerFree until the flag is cleared
    // for another visit.
    EventManager::trainerTalkDone = 1;
    return 0;
}

// The first of the trainer's main and two further jockeys that still has no regard for the player.
uint32_t VisitUnacquaintedJockey(uint32_t trainer, uint32_t* which) {
    // The order is the priority: the main jockey is offered first, then the two further ones.
    // Numbers of 400 and above are passed over before their affinity is read.
    const uint32_t jockeys[3] = {GetTrainerJockey(trainer), GetTrainerJockeyB(trainer, 0), GetTrainerJockeyB(trainer, 1)};
    for (uint32_t i = 0; i < 3; ++i)
        if (jockeys[i] < kVisitJockeyLimit && GetJockeyAffinity(jockeys[i]) == 0) {
            if (which != nullptr) *which = i;
            return jockeys[i];
        }
    // Nothing fits, and the caller's which keeps the value it had.
    return kVisitJockeyLimit;
}

}  // namespace

// ---- Query filters and finders ----------------------------------------------------------------------------

uint32_t FilterPlayerHorse(uint32_t horse) { return IsPlayerHorse(horse) ? 1 : 0; }

uint32_t TrainerTalkHorseScore(uint32_t horse) {
    // Worked through: a product of 0 scores 10, a product of 10 scores 0, and a product of 11
    // wraps to 4294967295. A product of 400 gives 4294966906, so among products above 10 the
    // smaller one scores higher.
    return 10u - GetHorseTotalEarnings(horse) * GetHorseAgeCode(horse);
}

bool FindRanchGradeOneWinner(uint32_t ranch, uint16_t* horse) {
    // The query takes the given ranch while the birth test below reads the visited one, so callers
    // pass the visited ranch, as VisitBreederRemarks does. The output is written only when the
    // function returns true.
    const uint32_t n = FindRacehorsesOfRanchNoFilter(kVisitGradeOneQuery, g_VisitHorses, ranch);
    int32_t count = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t h = g_VisitHorses[i];
        const uint16_t last = Id16(GetHorseLastRace(h));
        // VisitWonLastWeek comes before the grade test because it also proves that the last race's
        // code is valid.
        if (GetHorseBirthRanch(h) != VisitRanch() || !VisitWonLastWeek(h) || !IsGradeOneRace(GetRaceIndexFromCode(last))) continue;
        g_VisitHorses[count] = Id16(h);
        g_VisitKeys[count++] = VisitSlotKey(last);
    }
    if (count == 0) return false;
    VisitSort(count, 1);
    *horse = g_VisitHorses[0];
    return true;
}

uint32_t FindLeadingRanch() {
    const uint32_t n = FindRanches(kVisitLeadingRanchQuery, nullptr, g_VisitRanches);
    // With no ranch found the answer is kRanchCount, one past the last ranch number, so a
    // comparison with a visited ranch fails.
    if (n == 0) return kRanchCount;
    for (uint32_t i = 0; i < n; ++i) g_VisitKeys[i] = GetRanchPrize(g_VisitRanches[i]);
    // The 0 asks for the highest key first, which puts the richest ranch at index 0.
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(g_VisitKeys, g_VisitRanches, nullptr, static_cast<int32_t>(n), 0,
                                                 CompareKeys, 1);
    return g_VisitRanches[0];
}

bool FindStationSireWinner(uint32_t ranch, uint16_t* horse) {
    const uint32_t n = CollectLastWeekGradeOneRaces(g_VisitRaces, 64);
    uint32_t keys[64];
    // The keys are the races' slot codes, sorted lowest first, so the loop below meets the races
    // in calendar order and can stop at the first match.
    for (uint32_t i = 0; i < n; ++i) keys[i] = VisitSlotKey(g_VisitRaces[i]);
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys, g_VisitRaces, nullptr, static_cast<int32_t>(n), 1, CompareKeys,
                                                 1);
    // The ranch's stallions do not depend on the race, so they are fetched once, ahead of the
    // loop.
    const uint32_t stallions = FindStallionsOfRanchNoFilter(0, g_VisitStallions, ranch);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t winner = GetResultRunner(g_VisitRaces[i], 0, VisitLastWeekSeason());
        // A race without a stored winner is skipped before its number could be used to look up a
        // sire. A winner with a sire from elsewhere does not end the search either; the next race
        // is tried.
        if (winner >= kRacehorseNone) continue;
        const uint32_t sire = GetHorseSire(winner);
        for (uint32_t s = 0; s < stallions; ++s)
            if (g_VisitStallions[s] == sire) {
                *horse = Id16(winner);
                return true;
            }
    }
    return false;
}

bool FindLeadingSireAtRanch(uint32_t ranch, uint16_t* stallion) {
    const uint32_t n = FindStallions(kVisitHomeStallionQuery, nullptr, g_VisitStallions);
    if (n == 0) return false;
    for (uint32_t i = 0; i < n; ++i) g_VisitKeys[i] = GetStallionEarningsMain(g_VisitStallions[i]);
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(g_VisitKeys, g_VisitStallions, nullptr, static_cast<int32_t>(n), 0,
                                                 CompareKeys, 1);
    // Only the top earner is compared: a ranch that stands the second-best sire gets false, and
    // the output stays unwritten.
    if (GetStallionRanch(g_VisitStallions[0]) != ranch) return false;
    *stallion = g_VisitStallions[0];
    return true;
}

uint32_t IsPlayerHorseBredAtVisitedRanch(uint32_t horse) {
    // A query filter receives nothing but the horse, so the ranch comes through
    // g_VisitFilterRanch. RanchVisitEventAction007 must set it before this filter runs.
    return IsPlayerHorse(horse) && GetHorseBirthRanch(horse) == g_VisitFilterRanch ? 1 : 0;
}

uint32_t IsLaidUpHorse(uint32_t horse) { return GetHorseRestReason(horse) >= 2 ? 1 : 0; }

// The bound is strict: a speed of 65 passes, 64 does not.
uint32_t IsFastYoungHorse(uint32_t youngHorse) { return GetYoungHorseSpeed(youngHorse) > 64 ? 1 : 0; }

uint32_t IsUnrelatedStallionRanch(uint32_t ranch) {
    // The filter has a side effect: the count is right only after a reset followed by exactly one
    // full query.
    if (GetRanchRelation(ranch) > 0) {
        ++g_VisitRelatedCount;
        return 0;
    }
    // This inner query overwrites g_VisitStallions while the outer one is filling g_VisitRanches,
    // which is why the two need separate arrays.
    return FindStallionsOfRanchNoFilter(kVisitRanchStallionQuery, g_VisitStallions, ranch) > 0 ? 1 : 0;
}

void ResetUnrelatedRanchCount() { g_VisitRelatedCount = 0; }
uint32_t GetRelatedRanchCount() { return g_VisitRelatedCount; }

// ---- Trainer visits ----------------------------------------------------------------------------------------

int TrainerVisitEventCond000() { return VisitTrainerFree() && GetTrainerRating(VisitTrainer()) == 1 ? 1 : 0; }

int TrainerVisitEventAction000() {
    SetMsgTrainer(Id16(VisitTrainer()), 0);
    VisitTrainerTalk(38262, 38263);
    // The condition asks for a rating of exactly 1, so raising it to 5 keeps this introduction
    // from coming up again on the next visit. VisitNotedOwnerAction is one way a trainer gets from
    // 0 to 1.
    SetTrainerRating(VisitTrainer(), 5);
    return 0;
}

int TrainerVisitEventCond001() { return VisitTrainerFree() && VisitAnyOf(VisitWonLastWeek) ? 1 : 0; }

int TrainerVisitEventAction001() {
    // Collected again because the condition stopped at its first match. Lowest key first makes the
    // winner of last week's earliest race the subject.
    if (VisitCollect(VisitWonLastWeek, VisitLastRaceKey, 1) > 0) {
        const uint32_t h = g_VisitHorses[0];
        SetMsgRacehorse(Id16(h), 0);
        SetMsgRace(Id16(GetRaceIndexFromCode(Id16(GetHorseLastRace(h)))), 0);
        // Register 0 holds the race won and register 1 the one to come, which is kVisitNoRace when
        // none is set.
        SetMsgRace(VisitNextRace(h), 1);
    }
    return VisitTrainerTalk(38265, 38266);
}

int TrainerVisitEventCond002() { return VisitTrainerFree() && VisitAnyOf(VisitDebut) ? 1 : 0; }

int TrainerVisitEventAction002() {
    // Sorted with the highest speed first, so the fastest newcomer is named.
    if (VisitCollect(VisitDebut, GetHorseSpeed, 0) > 0) SetMsgRacehorse(g_VisitHorses[0], 0);
    return VisitTrainerTalk(38269, 38270);
}

int TrainerVisitEventCond003() { return VisitTrainerFree() && VisitAnyOf(VisitReturn) ? 1 : 0; }

int TrainerVisitEventAction003() {
    const int32_t count = VisitCollect(VisitReturn, VisitNextRaceKey, 1);
    // The fastest of the returning horses that run in the earliest race.
    uint32_t kept = kVisitNoHorse;
    for (int32_t i = 0; i < count; ++i) {
        // The list is sorted by race, so the horses of the earliest race stand together at the
        // front and the first different race ends the search. With races A, A, B and speeds 60,
        // 70, 80 the horse with 70 is kept.
        if (i > 0 && GetHorseNextRace(g_VisitHorses[i]) != GetHorseNextRace(g_VisitHorses[0])) break;
        if (kept == kVisitNoHorse || GetHorseSpeed(g_VisitHorses[i]) > GetHorseSpeed(kept)) kept = g_VisitHorses[i];
    }
    SetMsgTrainer(Id16(VisitTrainer()), 0);
    SetMsgRacehorse(Id16(kept), 0);
    if (kept != kVisitNoHorse) SetMsgRace(VisitNextRace(kept), 0);
    return VisitTrainerTalk(38272, 38273);
}

int TrainerVisitEventCond004() {
    // Introductions need a rating of at least 10, so the 5 given by the first talk does not
    // suffice by itself.
    if (!VisitTrainerFree() || GetTrainerRating(VisitTrainer()) < 10) return 0;
    return VisitUnacquaintedJockey(VisitTrainer(), nullptr) < kVisitJockeyLimit ? 1 : 0;
}

int TrainerVisitEventAction004() {
    uint32_t which = 0;
    const uint32_t j = VisitUnacquaintedJockey(VisitTrainer(), &which);
    SetMsgJockey(Id16(j), 0);
    // The register tells the main jockey (0) from either of the two further ones (1).
    SetMsgRegister(which == 0 ? 0 : 1, 0);
    const uint32_t jockey = JockeySpeaker(j);
    Dialogue& d = GetDialogue();
    d.Open(VisitTrainerSpeaker());
    d.Say(VisitTrainerSpeaker(), 38292);
    d.Say(jockey, 38294);
    d.Say(VisitTrainerSpeaker(), 38293);
    d.Close();
    // An affinity above 0 takes this jockey out of VisitUnacquaintedJockey's search, so a later
    // visit moves on to the next one.
    if (j < kVisitJockeyLimit) SetJockeyAffinity(j, 5);
    EventManager::trainerTalkDone = 1;
    return 0;
}

int TrainerVisitEventCond005() { return VisitTrainerFree() && VisitPlayerHorsesOfTrainer() > 0 ? 1 : 0; }

int TrainerVisitEventAction005() {
    const uint32_t n = VisitPlayerHorsesOfTrainer();
    if (n > 0) {
        // The check on n above guards the division. The remainder stays within the list: a draw of
        // 7 with 3 horses picks index 1.
        const uint32_t h = g_VisitHorses[static_cast<uint16_t>(NextRandom()) % n];
        SetMsgRacehorse(Id16(h), 0);
        SetMsgRace(VisitNextRace(h), 0);
    }
    SetMsgTrainer(Id16(VisitTrainer()), 0);
    return VisitTrainerTalk(38296, 38297);
}

int TrainerVisitEventCond006() {
    // No FilterPlayerHorse here, unlike the earlier talks, so the horse need not belong to the
    // player.
    return VisitTrainerFree() && FindRacehorsesOfTrainer(kVisitGradeOneQuery, nullptr, g_VisitHorses, VisitTrainer()) > 0
               ? 1
               : 0;
}

int TrainerVisitEventAction006() {
    const uint32_t n = FindRacehorsesOfTrainer(kVisitGradeOneQuery, nullptr, g_VisitHorses, VisitTrainer());
    uint32_t kept = kVisitNoHorse, best = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t score = TrainerTalkHorseScore(g_VisitHorses[i]);
        // The first horse is taken whatever its score: a score of 0 would not beat the starting
        // best of 0 and nothing would be kept.
        if (kept == kVisitNoHorse || score > best) {
            kept = g_VisitHorses[i];
            best = score;
        }
    }
    SetMsgRacehorse(Id16(kept), 0);
    if (kept != kVisitNoHorse) SetMsgRace(VisitNextRace(kept), 0);
    return VisitTrainerTalk(38298, 38299);
}

int TrainerVisitEventCond007() {
    const uint32_t m = GetCalendarMonth();
    return VisitTrainerFree() && (m == 10 || m == 11) ? 1 : 0;
}

int TrainerVisitEventAction007() {
    const uint32_t n = FindTrainersNoFilter(kVisitTrainerQuery, g_VisitTrainers);
    // Ranks the trainers by their count of finishes at index 0, highest first; the visited
    // trainer's place is his index plus one, so index 2 is reported as 3.
    for (uint32_t i = 0; i < n; ++i) g_VisitKeys[i] = GetTrainerFinishes(g_VisitTrainers[i], 0);
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(g_VisitKeys, g_VisitTrainers, nullptr, static_cast<int32_t>(n), 0,
                                                 CompareKeys, 1);
    int32_t place = 1;
    for (uint32_t i = 0; i < n; ++i)
        if (g_VisitTrainers[i] == VisitTrainer()) place = static_cast<int32_t>(i) + 1;
    SetMsgRegister(place, 0);
    return VisitTrainerTalk(38300, 38301);
}

int TrainerVisitEventCond008() { return VisitTrainerFree() ? 1 : 0; }
// Sets no registers, since this last resort plays without any subject having been found.
int TrainerVisitEventAction008() { return VisitTrainerTalk(38303, 38304); }

// Position is priority, and condition i belongs to action i in the table below. A new talk needs
// the same index in both, a place before the unconditional last entry, and a larger count in the
// header.
const EventFunction kTrainerVisitEventConditions[kTrainerVisitEventCount] = {
    TrainerVisitEventCond000, TrainerVisitEventCond001, TrainerVisitEventCond002,
    TrainerVisitEventCond003, TrainerVisitEventCond004, TrainerVisitEventCond005,
    TrainerVisitEventCond006, TrainerVisitEventCond007, TrainerVisitEventCond008,
};
const EventFunction kTrainerVisitEventActions[kTrainerVisitEventCount] = {
    TrainerVisitEventAction000, TrainerVisitEventAction001, TrainerVisitEventAction002,
    TrainerVisitEventAction003, TrainerVisitEventAction004, TrainerVisitEventAction005,
    TrainerVisitEventAction006, TrainerVisitEventAction007, TrainerVisitEventAction008,
};

// ---- Ranch visits ----------------------------------------------------------------------------------------

namespace {

constexpr uint32_t kVisitFirstOwner = 36;
constexpr uint32_t kVisitSecondOwner = 37;
constexpr uint32_t kVisitWeeklyFriends = 74;
constexpr uint32_t kVisitAfterRaceFriend = 8;

struct VisitLine {
    uint32_t speaker;   // a speaker number, or kSecretaryOfPlayerSpeaker
    uint32_t message;
};

// The once-only friends' scenes: their own music, the lines in turn, the music of before again.
template <size_t N>
void VisitScene(int music, const VisitLine (&lines)[N]) {
    // Read before the scene's own music starts, since afterwards it would report that piece. A
    // negative value means there is nothing to bring back.
    const int previous = GetPlayingMusic();
    PlayMusic(music);
    Dialogue& d = GetDialogue();
    // N is deduced from the braced list, which cannot be empty, so a first line to open with is
    // always there.
    d.Open(ResolveSpeaker(lines[0].speaker));
    for (const VisitLine& line : lines) d.Say(ResolveSpeaker(line.speaker), line.message);
    d.Close();
    EventManager::ranchTalkDone = 1;
    if (previous >= 0) PlayMusic(previous);
}

bool VisitRelated() { return GetRanchRelation(VisitRanch()) > 0; }
bool VisitSmallBreeder() {
    const uint32_t suffix = GetRanchSuffix(VisitRanch());
    return suffix == 1 || suffix == 2;
}
uint32_t VisitLaidUpHorses() {
    // Conditions 005 and 006 split on this count: none laid up leads to the first scene, at least
    // one to the second.
    return FindRacehorsesOfRanch(kVisitTrainerQuery, IsLaidUpHorse, g_VisitHorses, VisitRanch());
}

// An owner whose ranch this is and who has not met the player, with a dear young horse of the
// ranch among the player's notes.
int VisitNotedOwnerCondition(uint32_t owner, uint32_t price) {
    // A rating other than 0 means the owner has been met; the action raises it, which makes this a
    // single meeting.
    if (!VisitRanchFree() || GetOwnerRanch(owner) != VisitRanch() || GetOwnerRating(owner) != 0) return 0;
    const uint32_t n = FindNotedYoungHorses(kVisitNotedQuery, nullptr, g_VisitYoung);
    for (uint32_t i = 0; i < n; ++i)
        if (GetYoungHorseRanch(g_VisitYoung[i]) == VisitRanch() && GetYoungHorsePriceCode(g_VisitYoung[i]) > price)
            return 1;
    return 0;
}

int VisitNotedOwnerAction(uint32_t owner, uint32_t first) {
    // Leaves before anything is set, so neither the done flag nor a rating changes while
    // auto-advance is on.
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t speaker = OwnerSpeaker(owner);
    SetMsgOwner(Id16(owner), 0);
    const uint32_t trainers[2] = {GetOwnerTrainer(owner, 0), GetOwnerTrainer(owner, 1)};
    // The trainers are named in the last line only, so their slots can be set before the talk.
    SetMsgTrainer(Id16(trainers[0]), 0);
    SetMsgTrainer(Id16(trainers[1]), 1);
    // Three consecutive messages and a shared closing one: a first of 38256 plays 38256, 38257,
    // 38258 and then 10046.
    VisitScene(kVisitStoryMusic, {VisitLine{speaker, first}, VisitLine{speaker, first + 1},
                                  VisitLine{speaker, first + 2}, VisitLine{speaker, 10046}});
    if (GetOwnerRating(owner) == 0) AddOwnerRating(owner, 5);
    // A rating of 0 raised by 1 is what TrainerVisitEventCond000 looks for, so this talk opens the
    // introduction at both trainers.
    for (uint32_t t : trainers)
        if (GetTrainerRating(t) == 0) AddTrainerRating(t, 1);
    return 1;
}

// One of the fallback's remarks; each is said by the ranch's person.
void VisitSay(uint32_t message) { GetDialogue().Say(VisitPersonSpeaker(VisitRanch()), message); }

// The remarks both kinds of ranch share: a better-equipped ranch, and the endings still to see.
void VisitCommonRemarks() {
    // The second chance is rolled only when the first remark was not made. At a better-equipped
    // ranch that gives 20 percent for 6008 and 20 percent of the other 80, so 16, for 6009 while
    // endings are left to see. Often neither is said.
    if (ChancePercent(20) && GetRanchFacilityTotal(VisitRanch()) > GetRanchFacilityTotal(kVisitHome))
        VisitSay(6008);
    else if (ChancePercent(20) && !AreAllEndingsSeen())
        VisitSay(6009);
}

void VisitBreederRemarks(uint32_t person) {
    const uint32_t r = VisitRanch();
    // Both numbers must be above 0, so week 0 of any month rules out the remark on last week's
    // winner, as does the whole of month 0.
    const bool dated = GetCalendarMonth() != 0 && GetCalendarWeek() != 0;
    uint16_t horse = 0;
    // The remarks form a ladder from the most particular to the general, and each return keeps the
    // visit to one of them after the greeting.
    if (dated && FindRanchGradeOneWinner(r, &horse)) {
        SetMsgRanchPerson(Id16(person), 0);
        SetMsgRacehorse(horse, 0);
        SetMsgRace(Id16(GetRaceIndexFromCode(Id16(GetHorseLastRace(horse)))), 0);
        VisitSay(6005);
        return;
    }
    // The roll comes first, so the ranches are ranked only in the 30 percent of cases that need
    // it.
    if (ChancePercent(30) && GetCalendarMonth() != 0 && FindLeadingRanch() == r) {
        VisitSay(6006);
        return;
    }
    // Relies on g_VisitFilterRanch, which the calling action has already set to this ranch.
    const uint32_t n = FindRacehorses(0, IsPlayerHorseBredAtVisitedRanch, g_VisitHorses);
    if (n > 0) {
        SetMsgRacehorse(g_VisitHorses[RandomBelow(static_cast<uint16_t>(n))], 0);
        VisitSay(6007);
        return;
    }
    VisitCommonRemarks();
}

void VisitStationRemarks(uint32_t person) {
    const uint32_t r = VisitRanch();
    const bool dated = GetCalendarMonth() != 0 && GetCalendarWeek() != 0;
    // Holds a horse number in the first branch and a stallion number in the second; neither finder
    // writes it when it returns false.
    uint16_t found = 0;
    if (dated && FindStationSireWinner(r, &found)) {
        SetMsgRanchPerson(Id16(person), 0);
        SetMsgRacehorse(found, 0);
        SetMsgRace(Id16(GetRaceIndexFromCode(Id16(GetHorseLastRace(found)))), 0);
        SetMsgStallion(Id16(GetHorseSire(found)), 0);
        VisitSay(6010);
        return;
    }
    if (ChancePercent(30) && GetCalendarMonth() != 0 && FindLeadingSireAtRanch(r, &found)) {
        SetMsgRanchPerson(Id16(person), 0);
        SetMsgStallion(found, 0);
        VisitSay(6011);
        return;
    }
    VisitCommonRemarks();
}

}  // namespace

int RanchVisitEventCond000() {
    const uint32_t r = VisitRanch();
    // Auto-advance is refused here in the condition, so the action below has no such test and
    // always speaks.
    if (!VisitRanchFree() || IsAutoAdvanceOn() || !IsCreatedRanchSlot(r)) return 0;
    if (GetRanchFacilityA(kVisitHome) < 2 || GetRanchRelation(r) < 1) return 0;
    // The filter adds to the count during the query, so a count left from an earlier check would
    // raise the reputation asked for below.
    ResetUnrelatedRanchCount();
    const uint32_t n = FindRanches(kVisitRelatedRanchQuery, IsUnrelatedStallionRanch, g_VisitRanches);
    // Read after the query, when the count is complete. Each related ranch adds 8000 to the bar:
    // with 3 of them the player's owner needs a reputation of 24000.
    if (n == 0 || GetOwnerReputation(kPlayerOwner) < kVisitReputationPerRanch * GetRelatedRanchCount()) return 0;
    // The pick is random, so it is stored for the action; drawing again there could name another
    // ranch.
    EventManager::slot[kVisitIntroductionSlot] = g_VisitRanches[RandomBelow(static_cast<uint16_t>(n))];
    return 1;
}

int RanchVisitEventAction000() {
    const uint32_t r = VisitRanch(), introduced = EventManager::slot[kVisitIntroductionSlot];
    const uint32_t person = GetRanchPerson(introduced);
    // Without a score the query's best pick keeps each stallion it meets with an even chance.
    FindStallionsOfRanchNoFilter(kVisitIntroducedStallionQuery, g_VisitStallions, introduced);
    // The query's outcome is taken from this global and not from the list, so it must be read
    // before another stallion query runs.
    const uint32_t stallion = g_BestStallion;
    const uint32_t p = VisitPersonSpeaker(r), q = RanchPersonSpeaker(person);
    SetMsgRanchPerson(Id16(person), 0);
    Dialogue& d = GetDialogue();
    d.Open(p);
    d.Say(p, 36005);
    d.Say(q, 36006);
    SetMsgRanch(Id16(introduced), 0);
    SetMsgStallion(Id16(stallion), 0);
    d.Say(p, 36007);
    const uint32_t relation = GetRanchRelation(r);
    // The visited ranch's regard decides the outcome: 80 and above brings the introduction, 50 to
    // 79 gives message 36011, and 49 or less gives 36012.
    if (relation >= 80) {
        d.Say(p, 36008);
        d.Say(q, 36009);
        d.Say(CurrentSecretarySpeaker(), 36010);
        // The introduced ranch now counts as related: it drops out of the candidates and raises
        // the reputation needed for the next introduction by 8000.
        AddRanchRelation(introduced, 100);
    } else {
        d.Say(p, relation >= 50 ? 36011 : 36012);
    }
    d.Close();
    EventManager::ranchTalkDone = 1;
    return 0;
}

// The price bar is strict: a noted young horse with price code 101 qualifies for this owner, one
// with 100 does not. The second owner asks for more than 150.
int RanchVisitEventCond001() { return VisitNotedOwnerCondition(kVisitFirstOwner, 100); }
int RanchVisitEventAction001() { return VisitNotedOwnerAction(kVisitFirstOwner, 38256); }
int RanchVisitEventCond002() { return VisitNotedOwnerCondition(kVisitSecondOwner, 150); }
int RanchVisitEventAction002() { return VisitNotedOwnerAction(kVisitSecondOwner, 38259); }

int RanchVisitEventCond003() {
    const uint32_t r = VisitRanch();
    // The scene continues a story, so weekly event 74 must have happened before any ranch can show
    // it.
    if (!VisitRanchFree() || !EventManager::IsHappened(kEventWeekly, kVisitWeeklyFriends) || !VisitRelated()) return 0;
    if (GetRanchFacilityA(r) < 2 || !VisitSmallBreeder()) return 0;
    return FindYoungHorsesOfRanch(kVisitFoalQuery, IsFastYoungHorse, g_VisitYoung, r) > 0 ? 1 : 0;
}

int RanchVisitEventAction003() {
    // Returning 0 without playing leaves the done flag and the affinity untouched; 1 is returned
    // after the scene has played.
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t p = VisitPersonSpeaker(VisitRanch()), s = SpecialSpeaker(2);
    VisitScene(kVisitTalkMusic, {VisitLine{p, 45133}, VisitLine{s, 45134}, VisitLine{s, 45135}, VisitLine{s, 45136}});
    AddSpecialPersonAffinity(2, 10);
    return 1;
}

int RanchVisitEventCond004() {
    if (!VisitRanchFree() || !EventManager::IsHappened(kEventAfterRace, kVisitAfterRaceFriend)) return 0;
    return VisitRelated() && GetRanchFacilityJ(VisitRanch()) > 0 ? 1 : 0;
}

int RanchVisitEventAction004() {
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t p = VisitPersonSpeaker(VisitRanch()), s = SpecialSpeaker(4);
    VisitScene(kVisitTalkMusic, {VisitLine{p, 45162}, VisitLine{s, 45163}, VisitLine{p, 45164}, VisitLine{s, 45165},
                                 VisitLine{s, 45166}});
    AddSpecialPersonAffinity(4, 10);
    return 1;
}

int RanchVisitEventCond005() {
    if (!VisitRanchFree() || !VisitSmallBreeder() || GetRanchFacilityI(VisitRanch()) != 0 || !VisitRelated()) return 0;
    // Asks for an empty list of laid-up horses, the opposite of RanchVisitEventCond006, so the two
    // never hold in the same state.
    return VisitLaidUpHorses() == 0 ? 1 : 0;
}

int RanchVisitEventAction005() {
    if (IsAutoAdvanceOn()) return 0;
    SetMsgRanchPerson(Id16(GetRanchPerson(VisitRanch())), 0);
    const uint32_t p = VisitPersonSpeaker(VisitRanch()), s = SpecialSpeaker(3);
    VisitScene(kVisitStoryMusic, {VisitLine{kSecretaryOfPlayerSpeaker, 45219}, VisitLine{s, 45220}, VisitLine{p, 45221},
                                  VisitLine{s, 45222}, VisitLine{kSecretaryOfPlayerSpeaker, 45223}, VisitLine{p, 45224},
                                  VisitLine{p, 45225}});
    AddSpecialPersonAffinity(3, 10);
    return 1;
}

int RanchVisitEventCond006() {
    // Event 5 of this category is the scene of RanchVisitEventAction005, so this one can only
    // follow it. Moving that entry in the tables would break the link.
    if (!VisitRanchFree() || !EventManager::IsHappened(kEventRanchVisit, 5) || !VisitSmallBreeder()) return 0;
    if (GetRanchFacilityI(VisitRanch()) != 0 || !VisitRelated()) return 0;
    return VisitLaidUpHorses() > 0 ? 1 : 0;
}

int RanchVisitEventAction006() {
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t p = VisitPersonSpeaker(VisitRanch()), s = SpecialSpeaker(3);
    VisitScene(kVisitStoryMusic, {VisitLine{kSecretaryOfPlayerSpeaker, 45226}, VisitLine{s, 45227}, VisitLine{p, 45228},
                                  VisitLine{s, 45229}, VisitLine{p, 45230}, VisitLine{p, 45231}});
    AddSpecialPersonAffinity(3, 10);
    return 1;
}

int RanchVisitEventCond007() { return VisitRanchFree() ? 1 : 0; }

int RanchVisitEventAction007() {
    const uint32_t r = VisitRanch();
    // Set before any remark is chosen, because the filter for the player's horses bred here reads
    // it.
    g_VisitFilterRanch = r;
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t person = GetRanchPerson(r);
    SetMsgRanch(Id16(r), 0);
    SetMsgRanchPerson(Id16(person), 0);
    Dialogue& d = GetDialogue();
    d.Open(VisitPersonSpeaker(r));
    VisitSay(6000);
    // Stallion stations are judged by their sires' results, other ranches by the horses they bred.
    if (IsStallionStationRanch(r))
        VisitStationRemarks(person);
    else
        VisitBreederRemarks(person);
    d.Close();
    // The first plain visit lifts the relation from 0 to 1, which is enough for the scenes that
    // ask VisitRelated. A higher relation is left as it is.
    if (GetRanchRelation(r) == 0) SetRanchRelation(r, 1);
    EventManager::ranchTalkDone = 1;
    return 0;
}

// The fallback stands last because it holds whenever the visit is still free; placed earlier it
// would shut out the entries after it. Index 5 is also used by number in RanchVisitEventCond006.
const EventFunction kRanchVisitEventConditions[kRanchVisitEventCount] = {
    RanchVisitEventCond000, RanchVisitEventCond001, RanchVisitEventCond002, RanchVisitEventCond003,
    RanchVisitEventCond004, RanchVisitEventCond005, RanchVisitEventCond006, RanchVisitEventCond007,
};
const EventFunction kRanchVisitEventActions[kRanchVisitEventCount] = {
    RanchVisitEventAction000, RanchVisitEventAction001, RanchVisitEventAction002, RanchVisitEventAction003,
    RanchVisitEventAction004, RanchVisitEventAction005, RanchVisitEventAction006, RanchVisitEventAction007,
};
