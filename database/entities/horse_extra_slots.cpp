// The player's horse extra slots and young-horse notes: slot life, history, the race plan with its
// spacing rules, the jockey for the next race and the search-condition records.
#include "database/entities/horse_extra_slots.h"

#include <vector>

#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/entities/find_queries.h"
#include "database/entities/jockey.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/entities/racehorse_rules.h"
#include "database/storage/record_bytes.h"
#include "database/storage/search_conditions.h"
#include "database/storage/table_hooks.h"
#include "database/storage/table_module.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "framework/app.h"
#include "framework/merge_sort.h"
#include "framework/numbers.h"
#include "framework/strings.h"

namespace {

// ---- Slot layout ----
constexpr Field kSetting1 = BitsOf32(0, 0, 4, 9);
constexpr Field kSetting2 = BitsOf32(0, 4, 4, 9);
constexpr Field kSetting3 = BitsOf32(0, 8, 4, 9);
constexpr Field kIntensity = BitsOf32(0, 12, 3, 4);
constexpr Field kMode = BitsOf32(0, 15, 2, 2);
constexpr Field kHorse = BitsOf32(0, 17, 14, 10000, 10000);
constexpr uint16_t kHistoryOffset = 4;   // week w at 4 w
constexpr uint16_t kPlanOffset = 100;    // entries 1-9
constexpr Field kPlannedJockey = PlainU16(118, 400, 400);
constexpr uint16_t kSlotConditionOffset = 120;

// The parts of a history word.
struct HistoryPart {
    uint8_t firstBit;
    uint8_t width;
    uint32_t max;
};
constexpr HistoryPart kCondition = {0, 6, 50};
constexpr HistoryPart kFatigue = {6, 7, 100};
constexpr HistoryPart kWeightCode = {13, 7, 120};
constexpr HistoryPart kFilled = {20, 1, 1};

Field HistoryField(uint32_t week, const HistoryPart& part) {
    return BitsOf32(static_cast<uint16_t>(kHistoryOffset * week), part.firstBit, part.width, part.max);
}

// ---- Note layout ----
constexpr Field kNoteHorse = PlainU16(0, 2400, 2400);
constexpr uint16_t kNoteNameOffset = 2;
constexpr uint16_t kNoteConditionOffset = 44;

constexpr uint32_t kJockeyNone = 400;

// A table of slots that each belong to one horse: the extra slots and the young-horse notes. A
// free slot holds an owner id at or past idNone, so no horse id may find it.
struct OwnedSlots {
    TableModule& table;
    Field owner;
    uint32_t count;
    uint32_t idNone;
    uint32_t slotNone;

    uint32_t Owner(uint32_t slot) const { return table.Get(slot, owner); }
    void SetOwner(uint32_t slot, uint32_t id) const { table.Set(slot, owner, id); }
    bool IsFree(uint32_t slot) const { return Owner(slot) >= idNone; }

    // Zeroes the block, then empties every slot with clearOne.
    void ClearAll(void (*clearOne)(uint32_t)) const {
        if (!table.IsAllocated()) return;
        FillBytes(table.Data(), table.BlockBytes(), 0);
        for (uint32_t slot = 0; slot < count; ++slot) clearOne(slot);
    }

    uint32_t Find(uint32_t id) const {
        if (id >= idNone) return slotNone;
        for (uint32_t slot = 0; slot < count; ++slot) {
            if (Owner(slot) == id) return slot;
        }
        return slotNone;
    }

