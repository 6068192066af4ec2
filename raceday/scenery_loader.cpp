// The race view's scenery loader.
#include "raceday/scenery_loader.h"

void StopLoaderThread() {
    // Least form: there is no loader thread yet, so there is nothing to stop.
}
