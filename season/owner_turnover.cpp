// Least forms of the unit that owner_turnover.h declares, until it is built.
#include "season/owner_turnover.h"

void ReplaceRetiringOwners() {}
