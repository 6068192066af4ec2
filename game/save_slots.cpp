// The save slots.
#include "game/save_slots.h"

int AskLoadSlot(int) {
    // Least form: as if the player cancelled the slot menu.
    return 1;
}
