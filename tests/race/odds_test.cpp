// Brackets, the pair numbering shared with the bet slip and the newspaper, and the odds board:
// votes, pools and every kind of odds over small fields of given ratings, the bounds, races that
// are not shown, small fields' place payouts and pools too large for 32-bit products.
#include <gtest/gtest.h>

#include <vector>

#include "race/odds_board.h"
#include "race/pair_index.h"
#include "race/race_conditions.h"
#include "race/runner_source.h"

namespace {

TEST(Brackets, DealtByFieldSize) {
    struct Case {
        uint32_t runners;
        std::vector<uint8_t> brackets;
    };
    const std::vector<Case> cases = {
        {5, {0, 1, 2, 3, 4}},
        {8, {0, 1, 2, 3, 4, 5, 6, 7}},
        {9, {0, 1, 2, 3, 4, 5, 6, 7, 7}},
        {10, {0, 1, 2, 3, 4, 5, 6, 6, 7, 7}},
        {16, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7}},
        {17, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7}},
        {18, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 6, 7, 7, 7}},
    };
    for (const Case& c : cases) {
        g_RunnerCount = c.runners;
        AssignBrackets();
        EXPECT_EQ(std::vector<uint8_t>(g_Brackets, g_Brackets + c.runners), c.brackets) << c.runners;
    }
}

TEST(PairIndexes, EitherOrderOneIndex) {
    struct Case {
        uint32_t a, b, bracket, runner;
    };
    const Case cases[] = {
        {1, 3, 10, 18}, {3, 1, 10, 18}, {7, 7, 35, 0}, {0, 0, 0, 0},   {8, 0, 0, 7},
        {0, 17, 0, 16}, {1, 2, 9, 17}, {16, 17, 0, 152}, {5, 5, 30, 0}, {0, 18, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BracketPairIndex(c.a, c.b), c.bracket) << c.a << "," << c.b;
        EXPECT_EQ(RunnerPairIndex(c.a, c.b), c.runner) << c.a << "," << c.b;
        EXPECT_EQ(OddsBoard::RunnerPairIndex(c.b, c.a), c.runner);
    }
    // Every pair of different runners has its own index.
    std::vector<int> seen(kRunnerPairCount, 0);
    for (uint32_t a = 0; a < 18; ++a) {
        for (uint32_t b = a + 1; b < 18; ++b) ++seen[RunnerPairIndex(a, b)];
    }
    EXPECT_EQ(seen, std::vector<int>(kRunnerPairCount, 1));
}

// A prepared field of the given ratings, ranked and with the odds built.
class Odds : public ::testing::Test {
protected:
    void Field(const std::vector<uint16_t>& ratings, bool shown) {
        g_RunnerCount = static_cast<uint32_t>(ratings.size());
        for (uint32_t i = 0; i < ratings.size(); ++i) g_RaceRatings[i] = ratings[i];
        g_CustomRunnerSource.RankRunners();
        AssignBrackets();
        g_RaceFlags = shown ? kRaceFlagShown : 0;
        g_OddsBoard.Reset(g_CustomRaceConditions, &g_CustomRunnerSource);
        g_OddsBoard.Build();
    }
    void Finish(uint8_t f1, uint8_t f2, uint8_t f3) {
        g_FinishOrder[0] = f1;
        g_FinishOrder[1] = f2;
        g_FinishOrder[2] = f3;
    }
    OddsBoard& board = g_OddsBoard;
};

TEST_F(Odds, FiveRunnersWorkedThrough) {
    Field({500, 450, 450, 400, 300}, true);
    const uint32_t votes[] = {15120, 10800, 4500, 2880, 1080};
    const uint32_t win[] = {15, 22, 53, 83, 222};
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(board.GetVotes(i), votes[i]) << i;
        EXPECT_EQ(board.WinOdds(i), win[i] < 10 ? 10 : win[i]) << i;
    }
    EXPECT_EQ(board.GetWinTotal(), 34380u);
    // Both counts of (0, 1) are large: each and the total are scaled down first.
    EXPECT_EQ(board.GetQuinellaPool(0, 1), 476000u);
    EXPECT_EQ(board.GetQuinellaPool(1, 0), 476000u);
    EXPECT_EQ(board.GetQuinellaTotal(), 1174379u);
    EXPECT_EQ(board.QuinellaOdds(0, 1), 16u);
    EXPECT_EQ(board.QuinellaOdds(3, 4), 843u);
    EXPECT_EQ(board.MinPlaceOdds(4), 22u);
    EXPECT_EQ(board.PlaceOdds(0, 1, 2), 7u);   // the raw formula is not clamped
    EXPECT_EQ(board.MinPlaceOdds(0), 10u);
    EXPECT_GE(board.MaxPlaceOdds(0), board.MinPlaceOdds(0));
    EXPECT_GE(board.MaxWideOdds(0, 1), board.MinWideOdds(0, 1));
    // Out of range: no odds.
    EXPECT_EQ(board.WinOdds(5), 0u);
    EXPECT_EQ(board.QuinellaOdds(0, 5), 0u);
    EXPECT_EQ(board.QuinellaOdds(2, 2), 0u);
    EXPECT_EQ(board.MinPlaceOdds(5), 0u);
    EXPECT_EQ(board.MinWideOdds(0, 7), 0u);
    EXPECT_EQ(board.BracketOdds(8, 0), 0u);
    // Five brackets of one runner each: the bracket of a runner alone has no pair with itself.
    EXPECT_EQ(board.BracketOdds(0, 0), 0u);
    EXPECT_EQ(board.BracketOdds(0, 1), 14u);   // Q x 60 / (476000 x 10)
}

