// The replay of the endings; not built yet.
#include "events/ending_replay.h"

void ReplayEnding(uint32_t ending) {
    // Least form: the ending scenes are not built yet, so nothing is shown.
    (void)ending;
}
