// The fixed follow-up races after a horse's last race and after big races.
#include "season/follow_up_races.h"

uint16_t ChooseFollowUpRace() {
    // Least form: no follow-up table yet, so every top horse goes to its category search.
    return 0xFFFF;
}

uint16_t ChooseRaceAfterBigRace(uint32_t, uint32_t, uint32_t) {
    // Least form: no race after a big race yet; the runner is planned afresh.
    return 0xFFFF;
}

uint16_t ChooseRaceAfterAwayGI(uint32_t, uint32_t) {
    // Least form: no circuit race after an away grade-one race yet; the runner is planned afresh.
    return 0xFFFF;
}
