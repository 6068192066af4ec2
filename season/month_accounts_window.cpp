// The monthly statement screen and the play-data pages.
#include "season/month_end.h"

void ShowMonthAccountsWindow(const MonthStatement&) {
    // Least form: the statement screen is not drawn yet; the accounts are settled without it.
}

void RunPlayDataWindow() {
    // Least form: the play-data pages are not shown yet; the game ends without them.
}
