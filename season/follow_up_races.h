// The fixed follow-up races: the race a top horse runs after its last race, and the races that
// follow a domestic big race or an away grade-one race.
#pragma once

#include <cstdint>

// The follow-up race of the planning context's horse (categories 0-6) after its last race;
// 0xFFFF when no row applies or the race is this week's, closed to the horse or out of reach.
uint16_t ChooseFollowUpRace();
// After a domestic race of grade 7 or more; 0xFFFF for none.
uint16_t ChooseRaceAfterBigRace(uint32_t raceIndex, uint32_t horse, uint32_t place);
// After an away grade-one race, for a computer-run horse; 0xFFFF for none.
uint16_t ChooseRaceAfterAwayGI(uint32_t raceIndex, uint32_t place);

// The code of the list with the fewest horses planned into it; among equals one at random.
uint16_t PickLeastPlanned(uint32_t count, const uint16_t* list);

// Conditions on the context horse's last run by its trainer's entry policy (the names of the
// follow-up tables).
bool IsBeatenA();
bool IsBeatenB();
bool IsBeatenC();
bool IsPlacedA();
bool IsPlacedB();
bool IsDirtSwitch();
