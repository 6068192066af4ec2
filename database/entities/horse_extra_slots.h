// The extra data of the player's own horses: a 208-byte slot for each of his racehorses (jockey
// orders, training intensity, 24 weeks of history, a ten-race plan with the planned jockey and
// search conditions) and a 132-byte note for each of his young horses (chosen name and search
// conditions).
#pragma once

#include <cstdint>

inline constexpr uint32_t kExtraSlotCount = 36;     // slots 0-35; 36 is the spare
inline constexpr uint32_t kExtraSlotNone = 36;
inline constexpr uint32_t kExtraSlotBytes = 208;
inline constexpr uint32_t kHistoryWeeks = 24;
inline constexpr uint32_t kHorsePlanEntries = 10;     // entry 0 is the racehorse's next race
inline constexpr uint32_t kYoungNoteCount = 40;      // notes 0-39; 40 is the spare
inline constexpr uint32_t kYoungNoteNone = 40;
inline constexpr uint32_t kYoungNoteBytes = 132;
inline constexpr uint32_t kYoungNoteNameBytes = 40;

// Block operations (AllocHorseExtraSlots ... GetHorseExtraSlot, AllocYoungHorseNotes ...
// GetYoungNoteRecord) are declared with the static objects.

// ---- Extra slots -------------------------------------------------------------------------------------
void ClearAllHorseExtraSlots();
void ClearHorseExtraSlot(uint32_t slot);
uint32_t GetExtraSlotHorse(uint32_t slot);
void SetExtraSlotHorse(uint32_t slot, uint32_t id);
int IsExtraSlotFree(uint32_t slot);
// The slot of a racehorse of the player (36 for another owner's horse or a horse without one).
uint32_t FindHorseExtraSlot(uint32_t id);
// The slot holding the id, whoever owns the horse; 36 when none.
uint32_t FindExtraSlotOfHorse(uint32_t id);
// The horse's slot, else the first free one cleared and given to it; 36 when all are taken. The
// rules' AllocHorseExtraSlot (race_plan.h) also picks the jockey of a newly given slot.
uint32_t ClaimHorseExtraSlot(uint32_t id);

uint32_t GetExtraSlotSetting1(uint32_t slot);
void SetExtraSlotSetting1(uint32_t slot, uint32_t value);
uint32_t GetExtraSlotSetting2(uint32_t slot);
void SetExtraSlotSetting2(uint32_t slot, uint32_t value);
uint32_t GetExtraSlotSetting3(uint32_t slot);
void SetExtraSlotSetting3(uint32_t slot, uint32_t value);
uint32_t GetTrainingIntensity(uint32_t slot);
void SetTrainingIntensity(uint32_t slot, uint32_t value);
const char* GetTrainingIntensityText(uint32_t slot);
uint32_t GetExtraSlotMode(uint32_t slot);
void SetExtraSlotMode(uint32_t slot, uint32_t value);

// History, weeks 0-24: week 0 is the racehorse record itself, weeks 1-24 the slot.
uint32_t GetHorseHistoryCondition(uint32_t slot, uint32_t week);
void SetHorseHistoryCondition(uint32_t slot, uint32_t week, uint32_t value);
uint32_t GetHorseHistoryValue(uint32_t slot, uint32_t week);
void SetHorseHistoryValue(uint32_t slot, uint32_t week, uint32_t value);
uint32_t GetHorseHistoryWeight(uint32_t slot, uint32_t week);
void SetHorseHistoryWeight(uint32_t slot, uint32_t week, uint32_t value);
uint32_t GetHorseHistoryBodyWeight(uint32_t slot, uint32_t week);
uint32_t GetHorseHistoryFlag(uint32_t slot, uint32_t week);
void SetHorseHistoryFlag(uint32_t slot, uint32_t week, uint32_t value);
void ClearHorseHistory(uint32_t slot);
void PushHorseHistory(uint32_t slot);

// Race plan, entries 0-9, as stored; database/rules/race_plan.h writes it.
void ClearRacePlan(uint32_t slot);
uint32_t GetPlannedRace(uint32_t slot, uint32_t entry);
uint32_t FindPlannedRace(uint32_t slot, uint32_t code);   // entry 0-9, 10 when not planned
int IsRacePlanned(uint32_t slot, uint32_t code);

// Jockey for the next race, as stored.
uint32_t GetPlannedJockey(uint32_t slot);
void SetPlannedJockey(uint32_t slot, uint32_t jockey);

// Search conditions: the slot's 88-byte record (a slot of 36 or more reaches the spare slot's).
uint8_t* GetExtraSlotCondition(uint32_t slot);
void SetExtraSlotCondition(uint32_t slot, const uint8_t* record);
void ClearExtraSlotCondition(uint32_t slot);

// ---- Young-horse notes ---------------------------------------------------------------------------------
void ClearAllYoungHorseNotes();
void ClearYoungNote(uint32_t slot);
uint32_t GetYoungNoteHorse(uint32_t slot);
void SetYoungNoteHorse(uint32_t slot, uint32_t id);
int IsYoungNoteFree(uint32_t slot);
uint32_t FindYoungNote(uint32_t youngHorse);
uint32_t FindYoungNoteRaw(uint32_t youngHorse);
uint32_t AllocYoungNote(uint32_t youngHorse);
const char* GetYoungNoteText(uint32_t slot);
// The name the player gave his young horse at its window: its note's text, empty when the note
// still holds the provisional name it was made with (or the horse has no note).
const char* GetYoungHorseGivenName(uint32_t youngHorse);
// The player's young horse, other than `except`, that was given the name `text`; 2400 when none
// was (and for an empty text).
uint32_t FindYoungHorseGivenName(const char* text, uint32_t except);
void SetYoungNoteText(uint32_t slot, const char* text);
void ClearYoungNoteText(uint32_t slot);
uint8_t* GetYoungNoteCondition(uint32_t slot);
void SetYoungNoteCondition(uint32_t slot, const uint8_t* record);
void ClearYoungNoteCondition(uint32_t slot);
