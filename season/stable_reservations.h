// The year's choices about the player's young horses: which yearlings he keeps, the sale of the
// others, and the stable reservations (trainers and names) of the kept ones.
#pragma once

#include <cstdint>

#include "database/storage/stable_reservation_slots.h"

// A trainer's capacity that never runs out (the best-rated candidate's).
inline constexpr uint32_t kUnlimitedCapacity = 0xFFFFFFFFu;

// ---- Keeping or selling the yearlings (year-end step 18) --------------------------------------------
void ReviewPlayerYoungHorses();
// The player marks the yearlings he keeps; keep[i] is set for each kept position of ids.
void ChooseYoungHorsesToKeep(const uint16_t* ids, uint32_t n, uint8_t* keep);
// The automatic choice: the list is sorted by the player's evaluation, best first, and keep[i] is
// set for the kept positions of the sorted list.
void AutoKeepYoungHorses(uint16_t* ids, uint32_t n, uint8_t* keep);
// How many of the evaluations (sorted best first) the automatic choice keeps.
uint32_t CountAutoKeptYoungHorses(const int32_t* evaluations, uint32_t n, int keepSix);
// Sells the released yearlings (ended by 2400) to the partner club or to the owner who wants them.
void SellReleasedYoungHorses(const uint16_t* released);
// The partner club's score of a yearling and its price from it (10,000 yen, before rounding).
uint32_t PartnerClubYearlingScore(uint32_t g, uint32_t popularity, uint32_t sireRating, uint32_t damPopularity,
                                  uint32_t sireFeeField, uint32_t damValueCode, uint32_t partnerReputation);
uint32_t PartnerClubYearlingPrice(uint32_t g, uint32_t score);
// Hands a young horse to a new owner at a ranch, with its price (rounded down to 100) and the
// acquisition kind.
void TransferYoungHorse(uint32_t youngHorse, uint32_t owner, uint32_t ranch, uint32_t price, uint32_t acquisition);

// ---- Entrusting the yearlings (year-end step 29) -----------------------------------------------------
void EntrustPlayerYoungHorses();
void ManualEntrust(const uint16_t* ids, uint32_t n);
void AutoEntrust(uint16_t* ids, uint32_t n);
// The player names the young horse and finds a trainer that takes it.
void ReserveStableForYoungHorse(uint32_t youngHorse);
// A trainer's room for the player's yearlings: 0 below rating 2.
uint32_t TrainerCapacityForPlayer(uint32_t rating, uint32_t latestRank, uint32_t reputation, uint32_t playerHorses);
// The most horses of the player a trainer takes in the automatic choice.
uint32_t AutoEntrustLimit(uint32_t latestRank, uint32_t rating, uint32_t reputation);
