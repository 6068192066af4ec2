// The race weekend's events. The pre-race table runs its first eligible slot in the talk before a
// watched race; the race-day event asks at the start of the first race day which away and regional
// races to watch; the after-race table runs after every race, and only its first action of a pass
// shows a scene (the others leave at their gates). Slot 11 of the event manager holds the owner
// who greets the player in this race.
#include "events/race_day_events.h"

#include <algorithm>

#include "database/rules/big_races.h"
#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/storage/chronicle.h"
#include "database/storage/display_names.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/other_persons.h"
#include "database/entities/sire_line.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "events/event_figures.h"
#include "events/event_hooks.h"
#include "events/events_vocabulary.h"
#include "events/race_facts.h"
#include "framework/numbers.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "media/sound.h"

namespace {

// Owner ids run from 0 to 237. The same 238 serves as the "no owner" answer and as the size of the
// id and score buffers below, so the two uses have to change together.
constexpr uint32_t kRdNoOwnerId = 238;
// Index for "no such runner". Callers test a found runner either against runnerCount or against
// 17, and both tests reject 18 as long as a race has at most 18 runners.
constexpr uint32_t kRdNoRunnerIndex = 18;
constexpr uint32_t kRdLastRunnerIndex = 17;
constexpr uint32_t kRdPlayerRanch = 41;
constexpr uint32_t kRdPlayer = kOwnerPlayer;
constexpr uint32_t kRdClub = kOwnerPartner;
constexpr uint16_t kRdNoRaceIndex = 0xFFFF;
// Race numbers from the calendar at or above this value are skipped as empty places in the
// schedule.
constexpr uint16_t kRdFirstUnscheduled = 2467;
constexpr uint32_t kRdAwayRaceNumbers = 14;
constexpr uint32_t kRdRegionalRaceNumbers = 2;
// Meeting types 3 and 4 with 14 race numbers each and type 5 with 2 give 14 * 2 + 2 = 30, so a
// listing of all three types just fits the buffers of this size.
constexpr uint32_t kRdRaceDayRecords = kRdAwayRaceNumbers * 2 + kRdRegionalRaceNumbers;
constexpr uint32_t kRdOwnerQueryAll = 0x80000000u;
constexpr uint32_t kRdSiblingQuery = 0xB0000000u;

// Event slots of the race-day event.
constexpr uint32_t kRdBestHorseSlot = 0;
// The second entry's slots are filled when the player has two or more entries. The best entry's
// owner has no constant here because it goes to kRaceEventOwnerSlot.
constexpr uint32_t kRdSecondHorseSlot = 1;
constexpr uint32_t kRdSecondOwnerSlot = 12;
constexpr uint32_t kRdBestRaceSlot = 14;
constexpr uint32_t kRdSecondRaceSlot = 15;

constexpr int kRdMusicSpecial = 6;
constexpr int kRdMusicTalk = 7;
constexpr int kRdMusicRaceDayQuestion = 15;

// Membership alone does not exclude an owner: IsGreetingExcludedOwner also asks for a rating below
// 20, so these owners become eligible once their goodwill reaches 20.
const uint16_t GreetingExcludedOwners[5] = {13, 23, 7, 35, 11};

// ---- Small helpers ---------------------------------------------------------------------------------------

bool RdIsOwnerId(uint32_t owner) { return owner < kRdNoOwnerId; }

// The race event owner, 238 for none or a stored value out of range.
uint32_t RdRaceOwner() {
    const uint32_t owner = EventManager::GetRaceEventOwner();
    return RdIsOwnerId(owner) ? owner : kRdNoOwnerId;
}

// A condition claims the owner and its action reads the claim back through RdRaceOwner. A claim
// also makes RdUnclaimed false, which shuts out the greetings that need a race without an owner.
void RdClaimRace(uint32_t owner) { EventManager::SetRaceEventOwner(Id16(owner)); }

bool RdPreRaceHappened(uint32_t slot) { return EventManager::IsHappened(kEventPreRace, slot); }
bool RdStoryFlag(uint32_t flag) { return EventManager::IsHappened(kEventStoryFlags, flag); }

// The message window of the race weekend: it takes the speaker when a talk is open already and then
// leaves it open at a plain close; 974 stands for the player's secretary.
class RdMessageWindow {
public:
    // Whether a talk is already running has to be read before Open, in the initialiser. Read
    // afterwards, it would tell nothing about who started the talk, and a nested window could
    // close its caller's.
    explicit RdMessageWindow(uint32_t speaker) : opened_(!GetDialogue().IsTalking()) {
        GetDialogue().Open(ResolveSpeaker(speaker));
    }
    // Covers the early returns of the scenes. After an explicit Close it does nothing, because
    // closed_ is set by then.
    ~RdMessageWindow() { Close(false); }
    // With force the talk ends even if it was open before this window. Without force it ends only
    // when this window opened it.
    void Close(bool force) {
        if (closed_) return;
        closed_ = true;
        if ((force || opened_) && GetDialogue().IsTalking()) GetDialogue().Close();
    }
    RdMessageWindow(const RdMessageWindow&) = delete;
    RdMessageWindow& operator=(const RdMessageWindow&) = delete;

private:
    bool opened_;
    bool closed_ = false;
};

// Music played for a scene; the tune that was playing comes back at the end.
class RdSceneMusic {
public:
    // The playing tune is noted before the new one starts; the other way round the scene's own
    // tune would be restored at the end.
    explicit RdSceneMusic(int tune) : previous_(GetPlayingMusic()) { PlayMusic(tune); }
    ~RdSceneMusic() {
        // A negative value means there is no tune to go back to, and the scene's tune is then left
        // as it is.
        if (previous_ >= 0) PlayMusic(previous_);
    }
    RdSceneMusic(const RdSceneMusic&) = delete;
    RdSceneMusic& operator=(const RdSceneMusic&) = delete;

private:
    int previous_;
};

// ---- The race ------------------------------------------------------------------------------------------

bool RdHasRunner(const RaceEventFacts& f) { return f.playerRunner < f.runnerCount; }
// The rank counts from 0 for the favourite, so a test such as <= 4 takes the first five and texts
// have to add 1. Without a runner the answer is 18, which is a high rank and not an error, so
// callers test RdHasRunner first.
uint32_t RdPlayerRank(const RaceEventFacts& f) { return RdHasRunner(f) ? f.popularityRank[f.playerRunner] : kRdNoRunnerIndex; }
bool RdIsGraded(const RaceEventFacts& f) { return f.raceClass > 5; }

// An empty race or a first place that names no valid runner gives 18. The helpers below then
// report no winning horse and no win for the player.
uint32_t RdWinnerRunner(const RaceEventFacts& f) {
    if (f.runnerCount == 0 || f.finishOrder[0] >= f.runnerCount) return kRdNoRunnerIndex;
    return f.finishOrder[0];
}

uint32_t RdWinnerHorse(const RaceEventFacts& f) {
    const uint32_t w = RdWinnerRunner(f);
    return w < f.runnerCount ? f.horse[w] : kRacehorseNone;
}

bool RdPlayerWins(const RaceEventFacts& f) {
    const uint32_t w = RdWinnerRunner(f);
    return w < f.runnerCount && f.playerOwned[w] != 0;
}

// Places without a horse are passed over before the owner is looked up. The same guard stands in
// each runner loop of these events.
bool RdOwnerRuns(const RaceEventFacts& f, uint32_t owner) {
    for (uint32_t i = 0; i < f.runnerCount; ++i)
        if (f.horse[i] < kRacehorseNone && GetHorseOwner(f.horse[i]) == owner) return true;
    return false;
}

// A runner of the player's that passes the test.
bool RdAnyPlayerRunner(const RaceEventFacts& f, bool (*test)(uint32_t horse)) {
    for (uint32_t i = 0; i < f.runnerCount; ++i)
        if (f.horse[i] < kRacehorseNone && IsPlayerHorse(f.horse[i]) && test(f.horse[i])) return true;
    return false;
}

// Meeting types 0 to 2 compare the race's course with the chosen one. From type 3 on there is no
// such comparison, and bit 0x40 of the race flags decides.
bool RdIsAtRace(const RaceEventFacts& f) {
    if (f.meetingType >= 3) return (f.raceFlags & 0x40) != 0;
    return f.racecourse == f.chosenCourse;
}

// From type 3 on this reads the same bit as RdIsAtRace, so there watched and present are one
// thing. Below type 3 they can differ: a race may be marked for watching while the player is at
// another course.
bool RdIsWatched(const RaceEventFacts& f) {
    if (f.meetingType < 3) return f.selectedMarked;
    return (f.raceFlags & 0x40) != 0;
}

// Owners of the list (to its end marker) in list order.
template <typename Visit>
void RdForEachListed(const uint16_t* list, Visit visit) {
    // The lists carry no length, so each must end with kOwnerListEnd.
    for (uint32_t i = 0; list[i] != kOwnerListEnd && i < kRdNoOwnerId; ++i) visit(list[i]);
}

// Ids sorted by score, highest first, equal scores keeping their order; the first or 238.
uint32_t RdBestByScore(uint16_t* ids, int32_t* scores, uint32_t n) {
    // ids and scores are parallel and hold at most 238 entries. Sorting goes over an index list so
    // that neither array is moved. With scores {500, 700, 700} the order becomes 1, 2, 0 and
    // ids[1] is returned: on a tie the earlier entry wins.
    if (n == 0) return kRdNoOwnerId;
    uint32_t order[kRdNoOwnerId];
    for (uint32_t i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order, order + n, [&](uint32_t a, uint32_t b) { return scores[a] > scores[b]; });
    return ids[order[0]];
}

}  // namespace

