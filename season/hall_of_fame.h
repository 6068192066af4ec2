// The player's great horses that leave racing enter the hall of fame: their epithet, their place
// among the 30 records and the statue the player pays for.
#pragma once

#include <cstdint>

// Statue materials: gold, silver, bronze, bronze alloy, brass.
inline constexpr uint32_t kStatueGold = 0;
inline constexpr uint32_t kStatueBrass = 4;

// Inducts every candidate among the player's horses, in the order of his list.
void InductHallOfFameHorses();
// Prepares, places and pays for one inductee.
void InductHorse(uint32_t racehorse);
// The horse no longer races and has more than 3 major wins, or 3 and a top-two rate of 80 or more.
bool IsHallOfFameCandidate(uint32_t racehorse);
// First and second places times 100 over all starts on turf and dirt; 0 without starts.
uint32_t TopTwoRate(uint32_t racehorse);
// Stores in the record the epithet chosen for the horse.
void AssignHonourTitle(uint32_t record, uint32_t racehorse, uint32_t displacedTitle, int hallWasEmpty);
// With the hall full: the player picks the record that the prepared record 0 replaces, record 0
// getting its saved content back either way. Returns 1 when the induction is given up, else 0 with
// the replaced index in `index`.
int ChooseRecordToReplace(const uint8_t* savedRecord0, uint32_t* index);
// The material a record merits, what funds (in 10,000 yen) allow of it, and its cost.
uint32_t MeritedStatue(uint32_t record);
uint32_t AffordableStatue(uint32_t merited, uint32_t funds);
uint32_t StatueCost(uint32_t material);
