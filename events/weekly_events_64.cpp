// The weekly events of slots 64-95. The conditions hand their subject to the action in event slot 0
// (a young horse in slot 5, a stallion in slot 3); the stories of the special persons wait on each
// other's happened bits, and the chance events of the ranch share the week's topic 10.
#include "events/weekly_events_64.h"

#include <cstdint>
#include <initializer_list>

#include "database/rules/big_races.h"
#include "database/storage/calendar.h"
#include "database/storage/chronicle.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/other_persons.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/rules/race_tables.h"
#include "database/entities/race_result.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/stallion.h"
#include "database/storage/static_objects.h"
#include "database/entities/young_horse.h"
#include "events/ending_effects.h"
#include "events/event_conditions.h"
#include "events/event_figures.h"
#include "events/event_hooks.h"
#include "events/event_manager.h"
#include "events/events_vocabulary.h"
#include "events/weekly_events_32.h"
#include "framework/app.h"
#include "framework/memory.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "framework/text_format.h"
#include "gamekit/base_window.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"
#include "media/picture_archive.h"
#include "media/sound.h"

namespace {

// ---- Ids and numbers of these events ---------------------------------------------------------------

constexpr uint32_t kHomeRanch = 41;
constexpr uint32_t kHoldingOwner = 58;
// Two different values stand for no young horse: the yearling picks return 2401 and the random
// draws return 2400. A test for a missing horse therefore has to be >= kNoYoungHorseId, which
// catches both.
constexpr uint32_t kNoYearling = 2401;
constexpr uint32_t kNoYoungHorseId = 2400;
constexpr uint32_t kOfferYoungSlot = 5;
constexpr uint32_t kChanceStallionSlot = 3;
constexpr uint32_t kRanchTopic = 10;
constexpr uint32_t kStoryFlagRescued = 17;

constexpr uint32_t kFoalQuery = 0x04000000u;
constexpr uint32_t kYearlingQuery = 0x02000000u;
constexpr uint32_t kHomeFoalPoolQuery = 0x84000000u;
constexpr uint32_t kAwayYearlingPoolQuery = 0x62000000u;
constexpr uint32_t kStrikingWinnersQuery = 0x4000u;
constexpr uint32_t kChampionsQuery = 0x10000u;
constexpr uint32_t kHomeGradedWinnersQuery = 0xB0004000u;
constexpr uint32_t kNeighbourRanchQuery = 0xA0008000u;
constexpr uint32_t kYoungInfoWord = 1031;
constexpr uint32_t kStallionInfoWord = 7;
constexpr uint32_t kNoMate = 2310;

constexpr int kKnockSound = 22;
constexpr int kDoorSound = 23;
constexpr int kFanfareSound = 24;
constexpr int32_t kOfferPicture = 9;
constexpr int32_t kPhotoPicture = 7;

constexpr uint32_t kTitleSeries = 4;
constexpr uint32_t kRescueFunds = 100000;
constexpr uint32_t kGiftFunds = 500000;
constexpr uint32_t kUncleShare = 100000;
constexpr uint32_t kTourismIncome = 2000;

// The report names by work kind 1-12, and the stage names by stage field A-J.
const char* const kWorkNames[12] = {"基本施設", "基本施設", "基本施設",     "坂路施設", "トラックコース", "幼駒育成施設",
                                     "種牡馬繋養施設", "休養馬繋養施設", "観光施設", "獣医施設", "温泉施設", "牧草"};
// Indexed by the field number of RanchStage, not by work kind, so the two name tables are not
// interchangeable: 坂路施設 is entry 2 here but entry 3 of kWorkNames, where the first three work
// kinds share one name.
const char* const kStageNames[10] = {"基本施設",       "牧草",           "坂路施設", "トラックコース", "幼駒育成施設",
                                     "種牡馬繋養施設", "休養馬繋養施設", "観光施設", "獣医施設",       "温泉施設"};
constexpr uint32_t kOtherWorkKind = 12;
constexpr uint32_t kStageFields = 10;

// The lists the queries fill; each query writes its end marker after the ids.
uint16_t g_LateYoung[kNoYoungHorseId + 1];
// These lists are scratch space shared by the events below. A new query into the same list
// overwrites the old ids, so a result must be used, or its chosen id put into an event slot,
// before the next query.
uint16_t g_LateHorses[kRacehorseCount + 1];
uint16_t g_LateRanches[kRanchCount + 1];
uint16_t g_LateStallions[kStallionNone + 1];

// ---- Small helpers ---------------------------------------------------------------------------------

uint32_t HomeManager() { return GetRanchPerson(kHomeRanch); }
uint32_t HomeManagerSpeaker() { return RanchPersonSpeaker(HomeManager()); }

bool LateHappened(uint32_t slot) { return EventManager::IsHappened(kEventWeekly, slot); }
bool RanchTopicFree() { return EventManager::IsTopicUsed(kRanchTopic) == 0; }
// Both ends count: MonthIn(9, 11) holds for 9, 10 and 11. The range cannot run over the turn of
// the year, because with first greater than last the test fails for every month.
bool MonthIn(uint32_t first, uint32_t last) {
    const uint32_t m = GetCalendarMonth();
    return m >= first && m <= last;
}

// A tune that is already playing is left alone, so scenes that share a tune do not start it again
// from the beginning.
void SceneMusic(int tune) {
    if (GetPlayingMusic() != tune) PlayMusic(tune);
}
// The hook may be unset, so it is tested before the call. Call this after the funds have changed,
// so that the panel has the new sum to show.
void RepaintStatus() {
    if (g_EventHooks.refreshStatusPanel) g_EventHooks.refreshStatusPanel();
}

// One line of a scene: its speaker and message.
struct SceneLine {
    uint32_t speaker;
    uint32_t message;
};

// The visits' common form: the opening sound, the music, the talk opened with the first speaker,
// the lines, the closing sound and the secretary's last line.
void VisitScene(bool openingSound, int tune, uint32_t opener, std::initializer_list<SceneLine> lines,
                uint32_t closing) {
    // WeeklyEventAction078 is the one visit that passes false here; its talk is opened by the
    // secretary and not by the visitor.
    if (openingSound) PlaySoundEffect(kSceneStartSound, 1);
    SceneMusic(tune);
    Dialogue& d = GetDialogue();
    d.Open(opener);
    // The lines are spoken inside this call, so any message subject or register they need must be
    // set beforehand, as WeeklyEventAction074 does with the foal and WeeklyEventAction082 with the
    // facility stage.
    for (const SceneLine& line : lines) d.Say(line.speaker, line.message);
    PlaySoundEffect(kSceneEndSound, 1);
    d.Say(CurrentSecretarySpeaker(), closing);
    d.Close();
}

// The manager's short talk of the chance events.
void ManagerScene(uint32_t message) {
    // The talk is opened and closed within the call, so it must not be used while another talk is
    // open. The chance events use it in pairs, with the young horse's window shown between the two
    // talks.
    Dialogue& d = GetDialogue();
    d.Open(HomeManagerSpeaker());
    d.Say(HomeManagerSpeaker(), message);
    d.Close();
}

void ShowYoungHorseWindow(uint32_t young) {
    InfoRequest info;
    info.kind = InfoWindow::YoungHorse;
    info.id = young;
    info.flags = kYoungInfoWord;
    info.variant = 1;
    GetDialogue().Browse(info);
}

// The fastest young horse of a list, the first among equals; `none` when every speed is 0.
uint32_t FastestYoung(const uint16_t* list, uint32_t n, uint32_t none) {
    uint32_t best = none, bestSpeed = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t s = GetYoungHorseSpeed(list[i]);
        if (s > bestSpeed) {
            best = list[i];
            bestSpeed = s;
        }
    }
    return best;
}

