// The race-weekend helpers: pair numbering both ways, bracket colours, the framed box, the checks
// on runners' records and the bet slip.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/rules/horse_results.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "race/pair_index.h"
#include "raceday/bet_slip.h"
#include "raceday/race_day_drawing.h"
#include "raceday/runner_checks.h"
#include "tests/race/sample_world.h"

namespace {

// Checks helpers that mostly need no window: plain functions get fixed inputs, drawing goes to a
// sink that records the calls, and the bet slip is used as a local object. The checks on runners
// need stored data, so their fixture clears the results and builds careers by hand. Each race
// stores a link to the one before it and the horse points at its latest, which is the chain the
// checks walk back. Placing counters are separate from that chain and have to be set to match it.
TEST(RaceDayPairs, TheInversesGiveBackEveryIndex) {
    for (uint32_t i = 0; i < kBracketPairCount; ++i) {
        // The outputs start at 99, which is no bracket or runner, so an inverse that fails to
        // write one is noticed.
        uint32_t a = 99, b = 99;
        BracketPairFromIndex(i, &a, &b);
        // Two runners can share a bracket, so equal numbers are allowed here; a runner pair needs
        // two different runners, hence the strict comparison below.
        EXPECT_LE(a, b) << i;
        EXPECT_EQ(BracketPairIndex(a, b), i);
        EXPECT_EQ(BracketPairIndex(b, a), i);
    }
    for (uint32_t i = 0; i < kRunnerPairCount; ++i) {
        uint32_t a = 99, b = 99;
        RunnerPairFromIndex(i, &a, &b);
        EXPECT_LT(a, b) << i;
        EXPECT_EQ(RunnerPairIndex(a, b), i);
    }
    uint32_t a = 0, b = 0;
    BracketPairFromIndex(35, &a, &b);
    EXPECT_EQ(std::tie(a, b), std::make_tuple(7u, 7u));
    RunnerPairFromIndex(152, &a, &b);
    EXPECT_EQ(std::tie(a, b), std::make_tuple(16u, 17u));
    // Counting pairs with the smaller bracket first, 0-0 to 0-7 take indices 0 to 7 and 1-1 starts
    // at 8, so 1-3 is 10 in either order.
    EXPECT_EQ(BracketPairIndex(3, 1), 10u);
    // A bracket out of range gives 0, which is also the index of the pair 0-0, so a caller cannot
    // recognise bad input by the result.
    EXPECT_EQ(BracketPairIndex(8, 0), 0u);
}

TEST(RaceDayHelpers, ColoursAndRounding) {
    EXPECT_EQ(DivideByFiveRoundUp(10), 2u);
    EXPECT_EQ(DivideByFiveRoundUp(11), 3u);
    EXPECT_EQ(DivideByFiveRoundUp(0), 0u);
    EXPECT_EQ(GetBracketColour(2), 0x7A2E);
    EXPECT_EQ(GetBracketColour(7), 0x725B);
    EXPECT_EQ(GetBracketColour(8), 0x739B);
}

// The defaulted comparison lets a test compare whole lists of calls, position and mode included.
struct Drawn {
    int32_t picture, x, y;
    int mode;
    bool operator==(const Drawn&) const = default;
};

// Stands in for the real drawing target and keeps the calls in the order they were made. Of()
// preserves that order, so the tests check the sequence of tiles as well as their places.
class RecordingSink : public PictureSink {
public:
    void DrawPackPicture(int32_t picture, int32_t x, int32_t y, int mode) override {
        drawn.push_back({picture, x, y, mode});
    }
    std::vector<Drawn> Of(int32_t picture) const {
        std::vector<Drawn> out;
        for (const Drawn& d : drawn) {
            if (d.picture == picture) out.push_back(d);
        }
        return out;
    }
    std::vector<Drawn> drawn;
};

TEST(RaceDayHelpers, FramedBoxEndsEachEdgeFlush) {
    RecordingSink sink;
    DrawFramedBox(sink, 100, 100, 40, 20);
    for (const Drawn& d : sink.drawn) EXPECT_EQ(d.mode, 4);
    // Tiles are 16 wide, and the last one is pulled back to end with the 40-pixel edge: 100, 116
    // and then 140 - 16 = 124, overlapping its neighbour instead of sticking out. The 20-pixel
    // sides work the same way, with 120 - 16 = 104.
    EXPECT_EQ(sink.Of(1756), (std::vector<Drawn>{{1756, 100, 92, 4}, {1756, 116, 92, 4}, {1756, 124, 92, 4}}));
    EXPECT_EQ(sink.Of(1762), (std::vector<Drawn>{{1762, 100, 112, 4}, {1762, 116, 112, 4}, {1762, 124, 112, 4}}));
    EXPECT_EQ(sink.Of(1758), (std::vector<Drawn>{{1758, 92, 100, 4}, {1758, 92, 104, 4}}));
    EXPECT_EQ(sink.Of(1760), (std::vector<Drawn>{{1760, 132, 100, 4}, {1760, 132, 104, 4}}));
    EXPECT_EQ(sink.Of(1755), (std::vector<Drawn>{{1755, 92, 92, 4}}));
    EXPECT_EQ(sink.Of(1757), (std::vector<Drawn>{{1757, 132, 92, 4}}));
    EXPECT_EQ(sink.Of(1761), (std::vector<Drawn>{{1761, 92, 112, 4}}));
    EXPECT_EQ(sink.Of(1763), (std::vector<Drawn>{{1763, 132, 112, 4}}));
    // Three tiles each for top and bottom, two for each side and four corners: 3 + 3 + 2 + 2 + 4 =
    // 14, so nothing else was drawn.
    EXPECT_EQ(sink.drawn.size(), 14u);

    RecordingSink row;
    TilePictureRow(row, 10, 5, 8, 5, 1812);   // 40 pixels: 10, 26 and one ending at 50
    EXPECT_EQ(row.drawn, (std::vector<Drawn>{{1812, 10, 5, 4}, {1812, 26, 5, 4}, {1812, 34, 5, 4}}));
}

// ---- Runner checks on stored results ---------------------------------------------------------------

class RunnerChecks : public race_test::SampleWorld {
protected:
    static constexpr uint32_t kHorse = 10;
    static constexpr uint32_t kYoung = 11;

