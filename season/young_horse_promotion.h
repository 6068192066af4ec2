// The young horses of racing age that become racehorses at the year end.
#pragma once

#include <cstdint>

// Least form: no young horse is promoted yet.
// Turns the young horses of racing age into racehorses.
void PromoteYoungHorsesToRacehorses();
