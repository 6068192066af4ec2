// The yearly statistics of sires and dams: the sires' ranks, fees, popularity and year records, and
// the dams' values by their offspring's wins.
#pragma once

#include <cstdint>

// Ranks the stallions of each region by their progeny's earnings, moves stud fees and popularity by
// rank and by the year's winners, updates the sires' year records and clears the yearly counters.
void TallySireStatistics();
// Raises the value of broodmares whose offspring won, lets unpopular expensive mares drift down,
// moves the breeding state on and marks the mares that show their inheritance factors.
void TallyDamStatistics();

// The fee-and-popularity rules of one stallion with 3 or more stud years, by this year's rank (rank
// history 0) and its progeny's grade-one and graded wins of the year. Does nothing for a stallion
// with fewer stud years.
void AdjustStallionFeeAndPopularity(uint32_t stallion, uint32_t gradeOneWins, uint32_t gradedWins);
// The yearly step of one broodmare, given her offspring's grade-one wins and all their wins.
void UpdateBroodmareYearly(uint32_t mare, uint32_t gradeOneWins, uint32_t wins);