    // The horse's own slot, else the first free one, which claim(slot) empties and gives to it.
    template <typename Claim>
    uint32_t Alloc(uint32_t id, Claim claim) const {
        if (id >= idNone) return slotNone;
        const uint32_t own = Find(id);
        if (own != slotNone) return own;
        for (uint32_t slot = 0; slot < count; ++slot) {
            if (!IsFree(slot)) continue;
            claim(slot);
            return slot;
        }
        return slotNone;
    }
};

OwnedSlots ExtraSlots() { return {g_HorseExtraSlots, kHorse, kExtraSlotCount, kRacehorseNone, kExtraSlotNone}; }
OwnedSlots YoungNotes() { return {g_YoungHorseNotes, kNoteHorse, kYoungNoteCount, kYoungHorseNone, kYoungNoteNone}; }

// The head and the condition bytes of a search-condition record; its last byte stays the slot's own.
void CopyCondition(const uint8_t* record, uint8_t* to) {
    if (record == nullptr) return;
    CopyBytes(record, to, SearchConditions::kDataOffset + SearchConditions::kDataBytes);
}

bool IsSlot(uint32_t slot) { return slot < kExtraSlotCount; }
bool IsNote(uint32_t note) { return note < kYoungNoteCount; }
bool IsHistoryWeek(uint32_t week) { return week <= kHistoryWeeks; }

Field PlanField(uint32_t entry) {
    return PlainU16(static_cast<uint16_t>(kPlanOffset + 2 * (entry - 1)), 0xFFFF, kRaceCodeNone);
}

// A race code in a horse's plan carries the age the horse will have on the day: one more when the
// week lies before today, since the race then falls in the next season.
uint16_t AgeCodeForHorse(uint32_t horse, uint16_t code) {
    if (IsRaceCodeSet(code)) {
        const bool nextSeason =
            IsBeforeToday(static_cast<int32_t>(GetCodePeriod(code)), static_cast<int32_t>(GetCodeWeek(code))) != 0;
        SetCodeAge(&code, GetHorseAge(horse) + (nextSeason ? 1 : 0));
    }
    return code;
}

// The region group of the racecourse where a code is run.
uint32_t CodeGroup(uint16_t code) { return RacecourseKindGroup(GetRacecourseKind(GetRaceCodeRacecourse(code))); }

// The plan's entries 0-8 as a work list ending with 0xFFFF (entry 9 is not kept).
void CopyPlanToWorkList(uint32_t slot, uint16_t* list) {
    for (uint32_t i = 0; i + 1 < kHorsePlanEntries; ++i) list[i] = static_cast<uint16_t>(GetPlannedRace(slot, i));
    list[kHorsePlanEntries - 1] = kRaceCodeNone;
}

// Entries 1 … take the work list from `from` up to its first empty entry; the rest become empty.
void FillPlanFromWorkList(uint32_t slot, const uint16_t* list, uint32_t from) {
    uint32_t entry = 1;
    for (uint32_t i = from; i < kHorsePlanEntries && list[i] != kRaceCodeNone && entry < kHorsePlanEntries; ++i) {
        SetPlannedRace(slot, entry++, list[i]);
    }
    for (; entry < kHorsePlanEntries; ++entry) SetPlannedRace(slot, entry, kRaceCodeNone);
}

void SetNextRace(uint32_t slot, uint16_t code) {
    SetHorseNextRace(GetExtraSlotHorse(slot), code, 0);
    UpdatePlannedJockey(slot);
}

// ---- Jockey choice ----

// The jockey who rode the horse's last race and whether the horse ran at least to its betting:
// 400 when the last race has no stored result.
uint32_t LastRaceJockey(uint32_t horse, bool* ranToForm) {
    *ranToForm = false;
    const uint16_t last = static_cast<uint16_t>(GetHorseLastRace(horse));
    if (!IsRaceCodeRacingAge(last)) return kJockeyNone;
    const uint32_t age = GetHorseAge(horse);
    const uint32_t codeAge = GetCodeAge(last);
    if (codeAge > age || age - codeAge >= kResultSeasons) return kJockeyNone;
    const uint32_t yearsAgo = age - codeAge;
    const uint32_t place = FindResultRunner(last, horse, yearsAgo);
    if (place >= kResultPlaces) return kJockeyNone;
    *ranToForm = place <= GetResultPopularity(last, place, yearsAgo);
    return GetResultJockey(last, place, yearsAgo);
}

// Whether the last rider stays on: always after a run to form, else four times in five.
bool KeepsLastRider(bool ranToForm) { return ranToForm || ChancePercent(80) != 0; }

// Context of the jockey scoring callback (one query at a time, on the main thread).
uint32_t g_ScoreTrainer = 222;
uint32_t g_ScorePeriod = 0;
uint32_t g_ScoreWeek = 0;

uint32_t ScoreJockeyForRace(uint32_t jockey) {
    const bool visitor = IsJockeyVisiting(jockey) && IsJockeyVisitWeek(jockey, g_ScorePeriod, g_ScoreWeek);
    const bool trainers = GetTrainerJockeyB(g_ScoreTrainer, 0) == jockey || GetTrainerJockeyB(g_ScoreTrainer, 1) == jockey;
    if (!visitor && !trainers) return 0;
    return GetJockeyFrontSkillGrade(jockey) + GetJockeyStalkSkillGrade(jockey) + GetJockeyDeepCloseSkillGrade(jockey);
}

uint32_t ChooseHomeJockey(uint32_t horse, uint16_t code) {
    const uint32_t regular = GetHorseJockey(horse);
    if (regular < kJockeyNone) return regular;
    bool ranToForm = false;
    const uint32_t last = LastRaceJockey(horse, &ranToForm);
    if (last < kJockeyNone && !IsJockeyInactive(last) &&
        (IsJockeyRatedId(last) || (IsJockeyVisiting(last) && IsJockeyVisitWeekOfRace(last, code))) &&
        KeepsLastRider(ranToForm)) {
        return last;
    }
    const uint32_t trainer = GetHorseTrainer(horse);
    const uint32_t first = RandomBelow(2);
    for (uint32_t k = 0; k < 2; ++k) {
        const uint32_t jockey = GetTrainerJockeyB(trainer, first ^ k);
        if (jockey < kJockeyNone && GetJockeyAffinity(jockey) > 0) return jockey;
    }
    g_ScoreTrainer = trainer;
    g_ScorePeriod = GetCodePeriod(code);
    g_ScoreWeek = GetCodeWeek(code);
    FindJockeys(0xC0100001u, ScoreJockeyForRace, nullptr);
    return g_BestJockey;
}

bool IsTaken(const std::vector<uint16_t>& taken, uint32_t jockey) {
    for (uint16_t j : taken) {
        if (j == jockey) return true;
    }
    return false;
}

uint32_t ChooseOverseasJockey(uint32_t slot, uint32_t horse, uint16_t code) {
    // The jockeys already booked for the player's other horses at the same overseas meeting.
    std::vector<uint16_t> taken;
    uint16_t horses[kExtraSlotCount + 1];
    const uint32_t n = FindPlayerHorsesNoFilter(0, horses);
    for (uint32_t i = 0; i < n; ++i) {
        if (horses[i] == horse) continue;
        const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horses[i]));
        if (!IsRaceCodeValid(next) || !IsOverseasRaceCode(next)) continue;
        if (GetCodePeriod(next) != GetCodePeriod(code) || GetCodeWeek(next) != GetCodeWeek(code) ||
            GetCodeRegion(next) != GetCodeRegion(code) || GetCodeRaceNumber(next) == GetCodeRaceNumber(code)) {
            continue;
        }
        const uint32_t other = FindExtraSlotOfHorse(horses[i]);
        if (other != slot) taken.push_back(static_cast<uint16_t>(GetPlannedJockey(other)));
    }
    const uint32_t regular = GetHorseJockey(horse);
    if (regular < kJockeyNone && !IsTaken(taken, regular)) return regular;
    bool ranToForm = false;
    const uint32_t last = LastRaceJockey(horse, &ranToForm);
    if (last < kJockeyNone && !IsJockeyInactive(last) && IsJockeyRatedId(last) && !IsTaken(taken, last) &&
        KeepsLastRider(ranToForm)) {
        return last;
    }
    // The home jockeys by their latest ranking, the best placed first.
    std::vector<uint16_t> ids(kJockeyNone + 1);
    const uint32_t count = FindJockeysNoFilter(kFindDetailedHome, ids.data());
    std::vector<uint32_t> ranks(count);
    for (uint32_t i = 0; i < count; ++i) ranks[i] = GetJockeyRankHistory(ids[i], 0);
    MergeSortArrays<uint32_t, uint16_t, uint32_t>(ranks.data(), ids.data(), nullptr, static_cast<int32_t>(count), 1,
                                                  CompareKeys, 0);
    for (uint32_t i = 0; i < count; ++i) {
        if (!IsJockeyInactive(ids[i]) && !IsTaken(taken, ids[i])) return ids[i];
    }
    // Nobody free: no jockey rather than one who is booked or no longer riding.
    return kJockeyNone;
}

}  // namespace

