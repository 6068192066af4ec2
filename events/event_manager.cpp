// The event manager: the category tables and the operations that run them, the happened bits,
// topics, visit contexts and shared lists.
#include "events/event_manager.h"

#include <algorithm>
#include <iterator>

#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/racehorse.h"
#include "events/race_facts.h"

namespace {

// The capacities fix where each category's bits start in the saved game, so they never change.
constexpr uint32_t kCapacity[kEventCategoryCount] = {12, 160, 95, 24, 8, 48, 8, 12, 12, 12, 32};
// Equals the largest entry of kCapacity, so any slot below its category's capacity fits the fixed
// arrays. Raise it along with any capacity that would exceed it.
constexpr uint32_t kMaxCapacity = 160;
constexpr uint16_t kNoRanch = 98;
constexpr uint16_t kNoTrainer = 222;
constexpr uint16_t kNoOwner = 238;

// Both arrays start out null. A null condition makes a slot invalid, while a null action leaves it
// testable with nothing to run.
struct CategoryTables {
    EventFunction conditions[kMaxCapacity] = {};
    EventFunction actions[kMaxCapacity] = {};
};

EventTableSource g_TableSource = nullptr;

// The own tables: the source's list from slot 0, an empty condition ending it, empty entries up to
// the capacity.
CategoryTables MakeBuiltInTables(int category) {
    CategoryTables t;
    if (g_TableSource == nullptr) return t;
    const EventTableList list = g_TableSource(category);
    if (list.count == 0) return t;
    // The source's count must not exceed kMaxCapacity, the size of both destination arrays.
    std::copy(list.conditions, list.conditions + list.count, t.conditions);
    std::copy(list.actions, list.actions + list.count, t.actions);
    return t;
}

// One table fewer than there are categories: the story flags come last and have bits only. Code
// that indexes this array must rule that category out first.
CategoryTables g_Tables[kEventCategoryCount - 1] = {};

bool IsCategory(int category) { return category >= 0 && category < kEventCategoryCount; }

// Neither accessor checks its arguments; callers go through IsSlotValid and exclude the story
// flags before using the result.
EventFunction ConditionOf(int category, uint32_t slot) { return g_Tables[category].conditions[slot]; }
EventFunction ActionOf(int category, uint32_t slot) { return g_Tables[category].actions[slot]; }

// Needs the offsets computed by Init. Category 2 starts at 12 + 160 = 172, so its slot 5 is bit
// 177.
uint32_t BitOf(int category, uint32_t slot) { return EventManager::firstBit[category] + slot; }

}  // namespace

int EventAlwaysTrue() { return 1; }

uint32_t GetEventCategoryCapacity(int category) { return IsCategory(category) ? kCapacity[category] : 0; }

// Rebuilds the tables of all categories that have them, which also discards anything
// SetEventTables had put in place.
void SetEventTableSource(EventTableSource source) {
    g_TableSource = source;
    for (int c = 0; c < kEventCategoryCount - 1; ++c) g_Tables[c] = MakeBuiltInTables(c);
}

void SetEventTables(int category, const EventFunction* conditions, const EventFunction* actions) {
    if (!IsCategory(category) || category == kEventStoryFlags) return;
    CategoryTables& t = g_Tables[category];
    // The own tables are restored first, so a null condition list can simply stop here. When
    // conditions come without actions, the loop below clears the actions, and the slots can be
    // tested but run nothing.
    t = MakeBuiltInTables(category);
    if (conditions == nullptr) return;
    for (uint32_t i = 0; i < kCapacity[category]; ++i) {
        t.conditions[i] = conditions[i];
        t.actions[i] = actions != nullptr ? actions[i] : nullptr;
    }
}

// ---- Contexts and bits ----------------------------------------------------------------------------------

void EventManager::Init() {
    // The offsets are a running sum of the capacities: 0, 12, 172, 267 and so on, up to 391 for
    // the story flags. Changing one capacity would shift the bits of the categories after it.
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

// The setters clear all three contexts before filling their own, so at most one visit is current
// at a time.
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
    // The story flags are accepted before ConditionOf is reached, because they have no table to
    // look in.
    return category == kEventStoryFlags || ConditionOf(category, slot) != nullptr;
}

