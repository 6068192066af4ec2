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

// Picks of a full row (3, 4, 5 or 6) and of row 2 (2, 3 or 4) by the field's runner count.
uint32_t GetForecastPickCount(uint32_t runners);
uint32_t GetPairPickCount(uint32_t runners);

// The five rows and, in a graded race, the pair picks, from the race-day figures of the field.
// Row 3 and the pair picks draw from the shared generator, in runner order.
void ComputeForecasts(ForecastRecord& record);

// What the headline is read from: how the rows' picks gather on the runners.
struct HeadlineAnalysis {
    uint32_t marked = 0;
    uint32_t strong = 0, strongTotal = 0, strongRunner = 0;
    uint32_t lone = 0, loneWeighty = 0;
    uint32_t pair = 0, pairRunner = 0, pairStalker = 0, pairCloser = 0, pairForward = 0, pairBehind = 0;
    uint32_t favouritesShare = 0;
    uint32_t unanimous = 0;
    uint32_t frontRunnerPicked = 0, stalkerPicked = 0, closerPicked = 0;
    uint32_t forwardCount = 0, behindCount = 0;
};

// The headline texts a race forecast in the newspaper chooses from.
inline constexpr int32_t kForecastHeadlineCount = 31;
// The headline code 0-30 of the record's forecasts.
int32_t ComputeHeadline(const ForecastRecord& record);
int32_t ComputeHeadline(const NewspaperPage& page);
// The headline's words ("中心不動", "順当", ...); "" outside 0-30.
const char* GetHeadlineText(int32_t code);
