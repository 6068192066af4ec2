// The year-end processing after the year-end review.
#include "season/year_end.h"

#include "database/calendar.h"

void RunYearEnd() {
    // Least form: only the year counter moves on.
    StepYearCounter();
}
