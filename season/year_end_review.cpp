// The year-end review shown when a year closes.
#include "season/year_end_review.h"

void RunYearEndReview() {
    // Least form: the review comes with its own screen.
}
