// The end of the mating season: which covered broodmares are in foal at the ends of May and June,
// the quotas of the other owners' mares in June, and the ranch manager's report to the player.
#pragma once

#include <cstdint>

// The month end's step: 4 (May) settles the player's covered mares; 5 (June) settles them again,
// then the mares of every other ranch, clears the failed mates and opens every book again.
void RunPlayerMatingMonth(uint32_t month);

// How likely a covered mare is to be in foal, in percent before the cap of 99 (signed; the
// divisions truncate toward zero).
int32_t ConceptionScore(uint32_t mare);

// The player's covered mares settled in list order: one draw each, the manager's report, the
// results screen and the first year's advice.
void ResolvePlayerPregnancies(uint32_t month);
// The mares of the player's ranch in foal.
uint32_t CountPlayerPregnantMares();
// The covered mares of the home areas (0-6), ranked by score and a draw: the first `quota` are in
// foal, the rest not.
void AssignComputerPregnancies(uint32_t quota);
// The same for group 1 (area 7) or 2 (areas 8-10), 250 each.
void ResolveOverseasPregnancies(uint32_t group);
// Mares not in foal lose their mate; every stallion's book opens again.
void ClearFailedMates();
void ClearBookFullFlags();