// ---- Extra slots ---------------------------------------------------------------------------------------

void ClearAllHorseExtraSlots() { ExtraSlots().ClearAll(ClearHorseExtraSlot); }

void ClearHorseExtraSlot(uint32_t slot) {
    if (!IsSlot(slot)) return;
    SetExtraSlotHorse(slot, kRacehorseNone);
    SetExtraSlotSetting1(slot, 0);
    SetExtraSlotSetting2(slot, 0);
    SetExtraSlotSetting3(slot, 0);
    SetTrainingIntensity(slot, 0);
    SetExtraSlotMode(slot, 0);
    ClearHorseHistory(slot);
    ClearRacePlan(slot);
    ClearExtraSlotCondition(slot);
}

uint32_t GetExtraSlotHorse(uint32_t slot) { return ExtraSlots().Owner(slot); }
void SetExtraSlotHorse(uint32_t slot, uint32_t id) { ExtraSlots().SetOwner(slot, id); }
int IsExtraSlotFree(uint32_t slot) { return ExtraSlots().IsFree(slot) ? 1 : 0; }

uint32_t FindHorseExtraSlot(uint32_t id) {
    if (!IsPlayerHorse(id)) return kExtraSlotNone;
    return FindExtraSlotOfHorse(id);
}

// A free slot holds 10000: no racehorse id may find it.
uint32_t FindExtraSlotOfHorse(uint32_t id) { return ExtraSlots().Find(id); }

