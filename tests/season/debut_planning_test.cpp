// Debut planning of the two-year-olds on a crafted calendar: the planned weeks by month end, the
// quotas, the race scores, the last month's sweep and the player's report; then the season's month
// ends over the sample world.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "database/entities/ability.h"
#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/race_entry.h"
#include "database/rules/race_plan.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/rules/racehorse_rules.h"
#include "database/storage/table_module.h"
#include "database/entities/trainer.h"
#include "framework/numbers.h"
#include "season/debut_planning.h"
#include "tests/season/plan_fixture.h"
#include "tests/season/sample_world.h"
#include "tests/support/test_support.h"

namespace {

using namespace plan_test;

class DebutPlanning : public PlanWorld {
protected:
    // A newcomer race (the fixture's default race is one) in a slot of the given week.
    uint16_t Newcomer(uint32_t race, uint32_t weekOfYear, uint32_t type, uint32_t number = 1, Race r = Race{},
                      uint32_t day = 0) {
        return AddRace(race, Code(weekOfYear, type, number, day), r);
    }
    // A two-year-old of trainer 0 (stable location 0) not yet in a stable.
    uint32_t Debutant(uint32_t id, uint32_t strength = 60, uint32_t sex = 0) {
        Racer(id, 2, 0, 0, sex, 1, 5);
        SetHorseStrength(id, strength);
        return id;
    }
};

std::set<uint32_t> TypesOf(const DebutRaceList& list) {
    std::set<uint32_t> types;
    for (uint16_t code : list.codes) types.insert(GetCodeType(code));
    return types;
}

TEST_F(DebutPlanning, PlannedWeeksByMonthEnd) {
    uint32_t race = 100;
    for (uint32_t type = 0; type < 3; ++type) {
        for (uint32_t week : {0u, 1u, 4u, 5u, 23u, 24u, 27u, 28u}) {
            Newcomer(race++, week, type);
            // The local meetings count as held only with a race in their first slot.
            if (type == 2) Newcomer(race++, week, type, 0);
        }
    }
    struct Case {
        uint32_t month;
        std::set<uint32_t> types;
        std::set<uint32_t> weeks;
    };
    const Case cases[] = {
        {0, {2}, {23, 24}},
        {7, {0, 1}, {0, 1}},
        {8, {0, 1, 2}, {4, 5}},
    };
    for (const Case& k : cases) {
        const DebutRaceList list = BuildDebutRaceList(k.month);
        EXPECT_EQ(TypesOf(list), k.types) << "month " << k.month;
        std::set<uint32_t> weeks;
        for (uint16_t code : list.codes) weeks.insert(GetCodePeriod(code) * 4 + GetCodeWeek(code));
        EXPECT_EQ(weeks, k.weeks) << "month " << k.month;
        EXPECT_EQ(list.codes.size(), 2 * k.types.size()) << "month " << k.month;
    }
    EXPECT_TRUE(BuildDebutRaceList(10).codes.empty());
}

TEST_F(DebutPlanning, WeekWithoutItsMeetingAddsNothingAndTheNextStillCounts) {
    // Month index 1 looks at weeks 27 and 28 of the local meetings; week 27 holds no meeting.
    Newcomer(100, 27, 2, 1);
    Newcomer(101, 28, 2, 0);
    const uint16_t counted = Newcomer(102, 28, 2, 1);
    Race open;
    open.grade = 7;
    Newcomer(103, 28, 2, 2, open);
    const DebutRaceList list = BuildDebutRaceList(1);
    ASSERT_EQ(list.codes.size(), 1u);
    EXPECT_EQ(Slot(list.codes[0]), Slot(counted));
    EXPECT_EQ(list.planned[2], 1u);
}

TEST_F(DebutPlanning, QuotasRoundHalfUp) {
    struct Case {
        uint32_t n, nLocal, horses, e, quota;
    };
    const Case cases[] = {
        {1, 0, 7, 14, 1},     // x = 5
        {4, 0, 1, 10, 0},     // x = 4
        {3, 2, 40, 25, 6},    // x = 48 + 32 / 2 = 64
        {5, 5, 40, 0, 0},     // no newcomer races in the year
    };
    for (const Case& k : cases) {
        EXPECT_EQ(ComputeDebutQuota(k.n, k.nLocal, k.horses, k.e), k.quota)
            << "n " << k.n << " local " << k.nLocal << " horses " << k.horses << " e " << k.e;
    }
}

TEST_F(DebutPlanning, RaceScores) {
    Race fillies;
    fillies.sexCondition = 2;
    fillies.distanceIndex = k2000m;
    const uint16_t code = Newcomer(100, 28, 0, 1, fillies);
    const uint32_t filly = Debutant(1, 60, 1);
    SetAbilitySurface(GetHorseAbilityId(filly), 0);
    SetPlannedRunnerCount(code, 1);
    // Window 2, turf on turf 4, own meeting type 3, planned 2 × 3, fillies-only 3.
    EXPECT_EQ(ScoreDebutRace(filly, code, 0, false), 18);
    EXPECT_EQ(ScoreDebutRace(filly, code, 1, false), 15);
    SetPlannedRunnerCount(code, 5);
    EXPECT_EQ(ScoreDebutRace(filly, code, 0, false), -1);

    MakeHorse(4600, 2, 1);
    SetAbilitySurface(GetHorseAbilityId(4600), 0);
    SetAbilityDistanceCode(GetHorseAbilityId(4600), 5);
    SetHorseTrainer(4600, 0);
    SetPlannedRunnerCount(code, 0);
    const int32_t base = ScoreDebutRace(4600, code, 0, true) - 15;
    const int32_t term[] = {15, 15, 15, 15, 15, 10, 0, 0};
    for (uint32_t planned = 0; planned < 8; ++planned) {
        SetPlannedRunnerCount(code, planned);
        EXPECT_EQ(ScoreDebutRace(4600, code, 0, true), base + term[planned]) << "planned " << planned;
    }
    SetPlannedRunnerCount(code, 8);
    EXPECT_EQ(ScoreDebutRace(4600, code, 0, true), -1);
}

TEST_F(DebutPlanning, QuotaTakesTheStrongestAndNovemberPlansTheRest) {
    // 13 early newcomer races outside the planned slots and one inside: E0 = 14 for 7 horses.
    for (uint32_t i = 0; i < 13; ++i) Newcomer(200 + i, 40 + i % 2, 0, 6 + (i / 2) % 5, Race{}, i / 10);
    const uint16_t march = Newcomer(100, 28, 0);
    for (uint32_t id = 1; id <= 7; ++id) Debutant(id, 60 + id);
    PlanDebutRaces(1);
    for (uint32_t id = 1; id <= 7; ++id) {
        const bool planned = id == 7;
        EXPECT_EQ(GetHorseInTraining(id) != 0, planned) << "horse " << id;
        EXPECT_EQ(Slot(GetHorseNextRace(id)), planned ? Slot(march) : kNone) << "horse " << id;
    }
    EXPECT_EQ(GetPlannedRunnerCount(march), 1u);

    // November: the one race of the planned weeks takes five with room, then the fall-back to the
    // emptiest race fills it regardless.
    SetToday(1, 0);
    const uint16_t november = Newcomer(101, 8, 0);
    PlanDebutRaces(9);
    for (uint32_t id = 1; id <= 6; ++id) {
        EXPECT_NE(GetHorseInTraining(id), 0u) << "horse " << id;
        EXPECT_EQ(Slot(GetHorseNextRace(id)), Slot(november)) << "horse " << id;
        EXPECT_EQ(GetHorsePlace(id), 0u);
    }
    EXPECT_EQ(GetPlannedRunnerCount(november), 6u);
}

TEST_F(DebutPlanning, ForeignBredNeedsAMixedRace) {
    Newcomer(100, 8, 0, 1);
    Debutant(1);
    SetAbilityCountry(GetHorseAbilityId(1), 1);
    PlanDebutRaces(9);
    EXPECT_TRUE(IsHorseBeforeStable(1));

    Race mixed;
    mixed.mixed = 1;
    const uint16_t code = Newcomer(101, 9, 0, 2, mixed);
    PlanDebutRaces(9);
    EXPECT_EQ(Slot(GetHorseNextRace(1)), Slot(code));
}

TEST_F(DebutPlanning, EveryPlannedHorseOfThePlayerIsReported) {
    uint32_t race = 100;
    for (uint32_t number = 1; number <= 5; ++number) {
        Newcomer(race++, 8, 0, number);
        Newcomer(race++, 9, 0, number);
    }
    std::vector<uint16_t> mine;
    for (uint32_t id = 1; id <= 8; ++id) {
        Debutant(id);
        SetHorseOwner(id, kPlayerOwner);
        ASSERT_LT(AllocHorseExtraSlot(id), kExtraSlotCount);
        mine.push_back(static_cast<uint16_t>(id));
    }
    Debutant(9);
    SetAutoAdvanceWeeks(4);
    std::vector<uint16_t> report = PlanDebutRaces(9);
    std::sort(report.begin(), report.end());
    EXPECT_EQ(report, mine);
    for (uint32_t id = 1; id <= 8; ++id) {
        EXPECT_TRUE(IsRaceCodeValid(static_cast<uint16_t>(GetPlannedRace(FindHorseExtraSlot(id), 0))))
            << "horse " << id;
        EXPECT_NE(GetHorseInTraining(id), 0u);
    }
}

}  // namespace

