// The breeding layer's answers to the information windows: the mating checks and questions, the
// mating results screen and the race-schedule planner.
#include "breeding/breeding_hooks.h"

#include "breeding/mating_planner.h"
#include "breeding/mating_results_screen.h"
#include "breeding/rotation_planner.h"
#include "info/window_hooks.h"

void InstallBreedingHooks() {
    g_WindowHooks.checkMatingAllowed = CheckMatingAllowed;
    g_WindowHooks.composeMatingComment = ComposeMatingComment;
    g_WindowHooks.confirmMating = ConfirmMating;
    g_WindowHooks.showMatingResults = ShowMatingScreen;
    g_WindowHooks.runRotationPlanner = RunRotationPlanner;
}