// ---- The special persons --------------------------------------------------------------------------

uint32_t IsHomeBred(uint32_t young) { return GetYoungHorseRanch(young) == kHomeRanch ? 1 : 0; }

// The foals kept at the player's ranch that were bred there.
uint32_t FindHomeBredFoals() { return FindYoungHorsesOfRanch(kFoalQuery, IsHomeBred, g_LateYoung, kHomeRanch); }

// Query callback that keeps a horse with a marking score of 8 or more. It does not look at the
// horse's wins; that part is left to the query flags passed along with it.
uint32_t IsStrikingGradedHorse(uint32_t horse) { return GetHorseMarkingScore(horse) > 7 ? 1 : 0; }


// The fastest grade-one winner of the player resting at his ranch for a plain rest with at least
// `weeks` rest weeks left, into the subject.
bool FindRestingChampion(uint32_t weeks) {
    const uint32_t n = FindPlayerHorses(kChampionsQuery, nullptr, g_LateHorses);
    uint32_t best = kRacehorseNone, bestSpeed = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t h = g_LateHorses[i];
        // The three tests belong together: the horse must be kept at the home ranch, its rest
        // reason must be 1, and enough rest weeks must remain. Failing one of them rules the horse
        // out.
        if (GetHorseKeptRanch(h) != kHomeRanch || GetHorseRestReason(h) != 1 || GetHorseRestWeeks(h) < weeks) continue;
        // The first suitable horse is taken whatever its speed, even 0. After that only a strictly
        // faster one replaces it, so among equals the first in list order stays.
        if (best == kRacehorseNone || GetHorseSpeed(h) > bestSpeed) {
            best = h;
            bestSpeed = GetHorseSpeed(h);
        }
    }
    if (best == kRacehorseNone) return false;
    // The slot is written only on success; after a failed search it still holds whatever was there
    // before, so the return value has to be checked first.
    EventManager::slot[0] = Id16(best);
    return true;
}

// ---- The yearly offer ------------------------------------------------------------------------------

bool IsPersonFree(uint32_t person) {
    // Two things are asked: an affinity of at least 50, and that the person is not already the
    // partner. The partner's id is compared only when the partner slot is filled, since an empty
    // slot names nobody.
    if (GetSpecialPersonAffinity(person) < 50) return false;
    return IsOwnerSlotEmpty(kOwnerPartner) || GetPartnerPersonId() != person;
}

// Tells whether the offer of a variant is possible for this young horse. Variants 0-5 belong to
// special persons and 6-8 to owners 23, 13 and 7. The persons and owners here must stay in the
// same order as the entries of kOfferScenes, or the wrong one would speak.
bool OfferHolds(uint32_t variant, uint32_t h) {
    switch (variant) {
        case 0: return IsPersonFree(2) && GetYoungHorseRanch(h) == kHomeRanch;
        case 1: {
            // Both limits count, so distances of 1400 and 1800 still qualify.
            const uint32_t distance = GetYoungHorseDistance(h);
            return IsPersonFree(5) && distance >= 1400 && distance <= 1800;
        }
        case 2: return IsPersonFree(4) && GetYoungHorseValue(h) <= 2500;
        case 3: return IsPersonFree(1) && GetYoungHorseMarkingScore(h) >= 8;
        case 4: return IsPersonFree(0) && GetYoungHorseValue(h) >= kManPerOku;
        case 5: return IsPersonFree(3) && (GetYoungHorseHealth2(h) == 0 || GetYoungHorseRunnerCodeA(h) == 2);
        case 6: return GetOwnerRating(23) >= 20 && IsYoungHorseDarkCoat(h) && GetYoungHorseSex(h) == 0;
        case 7: return GetOwnerRating(13) >= 20 && IsYoungHorseGreyOrWhite(h) && GetYoungHorseSex(h) == 1;
        case 8: return GetOwnerRating(7) >= 20 && IsYoungHorseChestnut(h) && GetYoungHorseTemper2(h) >= 2;
        default: return false;
    }
}

// A variant's scene: who makes the offer, the music, its first message and, per message in turn,
// who says it ('s' the secretary, 'S' the one offering).
struct OfferScene {
    bool owner;
    uint32_t who;
    int tune;
    uint32_t first;
    // The length of this string also sets the number of messages, as each letter uses up one
    // message number.
    const char* speakers;
};
// The message numbers of the scenes follow on without gaps. Variant 0 has five letters and uses
// 45245-45249, and variant 1 starts at 45250; variant 7 has six and uses 45280-45285. A letter
// added to a string would make that scene run into the messages of the next one.
constexpr OfferScene kOfferScenes[9] = {
    {false, 2, 6, 45245, "sSSSs"}, {false, 5, 6, 45250, "sSSSs"}, {false, 4, 6, 45255, "sSSSs"},
    {false, 1, 7, 45260, "sSSSs"}, {false, 0, 7, 45265, "sSSSs"}, {false, 3, 7, 45270, "sSSSs"},
    {true, 23, 8, 45275, "sSSSs"}, {true, 13, 6, 45280, "sSsSSs"}, {true, 7, 7, 45286, "sSSSSs"},
};

// The variant indexes the scene table without a check, so it must be 0-8; RunWeeklyEvent084Variant
// tests this for its callers.
int PlayOffer(uint32_t variant, uint32_t young) {
    const OfferScene& scene = kOfferScenes[variant];
    const uint32_t offerer = scene.owner ? OwnerSpeaker(scene.who) : SpecialSpeaker(scene.who);
    SetMsgYoungHorse(Id16(young), 0);
    ShowBaseWindow();
    // The picture is drawn before the talk opens and the base window is hidden only after the talk
    // has closed, so the picture stays behind all of the lines.
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], kOfferPicture, 0, 0, 0, g_MainWindow);
    SceneMusic(scene.tune);
    Dialogue& d = GetDialogue();
    d.Open(CurrentSecretarySpeaker());
    uint32_t message = scene.first;
    // Message numbers count up from scene.first. For variant 7, "sSsSSs", the secretary says
    // 45280, 45282 and 45285, and the owner says 45281, 45283 and 45284.
    for (const char* s = scene.speakers; *s != '\0'; ++s) d.Say(*s == 'S' ? offerer : CurrentSecretarySpeaker(), message++);
    d.Close();
    HideBaseWindow();
    return 1;
}

// ---- The sale-pool lists ---------------------------------------------------------------------------

