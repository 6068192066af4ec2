// Checks on the runners of the current race and their records that the newspaper articles and the
// pre-race comments choose their texts by.
#pragma once

#include <cstdint>

#include "database/rules/horse_results.h"

inline constexpr uint32_t kNoWeeks = 2147483647;
inline constexpr uint32_t kNoRaceIndex = 0xFFFF;

// A check on a horse (racehorse id) for a race (race master index).
using RunnerCheck = bool (*)(uint32_t horse, uint32_t race);

bool HasNoPreviousRace(uint32_t horse);
bool HasNoWins(uint32_t horse);
// About to run the third leg of a crown (race 1009 or 975) with both earlier legs won this season.
bool IsTripleCrownBid(uint32_t horse, uint32_t race);
// About to run the second leg (race 751 or 742) with the first won this season.
bool IsDoubleBid(uint32_t horse, uint32_t race);
// Won this grade-one race last year (only races with a known slot; never a two-year-old).
bool IsDefendingChampion(uint32_t horse, uint32_t race);
// Weeks from the horse's last race to the race being run; kNoWeeks without a last race.
uint32_t GetWeeksSinceLastRace(uint32_t horse);
// race: the last race's master index (kNoRaceIndex when none). True when that race was won at most
// 12 weeks ago.
bool WonLastRaceRecently(uint32_t horse, uint32_t* race);
bool IsUnbeatenWithThreeStarts(uint32_t horse);
// GetWinningStreak lives with the career walks (database/rules/horse_results.h): the race commentary
// reads it too.
// The horse finished ahead of today's favourite in the race both ran last; race: its index.
bool BeatFavouriteLastTime(uint32_t horse, uint32_t* race);
// kg: the body weight the horse ran at in its last race, when that race's result of a season the
// horse raced in holds it.
bool GetLastRaceBodyWeight(uint32_t horse, uint32_t* kg);
// The heaviest weight in the field, a filly or mare counting 2 kg more.
uint32_t GetTopAdjustedWeight();
// Runs the check on every other runner's horse; runner: the last one that passed.
bool FindOtherRunner(uint32_t horse, uint32_t race, uint32_t* runner, RunnerCheck check);