    // Both horses start with no results, no placings and no last race, so a test sees only the
    // career it builds. The ages matter because Ran puts the horse's age into the race code.
    void SetUp() override {
        SampleWorld::SetUp();
        SetDate(3, 30);
        ClearStoredResults();
        for (uint32_t h : {kHorse, kYoung}) {
            ClearHorseTurfPlacings(h);
            ClearHorseDirtPlacings(h);
            SetHorseLastRace(h, kRaceCodeNone);
        }
        SetHorseAgeCode(kHorse, 2);   // four years old
        SetHorseAgeCode(kYoung, 0);
    }
    // A race of this season that the horse ran, finishing at `place`, after `previous`.
    static uint16_t Ran(uint32_t period, uint32_t place, uint16_t previous) {
        // Places count from 0, so 0 is a win. The returned code is passed as `previous` to the
        // next call, which links the races; calls therefore have to go from the oldest race to the
        // newest, as each one becomes the horse's last race.
        const uint16_t code = MakeRaceCode(period, 0, 0, 0, 3, GetHorseAge(kHorse));
        SetResultRunner(code, place, 0, kHorse);
        SetResultPrevRace(code, place, 0, previous);
        SetHorseLastRace(kHorse, code);
        return code;
    }
    // Ran does not touch these counters, so a test sets them itself to agree with the races it
    // stored.
    static void Placings(uint32_t wins, uint32_t seconds) {
        SetHorseTurfPlacings(kHorse, 0, wins);
        SetHorseTurfPlacings(kHorse, 1, seconds);
    }
};

TEST_F(RunnerChecks, WinningStreakNeedsAnEarlierDefeat) {
    uint32_t streak = 99;
    EXPECT_FALSE(GetWinningStreak(kHorse, &streak));
    // The count is written even when the answer is false, so the 99 must be replaced by 0.
    EXPECT_EQ(streak, 0u);
    EXPECT_TRUE(HasNoPreviousRace(kHorse));

    // Three wins in three starts: a streak, but the whole career.
    const uint16_t first = Ran(1, 0, kRaceCodeNone);
    const uint16_t second = Ran(2, 0, first);
    const uint16_t third = Ran(3, 0, second);
    Placings(3, 0);
    EXPECT_FALSE(GetWinningStreak(kHorse, &streak));
    EXPECT_EQ(streak, 3u);
    EXPECT_TRUE(IsUnbeatenWithThreeStarts(kHorse));
    EXPECT_FALSE(HasNoPreviousRace(kHorse));
    EXPECT_FALSE(HasNoWins(kHorse));

    // A second place before them: the same three wins now make a streak.
    const uint16_t beaten = MakeRaceCode(0, 1, 0, 0, 3, GetHorseAge(kHorse));
    // Written directly instead of through Ran, which would make this defeat the horse's last race.
    // Linking it behind `first` puts it at the start of the chain, and the counters then get a
    // second place to match.
    SetResultRunner(beaten, 1, 0, kHorse);
    SetResultPrevRace(first, 0, 0, beaten);
    Placings(3, 1);
    EXPECT_TRUE(GetWinningStreak(kHorse, &streak));
    EXPECT_EQ(streak, 3u);
    EXPECT_FALSE(IsUnbeatenWithThreeStarts(kHorse));

    // A stored chain that names itself (a damaged save) still ends.
    SetResultPrevRace(third, 0, 0, third);
    // Only the end of the walk matters here, so the return value is ignored and the count is
    // merely required to be at least 1.
    GetWinningStreak(kHorse, &streak);
    EXPECT_GE(streak, 1u);
}

TEST_F(RunnerChecks, DefendingChampionOfABigRace) {
    // The expectations hold only if the loaded programme grades race 1009 this way, so other data
    // skips the test instead of failing it.
    if (!IsGradeOneRace(1009)) GTEST_SKIP() << "race 1009 is not grade one in the sample programme";
    EXPECT_FALSE(IsDefendingChampion(kHorse, 1009));
    // The third argument picks the season: 1 is last year's result, whereas Ran writes this
    // season's with 0.
    SetResultRunner(0xAA68, 0, 1, kHorse);
    EXPECT_TRUE(IsDefendingChampion(kHorse, 1009));
    // A winner's place other than first, another race of the table, a race outside it.
    SetResultRunner(0xAA68, 0, 1, 500);
    // Horse 500 now holds first place and the tested horse second, so having run in the race is
    // not enough.
    SetResultRunner(0xAA68, 1, 1, kHorse);
    EXPECT_FALSE(IsDefendingChampion(kHorse, 1009));
    // Last year's winner id now belongs to a two-year-old: never a defending champion.
    SetResultRunner(0xAA68, 0, 1, kYoung);
    EXPECT_FALSE(IsDefendingChampion(kYoung, 1009));
}

TEST_F(RunnerChecks, CrownAndDoubleBidsReadThisSeasonsWinners) {
    EXPECT_FALSE(IsTripleCrownBid(kHorse, 1009));
    SetResultRunner(0x3E60, 0, 0, kHorse);
    EXPECT_TRUE(IsDoubleBid(kHorse, 751));
    // The first of the two wins opens the double bid, but the triple crown bid also waits for the
    // second one, stored next.
    EXPECT_FALSE(IsTripleCrownBid(kHorse, 1009));
    SetResultRunner(0x5660, 0, 0, kHorse);
    EXPECT_TRUE(IsTripleCrownBid(kHorse, 1009));
    // The same two wins count only towards the right race: each of these asks about another one
    // and must be refused.
    EXPECT_FALSE(IsTripleCrownBid(kHorse, 975));
    EXPECT_FALSE(IsDoubleBid(kHorse, 742));
    EXPECT_FALSE(IsTripleCrownBid(kHorse, 751));
}

// ---- Bet slip -----------------------------------------------------------------------------------------

TEST(BetSlip, EntriesInSlipOrder) {
    BetSlip slip;
    // Preset to 77 so that the call past the end can be seen to leave all three outputs untouched
    // while it returns 0.
    uint32_t first = 77, second = 77, stake = 77;
    EXPECT_EQ(slip.CountEntries(), 0u);
    EXPECT_EQ(slip.TotalStake(), 0u);
    EXPECT_EQ(slip.EntryAt(0, &first, &second, &stake), 0u);
    EXPECT_EQ(std::tie(first, second, stake), std::make_tuple(77u, 77u, 77u));

    slip.AddQuinella(RunnerPairIndex(2, 5), 3);
    // The pair is given in reverse but has the same index, so the stakes join in one entry of 3 +
    // 4 = 7. The total is then 7 + 2 + 1 + 5 + 6 = 21.
    slip.AddQuinella(RunnerPairIndex(5, 2), 4);
    slip.AddWin(17, 2);
    slip.AddPlace(0, 1);
    slip.AddBracketQuinella(BracketPairIndex(7, 7), 5);
    slip.AddWide(RunnerPairIndex(16, 17), 6);
    EXPECT_EQ(slip.CountQuinella(), 1u);
    EXPECT_EQ(slip.SumQuinella(), 7u);
    EXPECT_EQ(slip.CountEntries(), 5u);
    EXPECT_EQ(slip.TotalStake(), 21u);
    // The stakes lie in one flat array. Wide bets follow 18 win, 18 place, 36 bracket and 153
    // quinella entries, 225 in all, and 152 is the last runner pair.
    EXPECT_EQ(slip.stakes[225 + 152], 6u);

    struct Expect {
        uint32_t type, first, second, stake;
    };
    const Expect order[] = {{kBetWin, 17, 77, 2}, {kBetPlace, 0, 77, 1}, {kBetBracketQuinella, 7, 7, 5},
                            {kBetQuinella, 2, 5, 7}, {kBetWide, 16, 17, 6}};
    for (uint32_t k = 0; k < 5; ++k) {
        first = second = 77;
        EXPECT_EQ(slip.EntryAt(k, &first, &second, &stake), order[k].type) << k;
        EXPECT_EQ(first, order[k].first) << k;
        // Relies on the bet types being ordered with the pair bets from kBetBracketQuinella
        // upwards. Win and place have no second runner, so theirs is not compared.
        if (order[k].type >= kBetBracketQuinella) {
            EXPECT_EQ(second, order[k].second) << k;
        }
        EXPECT_EQ(stake, order[k].stake) << k;
    }
    EXPECT_EQ(slip.EntryAt(5, &first, &second, &stake), 0u);
    slip.Clear();
    EXPECT_EQ(slip.CountEntries(), 0u);
}

TEST(BetSlip, AnIndexOutsideItsSectionAddsNothing) {
    BetSlip slip;
    // A refused index is handed back and no stake is stored. Since the sections share one array,
    // an unchecked index would land on another section's stake or past the end.
    EXPECT_EQ(slip.AddWin(18, 5), 18u);
    EXPECT_EQ(slip.AddPlace(400, 5), 400u);
    EXPECT_EQ(slip.AddBracketQuinella(36, 5), 36u);
    EXPECT_EQ(slip.AddQuinella(153, 5), 153u);
    EXPECT_EQ(slip.AddWide(0xFFFFFFFF, 5), 0xFFFFFFFFu);
    EXPECT_EQ(slip.TotalStake(), 0u);
    // The last entry of each section still takes its stake.
    slip.AddWin(17, 1);
    slip.AddPlace(17, 1);
    slip.AddBracketQuinella(35, 1);
    slip.AddQuinella(152, 1);
    slip.AddWide(152, 1);
    EXPECT_EQ(slip.CountWin() + slip.CountPlace() + slip.CountBracketQuinella() + slip.CountQuinella() +
                  slip.CountWide(),
              5u);
    // CountPlayerBets takes no slip and reads the global one, so the local slip is copied there
    // and cleared afterwards, to keep its bets out of later tests.
    g_BetSlip = slip;
    EXPECT_EQ(CountPlayerBets(), 5u);
    g_BetSlip.Clear();
}

}  // namespace
