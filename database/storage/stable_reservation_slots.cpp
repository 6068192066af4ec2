// The six stable reservations of the player's young horses.
#include "database/storage/stable_reservation_slots.h"

namespace {

// A slot counts as taken while youngHorse differs from 2400, which is also the record count of the
// young horse table and so not the index of a real record. The other two fields play no part in
// that test.
struct Reservation {
    uint16_t youngHorse;
    uint16_t trainer;
    uint16_t word;
};

Reservation g_Reservations[kStableReservations] = {
    {kReservationFree, kReservationNoTrainer, kReservationNoName}, {kReservationFree, kReservationNoTrainer, kReservationNoName},
    {kReservationFree, kReservationNoTrainer, kReservationNoName}, {kReservationFree, kReservationNoTrainer, kReservationNoName},
    {kReservationFree, kReservationNoTrainer, kReservationNoName}, {kReservationFree, kReservationNoTrainer, kReservationNoName}};

}  // namespace

void ClearStableReservations() {
    for (Reservation& r : g_Reservations) r = {kReservationFree, kReservationNoTrainer, kReservationNoName};
}

// The scan does not look for an earlier reservation: a horse added twice takes two slots, and the
// lookups by horse reach only the first.
void AddStableReservation(uint32_t youngHorse) {
    for (Reservation& r : g_Reservations) {
        if (r.youngHorse != kReservationFree) continue;
        r = {static_cast<uint16_t>(youngHorse), kReservationNoTrainer, kReservationNoName};
        return;
    }
}

int32_t FindStableReservation(uint32_t youngHorse) {
    for (uint32_t i = 0; i < kStableReservations; ++i) {
        // Without the test for 2400 a search for that value would find the first free slot, and
        // the setters would write into it.
        if (g_Reservations[i].youngHorse == youngHorse && youngHorse != kReservationFree) return static_cast<int32_t>(i);
    }
    return -1;
}

void SetReservationTrainer(uint32_t youngHorse, uint32_t trainer) {
    const int32_t i = FindStableReservation(youngHorse);
    if (i >= 0) g_Reservations[i].trainer = static_cast<uint16_t>(trainer);
}

void SetReservationName(uint32_t youngHorse, uint32_t word) {
    const int32_t i = FindStableReservation(youngHorse);
    if (i >= 0) g_Reservations[i].word = static_cast<uint16_t>(word);
}

uint32_t GetReservationTrainer(uint32_t youngHorse) {
    const int32_t i = FindStableReservation(youngHorse);
    return i >= 0 ? g_Reservations[i].trainer : kReservationNoTrainer;
}

uint32_t GetReservationName(uint32_t youngHorse) {
    const int32_t i = FindStableReservation(youngHorse);
    return i >= 0 ? g_Reservations[i].word : kReservationNoName;
}

uint32_t GetReservationNameAt(uint32_t slot) {
    // A free slot needs no test of its own: its word is 0xFFFF, because clearing writes that value
    // and the name setter reaches taken slots only.
    return slot < kStableReservations ? g_Reservations[slot].word : kReservationNoName;
}
