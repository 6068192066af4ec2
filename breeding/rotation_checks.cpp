// The rules shared by the trainer's checks of a proposed race and the templates' race choice.
#include "breeding/rotation_checks.h"

#include <vector>

#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"

namespace {

constexpr uint16_t kClosedInMarchSlot = 0x3238;
constexpr uint32_t kMarch = 2;
constexpr uint32_t kPlanEntries = 10;

// The race the player-horse filters below ask about (one query at a time, on the main thread).
uint16_t g_RotationChecksQueryRaceCode = kRaceCodeNone;

// A horse any of whose ten stored schedule positions names the race's slot.
uint32_t FindHorsePlanningRace(uint32_t horse) {
    return FindPlannedRace(FindHorseExtraSlot(horse), g_RotationChecksQueryRaceCode) < kPlanEntries ? 1 : 0;
}

// A horse whose next race or the one after it names the race's slot.
uint32_t IsRaceInFirstTwoPlanned(uint32_t horse) {
    return FindPlannedRace(FindHorseExtraSlot(horse), g_RotationChecksQueryRaceCode) < 2 ? 1 : 0;
}

}  // namespace

bool HasWinsForRaceAbroad(uint32_t horse, uint16_t code) {
    if (GetRaceAgeCondition(GetRaceIndexFromCode(code)) == 0) {
        uint16_t record[4] = {};
        GetHorseRaceRecord(horse, record);
        return record[0] != 0;
    }
    return GetHorseBestGradeLevel(horse) > 0;
}

bool IsRaceClosedThisMonth(uint16_t code) {
    return StripCodeAge(code) == StripCodeAge(kClosedInMarchSlot) && GetCalendarMonth() == kMarch;
}

uint32_t FindPlayerHorsePlanning(uint16_t code, uint32_t except) {
    // Any horse of the list but this one: the last match in slot order would miss another horse's
    // plan whenever this horse comes last.
    g_RotationChecksQueryRaceCode = code;
    std::vector<uint16_t> horses(kExtraSlotCount + 1);
    const uint32_t n = FindPlayerHorses(0, FindHorsePlanningRace, horses.data());
    for (uint32_t i = 0; i < n; ++i) {
        if (horses[i] != except) return horses[i];
    }
    return kRacehorseNone;
}

uint32_t CountPlayerHorsesRunningSoon(uint16_t code) {
    g_RotationChecksQueryRaceCode = code;
    return FindPlayerHorses(0, IsRaceInFirstTwoPlanned, nullptr);
}
