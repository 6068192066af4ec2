// The event manager: the category tables and the operations that run them, the happened bits,
// topics, visit contexts and shared lists.
#include "events/event_manager.h"

#include <algorithm>

#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/stallion.h"
#include "database/entities/young_horse.h"
#include "framework/app.h"
#include "framework/merge_sort.h"
#include "events/command_events.h"
#include "events/owner_visit_events.h"
#include "events/race_day_events.h"
#include "events/visit_events.h"
#include "events/weekly_events.h"

namespace {

// The capacities fix where each category's bits start in the saved game, so they never change.
constexpr uint32_t kCapacity[kEventCategoryCount] = {12, 160, 95, 24, 8, 48, 8, 12, 12, 12, 32};
constexpr uint32_t kMaxCapacity = 160;
constexpr uint16_t kNoRanch = 98;
constexpr uint16_t kNoTrainer = 222;
constexpr uint16_t kNoOwner = 238;
// Racing horses among ids 0-2899 whose best graded win is a GI.
constexpr uint32_t kGradeOneWinnersQuery = kFindDetailedHome | (1u << 16);

struct CategoryTables {
    EventFunction conditions[kMaxCapacity] = {};
    EventFunction actions[kMaxCapacity] = {};
};

// The built-in tables: a list from slot 0, an empty condition ending it, empty entries up to the
// capacity.
CategoryTables MakeBuiltInTables(int category) {
    CategoryTables t;
    auto fill = [&t](const EventFunction* conditions, const EventFunction* actions, uint32_t count) {
        std::copy(conditions, conditions + count, t.conditions);
        std::copy(actions, actions + count, t.actions);
    };
    if (category == kEventWeekly) fill(kWeeklyEventConditions, kWeeklyEventActions, kWeeklyEventCount);
    if (category == kEventCommand) fill(kCommandEventConditions, kCommandEventActions, kCommandEventCount);
    if (category == kEventPreRace) fill(kPreRaceEventConditions, kPreRaceEventActions, kPreRaceEventCount);
    if (category == kEventRaceDayStart) fill(kRaceDayEventConditions, kRaceDayEventActions, kRaceDayEventCount);
    if (category == kEventAfterRace) fill(kAfterRaceEventConditions, kAfterRaceEventActions, kAfterRaceEventCount);
    if (category == kEventTrainerVisit)
        fill(kTrainerVisitEventConditions, kTrainerVisitEventActions, kTrainerVisitEventCount);
    if (category == kEventOwnerVisit) fill(kOwnerVisitEventConditions, kOwnerVisitEventActions, kOwnerVisitEventCount);
    if (category == kEventRanchVisit) fill(kRanchVisitEventConditions, kRanchVisitEventActions, kRanchVisitEventCount);
    return t;
}

CategoryTables g_Tables[kEventCategoryCount - 1] = {
    MakeBuiltInTables(0), MakeBuiltInTables(1), MakeBuiltInTables(2), MakeBuiltInTables(3), MakeBuiltInTables(4),
    MakeBuiltInTables(5), MakeBuiltInTables(6), MakeBuiltInTables(7), MakeBuiltInTables(8), MakeBuiltInTables(9),
};

bool IsCategory(int category) { return category >= 0 && category < kEventCategoryCount; }

EventFunction ConditionOf(int category, uint32_t slot) { return g_Tables[category].conditions[slot]; }
EventFunction ActionOf(int category, uint32_t slot) { return g_Tables[category].actions[slot]; }

uint32_t BitOf(int category, uint32_t slot) { return EventManager::firstBit[category] + slot; }

bool IsGreyOrWhite(uint32_t coat) { return coat >= 6 && coat <= 9; }

}  // namespace

int EventAlwaysTrue() { return 1; }

uint32_t GetEventCategoryCapacity(int category) { return IsCategory(category) ? kCapacity[category] : 0; }