uint32_t AllocHorseExtraSlot(uint32_t id) {
    return ExtraSlots().Alloc(id, [id](uint32_t slot) {
        ClearHorseExtraSlot(slot);
        SetExtraSlotHorse(slot, id);
        UpdatePlannedJockey(slot);
    });
}

uint32_t GetExtraSlotSetting1(uint32_t slot) { return g_HorseExtraSlots.Get(slot, kSetting1); }
void SetExtraSlotSetting1(uint32_t slot, uint32_t value) { g_HorseExtraSlots.Set(slot, kSetting1, value); }
uint32_t GetExtraSlotSetting2(uint32_t slot) { return g_HorseExtraSlots.Get(slot, kSetting2); }
void SetExtraSlotSetting2(uint32_t slot, uint32_t value) { g_HorseExtraSlots.Set(slot, kSetting2, value); }
uint32_t GetExtraSlotSetting3(uint32_t slot) { return g_HorseExtraSlots.Get(slot, kSetting3); }
void SetExtraSlotSetting3(uint32_t slot, uint32_t value) { g_HorseExtraSlots.Set(slot, kSetting3, value); }
uint32_t GetTrainingIntensity(uint32_t slot) { return g_HorseExtraSlots.Get(slot, kIntensity); }
void SetTrainingIntensity(uint32_t slot, uint32_t value) { g_HorseExtraSlots.Set(slot, kIntensity, value); }
const char* GetTrainingIntensityText(uint32_t slot) {
    return GetTrainingIntensityName(static_cast<int32_t>(GetTrainingIntensity(slot)));
}
uint32_t GetExtraSlotMode(uint32_t slot) { return g_HorseExtraSlots.Get(slot, kMode); }
void SetExtraSlotMode(uint32_t slot, uint32_t value) { g_HorseExtraSlots.Set(slot, kMode, value); }

// ---- History ---------------------------------------------------------------------------------------------

