// The rankings, features, articles and table pages of the magazine that are not built yet.
#include "magazine/magazine_sections.h"

void ComputeMagazineSection(MagazineData&, uint32_t) {
    // Least form: no ranking is computed; every ranking stays empty.
}

void BuildWeekListFeature(MagazineData&) {
    // Least form: no week feature is chosen and no headline is set.
}

void BuildRacePreview(MagazineData&) {
    // Least form: no race is previewed and no headline is set.
}

void BuildResultsLists(MagazineData&) {
    // Least form: the results lists stay empty.
}

int32_t BuildFeatureArticle(int32_t) {
    // Least form: no article is drawn.
    return 0;
}

int32_t BuildWeekTopicArticle(int32_t) {
    // Least form: no article is drawn.
    return 0;
}

int32_t BuildMilestoneArticle(int32_t) {
    // Least form: no article is drawn.
    return 0;
}

int32_t BuildProfileArticles(int32_t) {
    // Least form: no article is drawn.
    return 0;
}

int32_t BuildResultArticles(int32_t) {
    // Least form: no article is drawn.
    return 0;
}

int32_t BuildSeriesResultArticles(int32_t) {
    // Least form: no article is drawn.
    return 0;
}

int32_t BuildRaceCalendarPage() {
    // Least form: the page is empty.
    return 0;
}

int32_t BuildHorseListPage(int32_t) {
    // Least form: the page is empty.
    return 0;
}

int32_t BuildPrizeRankingPage() {
    // Least form: the page is empty.
    return 0;
}

int32_t BuildOwnerRankingPage() {
    // Least form: the page is empty.
    return 0;
}

int32_t BuildBreederRankingPage() {
    // Least form: the page is empty.
    return 0;
}

int32_t BuildLeaderRankingPage() {
    // Least form: the page is empty.
    return 0;
}

int32_t BuildLineSharePage(int32_t) {
    // Least form: the page is empty.
    return 0;
}

int32_t BuildDataTablesPage() {
    // Least form: the page is empty.
    return 0;
}

int32_t DrawAllTimeRecords(int32_t) {
    // Least form: nothing is drawn.
    return 0;
}

int32_t DrawSireYearRecords(int32_t) {
    // Least form: nothing is drawn.
    return 0;
}

int32_t DrawOwnerYearRecords(int32_t) {
    // Least form: nothing is drawn.
    return 0;
}

int32_t DrawBreederYearRecords(int32_t) {
    // Least form: nothing is drawn.
    return 0;
}

int32_t DrawPayoutRecords(int32_t) {
    // Least form: nothing is drawn.
    return 0;
}