// ---- Facts and shared tests -------------------------------------------------------------------------------

const uint16_t RaceGreetingOwnersAny[] = {3, 5, 12, 16, 17, 26, 33, kOwnerListEnd};
// The three lists match the demands of the events that use them: no class limit for the first,
// class 6 and up for this one, class 8 for the next. Both pickers take only owners with rating 0,
// so an owner drops out once goodwill has been gained.
const uint16_t RaceGreetingOwnersGraded[] = {1, 9, 20, 27, 34, 29, kOwnerListEnd};
const uint16_t RaceGreetingOwnersGradeOne[] = {6, 10, 38, 39, kOwnerListEnd};

bool IsPlayerAtRace() { return RdIsAtRace(ReadRaceEventFacts()); }
bool IsRaceWatched() { return RdIsWatched(ReadRaceEventFacts()); }

// The comparison runs on the id as given, and the rating is asked only for an id found in the
// list.
bool IsGreetingExcludedOwner(uint32_t owner) {
    return std::find(std::begin(GreetingExcludedOwners), std::end(GreetingExcludedOwners), owner) != std::end(GreetingExcludedOwners) &&
           GetOwnerRating(owner) < 20;
}

// Raising the rating above 0 is what marks an owner as met: the list pickers and the single-owner
// greetings test for exactly 0. An id out of range changes nothing, neither the owner nor the
// trainers.
void GreetOwner(uint32_t owner, uint32_t amount) {
    if (!RdIsOwnerId(owner)) return;
    AddOwnerRating(owner, amount);
    for (uint32_t i = 0; i < 2; ++i) {
        const uint32_t trainer = GetOwnerTrainer(owner, i);
        // The owner's trainers become known with the least rating of 1. One that already has a
        // rating keeps it, so a repeated greeting does not push it down or up.
        if (IsTrainerDetailed(trainer) && GetTrainerRating(trainer) == 0) SetTrainerRating(trainer, 1);
    }
}

// Chooses among the listed owners with rating 0. *hasRunner tells whether at least one of these
// runs a horse, not which one. With no such owner the result is 238 and *hasRunner is false. A
// null pointer is allowed when the caller does not need it.
uint32_t PickPreRaceOwner(const uint16_t* list, bool* hasRunner) {
    const RaceEventFacts f = ReadRaceEventFacts();
    uint16_t ids[kRdNoOwnerId];
    int32_t scores[kRdNoOwnerId];
    uint32_t n = 0;
    bool anyRuns = false;
    RdForEachListed(list, [&](uint32_t owner) {
        if (GetOwnerRating(owner) != 0) return;
        // Lower reputation scores higher, but a runner weighs more than the home meeting. A
        // running owner of reputation 3000 away from home gets 50000 - 3000 + 150000 = 197000; one
        // of reputation 1000 at home without a runner gets 50000 - 1000 + 100000 = 149000.
        int32_t score = 50000 - static_cast<int32_t>(GetOwnerReputation(owner));
        if (RdOwnerRuns(f, owner)) {
            score += 150000;
            anyRuns = true;
        }
        // The affiliation is compared with the meeting type itself, which is done for types 0 and
        // 1 alone; at other meetings nobody gets the home bonus.
        if (f.meetingType <= 1 && GetOwnerAffiliation(owner) == f.meetingType) score += 100000;
        ids[n] = Id16(owner);
        scores[n] = score;
        ++n;
    });
    if (hasRunner != nullptr) *hasRunner = anyRuns;
    return RdBestByScore(ids, scores, n);
}

namespace {

// The owner's first runner in `order` from position `from` on, named as the second racehorse of
// the messages, its index written to *runner (else kRdNoRunnerIndex); the owner's speaker.
uint32_t NameOwnersRunner(const RaceEventFacts& f, const uint8_t* order, uint32_t from, uint32_t owner,
                         uint32_t* runner) {
    *runner = kRdNoRunnerIndex;
    // The order decides which of several runners is named: by popularity before the race it is the
    // best fancied, by finish after the race the best placed. When none is found the second
    // racehorse of the messages stays as it was.
    for (uint32_t pos = from; pos < f.runnerCount; ++pos) {
        const uint32_t r = order[pos];
        if (r >= f.runnerCount || f.horse[r] >= kRacehorseNone || GetHorseOwner(f.horse[r]) != owner) continue;
        SetMsgRacehorse(f.horse[r], 1);
        *runner = r;
        break;
    }
    return OwnerSpeaker(owner);
}

}  // namespace

// Fills the message context that the greeting texts draw on, so it has to run before the first
// line is said. *runner ends as 18 when the owner has no horse in the race, and callers choose
// their text by that.
uint32_t PreparePreRaceOwnerTalk(uint32_t owner, uint32_t* runner) {
    const RaceEventFacts f = ReadRaceEventFacts();
    SetMsgOwner(Id16(owner), 0);
    SetMsgRace(f.raceId, 0);
    SetMsgRacehorse(Id16(f.playerHorse), 0);
    return NameOwnersRunner(f, f.popularityOrder, 0, owner, runner);
}

// ---- The race-day question ----------------------------------------------------------------------------------

namespace {

// The player's entries today of the group's meeting types, sorted best race first; the count.
uint32_t RdListPlayerEntries(uint32_t group, uint16_t* races, uint16_t* horses, uint16_t* owners) {
    // Group 0 stands for meeting type 3, group 1 for type 4, group 2 for type 5, and group 3 for
    // all of 3 to 5.
    const uint32_t first = group == 1 ? 4 : group == 2 ? 5 : 3;
    const uint32_t last = group == 3 ? 5 : first;
    const uint32_t phase = GetWeekPhase();
    // Phase 0 has no race day. Leaving here also keeps phase - 1 from wrapping around to a huge
    // unsigned day; phase 1 is day 0.
    if (phase == 0) return 0;
    const uint32_t day = phase - 1;
    uint32_t n = 0;
    for (uint32_t type = first; type <= last; ++type) {
        const uint32_t numbers = type == 5 ? kRdRegionalRaceNumbers : kRdAwayRaceNumbers;
        // Each race adds at most one record, since FindPlayerEntryHorse returns a single horse
        // even when the player has several entered. The check on n keeps the caller's arrays
        // within their 30 places.
        for (uint32_t number = 0; number < numbers && n < kRdRaceDayRecords; ++number) {
            const uint16_t race = GetScheduledRace(type, GetPeriod(), GetWeekOfPeriod(), day, number);
            if (race >= kRdFirstUnscheduled) continue;
            const uint32_t horse = FindPlayerEntryHorse(ComputeEntrySlot(type, day, number));
            if (horse >= kRacehorseNone) continue;
            races[n] = race;
            horses[n] = Id16(horse);
            owners[n] = Id16(GetHorseOwner(horse));
            ++n;
        }
    }
    uint32_t order[kRdRaceDayRecords];
    for (uint32_t i = 0; i < n; ++i) order[i] = i;
    // Flag 1 turns the ascending comparison round, so the highest class comes first and the higher
    // prize within a class. Races equal in both keep the order of type and number in which they
    // were found.
    std::stable_sort(order, order + n, [&](uint32_t a, uint32_t b) { return CompareRaceClassPrize(1, races[a], races[b]); });
    uint16_t r[kRdRaceDayRecords], h[kRdRaceDayRecords], o[kRdRaceDayRecords];
    // The three arrays are reordered through copies, because writing the sorted order straight
    // into them would overwrite records still to be read. All three must move alike, as one index
    // ties race, horse and owner together.
    for (uint32_t i = 0; i < n; ++i) {
        r[i] = races[order[i]];
        h[i] = horses[order[i]];
        o[i] = owners[order[i]];
    }
    std::copy(r, r + n, races);
    std::copy(h, h + n, horses);
    std::copy(o, o + n, owners);
    return n;
}

// Count of the latest CollectPlayerEntries call. AskWatchMeetingType needs it after the collecting
// to tell exactly two entries from more, as the slots hold only the best two. Each further call
// overwrites it.
uint32_t g_RdFoundEntries = 0;

}  // namespace

// Publishes the two best entries of a group through the event slots. With no entry it returns
// false and leaves the slots untouched, so they are to be read only after a true result.
bool CollectPlayerEntries(uint32_t group) {
    uint16_t races[kRdRaceDayRecords], horses[kRdRaceDayRecords], owners[kRdRaceDayRecords];
    const uint32_t n = RdListPlayerEntries(group, races, horses, owners);
    g_RdFoundEntries = n;
    if (n == 0) return false;
    uint16_t* slot = EventManager::slot;
    // Cleared first so that a day with a single entry does not show the second entry of an earlier
    // collection. The second horse slot is the one that AskWatchMeetingType tests.
    slot[kRdSecondRaceSlot] = kRdNoRaceIndex;
    slot[kRdSecondHorseSlot] = kRacehorseNone;
    if (n >= 2) {
        slot[kRdSecondRaceSlot] = races[1];
        slot[kRdSecondHorseSlot] = horses[1];
        slot[kRdSecondOwnerSlot] = owners[1];
    }
    slot[kRdBestRaceSlot] = races[0];
    slot[kRdBestHorseSlot] = horses[0];
    slot[kRaceEventOwnerSlot] = owners[0];
    return true;
}

