// The races of a week of the racing programme and the filling of their entry tables with eligible
// horses, so that a race can be run without the weekly entries of the computer owners (the race
// start switch of the program, the benchmarks and the tests).
#pragma once

#include <cstdint>
#include <vector>

struct ProgrammeRace {
    uint32_t meetingType;
    uint32_t day;      // 0 or 1 for meeting types 0-2, else 0
    uint32_t number;
    uint16_t code;
};

// The races of the current week in running order: the first race day, the second, then the
// meetings abroad and away.
std::vector<ProgrammeRace> GetWeekRaces();

// Clears the entry tables and fills each race of the current week with eligible horses in id
// order up to its field size (a horse enters one race of the week); every `playerEvery`-th race's
// first horse becomes the player's (0: none). Returns the week's races.
std::vector<ProgrammeRace> FillWeekEntries(uint32_t playerEvery);

// Sets the current year and week of the year, at the week's start.
void SetProgrammeDate(uint32_t year, uint32_t weekOfYear);

// Finds the week of the current year in which race `raceIndex` (the race table's index) is run;
// false when the programme holds it in no week. The date is left at that week.
bool FindRaceWeek(uint32_t raceIndex, uint32_t& weekOfYear, ProgrammeRace& race);
