// The breeding layer's answers to the information windows: the mating checks and questions, the
// mating results screen, the race-schedule planner, the broodmare sale's remark, the mating preview
// of the July remark and the tastes a broodmare's purchase or sale teaches.
#include "breeding/breeding_hooks.h"

#include "breeding/mating_planner.h"
#include "breeding/mating_services.h"
#include "breeding/player_taste.h"
#include "breeding/sales.h"
#include "database/sire_line.h"
#include "breeding/mating_results_screen.h"
#include "breeding/rotation_planner.h"
#include "info/window_hooks.h"

namespace {

// The preview the ranch manager's July remark on a mare in foal reads, over fresh sire-line shares.
void PreviewMatingForRemark(uint32_t stallion, uint32_t mare, uint32_t* fourth, uint32_t* fifth) {
    RefreshSireLineShares();
    const MatingResult r = PreviewMating(stallion, mare);
    ClearSireLineShares();
    if (fourth) *fourth = r.soundness;
    if (fifth) *fifth = r.potential;
}

}  // namespace

void InstallBreedingHooks() {
    g_WindowHooks.checkMatingAllowed = CheckMatingAllowed;
    g_WindowHooks.composeMatingComment = ComposeMatingComment;
    g_WindowHooks.confirmMating = ConfirmMating;
    g_WindowHooks.showMatingResults = ShowMatingScreen;
    g_WindowHooks.runRotationPlanner = RunRotationPlanner;
    g_WindowHooks.proposeRace = RotationPlanner::ProposeRace;
    g_WindowHooks.runSingleBroodmareSale = RunSingleBroodmareSale;
    g_WindowHooks.previewMating = PreviewMatingForRemark;
    g_WindowHooks.learnMareSpeedTaste = LearnPlayerMareSpeedTaste;
    g_WindowHooks.learnMareTaste = LearnPlayerMareTaste;
    g_WindowHooks.learnMareCoatTaste = LearnPlayerMareCoatTaste;
}
