// The player's retirements and the quota retirements of the year end.
#include "season/racehorse_retirements.h"

#include "breeding/player_taste.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/rules/owner_evaluation.h"
#include "database/entities/racehorse.h"
#include "database/entities/stallion.h"
#include "framework/merge_sort.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "media/message_context.h"

namespace {

// Picks the racehorses that leave racing at the year end and records the choice in their retire
// state. AskPlayerRetirements marks the player's horses of seven and those the player chooses, so
// it has to run before RetireRacehorses for these marks to take places in the class quotas.
// RetireRacehorses then fills the remaining room with the lowest-scoring horses. Both kinds pass
// through CountRetirement, which reaches the running class counters by a file-level pointer. At
// the end the marks are gathered into a list sorted by class.
constexpr uint32_t kQuotaRangeEnd = kRacehorseLightFirst;   // the light racehorses never retire by quota
constexpr uint32_t kAgeFourAndOver = 0x00020000u;
constexpr uint32_t kAgeThreeAndOver = 0x00060000u;
constexpr uint32_t kRetiredToo = 0x00002000u;
constexpr uint32_t kRetirementListMode = 0x404;
constexpr uint32_t kMessageChooseRetirements = 3017;
constexpr uint32_t kMessageRetireNone = 3018;
constexpr uint32_t kMessageRetireMarked = 3019;
constexpr uint8_t kQuotas[kRetirementClasses] = {100, 100, 100, 100, 100, 100, 50, 50, 50, 50,
                                                 20,  20,  20,  20,  20,  20,  20, 20, 20, 20,
                                                 20,  20,  20,  20,  20,  20,  20, 20, 20, 20};

// The class counters while RetireRacehorses runs; null otherwise.
uint32_t* g_ClassCounters = nullptr;

// Sorts ids by their keys, lowest first, keeping the order of equal keys. Nothing is pumped.
constexpr int kLowestFirst = 1;
void SortRetireeIds(uint32_t* keys, uint16_t* ids, uint32_t n) {
    MergeSortArrays(keys, ids, static_cast<uint32_t*>(nullptr), static_cast<int32_t>(n), kLowestFirst, CompareKeys, 0);
}

}  // namespace

// Sex plus twice the age gives consecutive numbers, so ages 3 to 7 with sex 0 or 1 fill one block
// of ten per id range, starting at 0, 10 and 20. Age 4 with sex 1 has base 9 and lands in class 3,
// 13 or 23.
uint32_t GetRetirementClass(uint32_t h) {
    const uint32_t age = GetHorseAge(h);
    if (age < 3 || h >= kQuotaRangeEnd) return kRetirementClasses;
    const uint32_t base = GetHorseSex(h) + 2 * age;
    if (IsDetailedDomesticId(h)) return base - 6;
    if (h < kRacehorseSecondOverseasFirst) return base + 4;
    return base + 14;
}

uint32_t GetRetirementQuota(uint32_t c) { return c < kRetirementClasses ? kQuotas[c] : 0; }

void CountRetirement(uint32_t h) {
    const uint32_t c = GetRetirementClass(h);
    // A full class stops here before anything is written: once class 0 has counted 100, its next
    // candidate keeps racing and the sire's count stays.
    if (g_ClassCounters == nullptr || c >= kRetirementClasses || g_ClassCounters[c] >= kQuotas[c]) return;
    ++g_ClassCounters[c];
    // The player's retirements arrive already marked; they skip this write but still use a place
    // and lower the sire's count.
    if (GetHorseRetireState(h) == 0) SetHorseRetireState(h, 1);
    DecStallionRacingProgeny(GetHorseSire(h));
}

