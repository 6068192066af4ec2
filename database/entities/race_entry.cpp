// The weekly race entry table and the planned-runner counters.
#include "database/entities/race_entry.h"

#include "database/storage/calendar.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"
#include "database/storage/record_bytes.h"
#include "database/storage/static_objects.h"

// Keeps the current week's runners and jockeys in g_RaceEntryMem and, apart from them, a counter
// for each race slot of the year. A slot number stands for type, day and number; GetEntrySlotCode
// joins it with the current period and week, so the race and field size behind a slot change with
// the calendar. AddEntry and RemoveEntry keep the runners packed from place 0, which RunnerCount
// and GetEntryList rely on to find the end.
static_assert(sizeof(RaceEntryTable) == kRaceEntryBytes);

namespace {

// Kept beside the entry block rather than in it: the counters are rebuilt, never saved.
uint16_t g_PlannedRunnerCounts[kRaceSlotCount];

constexpr uint16_t kNoJockey = 400;

// A slot record holds 18 horse ids in bytes 0-35 and their jockeys, in the same order, in bytes
// 36-71. These four helpers leave checking the place to the caller.
uint16_t HorseAt(const uint8_t* s, uint32_t i) { return ReadU16(s + i * 2); }
uint16_t JockeyAt(const uint8_t* s, uint32_t i) { return ReadU16(s + 36 + i * 2); }
void PutHorse(uint8_t* s, uint32_t i, uint16_t horse) { WriteU16(s + i * 2, horse); }
void PutJockey(uint8_t* s, uint32_t i, uint16_t jockey) { WriteU16(s + 36 + i * 2, jockey); }

// The number of runners: places fill from 0 without gaps, the first empty one ends them.
uint32_t RunnerCount(const uint8_t* s) {
    uint32_t n = 0;
    while (n < kEntryPlaces && HorseAt(s, n) < kRacehorseNone) ++n;
    return n;
}

// A race's field is 12, 14, 16 or 18; a slot without a race reads the default race record and gets
// 12. The cap keeps places inside the record.
uint32_t FieldSizeOf(uint32_t slot) { return MinUint(GetEntrySlotFieldSize(slot), kEntryPlaces); }

}  // namespace

// ---- Entry table ------------------------------------------------------------------------------

int IsEntrySlotValid(uint32_t slot) { return slot < kEntrySlotCount ? 1 : 0; }

// Type 4, number 5 gives 24 + 56 + 5 = 85, the calendar's own position for that race. Bad input
// gives 96, which IsEntrySlotValid refuses.
uint32_t ComputeEntrySlot(uint32_t type, uint32_t day, uint32_t number) {
    if (type <= 2) return day < 2 && number < 11 ? type * 22 + day * 11 + number : kEntrySlotCount;
    if (type <= 4) return number < 14 ? 24 + type * 14 + number : kEntrySlotCount;
    if (type == 5) return number < 2 ? 94 + number : kEntrySlotCount;
    return kEntrySlotCount;
}

uint32_t GetEntrySlotOfCode(uint16_t code, uint32_t thisWeekOnly) {
    // Without thisWeekOnly the code's period and week are ignored, so a code of another week maps
    // to this week's slot of the same type, day and number.
    if (thisWeekOnly != 0 && !IsRaceCodeThisWeek(code)) return kEntrySlotCount;
    uint32_t type = GetCodeType(code);
    return ComputeEntrySlot(type, type <= 2 ? GetCodeDay(code) : 0, GetCodeRaceNumber(code));
}

uint8_t* GetEntrySlotRecord(uint32_t slot) {
    uint8_t* block = g_RaceEntryMem.GetData();
    if (block == nullptr) return nullptr;
    // A bad slot is led to the spare record, so writes from callers that do not check the slot
    // miss the real entries. Null is returned only for a missing block.
    return block + (IsEntrySlotValid(slot) ? slot : kEntrySlotCount) * kEntrySlotBytes;
}

void ClearEntrySlot(uint32_t slot) {
    uint8_t* s = GetEntrySlotRecord(slot);
    if (s == nullptr) return;
    for (uint32_t i = 0; i < kEntryPlaces; ++i) {
        PutHorse(s, i, kRacehorseNone);
        PutJockey(s, i, kNoJockey);
    }
}

void ClearAllEntries() {
    for (uint32_t slot = 0; slot < kEntrySlotCount; ++slot) ClearEntrySlot(slot);
}

// Undoes ComputeEntrySlot together with the next two functions: slot 40 is type 40 / 22 = 1, day
// (40 % 22) / 11 = 1 and number 40 % 11 = 7.
uint32_t GetEntrySlotType(uint32_t slot) {
    if (slot < 66) return slot / 22;
    if (slot < 94) return (slot - 66) / 14 + 3;
    return 5;
}

uint32_t GetEntrySlotDay(uint32_t slot) { return slot < 66 ? (slot % 22) / 11 : 0; }

uint32_t GetEntrySlotNumber(uint32_t slot) {
    if (slot < 66) return slot % 11;
    if (slot < 94) return (slot - 66) % 14;
    return slot % 2;
}

uint16_t GetEntrySlotCode(uint32_t slot) {
    return MakeRaceCode(GetPeriod(), GetWeekOfPeriod(), GetEntrySlotDay(slot), GetEntrySlotType(slot),
                        GetEntrySlotNumber(slot), 2);
}

uint16_t GetEntrySlotRace(uint32_t slot) { return GetRaceIndexFromCode(GetEntrySlotCode(slot)); }
uint32_t GetEntrySlotFieldSize(uint32_t slot) { return GetRaceFieldSize(GetEntrySlotRace(slot)); }

