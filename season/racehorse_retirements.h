// The racehorses that leave racing at the year end: the player's own choice, and the computer's
// retirements by yearly quotas over 30 classes of id range, age and sex.
#pragma once

#include <cstdint>

#include "database/storage/racehorse_ids.h"

inline constexpr uint32_t kRetirementClasses = 30;     // also the class of horses without a quota
inline constexpr uint32_t kRetiringListCapacity = kRacehorseCount + 1;

// The player's horses of seven retire; the player marks further horses in the racehorse list
// (nothing is asked under automatic advance). Leaves the activity mode at 1 when the list opened.
void AskPlayerRetirements();
// Marks the year's retirements within the class quotas and fills `list` (room for 10,001 ids)
// with every retiring racehorse 0-4499, ascending by class, ended by kRacehorseNone.
void RetireRacehorses(uint16_t* list);
// The class of a racehorse: 0-29 for the quota classes, 30 or more for none.
uint32_t GetRetirementClass(uint32_t racehorse);
// The yearly quota of a class (0 for 30 and above).
uint32_t GetRetirementQuota(uint32_t retirementClass);
// Counts the horse into its class while the quota has room: a racing horse is marked retiring and
// its sire loses one racing offspring. Does nothing outside RetireRacehorses.
void CountRetirement(uint32_t racehorse);
