// One week of the sample programme with its entry table filled from the sample world, so that
// whole race weeks run without the weekly race entry of the computer owners.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace race_test {

struct SampleRace {
    uint32_t meetingType;
    uint32_t day;      // 0 or 1 for meeting types 0-2, else 0
    uint32_t number;
    uint16_t code;
};

// The races of the current week in running order (first race day, second race day, the away
// batch), each entry slot filled with eligible horses in id order up to its field size, ridden by
// jockeys 0, 1, ... of that race; every `playerEvery`-th race's first horse becomes the player's.
std::vector<SampleRace> FillSampleWeek(uint32_t playerEvery);

// The week of the year (0-51) of year `year` with the most races in the sample programme.
uint32_t FindBusyWeek(uint32_t year);

// Sets the current year and week of the year, at the week's start.
void SetSampleDate(uint32_t year, uint32_t weekOfYear);

// Writes the data builder's race files and generated world into `folder`; false with `error`.
bool WriteSampleWorld(const std::string& folder, std::string& error);
// Allocates the tables and loads the world of the current files root; false on a failure.
bool LoadSampleWorld();

}  // namespace race_test
