// The newspaper's forecast record, and the forecasts and headline.
#include "raceday/newspaper_forecasts.h"

#include "framework/strings.h"

void ForecastRecord::Clear() { FillBytes(bytes, sizeof bytes, kNoPick); }

uint32_t ForecastRecord::PositionOf(uint32_t row, uint32_t runner) const {
    if (row >= kForecastRows) return 255;
    for (uint32_t p = 0; p < kForecastPositions; ++p)
        if (bytes[row * kForecastPositions + p] == runner) return p;
    return 255;
}

uint32_t ForecastRecord::RunnerAt(uint32_t row, uint32_t position) const {
    if (row >= kForecastRows || position >= kForecastPositions) return kNoPick;
    return bytes[row * kForecastPositions + position];
}

uint32_t ForecastRecord::CountMarks(uint32_t runner, uint32_t position) const {
    uint32_t count = 0;
    for (uint32_t row = 0; row < kForecastRows; ++row)
        if (RunnerAt(row, position) == runner) ++count;
    return count;
}

void ForecastRecord::GetPairPick(uint32_t i, uint32_t* first, uint32_t* second) const {
    const uint32_t at = kForecastRows * kForecastPositions + 2 * (i < kPairPicks ? i : 0);
    *first = i < kPairPicks ? bytes[at] : kNoPick;
    *second = i < kPairPicks ? bytes[at + 1] : kNoPick;
}

void ComputeForecasts(ForecastRecord& record) {
    // Least form: nobody forecasts yet; every row stays absent.
    (void)record;
}

int32_t ComputeHeadline(const NewspaperPage& page) {
    // Least form: no headline is chosen; code 0.
    (void)page;
    return 0;
}
