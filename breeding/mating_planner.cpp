// The player's mating planner.
#include "breeding/mating_planner.h"

void RunMatingPlanner() {
    // Least form: the planner is not built yet.
}