TEST_F(Odds, UnshownRaceHasNoBracketOdds) {
    Field({500, 480, 470, 460, 450, 440, 430, 420, 410, 400, 390, 380}, false);
    for (uint32_t a = 0; a < 8; ++a) {
        for (uint32_t b = 0; b < 8; ++b) EXPECT_EQ(board.BracketOdds(a, b), 0u) << a << "," << b;
    }
    EXPECT_NE(board.QuinellaOdds(0, 1), 0u);
    Field({500, 480, 470, 460, 450, 440, 430, 420, 410, 400, 390, 380}, true);
    // Bracket 7 holds posts 10 and 11; its pool is theirs.
    EXPECT_EQ(board.GetBracketPool(7, 7), board.GetQuinellaPool(10, 11));
    EXPECT_EQ(board.GetBracketPool(6, 7), board.GetQuinellaPool(8, 10));
    EXPECT_NE(board.BracketOdds(7, 7), 0u);
}

TEST_F(Odds, BracketFavouritesByVotesThenPost) {
    Field({400, 400, 400, 400, 400, 400, 400, 400, 400, 500, 300, 400}, true);
    // Bracket 6 holds posts 8 and 9, bracket 7 posts 10 and 11.
    uint32_t first = 0, second = 0;
    board.BracketFavourites(6, &first, &second);
    EXPECT_EQ(first, 9u);
    EXPECT_EQ(second, 8u);
    board.BracketFavourites(7, &first, &second);
    EXPECT_EQ(first, 11u);
    EXPECT_EQ(second, 10u);
    board.BracketFavourites(0, &first, &second);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(second, 18u);
}

TEST_F(Odds, PlacePayoutsFollowTheFieldSize) {
    Field({500, 450, 450, 400, 300, 250, 200}, true);   // 7 runners
    Finish(2, 0, 4);
    EXPECT_EQ(board.PlacePayoutOdds(0), board.PlaceOdds(2, 0, 18) < 10 ? 10 : board.PlaceOdds(2, 0, 18));
    EXPECT_NE(board.PlacePayoutOdds(1), 0u);
    EXPECT_EQ(board.PlacePayoutOdds(2), 0u);
    EXPECT_EQ(board.PlacePayoutOdds(3), 0u);
    // Two placed runners share the rest of the pool by 2.
    const uint32_t w = board.GetWinTotal();
    const uint32_t p = board.GetWinPool(2);
    EXPECT_EQ(board.PlaceOdds(2, 0, 18), (7 * (w - p - board.GetWinPool(0)) / 2 + 7 * p) / p);

    Field({500, 450, 450, 400, 300, 250, 200, 150}, true);   // 8 runners
    Finish(2, 0, 4);
    EXPECT_NE(board.PlacePayoutOdds(2), 0u);
    EXPECT_EQ(board.WidePayoutOdds(1), board.WideOdds(2, 4, 0));
    EXPECT_EQ(board.WidePayoutOdds(0), board.WideOdds(2, 0, 4));
    EXPECT_EQ(board.WidePayoutOdds(2), board.WideOdds(0, 4, 2));
    // A wide bet whose pair has no pool still pays the least odds.
    board.SetQuinellaPool(0, 2, 0);
    EXPECT_EQ(board.WideOdds(2, 0, 4), 0u);
    EXPECT_EQ(board.WidePayoutOdds(0), 10u);
}

TEST_F(Odds, LargePoolsKeepTheirProducts) {
    // All 18 runners at the vote cap: Q = 153 x 500000 = 76,500,000.
    Field(std::vector<uint16_t>(18, 400), true);
    for (uint32_t i = 0; i < 18; ++i) board.SetVotes(i, 200000);
    EXPECT_EQ(board.GetVotes(0), 90000u);
    board.BuildWinPool();
    board.BuildQuinellaPool();
    board.BuildBracketPool();
    EXPECT_EQ(board.GetQuinellaPool(0, 17), 500000u);
    EXPECT_EQ(board.GetQuinellaTotal(), 76500000u);
    EXPECT_EQ(board.QuinellaOdds(0, 1), 994u);      // 76,500,000 x 65 / 5,000,000
    EXPECT_EQ(board.BracketOdds(0, 0), 918u);       // x 60
    EXPECT_EQ(board.WideOdds(0, 1, 2), 329u);       // 195 x 76,000,000 / 15,000,000 / 3
    EXPECT_EQ(board.WinOdds(0), 126u);
}

}  // namespace