// Returns the first horse of the player's in entry order, or kRacehorseNone for an invalid slot or
// an entry list without one.
uint32_t FindPlayerEntryHorse(uint32_t entrySlot) {
    if (!IsEntrySlotValid(entrySlot)) return kRacehorseNone;
    // The smallest of the three counts bounds the loop, so entries listed beyond the size of the
    // field are not considered.
    const uint32_t n = std::min({GetEntryList(entrySlot, nullptr, nullptr), GetEntrySlotFieldSize(entrySlot), kEntryPlaces});
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t horse = GetEntryHorse(entrySlot, i);
        if (horse < kRacehorseNone && IsPlayerHorse(horse)) return horse;
    }
    return kRacehorseNone;
}

// With flag 0 true means that a ranks below b, by class first and by prize only within the same
// class; another flag swaps the roles. For class 8 against class 7 with flag 1 the swap compares 7
// < 8, which is true, so class 8 sorts first whatever the prizes. Equal races give false both
// ways, as a sort needs.
bool CompareRaceClassPrize(int flag, uint32_t a, uint32_t b) {
    if (flag != 0) std::swap(a, b);
    const uint32_t ca = GetRaceClass(a), cb = GetRaceClass(b);
    if (ca != cb) return ca < cb;
    return GetRacePrize(a, 0) < GetRacePrize(b, 0);
}

// k is 0 to 2 for meeting types 3 to 5. Entries are collected anew for this one type, replacing
// what RaceDayCond0 stored for all three, so the slots read below belong to the type being asked
// about.
void AskWatchMeetingType(uint32_t k) {
    if (k > 2 || !CollectPlayerEntries(k)) return;
    PlayMusic(kRdMusicRaceDayQuestion);
    Dialogue& d = GetDialogue();
    d.Trace("music", kRdMusicRaceDayQuestion);
    const uint16_t* slot = EventManager::slot;
    const uint32_t race = slot[kRdBestRaceSlot];
    const uint32_t horse = slot[kRdBestHorseSlot];
    const uint32_t course = GetRaceRacecourse(race);
    // Decides the wording alone: an away race is named by country and track, another by its track.
    // The closing question uses the country for the former and the track for the latter.
    const bool away = IsAwayRace(race) != 0;
    const char* track = GetTrackName(course);
    const char* country = GetCountryName(static_cast<int32_t>(GetRacecourseCountry(course)));
    SetMsgRace(Id16(race), 0);
    SetMsgRacehorse(Id16(horse), 0);
    const uint32_t secretary = CurrentSecretarySpeaker();
    // The crown campaigns are tested before the plain announcements, the European one first, so a
    // horse that meets both tests gets the European text. Within each, an unbeaten horse has a
    // message of its own.
    if (IsGoingForEuropeanCrown(horse, race)) {
        d.Say(secretary, IsHorseUnbeaten(horse) ? 15065 : 15066);
    } else if (IsGoingForAmericanCrown(horse, race)) {
        d.Say(secretary, IsHorseUnbeaten(horse) ? 15067 : 15068);
    } else if (away) {
        d.Say(secretary, 15069, country, track);
    } else {
        d.Say(secretary, 15070, track);
    }
    if (slot[kRdSecondHorseSlot] < kRacehorseNone) {
        SetMsgRace(slot[kRdSecondRaceSlot], 1);
        SetMsgRacehorse(slot[kRdSecondHorseSlot], 1);
        // The stored count picks the text: 15071 when the second entry is the last one, 15072 when
        // there are three or more.
        d.Say(secretary, g_RdFoundEntries == 2 ? 15071 : 15072);
    }
    // A true first answer skips the second question and goes on to the visit. After a false one
    // the second question is asked: true there ends the matter without a visit, false leads on to
    // the visit as well.
    if (!d.Ask(secretary, 15073, away ? country : track) && d.Ask(secretary, 15075)) {
        d.Say(secretary, 15076);
        return;
    }
    d.Say(secretary, 15074);
    // The hook is optional and takes the meeting type, so k = 0 becomes type 3. With no hook set,
    // the talk is held and nothing else follows.
    if (g_EventHooks.watchVenueDay != nullptr) g_EventHooks.watchVenueDay(3 + k);
}

// ---- After the race: owners -----------------------------------------------------------------------------------

namespace {

// Gives the test the form of the FindOwners callback, a number instead of a bool.
uint32_t RdIsAfterRaceOwnerCandidateOf(uint32_t owner) { return IsAfterRaceOwnerCandidate(owner) ? 1 : 0; }

}  // namespace

// Here the rating must be above 0, the opposite of the greeting lists: this is for owners the
// player has met. The rating is looked up only after the id has passed the range test.
bool IsAfterRaceOwnerCandidate(uint32_t owner) {
    return owner != kRdPlayer && owner != kRdClub && RdIsOwnerId(owner) && GetOwnerRating(owner) > 0 &&
           !IsGreetingExcludedOwner(owner);
}

// An owner already claimed for the race comes first, so a scene keeps the owner its condition
// chose. This function makes no claim itself; a condition that wants to keep the pick has to claim
// it, as AfterCond9 does.
uint32_t PickAfterRaceOwner() {
    const uint32_t claimed = RdRaceOwner();
    if (RdIsOwnerId(claimed)) return claimed;
    const RaceEventFacts f = ReadRaceEventFacts();
    // From type 3 on just the owners with a horse in the race come into question. The strict
    // comparison starts at 0, so an owner without goodwill is not chosen, and on equal ratings the
    // earlier runner's owner stays.
    if (f.meetingType >= 3) {
        uint32_t best = kRdNoOwnerId, bestRating = 0;
        for (uint32_t i = 0; i < f.runnerCount; ++i) {
            if (f.horse[i] >= kRacehorseNone) continue;
            const uint32_t owner = GetHorseOwner(f.horse[i]);
            if (!IsOwnerMainId(owner) || owner == kRdPlayer || owner == kRdClub) continue;
            const uint32_t rating = GetOwnerRating(owner);
            if (rating > bestRating) {
                best = owner;
                bestRating = rating;
            }
        }
        return best;
    }
    uint16_t ids[kRdNoOwnerId + 1];
    // The count is clamped to 238 because the score array has that many places.
    const uint32_t n = std::min<uint32_t>(FindOwners(kRdOwnerQueryAll, RdIsAfterRaceOwnerCandidateOf, ids), kRdNoOwnerId);
    int32_t scores[kRdNoOwnerId];
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t owner = ids[i];
        int32_t score = static_cast<int32_t>(GetOwnerRating(owner));
        // Having a runner counts 300 and the home meeting 200 on top of the rating. An owner rated
        // 40 with a runner gets 340 and is preferred to one rated 90 at home without a runner, who
        // gets 290.
        if (RdOwnerRuns(f, owner)) score += 300;
        if (f.meetingType <= 1 && GetOwnerAffiliation(owner) == f.meetingType) score += 200;
        scores[i] = score;
    }
    return RdBestByScore(ids, scores, n);
}

// The winner becomes the first racehorse of the messages here, where the pre-race version names
// the player's horse. Race and winner are set even without an owner, because the secretary's lines
// of a milestone are still said then.
uint32_t PrepareAfterRaceOwnerTalk(uint32_t owner, uint32_t* runner) {
    const RaceEventFacts f = ReadRaceEventFacts();
    if (RdIsOwnerId(owner)) SetMsgOwner(Id16(owner), 0);
    SetMsgRace(f.raceId, 0);
    SetMsgRacehorse(Id16(RdWinnerHorse(f)), 0);
    if (!RdIsOwnerId(owner)) {
        *runner = kRdNoRunnerIndex;
        return kNobodySpeaker;
    }
    // Starting at position 1 passes over the winner, so the runner found is a beaten horse. An
    // owner whose one runner won counts as having none.
    return NameOwnersRunner(f, f.finishOrder, 1, owner, runner);
}

// Finds the unmet listed owner of lowest reputation whose affiliation equals the meeting type,
// which rules out types 2 and up from the start.
uint32_t PickGreetingOwner(const uint16_t* list) {
    const RaceEventFacts f = ReadRaceEventFacts();
    if (f.meetingType >= 2) return kRdNoOwnerId;
    uint32_t kept = kRdNoOwnerId;
    RdForEachListed(list, [&](uint32_t owner) {
        if (GetOwnerRating(owner) != 0 || GetOwnerAffiliation(owner) != f.meetingType) return;
        // The test for 238 stands first so that no reputation is asked of the "none" id.
        if (kept == kRdNoOwnerId || GetOwnerReputation(owner) < GetOwnerReputation(kept)) {
            // Equal reputations are settled by a draw for each tie. With three equal owners and an
            // even draw, the last is kept half the time and the first two a quarter each. The draw
            // happens on a tie only, so moving it would change how many random numbers are used.
            kept = owner;
        } else if (GetOwnerReputation(owner) == GetOwnerReputation(kept) && RandomBelow(2) != 0) {
            kept = owner;
        }
    });
    return kept;
}