namespace {

// Week 0 of a history part is the horse's own value, read and written through its table; the
// weeks before it are the slot's.
uint32_t GetHistoryPart(uint32_t slot, uint32_t week, const HistoryPart& part, uint32_t (*live)(uint32_t)) {
    if (!IsSlot(slot) || !IsHistoryWeek(week)) return 0;
    if (week == 0) return live(GetExtraSlotHorse(slot));
    return g_HorseExtraSlots.Get(slot, HistoryField(week, part));
}

void SetHistoryPart(uint32_t slot, uint32_t week, uint32_t value, const HistoryPart& part,
                    void (*setLive)(uint32_t, uint32_t)) {
    if (!IsSlot(slot) || !IsHistoryWeek(week) || value > part.max) return;
    if (week == 0) {
        setLive(GetExtraSlotHorse(slot), value);
    } else {
        g_HorseExtraSlots.Set(slot, HistoryField(week, part), value);
    }
}

}  // namespace

uint32_t GetHorseHistoryCondition(uint32_t slot, uint32_t week) {
    return GetHistoryPart(slot, week, kCondition, GetHorseConditionCode);
}
void SetHorseHistoryCondition(uint32_t slot, uint32_t week, uint32_t value) {
    SetHistoryPart(slot, week, value, kCondition, SetHorseConditionCode);
}
uint32_t GetHorseHistoryValue(uint32_t slot, uint32_t week) { return GetHistoryPart(slot, week, kFatigue, GetHorseFatigue); }
void SetHorseHistoryValue(uint32_t slot, uint32_t week, uint32_t value) {
    SetHistoryPart(slot, week, value, kFatigue, SetHorseFatigue);
}
uint32_t GetHorseHistoryWeight(uint32_t slot, uint32_t week) {
    return GetHistoryPart(slot, week, kWeightCode, GetHorseWeightCode);
}
void SetHorseHistoryWeight(uint32_t slot, uint32_t week, uint32_t value) {
    SetHistoryPart(slot, week, value, kWeightCode, SetHorseWeightCode);
}
uint32_t GetHorseHistoryBodyWeight(uint32_t slot, uint32_t week) { return GetHorseHistoryWeight(slot, week) * 2 + 370; }
uint32_t GetHorseHistoryFlag(uint32_t slot, uint32_t week) {
    if (!IsSlot(slot) || !IsHistoryWeek(week)) return 0;
    if (week == 0) return 1;
    return g_HorseExtraSlots.Get(slot, HistoryField(week, kFilled));
}
void SetHorseHistoryFlag(uint32_t slot, uint32_t week, uint32_t value) {
    if (!IsSlot(slot) || week == 0 || !IsHistoryWeek(week)) return;
    g_HorseExtraSlots.Set(slot, HistoryField(week, kFilled), value != 0 ? 1 : 0);
}

void ClearHorseHistory(uint32_t slot) {
    if (!IsSlot(slot)) return;
    uint8_t* record = g_HorseExtraSlots.Record(slot);
    for (uint32_t week = 1; week <= kHistoryWeeks; ++week) WriteU32(record + kHistoryOffset * week, 0);
}

void PushHorseHistory(uint32_t slot) {
    if (!IsSlot(slot)) return;
    uint8_t* record = g_HorseExtraSlots.Record(slot);
    for (uint32_t week = kHistoryWeeks; week >= 2; --week) {
        WriteU32(record + kHistoryOffset * week, ReadU32(record + kHistoryOffset * (week - 1)));
    }
    const uint32_t horse = GetExtraSlotHorse(slot);
    WriteU32(record + kHistoryOffset, 0);
    g_HorseExtraSlots.Set(slot, HistoryField(1, kCondition), MinUint(GetHorseConditionCode(horse), kCondition.max));
    g_HorseExtraSlots.Set(slot, HistoryField(1, kFatigue), MinUint(GetHorseFatigue(horse), kFatigue.max));
    g_HorseExtraSlots.Set(slot, HistoryField(1, kWeightCode), MinUint(GetHorseWeightCode(horse), kWeightCode.max));
    g_HorseExtraSlots.Set(slot, HistoryField(1, kFilled), 1);
}

// ---- Race plan ---------------------------------------------------------------------------------------------