// ---- The sample world ----------------------------------------------------------------------------------

namespace {

// Runs the debut planning of the month ends of February to November, each in the last week of its
// month; returns every home two-year-old's next race or first planned race.
std::vector<uint16_t> RunDebutSeason(uint32_t seed, std::vector<uint32_t>& debutants) {
    SetRandomSeed(seed);
    for (uint32_t month = 1; month <= 10; ++month) {
        uint32_t period = 0;
        uint32_t week = 0;
        CalendarToPeriod(month, GetWeeksInMonth(month) - 1, &period, &week);
        SetPeriodCounter(period);
        SetWeekCounter(week);
        PlanDebutRaces(month - 1);
    }
    std::vector<uint16_t> plans;
    for (uint32_t id : debutants) {
        const uint32_t slot = FindHorseExtraSlot(id);
        plans.push_back(static_cast<uint16_t>(slot < kExtraSlotCount ? GetPlannedRace(slot, 0) : GetHorseNextRace(id)));
    }
    return plans;
}

TEST(SampleWorldDebuts, EveryHomeTwoYearOldIsPlannedByNovemberAndTheSeedDecides) {
    std::vector<std::vector<uint16_t>> runs;
    std::vector<uint32_t> debutants;
    for (int run = 0; run < 2; ++run) {
        std::string error;
        ASSERT_TRUE(sample_world::Load(test_support::MakeTempDir("debut_world"), error)) << error;
        SetAutoAdvanceWeeks(40);
        debutants.clear();
        for (uint32_t id = 0; id < kRacehorseOverseasFirst; ++id) {
            if (!IsRacehorseSlotFree(id) && GetHorseAge(id) == 2 && IsHorseBeforeStable(id)) debutants.push_back(id);
        }
        ASSERT_GT(debutants.size(), 20u);
        runs.push_back(RunDebutSeason(77, debutants));
        for (uint32_t id : debutants) {
            EXPECT_NE(GetHorseInTraining(id), 0u) << "horse " << id;
        }
        ReleaseTableModules();
    }
    EXPECT_EQ(runs[0], runs[1]);
    size_t planned = 0;
    for (uint16_t code : runs[0]) planned += IsRaceCodeValid(code) ? 1 : 0;
    EXPECT_EQ(planned, runs[0].size());
}

}  // namespace