// The class picks the message and what is counted. Class 8 and classes up to 5 put a number of the
// player's wins into register 0 before the text is said; classes 6 and 7 have no number but a
// separate text when the count of all races won is 1.
void ShowOwnerCongratulation(uint32_t owner) {
    const RaceEventFacts f = ReadRaceEventFacts();
    const uint32_t speaker = OwnerSpeaker(owner);
    SetMsgOwner(Id16(owner), 0);
    uint32_t message = 10007;
    if (f.raceClass == 8) {
        SetMsgRegister(static_cast<int32_t>(GetOwnerGradedWins(kRdPlayer)), 0);
        message = 10004;
    } else if (f.raceClass == 6 || f.raceClass == 7) {
        message = CountAllRacesWon() == 1 ? 10005 : 10006;
    } else {
        SetMsgRegister(static_cast<int32_t>(GetOwnerWins(kRdPlayer)), 0);
    }
    GetDialogue().Say(speaker, message);
}

bool IsHomeMeetingOrOwnerRuns(uint32_t owner, uint32_t meetingType) {
    const RaceEventFacts f = ReadRaceEventFacts();
    return f.meetingType == meetingType || RdOwnerRuns(f, owner);
}

// Walks the finishing order, so the first match on each side is its best placed horse. The out
// values are runner indexes, while the registers get places counted from 1: a horse third home has
// place 2 in the loop and shows as 3. A side without a runner stays at 18 and its register is not
// written.
uint32_t FindPlacedRunners(uint32_t owner, uint32_t* playerRunner, uint32_t* ownerRunner) {
    const RaceEventFacts f = ReadRaceEventFacts();
    if (RdIsOwnerId(owner)) SetMsgOwner(Id16(owner), 0);
    SetMsgRace(f.raceId, 0);
    *playerRunner = kRdNoRunnerIndex;
    *ownerRunner = kRdNoRunnerIndex;
    for (uint32_t place = 0; place < f.runnerCount; ++place) {
        const uint32_t r = f.finishOrder[place];
        if (r >= f.runnerCount || f.horse[r] >= kRacehorseNone) continue;
        const uint32_t horse = f.horse[r];
        if (*playerRunner == kRdNoRunnerIndex && IsPlayerHorse(horse)) {
            SetMsgRacehorse(Id16(horse), 0);
            SetMsgRegister(static_cast<int32_t>(place + 1), 0);
            *playerRunner = r;
        }
        if (*ownerRunner == kRdNoRunnerIndex && RdIsOwnerId(owner) && GetHorseOwner(horse) == owner) {
            SetMsgRacehorse(Id16(horse), 1);
            SetMsgRegister(static_cast<int32_t>(place + 1), 1);
            *ownerRunner = r;
        }
    }
    return RdIsOwnerId(owner) ? OwnerSpeaker(owner) : kNobodySpeaker;
}

namespace {

// What the sibling filter compares against: the winner's dam and sire line, and the two horses
// that are not candidates.
struct RdSiblingSearch {
    // Kept outside the functions because the query callback receives nothing but a horse id.
    // FindWinnerSibling must fill it before each query; otherwise the filter would compare with
    // the horses of the previous search.
    uint32_t dam = 0;
    uint32_t sireLine = 0;
    uint32_t other = kRacehorseNone;
    uint32_t winner = kRacehorseNone;
} g_RdSiblingSearch;

uint32_t RdIsWinnerSiblingCandidateOf(uint32_t horse) { return IsWinnerSiblingCandidate(horse) ? 1 : 0; }

// The calendar slot code of the horse's best graded win.
uint32_t RdBestGradedWinSlot(uint32_t horse) {
    // A horse without a graded win gets 0xFFFF, the highest 16-bit key, so that it loses to lower
    // slot codes in the search for the smallest.
    uint16_t list[2] = {kRdNoRaceIndex, kRdNoRaceIndex};
    if (ListHorseGradedWins(horse, 1, list, nullptr, nullptr, nullptr, 0) == 0) return 0xFFFF;
    return GetRaceSlotCodeOf(list[0]);
}

}  // namespace

// A sibling shares the dam itself but only the line of the sire, so horses by two different
// stallions of one line match too. The search data must have been set by FindWinnerSibling.
bool IsWinnerSiblingCandidate(uint32_t horse) {
    const RdSiblingSearch& s = g_RdSiblingSearch;
    return IsHorseGradedWinner(horse) && GetHorseDam(horse) == s.dam &&
           GetStallionLine(GetHorseSire(horse)) == s.sireLine && horse != s.other && horse != s.winner;
}

// runnerA has to be the winner, at finish place 0; for a beaten runner the answer is
// kRacehorseNone. A caller who does not know which of two horses won can therefore call it twice
// with the arguments exchanged. runnerB is optional and merely kept out of the candidates.
uint32_t FindWinnerSibling(uint32_t runnerA, uint32_t runnerB) {
    const RaceEventFacts f = ReadRaceEventFacts();
    if (runnerA >= f.runnerCount || f.finishPlace[runnerA] != 0) return kRacehorseNone;
    const uint32_t horse = f.horse[runnerA];
    if (horse >= kRacehorseNone || GetHorseAcquisition(horse) != 1) return kRacehorseNone;
    const uint32_t sireLine = GetStallionLine(GetHorseSire(horse));
    const uint32_t damLine = GetBroodmareLine(GetHorseDam(horse));
    if (!IsSireLinePairProven(sireLine, damLine)) return kRacehorseNone;
    // Without these exclusions the winner could be reported as its own sibling, as it shares its
    // dam and sire line with itself.
    g_RdSiblingSearch = {GetHorseDam(horse), sireLine, runnerB < f.runnerCount ? f.horse[runnerB] : kRacehorseNone,
                       RdWinnerHorse(f)};
    // Both buffers are shared between calls and overwritten by the next one; only a horse id
    // leaves the function.
    static uint16_t found[kRacehorseCount + 1];
    static uint32_t keys[kRacehorseCount];
    const uint32_t n = std::min<uint32_t>(FindRacehorses(kRdSiblingQuery, RdIsWinnerSiblingCandidateOf, found), kRacehorseCount);
    if (n == 0) return kRacehorseNone;
    if (n == 1) return found[0];
    uint32_t best = 0;
    for (uint32_t i = 0; i < n; ++i) {
        // The key of entry i is stored before it is compared, so the first round compares entry 0
        // with itself. The lowest slot code wins and the earlier horse on a tie: keys {900, 400,
        // 400} give index 1.
        keys[i] = RdBestGradedWinSlot(found[i]);
        if (keys[i] < keys[best]) best = i;
    }
    return found[best];
}

// ---- Pre-race events ------------------------------------------------------------------------------------------

