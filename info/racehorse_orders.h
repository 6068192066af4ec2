// What the racehorse window asks for a horse: the trainer's remark, the stable orders of the
// command ring, the race options and the race-schedule planner. Each returns nonzero when it
// changed the horse (for the planner and the orders that say so), so the window refreshes.
#pragma once

#include <cstdint>

// The trainer's remark on the horse (command 162): in the owner-versus mode on its dam and price,
// while the year end decides the retirements and shows its lists on what the horse becomes,
// otherwise the everyday remark of its trainer or of the person of the ranch keeping it.
void TellTrainerRemark(uint32_t horse);
// The everyday remark's message (59000-59110) for the horse at `place` (0 its stable, 1 pasture,
// 2 elsewhere) with its next race; register 0 gets the trainer's value, or the rest weeks left.
uint32_t ChooseTrainerRemark(uint32_t horse, uint32_t trainer, uint32_t place, uint32_t nextRace);
int IsRetiredMare(uint32_t horse);
int IsRetiredColt(uint32_t horse);
// Whether the horse suits the trainer's speciality.
int IsHorseTrainerSpeciality(uint32_t trainer, uint32_t horse);
// Rest at pasture (284): nonzero when the horse was sent out.
int32_t OrderRest(uint32_t horse);
// Training intensity (285).
int32_t OrderTrainingIntensity(uint32_t horse);
// A jockey for this week or a planned race (288): nonzero when one was changed.
int32_t ChangeJockey(uint32_t horse);
// The regular jockey (289, 290): nonzero when changed.
int32_t ChooseRegularJockey(uint32_t horse);
// Retirement (291, 292): nonzero when the horse was retired; the window then closes with kInfoClosed.
int32_t RetireRacehorse(uint32_t horse);
// The race options (287) are info/race_option_dialog.h. The race-schedule planner (283) is the breeding layer's, reached through
// g_WindowHooks.runRotationPlanner (info/window_hooks.h).
