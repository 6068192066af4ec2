// The year-end driver: the steps of the turn of the year in their fixed order and the id lists
// that pass between them.
#include "season/year_end.h"

#include "database/rules/chronicle_census.h"
#include "database/rules/sire_line_shares.h"
#include "database/storage/calendar.h"
#include "database/storage/chronicle.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/sire_line.h"
#include "database/entities/trainer.h"
#include "honours/stallion_comments.h"
#include "media/sound.h"
#include "season/broodmares_year_end.h"
#include "season/hall_of_fame.h"
#include "season/import_offers.h"
#include "season/main_screen_view.h"
#include "season/name_release.h"
#include "season/owner_breeder_records.h"
#include "season/owner_turnover.h"
#include "season/people_year_end.h"
#include "season/racehorse_ageing.h"
#include "season/racehorse_retirements.h"
#include "season/sire_dam_statistics.h"
#include "season/sire_line_foundation.h"
#include "season/stable_reservations.h"
#include "season/stallions_year_end.h"
#include "season/year_end_lists.h"
#include "season/young_horse_promotion.h"
#include "season/young_note_slots.h"

namespace {

// The three lists are plain buffers of the program: nothing can fail to take them halfway through
// the year end, and the work sub-heap is left to the steps' own temporary arrays.
uint16_t g_RetiringRacehorses[kRetiringListCapacity];
uint16_t g_LeavingBroodmares[kBroodmareListCapacity];
uint16_t g_LeavingStallions[kStallionListCapacity];

constexpr uint32_t kTrainerFinishCounters = 4;

// A list is handed back empty, so that a stale id never outlives its step.
template <size_t N>
void GiveBack(uint16_t (&list)[N], uint16_t end) {
    for (uint16_t& id : list) id = end;
}

void ResetTrainerYearFigures() {
    uint16_t trainers[kTrainerCount + 1];
    const uint32_t n = FindTrainersNoFilter(0, trainers);
    for (uint32_t i = 0; i < n; ++i) {
        SetTrainerEarnings(trainers[i], 0);
        for (uint32_t k = 0; k < kTrainerFinishCounters; ++k) SetTrainerFinishes(trainers[i], k, 0);
    }
}

}  // namespace

void RunYearEnd() {
    const bool music = IsAutoAdvanceOn() == 0;
    RefillRanchSlots();
    RefreshSireLineShares();
    FoundNewSireLine();
    g_MainScreenView.redrawMainScreen(0, -1);
    if (music) PlayMusic(static_cast<int>(kYearEndMusic), 1, 0);
    ClearStableReservations();
    TallyYearWinsByOwnerAndBreeder();
    AskPlayerRetirements();
    RetireRacehorses(g_RetiringRacehorses);
    g_LeavingBroodmares[0] = kBroodmareListEnd;
    AgeBroodmaresYearly(g_LeavingBroodmares);
    g_LeavingStallions[0] = kStallionListEnd;
    RetireOldStallions(g_LeavingStallions);
    RetiredFilliesToStud(g_RetiringRacehorses);
    RetiredColtsToStud(g_RetiringRacehorses);
    UpdateChronicleAtYearEnd();
    InductHallOfFameHorses();
    RecordGreyChampion();
    ShowYearEndLists();
    ReviewPlayerYoungHorses();
    TallySireStatistics();
    TallyDamStatistics();
    ClearRetiredRacehorses(g_RetiringRacehorses);
    GiveBack(g_RetiringRacehorses, kRacehorseNone);
    OfferImportedBroodmares();
    OfferImportedStallions();
    SellExcessBroodmares();
    LearnPlayerMareTastes();
    SellExcessStallions();
    AgeRacehorsesYearly();
    UpdatePeopleYearly();
    EntrustPlayerYoungHorses();
    PromoteYoungHorsesToRacehorses();
    ReplaceRetiringOwners();
    ClearRemovedBreedingStock(g_LeavingStallions, g_LeavingBroodmares);
    GiveBack(g_LeavingStallions, kStallionListEnd);
    GiveBack(g_LeavingBroodmares, kBroodmareListEnd);
    PruneRegistry();
    ReleaseUnusedCreatedNames();
    AgeStallionsAndBroodmares();
    ClearSireLineShares();
    SelectComments();
    StepYearCounter();
    DropInactiveJockeys();
    TrainRanchManagerFromYearlings();
    ClearAllSireLinePrizes();
    ClearStableReservations();
    ResetTrainerYearFigures();
    SetActivityMode(0);
    g_MainScreenView.refreshMainScreen(0, 0);
    if (music) StopMusic();
}
