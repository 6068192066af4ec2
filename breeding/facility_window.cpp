// The facility window; not built yet.
#include "breeding/facility_window.h"

void RunFacilityWindow(int complete) {
    // Least form: the facility window is not built yet and closes at once.
    (void)complete;
}
