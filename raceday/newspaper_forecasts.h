// The forecasts of the racing newspaper: five forecasters' picks in order of preference and the
// paper's pair picks, and the headline drawn from how far they agree.
#pragma once

#include <cstdint>

inline constexpr uint32_t kForecastRows = 5;
inline constexpr uint32_t kForecastPositions = 6;
inline constexpr uint32_t kPairPicks = 6;
inline constexpr uint8_t kNoPick = 0xFF;

class NewspaperPage;

// Rows 0-4 of six runner indices each (position 0 first), then six pairs of runner indices with
// the smaller first; 0xFF where nobody is picked.
struct ForecastRecord {
    uint8_t bytes[kForecastRows * kForecastPositions + 2 * kPairPicks];

    void Clear();
    // The first position (0-5) of the row that holds the runner; 255 when none does.
    uint32_t PositionOf(uint32_t row, uint32_t runner) const;
    uint32_t RunnerAt(uint32_t row, uint32_t position) const;
    // How many of rows 0-4 hold the runner at the position.
    uint32_t CountMarks(uint32_t runner, uint32_t position) const;
    void GetPairPick(uint32_t i, uint32_t* first, uint32_t* second) const;
};
static_assert(sizeof(ForecastRecord) == 42);

// The five rows and, in a graded race, the pair picks.
void ComputeForecasts(ForecastRecord& record);
// The headline code 0-30 of the page's forecasts.
int32_t ComputeHeadline(const NewspaperPage& page);
