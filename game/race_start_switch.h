// The race start switch: RZQQV_RACE=n plays race n of the racing programme in the race view right
// after the start-up, then the program ends.
#pragma once

#include <cstdint>

// The race index the environment asks for; false when RZQQV_RACE is not set. A value that is not
// a whole number of the race table gives `valid` false.
bool GetStartRace(uint32_t& raceIndex, bool& valid);

// Loads the start data, fills the week of race `raceIndex` with eligible horses (the player's
// horse first in every race), sets the race up and runs it shown. False, with a message on
// stderr, when the start data cannot be loaded or the programme does not run the race.
bool RunStartRace(uint32_t raceIndex);
