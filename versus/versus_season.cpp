// The owner-versus season between the options and the final screens.
#include "versus/versus_season.h"

#include <vector>

#include "database/calendar.h"
#include "database/horse_names.h"
#include "database/owner.h"
#include "database/race_calendar.h"
#include "database/race_entry.h"
#include "database/race_master.h"
#include "database/race_result.h"
#include "database/race_slot_code.h"
#include "database/racehorse.h"
#include "database/ranch.h"
#include "database/young_horse.h"
#include "season/race_choice.h"
#include "season/weekly_going.h"
#include "season/weekly_housekeeping.h"
#include "versus/owner_versus_mode.h"
#include "versus/versus_entries.h"
#include "versus/versus_fields.h"
#include "versus/versus_race_week.h"
#include "versus/versus_selections.h"
#include "versus/versus_stables.h"

namespace {

// A horse whose race of this week will not be run: a participant's horse plans anew, any other
// horse is simply freed of its plan.
void DropWeekPlan(uint32_t horse) {
    if (IsVersusOwnedHorse(horse)) {
        PlanNextRace(horse, 0, 0);
    } else {
        ClearHorseNextRace(horse);
    }
}

// Without the week's work tables nothing is entered: every plan of this week is dropped, as for a
// cancelled race.
void DropAllWeekPlans() {
    for (uint32_t horse = 0; horse < kRacehorseCount; ++horse) {
        if (IsRacehorseSlotFree(horse)) continue;
        const uint16_t next = static_cast<uint16_t>(GetHorseNextRace(horse));
        if (IsRaceCodeValid(next) && IsRaceCodeThisWeek(next)) DropWeekPlan(horse);
    }
}

}  // namespace

void CancelThinVersusRaces() {
    for (uint32_t slot = 0; slot < kEntrySlotCount; ++slot) {
        const uint16_t code = GetEntrySlotCode(slot);
        if (!IsRaceCodeValid(code) || GetRaceIndexFromCode(code) >= kRaceCount) continue;
        uint16_t horses[kEntryPlaces + 1];
        const uint32_t runners = GetEntryList(slot, horses, nullptr);
        if (runners >= 5) continue;
        for (uint32_t i = 0; i < runners; ++i) DropWeekPlan(horses[i]);
        SetPlannedRunnerCount(code, 0);
        ClearEntrySlot(slot);
        ClearResult(code, 0);
    }
}

void StartVersusBreeding() {
    // Least form: no broodmares, matings or foals are handed out yet.
}

void RunVersusYoungHorseSelections() {
    for (uint32_t share = 1; share <= 3; ++share) RunYoungHorseSelection(share);
}

void ConvertVersusYearlings() {
    std::vector<uint16_t> yearlings;
    for (uint32_t y = 0; y < kYoungHorseNone; ++y) {
        if (IsYoungHorseSlotFree(y) || GetYoungHorseAge(y) != 1 || !IsVersusOwnerId(GetYoungHorseOwner(y))) continue;
        const uint32_t ranch = GetYoungHorseKeptRanch(y);
        if (ranch < kRanchCount && GetRanchArea(ranch) <= 6) yearlings.push_back(static_cast<uint16_t>(y));
    }
    std::vector<uint16_t> kept;
    for (uint32_t horse = 0; horse < 2900; ++horse) {
        if (!IsRacehorseSlotFree(horse) && GetHorseAge(horse) == 2) kept.push_back(static_cast<uint16_t>(horse));
    }
    TrimVersusRacehorses(kept.data(), static_cast<uint32_t>(kept.size()), static_cast<uint32_t>(yearlings.size()));
    BuildNameUsage(0);
    for (uint16_t y : yearlings) ConvertYearlingToRacehorse(y);
    FreeNameUsage();
}

void PromoteVersusYearlings() {
    ConvertVersusYearlings();
    for (uint32_t owner = 0; owner < 58; ++owner) {
        if (IsVersusOwnerId(owner) && GetOwnerAffiliation(owner) <= 1) AssignVersusTrainers(owner);
    }
    std::vector<uint16_t> debutants;
    for (uint32_t horse = 0; horse < 2900; ++horse) {
        if (!IsRacehorseSlotFree(horse) && GetHorseAge(horse) == 2 && IsVersusOwnedHorse(horse)) {
            debutants.push_back(static_cast<uint16_t>(horse));
        }
    }
    PlanVersusDebuts(debutants.data(), static_cast<uint32_t>(debutants.size()));
}

void ShowVersusStables() {
    // Least form: the stables are not shown yet.
}

bool AdvanceVersusWeek() {
    RollWeeklyGoing();
    SetWeeklyRaceConditions();
    ClearAllEntries();
    bool races = false;
    if (MakeVersusRaceEntries() != 0) {
        if (!MakeVersusEntries()) DropAllWeekPlans();
        races = true;
    }
    RunThisWeekRaceHandlers();
    CancelThinVersusRaces();
    return races;
}

void RunVersusRaceWeek(OwnerVersusScreen& screen) {
    // The handlers run a second time in a versus week, as the race days begin.
    RunThisWeekRaceHandlers();
    SetWeekPhase(0);
    const uint32_t period = GetPeriod();
    const uint32_t week = GetWeekOfPeriod();
    auto run = [&](uint32_t type, uint32_t day, uint32_t number) {
        const uint16_t code = MakeScheduledRaceCode(type, period, week, day, number);
        if (code == kRaceCodeNone) return;
        const uint32_t slot = GetEntrySlotOfCode(code, 1);
        if (slot < kEntrySlotCount && GetEntryList(slot, nullptr, nullptr) > 0) RunVersusRace(code, screen);
    };
    // The regional races come first.
    if (HasScheduledRaces(5, period, week)) {
        for (uint32_t number = 0; number <= 1; ++number) run(5, 2, number);
    }
    for (uint32_t day = 0; day <= 1; ++day) {
        SetWeekPhase(day + 1);
        for (uint32_t number = 0; number <= 10; ++number) {
            for (uint32_t type = 0; type <= 2; ++type) {
                if (HasScheduledRaces(type, period, week)) run(type, day, number);
            }
        }
    }
}
