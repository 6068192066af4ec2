// The big-race report: what the articles page tells of last week's big races and this week's
// previews, what the results page lists, and the message contexts of their articles.
#pragma once

#include <cstdint>

#include "magazine/magazine_data.h"

// Article heights of the articles page, which the headlines' scroll positions follow.
constexpr int32_t kHorseProfileHeight = 520;
constexpr int32_t kOwnerProfileHeight = 352;
constexpr int32_t kRaceArticleHeight = 352;
constexpr int32_t kResultPairHeight = 268;
constexpr int32_t kResultBoxHeight = 160;
constexpr int32_t kGradeOnePreviewHeight = 496;
constexpr int32_t kRacePreviewHeight = 352;
// Owners below this id have a full record (and a profile).
constexpr uint32_t kMainOwnerLimit = 58;

// This week's runners of a race, best expectation first; the rest of the 18 places are none.
uint32_t RankRaceEntrants(uint16_t code, uint16_t runners[18]);

void SelectGradeOneResultStory(BigRaceBlock& block, int32_t j);
void SelectGradeOnePreviewStory(BigRaceBlock& block, int32_t k);
// The title and text of a GII/GIII result and of a non-GI preview; unchanged when no rule fits.
void SelectGradedResultStory(uint16_t code, int32_t* title, int32_t* text);
void SelectGradedPreviewStory(uint16_t code, int32_t* title, int32_t* text);
void ListOwnerTopHorses(BigRaceBlock& block, uint16_t code);

// Message contexts of last week's result of a race and of a preview.
void SetShortResultContext(uint16_t code);
void SetGradedResultContext(uint16_t code);
void SetFullResultContext(uint16_t code);
void SetPreviewContext(const BigRaceBlock& block, int32_t k);

// The winner (this season's first place) of a race code; none when it has no result.
uint32_t RaceWinner(uint16_t code);