namespace {

// The end of an owner's greeting, before and after the race alike: the owner's two lines from
// `first`, the word on the owner's two trainers, the secretary's thanks; the owner is greeted.
void OwnerGreetingEnd(Dialogue& d, RdMessageWindow& window, uint32_t speaker, uint32_t owner, uint32_t first) {
    d.Say(speaker, first);
    d.Say(speaker, first + 1);
    // Message 10046 speaks of both trainers, so their names have to be in the context before it is
    // said.
    SetMsgTrainer(Id16(GetOwnerTrainer(owner, 0)), 0);
    SetMsgTrainer(Id16(GetOwnerTrainer(owner, 1)), 1);
    d.Say(speaker, 10046);
    d.Say(CurrentSecretarySpeaker(), 10003);
    window.Close(false);
    // Comes after the window is closed and, by giving 5 goodwill, takes the owner out of the lists
    // of unmet owners. The scene's texts therefore still run with the old rating.
    GreetOwner(owner, 5);
}

// The owner's pre-race greeting with the four messages of the event: two with a runner of the
// owner's in the race, two without.
void RdOwnerPreRaceScene(uint32_t withRunner, uint32_t withoutRunner) {
    // Relies on the condition of the event having claimed the owner. Without a valid claim no
    // window is opened and nothing is said.
    const uint32_t owner = RdRaceOwner();
    if (!RdIsOwnerId(owner)) return;
    const RaceEventFacts f = ReadRaceEventFacts();
    uint32_t runner = kRdNoRunnerIndex;
    const uint32_t speaker = PreparePreRaceOwnerTalk(owner, &runner);
    Dialogue& d = GetDialogue();
    RdMessageWindow window(speaker);
    d.Say(speaker, 10001);
    d.Say(CurrentSecretarySpeaker(), 10002);
    OwnerGreetingEnd(d, window, speaker, owner, runner < f.runnerCount ? withRunner : withoutRunner);
}

// At the race with a runner of the player's.
bool RdAtRaceWithRunner(const RaceEventFacts& f) { return RdIsAtRace(f) && RdHasRunner(f); }

// The player's horse must be in the less fancied half of a field of ten or more. With 12 runners
// the sixth favourite has rank 5 and 2 * 5 + 2 = 12, which is not above 12; the seventh has rank 6
// and 14, which passes.
bool RdLongShot(const RaceEventFacts& f) {
    return RdAtRaceWithRunner(f) && f.raceClass <= 5 && f.runnerCount >= 10 && 2 * RdPlayerRank(f) + 2 > f.runnerCount;
}

// A special person's remark on the player's runner before a big race.
void RdFancyRemark(uint32_t first) {
    const RaceEventFacts f = ReadRaceEventFacts();
    SetMsgRace(f.raceId, 0);
    SetMsgRacehorse(Id16(f.playerHorse), 0);
    // Declared before the window, so it is destroyed after it: the old tune returns when the talk
    // is over.
    RdSceneMusic music(kRdMusicSpecial);
    RdMessageWindow window(SpecialSpeaker(5));
    GetDialogue().Say(SpecialSpeaker(5), first);
    GetDialogue().Say(SpecialSpeaker(5), first + 1);
    // The second remark, from PreRaceAction1, has an extra line by special person 2, who gains
    // affinity for it. It is left out when the partner club has a name and its person is number 2.
    if (first == 45145 && !(GetOwnerFamilyName(kRdClub)[0] != '\0' && GetPartnerPersonId() == 2)) {
        GetDialogue().Say(SpecialSpeaker(2), 45147);
        AddSpecialPersonAffinity(2, 10);
    }
    window.Close(false);
    AddSpecialPersonAffinity(5, 10);
}

// Special person 4 on the player's long shot.
void RdLongShotRemark(uint32_t first) {
    const RaceEventFacts f = ReadRaceEventFacts();
    SetMsgRacehorse(Id16(f.playerHorse), 0);
    SetMsgRegister(static_cast<int32_t>(f.runnerCount), 0);
    // The rank counts from 0, so 1 is added for the text: rank 6 is shown as 7.
    SetMsgRegister(static_cast<int32_t>(RdPlayerRank(f) + 1), 1);
    RdSceneMusic music(kRdMusicSpecial);
    RdMessageWindow window(SpecialSpeaker(4));
    GetDialogue().Say(SpecialSpeaker(4), first);
    GetDialogue().Say(CurrentSecretarySpeaker(), first + 1);
    window.Close(false);
    AddSpecialPersonAffinity(4, 10);
}

// A listed owner not met yet greets the player: the owner's slot, the condition's extra test.
int RdListedOwnerGreets(const uint16_t* list, bool extraHolds) {
    const RaceEventFacts f = ReadRaceEventFacts();
    if (!RdAtRaceWithRunner(f)) return 0;
    bool runs = false;
    const uint32_t owner = PickPreRaceOwner(list, &runs);
    if (!RdIsOwnerId(owner) || !(extraHolds || runs)) return 0;
    RdClaimRace(owner);
    return 1;
}

// Owner 31 or 19 greets when not met yet, the player's runners pass the test and the meeting is the
// owner's or the owner runs.
int RdStoryOwnerGreets(uint32_t owner, bool (*test)(uint32_t horse), uint32_t homeMeeting) {
    // The test needs to hold for just one of the player's runners, which need not be the one in
    // f.playerRunner.
    const RaceEventFacts f = ReadRaceEventFacts();
    if (!RdAtRaceWithRunner(f) || GetOwnerRating(owner) != 0 || !RdAnyPlayerRunner(f, test)) return 0;
    if (f.meetingType != homeMeeting && !RdOwnerRuns(f, owner)) return 0;
    RdClaimRace(owner);
    return 1;
}

bool RdBredAtPlayerRanch(uint32_t horse) { return GetHorseBirthRanch(horse) == kRdPlayerRanch; }
bool RdSireStandsAtPlayerRanch(uint32_t horse) { return IsStallionAtPlayerRanch(GetHorseSire(horse)) != 0; }

// Rank 4 is the fifth favourite, so the horse has to be among the first five in a class 8 race.
int PreRaceCond0() {
    const RaceEventFacts f = ReadRaceEventFacts();
    return EventManager::IsHappened(kEventWeekly, 75) && RdAtRaceWithRunner(f) && f.raceClass == 8 && RdPlayerRank(f) <= 4;
}
// Returns 1 when the remark has been made and 0 when auto advance skips it. PreRaceCond1 builds on
// this event's happened flag.
int PreRaceAction0() {
    if (IsAutoAdvanceOn()) return 0;
    RdFancyRemark(45143);
    return 1;
}

// The follow-up of event 0 is stricter: only the favourite, rank 0, will do.
int PreRaceCond1() {
    const RaceEventFacts f = ReadRaceEventFacts();
    return RdPreRaceHappened(0) && RdAtRaceWithRunner(f) && f.raceClass == 8 && RdPlayerRank(f) == 0;
}
int PreRaceAction1() {
    if (IsAutoAdvanceOn()) return 0;
    RdFancyRemark(45145);
    return 1;
}

int PreRaceCond2() { return RdLongShot(ReadRaceEventFacts()); }
int PreRaceAction2() {
    if (IsAutoAdvanceOn()) return 0;
    RdLongShotRemark(45155);
    return 1;
}

// Same test as event 2, whose happened flag has to be set first, so the two remarks come in order.
int PreRaceCond3() { return RdPreRaceHappened(2) && RdLongShot(ReadRaceEventFacts()); }
int PreRaceAction3() {
    if (IsAutoAdvanceOn()) return 0;
    RdLongShotRemark(45157);
    return 1;
}

// Events 4, 6 and 8: an owner of a list greets the player before the race, and may again.
int ListedOwnerGreetingAction() {
    RdOwnerPreRaceScene(10047, 10049);
    return 0;
}

// Before the player's first start a listed owner may come without a horse in the race. Later one
// of the unmet owners of the list must have a runner.
int PreRaceCond4() { return RdListedOwnerGreets(RaceGreetingOwnersAny, GetPlayerTotalStarts() == 0); }

int PreRaceCond5() { return RdStoryOwnerGreets(31, RdBredAtPlayerRanch, 1); }
int PreRaceAction5() {
    RdOwnerPreRaceScene(10051, 10053);
    return 1;
}

// The class test stands before the pick, so a race of a lower class neither scores the owners nor
// claims one. Once story flag 0 is set, an unmet owner of the list needs a runner.
int PreRaceCond6() {
    if (!RdIsGraded(ReadRaceEventFacts())) return 0;
    return RdListedOwnerGreets(RaceGreetingOwnersGraded, !RdStoryFlag(0));
}

int PreRaceCond7() { return RdStoryOwnerGreets(19, RdSireStandsAtPlayerRanch, 0); }
int PreRaceAction7() {
    RdOwnerPreRaceScene(10055, 10057);
    return 1;
}

int PreRaceCond8() {
    if (ReadRaceEventFacts().raceClass != 8) return 0;
    return RdListedOwnerGreets(RaceGreetingOwnersGradeOne, !RdStoryFlag(1));
}

// Meeting an owner already known. The 90 percent draw is made before the player's runner is
// checked, and a further draw follows for each runner whose owner has a rating; reordering the
// tests changes how many random numbers are used.
int PreRaceCond9() {
    const RaceEventFacts f = ReadRaceEventFacts();
    if (!RdIsAtRace(f) || !ChancePercent(90) || !RdHasRunner(f)) return 0;
    uint16_t candidates[kRaceFactRunners];
    uint32_t n = 0;
    for (uint32_t i = 0; i < f.runnerCount; ++i) {
        if (f.horse[i] >= kRacehorseNone) continue;
        const uint32_t owner = GetHorseOwner(f.horse[i]);
        if (!IsOwnerMainId(owner) || owner == kRdPlayer || owner == kRdClub) continue;
        const uint32_t rating = GetOwnerRating(owner);
        // The chance grows with goodwill: a rating of 30 gives 50 percent, and from 80 on the
        // figure is 100 or more.
        if (rating == 0 || !ChancePercent(rating + 20)) continue;
        if (f.meetingType <= 1 && GetOwnerAffiliation(owner) != f.meetingType) continue;
        if (IsGreetingExcludedOwner(owner)) continue;
        // An owner is added once for each runner that passes, so one with several horses in the
        // race can stand in the list more than once and is then likelier to be drawn.
        candidates[n++] = Id16(owner);
    }
    if (n == 0) return 0;
    RdClaimRace(candidates[RandomBelow(static_cast<uint16_t>(n))]);
    return 1;
}
int PreRaceAction9() {
    const uint32_t owner = RdRaceOwner();
    if (!RdIsOwnerId(owner)) return 0;
    const RaceEventFacts f = ReadRaceEventFacts();
    uint32_t runner = kRdNoRunnerIndex;
    const uint32_t speaker = PreparePreRaceOwnerTalk(owner, &runner);
    // The talk is about the owner's horse, so it is dropped when none can be named. The check
    // comes before the window so that no empty talk opens.
    if (runner >= f.runnerCount) return 0;
    Dialogue& d = GetDialogue();
    RdMessageWindow window(speaker);
    d.Say(speaker, 10059);
    d.Say(CurrentSecretarySpeaker(), 10060);
    d.Say(speaker, 10061);
    d.Say(CurrentSecretarySpeaker(), 10062);
    window.Close(false);
    GreetOwner(owner, 1);
    return 1;
}

// ---- The race-day event -----------------------------------------------------------------------------------

int RaceDayCond0() { return CollectPlayerEntries(3) ? 1 : 0; }
int RaceDayAction0() {
    // Holding the window over the loop keeps one talk open for up to three questions. The forced
    // close below ends it even if a talk was running before the event.
    RdMessageWindow window(kSecretaryOfPlayerSpeaker);
    for (uint32_t k = 0; k < 3; ++k) AskWatchMeetingType(k);
    window.Close(true);
    return 0;
}

// ---- After-race events ----------------------------------------------------------------------------------------

bool RdAuto() { return IsAutoAdvanceOn() != 0; }
// Marks an after-race event as happened without a scene. Conditions call it too, so evaluating
// them is not free of side effects.
void RdUseUp(uint32_t slot) { EventManager::SetHappened(kEventAfterRace, slot, 1); }

// The messages of a milestone scene; 0 where the event has no lone message.
struct RdMilestone {
    uint32_t opening, ownerWithRunner, ownerWithout, secretary, closing, lone;
};

const RdMilestone& RdMilestoneOf(uint32_t event) {
    static const RdMilestone kRows[] = {
        {61002, 61003, 61004, 61005, 61006, 61001}, {61007, 61008, 61009, 61010, 61011, 0},
        {61012, 61013, 61014, 61015, 61016, 0},     {61018, 61019, 61020, 61021, 61022, 61017},
        {61023, 61024, 61025, 61026, 61027, 0},     {61040, 61041, 61042, 61043, 61044, 0},
        {61046, 61047, 61048, 61049, 61050, 61045}, {61051, 61052, 61053, 61054, 61055, 0},
        {61056, 61057, 61058, 61059, 61060, 0},     {61061, 61062, 61063, 61064, 61065, 0},
        {61066, 61067, 61068, 61069, 61070, 0},     {61071, 61072, 61073, 61074, 61075, 0},
    };
    // Only events 0 to 4 and 16 to 22 have rows. The first five map directly and the others are
    // shifted by 11, so event 16 is row 5 and event 22 row 11. A new milestone needs its row and
    // this mapping changed together.
    return kRows[event <= 4 ? event : event - 11];
}

// Steps 3 and 4 of a milestone scene: the owner's and the secretary's words, the closing.
void RdMilestoneWords(const RdMilestone& m, uint32_t owner, uint32_t ownerSpeaker, uint32_t runner) {
    Dialogue& d = GetDialogue();
    // Without an owner the exchange is skipped and the secretary goes straight to the closing
    // words.
    if (RdIsOwnerId(owner)) {
        d.Say(ownerSpeaker, runner <= kRdLastRunnerIndex ? m.ownerWithRunner : m.ownerWithout);
        d.Say(CurrentSecretarySpeaker(), m.secretary);
    }
    d.Say(CurrentSecretarySpeaker(), m.closing);
}

int RdMilestoneScene(uint32_t event) {
    const RdMilestone& m = RdMilestoneOf(event);
    uint32_t runner = kRdNoRunnerIndex;
    Dialogue& d = GetDialogue();
    // Event 22 sets the winner and the race itself because its opening line is said before an
    // owner is picked and prepared. The other milestones prepare the owner first, which fills the
    // same context.
    if (event == 22) {
        const RaceEventFacts f = ReadRaceEventFacts();
        RdMessageWindow window(kSecretaryOfPlayerSpeaker);
        SetMsgRacehorse(Id16(RdWinnerHorse(f)), 0);
        SetMsgRace(f.raceId, 0);
        d.Say(CurrentSecretarySpeaker(), m.opening);
        const uint32_t owner = PickAfterRaceOwner();
        const uint32_t speaker = PrepareAfterRaceOwnerTalk(owner, &runner);
        RdMilestoneWords(m, owner, speaker, runner);
        window.Close(false);
        return 1;
    }
    const uint32_t owner = PickAfterRaceOwner();
    const uint32_t speaker = PrepareAfterRaceOwnerTalk(owner, &runner);
    RdMessageWindow window(CurrentSecretarySpeaker());
    // A milestone with a lone message uses it when the player is not at the race and leaves out
    // the owner altogether. One without it plays the full scene wherever the player is.
    if (m.lone != 0 && !IsPlayerAtRace()) {
        d.Say(CurrentSecretarySpeaker(), m.lone);
    } else {
        d.Say(CurrentSecretarySpeaker(), m.opening);
        RdMilestoneWords(m, owner, speaker, runner);
    }
    window.Close(false);
    return 1;
}

// The owner's congratulation after the player's win with the two messages by whether a horse of
// the owner's finished behind the winner; `result` is the action's.
int RdOwnerGreetingScene(uint32_t withRunner, uint32_t withoutRunner, int result) {
    // Another scene earlier in the pass or a missing claim ends the greeting with 0, and the owner
    // gains no goodwill, so an unmet owner stays unmet.
    if (!IsFirstAfterRaceEvent()) return 0;
    const uint32_t owner = RdRaceOwner();
    if (!RdIsOwnerId(owner)) return 0;
    uint32_t runner = kRdNoRunnerIndex;
    const uint32_t speaker = PrepareAfterRaceOwnerTalk(owner, &runner);
    Dialogue& d = GetDialogue();
    RdMessageWindow window(speaker);
    ShowOwnerCongratulation(owner);
    d.Say(CurrentSecretarySpeaker(), 10002);
    OwnerGreetingEnd(d, window, speaker, owner, runner <= kRdLastRunnerIndex ? withRunner : withoutRunner);
    return result;
}

// A special person's talk about the player's winner in the talk window: the speakers and messages
// in turn.
struct RdLine {
    // Lines may hold the secretary's placeholder, which is resolved when each line is said, so the
    // tables need not know who holds the post.
    uint32_t speaker;   // kSecretaryOfPlayerSpeaker: the player's secretary
    uint32_t message;
};

// count must equal the length of the array, as the lines carry no end marker. The winner is named
// before the first line, and the music object restores the earlier tune after the talk is closed.
void RdSpecialTalk(int tune, uint32_t opener, const RdLine* lines, uint32_t count) {
    const RaceEventFacts f = ReadRaceEventFacts();
    SetMsgRacehorse(Id16(RdWinnerHorse(f)), 0);
    RdSceneMusic music(tune);
    Dialogue& d = GetDialogue();
    d.Open(opener);
    for (uint32_t i = 0; i < count; ++i) d.Say(ResolveSpeaker(lines[i].speaker), lines[i].message);
    d.Close();
}


bool RdWinAtRace(const RaceEventFacts& f) { return RdAtRaceWithRunner(f) && RdPlayerWins(f); }
bool RdUnclaimed() { return !RdIsOwnerId(RdRaceOwner()); }
// The race must still be unclaimed. Once a condition such as AfterCond9 has claimed an owner, the
// greetings 10 to 15 fail here, so two owners do not compete for one race.
bool RdWatchedWin(const RaceEventFacts& f) { return RdUnclaimed() && RdWinAtRace(f) && RdIsWatched(f); }
bool RdWinWithRunner(const RaceEventFacts& f) { return RdHasRunner(f) && RdPlayerWins(f); }

// Having all graded races covers the lesser milestones, so slots 1 to 4 are used up along with it
// and will not follow with scenes of their own.
int AfterCond0() {
    if (!HasAllGradedRaces()) return 0;
    for (uint32_t slot = 1; slot <= 4; ++slot) RdUseUp(slot);
    return 1;
}
int AfterCond1() { return IsChronicleFlagSet(1) ? 1 : 0; }
int AfterCond2() { return IsChronicleFlagSet(2) ? 1 : 0; }
int AfterCond3() {
    const RaceEventFacts f = ReadRaceEventFacts();
    return f.meetingType < 3 && RdIsGraded(f) && RdWinWithRunner(f) && RdStoryFlag(5) && RdStoryFlag(6) && RdStoryFlag(7);
}
int AfterCond4() { return IsChronicleFlagSet(0) ? 1 : 0; }

// Milestones 0-3 leave silently unless first and watched; 4 also needs the player at the race.
int RdEarlyMilestone(uint32_t event) {
    if (!IsFirstAfterRaceEvent() || !IsRaceWatched() || (event == 4 && !IsPlayerAtRace())) return 1;
    return RdMilestoneScene(event);
}
int AfterAction0() { return RdEarlyMilestone(0); }
int AfterAction1() { return RdEarlyMilestone(1); }
int AfterAction2() { return RdEarlyMilestone(2); }
int AfterAction3() { return RdEarlyMilestone(3); }
int AfterAction4() { return RdEarlyMilestone(4); }

int AfterCond5() {
    const RaceEventFacts f = ReadRaceEventFacts();
    return RdPreRaceHappened(1) && RdWinAtRace(f) && f.raceClass == 8;
}
int AfterAction5() {
    if (RdAuto() || !IsFirstAfterRaceEvent()) return 0;
    // The same test as in RdFancyRemark. When person 2 is already the named club's partner, a
    // shorter exchange is held and that person gains no affinity; otherwise both special persons
    // gain.
    if (GetOwnerFamilyName(kRdClub)[0] != '\0' && GetPartnerPersonId() == 2) {
        const RdLine lines[] = {{SpecialSpeaker(5), 45148}, {SpecialSpeaker(2), 45150}, {SpecialSpeaker(5), 45151}, {kSecretaryOfPlayerSpeaker, 45154}};
        RdSpecialTalk(kRdMusicSpecial, SpecialSpeaker(5), lines, 4);
    } else {
        const RdLine lines[] = {{SpecialSpeaker(5), 45148}, {SpecialSpeaker(2), 45149}, {SpecialSpeaker(5), 45151}, {SpecialSpeaker(2), 45152}, {kSecretaryOfPlayerSpeaker, 45153}};
        RdSpecialTalk(kRdMusicSpecial, SpecialSpeaker(5), lines, 5);
        AddSpecialPersonAffinity(2, 5);
    }
    AddSpecialPersonAffinity(5, 15);
    return 1;
}

int AfterCond6() {
    const RaceEventFacts f = ReadRaceEventFacts();
    return EventManager::IsHappened(kEventWeekly, 78) && RdWinAtRace(f) && (f.raceClass == 6 || f.raceClass == 7) &&
           GetHorseMarkingScore(RdWinnerHorse(f)) > 7;
}
int AfterAction6() {
    if (RdAuto() || !IsFirstAfterRaceEvent()) return 0;
    const RdLine lines[] = {{SpecialSpeaker(1), 45185}, {kSecretaryOfPlayerSpeaker, 45186}, {SpecialSpeaker(1), 45187}, {SpecialSpeaker(1), 45188}, {kSecretaryOfPlayerSpeaker, 45189}};
    RdSpecialTalk(kRdMusicTalk, SpecialSpeaker(1), lines, 5);
    AddSpecialPersonAffinity(1, 10);
    return 1;
}

int AfterCond7() {
    const RaceEventFacts f = ReadRaceEventFacts();
    return EventManager::IsHappened(kEventWeekly, 79) && RdAtRaceWithRunner(f) && f.meetingType < 3 &&
           GetCodeDay(f.raceCode) == 1 && f.meetingType == 0 && (f.raceClass == 6 || f.raceClass == 7) &&
           RdPlayerWins(f);
}
int AfterAction7() {
    if (RdAuto() || !IsFirstAfterRaceEvent()) return 0;
    const RdLine lines[] = {{SpecialSpeaker(0), 45201}, {kSecretaryOfPlayerSpeaker, 45202}, {SpecialSpeaker(0), 45203}, {kSecretaryOfPlayerSpeaker, 45204}, {SpecialSpeaker(0), 45205}, {SpecialSpeaker(0), 45206}};
    RdSpecialTalk(kRdMusicTalk, SpecialSpeaker(0), lines, 6);
    AddSpecialPersonAffinity(0, 10);
    return 1;
}

// Rank above 3 means the fifth favourite or lower. That is a little wider than RdLongShot: in a
// field of ten, rank 4 passes here, while 2 * 4 + 2 = 10 fails there.
int AfterCond8() {
    const RaceEventFacts f = ReadRaceEventFacts();
    return RdPreRaceHappened(3) && RdAtRaceWithRunner(f) && f.raceClass <= 5 && f.runnerCount >= 10 && RdPlayerWins(f) &&
           RdPlayerRank(f) > 3;
}
int AfterAction8() {
    if (RdAuto() || !IsFirstAfterRaceEvent()) return 0;
    const RdLine lines[] = {{SpecialSpeaker(4), 45159}, {kSecretaryOfPlayerSpeaker, 45160}, {SpecialSpeaker(4), 45161}};
    RdSpecialTalk(kRdMusicSpecial, SpecialSpeaker(4), lines, 3);
    AddSpecialPersonAffinity(4, 10);
    return 1;
}

// Months and weeks are the calendar's raw values: month 0 without week 0, months 1 to 4 in full,
// and month 5 without week 3.
bool RdIsInvitationDate() {
    const uint32_t month = GetCalendarMonth(), week = GetCalendarWeek();
    return (month == 0 && week > 0) || (month >= 1 && month <= 4) || (month == 5 && week != 3);
}

// Counts the special persons with an affinity of 50 or more; the invitation needs two of them.
uint32_t RdCloseSpecialPersons() {
    uint32_t n = 0;
    for (uint32_t p = 0; p < kSpecialPersonCount; ++p) n += GetSpecialPersonAffinity(p) >= 50 ? 1 : 0;
    return n;
}

int AfterCond9() {
    if (!RdIsInvitationDate()) return 0;
    // Every test here only reads and the owner's pick draws nothing, so the rare graded win at the
    // race is asked before the pick, which scores every owner.
    const RaceEventFacts f = ReadRaceEventFacts();
    if (!RdWinAtRace(f) || !RdIsGraded(f)) return 0;
    if (GetOwnerReputation(kRdPlayer) < 5000) return 0;
    if (GetRanchFacilityA(kRdPlayerRanch) < 2 || GetRanchFacilityF(kRdPlayerRanch) == 0) return 0;
    if (GetPlayerFunds() < 200000 || RdCloseSpecialPersons() < 2) return 0;
    const uint32_t owner = PickAfterRaceOwner();
    // PickAfterRaceOwner may return an owner claimed earlier without testing the rating, so the
    // alias and the goodwill are checked here again.
    if (!RdIsOwnerId(owner) || !HasOwnerAlias(owner) || GetOwnerRating(owner) == 0) return 0;
    // Fixes the pick for the action, which reads it back, and at the same time closes this race to
    // the greetings 10 to 15.
    RdClaimRace(owner);
    return 1;
}
int AfterAction9() {
    if (RdAuto() || !IsFirstAfterRaceEvent()) return 0;
    const uint32_t owner = RdRaceOwner();
    if (!RdIsOwnerId(owner)) return 0;
    SetMsgOwner(Id16(owner), 0);
    const uint32_t o = OwnerSpeaker(owner);
    const RdLine lines[] = {{o, 33000}, {kSecretaryOfPlayerSpeaker, 33001}, {o, 33002}, {o, 33003}, {o, 33004}, {o, 33005}, {kSecretaryOfPlayerSpeaker, 33006}};
    RdSpecialTalk(kRdMusicTalk, o, lines, 7);
    // Stores who gave the invitation, after the talk has been held. A scene skipped by auto
    // advance or by an earlier scene leaves the inviting owner as it was.
    SetInvitingOwner(owner);
    return 1;
}

// Greetings 10, 11 and 14: the next owner of the list not met yet.
int RdListedGreeting(const uint16_t* list, bool extraHolds) {
    const RaceEventFacts f = ReadRaceEventFacts();
    if (!extraHolds || !RdWatchedWin(f)) return 0;
    const uint32_t owner = PickGreetingOwner(list);
    if (!RdIsOwnerId(owner)) return 0;
    RdClaimRace(owner);
    return 1;
}

// Greetings 12, 13 and 15 of one owner: spent at the first watched win once the owner is met.
int RdOwnerGreeting(uint32_t slot, uint32_t owner, bool extraHolds, bool (*winnerTest)(uint32_t horse),
                  uint32_t homeMeeting) {
    const RaceEventFacts f = ReadRaceEventFacts();
    if (!extraHolds || !RdWatchedWin(f)) return 0;
    // Owners can also be met elsewhere, for instance before a race. The event then has no purpose
    // left and is used up without a scene. This is checked only at a watched win, so until then
    // the slot stays open.
    if (GetOwnerRating(owner) != 0) {
        RdUseUp(slot);
        return 0;
    }
    if (!winnerTest(RdWinnerHorse(f)) || !IsHomeMeetingOrOwnerRuns(owner, homeMeeting)) return 0;
    RdClaimRace(owner);
    return 1;
}

bool RdCheapSire(uint32_t horse) { return GetStallionStudFee(GetHorseSire(horse)) <= 150; }
bool RdForeignBred(uint32_t horse) { return IsForeignBredHorse(horse) != 0; }

int AfterCond10() { return RdListedGreeting(RaceGreetingOwnersAny, true); }
int AfterCond11() { return RdListedGreeting(RaceGreetingOwnersGraded, RdIsGraded(ReadRaceEventFacts())); }
// Slot 12 is owner 24, who greets after a win by a horse whose sire's stud fee is at most 150, at
// a meeting of type 1 or when the owner has a runner in the race.
int AfterCond12() { return RdOwnerGreeting(12, 24, true, RdCheapSire, 1); }
int AfterCond13() { return RdOwnerGreeting(13, 2, true, RdForeignBred, 0); }
int AfterCond14() { return RdListedGreeting(RaceGreetingOwnersGradeOne, ReadRaceEventFacts().raceClass == 8); }
int AfterCond15() { return RdOwnerGreeting(15, 0, ReadRaceEventFacts().raceClass == 8, RdForeignBred, 0); }
// The list greetings return 0, as one event serves several owners in turn and each leaves the list
// by being greeted. The greetings tied to a single owner return 1 instead.
int AfterAction10() { return RdOwnerGreetingScene(10084, 10086, 0); }
int AfterAction11() { return RdOwnerGreetingScene(10084, 10086, 0); }
int AfterAction12() { return RdOwnerGreetingScene(61028, 61030, 1); }
int AfterAction13() { return RdOwnerGreetingScene(61032, 61034, 1); }
int AfterAction14() { return RdOwnerGreetingScene(10084, 10086, 0); }
int AfterAction15() { return RdOwnerGreetingScene(61036, 61038, 1); }

// Milestones 16-22: spent as soon as the tests before `rest` pass.
int RdSpentMilestone(uint32_t slot, bool before, bool rest) {
    if (!before) return 0;
    RdUseUp(slot);
    return rest ? 1 : 0;
}

int AfterCond16() {
    const RaceEventFacts f = ReadRaceEventFacts();
    return RdSpentMilestone(16, f.raceClass == 8 && RdWinWithRunner(f),
                          RdIsWatched(f) && GetOwnerGradedWins(kRdPlayer) == 1 && RdIsAtRace(f));
}
int AfterCond17() {
    const RaceEventFacts f = ReadRaceEventFacts();
    // Being at the race is not asked for here because milestone 17 has a lone message for that
    // case. Milestones 16, 18, 20 and 21 have none and require the player's presence in their
    // conditions.
    return RdSpentMilestone(17, RdIsGraded(f) && RdWinWithRunner(f), RdIsWatched(f) && CountAllRacesWon() == 1);
}
int AfterCond18() {
    const RaceEventFacts f = ReadRaceEventFacts();
    return RdSpentMilestone(18, (f.meetingType == 3 || f.meetingType == 4) && f.raceClass == 8 && RdWinWithRunner(f),
                          RdIsWatched(f) && RdIsAtRace(f) && GetOwnerTopGradeWins(kRdPlayer) == 1);
}
int AfterCond19() { return RdSpentMilestone(19, IsChronicleFlagSet(6) != 0, IsPlayerAtRace()); }
int AfterCond20() {
    const RaceEventFacts f = ReadRaceEventFacts();
    return RdSpentMilestone(20, f.meetingType == 5 && f.raceClass == 8 && RdWinWithRunner(f),
                          RdIsWatched(f) && RdIsAtRace(f) && CountRaceBitsWonGroup6() == 1);
}
int AfterCond21() {
    const RaceEventFacts f = ReadRaceEventFacts();
    // The three groups are added up, so the scene belongs to the first win in any of them.
    return RdSpentMilestone(21, f.meetingType == 5 && RdIsGraded(f) && RdWinWithRunner(f),
                          RdIsWatched(f) && RdIsAtRace(f) &&
                              CountRaceBitsWonGroup6() + CountRaceBitsWonGroup7() + CountRaceBitsWonGroup8() == 1);
}
int AfterCond22() {
    const RaceEventFacts f = ReadRaceEventFacts();
    return RdSpentMilestone(22, RdWinWithRunner(f), GetOwnerWins(kRdPlayer) < 2 && RdIsWatched(f));
}

// When another scene has been shown in this pass the milestone ends with 1 and no words.
int RdLateMilestone(uint32_t event) { return IsFirstAfterRaceEvent() ? RdMilestoneScene(event) : 1; }
int AfterAction16() { return RdLateMilestone(16); }
int AfterAction17() { return RdLateMilestone(17); }
int AfterAction18() { return RdLateMilestone(18); }
int AfterAction19() { return RdLateMilestone(19); }
int AfterAction20() { return RdLateMilestone(20); }
int AfterAction21() { return RdLateMilestone(21); }
int AfterAction22() { return RdLateMilestone(22); }

int AfterCond23() { return RdPreRaceHappened(9) ? 1 : 0; }

// The greeting owner's horse and the player's met in the race: when the winner was bred by its owner
// and a graded-winning sibling is found, the ranch manager learns of the pair of lines.
void RdSiblingTalk(uint32_t owner, uint32_t speaker, uint32_t playerRunner, uint32_t ownerRunner) {
    const RaceEventFacts f = ReadRaceEventFacts();
    Dialogue& d = GetDialogue();
    // The lines are discussed only after a race of class 6 or higher and with an owner whose
    // parameter 13 is at least 7. Otherwise the talk is the single remark 61080.
    if (f.raceClass < 6 || GetOwnerParam13(owner) < 7) {
        RdMessageWindow window(speaker);
        d.Say(speaker, 61080);
        return;
    }
    uint32_t sibling = FindWinnerSibling(playerRunner, ownerRunner);
    // FindWinnerSibling answers for the winner alone, so it is tried with both horses in front. If
    // neither of the two won, both calls come back empty and the plain remark follows.
    if (sibling >= kRacehorseNone) sibling = FindWinnerSibling(ownerRunner, playerRunner);
    RdMessageWindow window(speaker);
    if (sibling >= kRacehorseNone) {
        d.Say(speaker, 61080);
        return;
    }
    const uint32_t winner = RdWinnerHorse(f);
    const uint32_t dam = GetHorseDam(winner);
    const uint32_t sire = GetHorseSire(winner);
    // The first two racehorse places were filled by FindPlacedRunners, so the sibling takes the
    // third. Dam and sire are also named through their registry entries, and all of it must stand
    // before the line is said.
    SetMsgRacehorse(Id16(sibling), 2);
    SetMsgBroodmare(Id16(dam), 0);
    SetMsgRegistryHorse(Id16(GetBroodmareRegistryId(dam)), 0);
    SetMsgStallion(Id16(sire), 0);
    SetMsgRegistryHorse(Id16(GetStallionRegistryId(sire)), 1);
    d.Say(speaker, IsPlayerHorse(winner) ? 61076 : 61077);
    const uint32_t damLine = GetBroodmareLine(dam), sireLine = GetStallionLine(sire);
    if (IsSireLinePairProven(damLine, sireLine)) LinkCompatibleSireLines(damLine, sireLine);
    AddRanchPersonExp2(GetRanchPerson(kRdPlayerRanch), 5);
}

// Closes the talk begun by pre-race event 9. Both sides need a placed runner, since the talk
// compares the two horses.
int AfterAction23() {
    if (IsFirstAfterRaceEvent()) {
        const uint32_t owner = RdRaceOwner();
        uint32_t playerRunner = kRdNoRunnerIndex, ownerRunner = kRdNoRunnerIndex;
        const uint32_t speaker = FindPlacedRunners(owner, &playerRunner, &ownerRunner);
        if (!RdIsOwnerId(owner) || playerRunner >= kRdNoRunnerIndex || ownerRunner >= kRdNoRunnerIndex) return 0;
        RdSiblingTalk(owner, speaker, playerRunner, ownerRunner);
    }
    // Clearing the flag lets pre-race event 9 be held again. This is also reached when another
    // scene came first in the pass, so the talk is then dropped and not carried over to the next
    // race.
    EventManager::SetHappened(kEventPreRace, 9, 0);
    return 0;
}

}  // namespace

