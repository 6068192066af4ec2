// The magazine's small shared searches: the big races of last week and this week, the owner and
// jockey who just reached a hundredth win, the race a trial leads to, and two list tests.
#pragma once

#include <cstdint>

// Last week's date and the years back of its races' results (1 in the first week of a year).
struct LastWeek {
    uint32_t period = 0, week = 0, yearsAgo = 0;
};
LastWeek GetLastWeek();
uint32_t LastWeekYearsAgo();

// Home graded races (GI-GIII) run last week with a stored result, calendar order; at most two.
uint32_t ListLastWeekBigRaces(uint16_t codes[2]);
// Home graded races of this week with more than two horses entered; at most two.
uint32_t ListThisWeekBigRaces(uint16_t codes[2]);
// Last week's overseas-circuit and regional graded races with a result, calendar order; at most
// `room` are written, the count returned is the number written.
uint32_t ListLastWeekOverseasRaces(uint16_t* codes, uint32_t room);
uint32_t ListLastWeekRegionalRaces(uint16_t* codes, uint32_t room);
// The same for the plan categories of a flag word (circuit bits 31-28, grade bits 27-25).
uint32_t ListLastWeekRaceCodes(uint32_t flags, uint16_t* codes, uint32_t room);

// The owner whose win milestone is set (the player first, else the most career wins); 238 when
// none. The jockey likewise by career wins; 400 when none.
uint32_t FindMilestoneOwner();
uint32_t FindMilestoneJockey();

// The race a race right of this kind leads to; 0xFFFF for kind 0 and kinds outside the table.
uint32_t GetTrialTargetRace(uint32_t rightKind);
bool IsTrialRace(uint32_t race);
// The trial target of a race index, 0xFFFF when the race awards no right.
uint32_t GetRaceTrialTarget(uint32_t race);

bool IsIdInList(uint32_t count, uint16_t id, const uint16_t* list);
bool IsIdInFour(uint16_t id, const uint16_t list[4]);

// Whether a tab of the open magazine has something to show: the results tab (value 3) only when
// the results lists hold a race.
bool HasResultsTabContent(int32_t tab);
