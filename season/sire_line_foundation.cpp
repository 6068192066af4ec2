// Least forms of the unit that sire_line_foundation.h declares, until it is built.
#include "season/sire_line_foundation.h"

void FoundNewSireLine() {}
void PruneRegistry() {}
