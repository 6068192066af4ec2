// The broodmares' year end and the fillies that go to stud.
#pragma once

#include <cstdint>

// Moves the broodmares on by a year and lists those that leave the world (ended by 2310);
// returns how many are listed.
uint32_t AgeBroodmaresYearly(uint16_t* leaving);
// Sends the best retiring fillies and mares of the list (ended by 10000) to stud.
void RetiredFilliesToStud(const uint16_t* retiring);
// Makes a broodmare of a retiring racehorse, for the import pool when `toPool` is set. A horse for
// whom the registry or the broodmare table has no room goes back to plain retirement.
void CreateBroodmareFromRacehorse(uint32_t racehorse, int toPool);

// The broodmare places of a home ranch whose main building stands at `stage` (0-3).
uint32_t BroodmarePlacesOfStage(uint32_t stage);

// The score by which the retiring mares of a class are chosen for stud.
uint32_t ComputeStudScore(uint32_t classEarnings, uint32_t popularity, bool players, bool gradeOneWinner,
                          bool gradedWinner);
// A new broodmare's value code from her racing record.
uint32_t ComputeBroodmareValueCode(uint32_t racehorse, uint32_t classEarnings, uint32_t popularity,
                                   uint32_t majorWins);

// A retiring mare weighed for stud: her score, age, her sire line's share in Japan and whether
// she is already marked for the import pool.
struct MareCandidate {
    uint16_t horse = 0;
    uint32_t score = 0;
    uint32_t age = 0;
    uint32_t lineShare = 0;
    bool marked = false;
};
inline constexpr uint32_t kMaxLineExchanges = 6;
// Exchanges weak chosen mares (lowest score first) of common lines for reserve mares of the same
// age (highest score first); marks the reserve mares taken and writes the pairs (chosen, reserve)
// to `pairs`. Returns the number of exchanges, at most six.
uint32_t ExchangeMaresForLineBalance(const MareCandidate* chosen, uint32_t chosenCount, MareCandidate* reserve,
                                     uint32_t reserveCount, uint16_t (*pairs)[2]);
