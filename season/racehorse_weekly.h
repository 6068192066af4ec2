// The racehorses' weekly step: condition, fatigue, weight and form in the stable, rest at pasture,
// the report on the player's horses back from pasture, and the rests decided or planned this week.
#pragma once

#include <cstdint>

inline constexpr uint32_t kReturnedHorsesMax = 36;

// Every racing horse of ids 0-4499 in id order, then the report on the returned horses.
void UpdateRacehorsesWeekly();
// The weekly step of a horse in its stable.
void UpdateRacehorseCondition(uint32_t horse);
// Two parts of the stable step with the trainer's values given: the body weight towards the base
// weight (conditioning 2 `v`, training intensity `t` 0-4 with 4 for computer stables, a race this
// week or next) and the form towards its share of the cap (skill `e`, the horse's last race).
void ApplyWeeklyWeight(uint32_t horse, int32_t v, int32_t t, bool raceSoon);
void ApplyWeeklyForm(uint32_t horse, int32_t e, uint16_t lastRace);
// The weekly step of a horse at pasture; a finished rest of the player's horse joins the week's
// returned horses.
void UpdateRestingRacehorse(uint32_t horse);
// Horses of ids 0-2899 in their stable with a rest reason go to pasture (a plain rest is cleared).
void ClearInvalidRacePlans();
// The rests the player's race plans call for, and long breaks of computer horses before a far race.
void StartPlannedRests();

// The horses that came back from pasture in the running weekly step (at most 36).
uint32_t GetReturnedHorses(const uint16_t** ids);
// The percent chance that the veterinary report lowers a runner code: veterinary level 0-2 and
// the weeks from the horse's date to its last race (negative: in the past).
int32_t ReturnReportChance(uint32_t veterinaryLevel, int32_t weeksToLastRace);
// The trainer's three messages about a horse sent to pasture for a reason 1-5; false for another
// reason.
bool GetRestTalkMessages(uint32_t horse, uint32_t reason, uint32_t messages[3]);
// The script register the trainer's rest talk reads: rest weeks in units of about a month.
int32_t RestTalkRegister(uint32_t restWeeks);
