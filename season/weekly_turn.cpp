// The weekly turn: facility work, the weekly seed, the week's races, the racehorses, the yearly
// schedule, the planners and the weekly events.
#include "season/weekly_turn.h"

#include "breeding/breeding_year.h"
#include "breeding/facility_work.h"
#include "breeding/foal_generation.h"
#include "breeding/broodmare_sale.h"
#include "breeding/sales.h"
#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/owner.h"
#include "database/entities/race_entry.h"
#include "database/storage/table_hooks.h"
#include "events/event_manager.h"
#include "framework/numbers.h"
#include "gamekit/base_window.h"
#include "info/dialogue.h"
#include "season/big_race_preview.h"
#include "season/fan_vote.h"
#include "season/invitations.h"
#include "season/main_screen_view.h"
#include "season/notable_horse_checks.h"
#include "season/race_planners.h"
#include "season/racehorse_weekly.h"
#include "season/young_note_slots.h"
#include "season/turn_date.h"
#include "season/weekly_going.h"
#include "season/weekly_race_entry.h"

int32_t g_TurnPeriod = 0;
int32_t g_TurnWeek = 0;

namespace {

struct YearlyHappening {
    uint32_t weekOfYear;
    const char* name;
    void (*first)();
    void (*second)();
};

// At most one happening a week; week 17 pairs the broodmares before the young horses are shared.
constexpr YearlyHappening kYearlySchedule[] = {
    {8, "InviteMarchRace", InviteMarchRace, nullptr},
    {13, "GenerateFoals", GenerateFoals, nullptr},
    {17, "PairComputerBroodmares DistributeYoungHorsesMay", PairComputerBroodmares, DistributeYoungHorsesMay},
    {23, "RunFanVoteJune", RunFanVoteJune, nullptr},
    {30, "RunSummerSale", RunSummerSale, nullptr},
    {35, "DistributeYoungHorsesSeptember", DistributeYoungHorsesSeptember, nullptr},
    {38, "ChooseMaresForComputerOwners", ChooseMaresForComputerOwners, nullptr},
    {39, "RunBroodmareSale", RunBroodmareSale, nullptr},
    {45, "InviteNovemberRaces", InviteNovemberRaces, nullptr},
    {48, "RegroupYoungHorses", RegroupYoungHorses, nullptr},
    {49, "RunFanVoteDecember", RunFanVoteDecember, nullptr},
    {50, "RunDecemberSale", RunDecemberSale, nullptr},
};

}  // namespace

uint32_t GetWeeklySeed(uint32_t yearMod10000, uint32_t period, uint32_t week) {
    return (yearMod10000 + 1) * (week + 1) * (period + 1) + 4321;
}

const char* GetYearlyHappeningName(uint32_t weekOfYear) {
    for (const YearlyHappening& h : kYearlySchedule) {
        if (h.weekOfYear == weekOfYear) return h.name;
    }
    return nullptr;
}

bool RunYearlyHappening(uint32_t weekOfYear) {
    for (const YearlyHappening& h : kYearlySchedule) {
        if (h.weekOfYear != weekOfYear) continue;
        GetDialogue().Trace(h.name);
        h.first();
        if (h.second) h.second();
        return true;
    }
    return false;
}

void RunWeeklyTurn() {
    GetDialogue().Trace("RunWeeklyTurn");
    ProgressFacilityWork();
    HoldMainScreenUpdates();
    g_MainScreenView.redrawMainScreen(0, -1);
    if (IsAutoAdvanceOn() && CountDownAutoAdvance() == 0) g_TableHooks.closeAutoAdvanceScreen();
    g_TurnPeriod = static_cast<int32_t>(GetPeriod());
    g_TurnWeek = static_cast<int32_t>(GetWeekOfPeriod());
    const uint32_t seed = GetWeeklySeed(GetYearMod10000(), static_cast<uint32_t>(g_TurnPeriod),
                                        static_cast<uint32_t>(g_TurnWeek));
    SetRandomSeed(seed);
    ClearAllEntries();
    RunBigRacePreview();
    // The preview lets go of the hold itself; whatever it did, the main window must not stay
    // frozen for the rest of the turn.
    ReleaseMainScreenUpdates();
    RefillRanchSlots();
    // The preview and the note slots may wait for the player, and every poll draws a number:
    // from here on the same date draws the same numbers however long the player took.
    SetRandomSeed(seed);
    RollWeeklyGoing();
    SetWeeklyRaceConditions();
    UpdateRacehorsesWeekly();
    ClearInvalidRacePlans();
    PlanBigRaceFields();
    RunYearlyHappening(GetTurnWeekOfYear());
    PlanOpeningWeekRaces();
    RunWeeklyRaceEntry();
    PlanNextWeekRaces();
    CheckPlayerRunnersNextWeek();
    UpdateRaceTravel();
    StartPlannedRests();
    if (IsAutoAdvanceOn()) g_MainScreenView.animateAutoAdvanceGauges();
    SetAllOwnersWeeklyFlag(0);
    EventManager::ClearTopics();
    EventManager::ownerTalkThisWeek = 0;
    EventManager::RunAll(kEventWeekly, 0);
    RunNotableHorseChecks();
    g_MainScreenView.refreshMainScreen(0, 0);
}
