// The data tables page: one ten-row ranking of a hidden quality of jockeys, racehorses,
// yearlings, broodmares, trainers or foals, chosen by the week of the year.
#pragma once

#include <cstdint>

constexpr uint32_t kDataTableCount = 26;

// The table of a week of the year (0-51): week ÷ 2.
int32_t DataTableIndexOfWeek(uint32_t weekOfYear);
const char* DataTableTitle(uint32_t index);

// The header band, column titles centred between their boundaries, the frame for `rows` rows and
// the column separators.
void DrawDataTableHeader(int32_t top, int32_t rows, int32_t columnCount, const char* title,
                         const char* const* columnTitles, const int32_t* boundaries);
void DrawJockeyDataTable(int32_t top, uint32_t index);
void DrawHorseDataTable(int32_t top, uint32_t index);
void DrawYearlingDataTable(int32_t top, uint32_t index);
void DrawBroodmareDataTable(int32_t top, uint32_t index);
void DrawTrainerDataTable(int32_t top, uint32_t index);
void DrawFoalDataTable(int32_t top, uint32_t index);
