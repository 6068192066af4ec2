// The young-horse note slots kept on the young horses the player owns.
#pragma once

// Clears every note slot whose young horse is no longer the player's and gives each slot cleared
// this way to the first of his young horses without a note (the first free slot is taken).
void RefillRanchSlots();
