// The young-horse note slots of the player's ranch.
#pragma once

// Keeps the 40 note slots assigned to the player's young horses.
void RefillRanchSlots();
