// The weekly race entry and the jockey assignment.
#include "season/weekly_race_entry.h"

void RunWeeklyRaceEntry() {
    // Least form: no horse is entered.
}
