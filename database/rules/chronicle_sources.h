// What the chronicle reads from the game's tables, gathered in one place: names of owners,
// horses and sire lines, and the id lists of the year-end census.
#pragma once

#include <cstdint>

namespace chronicle_sources {

// Lengths of the id lists below, their end mark included.
constexpr uint32_t kStallionListLength = 451;
constexpr uint32_t kRacehorseListLength = 10001;
constexpr uint32_t kYoungHorseListLength = 2401;
constexpr uint32_t kPlayerRanch = 41;

// Names (Shift-JIS, "" for an id the table does not hold).
const char* OwnerName(uint32_t owner);                  // GetOwnerName
const char* HorseName(uint32_t racehorse);              // GetHorseName, form 0
const char* StallionName(uint32_t stallion);            // GetStallionName
const char* StallionRegistryName(uint32_t stallion);    // GetStallionNameForm, form 0
const char* BroodmareRegistryName(uint32_t broodmare);  // GetBroodmareNameForm, form 0
const char* SireLineName(uint32_t line);                // GetSireLineName
int IsSireLineFree(uint32_t line);                      // IsSireLineFree

// Id lists as the find queries give them with flag word 0, ended by the table's "none" id;
// each returns the count.
uint32_t FindStallions(uint16_t* list);                 // FindStallions
uint32_t FindRacingHorses(uint16_t* list);              // FindRacehorses
uint32_t FindYoungHorses(uint16_t* list);               // FindYoungHorses
uint32_t FindStallionsOfRanch(uint32_t ranch, uint16_t* list);   // FindStallionsOfRanchNoFilter

// Fields the census and the sons-at-stud count read.
int IsStallionRetired(uint32_t stallion);

}  // namespace chronicle_sources