// ---- The tables ---------------------------------------------------------------------------------------

const EventFunction kPreRaceEventConditions[kPreRaceEventCount] = {
    PreRaceCond0, PreRaceCond1, PreRaceCond2, PreRaceCond3, PreRaceCond4,
    PreRaceCond5, PreRaceCond6, PreRaceCond7, PreRaceCond8, PreRaceCond9,
};
// Conditions and actions are paired by position, and the position is the event's slot number.
// Conditions ask for slots 0 to 3 and 9 by number, so inserting or moving an entry means changing
// those numbers as well.
const EventFunction kPreRaceEventActions[kPreRaceEventCount] = {
    PreRaceAction0, PreRaceAction1, PreRaceAction2, PreRaceAction3, ListedOwnerGreetingAction,
    PreRaceAction5, ListedOwnerGreetingAction, PreRaceAction7, ListedOwnerGreetingAction, PreRaceAction9,
};
const EventFunction kRaceDayEventConditions[kRaceDayEventCount] = {RaceDayCond0};
const EventFunction kRaceDayEventActions[kRaceDayEventCount] = {RaceDayAction0};
// The positions must agree with the slot numbers written into RdUseUp, RdSpentMilestone and
// RdMilestoneOf. The order matters too: since one scene is shown in a pass, an event further up
// keeps later ones from showing theirs.
const EventFunction kAfterRaceEventConditions[kAfterRaceEventCount] = {
    AfterCond0,  AfterCond1,  AfterCond2,  AfterCond3,  AfterCond4,  AfterCond5,  AfterCond6,  AfterCond7,
    AfterCond8,  AfterCond9,  AfterCond10, AfterCond11, AfterCond12, AfterCond13, AfterCond14, AfterCond15,
    AfterCond16, AfterCond17, AfterCond18, AfterCond19, AfterCond20, AfterCond21, AfterCond22, AfterCond23,
};
const EventFunction kAfterRaceEventActions[kAfterRaceEventCount] = {
    AfterAction0,  AfterAction1,  AfterAction2,  AfterAction3,  AfterAction4,  AfterAction5,
    AfterAction6,  AfterAction7,  AfterAction8,  AfterAction9,  AfterAction10, AfterAction11,
    AfterAction12, AfterAction13, AfterAction14, AfterAction15, AfterAction16, AfterAction17,
    AfterAction18, AfterAction19, AfterAction20, AfterAction21, AfterAction22, AfterAction23,
};
