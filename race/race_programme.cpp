// The races of a programme week and their entries.
#include "race/race_programme.h"

#include "database/storage/calendar.h"
#include "database/entities/race_calendar.h"
#include "database/rules/race_eligibility.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"

namespace {

// Lists the races of the calendar's current week, fills their entry tables with eligible horses
// and finds the week in which a given race is run. The calendar is the shared state:
// SetProgrammeDate must have set it before the week's races are read or filled. FindRaceWeek moves
// that same date through the year and asks GetWeekRaces again for each week.
constexpr uint32_t kProgrammeHorseIdEnd = kRacehorseLightFirst;

}  // namespace

std::vector<ProgrammeRace> GetWeekRaces() {
    std::vector<ProgrammeRace> races;
    // Tries 66 + 28 + 2 = 96 combinations and keeps those whose code, race index and entry slot
    // are all valid.
    for (uint32_t type = 0; type <= 5; ++type) {
        const uint32_t days = type <= 2 ? 2 : 1;
        const uint32_t numbers = type <= 2 ? 11 : (type <= 4 ? 14 : 2);
        for (uint32_t day = 0; day < days; ++day) {
            for (uint32_t number = 0; number < numbers; ++number) {
                const uint16_t code = MakeRaceCode(GetPeriod(), GetWeekOfPeriod(), day, type, number, 0);
                if (!IsRaceCodeValid(code) || GetRaceIndexFromCode(code) >= kRaceCount) continue;
                if (!IsEntrySlotValid(GetEntrySlotOfCode(code, 1))) continue;
                races.push_back({type, day, number, code});
            }
        }
    }
    std::vector<ProgrammeRace> ordered;
    for (uint32_t pass = 0; pass < 3; ++pass) {
        for (const ProgrammeRace& r : races) {
            // Types 3 to 5 also carry day 0, so they get a group of their own; by day alone they
            // would mix with the first race day.
            const uint32_t group = r.meetingType <= 2 ? r.day : 2;
            if (group == pass) ordered.push_back(r);
        }
    }
    return ordered;
}

std::vector<ProgrammeRace> FillWeekEntries(uint32_t playerEvery) {
    ClearAllEntries();
    const std::vector<ProgrammeRace> races = GetWeekRaces();
    std::vector<bool> entered(kProgrammeHorseIdEnd, false);
    for (uint32_t k = 0; k < races.size(); ++k) {
        const ProgrammeRace& r = races[k];
        const uint32_t slot = GetEntrySlotOfCode(r.code, 1);
        const uint32_t size = GetRaceFieldSize(GetRaceIndexFromCode(r.code));
        uint32_t count = 0;
        uint32_t first = kRacehorseNone;
        // Entering a horse changes nothing of the race: its entry context holds for the loop.
        const RaceEntryContext entry = ReadRaceEntryContext(r.code);
        for (uint32_t horse = 0; horse < kProgrammeHorseIdEnd && count < size; ++horse) {
            // Races earlier in the running order choose first, so a later race may be left with
            // fewer horses than its field size.
            if (entered[horse] || IsHorseRetired(horse) || GetHorseAge(horse) < 2) continue;
            if (IsRaceEntryAllowedIn(entry, horse, 1) == 0) continue;
            AddEntry(slot, horse, count);
            entered[horse] = true;
            if (count++ == 0) first = horse;
        }
        // With playerEvery = 3, races 0, 3, 6 and so on are chosen; one without entries is passed
        // over. The test for 0 must come before the remainder, which would divide by zero.
        if (playerEvery != 0 && k % playerEvery == 0 && first != kRacehorseNone) SetHorseOwner(first, kPlayerOwner);
    }
    return races;
}

void SetProgrammeDate(uint32_t year, uint32_t weekOfYear) {
    SetYearCounter(year);
    // Week 17 becomes period 4, week 1.
    SetPeriodCounter(weekOfYear / 4);
    SetWeekCounter(weekOfYear % 4);
    SetWeekPhase(0);
}

bool FindRaceWeek(uint32_t raceIndex, uint32_t& weekOfYear, ProgrammeRace& found) {
    const uint32_t year = GetYear();
    for (uint32_t week = 0; week < kWeeksPerYear; ++week) {
        SetProgrammeDate(year, week);
        for (const ProgrammeRace& r : GetWeekRaces()) {
            if (GetRaceIndexFromCode(r.code) != raceIndex) continue;
            weekOfYear = week;
            found = r;
            return true;
        }
    }
    // After a failed search the date stays at the last week tried and both outputs are untouched.
    return false;
}
