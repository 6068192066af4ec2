// Writing a player's horse's race plan (entries 0-9 of its extra slot, entry 0 being the
// racehorse's next race) and picking the jockey for its next race.
#pragma once

#include <cstdint>

// The horse's slot, else the first free one cleared and given to it with the jockey for its next
// race; 36 when all are taken.
uint32_t AllocHorseExtraSlot(uint32_t id);

// Setting entry 0 sets the racehorse's next race and picks its jockey.
void SetPlannedRace(uint32_t slot, uint32_t entry, uint32_t code);
void InsertPlannedRace(uint32_t slot, uint32_t code);
uint32_t RemovePlannedRace(uint32_t slot, uint32_t entry);
uint32_t RemovePlannedRest(uint32_t slot, uint32_t entry);
void DropPlannedRacesBefore(uint32_t slot, uint32_t weeks);
void KeepPlannedRacesAfter(uint32_t slot, uint32_t weeks);
void AdvanceRacePlan(uint32_t slot, uint32_t choice);

void UpdatePlannedJockey(uint32_t slot);
uint32_t ChooseRaceJockey(uint32_t slot, uint32_t code);
