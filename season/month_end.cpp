// The month end and the monthly accounts.
#include "season/month_end.h"

void RunMonthEnd() {
    // Least form: the monthly accounts come with the month end.
}
