// Least forms of the unit that young_horse_notes.h declares, until it is built.
#include "season/young_horse_notes.h"

void RefillRanchSlots() {}
