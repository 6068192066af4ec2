// The race start switch.
#include "game/race_start_switch.h"

#include <cstdio>
#include <cstdlib>

#include "database/storage/calendar.h"
#include "database/rules/database_files.h"
#include "database/entities/race_master.h"
#include "race/race_conditions.h"
#include "race/race_drivers.h"
#include "race/race_programme.h"
#include "race/runner_source.h"

bool GetStartRace(uint32_t& raceIndex, bool& valid) {
    const char* text = std::getenv("RZQQV_RACE");
    if (!text || !*text) return false;
    char* end = nullptr;
    const unsigned long n = std::strtoul(text, &end, 10);
    // The first character must be a digit because strtoul itself skips blanks and accepts a sign.
    // "12x" fails since end stops at the x, and an overflow gives ULONG_MAX, never below
    // kRaceCount.
    valid = *end == '\0' && text[0] >= '0' && text[0] <= '9' && n < kRaceCount;
    raceIndex = valid ? static_cast<uint32_t>(n) : 0;
    // True even for a rejected value, which leaves index 0, so the caller must check valid first.
    return true;
}

bool RunStartRace(uint32_t raceIndex) {
    if (!LoadStartData(kWorkingDataSet)) {
        std::fprintf(stderr, "RZQQV: RZQQV_RACE: the start data cannot be loaded\n");
        return false;
    }
    uint32_t week = 0;
    ProgrammeRace race{};
    if (!FindRaceWeek(raceIndex, week, race)) {
        std::fprintf(stderr, "RZQQV: RZQQV_RACE=%u: the racing programme runs no such race\n", raceIndex);
        return false;
    }
    FillWeekEntries(1);
    // Meeting types up to 2 take their phase from the race day, so day 1 gives phase 2; other
    // types use phase 1.
    SetWeekPhase(race.meetingType <= 2 ? race.day + 1 : 1);
    SetUpMainGameRace(race.meetingType, race.number, 1);
    g_RaceMode = kRaceModeMain;
    g_RaceFlags |= kRaceFlagShown;
    RunRace(g_MainRaceConditions, g_MainRunnerSource);
    return true;
}
