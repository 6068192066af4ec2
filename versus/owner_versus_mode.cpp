// The owner-versus mode.
#include "versus/owner_versus_mode.h"

void RunOwnerVersusMode() {
    // Least form: returns at once to the title screen.
}