void SetEventTables(int category, const EventFunction* conditions, const EventFunction* actions) {
    if (!IsCategory(category) || category == kEventStoryFlags) return;
    CategoryTables& t = g_Tables[category];
    t = MakeBuiltInTables(category);
    if (conditions == nullptr) return;
    for (uint32_t i = 0; i < kCapacity[category]; ++i) {
        t.conditions[i] = conditions[i];
        t.actions[i] = actions != nullptr ? actions[i] : nullptr;
    }
}

// ---- Contexts and bits ----------------------------------------------------------------------------------

void EventManager::Init() {
    firstBit[0] = 0;
    for (int c = 1; c < kEventCategoryCount; ++c)
        firstBit[c] = static_cast<uint16_t>(firstBit[c - 1] + kCapacity[c - 1]);
    ResetVisitContexts();
}

void EventManager::ResetVisitContexts() {
    visitRanch = kNoRanch;
    visitTrainer = kNoTrainer;
    visitOwner = kNoOwner;
}

void EventManager::SetRanchVisit(uint16_t ranch) {
    ResetVisitContexts();
    visitRanch = ranch;
}

void EventManager::SetTrainerVisit(uint16_t trainer) {
    ResetVisitContexts();
    visitTrainer = trainer;
}

void EventManager::SetOwnerVisit(uint16_t owner) {
    ResetVisitContexts();
    visitOwner = owner;
}

bool EventManager::IsSlotValid(int category, uint32_t slot) {
    if (!IsCategory(category) || slot >= kCapacity[category]) return false;
    return category == kEventStoryFlags || ConditionOf(category, slot) != nullptr;
}

void EventManager::SetHappened(int category, uint32_t slot, int value) {
    if (IsSlotValid(category, slot)) SetHappenedFlag(BitOf(category, slot), value ? 1 : 0);
}

bool EventManager::IsHappened(int category, uint32_t slot) {
    return IsSlotValid(category, slot) && ::IsHappened(BitOf(category, slot)) != 0;
}

// ---- Running the tables ------------------------------------------------------------------------------

int EventManager::Test(int category, uint32_t slot) {
    if (!IsSlotValid(category, slot) || category == kEventStoryFlags) return 0;
    if (::IsHappened(BitOf(category, slot)) != 0) return 0;
    return ConditionOf(category, slot)();
}

int32_t EventManager::FindFirst(int category, uint32_t start) {
    if (!IsSlotValid(category, start) || category == kEventStoryFlags) return -1;
    RaceFactsHold facts;
    // The scan always starts at the top: the slot order is the priority.
    int32_t found = -1;
    for (uint32_t s = 0; IsSlotValid(category, s) && found < 0; ++s)
        if (Test(category, s)) found = static_cast<int32_t>(s);
    if (g_EventOfferObserver != nullptr) g_EventOfferObserver(category, found);
    return found;
}

void EventManager::RunAction(int category, uint32_t slot) {
    if (!IsSlotValid(category, slot) || category == kEventStoryFlags) return;
    EventFunction action = ActionOf(category, slot);
    if (action == nullptr) return;
    int result = 0;
    {
        RaceFactsRelease fresh;   // an action may change the race it reads
        result = action();
    }
    if (g_EventActionObserver != nullptr) g_EventActionObserver(category, slot, result);
    if (result) SetHappened(category, slot, 1);
}

int EventManager::Try(int category, uint32_t slot) {
    if (!Test(category, slot)) return 0;
    RunAction(category, slot);
    return 1;
}

void EventManager::RunAll(int category, uint32_t start) {
    if (category == kEventStoryFlags) return;
    RaceFactsHold facts;
    for (uint32_t s = start; IsSlotValid(category, s); ++s) Try(category, s);
}

int EventManager::RunFirst(int category, uint32_t start) {
    const int32_t found = FindFirst(category, start);
    if (found < 0) return 0;
    RunAction(category, static_cast<uint32_t>(found));
    return 1;
}

// ---- Topics, work data, groups ---------------------------------------------------------------------------

int EventManager::IsTopicUsed(uint32_t topic) { return topic < kEventTopicCount ? topicUsed[topic] : 0; }

void EventManager::MarkTopicUsed(uint32_t topic) {
    if (topic < kEventTopicCount) topicUsed[topic] = 1;
}

