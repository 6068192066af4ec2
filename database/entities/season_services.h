// The season cycle's services that the database reads: the race slot being processed or shown and
// the monthly maintenance of the player's ranch facilities.
#pragma once

#include <cstdint>

// The race slot code the season cycle, the race weekend or an information screen has in hand;
// 0xFFFF when none.
extern uint16_t g_CurrentRaceSlot;
// The race master index of that slot, set beside it by whoever sets the slot; 0xFFFF when none.
extern uint16_t g_CurrentRaceIndex;

// The monthly maintenance of the player's ranch (ranch 41) from its facility levels, in units of
// 10,000 yen; each term is added with a cap of 999999. The owner evaluation knows it as the upkeep.
uint32_t ComputeFacilityMaintenance();
