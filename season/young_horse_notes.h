// The young-horse note slots of the player's ranch.
#pragma once

#include <cstdint>

// Least form: the note slots are left as they are.
// Keeps the 40 young-horse note slots assigned to the young horses the player still owns.
void RefillRanchSlots();