void ClearRacePlan(uint32_t slot) {
    if (!IsSlot(slot)) return;
    for (uint32_t entry = 1; entry < kHorsePlanEntries; ++entry) {
        g_HorseExtraSlots.Set(slot, PlanField(entry), kRaceCodeNone);
    }
    SetPlannedJockey(slot, kJockeyNone);
}

uint32_t GetPlannedRace(uint32_t slot, uint32_t entry) {
    if (!IsSlot(slot) || entry >= kHorsePlanEntries) return kRaceCodeNone;
    if (entry == 0) return GetHorseNextRace(GetExtraSlotHorse(slot));
    return g_HorseExtraSlots.Get(slot, PlanField(entry));
}

void SetPlannedRace(uint32_t slot, uint32_t entry, uint32_t code) {
    if (!IsSlot(slot) || entry >= kHorsePlanEntries) return;
    const uint16_t c = static_cast<uint16_t>(code);
    if (entry == 0) {
        SetNextRace(slot, c);
        return;
    }
    g_HorseExtraSlots.Set(slot, PlanField(entry), AgeCodeForHorse(GetExtraSlotHorse(slot), c));
}

uint32_t FindPlannedRace(uint32_t slot, uint32_t code) {
    const uint16_t c = static_cast<uint16_t>(code);
    if (!IsRaceCodeValid(c)) return kHorsePlanEntries;
    for (uint32_t entry = 0; entry < kHorsePlanEntries; ++entry) {
        const uint16_t planned = static_cast<uint16_t>(GetPlannedRace(slot, entry));
        if (IsRaceCodeValid(planned) && IsSameRaceSlot(planned, c)) return entry;
    }
    return kHorsePlanEntries;
}

int IsRacePlanned(uint32_t slot, uint32_t code) { return FindPlannedRace(slot, code) < kHorsePlanEntries ? 1 : 0; }

uint32_t RemovePlannedRace(uint32_t slot, uint32_t entry) {
    if (!IsSlot(slot) || entry >= kHorsePlanEntries) return 0;
    if (GetPlannedRace(slot, entry) == kRaceCodeNone) return 0;
    for (uint32_t k = entry; k + 1 < kHorsePlanEntries; ++k) SetPlannedRace(slot, k, GetPlannedRace(slot, k + 1));
    SetPlannedRace(slot, kHorsePlanEntries - 1, kRaceCodeNone);
    return 1;
}

uint32_t RemovePlannedRest(uint32_t slot, uint32_t entry) {
    const uint16_t removed = static_cast<uint16_t>(GetPlannedRace(slot, entry));
    if (!RemovePlannedRace(slot, entry)) return 0;
    // The rest that followed a race belonged to it.
    if (IsRaceCodeSet(removed) && IsRaceCodeSpecial(static_cast<uint16_t>(GetPlannedRace(slot, entry)))) {
        RemovePlannedRace(slot, entry);
        return 1;
    }
    return 0;
}

void InsertPlannedRace(uint32_t slot, uint32_t code) {
    uint16_t c = static_cast<uint16_t>(code);
    if (!IsSlot(slot) || !IsRaceCodeValid(c)) return;
    const uint32_t g = CodeGroup(c);
    c = AgeCodeForHorse(GetExtraSlotHorse(slot), c);
    const int32_t t = static_cast<int32_t>(GetCodeTimeIndex(c));
    int32_t prev = 0;
    bool inserted = false;
    bool removing = false;
    uint32_t i = 0;
    // An entry too close to its neighbour goes, and so does every entry after it up to the next race.
    auto dropOrKeep = [&](bool tooClose) {
        if (tooClose) removing = true;
        if (removing) {
            RemovePlannedRace(slot, i);
        } else {
            ++i;
        }
    };
    // Every pass either moves on or removes an entry, so the walk ends within twenty steps.
    for (uint32_t guard = 0; i < kHorsePlanEntries && guard < 4 * kHorsePlanEntries; ++guard) {
        const uint16_t e = static_cast<uint16_t>(GetPlannedRace(slot, i));
        if (e == kRaceCodeNone) {
            if (!inserted) SetPlannedRace(slot, i, c);
            return;
        }
        int32_t span = 0;
        int32_t gap = 0;
        if (IsRaceCodeSpecial(e)) {
            if (i == 0) {
                // A rest before the next race is moot once a new race comes in front of it.
                RemovePlannedRace(slot, 0);
                continue;
            }
            span = static_cast<int32_t>(GetRestWeeks(e));
            gap = g != 0 ? 5 : 1;
        } else {
            prev = static_cast<int32_t>(GetCodeTimeIndex(e));
            removing = false;
            const uint32_t eg = CodeGroup(e);
            gap = eg == g ? 1 : (eg != 0 ? 2 : 4);
        }
        if (prev <= t) {
            dropOrKeep(prev + span > t - gap);
        } else if (span != 0) {
            dropOrKeep(false);
        } else if (!inserted) {
            for (uint32_t k = kHorsePlanEntries - 1; k > i; --k) SetPlannedRace(slot, k, GetPlannedRace(slot, k - 1));
            SetPlannedRace(slot, i, c);
            inserted = true;
            ++i;
        } else {
            dropOrKeep(prev < t + gap);
        }
    }
}

