// The race weekend: the race days of a week with their screens.
#include "raceday/race_weekend.h"

void RaceWeekendScreen() {
    // Least form: the race days come with the race weekend; no race is run.
}
