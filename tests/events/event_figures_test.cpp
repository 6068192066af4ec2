// The marking score's bands and leg counts, and the series bonus's standings.
#include <gtest/gtest.h>

#include "events/event_figures.h"

namespace {

TEST(EventFigures, MarkingScoreBandsAndLegs) {
    struct Case { uint32_t face, legs, score; };
    // The faces sit on the band edges: 7 scores 0 and 8 scores 3, 20 scores 5 and 21 scores 0.
    // Face 17 depends on the legs, with 0 for none and 5 for four.
    const Case cases[] = {
        {0, 0, 0}, {7, 1, 0},  {8, 0, 3},  {12, 2, 6},  {13, 3, 8},  {16, 4, 10},
        {17, 0, 0}, {17, 4, 5}, {18, 0, 5}, {20, 1, 5}, {21, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkingScore(c.face, c.legs), c.score) << "face " << c.face << " legs " << c.legs;
}

TEST(EventFigures, SeriesBonusByStanding) {
    const uint32_t expected[] = {10000, 3500, 1700, 1000, 500, 0, 0};
    for (uint32_t s = 0; s < 7; ++s) EXPECT_EQ(SeriesBonus(s), expected[s]) << s;
    // The largest uint32_t lies far past the last paid standing and must also give 0.
    EXPECT_EQ(SeriesBonus(0xFFFFFFFFu), 0u);
}

}  // namespace
