// The player's mating planner, opened from the main screen in May and June, and the checks and
// questions of a mating that the stallion window's mating view asks.
#pragma once

#include <cstdint>

void RunMatingPlanner();

// Least form: every mating is allowed (1); the refusals the ranch manager tells come with the
// planner.
int CheckMatingAllowed(uint32_t stallion, uint32_t broodmare);
// Least form: no comment on the planned mating is made; with `ask` the answer is no (0).
int ComposeMatingComment(uint32_t broodmare, uint32_t stallion, int ask);
// Least form: the player agrees to no mating (0).
int ConfirmMating(uint32_t stallion);
