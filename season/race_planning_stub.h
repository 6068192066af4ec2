// The next-race planner in its least form: light horses outside class 1 lose their next race, the
// others take what the race choosers give (no chooser is in the program yet, so none).
#pragma once

#include <cstdint>

// Chooses and stores the next race of a racehorse; returns what SetHorseNextRace answered.
uint32_t PlanNextRace(uint32_t racehorse, uint32_t choice, uint32_t flag);
