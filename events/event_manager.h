// The event manager: the event categories with their condition and action tables, the happened
// bits they keep in the game-state block, the week's topics, the visit contexts, the work lists
// several events share and the racehorse lists of the owner groups. The game's own tables are the
// event files', which call the manager back: they come in at start-up (events/event_tables.h).
#pragma once

#include <cstdint>

// The categories, each run by another part of the game at its moment of play.
enum EventCategory : int {
    kEventMonthEnd = 0,
    kEventWeekly = 1,
    kEventCommand = 2,
    kEventPreRace = 3,
    kEventRaceDayStart = 4,
    kEventAfterRace = 5,
    kEventUnused = 6,
    kEventTrainerVisit = 7,
    kEventRanchVisit = 8,
    kEventOwnerVisit = 9,
    kEventStoryFlags = 10,
};
inline constexpr int kEventCategoryCount = 11;
inline constexpr uint32_t kEventTopicCount = 11;
inline constexpr uint32_t kEventSlotCount = 26;
inline constexpr uint32_t kRaceEventOwnerSlot = 11;
inline constexpr uint32_t kEventYoungHorseListSize = 2401;
inline constexpr uint32_t kOwnerGroupCount = 8;
inline constexpr uint32_t kFirstGroupOwner = 40;
inline constexpr uint32_t kGroupListSize = 256;
inline constexpr uint16_t kGroupListEmpty = 10001;

// A condition (non-zero: may run now) or an action (non-zero: done, the event has happened).
using EventFunction = int (*)();

// Hears every action the event manager runs: its category, slot and result. Unset in the
// program; a watcher of a whole run sets it.
using EventActionObserver = void (*)(int category, uint32_t slot, int result);
inline EventActionObserver g_EventActionObserver = nullptr;
// Hears every first-match search: the category and the slot found (-1 for none). Unset in the
// program; a watcher of a whole run sets it.
using EventOfferObserver = void (*)(int category, int32_t slot);
inline EventOfferObserver g_EventOfferObserver = nullptr;

// The one event manager of the program; its state is the program's, so every member is static.
class EventManager {
public:
    // Where each category's happened bits start; then the visit contexts are reset. At start-up.
    static void Init();
    static void ResetVisitContexts();
    static void SetRanchVisit(uint16_t ranch);
    static void SetTrainerVisit(uint16_t trainer);
    static void SetOwnerVisit(uint16_t owner);
    // A category 0-10 and a slot below its capacity that has a condition (any slot 0-31 of the
    // story flags).
    static bool IsSlotValid(int category, uint32_t slot);
    // Bit operations on valid slots; an invalid slot reads false and writes nothing.
    static void SetHappened(int category, uint32_t slot, int value);
    static bool IsHappened(int category, uint32_t slot);
    // The condition of a valid slot that has not happened; else 0.
    static int Test(int category, uint32_t slot);
    // The first slot from the start of the list that has not happened and whose condition holds;
    // -1 for none or an invalid (category, start).
    static int32_t FindFirst(int category, uint32_t start);
    // Runs the action of a valid slot, whatever its condition; done marks it happened.
    static void RunAction(int category, uint32_t slot);
    // Runs an eligible slot's action (marking it happened when done) and answers 1; else 0.
    static int Try(int category, uint32_t slot);
    // Tries every slot from the start to the end of the list, in order.
    static void RunAll(int category, uint32_t start);
    // Runs the action of the first eligible slot; 1 when there was one.
    static int RunFirst(int category, uint32_t start);
    // The week's topics 0-10; another number reads as unused and marks nothing.
    static int IsTopicUsed(uint32_t topic);
    static void MarkTopicUsed(uint32_t topic);
    static void ClearTopics();
    static void ClearWorkData();
    // Fills the racehorse lists of owners 40-47; at the start of every game session.
    static void InitGroupLists();
    // The owner a pre-race or after-race scene is about; 238 when no race has been claimed.
    static void SetRaceEventOwner(uint16_t owner);
    static uint16_t GetRaceEventOwner();

    // Slot 0 is the subject a condition hands to its action; 1-25 are event-local.
    static inline uint16_t slot[kEventSlotCount] = {};
    static inline int32_t afterRaceFirst = 0;
    static inline uint16_t visitRanch = 98;
    static inline uint16_t visitTrainer = 222;
    static inline uint16_t visitOwner = 238;
    static inline uint16_t firstBit[kEventCategoryCount] = {};
    static inline int topicUsed[kEventTopicCount] = {};
    static inline int trainerTalkDone = 0;
    static inline int ownerTalkDone = 0;
    static inline int ranchTalkDone = 0;
    // The owner-visit talk has been held this week; cleared by the weekly turn and at session start.
    static inline int ownerTalkThisWeek = 0;
    static inline uint16_t youngHorseList[kEventYoungHorseListSize] = {};
    static inline uint32_t youngHorseKey[kEventYoungHorseListSize] = {};
    static inline int youngHorseCount = 0;
    static inline uint16_t groupHorses[kOwnerGroupCount][kGroupListSize] = {};
    // Can exceed 256: a reader walks at most the first min(count, 256) entries.
    static inline int groupCount[kOwnerGroupCount] = {};
};

// The happened-bit capacity of a category (0 for another number).
uint32_t GetEventCategoryCapacity(int category);

// A category's own list: a condition and an action for each of its first `count` slots.
struct EventTableList {
    const EventFunction* conditions = nullptr;
    const EventFunction* actions = nullptr;
    uint32_t count = 0;
};
// Where the manager finds each category's own list (an empty list for a category without events).
// Puts every category's own tables in place; until a source is set only the story flags are valid.
using EventTableSource = EventTableList (*)(int category);
void SetEventTableSource(EventTableSource source);
// Puts other condition and action tables in place of a category's own, each as long as the
// category's capacity; null puts the own tables back. A seam for tests.
void SetEventTables(int category, const EventFunction* conditions, const EventFunction* actions);

// A condition and action of a slot that happens at the first run: always 1.
int EventAlwaysTrue();

void SetAfterRaceEventFlag(int on);
bool IsFirstAfterRaceEvent();
