// The trial ladder's rules that need no screen: the race surface and distance of a level, the
// points of a place, whether the player may go on, and the substitute a win awards.
#pragma once

#include <cstdint>

#include "customrace/trial_data.h"

// The ladder's last level, and the last level whose win still awards a substitute.
inline constexpr uint32_t kTrialLastLevel = kTrialLevels - 1;
inline constexpr uint32_t kTrialLastAwardLevel = 48;

// The race category's surface (turf for 0-4, dirt for 5-7) at levels 0-14 and 19, the other
// surface at every other level.
uint32_t TrialSurface(uint32_t level, uint32_t category);
// (3 - place) x (level + 1) x 10 for the first three places, halved for a substitute.
uint32_t TrialPoints(uint32_t level, uint32_t place, bool bySubstitute);
// The first three go on, except after the last level.
bool TrialOffersGoingOn(uint32_t level, uint32_t place);
// The preset a win of the trial horse itself awards (kNoPreset for none): only levels up to 48,
// and only when the horse ran itself.
uint32_t TrialAwardFor(const TrialData& data, uint32_t level, uint32_t place, bool bySubstitute, uint32_t rival);
// The draw behind it: a speciality by level, raised to grade 1 by a rival (or by chance when that
// grade-1 preset is unlocked already).
uint32_t PickTrialAward(const TrialData& data, uint32_t level, uint32_t rival);

// The race of the run's level on the custom conditions (race mode 2): the level's surface,
// distance, racecourse, going and weather, drawn in that order after the seed.
void BuildTrialRace(const TrialRun& run);
// The distance index of a level: fixed by category at levels 0-9, 14 and 19, from the category's
// band at 10-13 and 15-18, any at 20 and above.
uint32_t TrialDistanceIndex(uint32_t level, uint32_t category);

// The runner that enters the level's race as entrant 0 of `out`: the trial horse, or with runner
// choice 2 the trial horse changed by the chosen substitute's speciality and named after it (one
// more substitute use, at most 50). The race must be set up first: the speciality reads it.
void BuildPresetHorseTable(TrialRun& run, EntrantTable& out);
// Whether the race set up now suits a speciality (0-13) for a runner of the running style.
bool RaceSuitsSpeciality(uint32_t speciality, uint32_t runningStyle);

// The rival's name by index (0-24).
const char* GetTrialRivalName(uint32_t rival);
// The race category of the race set up now: turf 0-4 and dirt 5-7 by distance.
uint32_t TrialRaceCategory();
// Turns the entrant into the level's rival (by the level's chances) and gives its index, or
// kNoRival leaving the entrant as it was.
uint32_t RollTrialRival(uint32_t level, CustomHorse& horse);
// The level's field on the runner source: the trial horse as entrant 0 of `table` (put there by
// BuildPresetHorseTable), 17 random opponents, perhaps a rival, all at shuffled posts; the field
// prepared and the trial horse given the run's running style.
void SetUpTrialField(TrialRun& run, EntrantTable& table);
