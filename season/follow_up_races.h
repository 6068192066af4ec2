// The fixed follow-up races: the race a top horse runs after its last race, and the races that
// follow a domestic big race or an away grade-one race.
#pragma once

#include <cstdint>

// The follow-up race of the planning context's horse (categories 0-6) after its last race;
// 0xFFFF when none applies.
uint16_t ChooseFollowUpRace();
// After a domestic race of grade 7 or more; 0xFFFF for none.
uint16_t ChooseRaceAfterBigRace(uint32_t raceIndex, uint32_t horse, uint32_t place);
// After an away grade-one race, for a computer-run horse; 0xFFFF for none.
uint16_t ChooseRaceAfterAwayGI(uint32_t raceIndex, uint32_t place);
