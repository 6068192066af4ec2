// Giving back what one run of the program left in the test process.
#pragma once

// Closes and frees what the start-up opened, so the next run starts as a fresh process would.
void ForgetEarlierRun();