// The young horses of the query held by the sale pool, by value, highest first; equal values keep
// their ascending ids.
void BuildSalePoolList(uint32_t flags) {
    EventManager::ClearWorkData();
    const uint32_t n = FindYoungHorses(flags, nullptr, g_LateYoung);
    uint32_t count = 0;
    // The loop ends when the event list is full, which happens before the sort. With more matching
    // horses than places, the ones found first are kept, whatever their value.
    for (uint32_t i = 0; i < n && count < kEventYoungHorseListSize; ++i) {
        const uint32_t young = g_LateYoung[i];
        if (!IsOwnerId58(GetYoungHorseOwner(young))) continue;
        EventManager::youngHorseList[count] = Id16(young);
        EventManager::youngHorseKey[count] = GetYoungHorseValue(young);
        ++count;
    }
    EventManager::youngHorseCount = static_cast<int>(count);
    // Keys and ids are sorted together, so youngHorseKey[i] remains the value of youngHorseList[i]
    // afterwards. With fewer than two entries the order cannot change.
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(EventManager::youngHorseKey, EventManager::youngHorseList, nullptr,
                                                  static_cast<int32_t>(count), 0, CompareKeys, 1);
}

// ---- The series bonus ------------------------------------------------------------------------------

void PaySeriesBonus(uint32_t standing) {
    // The standing counts from 0, so the winner is 0. The callers pay only standings 0-4, the
    // first five places.
    const uint32_t bonus = SeriesBonus(standing);
    AddMonthIncome5(bonus);
    AddPlayerFunds(bonus);
    RepaintStatus();
}

// Records the win in the chronicle and raises the title count, but pays nothing. The caller adds
// PaySeriesBonus(0) itself, both in the shown scene and under auto advance.
void CrownSeriesWinner(uint32_t horse) {
    LogChronicle34013(GetHorseName(horse, 0));
    IncTitleCount(kTitleSeries);
}

// ---- The facility report ---------------------------------------------------------------------------

uint32_t RanchStage(uint32_t ranch, uint32_t field) {
    if (field == 0) return GetRanchFacilityA(ranch);
    if (field == 1) return GetRanchFacilityB(ranch);
    // Fields 0 and 1 have getters of their own. The other eight are read by type, shifted by two:
    // field 2 is type 4 and field 9 is type 11.
    return GetRanchFacilityByType(ranch, field + 2);
}

// The neighbour with the lowest facility total above the player's (the last in list order among
// equal totals); 99 when none has built more.
uint32_t FindRivalRanch(uint32_t total) {
    const uint32_t found = FindRanches(kNeighbourRanchQuery, IsNeighbourFarm, g_LateRanches);
    // The list is narrowed in place. This works because n never runs ahead of i, so an entry is
    // overwritten only after it has been read.
    uint32_t n = 0;
    for (uint32_t i = 0; i < found; ++i)
        if (GetRanchFacilityTotal(g_LateRanches[i]) > total) g_LateRanches[n++] = g_LateRanches[i];
    if (n == 0) return kRanchCount;
    if (n >= 2) {
        // Without memory for the keys the list keeps its query order.
        SubHeapBuffer buffer(g_WorkHeap, n * 4);
        // If the keys cannot be allocated, the last ranch is still one with a higher total than
        // the player's, but it need not be the closest one.
        uint32_t* keys = buffer.As<uint32_t>();
        if (keys != nullptr) {
            for (uint32_t i = 0; i < n; ++i) keys[i] = GetRanchFacilityTotal(g_LateRanches[i]);
            MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys, g_LateRanches, nullptr, static_cast<int32_t>(n), 0,
                                                          CompareKeys, 1);
        }
    }
    // The sort puts the highest total first, so the closest rival stands last. With a player total
    // of 12 and neighbours at 13, 20, 9 and 15, the 9 is dropped, the rest become 20, 15, 13, and
    // the ranch with 13 is returned.
    return g_LateRanches[n - 1];
}

// Lets the manager of the closest rival ranch comment on the finished work. It speaks in the talk
// that WeeklyEventAction087 has opened and neither opens nor closes one, so it must run before
// that talk is closed. Without a rival, or without a suitable field, it says nothing.
void CompareWithRival(uint32_t kindIndex, uint32_t stageAfter) {
    const uint32_t rival = FindRivalRanch(GetRanchFacilityTotal(kHomeRanch));
    if (rival >= kRanchCount) return;
    uint32_t ahead[kStageFields];
    uint32_t count = 0;
    // Only fields in which the rival is exactly one stage ahead are collected. Against a home
    // stage of 2, a rival stage of 3 counts, while 4 does not.
    for (uint32_t j = 0; j < kStageFields; ++j)
        if (RanchStage(rival, j) == RanchStage(kHomeRanch, j) + 1) ahead[count++] = j;
    if (count == 0) return;
    // The return above guarantees a count of at least one, so the random index falls on a filled
    // entry.
    const uint32_t field = ahead[RandomBelow(static_cast<uint16_t>(count))];
    const uint32_t person = GetRanchPerson(rival);
    const uint32_t manager = RanchPersonSpeaker(person);
    Dialogue& d = GetDialogue();
    PlaySoundEffect(kSceneStartSound, 1);
    SetMsgRegister(static_cast<int32_t>(stageAfter), 0);
    d.Say(manager, 49014, kWorkNames[kindIndex]);
    // Register 0 held the player's new stage for the first line and is now reused for the rival's
    // stage. The assignments must therefore stay between the two lines.
    SetMsgRegister(static_cast<int32_t>(RanchStage(rival, field)), 0);
    SetMsgRegister(static_cast<int32_t>(field), 1);
    d.Say(manager, 49016, kStageNames[field]);
    PlaySoundEffect(kSceneEndSound, 1);
    SetMsgRanch(Id16(rival), 0);
    SetMsgRanchPerson(Id16(person), 0);
    d.Say(CurrentSecretarySpeaker(), 49029);
}

// ---- The chance events -----------------------------------------------------------------------------

uint32_t FoalKeptSound(uint32_t young) {
    // WeeklyEventAction090 sets the second of these values to 1, so a foal it has struck no longer
    // passes this test while that value stands.
    return GetYoungHorseHealth2(young) == 0 && GetYoungHorseGuts2(young) == 0 ? 1 : 0;
}
// Keeps foals whose runner code A is still 0. WeeklyEventAction091 changes the code to 2, which
// takes the foal out of this test and also meets one of the two alternatives of offer variant 5.
uint32_t FoalOfPromise(uint32_t young) {
    return GetYoungHorseTemper2(young) == 3 && GetYoungHorseSpeed(young) >= 65 && GetYoungHorseRunnerCodeA(young) == 0
               ? 1
               : 0;
}
uint32_t TurnsWhite(uint32_t young) {
    // One grey or white parent is enough to rule the young horse out, so the change of coat comes
    // only to those with neither.
    if (IsStallionGreyOrWhite(GetYoungHorseSire(young)) || IsBroodmareGreyOrWhite(GetYoungHorseDam(young))) return 0;
    return GetYoungHorseCoatColour(young) == 6 && GetYoungHorseSpeed(young) >= 65 && GetYoungHorseTemper1(young) <= 1
               ? 1
               : 0;
}
// The first temper value must be exactly 1. WeeklyEventAction093 sets it to 0, so the same young
// horse does not pass again while it stays there.
uint32_t SettlesDown(uint32_t young) {
    return GetYoungHorsePictureVariant1(young) == 0 && GetYoungHorseSpeed(young) >= 65 &&
                   GetYoungHorseTemper1(young) == 1 && GetYoungHorseTemper2(young) >= 2 && GetYoungHorseGuts1(young) >= 2
               ? 1
               : 0;
}
uint32_t IsShowStallion(uint32_t stallion) {
    return GetStallionStudYears(stallion) == 0 && GetStallionCountry(stallion) == 0 &&
                   GetStallionBigWins(stallion) >= 3 && GetStallionPopularity(stallion) >= 30
               ? 1
               : 0;
}
// Turns the bool of the shared check into the 0 or 1 that the query callbacks return.
uint32_t GradedWinnerOfLastWeek(uint32_t horse) { return WonGradedRaceLastWeek(horse) ? 1 : 0; }

