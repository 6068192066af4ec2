// The year-end processing after the year-end review.
#pragma once

// Closes the year while its counter mod 10000 is below 9999 and moves the year counter on itself.
void RunYearEnd();
