// The parts of the articles page (last week's big races, this week's previews) and of the results
// page (regional and overseas results, series standings). Each draws into the open magazine's
// page surface from `top` and returns the height it used.
#pragma once

#include <cstdint>

int32_t DrawHorseProfile(int32_t top, int32_t i);
// 0 when the winning owner has no full record (nothing drawn).
int32_t DrawPersonProfile(int32_t top, uint16_t code);
int32_t DrawWinningOwnerText(int32_t y, uint16_t code, int player);
int32_t DrawGradedRaceArticle(int32_t top, int32_t j);
int32_t DrawResultBox(int32_t top, uint16_t code);
int32_t DrawResultBoxPair(int32_t top, uint16_t first, uint16_t second);
void DrawResultTable(int32_t x, int32_t y, uint16_t code);
int32_t DrawGradeOnePreview(int32_t top, int32_t k);
int32_t DrawRacePreview(int32_t top, int32_t k);
void DrawEntryTable(int32_t x, int32_t y, uint16_t code, int32_t count, const uint16_t* runners);

// A race of the first (regional) or second (overseas) results list.
int32_t DrawGradeOneResult(int32_t top, uint16_t code, bool firstList);
int32_t DrawRaceResult(int32_t top, uint16_t code, bool firstList);
void DrawShortResultTable(int32_t x, int32_t y, uint16_t code);
// 0 in January to March and when there are no standings.
int32_t DrawSeriesStandings(int32_t top);
