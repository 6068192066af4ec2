// The sire lines' prosperity shares: each line's share of a region's breeding from its prize
// money, the stud fees of its stallions and its racehorses.
#pragma once

#include <cstdint>

// ---- Line shares -----------------------------------------------------------------------------------
uint32_t ComputeSireLineShareNow(uint32_t line, uint32_t region);
void ComputeSireLineShares();
void RefreshSireLineShares();
void ClearSireLineShares();
uint32_t GetSireLineShare(uint32_t region, uint32_t line);
uint32_t GetSireLineSharePerMille(uint32_t region, uint32_t line);
uint32_t GetSireLineStallionCount(uint32_t region, uint32_t line);
uint32_t GetRegionStallionCount(uint32_t region);
// The per-mille share of a group of stallions in a region's breeding: (their progeny earnings +
// stallions x fee weight + racing progeny x horse weight) against (the prize total + all stallions x
// fee weight + `horses` x horse weight); 0 for a divisor of 0 or a bad region.
uint32_t ComputeLineSharePerMille(uint32_t region, uint32_t prizeTotal, uint32_t stallionCount, uint32_t horses,
                                  uint32_t groupStallions, uint32_t groupEarnings, uint32_t groupProgeny);
// Per-mille to whole percent, rounding a last digit of 5 or more up.
uint32_t RoundPerMilleToPercent(uint32_t perMille);
