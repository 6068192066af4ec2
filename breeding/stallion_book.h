// The stallions' books of the mating season: how many mares are booked to each stallion and how
// many he may take, and the room rules the mating passes read.
#pragma once

#include <cstdint>

// Both tables have a spare entry at 450, which counts the mares that no stallion could serve.
inline constexpr uint32_t kStallionBookEntries = 451;
// A count stops here: an 8-bit count must not wrap to 0 and open a full book again.
inline constexpr uint32_t kMostBookings = 255;

// Bookings and limits of every stallion to 0.
void ClearStallionBooks();
// Counts the season's bookings again from the covering stallions of the domestic mares in breeding.
void RecountStallionBooks();

uint32_t GetStallionBookings(uint32_t stallion);
// One more booking (the spare entry for 450 and above); it stops at 255.
void AddStallionBooking(uint32_t stallion);
uint32_t GetStallionBookLimit(uint32_t stallion);
void SetStallionBookLimit(uint32_t stallion, uint32_t limit);

// The limit of every stallion not retired: 25 for the only stallion of his line in his region,
// else 5 x (health 2 + 2).
void SetStallionBookLimits();
// Whether his line has exactly one stallion in his region (the line shares must be computed).
bool IsOnlyStallionOfLineInRegion(uint32_t stallion);

// The player's extra room at a stallion's ranch: the ranch's relation / `relationStep` (detailed
// ranches only) and the player's reputation / 10000.
uint32_t PlayerBookAllowance(uint32_t stallion, uint32_t relationStep);
// Bookings reached the limit and the player's allowance (relation / 20); never for a stallion
// standing at the player's ranch.
bool IsStallionBookFull(uint32_t stallion);
// Bookings below the limit.
bool HasBookRoom(uint32_t stallion);
// Bookings below the limit and the player's allowance (relation / 30); false for 450 and above.
bool HasBookRoomForPlayer(uint32_t stallion);