uint32_t GetEntryHorse(uint32_t slot, uint32_t i) {
    const uint8_t* s = GetEntrySlotRecord(slot);
    if (s == nullptr || i >= FieldSizeOf(slot)) return kRacehorseNone;
    return HorseAt(s, i);
}

uint32_t GetEntryJockey(uint32_t slot, uint32_t i) {
    const uint8_t* s = GetEntrySlotRecord(slot);
    if (s == nullptr || i >= FieldSizeOf(slot)) return kNoJockey;
    return JockeyAt(s, i);
}

void SetEntryJockey(uint32_t slot, uint32_t i, uint32_t jockey) {
    uint8_t* s = GetEntrySlotRecord(slot);
    if (s == nullptr || i >= FieldSizeOf(slot)) return;
    PutJockey(s, i, static_cast<uint16_t>(jockey));
}

// Not found is reported as the field size, which differs from race to race, so the result has to
// be compared with that and not with kEntryPlaces.
uint32_t FindEntryPlace(uint32_t slot, uint32_t horse) {
    uint32_t size = FieldSizeOf(slot);
    const uint8_t* s = GetEntrySlotRecord(slot);
    if (s == nullptr) return size;
    for (uint32_t i = 0; i < size; ++i) {
        if (HorseAt(s, i) == horse) return i;
    }
    return size;
}

// Both arrays need room for 18 values. With fewer runners the end mark follows the last one and
// the rest of the array stays untouched; a full slot has no end mark. An invalid slot also returns
// 18, but writes nothing.
uint32_t GetEntryList(uint32_t slot, uint16_t* horses, uint16_t* jockeys) {
    const uint8_t* s = GetEntrySlotRecord(slot);
    if (!IsEntrySlotValid(slot) || s == nullptr) return kEntryPlaces;
    uint32_t count = 0;
    for (uint32_t i = 0; i < kEntryPlaces; ++i) {
        uint16_t horse = HorseAt(s, i);
        if (horses != nullptr) horses[i] = horse;
        if (jockeys != nullptr) jockeys[i] = JockeyAt(s, i);
        if (horse > 9999) break;   // the end mark is copied too
        ++count;
    }
    return count;
}

uint32_t AddEntry(uint32_t slot, uint32_t horse, uint32_t jockey) {
    uint8_t* s = GetEntrySlotRecord(slot);
    if (!IsEntrySlotValid(slot) || s == nullptr) return kEntryPlaces;
    // A full slot is refused before the field size, which takes a look-up in the race calendar.
    const uint32_t place = RunnerCount(s);
    // The new runner goes right behind the last one. A horse already in the slot is not looked
    // for; FindEntryPlace can tell beforehand.
    if (place >= kEntryPlaces || place >= FieldSizeOf(slot)) return kEntryPlaces;
    PutHorse(s, place, static_cast<uint16_t>(horse));
    PutJockey(s, place, static_cast<uint16_t>(jockey));
    return place;
}

void RemoveEntry(uint32_t slot, uint32_t horse) {
    uint8_t* s = GetEntrySlotRecord(slot);
    if (s == nullptr) return;
    uint32_t n = RunnerCount(s);
    // Only the runners count: a stale id behind the end mark is never moved.
    uint32_t found = kEntryPlaces;
    for (uint32_t i = 0; i < n; ++i) {
        if (HorseAt(s, i) == horse) found = i;
    }
    if (found >= n) return;
    // The last runner fills the gap, so the places stay packed but their order changes: of five
    // runners, removing place 1 moves place 4 there. Clearing comes after the copy, which also
    // makes removing the last runner work.
    PutHorse(s, found, HorseAt(s, n - 1));
    PutJockey(s, found, JockeyAt(s, n - 1));
    PutHorse(s, n - 1, kRacehorseNone);
    PutJockey(s, n - 1, kNoJockey);
}

// ---- Planned-runner counters ----------------------------------------------------------------------

uint32_t GetPlannedRunnerCount(uint16_t code) { return GetPlannedRunnerCountAt(GetCodeSlotIndex(code)); }

uint32_t GetPlannedRunnerCountAt(uint32_t slotIndex) {
    return slotIndex < kRaceSlotCount ? g_PlannedRunnerCounts[slotIndex] : 0;
}

// The index is returned even when it is out of range and nothing was stored.
uint32_t SetPlannedRunnerCount(uint16_t code, uint32_t n) {
    uint32_t index = GetCodeSlotIndex(code);
    if (index < kRaceSlotCount) g_PlannedRunnerCounts[index] = static_cast<uint16_t>(MinUint(n, kPlannedRunnerCap));
    return index;
}

uint32_t AddPlannedRunner(uint16_t code) {
    uint32_t index = GetCodeSlotIndex(code);
    if (index >= kRaceSlotCount) return 0;
    uint16_t& count = g_PlannedRunnerCounts[index];
    if (count < kPlannedRunnerCap) ++count;
    return count;
}

uint32_t RemovePlannedRunner(uint16_t code) {
    uint32_t index = GetCodeSlotIndex(code);
    if (index >= kRaceSlotCount) return 0;
    uint16_t& count = g_PlannedRunnerCounts[index];
    // Stops at 0, since the unsigned counter would otherwise wrap to 65535.
    if (count > 0) --count;
    return count;
}

void ClearPlannedRunnerCounts() {
    for (uint16_t& count : g_PlannedRunnerCounts) count = 0;
}
