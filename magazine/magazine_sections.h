// What the magazine's later pages provide to its window and front page: the rankings, the week's
// list feature and articles, the race lists, and the builders of the table, article and records
// pages. Page builders draw into the open magazine's page surface from the given top and return
// the height they used (0 for nothing drawn).
#pragma once

#include <cstdint>

#include "magazine/magazine_data.h"

// Computes one ranking section of the data record (sections 3-20) unless it is computed already.
void ComputeMagazineSection(MagazineData& data, uint32_t section);

// The front page's one-time preparation: the week's list feature (it may set headlines and the
// window's featureShown, featureTop, featureHeight), the race preview and the results lists.
void BuildWeekListFeature(MagazineData& data);
void BuildRacePreview(MagazineData& data);
void BuildResultsLists(MagazineData& data);

// The features page: the week's feature article, the week's topic article (0 when the week has
// none) and the milestone article.
int32_t BuildFeatureArticle(int32_t top);
int32_t BuildTopicArticle(int32_t top);
int32_t DrawMilestoneArticle(int32_t top);

// Articles and results (pages 3 and 5).
int32_t BuildProfileArticles(int32_t top);
int32_t BuildResultArticles(int32_t top);
int32_t BuildSeriesResultArticles(int32_t top);

// The table pages: the race calendar (4), the horse lists (6-9, list 0-3), the prize top tens
// (10), owners (11), breeders (12), sires, jockeys and trainers (13), the sire-line shares of Japan
// and the world (14, 15, region block 0 or 3), and the data tables (22).
int32_t BuildRaceCalendarPage();
int32_t BuildHorseListPage(int32_t list);
int32_t BuildPrizeRankingPage();
int32_t BuildOwnerRankingPage();
int32_t BuildBreederRankingPage();
int32_t BuildLeaderRankingPage();
int32_t BuildLineSharePage(int32_t block);
int32_t BuildDataTablesPage();

// The records page's parts (page 16).
int32_t DrawAllTimeRecords(int32_t top);
int32_t DrawSireYearRecords(int32_t top);
int32_t DrawOwnerYearRecords(int32_t top);
int32_t DrawBreederYearRecords(int32_t top);
int32_t DrawPayoutRecords(int32_t top);
