// The weekly housekeeping.
#include "season/weekly_housekeeping.h"

#include <cstdint>

#include "breeding/auto_mating.h"
#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/rules/race_plan.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "info/dialogue.h"
#include "season/race_choice.h"

namespace {

struct DatedRaceHandler {
    uint16_t code;
    void (*handler)();
};

// Walked in this order: in week 47 the list of rights 3 is emptied before that of rights 4.
constexpr DatedRaceHandler kDatedRaceHandlers[] = {
    {0x3A68, ClearRaceRights1}, {0x5260, ClearRaceRights1}, {0xA668, ClearRaceRights1},
    {0x3E60, ClearRaceRights0}, {0x5660, ClearRaceRights0}, {0xAA68, ClearRaceRights0},
    {0x4A60, ClearRaceRights2}, {0x6668, ClearRaceRights3}, {0xBE60, ClearRaceRights3},
    {0xCE60, ClearRaceRights3}, {0xBE40, ClearRaceRights4},
};

constexpr uint32_t kAutoMatingWeekMay = 21;
constexpr uint32_t kAutoMatingWeekJune = 25;
constexpr uint32_t kSmallestField = 5;
// Races from this index on are not run by the home calendar's entry table.
constexpr uint32_t kWeeklyHousekeepingRaceIndexLimit = 2467;

}  // namespace

void RunAutoMatingWeeks() {
    const uint32_t week = GetWeekOfYear();
    if (week == kAutoMatingWeekMay) {
        GetDialogue().Trace("RunAutoMating 4");
        RunAutoMating(4);
    } else if (week == kAutoMatingWeekJune) {
        GetDialogue().Trace("RunAutoMating 5");
        RunAutoMating(5);
    }
}

void RunThisWeekRaceHandlers() {
    for (const DatedRaceHandler& h : kDatedRaceHandlers)
        if (IsRaceCodeThisWeek(h.code)) h.handler();
}

void CancelSmallFieldRaces() {
    // The horses of the cancelled fields are planned again in one pass: clearing entries, results
    // and planned-runner counts leaves the calendar and the race master as they are.
    HomeScheduleScope pass;
    for (uint32_t slot = 0; slot < kEntrySlotCount; ++slot) {
        const uint16_t code = GetEntrySlotCode(slot);
        if (!IsRaceCodeValid(code) || GetRaceIndexFromCode(code) >= kWeeklyHousekeepingRaceIndexLimit) continue;
        uint16_t horses[kEntryPlaces];
        const uint32_t count = GetEntryList(slot, horses, nullptr);
        if (count >= kSmallestField) continue;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t horse = horses[i];
            const uint32_t extra = IsPlayerHorse(horse) ? FindHorseExtraSlot(horse) : kExtraSlotNone;
            // A player's horse without an extra slot is planned like any other: advancing the
            // spare slot's plan would write into a record that belongs to nobody.
            if (extra != kExtraSlotNone)
                AdvanceRacePlan(extra, 0);
            else
                PlanNextRace(horse, 0, 0);
        }
        SetPlannedRunnerCount(code, 0);
        ClearEntrySlot(slot);
        ClearResult(code, 0);
    }
}

void UpdateOwnersWeekly() {
    uint16_t owners[kOwnerCount + 1];
    const uint32_t n = FindOwners(kFindDetailedHome, nullptr, owners);
    for (uint32_t i = 0; i < n; ++i) ClearOwnerWinMilestone(owners[i]);
}

void UpdateJockeysWeekly() {
    uint16_t jockeys[kJockeyCount + 1];
    const uint32_t n = FindJockeys(kFindDetailedHome, nullptr, jockeys);
    for (uint32_t i = 0; i < n; ++i) ClearJockeyWinMilestone(jockeys[i]);
}

void RunWeeklyHousekeeping() {
    GetDialogue().Trace("RunWeeklyHousekeeping");
    RunAutoMatingWeeks();
    RunThisWeekRaceHandlers();
    CancelSmallFieldRaces();
    UpdateOwnersWeekly();
    UpdateJockeysWeekly();
    ClearNotableHorseFlags();
}
