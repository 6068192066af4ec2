// The six stable reservations of young horses, in the least form the name list needs: one name
// word each, 0xFFFF when empty.
#include "season/reservations.h"

namespace {

uint16_t g_Reservations[kYoungHorseReservations] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};

}  // namespace

uint32_t GetReservedYoungHorse(uint32_t i) { return i < kYoungHorseReservations ? g_Reservations[i] : 0xFFFF; }

void SetReservedYoungHorse(uint32_t i, uint32_t word) {
    if (i < kYoungHorseReservations) g_Reservations[i] = static_cast<uint16_t>(word);
}

void ClearReservedYoungHorses() {
    for (uint16_t& r : g_Reservations) r = 0xFFFF;
}
