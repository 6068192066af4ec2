// The six stable reservations of young horses: the name words the stables have put aside.
#pragma once

#include <cstdint>

inline constexpr uint32_t kYoungHorseReservations = 6;

// The name word of reservation i (0-5); 0xFFFF for an empty reservation and for i above 5.
uint32_t GetReservedYoungHorse(uint32_t i);
// Stores a name word (or 0xFFFF) in reservation i; other i are ignored.
void SetReservedYoungHorse(uint32_t i, uint32_t word);
void ClearReservedYoungHorses();
