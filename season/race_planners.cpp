// The weekly race planners of computer-run horses and the race travel.
#include "season/race_planners.h"

void PlanBigRaceFields() {
    // Least form: no big-race field is planned.
}

void PlanOpeningWeekRaces() {
    // Least form: no opening-week race is planned.
}

void PlanNextWeekRaces() {
    // Least form: no race of next week is planned.
}

void CheckPlayerRunnersNextWeek() {
    // Least form: the player's runners are not checked.
}

void UpdateRaceTravel() {
    // Least form: nobody travels.
}
