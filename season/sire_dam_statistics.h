// The yearly statistics of sires and dams.
#pragma once

#include <cstdint>

// Least form: nothing is tallied.
// Tallies the sires' figures of the year and their rankings.
void TallySireStatistics();
// Least form: nothing is tallied.
// Tallies the dams' figures of the year.
void TallyDamStatistics();