// One of the noted young horses of the query that the test keeps, drawn at random; 2400 for none.
uint32_t DrawNotedYoung(uint32_t flags, FindCallback keep) {
    const uint32_t n = FindNotedYoungHorses(flags, keep, g_LateYoung);
    if (n == 0) return kNoYoungHorseId;
    // The draw gives each horse in the list the same chance; speed plays no part beyond what the
    // test has already asked for.
    return g_LateYoung[RandomBelow(static_cast<uint16_t>(n))];
}

void ChanceContext(uint32_t young) {
    SetMsgRanchPerson(Id16(HomeManager()), 0);
    SetMsgYoungHorse(Id16(young), 0);
}

// The young horse grows: form cap and strength up (capped at 100), the manager learns from it.
void ChanceGrowth(uint32_t young, uint32_t gain) {
    AddYoungHorseFormCap(young, gain);
    AddYoungHorseStrength(young, gain);
    AddRanchPersonExp1(HomeManager(), 5);
    AddRanchPersonExp4(HomeManager(), 5);
}

// One step up a 0-3 part (3 stays).
uint32_t StepUp(uint32_t part) { return part < 3 ? part + 1 : 3; }

}  // namespace

// ---- The shared picks -------------------------------------------------------------------------------

uint32_t PickBestNotedYearling() {
    const uint32_t n = FindNotedYoungHorses(kYearlingQuery, nullptr, g_LateYoung);
    // Starting at 69 with a strict comparison means that only speeds of 70 and up can win. Speeds
    // of 68, 70, 74 and 74 give the first 74; a list with 69 as its best gives 2401.
    uint32_t best = kNoYearling, bestSpeed = 69;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t s = GetYoungHorseSpeed(g_LateYoung[i]);
        if (s > bestSpeed) {
            best = g_LateYoung[i];
            bestSpeed = s;
        }
    }
    return best;
}

// Goes through the series races in table order and through each field by place, and stops at the
// first horse of the player. The result is his best placed runner in the earliest such race, not
// his best over the series. On 0 the output is left untouched.
int FindSeriesRunner(uint32_t* racehorse) {
    for (uint32_t i = 0; i < kSeriesRaceCount; ++i) {
        const uint16_t code = GetSeriesRaceCode(i);
        const uint32_t n = GetResultFieldSize(code, 0);
        for (uint32_t place = 0; place < n; ++place) {
            const uint32_t h = GetResultRunner(code, place, 0);
            // The range test comes first so that an entry without a horse is never passed to the
            // owner check.
            if (h < kRacehorseNone && IsPlayerHorse(h)) {
                *racehorse = h;
                return 1;
            }
        }
    }
    return 0;
}

int WeeklyEvent084Variant0(uint32_t young) { return PlayOffer(0, young); }
int WeeklyEvent084Variant1(uint32_t young) { return PlayOffer(1, young); }
int WeeklyEvent084Variant2(uint32_t young) { return PlayOffer(2, young); }
int WeeklyEvent084Variant3(uint32_t young) { return PlayOffer(3, young); }
int WeeklyEvent084Variant4(uint32_t young) { return PlayOffer(4, young); }
int WeeklyEvent084Variant5(uint32_t young) { return PlayOffer(5, young); }
int WeeklyEvent084Variant6(uint32_t young) { return PlayOffer(6, young); }
int WeeklyEvent084Variant7(uint32_t young) { return PlayOffer(7, young); }
int WeeklyEvent084Variant8(uint32_t young) { return PlayOffer(8, young); }

// Maps a variant number to its scene through the table. A number above 8 plays nothing and returns
// 0.
int RunWeeklyEvent084Variant(uint32_t variant, uint32_t young) {
    static int (*const kVariants[9])(uint32_t) = {
        WeeklyEvent084Variant0, WeeklyEvent084Variant1, WeeklyEvent084Variant2,
        WeeklyEvent084Variant3, WeeklyEvent084Variant4, WeeklyEvent084Variant5,
        WeeklyEvent084Variant6, WeeklyEvent084Variant7, WeeklyEvent084Variant8,
    };
    return variant < 9 ? kVariants[variant](young) : 0;
}

// ---- 64-69: the graded wins of owners 42-47 ------------------------------------------------------------

int WeeklyEventCond064() { return GroupGradedWinCondition(2); }
int WeeklyEventAction064() { return GroupGradedWinAction(2); }
int WeeklyEventCond065() { return GroupGradedWinCondition(3); }
int WeeklyEventAction065() { return GroupGradedWinAction(3); }
int WeeklyEventCond066() { return GroupGradedWinCondition(4); }
int WeeklyEventAction066() { return GroupGradedWinAction(4); }
int WeeklyEventCond067() { return GroupGradedWinCondition(5); }
int WeeklyEventAction067() { return GroupGradedWinAction(5); }
int WeeklyEventCond068() { return GroupGradedWinCondition(6); }
int WeeklyEventAction068() { return GroupGradedWinAction(6); }
int WeeklyEventCond069() { return GroupGradedWinCondition(7); }
int WeeklyEventAction069() { return GroupGradedWinAction(7); }

// ---- 70-71: the sale pool's foals and yearlings ----------------------------------------------------------

int WeeklyEventCond070() { return GetYear() > 0 && IsCalendarWeek(6, 2) ? 1 : 0; }

// There is no auto advance test here: the list is built in both modes. BuildSalePoolList clears
// the work data first, so the yearling list of event 71 later takes the place of this one.
int WeeklyEventAction070() {
    BuildSalePoolList(kHomeFoalPoolQuery);
    return 0;
}

int WeeklyEventCond071() { return GetYear() > 0 && IsCalendarWeek(11, 0) ? 1 : 0; }

int WeeklyEventAction071() {
    BuildSalePoolList(kAwayYearlingPoolQuery);
    return 0;
}

// ---- 72-76: special persons 2, 5 and 4 --------------------------------------------------------------------

int WeeklyEventCond072() { return IsCalendarWeek(7, 1) ? 1 : 0; }

int WeeklyEventAction072() {
    // Under auto advance the visit is skipped as a whole, so no affinity is gained either. The
    // other visits of the special persons begin with the same test.
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t p2 = SpecialSpeaker(2);
    VisitScene(true, 6, p2, {{p2, 45117}, {CurrentSecretarySpeaker(), 45118}, {p2, 45119}, {p2, 45120}}, 45121);
    AddSpecialPersonAffinity(2, 10);
    return 1;
}

