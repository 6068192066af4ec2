// The stables' reservations for the player's young horses and the year's choices about them.
#pragma once

#include <cstdint>

// Least form: the reservations are left as they are.
// Empties every stable reservation.
void ClearStableReservations();
// Least form: the player keeps all of them.
// Asks the player which of his young horses he keeps.
void ReviewPlayerYoungHorses();
// Least form: nobody is entrusted.
// Entrusts the player's young horses of racing age to stables.
void EntrustPlayerYoungHorses();
