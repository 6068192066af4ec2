// The candidates of a race: the racehorses heading for it in their order of priority, with the
// order numbers that tell which of them would get a place in the field.
#pragma once

#include <cstdint>

#include "database/storage/racehorse_ids.h"

// The candidate lists hold every racehorse id and their end mark, kRacehorseNone.
constexpr uint32_t kCandidatePlaces = kRacehorseCount + 1;

// A horse's name as a key part: lower dictionary word ids sort first; created names (15000 and up)
// count 0 and sort after every dictionary name.
uint32_t EntrantNamePart(uint32_t horse);

// The priority keys (larger first) of a horse for the race of a slot code.
uint32_t ComputeEntrantKeyMain(uint32_t horse, uint16_t code, uint32_t yearsAhead, uint32_t weekOfYear);
uint32_t ComputeEntrantKeyRegional(uint32_t horse);
uint32_t ComputeEntrantKeyOverseas(uint32_t horse);

// The caps push surplus horses of a kind to the bottom by zeroing their keys; true when any was.
bool CapHomeHorses(uint32_t count, uint32_t* keys, const uint16_t* candidates);
bool CapForeignBred(uint32_t count, uint32_t* keys, const uint16_t* candidates, uint32_t kept);
// Gated trials: A keeps two foreign-bred horses; B keeps two, or three in the one race that takes
// three.
bool CapForeignBredA(uint32_t count, uint32_t* keys, const uint16_t* candidates);
bool CapForeignBredB(uint32_t count, uint32_t* keys, const uint16_t* candidates, uint16_t code);

// The lists a race's candidates are collected into (each of kCandidatePlaces entries; a null list
// collects nothing) and the race they are for.
struct RaceCandidates {
    uint16_t code = 0xFFFF;   // the slot code without its age field
    uint32_t race = 0;
    int32_t mode = 0;         // the information window's mode (2 and 3 always scan every horse)
    uint16_t* candidates = nullptr;
    uint16_t* jockeys = nullptr;
    uint32_t* keys = nullptr;
    int32_t* numbers = nullptr;
    bool priorityMark = false;   // race-right holders show the priority mark
    bool pump = true;            // window messages are pumped between the sort's merges
};

// Collects, orders and numbers the candidates; the count (0 without lists). The rows show
// numbers[i] + 1 for home horses of the home meetings; -1 marks
// the rows without a number.
uint32_t CollectRaceCandidates(RaceCandidates& c);