// The calendar is tested first, so the foal query runs only in the one week that matters. Events
// 72, 73 and 74 form a chain, each waiting for the happened bit of the one before.
int WeeklyEventCond073() { return IsCalendarWeek(4, 3) && LateHappened(72) && FindHomeBredFoals() > 0 ? 1 : 0; }

int WeeklyEventAction073() {
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t p2 = SpecialSpeaker(2);
    VisitScene(true, 6, p2, {{p2, 45122}, {p2, 45123}, {p2, 45124}}, 45125);
    AddSpecialPersonAffinity(2, 10);
    return 1;
}

int WeeklyEventCond074() {
    if (!IsCalendarWeek(7, 1) || !LateHappened(73)) return 0;
    const uint32_t n = FindHomeBredFoals();
    if (n == 0) return 0;
    // FindHomeBredFoals has just left its n ids in g_LateYoung, and this line depends on them. No
    // other young horse query may come between the two calls.
    EventManager::slot[kOfferYoungSlot] = Id16(FastestYoung(g_LateYoung, n, kNoYearling));
    return 1;
}

int WeeklyEventAction074() {
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t p2 = SpecialSpeaker(2);
    const uint32_t p5 = SpecialSpeaker(5);
    SetMsgYoungHorse(EventManager::slot[kOfferYoungSlot], 0);
    VisitScene(true, 6, p2, {{p2, 45126}, {p2, 45127}, {p5, 45128}, {p2, 45129}, {p5, 45130}, {p2, 45131}}, 45132);
    AddSpecialPersonAffinity(2, 10);
    AddSpecialPersonAffinity(5, 5);
    return 1;
}

// This visit does not continue the chain of events 72-74. It waits for ranch visit event 3 and
// also needs a home facility total of at least 5 and a foal bred at the ranch.
int WeeklyEventCond075() {
    if (!IsCalendarWeek(4, 3) || !EventManager::IsHappened(kEventRanchVisit, 3)) return 0;
    return GetRanchFacilityTotal(kHomeRanch) >= 5 && FindHomeBredFoals() > 0 ? 1 : 0;
}

int WeeklyEventAction075() {
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t p2 = SpecialSpeaker(2);
    const uint32_t p5 = SpecialSpeaker(5);
    VisitScene(true, 6, p2, {{p2, 45137}, {p5, 45138}, {p5, 45139}, {p2, 45140}, {p5, 45141}}, 45142);
    AddSpecialPersonAffinity(2, 10);
    AddSpecialPersonAffinity(5, 10);
    return 1;
}

int WeeklyEventCond076() {
    return IsCalendarWeek(0, 3) && EventManager::IsHappened(kEventRanchVisit, 4) && GetRanchFacilityJ(kHomeRanch) >= 1 ? 1 : 0;
}

int WeeklyEventAction076() {
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t p4 = SpecialSpeaker(4);
    const uint32_t s = CurrentSecretarySpeaker();
    VisitScene(true, 6, p4, {{p4, 45167}, {s, 45168}, {p4, 45169}, {s, 45170}, {p4, 45171}}, 45172);
    AddSpecialPersonAffinity(4, 10);
    return 1;
}

// ---- 77-79: special person 1 ------------------------------------------------------------------------------

int WeeklyEventCond077() { return IsCalendarWeek(0, 2) && GetOwnerRankHistory(kPlayerOwner, 0) < 30 ? 1 : 0; }

int WeeklyEventAction077() {
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t p1 = SpecialSpeaker(1);
    const uint32_t s = CurrentSecretarySpeaker();
    VisitScene(true, 7, p1, {{p1, 45173}, {s, 45174}, {p1, 45175}, {s, 45176}, {p1, 45177}}, 45178);
    AddSpecialPersonAffinity(1, 10);
    return 1;
}

int WeeklyEventCond078() {
    if (!IsCalendarWeek(7, 3) || !LateHappened(77)) return 0;
    const uint32_t n = FindPlayerHorses(kStrikingWinnersQuery, IsStrikingGradedHorse, g_LateHorses);
    // The scene is held back only when there are striking winners and all of them are at pasture.
    // With three winners of which two are at pasture it takes place, as it does with no winner at
    // all.
    if (n == 0) return 1;
    for (uint32_t i = 0; i < n; ++i)
        if (!IsHorseAtPasture(g_LateHorses[i])) return 1;
    return 0;
}

int WeeklyEventAction078() {
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t p1 = SpecialSpeaker(1);
    const uint32_t s = CurrentSecretarySpeaker();
    VisitScene(false, 7, s, {{s, 45179}, {p1, 45180}, {s, 45181}, {p1, 45182}, {p1, 45183}}, 45184);
    AddSpecialPersonAffinity(1, 10);
    return 1;
}

int WeeklyEventCond079() { return IsCalendarWeek(0, 2) && EventManager::IsHappened(kEventAfterRace, 6) ? 1 : 0; }

int WeeklyEventAction079() {
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t p0 = SpecialSpeaker(0);
    const uint32_t p1 = SpecialSpeaker(1);
    const uint32_t s = CurrentSecretarySpeaker();
    VisitScene(true, 7, p1,
               {{p1, 45190}, {s, 45191}, {p1, 45192}, {p1, 45193}, {s, 45194}, {p0, 45195}, {s, 45196}, {p1, 45197},
                {p0, 45198}, {p1, 45199}},
               45200);
    AddSpecialPersonAffinity(1, 20);
    AddSpecialPersonAffinity(0, 10);
    return 1;
}

// ---- 80-81: special person 0 ------------------------------------------------------------------------------

int WeeklyEventCond080() {
    // The champion search comes last because it writes the subject into slot 0, where the action
    // reads it.
    if (!IsCalendarWeek(6, 1) || !EventManager::IsHappened(kEventAfterRace, 7)) return 0;
    return FindRestingChampion(2) ? 1 : 0;
}

int WeeklyEventAction080() {
    if (IsAutoAdvanceOn()) return 0;
    SetMsgRacehorse(EventManager::slot[0], 0);
    PlaySoundEffect(kKnockSound, 1);
    // Leaves half a second, 500 ticks of one millisecond, between the knock and the door so that
    // they are heard as two sounds.
    WaitUntilTick(GetTickCount() + 500);
    PlaySoundEffect(kDoorSound, 1);
    SceneMusic(7);
    Dialogue& d = GetDialogue();
    const uint32_t s = CurrentSecretarySpeaker();
    d.Open(s);
    d.Say(s, 45207);
    d.Say(s, 45208);
    PlaySoundEffect(kFanfareSound, 1);
    d.Say(s, 45209);
    d.Say(s, 45210);
    d.Close();
    // Person 0 gains the affinity although only the secretary speaks in this scene.
    AddSpecialPersonAffinity(0, 10);
    return 1;
}

int WeeklyEventCond081() {
    if (!IsCalendarWeek(6, 2) || !LateHappened(80)) return 0;
    // One rest week is enough here, where event 80 asked for two, so a champion that has rested a
    // week since then can still qualify. The search is made afresh, so the subject may be a
    // different horse.
    return FindRestingChampion(1) ? 1 : 0;
}

