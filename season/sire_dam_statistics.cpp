// Least forms of the unit that sire_dam_statistics.h declares, until it is built.
#include "season/sire_dam_statistics.h"

void TallySireStatistics() {}
void TallyDamStatistics() {}
