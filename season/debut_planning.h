// Debut planning of the two-year-olds that have not entered a stable yet: the month-end quotas
// from the year's newcomer races, the newcomer races of the planned weeks and the choice of one of
// them for each horse sent into training.
#pragma once

#include <cstdint>
#include <vector>

// The newcomer races one month end looks at, with the counts the quotas are made from.
struct DebutRaceList {
    std::vector<uint16_t> codes;   // race slot codes, age field 2
    uint32_t planned[3] = {};      // N: newcomer races found in the planned weeks, by meeting type
    uint32_t year[3] = {};         // Y: the year's newcomer races early in their four-week block
};

// The start week of the planned weeks for month index 0-9 and meeting type 0-2; -1 for none (also
// for every index or type outside the table).
int32_t GetDebutStartWeek(uint32_t month, uint32_t type);

// Counts the year's newcomer races and lists those of the month's planned weeks.
DebutRaceList BuildDebutRaceList(uint32_t month);

// How many of `horses` two-year-olds of one stable location to send into training, from the
// newcomer races of the location's own meeting type (n), of the local meetings (nLocal) and the
// year's share e; 0 when the year has no such races.
uint32_t ComputeDebutQuota(uint32_t n, uint32_t nLocal, uint32_t horses, uint32_t e);

// Whether a horse of region 0 or 1 may be planned into a listed race at all: the race's meeting
// type is the local one or the region's, the horse's sex may run it, and a foreign-bred horse
// needs a mixed race.
bool IsDebutRaceOpen(uint32_t horse, uint16_t code, uint32_t region);
// The score of an open race for the horse; -1 when its planned field is already too large (5 for
// the detailed records, 8 for the light ones).
int32_t ScoreDebutRace(uint32_t horse, uint16_t code, uint32_t region, bool light);

// Plans one two-year-old of the detailed records into one of the listed races and sends it into
// training; a player's horse gets the race into its race plan and is added to `report`.
void PlanDebutRaceHome(uint32_t horse, uint32_t region, const DebutRaceList& list, std::vector<uint16_t>& report);
// The same for a horse of the light records: only its next race is set.
void PlanDebutRaceLight(uint32_t horse, uint32_t region, const DebutRaceList& list);

// The month-end planning, month index 0 (February) to 9 (November); nothing above 9. Returns the
// player's horses planned in this run (they are also shown unless automatic advance runs).
std::vector<uint16_t> PlanDebutRaces(uint32_t month);