int WeeklyEventAction081() {
    if (IsAutoAdvanceOn()) return 0;
    SetMsgRacehorse(EventManager::slot[0], 0);
    PlaySoundEffect(kSceneStartSound, 1);
    SceneMusic(7);
    Dialogue& d = GetDialogue();
    const uint32_t p0 = SpecialSpeaker(0);
    const uint32_t s = CurrentSecretarySpeaker();
    d.Open(p0);
    d.Say(p0, 45211);
    // The photograph is asked for until the player agrees.
    bool yes = d.Ask(p0, 45212);
    while (!yes) yes = d.Ask(s, 45213);
    d.Say(p0, 45214);
    // The talk is closed before the photograph is drawn and opened again over it, then closed once
    // more before the picture is hidden. The final lines are spoken without the picture.
    d.Close();
    ShowBaseWindow();
    DrawPictureByKey(g_KeyedArchives[kSceneArchive], kPhotoPicture, 0, 0, 0, g_MainWindow);
    d.Open(p0);
    d.Say(p0, 45215);
    d.Close();
    HideBaseWindow();
    d.Open(p0);
    d.Say(p0, 45216);
    d.Say(p0, 45217);
    PlaySoundEffect(kSceneEndSound, 1);
    d.Say(s, 45218);
    d.Close();
    AddSpecialPersonAffinity(0, 20);
    return 1;
}

// ---- 82-83: special person 3 ------------------------------------------------------------------------------

int WeeklyEventCond082() {
    return IsCalendarWeek(2, 3) && EventManager::IsHappened(kEventRanchVisit, 6) && GetRanchFacilityI(kHomeRanch) >= 1 ? 1 : 0;
}

int WeeklyEventAction082() {
    const uint32_t vet = GetRanchFacilityI(kHomeRanch);
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t p3 = SpecialSpeaker(3);
    SetMsgRegister(static_cast<int32_t>(vet), 0);
    VisitScene(true, 7, p3, {{p3, 45232}, {CurrentSecretarySpeaker(), 45233}, {p3, 45234}, {p3, 45235}, {p3, 45236}, {p3, 45237}},
               45238);
    AddSpecialPersonAffinity(3, 10);
    return 1;
}

int WeeklyEventCond083() { return IsCalendarWeek(1, 2) && LateHappened(82) && GetRanchFacilityI(kHomeRanch) == 2 ? 1 : 0; }

int WeeklyEventAction083() {
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t p3 = SpecialSpeaker(3);
    VisitScene(true, 7, p3, {{p3, 45239}, {CurrentSecretarySpeaker(), 45240}, {p3, 45241}, {p3, 45242}, {p3, 45243}}, 45244);
    AddSpecialPersonAffinity(3, 20);
    return 1;
}

// ---- 84-85: the yearly young-horse offer ------------------------------------------------------------------

int WeeklyEventCond084() {
    const uint32_t month = GetCalendarMonth();
    if ((month != 5 && month != 7 && month != 8) || GetCalendarWeek() != 2) return 0;
    const uint32_t h = PickBestNotedYearling();
    if (h >= kNoYoungHorseId) return 0;
    // The speed itself is the percentage. As PickBestNotedYearling returns only speeds from 70 up,
    // a yearling of speed 70 brings an offer in 70 of 100 cases.
    if (!ChancePercent(GetYoungHorseSpeed(h))) return 0;
    // This only establishes that some offer is possible. The variant is not handed on; the action
    // tests them again and makes its own choice.
    for (uint32_t v = 0; v < 9; ++v) {
        if (OfferHolds(v, h)) {
            EventManager::slot[kOfferYoungSlot] = Id16(h);
            return 1;
        }
    }
    return 0;
}

int WeeklyEventAction084() {
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t h = EventManager::slot[kOfferYoungSlot];
    uint32_t holding[6];
    uint32_t count = 0;
    for (uint32_t v = 0; v < 6; ++v)
        if (OfferHolds(v, h)) holding[count++] = v;
    // Special persons come before owners. If variants 1, 3 and 7 hold, one of 1 and 3 is drawn at
    // random and 7 is not reached. Only when none of 0-5 holds are the owners tried, in fixed
    // order and without a draw.
    if (count > 0) return RunWeeklyEvent084Variant(holding[RandomBelow(static_cast<uint16_t>(count))], h);
    for (uint32_t v = 6; v < 9; ++v)
        if (OfferHolds(v, h)) return RunWeeklyEvent084Variant(v, h);
    return 0;
}

int WeeklyEventCond085() { return IsCalendarWeek(11, 3) ? 1 : 0; }

int WeeklyEventAction085() {
    // Clearing the happened bit of event 84 is what lets the offer come again in the next year. It
    // is done under auto advance too, since there is no test for it here.
    EventManager::SetHappened(kEventWeekly, 84, 0);
    return 0;
}

// ---- 86: the international series bonus ---------------------------------------------------------------

int WeeklyEventCond086() {
    if (!IsCalendarWeek(11, 2)) return 0;
    uint32_t h = kRacehorseNone;
    if (!FindSeriesRunner(&h)) return 0;
    // This horse is only the fallback subject. The action uses it when no horse of the player
    // appears in the standings.
    EventManager::slot[0] = Id16(h);
    return 1;
}

int WeeklyEventAction086() {
    uint16_t standings[kSeriesRaceCount * 6 + 1];
    uint32_t points[kSeriesRaceCount * 6 + 1];
    const uint32_t n = BuildSeriesStandings(standings, points);
    // The standings begin with the leader, so the first horse of the player found here is his best
    // placed one. If k reaches n, he has none in the list.
    uint32_t k = 0;
    while (k < n && !IsPlayerHorse(standings[k])) ++k;
    // Only a horse of the player in the standings earns a bonus; none there pays nothing.
    const bool placed = k < n;
    const uint32_t horse = placed ? standings[k] : EventManager::slot[0];
    const uint32_t leader = n > 0 ? standings[0] : kRacehorseNone;
    // Unlike the visits, this event still takes effect under auto advance: the title is counted
    // and the bonus is paid, and only the talk is left out.
    if (IsAutoAdvanceOn()) {
        if (placed && k == 0) CrownSeriesWinner(horse);
        if (placed && k < 5) PaySeriesBonus(k);
        return 0;
    }
    Dialogue& d = GetDialogue();
    const uint32_t s = CurrentSecretarySpeaker();
    if (placed && k == 0) {
        SceneMusic(7);
        SetMsgRacehorse(Id16(horse), 0);
        SetMsgRegister(static_cast<int32_t>(SeriesBonus(0)), 0);
        d.Open(s);
        d.Say(s, 46007);
        d.Close();
        CrownSeriesWinner(horse);
        PaySeriesBonus(0);
    } else if (placed && k < 5) {
        SceneMusic(7);
        SetMsgRacehorse(Id16(horse), 0);
        SetMsgRacehorse(Id16(leader), 1);
        // The index counts from 0 and the message from 1: with k = 2 the register says 3 and the
        // bonus is SeriesBonus(2).
        SetMsgRegister(static_cast<int32_t>(k + 1), 0);
        SetMsgRegister(static_cast<int32_t>(SeriesBonus(k)), 1);
        SetMsgTrainer(Id16(GetHorseTrainer(leader)), 0);
        d.Open(s);
        d.Say(s, 46008);
        d.Close();
        PaySeriesBonus(k);
    } else {
        // Reached when the player's best horse is sixth or lower, or when none of his horses is in
        // the standings. No bonus is paid in either case.
        SetMsgRacehorse(Id16(leader), 0);
        SetMsgRacehorse(Id16(horse), 1);
        // With empty standings there is no leader, so no trainer may be looked up for one.
        if (leader < kRacehorseNone) SetMsgTrainer(Id16(GetHorseTrainer(leader)), 0);
        d.Open(s);
        d.Say(s, 46009);
        d.Close();
    }
    return 0;
}

