// Least forms of the unit that stable_reservations.h declares, until it is built.
#include "season/stable_reservations.h"

void ClearStableReservations() {}
void ReviewPlayerYoungHorses() {}
void EntrustPlayerYoungHorses() {}
