// The player's horse extra slots and young-horse notes: slot life, history, the stored race plan
// and its jockey, and the search-condition records. Writing the plan (its spacing rules and the
// jockey it picks) is a rule: database/rules/race_plan.*.
#include "database/entities/horse_extra_slots.h"

#include "database/storage/calendar.h"
#include "database/storage/display_names.h"
#include "database/entities/horse_extra_slot_fields.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/storage/record_bytes.h"
#include "database/storage/search_conditions.h"
#include "database/storage/table_module.h"
#include "database/entities/young_horse.h"
#include "framework/app.h"
#include "framework/numbers.h"
#include "framework/strings.h"

namespace {

// ---- Slot layout ----
constexpr Field kSetting1 = BitsOf32(0, 0, 4, 9);
// The three settings are 4 bits wide but limited to 0-9. They share the word at offset 0 with the
// intensity, the mode and the horse id.
constexpr Field kSetting2 = BitsOf32(0, 4, 4, 9);
constexpr Field kSetting3 = BitsOf32(0, 8, 4, 9);
constexpr Field kIntensity = BitsOf32(0, 12, 3, 4);
constexpr Field kMode = BitsOf32(0, 15, 2, 2);
// 10000 marks a free slot and is also the highest value accepted. The 14 bits could hold up to
// 16383, which is why a slot counts as free from 10000 upwards.
constexpr Field kHorse = BitsOf32(0, 17, 14, 10000, 10000);
// Week 1 is at byte 4, since bytes 0-3 hold the settings and the horse. The race plan starts at
// byte 100, so there is room for 24 weekly words and no more.
constexpr uint16_t kHistoryOffset = 4;   // week w at 4 w
// Follows directly on the nine plan entries, which take bytes 100-117. 400 stands for no jockey.
constexpr Field kPlannedJockey = PlainU16(118, 400, 400);
constexpr uint16_t kSlotConditionOffset = 120;

// The parts of a history word.
struct HistoryPart {
    uint8_t firstBit;
    uint8_t width;
    uint32_t max;
};
// The four parts take bits 0-5, 6-12, 13-19 and 20 of a week's word and must not overlap. The
// maximum can be lower than the bits allow: the condition could hold 63 but stops at 50.
constexpr HistoryPart kCondition = {0, 6, 50};
constexpr HistoryPart kFatigue = {6, 7, 100};
// The code counts steps of 2 kg from 370 kg, so the maximum of 120 stands for 610 kg.
constexpr HistoryPart kWeightCode = {13, 7, 120};
constexpr HistoryPart kFilled = {20, 1, 1};

// Week 3 is the word at byte 12. Week 0 would give byte 0, the settings and horse word, so callers
// deal with week 0 before coming here.
Field HistoryField(uint32_t week, const HistoryPart& part) {
    return BitsOf32(static_cast<uint16_t>(kHistoryOffset * week), part.firstBit, part.width, part.max);
}

// ---- Note layout ----
constexpr Field kNoteHorse = PlainU16(0, 2400, 2400);
constexpr uint16_t kNoteNameOffset = 2;
// The name field takes 41 bytes from offset 2 and ends at byte 42, so the condition record at 44
// does not touch it.
constexpr uint16_t kNoteConditionOffset = 44;


using extra_slot_fields::IsSlot;
using extra_slot_fields::kPlannedJockeyNone;
using extra_slot_fields::PlanField;

// A table of slots that each belong to one horse: the extra slots and the young-horse notes. A
// free slot holds an owner id at or past idNone, so no horse id may find it.
struct OwnedSlots {
    // Only a reference to the table: the struct holds no slot data itself and can be built afresh
    // for each call.
    TableModule& table;
    Field owner;
    uint32_t count;
    uint32_t idNone;
    uint32_t slotNone;

    uint32_t Owner(uint32_t slot) const { return table.Get(slot, owner); }
    void SetOwner(uint32_t slot, uint32_t id) const { table.Set(slot, owner, id); }
    // Uses >= and not ==, so an owner id beyond idNone that got into the record also counts as
    // free.
    bool IsFree(uint32_t slot) const { return Owner(slot) >= idNone; }

    // Zeroes the block, then empties every slot with clearOne.
    void ClearAll(void (*clearOne)(uint32_t)) const {
        if (!table.IsAllocated()) return;
        // Zeroing alone is not enough. Owner 0 is a valid horse id, so every slot would belong to
        // horse 0 until clearOne writes the id for none.
        FillBytes(table.Data(), table.BlockBytes(), 0);
        for (uint32_t slot = 0; slot < count; ++slot) clearOne(slot);
    }