void AskPlayerRetirements() {
    uint16_t ids[kExtraSlotCount + 1];
    const uint32_t old = FindPlayerHorses(kAgeFourAndOver, nullptr, ids);
    for (uint32_t i = 0; i < old; ++i) {
        // Done before the automatic advance test, so horses of seven are marked in that mode too.
        if (GetHorseAge(ids[i]) == 7) SetHorseRetireState(ids[i], 1);
    }
    if (IsAutoAdvanceOn()) return;

    const uint32_t found = FindPlayerHorses(kAgeThreeAndOver, nullptr, ids);
    uint32_t n = 0;
    for (uint32_t i = 0; i < found; ++i) {
        // Packs the ids in place, which works because n never passes i. The horses marked just
        // above drop out through their retire state.
        if (ids[i] < kQuotaRangeEnd && GetHorseRetireState(ids[i]) == 0) ids[n++] = ids[i];
    }
    ids[n] = kRacehorseNone;
    if (n == 0) return;

    SetActivityMode(1);
    Dialogue& d = GetDialogue();
    const uint32_t secretary = CurrentSecretarySpeaker();
    d.Say(secretary, kMessageChooseRetirements);
    PickRequest pick(ListKind::Racehorse, PickMode::Select, ids);
    pick.modeWord = kRetirementListMode;
    pick.options.flags = kPickerClose;
    pick.options.maxMarks = static_cast<int32_t>(n);
    int32_t marked = -1;
    // Repeats until the player confirms; a refusal reopens the picker with the reopen flag set.
    for (;;) {
        marked = d.Pick(pick);
        uint32_t question = kMessageRetireNone;
        if (marked > 0) {
            SetMsgRegister(marked, 0);
            question = kMessageRetireMarked;
        }
        if (d.Ask(secretary, question)) break;
        pick.options.flags |= kPickerReopen;
    }
    if (marked <= 0) return;
    for (uint32_t i = 0; i < n; ++i) {
        // Marks go by list position, so ids must keep the order the picker was given.
        if (!d.IsMarked(static_cast<int32_t>(i))) continue;
        SetHorseRetireState(ids[i], 1);
        LearnPlayerRetirementTaste(ids[i]);
    }
}

void RetireRacehorses(uint16_t* list) {
    uint32_t counters[kRetirementClasses] = {};
    g_ClassCounters = counters;

    // The player's own retirements take their places in the quotas first.
    uint16_t own[kExtraSlotCount + 1];
    const uint32_t owned = FindPlayerHorses(kRetiredToo, nullptr, own);
    for (uint32_t i = 0; i < owned; ++i) {
        if (own[i] < kQuotaRangeEnd && GetHorseRetireState(own[i]) != 0) CountRetirement(own[i]);
    }

    static uint16_t candidates[kQuotaRangeEnd];
    static uint32_t keys[kQuotaRangeEnd];
    // Under automatic advance the player was not asked, so the player's horses compete by score
    // like the others.
    const bool playerCompetes = IsAutoAdvanceOn() != 0;
    uint32_t n = 0;
    for (uint32_t h = 0; h < kQuotaRangeEnd; ++h) {
        if (IsRacehorseSlotFree(h) || GetHorseRetireState(h) != 0 || GetHorseAge(h) < 3) continue;
        if (!playerCompetes && IsPlayerHorse(h)) continue;
        candidates[n] = static_cast<uint16_t>(h);
        keys[n] = ScoreHorseForRetirement(h);
        ++n;
    }
    SortRetireeIds(keys, candidates, n);
    for (uint32_t i = 0; i < n; ++i) CountRetirement(candidates[i]);
    // The counters are a local array, so the pointer must be cleared before this function returns.
    g_ClassCounters = nullptr;

    uint32_t m = 0;
    for (uint32_t h = 0; h < kQuotaRangeEnd; ++h) {
        if (IsRacehorseSlotFree(h) || GetHorseRetireState(h) == 0) continue;
        list[m] = static_cast<uint16_t>(h);
        // The key array is reused, now holding classes. The sort keeps equal keys in order, so ids
        // ascend within a class.
        keys[m] = GetRetirementClass(h);
        ++m;
    }
    SortRetireeIds(keys, list, m);
    list[m] = kRacehorseNone;
}
