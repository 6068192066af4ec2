// The participants' racehorses before the first versus week: their trainers and first races.
#pragma once

#include <cstdint>

// A trainer of the main table for an owner's affiliation and a speed class (0 fast, 1 middle,
// 2 slow) by last year's ranking place; 222 when no trainer fits.
uint32_t PickTrainerByClass(uint32_t affiliation, uint32_t speedClass);
// The two-year-olds of one participant get trainers: the fastest go to the owner's own trainers
// as far as the relation level reaches, the rest are picked by class.
void AssignVersusTrainers(uint32_t owner);
// Plans a newcomer race of the horse's growth type's months as each horse's first race.
void PlanVersusDebuts(const uint16_t* horses, uint32_t count);

// Creates a two-year-old racehorse (ids 0-2899) from a participant's yearling and deletes the
// yearling; returns the racehorse id, 10000 when every id is taken (the yearling then stays).
uint32_t ConvertYearlingToRacehorse(uint32_t youngHorse);
// Deletes kept racehorses at random so that they and `incoming` new ones come to at most 800;
// returns how many were deleted.
uint32_t TrimVersusRacehorses(uint16_t* kept, uint32_t count, uint32_t incoming);
