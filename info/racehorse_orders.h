// What the racehorse window asks for a horse: the trainer's remark, the stable orders of the
// command ring, the race options and the race-schedule planner. Each returns nonzero when it
// changed the horse (for the planner and the orders that say so), so the window refreshes.
#pragma once

#include <cstdint>

// The trainer's remark on the horse (command 162).
void TellTrainerRemark(uint32_t horse);
// Rest at pasture (284): nonzero when the horse was sent out.
int32_t OrderRest(uint32_t horse);
// Training intensity (285).
int32_t OrderTrainingIntensity(uint32_t horse);
// The three race options (287).
int32_t RunRaceOptionDialog(uint32_t horse);
// A jockey for this week or a planned race (288): nonzero when one was changed.
int32_t ChangeJockey(uint32_t horse);
// The regular jockey (289, 290): nonzero when changed.
int32_t ChooseRegularJockey(uint32_t horse);
// Retirement (291, 292): nonzero when the horse was retired.
int32_t RetireRacehorse(uint32_t horse);
// The race-schedule planner (283) is the breeding layer's, reached through
// g_WindowHooks.runRotationPlanner (info/window_hooks.h).
