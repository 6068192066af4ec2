// The weekly race planners of computer-run horses and the race travel.
#pragma once

// Plans computer-run horses into the designated big races ahead.
void PlanBigRaceFields();
// Plans the races of the first week of a year, in that week only.
void PlanOpeningWeekRaces();
// Plans computer-run horses into next week's races.
void PlanNextWeekRaces();
// Lets the player choose when too many of his horses are planned for one race next week.
void CheckPlayerRunnersNextWeek();
// Sends horses away to their overseas-circuit races and brings them home.
void UpdateRaceTravel();
