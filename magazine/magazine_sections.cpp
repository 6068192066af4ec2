// The features, articles and results of the magazine that are not built yet.
#include "magazine/magazine_sections.h"

int32_t BuildWeekTopicArticle(int32_t) {
    // Least form: no article is drawn.
    return 0;
}

int32_t BuildMilestoneArticle(int32_t) {
    // Least form: no article is drawn.
    return 0;
}
