// The player's mating planner and the checks and questions of a planned mating.
#include "breeding/mating_planner.h"

void RunMatingPlanner() {
    // Least form: the planner is not built yet.
}

int CheckMatingAllowed(uint32_t, uint32_t) { return 1; }

int ComposeMatingComment(uint32_t, uint32_t, int) { return 0; }

int ConfirmMating(uint32_t) { return 0; }