void EventManager::ClearTopics() { std::fill(std::begin(topicUsed), std::end(topicUsed), 0); }

void EventManager::ClearWorkData() {
    std::fill(std::begin(youngHorseList), std::end(youngHorseList), 0);
    std::fill(std::begin(youngHorseKey), std::end(youngHorseKey), 0u);
    youngHorseCount = 0;
}

void EventManager::InitGroupLists() {
    for (uint32_t k = 0; k < kOwnerGroupCount; ++k) {
        groupCount[k] = 0;
        std::fill(std::begin(groupHorses[k]), std::end(groupHorses[k]), kGroupListEmpty);
    }
    static uint16_t found[kRacehorseCount + 1];
    for (uint32_t k = 0; k < kOwnerGroupCount; ++k) {
        const uint32_t owner = kFirstGroupOwner + k;
        if (IsOwnerSlotEmpty(owner)) continue;
        const uint32_t n = FindRacehorsesOfOwner(kFindDetailedHome, nullptr, found, owner);
        if (n == 0) continue;
        std::copy(found, found + std::min<uint32_t>(n, kGroupListSize), groupHorses[k]);
        groupCount[k] = static_cast<int>(n);
    }
}

void EventManager::SetRaceEventOwner(uint16_t owner) { slot[kRaceEventOwnerSlot] = owner; }
uint16_t EventManager::GetRaceEventOwner() { return slot[kRaceEventOwnerSlot]; }

void SetAfterRaceEventFlag(int on) { EventManager::afterRaceFirst = on ? -1 : 0; }
bool IsFirstAfterRaceEvent() { return EventManager::afterRaceFirst == -1; }

// ---- Shared conditions ------------------------------------------------------------------------------------

bool IsRacehorseGreyOrWhite(uint32_t horse) { return IsGreyOrWhite(GetHorseCoatColour(horse)); }
bool IsStallionGreyOrWhite(uint32_t stallion) { return IsGreyOrWhite(GetStallionCoatColour(stallion)); }
bool IsYoungHorseGreyOrWhite(uint32_t youngHorse) { return IsGreyOrWhite(GetYoungHorseCoatColour(youngHorse)); }
bool IsBroodmareGreyOrWhite(uint32_t broodmare) { return IsGreyOrWhite(GetBroodmareCoatColour(broodmare)); }

bool IsYoungHorseDarkCoat(uint32_t youngHorse) {
    const uint32_t coat = GetYoungHorseCoatColour(youngHorse);
    return coat == 1 || coat == 4 || coat == 5;
}

bool IsYoungHorseChestnut(uint32_t youngHorse) {
    const uint32_t coat = GetYoungHorseCoatColour(youngHorse);
    return coat == 2 || coat == 3;
}

int FindEventCandidates(uint32_t owner, int overseasOnly, uint16_t* out) {
    static uint16_t found[kRacehorseCount + 1];
    static uint16_t kept[kRacehorseCount];
    static uint32_t keys[kRacehorseCount];
    const uint32_t n = FindRacehorsesOfOwner(kGradeOneWinnersQuery, nullptr, found, owner);
    if (n == 0) return 0;
    // In the first week of a year last week's races are last season's.
    const uint32_t yearsAgo = GetWeekOfYear() == 0 ? 1 : 0;
    int32_t count = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t horse = found[i];
        const uint16_t code = static_cast<uint16_t>(GetHorseLastRace(horse));
        if (!IsRaceCodeValid(code) || !IsHorseRaceLastWeek(code, horse)) continue;
        if (overseasOnly && !IsOverseasRaceCode(code)) continue;
        const uint16_t race = GetRaceIndexFromCode(code);
        if (!IsGradeOneRace(race) || FindResultRunner(code, horse, yearsAgo) != 0) continue;
        kept[count] = static_cast<uint16_t>(horse);
        keys[count] = GetRaceSlotCodeOf(race);
        ++count;
    }
    if (count == 0) return 0;
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(keys, kept, nullptr, count, 1, CompareKeys, 1);
    if (out != nullptr) *out = kept[0];
    return 1;
}