void EventManager::SetHappened(int category, uint32_t slot, int value) {
    if (IsSlotValid(category, slot)) SetHappenedFlag(BitOf(category, slot), value ? 1 : 0);
}

bool EventManager::IsHappened(int category, uint32_t slot) {
    // The leading :: picks the free function that reads the bit; without it the name would mean
    // this member.
    return IsSlotValid(category, slot) && ::IsHappened(BitOf(category, slot)) != 0;
}

// ---- Running the tables ------------------------------------------------------------------------------

int EventManager::Test(int category, uint32_t slot) {
    if (!IsSlotValid(category, slot) || category == kEventStoryFlags) return 0;
    // A slot that has already happened is turned away before its condition is called, so any side
    // effect of that condition, such as filling slot[0], doesn't occur.
    if (::IsHappened(BitOf(category, slot)) != 0) return 0;
    return ConditionOf(category, slot)();
}

int32_t EventManager::FindFirst(int category, uint32_t start) {
    // The start is only checked for validity. With start 3 and slot 0 eligible, the answer is
    // still 0.
    if (!IsSlotValid(category, start) || category == kEventStoryFlags) return -1;
    RaceFactsHold facts;
    // The scan always starts at the top: the slot order is the priority.
    int32_t found = -1;
    // The first slot without a condition ends the scan, so a gap in a table would hide the slots
    // behind it.
    for (uint32_t s = 0; IsSlotValid(category, s) && found < 0; ++s)
        if (Test(category, s)) found = static_cast<int32_t>(s);
    if (g_EventOfferObserver != nullptr) g_EventOfferObserver(category, found);
    return found;
}

// The action's result decides the bit: on 0 the slot stays open and can be offered again later.
void EventManager::RunAction(int category, uint32_t slot) {
    if (!IsSlotValid(category, slot) || category == kEventStoryFlags) return;
    EventFunction action = ActionOf(category, slot);
    if (action == nullptr) return;
    int result = 0;
    {
        // Lives only for the inner block, so its scope is over before the observer is called.
        RaceFactsRelease fresh;   // an action may change the race it reads
        result = action();
    }
    // Called before the bit is set, so an observer still sees the slot as it stood before this run
    // was recorded.
    if (g_EventActionObserver != nullptr) g_EventActionObserver(category, slot, result);
    if (result) SetHappened(category, slot, 1);
}

// The answer tells whether the slot was eligible, not whether its action reported itself done.
int EventManager::Try(int category, uint32_t slot) {
    if (!Test(category, slot)) return 0;
    RunAction(category, slot);
    return 1;
}

// Unlike FindFirst, this really begins at the given slot. Each condition is tested just before its
// own action, so what an earlier action changed can open or close a later slot in the same pass.
void EventManager::RunAll(int category, uint32_t start) {
    if (category == kEventStoryFlags) return;
    RaceFactsHold facts;
    for (uint32_t s = start; IsSlotValid(category, s); ++s) Try(category, s);
}

int EventManager::RunFirst(int category, uint32_t start) {
    const int32_t found = FindFirst(category, start);
    if (found < 0) return 0;
    // FindFirst has returned by now, so its hold on the race facts has ended before the action
    // starts.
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
    // All lists are reset before any is filled, so an owner skipped below keeps a count of 0 and a
    // list of kGroupListEmpty.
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
        // Copies at most kGroupListSize horses, but the count below keeps the full number: with
        // 300 found, 256 are listed and the count is 300.
        std::copy(found, found + std::min<uint32_t>(n, kGroupListSize), groupHorses[k]);
        groupCount[k] = static_cast<int>(n);
    }
}

void EventManager::SetRaceEventOwner(uint16_t owner) { slot[kRaceEventOwnerSlot] = owner; }
uint16_t EventManager::GetRaceEventOwner() { return slot[kRaceEventOwnerSlot]; }

// On is stored as -1, the one value IsFirstAfterRaceEvent accepts; any non-zero argument becomes
// it.
void SetAfterRaceEventFlag(int on) { EventManager::afterRaceFirst = on ? -1 : 0; }
bool IsFirstAfterRaceEvent() { return EventManager::afterRaceFirst == -1; }
