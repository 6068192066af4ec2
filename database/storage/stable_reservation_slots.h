// The stables' six reservations for the player's young horses: which young horse, the trainer
// that takes it and its name word. Not saved with the game; the year end fills and reads them.
#pragma once

#include <cstdint>

inline constexpr uint32_t kStableReservations = 6;
inline constexpr uint32_t kReservationFree = 2400;        // no young horse
inline constexpr uint32_t kReservationNoTrainer = 222;
inline constexpr uint32_t kReservationNoName = 0xFFFF;

// Every reservation becomes (2400, 222, 0xFFFF).
void ClearStableReservations();
// The first free reservation takes the young horse; when all six are taken nothing happens.
void AddStableReservation(uint32_t youngHorse);
// The young horse's slot 0-5, or -1.
int32_t FindStableReservation(uint32_t youngHorse);
void SetReservationTrainer(uint32_t youngHorse, uint32_t trainer);
void SetReservationName(uint32_t youngHorse, uint32_t word);
// 222 / 0xFFFF when the young horse has no reservation.
uint32_t GetReservationTrainer(uint32_t youngHorse);
uint32_t GetReservationName(uint32_t youngHorse);
// The name word of slot 0-5; 0xFFFF for a free slot and for slots beyond 5.
uint32_t GetReservationNameAt(uint32_t slot);
