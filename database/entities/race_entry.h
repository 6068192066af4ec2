// The race entries of the current week (96 slots of 18 horses and jockeys, slot 96 the spare) and
// the counters of racehorses planning each race slot of the year.
#pragma once

#include <cstdint>

#include "database/storage/racehorse_ids.h"

constexpr uint32_t kEntrySlotCount = 96;   // slots 0-95; 96 is the spare
constexpr uint32_t kEntrySlotBytes = 72;
constexpr uint32_t kEntryPlaces = 18;
constexpr uint32_t kPlannedRunnerCap = kRacehorseCount;   // every racehorse planning one race
// The week's entry block: the slots and the spare behind them.
using RaceEntryTable = uint8_t[(kEntrySlotCount + 1) * kEntrySlotBytes];

// ---- Entry table ------------------------------------------------------------------------------
int IsEntrySlotValid(uint32_t slot);
uint32_t ComputeEntrySlot(uint32_t type, uint32_t day, uint32_t number);
uint32_t GetEntrySlotOfCode(uint16_t code, uint32_t thisWeekOnly);
uint8_t* GetEntrySlotRecord(uint32_t slot);
void ClearEntrySlot(uint32_t slot);
void ClearAllEntries();
uint32_t GetEntrySlotType(uint32_t slot);
uint32_t GetEntrySlotDay(uint32_t slot);
uint32_t GetEntrySlotNumber(uint32_t slot);
uint16_t GetEntrySlotCode(uint32_t slot);
uint16_t GetEntrySlotRace(uint32_t slot);
uint32_t GetEntrySlotFieldSize(uint32_t slot);
uint32_t GetEntryHorse(uint32_t slot, uint32_t i);
uint32_t GetEntryJockey(uint32_t slot, uint32_t i);
void SetEntryJockey(uint32_t slot, uint32_t i, uint32_t jockey);
uint32_t FindEntryPlace(uint32_t slot, uint32_t horse);
uint32_t GetEntryList(uint32_t slot, uint16_t* horses, uint16_t* jockeys);
uint32_t AddEntry(uint32_t slot, uint32_t horse, uint32_t jockey);
void RemoveEntry(uint32_t slot, uint32_t horse);

// ---- Planned-runner counters ----------------------------------------------------------------------
uint32_t GetPlannedRunnerCount(uint16_t code);
// The same by the code's slot index (GetCodeSlotIndex); 0 for kRaceSlotCount and above.
uint32_t GetPlannedRunnerCountAt(uint32_t slotIndex);
uint32_t SetPlannedRunnerCount(uint16_t code, uint32_t n);   // returns the slot index
uint32_t AddPlannedRunner(uint16_t code);                    // the new count
uint32_t RemovePlannedRunner(uint16_t code);                 // the new count
void ClearPlannedRunnerCounts();
