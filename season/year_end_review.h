// The year-end review shown when a year closes.
#pragma once

// The review of the closing year.
void RunYearEndReview();