// ---- 87: the facility report ---------------------------------------------------------------------------

int WeeklyEventCond087() { return GetFacilityWorkFlag() != 0 ? 1 : 0; }

int WeeklyEventAction087() {
    if (IsAutoAdvanceOn()) {
        // The flag has to be cleared even without a report, because it is all that the condition
        // tests; left set, the event would come up again.
        SetFacilityWorkFlag(0);
        return 0;
    }
    // A record of a save with a kind outside 1-12 reads as the last kind.
    uint32_t kind = GetFacilityWorkKind();
    if (kind < 1 || kind > kOtherWorkKind) kind = kOtherWorkKind;
    const uint32_t kindIndex = kind - 1;
    const uint32_t stageBefore = GetFacilityWorkField2();
    const uint32_t stageAfter = GetFacilityWorkField3();
    const uint32_t upgradeBefore = GetFacilityWorkField4();
    const uint32_t upgradeAfter = GetFacilityWorkField5();
    const char* name = kWorkNames[kindIndex];
    SceneMusic(7);
    Dialogue& d = GetDialogue();
    const uint32_t s = CurrentSecretarySpeaker();
    d.Open(s);
    // Equal values before and after, for both stage and upgrade, mean that the work raised
    // nothing. Such work gets its own message and no comparison with a rival.
    const bool repaint = stageBefore == stageAfter && upgradeBefore == upgradeAfter;
    if (kind == kOtherWorkKind) {
        d.Say(s, 49000);
    } else if (repaint) {
        d.Say(s, 49001, name);
    } else {
        d.Say(s, 49002, name);
        // An upgrade value of 0 marks stage work, whose message needs the new stage and the kind
        // in the registers. For an upgrade the name alone is enough.
        if (upgradeAfter == 0) {
            SetMsgRegister(static_cast<int32_t>(stageAfter), 0);
            SetMsgRegister(static_cast<int32_t>(kindIndex), 1);
            d.Say(s, 49003, name);
        } else {
            d.Say(s, 49013, name);
        }
    }
    // Must stay before the Close below, because the rival's manager speaks in this same talk.
    if (upgradeAfter == 0 && !repaint) CompareWithRival(kindIndex, stageAfter);
    d.Close();
    SetFacilityWorkFlag(0);
    // The record is cleared last; the values needed for the talk were copied from it at the top.
    ClearFacilityWork();
    return 0;
}

// ---- 88-89: the uncle ------------------------------------------------------------------------------------

int WeeklyEventCond088() {
    return EventManager::IsHappened(kEventStoryFlags, kStoryFlagRescued) && GetPlayerFunds() >= kRescueFunds ? 1 : 0;
}

int WeeklyEventAction088() {
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t s = CurrentSecretarySpeaker();
    VisitScene(true, 6, kUncleSpeaker, {{kUncleSpeaker, 45292}, {s, 45293}, {kUncleSpeaker, 45294}, {kUncleSpeaker, 45295}},
               45296);
    return 1;
}

// The gift is asked for only with funds of 500000 or more, five times the sum that event 88 needs.
int WeeklyEventCond089() { return LateHappened(88) && GetPlayerFunds() >= kGiftFunds ? 1 : 0; }

int WeeklyEventAction089() {
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t s = CurrentSecretarySpeaker();
    PlaySoundEffect(kSceneStartSound, 1);
    SceneMusic(6);
    Dialogue& d = GetDialogue();
    d.Open(kUncleSpeaker);
    d.Say(kUncleSpeaker, 45297);
    d.Say(s, 45298);
    d.Say(kUncleSpeaker, 45299);
    // The change of tune in the middle of the talk is why this scene is written out and does not
    // go through VisitScene.
    SceneMusic(8);
    d.Say(kUncleSpeaker, 45300);
    d.Say(s, 45301);
    d.Say(kUncleSpeaker, 45302);
    d.Say(kUncleSpeaker, 45303);
    PlaySoundEffect(kSceneEndSound, 1);
    d.Say(s, 45304);
    d.Close();
    // The share is taken only after the scene has played, so under auto advance nothing is paid.
    // From the 500000 the condition requires, 400000 would remain.
    SubPlayerFunds(kUncleShare);
    return 1;
}

// ---- 90-95: chance events at the ranch (topic 10) ---------------------------------------------------------

int WeeklyEventCond090() {
    // The roll comes before the other tests, so it is made each time the condition is evaluated,
    // whatever the month. The remaining tests run only on the one hit in a thousand.
    if (!ChanceIn(1, 1000)) return 0;
    return MonthIn(9, 11) && RanchTopicFree() && GetRanchFacilityI(kHomeRanch) <= 1 ? 1 : 0;
}

int WeeklyEventAction090() {
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t h = DrawNotedYoung(kFoalQuery, FoalKeptSound);
    // The condition does not check that a suitable foal exists, so the draw can come back empty.
    // The event then ends without a scene and without marking the topic, which stays free for the
    // other chance events.
    if (h >= kNoYoungHorseId) return 0;
    SceneMusic(8);
    ChanceContext(h);
    ManagerScene(36058);
    ShowYoungHorseWindow(h);
    ManagerScene(36059);
    SetYoungHorseGuts2(h, 1);
    // The two losses are rolled separately and each is 0-5, so a foal may lose 5 of one and
    // nothing of the other.
    ReduceYoungHorseFormCap(h, RandomBelow(6));
    ReduceYoungHorseStrength(h, RandomBelow(6));
    AddRanchPersonExp1(HomeManager(), 5);
    AddRanchPersonExp4(HomeManager(), 5);
    EventManager::MarkTopicUsed(kRanchTopic);
    return 0;
}

int WeeklyEventCond091() {
    if (!ChanceIn(1, 1000)) return 0;
    return MonthIn(6, 8) && RanchTopicFree() && GetRanchFacilityI(kHomeRanch) <= 1 ? 1 : 0;
}

int WeeklyEventAction091() {
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t h = DrawNotedYoung(kFoalQuery, FoalOfPromise);
    if (h >= kNoYoungHorseId) return 0;
    SceneMusic(8);
    ChanceContext(h);
    ManagerScene(36060);
    ShowYoungHorseWindow(h);
    Dialogue& d = GetDialogue();
    // The talk is opened by hand here because the tune changes between the two lines, which
    // ManagerScene cannot do.
    d.Open(HomeManagerSpeaker());
    d.Say(HomeManagerSpeaker(), 36061);
    SceneMusic(6);
    d.Say(HomeManagerSpeaker(), 36062);
    d.Close();
    SetYoungHorseRunnerCodeA(h, 2);
    ChanceGrowth(h, 10);
    EventManager::MarkTopicUsed(kRanchTopic);
    return 0;
}

