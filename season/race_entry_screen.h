// The player's race-entry screen: his runners of the week, one row each, to keep entered or withdraw.
#pragma once

#include <cstdint>

// Shows the rows (the player's horses, their request keys whose low 8 bits name the race's entry
// slot, and the position of the first request of that race in the week's request list) and
// marks each row as entered (1) or withdrawn (0); returns the number left entered.
int RaceEntryScreen(int32_t rowCount, const uint16_t* horses, uint32_t* entered, const uint32_t* requestKeys,
                    const uint32_t* groupStarts);

// The colour of a jockey row in the jockey picker of the race entry (mark, jockey).
uint16_t GetEntryRowColour(uint16_t mark, uint32_t jockey);
