// The stallions' year end and the colts that go to stud.
#pragma once

#include <cstdint>

// Moves the stallions on by a year, lists those that leave the world (ended by 450) and pensions
// old, cheap, unwanted stallions whose line has a younger one in their region.
void RetireOldStallions(uint16_t* leaving);
// Sends the best retiring colts of the list (ended by 10000) to stud, as many as each region needs.
void RetiredColtsToStud(const uint16_t* retiring);
// Makes a stallion of a retiring racehorse, for the import pool when `toPool` is set. A horse for
// whom the registry or the stallion table has no room goes back to plain retirement.
void CreateStallionFromRacehorse(uint32_t racehorse, int toPool);

// How many colts of id group `group` (0 main range, 1 and 2 abroad) go to stud when the group's
// region has `stallions` active stallions.
uint32_t CountColtsToStud(uint32_t group, uint32_t stallions);
// The score by which the retiring colts of a group are chosen; `lineStallions` counts the active
// stallions of the colt's sire line in the group's region.
uint32_t ComputeStallionScore(uint32_t racehorse, uint32_t majorWins, uint32_t gradedWins, uint32_t popularity,
                              uint32_t lineStallions, bool players, uint32_t classEarnings);
// A new stallion's fee field (the fee is 50 times it).
uint32_t ComputeStallionFeeField(uint32_t racehorse, uint32_t classEarnings, uint32_t popularity, uint32_t majorWins);
// The lowest line branch 1-1023 not yet marked, then marked; 0 when every branch is taken.
inline constexpr uint32_t kLineBranches = 1024;
uint32_t TakeLowestFreeBranch(bool* marked);
