// The month end and the monthly accounts.
#pragma once

// Closes the calendar month after its last Sunday; may request the end of the game.
void RunMonthEnd();
