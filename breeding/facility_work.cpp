// The building and refitting of the player's ranch facilities.
#include "breeding/facility_work.h"

void ProgressFacilityWork() {
    // Least form: the facility work stands still.
}