void DropPlannedRacesBefore(uint32_t slot, uint32_t weeks) {
    if (!IsSlot(slot)) return;
    uint16_t list[kHorsePlanEntries];
    CopyPlanToWorkList(slot, list);
    uint32_t d = 0;
    uint32_t found = kHorsePlanEntries;
    for (uint32_t i = 0; i < kHorsePlanEntries && list[i] != kRaceCodeNone; ++i) {
        if (IsRaceCodeSet(list[i])) d = GetWeeksUntilCode(list[i]);
        if (d >= weeks) {
            found = i;
            break;
        }
    }
    if (found == kHorsePlanEntries) {
        ClearRacePlan(slot);
        SetNextRace(slot, kRaceCodeNone);
        return;
    }
    SetNextRace(slot, list[found]);
    FillPlanFromWorkList(slot, list, found + 1);
}

void KeepPlannedRacesAfter(uint32_t slot, uint32_t weeks) {
    if (!IsSlot(slot)) return;
    uint16_t list[kHorsePlanEntries];
    CopyPlanToWorkList(slot, list);
    int32_t d = 0;
    uint32_t stop = 0;
    while (stop < kHorsePlanEntries && list[stop] != kRaceCodeNone) {
        if (IsRaceCodeSet(list[stop])) {
            // A trip abroad needs three weeks of it.
            d = static_cast<int32_t>(GetWeeksUntilCode(list[stop])) - (IsOverseasRaceCode(list[stop]) ? 3 : 0);
        }
        if (d > static_cast<int32_t>(weeks)) break;
        ++stop;
    }
    SetNextRace(slot, MakeRestCode(weeks));
    FillPlanFromWorkList(slot, list, stop);
}

void AdvanceRacePlan(uint32_t slot, uint32_t choice) {
    if (!IsSlot(slot)) return;
    const uint16_t following = static_cast<uint16_t>(GetPlannedRace(slot, 1));
    if (following != kRaceCodeNone) {
        SetNextRace(slot, following);
        for (uint32_t k = 1; k + 1 < kHorsePlanEntries; ++k) SetPlannedRace(slot, k, GetPlannedRace(slot, k + 1));
        SetPlannedRace(slot, kHorsePlanEntries - 1, kRaceCodeNone);
        return;
    }
    const uint32_t horse = GetExtraSlotHorse(slot);
    if (!IsHorseBeforeStable(horse)) {
        g_TableHooks.planNextRace(horse, choice, 0);
        UpdatePlannedJockey(slot);
    }
}

// ---- Jockey ---------------------------------------------------------------------------------------------------

uint32_t GetPlannedJockey(uint32_t slot) { return g_HorseExtraSlots.Get(slot, kPlannedJockey); }
void SetPlannedJockey(uint32_t slot, uint32_t jockey) { g_HorseExtraSlots.Set(slot, kPlannedJockey, jockey); }

void UpdatePlannedJockey(uint32_t slot) {
    if (!IsSlot(slot)) return;
    SetPlannedJockey(slot, ChooseRaceJockey(slot, GetHorseNextRace(GetExtraSlotHorse(slot))));
}

