// The conditions several events share: the coat colours of the horses they are about, and an
// owner's grade-one winner of last week.
#pragma once

#include <cstdint>

// Coat colours: 6-9 the greys and white; 1, 4, 5 the dark coats; 2, 3 the chestnuts.
bool IsRacehorseGreyOrWhite(uint32_t horse);
bool IsStallionGreyOrWhite(uint32_t stallion);
bool IsYoungHorseGreyOrWhite(uint32_t youngHorse);
bool IsBroodmareGreyOrWhite(uint32_t broodmare);
bool IsYoungHorseDarkCoat(uint32_t youngHorse);
bool IsYoungHorseChestnut(uint32_t youngHorse);

// 1 and the horse with the earliest race when one of the owner's racehorses won a grade-one race
// last week (with overseasOnly, an overseas one); else 0.
int FindEventCandidates(uint32_t owner, int overseasOnly, uint16_t* out);