int WeeklyEventCond092() { return ChanceIn(1, 1000) && RanchTopicFree() ? 1 : 0; }

int WeeklyEventAction092() {
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t h = DrawNotedYoung(0, TurnsWhite);
    if (h >= kNoYoungHorseId) return 0;
    SceneMusic(6);
    // The coat is changed before the window is shown, so the player already sees the new colour
    // there. In events 90, 91 and 93 the values change only after the window.
    SetYoungHorseCoatColour(h, 7);
    ChanceContext(h);
    ManagerScene(36063);
    ShowYoungHorseWindow(h);
    Dialogue& d = GetDialogue();
    d.Open(HomeManagerSpeaker());
    d.Say(HomeManagerSpeaker(), 36064);
    d.Say(HomeManagerSpeaker(), 36065);
    d.Close();
    SetYoungHorseFlexibility2(h, StepUp(GetYoungHorseFlexibility2(h)));
    // In half of the cases this value drops by one step; at 0 it stays where it is.
    if (ChancePercent(50)) {
        const uint32_t guts = GetYoungHorseGuts1(h);
        if (guts > 0) SetYoungHorseGuts1(h, guts - 1);
    }
    ChanceGrowth(h, 5);
    EventManager::MarkTopicUsed(kRanchTopic);
    return 0;
}

int WeeklyEventCond093() {
    if (!ChanceIn(1, 1000)) return 0;
    if (!MonthIn(9, 11) || !RanchTopicFree()) return 0;
    // At least three young horses must be at the ranch. They are only counted here; the one
    // concerned is drawn in the action by a narrower test.
    return FindYoungHorsesOfRanch(0, nullptr, g_LateYoung, kHomeRanch) >= 3 ? 1 : 0;
}

int WeeklyEventAction093() {
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t h = DrawNotedYoung(kYearlingQuery, SettlesDown);
    if (h >= kNoYoungHorseId) return 0;
    SceneMusic(6);
    ChanceContext(h);
    ManagerScene(36066);
    ShowYoungHorseWindow(h);
    Dialogue& d = GetDialogue();
    d.Open(HomeManagerSpeaker());
    d.Say(HomeManagerSpeaker(), 36067);
    d.Say(HomeManagerSpeaker(), 36068);
    d.Close();
    // SettlesDown lets through only values of 2 and up, so a 2 becomes 3 and a higher value is
    // left alone.
    if (GetYoungHorseGuts1(h) == 2) SetYoungHorseGuts1(h, 3);
    SetYoungHorseTemper1(h, 0);
    SetYoungHorseGuts2(h, StepUp(GetYoungHorseGuts2(h)));
    ChanceGrowth(h, 5);
    EventManager::MarkTopicUsed(kRanchTopic);
    return 0;
}

int WeeklyEventCond094() {
    if (!RanchTopicFree()) return 0;
    const uint32_t young = FindYoungHorsesOfRanchNoFilter(0, g_LateYoung, kHomeRanch);
    if (young == 0) return 0;
    // The winners go into g_LateHorses while the young horses stay in g_LateYoung, so both lists
    // can be compared below. There is no chance roll in this event; a matching win is enough.
    const uint32_t winners = FindRacehorses(kHomeGradedWinnersQuery, GradedWinnerOfLastWeek, g_LateHorses);
    for (uint32_t i = 0; i < winners; ++i) {
        const uint32_t h = g_LateHorses[i];
        for (uint32_t j = 0; j < young; ++j) {
            const uint32_t y = g_LateYoung[j];
            // Sire and dam must both match, so only full siblings count. The first pair found is
            // used, in the order of the winners and then of the young horses.
            if (GetHorseSire(h) == GetYoungHorseSire(y) && GetHorseDam(h) == GetYoungHorseDam(y)) {
                EventManager::slot[0] = Id16(h);
                EventManager::slot[kOfferYoungSlot] = Id16(y);
                return 1;
            }
        }
    }
    return 0;
}

int WeeklyEventAction094() {
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t horse = EventManager::slot[0];
    const uint32_t y = EventManager::slot[kOfferYoungSlot];
    // The condition accepted only horses whose last race was last week's graded win, so the last
    // race is the one the manager talks about.
    const uint16_t race = GetRaceIndexFromCode(static_cast<uint16_t>(GetHorseLastRace(horse)));
    SetMsgRacehorse(Id16(horse), 0);
    SetMsgYoungHorse(Id16(y), 0);
    SetMsgRace(race, 0);
    SetMsgRanchPerson(Id16(HomeManager()), 0);
    ManagerScene(36071);
    SceneMusic(6);
    ShowYoungHorseWindow(y);
    const uint32_t sex = GetYoungHorseSex(y);
    ManagerScene(sex == 0 || sex == 2 ? 36072 : 36073);
    // A grade-one win brings 100 points, a grade-two win 50 and any other 25. The last value
    // covers the remaining graded races, as the condition lets no ungraded win through.
    const uint32_t points = IsGradeOneRace(race) ? 100 : IsGradeTwoRace(race) ? 50 : 25;
    AddOwnerReputationChecked(kPlayerOwner, points);
    const uint32_t popularity = GetYoungHorsePopularity(y) + 20;
    // The popularity is capped at 100: 70 becomes 90, while 85 would reach 105 and is stored as
    // 100.
    SetYoungHorsePopularity(y, popularity < 100 ? popularity : 100);
    EventManager::MarkTopicUsed(kRanchTopic);
    return 0;
}

int WeeklyEventCond095() {
    if (!IsCalendarWeek(3, 2) || !RanchTopicFree() || GetRanchFacilityH(kHomeRanch) < 1) return 0;
    const uint32_t n = QueryStallions(0, IsShowStallion, g_LateStallions, kHomeRanch);
    if (n == 0) return 0;
    // The stallion is drawn here and not in the action, so the condition holds only if there is
    // one to show, and the action needs no test for an empty draw.
    EventManager::slot[kChanceStallionSlot] = g_LateStallions[RandomBelow(static_cast<uint16_t>(n))];
    return 1;
}

int WeeklyEventAction095() {
    if (IsAutoAdvanceOn()) return 0;
    const uint32_t stallion = EventManager::slot[kChanceStallionSlot];
    SetMsgStallion(Id16(stallion), 0);
    SetMsgRanchPerson(Id16(HomeManager()), 0);
    ManagerScene(36075);
    SceneMusic(6);
    InfoRequest info;
    info.kind = InfoWindow::Stallion;
    info.id = stallion;
    info.flags = kStallionInfoWord;
    info.variant = 1;
    info.style = 0;
    info.mate = kNoMate;
    GetDialogue().Browse(info);
    ManagerScene(36076);
    AddStallionPopularity(stallion, 20);
    AddPlayerFunds(kTourismIncome);
    // Repainted after the income has been added, so that the panel shows the new funds.
    RepaintStatus();
    EventManager::MarkTopicUsed(kRanchTopic);
    return 0;
}