uint32_t ChooseRaceJockey(uint32_t slot, uint32_t code) {
    const uint16_t c = static_cast<uint16_t>(code);
    if (!IsSlot(slot) || !IsRaceCodeValid(c)) return kJockeyNone;
    const uint32_t horse = GetExtraSlotHorse(slot);
    if (IsOverseasRaceCode(c)) return ChooseOverseasJockey(slot, horse, c);
    return ChooseHomeJockey(horse, c);
}

// ---- Search conditions ----------------------------------------------------------------------------------------

uint8_t* GetExtraSlotCondition(uint32_t slot) { return g_HorseExtraSlots.Record(slot) + kSlotConditionOffset; }

void SetExtraSlotCondition(uint32_t slot, const uint8_t* record) {
    if (record) CopyCondition(record, GetExtraSlotCondition(slot));
}

void ClearExtraSlotCondition(uint32_t slot) { SearchConditions::Clear(GetExtraSlotCondition(slot)); }

// ---- Young-horse notes ----------------------------------------------------------------------------------------

void ClearAllYoungHorseNotes() { YoungNotes().ClearAll(ClearYoungNote); }

void ClearYoungNote(uint32_t slot) {
    if (!IsNote(slot)) return;
    SetYoungNoteHorse(slot, kYoungHorseNone);
    ClearYoungNoteText(slot);
    ClearYoungNoteCondition(slot);
}

uint32_t GetYoungNoteHorse(uint32_t slot) { return YoungNotes().Owner(slot); }
void SetYoungNoteHorse(uint32_t slot, uint32_t id) { YoungNotes().SetOwner(slot, id); }
int IsYoungNoteFree(uint32_t slot) { return YoungNotes().IsFree(slot) ? 1 : 0; }

uint32_t FindYoungNote(uint32_t youngHorse) {
    if (!IsPlayerYoungHorse(youngHorse)) return kYoungNoteNone;
    return FindYoungNoteRaw(youngHorse);
}

uint32_t FindYoungNoteRaw(uint32_t youngHorse) { return YoungNotes().Find(youngHorse); }

uint32_t AllocYoungNote(uint32_t youngHorse) {
    return YoungNotes().Alloc(youngHorse, [youngHorse](uint32_t slot) {
        ClearYoungNote(slot);
        // The provisional name is the first name the player sees; a longer one is cut.
        char* name = reinterpret_cast<char*>(g_YoungHorseNotes.Record(slot) + kNoteNameOffset);
        StrCopyN(name, GetYoungHorseTempName(youngHorse, 1), kYoungNoteNameBytes);
        SetYoungNoteHorse(slot, youngHorse);
    });
}

const char* GetYoungNoteText(uint32_t slot) {
    if (!IsNote(slot)) return g_EmptyText;
    return reinterpret_cast<const char*>(g_YoungHorseNotes.Record(slot) + kNoteNameOffset);
}

void SetYoungNoteText(uint32_t slot, const char* text) {
    if (!IsNote(slot) || text == nullptr || StrLen(text) > kYoungNoteNameBytes) return;
    StrCopyN(reinterpret_cast<char*>(g_YoungHorseNotes.Record(slot) + kNoteNameOffset), text, kYoungNoteNameBytes);
}

void ClearYoungNoteText(uint32_t slot) {
    if (!IsNote(slot)) return;
    // The whole 41-byte field, so the name is terminated whatever it held.
    FillBytes(g_YoungHorseNotes.Record(slot) + kNoteNameOffset, kYoungNoteNameBytes + 1, 0);
}

uint8_t* GetYoungNoteCondition(uint32_t slot) { return g_YoungHorseNotes.Record(slot) + kNoteConditionOffset; }

void SetYoungNoteCondition(uint32_t slot, const uint8_t* record) {
    if (record) CopyCondition(record, GetYoungNoteCondition(slot));
}

void ClearYoungNoteCondition(uint32_t slot) { SearchConditions::Clear(GetYoungNoteCondition(slot)); }
