// The sires' and dams' yearly statistics on the crafted world: ranks shared by equal earnings, the
// fee and rating rules, the sires' year records and the dams' values.
#include <gtest/gtest.h>

#include <vector>

#include "database/entities/broodmare.h"
#include "database/entities/game_records.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_result.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "framework/numbers.h"
#include "season/sire_dam_statistics.h"
#include "tests/season/plan_fixture.h"

namespace {

using namespace plan_test;

// Checks the yearly settlement of sires and dams, first rule by rule on single animals and then
// through the full tallies. The rule tests pass win counts straight in, while the tally tests
// enter races with a winner and let the tally trace each winner to its sire or dam. Stallions,
// mares, horses and race results must all be in place before a tally runs, since it works from the
// stored tables. Where a rule has a random part the expected value is a narrow range, otherwise
// both bounds are equal.
class SireDamStatistics : public PlanWorld {
protected:
    void SetUp() override {
        PlanWorld::SetUp();
        MakeRanch(kStud, 0);
    }
    // Puts a stallion at the test stud. The fee field counts in units of 50, so 10 stands for a
    // fee of 500, and the rating is kept in the popularity field.
    uint32_t Stallion(uint32_t id, uint32_t studYears, uint32_t feeField, uint32_t rating = 50) {
        MakeStallion(id, kStud);
        SetStallionStudYears(id, studYears);
        SetStallionFeeField(id, feeField);
        SetStallionPopularity(id, rating);
        return id;
    }
    // A race of the given grade and venue in a slot of its own, won by `winner`.
    void Won(uint32_t race, uint32_t weekOfYear, uint32_t grade, uint32_t venue, uint32_t winner) {
        Race r = Open();
        r.grade = grade;
        r.venue = venue;
        // Each caller passes a race number and week of its own, so one result cannot overwrite
        // another.
        const uint16_t code = AddRace(race, Code(weekOfYear), r);
        SetResultFieldSize(code, 0, 10);
        // Only the first place is filled, as the tallies are tested on winners alone.
        SetResultRunner(code, 0, 0, winner);
    }
    static constexpr uint32_t kStud = 3;
};

TEST_F(SireDamStatistics, FeeAndRatingRulesByRankAndWins) {
    // Rank 0 is the best and 255 means unranked. A stallion in his second stud year keeps fee and
    // rating unchanged, even with wins and rank 0.
    struct Case {
        const char* what;
        uint32_t studYears, feeField, rating, rank, gradeOne, graded;
        uint32_t feeLow, feeHigh, ratingLow, ratingHigh;
    } cases[] = {
        // Fee 50 is not above 50: no cut; +10 for rank 0, +10 more below 1500, then the capped wins.
        {"top sire of fee 50", 3, 1, 50, 0, 2, 3, 41, 41, 77, 77},
        {"second stud year", 2, 1, 50, 0, 2, 3, 1, 1, 50, 50},
        {"fee field 0 divides as 1", 3, 0, 50, 0, 0, 0, 20, 20, 70, 70},
        {"rank 0 at fee 500", 3, 10, 50, 0, 0, 0, 29, 30, 67, 68},
        // The fee reached 1500 after rule 2, so rule 3 gives nothing: the fee is read afresh.
        {"rank 0 at fee 1400", 3, 28, 50, 0, 0, 0, 30, 31, 50, 51},
        {"rank 12 at fee 600", 3, 12, 50, 12, 0, 0, 6, 9, 42, 45},
        {"unranked cheap sire", 3, 8, 50, 255, 0, 0, 7, 8, 47, 48},
        // The divisor stays the fee field read first: 40 / 10 and 10 / 10, not / 30.
        {"wins divide by the first fee", 3, 10, 50, 0, 2, 2, 34, 35, 73, 74},
        {"caps", 3, 100, 99, 0, 9, 9, 100, 100, 100, 100},
    };
    for (const Case& c : cases) {
        const uint32_t s = Stallion(0, c.studYears, c.feeField, c.rating);
        // The adjustment takes no rank argument; it finds the rank as the newest entry of the
        // history, so the shift has to come first.
        ShiftStallionRankHistory(s, c.rank);
        AdjustStallionFeeAndPopularity(s, c.gradeOne, c.graded);
        EXPECT_GE(GetStallionFeeField(s), c.feeLow) << c.what;
        EXPECT_LE(GetStallionFeeField(s), c.feeHigh) << c.what;
        EXPECT_GE(GetStallionPopularity(s), c.ratingLow) << c.what;
        EXPECT_LE(GetStallionPopularity(s), c.ratingHigh) << c.what;
    }
}

TEST_F(SireDamStatistics, SiresAreRankedByEarningsTheirCountersClearedAndTheirRecordsKept) {
    // Equal earnings share a rank and the next one is skipped: 900, 500, 900, 400 give 0, 2, 0, 3.
    const uint32_t earnings[] = {900, 500, 900, 400};
    for (uint32_t s = 0; s < 4; ++s) {
        Stallion(s, 3, 10);
        SetStallionEarningsMain(s, earnings[s]);
        SetStallionFoalsThisYear(s, 12);
    }
    const uint32_t second = Stallion(4, 2, 10);    // second stud year: no rank, no fee change
    SetStallionEarningsMain(second, 300);
    // An older rank is planted so that the yearly shift can be seen: it must move to the second
    // place.
    ShiftStallionRankHistory(second, 6);
    const uint32_t fresh = Stallion(5, 0, 10);     // new at stud: untouched
    SetStallionEarningsMain(fresh, 700);
    ShiftStallionRankHistory(fresh, 7);
    // Also has no stud years, but state 1 gets him ranked, unlike the fresh stallion above.
    const uint32_t pensioned = Stallion(6, 0, 10);
    SetStallionState(pensioned, 1);
    SetStallionEarningsMain(pensioned, 100);

    // Stallion 0's offspring win a home grade one and one abroad; a renewed light horse without a
    // sire wins a race that counts for nobody.
    MakeHorse(40, 4, 0);
    SetHorseSire(40, 0);
    MakeHorse(41, 4, 0);
    SetHorseSire(41, 0);
    MakeHorse(4600, 4, 0);
    SetHorseSire(4600, kStallionNone);
    Won(100, 10, 10, 0, 40);
    Won(101, 11, 10, 1, 41);
    Won(102, 12, 7, 0, 4600);
    SetRecordSireYearWins(0);
    // The old record of 800 lies below this year's best of 900 and so must be replaced.
    SetRecordSireYearEarnings(800);

    TallySireStatistics();

    const uint32_t ranks[] = {0, 2, 0, 3};
    for (uint32_t s = 0; s < 4; ++s) {
        EXPECT_EQ(GetStallionRankHistory(s, 0), ranks[s]) << s;
        EXPECT_EQ(GetStallionEarningsMain(s), 0u) << s;
        EXPECT_EQ(GetStallionFoalsLastYear(s), 12u) << s;
        EXPECT_EQ(GetStallionFoalsThisYear(s), 0u) << s;
    }
    // Four ranked sires earned more than his 100, which gives rank 4. Had the second-year
    // stallion's 300 been counted, it would be 5.
    EXPECT_EQ(GetStallionRankHistory(pensioned, 0), 4u);
    EXPECT_EQ(GetStallionEarningsMain(pensioned), 0u);
    EXPECT_EQ(GetStallionFeeField(pensioned), 10u);
    EXPECT_EQ(GetStallionRankHistory(second, 0), 255u);
    EXPECT_EQ(GetStallionRankHistory(second, 1), 6u);
    EXPECT_EQ(GetStallionFeeField(second), 10u);
    EXPECT_EQ(GetStallionRankHistory(fresh, 0), 7u);
    EXPECT_EQ(GetStallionEarningsMain(fresh), 700u) << "a stallion new at stud keeps its counters";

    // Two grade-one wins with fee field 10: 10 - (0 or 1) + 10 + 10 + 4 + 1.
    EXPECT_GE(GetStallionFeeField(0), 34u);
    EXPECT_LE(GetStallionFeeField(0), 35u);
    EXPECT_EQ(GetRecordSireYearEarnings(), 900u);
    // The win abroad still raises the fee checked above, which needs both grade-one wins, but it
    // does not enter the year record.
    EXPECT_EQ(GetRecordSireYearWins(), 1u) << "only the home win";
    EXPECT_EQ(GetRecordSireYearGradedWins(), 1u);
    EXPECT_EQ(GetRecordSireYearGradeOneWins(), 1u);
    // The record holds money, not the fee field: the lowest expected field of 34 times 50 is 1700.
    EXPECT_GE(GetRecordTopFee(), 1700u);
}

TEST_F(SireDamStatistics, DamValuesFollowTheirOffspringsWinsAndPopularity) {
    struct Case {
        const char* what;
        uint32_t valueCode, popularity, state, countA, countB, rank, gradeOne, wins;
        uint32_t low, high, newState;
        bool factorsShown;
    } cases[] = {
        {"winners' dam", 30, 10, 0, 2, 3, 0, 1, 3, 55, 55, 0, false},
        {"popular enough", 50, 41, 0, 2, 3, 0, 0, 0, 50, 50, 0, false},
        {"unpopular and dear", 50, 10, 0, 2, 3, 0, 0, 0, 40, 45, 0, false},
        {"first year at stud", 30, 10, 0, 0, 0, 3, 1, 3, 30, 30, 0, false},
        {"newly out of breeding", 30, 10, 2, 0, 0, 0, 0, 0, 30, 30, 1, true},
        {"long at the ranch, rank 2", 30, 10, 0, 5, 10, 2, 0, 0, 30, 30, 0, true},
        {"long at the ranch, rank 1", 30, 10, 0, 5, 10, 1, 0, 0, 30, 30, 0, false},
        {"capped", 990, 100, 0, 2, 3, 0, 2, 2, 999, 999, 0, false},
    };
    for (const Case& c : cases) {
        const uint32_t m = MakeBroodmare(9, kStud);
        SetBroodmareRegistryId(m, 20);
        // All rows share registry entry 20, so the flag is cleared each time; otherwise one row
        // that shows the factors would leak into the next.
        SetRegistryFactorsShown(20, 0);
        SetBroodmareValueCode(m, c.valueCode);
        SetBroodmarePopularity(m, c.popularity);
        SetBroodmareBreedingState(m, c.state);
        SetBroodmareBreedingYears(m, c.countA);
        SetBroodmareYearsAtRanch(m, c.countB);
        SetBroodmareProduceGrade(m, c.rank);
        UpdateBroodmareYearly(m, c.gradeOne, c.wins);
        EXPECT_GE(GetBroodmareValueCode(m), c.low) << c.what;
        EXPECT_LE(GetBroodmareValueCode(m), c.high) << c.what;
        EXPECT_EQ(GetBroodmareBreedingState(m), c.newState) << c.what;
        EXPECT_EQ(GetRegistryFactorsShown(20) != 0, c.factorsShown) << c.what;
    }
}

TEST_F(SireDamStatistics, TheRacePlansWinnersCountForTheirDamsOnly) {
    const uint32_t dam = MakeBroodmare(7, kStud);
    SetBroodmareValueCode(dam, 30);
    SetBroodmarePopularity(dam, 10);
    SetBroodmareBreedingYears(dam, 2);
    // The control mare: she has breeding years like the first, but no winner names her as dam.
    const uint32_t other = MakeBroodmare(8, kStud);
    SetBroodmareValueCode(other, 30);
    SetBroodmareBreedingYears(other, 2);
    MakeHorse(50, 4, 0);
    SetHorseDam(50, dam);
    MakeHorse(52, 4, 0);
    SetHorseDam(52, kBroodmareNone);     // a dam no longer at stud counts for nobody
    MakeHorse(4600, 4, 0);
    Won(100, 10, 10, 0, 50);
    Won(101, 11, 10, 0, 52);
    Won(102, 12, 10, 0, 4600);
    // The dams' tally reads winners through the plan table, so it has to be built after the races
    // are added and before the tally.
    BuildRacePlanTable();
    // Index 2 is the third entry, so a valid code there shows that the table reaches the last of
    // the three races.
    ASSERT_TRUE(IsRaceCodeValid(GetRacePlanCode(2)));

    TallyDamStatistics();
    EXPECT_EQ(GetBroodmareValueCode(dam), 45u) << "one grade-one win: 10 + 5";
    // The wins of the two horses without a dam at stud must not end up with another mare.
    EXPECT_EQ(GetBroodmareValueCode(other), 30u);
}

}  // namespace
