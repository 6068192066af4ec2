// The young-horse note slots of the player's ranch.
#include "season/ranch_note_slots.h"

void RefillRanchSlots() {
    // Least form: the note slots stay as they are.
}