    uint32_t Find(uint32_t id) const {
        // Without this test a search for idNone would match the first free slot and return it as
        // if it had an owner.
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
        // Looking for the horse's own slot first keeps it to one slot: asking twice gives the same
        // slot with its contents kept.
        const uint32_t own = Find(id);
        if (own != slotNone) return own;
        for (uint32_t slot = 0; slot < count; ++slot) {
            if (!IsFree(slot)) continue;
            // claim must write the new owner itself. If it did not, the slot would still look free
            // and the next horse would be given the same one.
            claim(slot);
            return slot;
        }
        // Reached when every slot is taken. Callers must test for slotNone, as no slot is taken
        // from another horse.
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

bool IsNote(uint32_t note) { return note < kYoungNoteCount; }
// The last week is included, and so is week 0, which stands for the horse's present values.
bool IsHistoryWeek(uint32_t week) { return week <= kHistoryWeeks; }

}  // namespace

// ---- Extra slots ---------------------------------------------------------------------------------------

void ClearAllHorseExtraSlots() { ExtraSlots().ClearAll(ClearHorseExtraSlot); }

void ClearHorseExtraSlot(uint32_t slot) {
    if (!IsSlot(slot)) return;
    // Clearing the history and the plan below starts at week 1 and entry 1, so emptying a slot
    // leaves the horse's own values and its next race alone.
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
    // Finds a slot for the player's own horses and nothing else; FindExtraSlotOfHorse searches
    // without that test.
    if (!IsPlayerHorse(id)) return kExtraSlotNone;
    return FindExtraSlotOfHorse(id);
}

// A free slot holds 10000: no racehorse id may find it.
uint32_t FindExtraSlotOfHorse(uint32_t id) { return ExtraSlots().Find(id); }

uint32_t ClaimHorseExtraSlot(uint32_t id) {
    return ExtraSlots().Alloc(id, [id](uint32_t slot) {
        // Clear first, then set the horse: ClearHorseExtraSlot writes the id for none and would
        // wipe the new owner if it came second.
        ClearHorseExtraSlot(slot);
        SetExtraSlotHorse(slot, id);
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
// Turns the slot's stored intensity, 0-4, into its display name.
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
    // A bad slot or week reads as 0, which is also a possible real value; GetHorseHistoryFlag
    // tells whether a week was filled.
    if (!IsSlot(slot) || !IsHistoryWeek(week)) return 0;
    if (week == 0) return live(GetExtraSlotHorse(slot));
    return g_HorseExtraSlots.Get(slot, HistoryField(week, part));
}

void SetHistoryPart(uint32_t slot, uint32_t week, uint32_t value, const HistoryPart& part,
                    void (*setLive)(uint32_t, uint32_t)) {
    // A value above the part's maximum is dropped and the old one stays. PushHorseHistory differs
    // here, as it cuts such a value to the maximum.
    if (!IsSlot(slot) || !IsHistoryWeek(week) || value > part.max) return;
    if (week == 0) {
        // Week 0 writes to the horse itself, so this changes its present state and not just a note
        // of the past.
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
// The value kept here is the horse's fatigue, 0-100.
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
// Turns the code into kilos: code 55 gives 55 * 2 + 370 = 480. A bad slot or week has code 0 and
// so gives 370, not 0.
uint32_t GetHorseHistoryBodyWeight(uint32_t slot, uint32_t week) { return GetHorseHistoryWeight(slot, week) * 2 + 370; }
uint32_t GetHorseHistoryFlag(uint32_t slot, uint32_t week) {
    if (!IsSlot(slot) || !IsHistoryWeek(week)) return 0;
    // The present week comes straight from the horse, so it counts as filled.
    if (week == 0) return 1;
    return g_HorseExtraSlots.Get(slot, HistoryField(week, kFilled));
}
void SetHorseHistoryFlag(uint32_t slot, uint32_t week, uint32_t value) {
    // Week 0 has no stored flag. Its offset would be the word with the settings and the horse id,
    // so it must be kept out here.
    if (!IsSlot(slot) || week == 0 || !IsHistoryWeek(week)) return;
    g_HorseExtraSlots.Set(slot, HistoryField(week, kFilled), value != 0 ? 1 : 0);
}

void ClearHorseHistory(uint32_t slot) {
    if (!IsSlot(slot)) return;
    uint8_t* record = g_HorseExtraSlots.Record(slot);
    // Starts at week 1 because the word at week 0 holds the settings and the owner.
    for (uint32_t week = 1; week <= kHistoryWeeks; ++week) WriteU32(record + kHistoryOffset * week, 0);
}

void PushHorseHistory(uint32_t slot) {
    if (!IsSlot(slot)) return;
    uint8_t* record = g_HorseExtraSlots.Record(slot);
    // Runs from the oldest week down, so each word is copied before it is overwritten. Going
    // upwards would spread week 1 over all the weeks. The word of the oldest week drops out.
    for (uint32_t week = kHistoryWeeks; week >= 2; --week) {
        WriteU32(record + kHistoryOffset * week, ReadU32(record + kHistoryOffset * (week - 1)));
    }
    const uint32_t horse = GetExtraSlotHorse(slot);
    // Week 1 still holds the word just copied to week 2. Zeroing it also clears the bits that the
    // four parts below do not cover.
    WriteU32(record + kHistoryOffset, 0);
    g_HorseExtraSlots.Set(slot, HistoryField(1, kCondition), MinUint(GetHorseConditionCode(horse), kCondition.max));
    g_HorseExtraSlots.Set(slot, HistoryField(1, kFatigue), MinUint(GetHorseFatigue(horse), kFatigue.max));
    g_HorseExtraSlots.Set(slot, HistoryField(1, kWeightCode), MinUint(GetHorseWeightCode(horse), kWeightCode.max));
    // Marks the week as recorded, which tells a real week of zeros from an empty one.
    g_HorseExtraSlots.Set(slot, HistoryField(1, kFilled), 1);
}

// ---- Race plan ---------------------------------------------------------------------------------------------

void ClearRacePlan(uint32_t slot) {
    if (!IsSlot(slot)) return;
    // Entry 0 is the horse's next race and is kept in the racehorse table, so clearing the plan
    // does not cancel it.
    for (uint32_t entry = 1; entry < kHorsePlanEntries; ++entry) {
        g_HorseExtraSlots.Set(slot, PlanField(entry), kRaceCodeNone);
    }
    SetPlannedJockey(slot, kPlannedJockeyNone);
}

uint32_t GetPlannedRace(uint32_t slot, uint32_t entry) {
    if (!IsSlot(slot) || entry >= kHorsePlanEntries) return kRaceCodeNone;
    // Entry 0 is read from the horse, entries 1 and up from the slot: entry 1 at byte 100, entry 2
    // at 102.
    if (entry == 0) return GetHorseNextRace(GetExtraSlotHorse(slot));
    return g_HorseExtraSlots.Get(slot, PlanField(entry));
}

uint32_t FindPlannedRace(uint32_t slot, uint32_t code) {
    const uint16_t c = static_cast<uint16_t>(code);
    // An invalid code would otherwise be looked for among the empty entries. The answer for not
    // found is kHorsePlanEntries, one past the last entry.
    if (!IsRaceCodeValid(c)) return kHorsePlanEntries;
    for (uint32_t entry = 0; entry < kHorsePlanEntries; ++entry) {
        const uint16_t planned = static_cast<uint16_t>(GetPlannedRace(slot, entry));
        // Empty entries are passed over before the comparison. The match is on the race slot, not
        // on equal codes, and the search includes the next race as entry 0.
        if (IsRaceCodeValid(planned) && IsSameRaceSlot(planned, c)) return entry;
    }
    return kHorsePlanEntries;
}

int IsRacePlanned(uint32_t slot, uint32_t code) { return FindPlannedRace(slot, code) < kHorsePlanEntries ? 1 : 0; }

// ---- Jockey ---------------------------------------------------------------------------------------------------

uint32_t GetPlannedJockey(uint32_t slot) { return g_HorseExtraSlots.Get(slot, kPlannedJockey); }
void SetPlannedJockey(uint32_t slot, uint32_t jockey) { g_HorseExtraSlots.Set(slot, kPlannedJockey, jockey); }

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
    // Frees the note by its owner id; the text and the condition are then emptied so the next
    // horse starts with a blank one.
    SetYoungNoteHorse(slot, kYoungHorseNone);
    ClearYoungNoteText(slot);
    ClearYoungNoteCondition(slot);
}

uint32_t GetYoungNoteHorse(uint32_t slot) { return YoungNotes().Owner(slot); }
void SetYoungNoteHorse(uint32_t slot, uint32_t id) { YoungNotes().SetOwner(slot, id); }
int IsYoungNoteFree(uint32_t slot) { return YoungNotes().IsFree(slot) ? 1 : 0; }

uint32_t FindYoungNote(uint32_t youngHorse) {
    // Limits the search to the player's young horses. FindYoungNoteRaw does the same without the
    // test.
    if (!IsPlayerYoungHorse(youngHorse)) return kYoungNoteNone;
    return FindYoungNoteRaw(youngHorse);
}

uint32_t FindYoungNoteRaw(uint32_t youngHorse) { return YoungNotes().Find(youngHorse); }

namespace {

// The provisional name as a note holds it: the first name the player sees; a longer one is cut.
void CopyProvisionalName(uint32_t youngHorse, char* to) {
    // The target needs one byte more than kYoungNoteNameBytes for the terminator.
    StrCopyN(to, GetYoungHorseTempName(youngHorse, 1), kYoungNoteNameBytes);
}

}  // namespace

uint32_t AllocYoungNote(uint32_t youngHorse) {
    return YoungNotes().Alloc(youngHorse, [youngHorse](uint32_t slot) {
        ClearYoungNote(slot);
        // A new note starts with the provisional name as its text. GetYoungHorseGivenName relies
        // on this to tell a horse that has not been named yet.
        CopyProvisionalName(youngHorse, reinterpret_cast<char*>(g_YoungHorseNotes.Record(slot) + kNoteNameOffset));
        // Has to follow ClearYoungNote, which sets the owner to none.
        SetYoungNoteHorse(slot, youngHorse);
    });
}

const char* GetYoungNoteText(uint32_t slot) {
    if (!IsNote(slot)) return g_EmptyText;
    // Points into the note itself, not to a copy, so the text changes when the note is renamed or
    // cleared.
    return reinterpret_cast<const char*>(g_YoungHorseNotes.Record(slot) + kNoteNameOffset);
}

const char* GetYoungHorseGivenName(uint32_t youngHorse) {
    if (!g_YoungHorseNotes.IsAllocated()) return g_EmptyText;
    const char* text = GetYoungNoteText(FindYoungNote(youngHorse));
    // The provisional name is cut in the same way as when the note was made, so a long one still
    // compares equal.
    char provisional[kYoungNoteNameBytes + 1];
    CopyProvisionalName(youngHorse, provisional);
    // A text equal to the provisional name counts as no given name. Without a note the text is
    // empty already, and the result is empty too.
    return StrCompare(text, provisional) == 0 ? g_EmptyText : text;
}

uint32_t FindYoungHorseGivenName(const char* text, uint32_t except) {
    if (text == nullptr || text[0] == 0 || !g_YoungHorseNotes.IsAllocated()) return kYoungHorseNone;
    for (uint32_t slot = 0; slot < kYoungNoteCount; ++slot) {
        if (IsYoungNoteFree(slot)) continue;
        const uint32_t horse = GetYoungNoteHorse(slot);
        // `except` lets a horse keep its own name when names are checked for duplicates. Horses
        // that are not the player's do not block a name.
        if (horse == except || !IsPlayerYoungHorse(horse)) continue;
        // Compares given names, so a horse still under its provisional name does not hold that
        // name. An empty text was turned away at the top and cannot match the unnamed horses.
        if (StrCompare(GetYoungHorseGivenName(horse), text) == 0) return horse;
    }
    return kYoungHorseNone;
}

void SetYoungNoteText(uint32_t slot, const char* text) {
    // A longer text is refused and the old one stays, whereas the provisional name is cut to fit.
    if (!IsNote(slot) || text == nullptr || StrLen(text) > kYoungNoteNameBytes) return;
    StrCopyN(reinterpret_cast<char*>(g_YoungHorseNotes.Record(slot) + kNoteNameOffset), text, kYoungNoteNameBytes);
}

void ClearYoungNoteText(uint32_t slot) {
    if (!IsNote(slot)) return;
    // The whole 41-byte field, so the name is terminated whatever it held.
    FillBytes(g_YoungHorseNotes.Record(slot) + kNoteNameOffset, kYoungNoteNameBytes + 1, 0);
}

// Gives direct access to the bytes in the note, so writing through the pointer changes the note.
uint8_t* GetYoungNoteCondition(uint32_t slot) { return g_YoungHorseNotes.Record(slot) + kNoteConditionOffset; }

void SetYoungNoteCondition(uint32_t slot, const uint8_t* record) {
    if (record) CopyCondition(record, GetYoungNoteCondition(slot));
}

void ClearYoungNoteCondition(uint32_t slot) { SearchConditions::Clear(GetYoungNoteCondition(slot)); }
