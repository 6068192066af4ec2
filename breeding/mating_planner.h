// The player's mating planner, opened from the main screen in May and June.
#pragma once

void RunMatingPlanner();
