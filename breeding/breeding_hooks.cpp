// The breeding layer's answers to the information windows and the event scenes (the drawn ranch):
// the mating checks and questions, the mating results screen, the race-schedule planner, the
// broodmare sale's remark, the young-horse sales' consultation, the mating preview of the July
// remark and the tastes a broodmare's purchase or sale teaches.
#include "breeding/breeding_hooks.h"

#include "breeding/mating_planner.h"
#include "breeding/mating_services.h"
#include "breeding/player_taste.h"
#include "breeding/sale_core.h"
#include "breeding/sale_floor.h"
#include "breeding/broodmare_sale_floor.h"
#include "breeding/sales.h"
#include "database/entities/sire_line.h"
#include "database/rules/sire_line_shares.h"
#include "events/event_hooks.h"
#include "breeding/mating_results_screen.h"
#include "breeding/rotation_planner.h"
#include "breeding/rotation_plan.h"
#include "database/entities/horse_extra_slots.h"
#include "breeding/ranch_view.h"
#include "info/window_hooks.h"

namespace {

// The consultation of the sale that runs.
void ConsultAboutSaleHorse(uint32_t horse) {
    if (g_SaleState.saleKind == kSaleDecember) {
        RunSingleYoungHorseSaleB(horse);
    } else {
        RunSingleYoungHorseSale(horse);
    }
}

// The preview the ranch manager's July remark on a mare in foal reads, over fresh sire-line shares.
void PreviewMatingForRemark(uint32_t stallion, uint32_t mare, uint32_t* fourth, uint32_t* fifth) {
    RefreshSireLineShares();
    const MatingResult r = PreviewMating(stallion, mare);
    ClearSireLineShares();
    if (fourth) *fourth = r.soundness;
    if (fifth) *fifth = r.potential;
}

// The pasture order's look at the stored schedule of one of the player's horses.
int HasPlannedRaceWithin(uint32_t horse, uint32_t weeks) {
    RotationPlan plan;
    plan.LoadFromHorse(FindHorseExtraSlot(horse));
    return plan.HasRaceWithin(weeks) ? 1 : 0;
}
void RemovePlannedRacesWithin(uint32_t horse, uint32_t weeks) {
    RotationPlan plan;
    plan.LoadFromHorse(FindHorseExtraSlot(horse));
    plan.RemoveRacesWithin(weeks);
    plan.StoreToHorse(horse);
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
    g_WindowHooks.runSingleYoungHorseSale = ConsultAboutSaleHorse;
    g_WindowHooks.previewMating = PreviewMatingForRemark;
    g_WindowHooks.learnMareSpeedTaste = LearnPlayerMareSpeedTaste;
    g_WindowHooks.learnMareTaste = LearnPlayerMareTaste;
    g_WindowHooks.learnMareCoatTaste = LearnPlayerMareCoatTaste;
    g_WindowHooks.hasPlannedRaceWithin = HasPlannedRaceWithin;
    g_WindowHooks.removePlannedRacesWithin = RemovePlannedRacesWithin;
    g_WindowHooks.scaleSalePrice = ScaleSalePrice;
    g_EventHooks.drawRanchView = DrawRanchView;
}
