// The next-race choice of computer-run horses on a crafted world: categories, gaps and windows,
// opening scores, the entry test, the calendar searches and the chains of the choosers.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "database/entities/ability.h"
#include "database/storage/calendar.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/owner_params.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/rules/race_plan.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/storage/table_module.h"
#include "database/entities/trainer.h"
#include "database/storage/versus_state.h"
#include "framework/numbers.h"
#include "season/race_choice.h"
#include "tests/season/plan_fixture.h"
#include "tests/season/sample_world.h"
#include "tests/support/test_support.h"

namespace {

using namespace plan_test;

class RaceChoice : public PlanWorld {};

// ---- Categories, gaps and windows ---------------------------------------------------------------------

TEST_F(RaceChoice, CategoriesOfDomesticAndCircuitHorses) {
    struct Case {
        uint32_t horse, age, surface, distHigh, earnings, cls, week, expected;
    };
    const Case cases[] = {
        {1, 4, 0, 1600, 8000, 6, 10, 0},   {1, 4, 0, 2000, 8000, 6, 10, 7},
        {1, 5, 2, 1800, 7500, 6, 10, 3},   {1, 5, 2, 1801, 7500, 6, 10, 4},
        {1, 3, 0, 2000, 2000, 3, 25, 17},  {1, 3, 0, 2000, 2000, 3, 15, 12},
        {3000, 4, 0, 2000, 5000, 6, 10, 3}, {3000, 4, 0, 2000, 4999, 6, 10, 4},
        {3800, 3, 0, 2000, 500, 6, 30, 2}, {3800, 3, 0, 2000, 500, 6, 29, 1},
    };
    for (const Case& k : cases) {
        MakeHorse(k.horse, k.age, 0);
        RacePlanContext& c = g_RacePlanContext;
        c = RacePlanContext{};
        c.horse = static_cast<uint16_t>(k.horse);
        c.age = k.age;
        c.isMale = true;
        c.surface = k.surface;
        c.distHigh = k.distHigh;
        c.earnings = k.earnings;
        c.horseClass = k.cls;
        c.weekOfYear = k.week;
        const uint32_t got = k.horse >= kRacehorseOverseasFirst ? ClassifyCircuitHorse() : ClassifyPlanCategory();
        EXPECT_EQ(got, k.expected) << "horse " << k.horse << " age " << k.age << " upper " << k.distHigh
                                   << " earnings " << k.earnings << " week " << k.week;
    }
}

TEST_F(RaceChoice, GapAndWindow) {
    struct Case {
        uint32_t category, week, force, place, fatigue, gap, window;
    };
    const Case cases[] = {
        {17, 10, 1, 0, 0, 2, 5}, {13, 20, 0, 0, 0, 2, 3}, {13, 40, 0, 0, 0, 2, 5}, {17, 40, 0, 0, 0, 2, 2},
        {7, 10, 0, 0, 0, 3, 5},  {7, 10, 0, 2, 0, 4, 5},  {7, 10, 0, 0, 85, 3, 9}, {7, 10, 0, 0, 65, 3, 7},
    };
    for (const Case& k : cases) {
        RacePlanContext& c = g_RacePlanContext;
        c = RacePlanContext{};
        c.category = k.category;
        c.weekOfYear = k.week;
        c.firstFitUsed = true;
        SetPlanGapAndWindow(k.force, k.place, k.fatigue);
        EXPECT_EQ(c.gap, k.gap) << "category " << k.category << " week " << k.week;
        EXPECT_EQ(c.window, k.window) << "category " << k.category << " week " << k.week;
        EXPECT_FALSE(c.firstFitUsed);
    }
}

// ---- Scores and the entry test ------------------------------------------------------------------------

TEST_F(RaceChoice, OpeningScores) {
    Race gradeTwo;
    gradeTwo.grade = 9;
    gradeTwo.fieldSizeCode = 2;   // 16
    gradeTwo.distanceIndex = k2400m;
    const uint16_t at2400 = AddRace(10, Code(20, 0, 9), gradeTwo);
    gradeTwo.distanceIndex = k2600m;
    const uint16_t at2600 = AddRace(11, Code(20, 0, 8), gradeTwo);
    Race gradeOne;
    gradeOne.grade = 10;
    gradeOne.fieldSizeCode = 3;   // 18
    gradeOne.distanceIndex = k2000m;
    const uint16_t gi = AddRace(12, Code(20, 1, 9), gradeOne);
    Race fillies;
    fillies.grade = 10;
    fillies.venue = 1;
    fillies.sexCondition = 2;
    fillies.racecourse = 30;
    const uint16_t overseas = AddRace(13, Code(20, 3, 0), fillies);
    SetPlannedRunnerCount(at2400, 5);
    SetPlannedRunnerCount(at2600, 5);
    SetPlannedRunnerCount(gi, 3);
    SetPlannedRunnerCount(overseas, 3);

    struct Case {
        uint32_t category;
        bool firstFit;
        uint32_t distPref;
        uint16_t code;
        bool circuit;
        uint32_t expected;
    };
    const Case cases[] = {
        {8, false, 2000, at2400, false, 12},
        {8, false, 2000, at2600, false, 11},
        {8, true, 2000, at2400, false, 7},
        {3, false, 2000, gi, false, 26},
        // A damaged preferred distance below 8 m has no distance term (and no division by zero).
        {8, false, 7, at2600, false, 12},
        {8, false, 0, at2600, false, 12},
        {5, false, 2000, overseas, true, 0x800000D},
    };
    for (const Case& k : cases) {
        RacePlanContext& c = g_RacePlanContext;
        c = RacePlanContext{};
        c.category = k.category;
        c.firstFitUsed = k.firstFit;
        c.distPref = k.distPref;
        SetPlanCandidate(k.code, 4);
        EXPECT_EQ(k.circuit ? ScoreCircuitOpening() : ScoreRaceOpening(), k.expected)
            << "category " << k.category << " code " << k.code << " preferred " << k.distPref;
    }
    // A race that holds its capacity in planned horses scores 0.
    SetPlannedRunnerCount(at2400, 16);
    g_RacePlanContext.category = 8;
    g_RacePlanContext.firstFitUsed = false;
    SetPlanCandidate(at2400, 4);
    EXPECT_EQ(ScoreRaceOpening(), 0u);
}

TEST_F(RaceChoice, EntryTest) {
    struct Case {
        uint32_t cls, grade, classEarnings, foreignBred, mixed, expected;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 1},    // a newcomer in a newcomer race
        {2, 3, 0, 0, 0, 2},    // a maiden above its class
        {4, 2, 100, 0, 0, 0},  // a race below the horse's class
        {6, 8, 0, 0, 0, 0},    // graded, without class earnings
        {6, 8, 100, 0, 0, 1},
        {6, 7, 100, 1, 0, 0},  // foreign-bred: mixed domestic races only
        {6, 7, 100, 1, 1, 1},
    };
    uint32_t race = 20;
    for (const Case& k : cases) {
        Race r;
        r.grade = k.grade;
        r.mixed = k.mixed;
        const uint16_t code = AddRace(race, Code(20, 0, race % 11), r);
        Racer(1, 5, k.cls, k.classEarnings);
        SetAbilityCountry(GetHorseAbilityId(1), k.foreignBred);
        SetUpPlanContext(1, 0, 0);
        SetPlanCandidate(code, 5);
        EXPECT_EQ(CheckCandidateEntry(), k.expected) << "class " << k.cls << " grade " << k.grade;
        ++race;
    }
}

// ---- Searches ----------------------------------------------------------------------------------------

std::set<uint32_t> g_SeenWeeks;
uint32_t RecordWeek() {
    g_SeenWeeks.insert(g_RacePlanContext.candidate.period * 4 + g_RacePlanContext.candidate.week);
    return 0;
}

TEST_F(RaceChoice, SearchWeeks) {
    for (uint32_t w = 46; w < 52; ++w) AddRace(30 + w, Code(w), Open());
    Racer(1, 5, 6, 1000);
    SetUpPlanContext(1, 0, 0);
    g_SeenWeeks.clear();
    EXPECT_EQ(SearchHomeRaces(50, -1, RecordWeek, 0), kNone);
    EXPECT_EQ(g_SeenWeeks, (std::set<uint32_t>{50, 51}));
    // A start past the horizon looks at nothing.
    g_SeenWeeks.clear();
    EXPECT_EQ(SearchHomeRaces(52, 4, RecordWeek, 0), kNone);
    EXPECT_EQ(SearchHomeRaces(-1, 4, RecordWeek, 0), kNone);
    EXPECT_TRUE(g_SeenWeeks.empty());
}

uint32_t AcceptAny() { return 1; }

// A planning pass keeps the calendar weeks it has read: a race written into the calendar during
// the pass is not seen by it, and every search after the pass sees the calendar as it is.
TEST_F(RaceChoice, KeptCalendarWeeksHoldOnlyWhileTheirPassLasts) {
    Racer(1, 5, 6, 1000);
    SetUpPlanContext(1, 0, 0);
    const uint16_t later = AddRace(40, Code(3), Open());
    uint16_t sooner = kNone;
    {
        HomeScheduleScope pass;
        EXPECT_EQ(Slot(SearchHomeRaces(0, 8, AcceptAny, kSearchFirstFit)), Slot(later));
        sooner = AddRace(41, Code(2), Open());
        EXPECT_EQ(Slot(SearchHomeRaces(0, 8, AcceptAny, kSearchFirstFit)), Slot(later));
    }
    EXPECT_EQ(Slot(SearchHomeRaces(0, 8, AcceptAny, kSearchFirstFit)), Slot(sooner));
    // Weeks kept from an earlier pass are read again when a race of theirs changes in the race
    // master, with the calendar as it was: a fillies' race is no race for this colt.
    Race fillies = Open();
    fillies.sexCondition = 2;
    {
        HomeScheduleScope pass;
        EXPECT_EQ(Slot(SearchHomeRaces(0, 8, AcceptAny, kSearchFirstFit)), Slot(sooner));
    }
    AddRace(41, sooner, fillies);
    {
        HomeScheduleScope pass;
        EXPECT_EQ(Slot(SearchHomeRaces(0, 8, AcceptAny, kSearchFirstFit)), Slot(later));
    }
    AddRace(41, sooner, Open());
    EXPECT_EQ(Slot(SearchHomeRaces(0, 8, AcceptAny, kSearchFirstFit)), Slot(sooner));
}

// Within a pass a search over the same weeks with the same flags takes the walk of the one before;
// a change of the horse between them is a different walk, whether in its record or its context.
TEST_F(RaceChoice, KeptWalksAreOnlyTakenForTheSameHorseFacts) {
    Racer(1, 5, 3, 1000);
    Race fillies = Open();
    fillies.sexCondition = 2;
    const uint16_t race = AddRace(40, Code(3), fillies);
    SetUpPlanContext(1, 0, 0);
    HomeScheduleScope pass;
    // A colt of class 3 meets an open fillies' race above its class: no race either way.
    EXPECT_EQ(SearchHomeRaces(0, 8, AcceptAny, kSearchOwnClass), kNone);
    g_RacePlanContext.sex = 1;
    g_RacePlanContext.isMale = false;
    EXPECT_EQ(SearchHomeRaces(0, 8, AcceptAny, kSearchOwnClass), kNone);
    EXPECT_EQ(Slot(SearchHomeRaces(0, 8, AcceptAny, 0)), Slot(race));
    // Raised to the race's class the filly passes the own-class search too.
    SetHorseClass(1, 6);
    EXPECT_EQ(Slot(SearchHomeRaces(0, 8, AcceptAny, kSearchOwnClass)), Slot(race));
}

TEST_F(RaceChoice, SevenYearOldGetsNoRaceInTheNextSeason) {
    SetToday(2, 2);   // week 10: the only race, in week 5, lies in the next season
    const uint16_t code = AddRace(40, Code(5), Open());
    for (uint32_t age : {6u, 7u}) {
        Racer(1, age, 6, 1000);
        SetTrainerValue2(0, 3);
        PlanNextRace(1, 0, 0);
        EXPECT_EQ(Slot(GetHorseNextRace(1)), age == 6 ? Slot(code) : kNone) << "age " << age;
    }
}

TEST_F(RaceChoice, HorsesOutsideThePlannedRangesGetNone) {
    AddRace(40, Code(5), Open());
    for (uint32_t id : {8100u, 9999u}) {
        MakeHorse(id, 4, 0);
        SetHorseClass(id, 1);
        EXPECT_EQ(PlanNextRace(id, 0, 0), kNone) << id;
        EXPECT_EQ(GetHorseNextRace(id), kNone) << id;
    }
    EXPECT_EQ(PlanNextRace(10000, 0, 0), kNone);
    EXPECT_EQ(PlanNextRace(65535, 1, 3), kNone);
    ReplanAfterRace(40, 10000, 0);
}

TEST_F(RaceChoice, ForeignBredHorseOnlyGetsMixedDomesticRaces) {
    Race mixed = Open();
    mixed.mixed = 1;
    const uint16_t plain = AddRace(40, Code(6, 0, 5), Open());
    const uint16_t mixedCode = AddRace(41, Code(6, 0, 6), mixed);
    SetTrainerValue2(0, 3);
    Racer(1, 5, 6, 1000);
    SetAbilityCountry(GetHorseAbilityId(1), 1);
    PlanNextRace(1, 0, 0);
    EXPECT_EQ(Slot(GetHorseNextRace(1)), Slot(mixedCode));
    // The same horse bred at home may take either.
    SetAbilityCountry(GetHorseAbilityId(1), 0);
    PlanNextRace(1, 0, 0);
    EXPECT_TRUE(Slot(GetHorseNextRace(1)) == Slot(plain) || Slot(GetHorseNextRace(1)) == Slot(mixedCode));
}

// ---- Chains ----------------------------------------------------------------------------------------------

TEST_F(RaceChoice, CategoryThirteenIgnoresSurfaceAndDistance) {
    Race dirt = Open(k2600m);
    dirt.surface = 1;
    dirt.ageCondition = 0;
    const uint16_t code = AddRace(40, Code(3), dirt);
    SetTrainerValue2(0, 3);
    Racer(1, 2, 6, 600, 0, /*turf*/ 0, /*1000 m*/ 0);
    SetUpPlanContext(1, 0, 0);
    ASSERT_EQ(g_RacePlanContext.category, 13u);
    EXPECT_EQ(Slot(ChooseDomesticRace(1, 0, 0)), Slot(code));
}

TEST_F(RaceChoice, NeverRacedCategorySeventeenPassesTheFirstGate) {
    Race plain;
    plain.grade = 2;
    plain.distanceIndex = k2000m;
    const uint16_t type2 = AddRace(40, Code(2, 2, 0), plain);
    Race feature = plain;
    feature.grade = 3;
    const uint16_t home = AddRace(41, Code(2, 0, 3), feature);
    Racer(1, 4, 3, 300);
    for (uint32_t policy : {0u, 1u, 2u}) {
        SetTrainerValue2(0, policy);
        SetUpPlanContext(1, 0, 0);
        ASSERT_EQ(g_RacePlanContext.category, 17u);
        ASSERT_EQ(g_RacePlanContext.lastPlace, 18u);
        EXPECT_EQ(Slot(ChooseDomesticRace(1, 0, 0)), Slot(policy <= 1 ? type2 : home)) << "policy " << policy;
    }
}

TEST_F(RaceChoice, VersusOnlyStepOfCategoryTwelve) {
    // A three-year-olds' race that awards a race right, above the horse's class: only the
    // versus-mode step (owner parameter 16 × 10 %) looks at it for a category-12 horse.
    Race rights = Open();
    rights.ageCondition = 1;
    rights.rightKind = 1;
    const uint16_t code = AddRace(40, Code(4, 0, 7), rights);
    SetTrainerValue2(0, 3);
    Racer(1, 3, 3, 500);
    SetHorseOwner(1, 40);
    SetOwnerParam16(40, 10);
    for (int versus : {0, 1}) {
        g_OwnerVersusMode = versus;
        SetUpPlanContext(1, 0, 0);
        ASSERT_EQ(g_RacePlanContext.category, 12u);
        EXPECT_EQ(Slot(ChooseDomesticRace(1, 0, 0)), versus ? Slot(code) : kNone) << "versus " << versus;
    }
}

TEST_F(RaceChoice, RightListTwoHolderAndTheWeekOfItsRace) {
    Race threeYearOlds = Open();
    threeYearOlds.ageCondition = 1;
    AddRace(40, 0x4A60, threeYearOlds);
    Racer(1, 3, 6, 500, 0, 1, 0);
    ASSERT_TRUE(AddRaceRight2(1));
    struct Case {
        uint32_t week, phase;
        uint16_t expected;
    };
    const Case cases[] = {{1, 0, 0x4A60}, {2, 0, kNone}, {2, 1, 0x4A60}};
    for (const Case& k : cases) {
        SetToday(4, k.week);
        SetWeekPhase(k.phase);
        SetUpPlanContext(1, 0, 0);
        ASSERT_EQ(g_RacePlanContext.category, 11u);
        EXPECT_EQ(Slot(ChooseDomesticRace(1, 0, 0)), Slot(k.expected)) << "week " << k.week << " phase " << k.phase;
    }
}

TEST_F(RaceChoice, ReplanAfterRaceMovesThePlayersPlanOn) {
    const uint16_t first = AddRace(40, Code(4), Open());
    const uint16_t second = AddRace(41, Code(8), Open());
    Racer(1, 5, 6, 1000);
    SetHorseOwner(1, kPlayerOwner);
    const uint32_t slot = AllocHorseExtraSlot(1);
    ASSERT_LT(slot, kExtraSlotCount);
    SetHorseNextRace(1, first, 0);
    SetPlannedRace(slot, 1, second);
    ReplanAfterRace(40, 1, 0);
    EXPECT_EQ(Slot(GetHorseNextRace(1)), Slot(second));
    // A computer horse after the same race gets a race of its own choice.
    Racer(2, 5, 6, 1000);
    SetTrainerValue2(0, 3);
    ReplanAfterRace(40, 2, 3);
    EXPECT_EQ(Slot(GetHorseNextRace(2)), Slot(first));
}

}  // namespace

// ---- The sample world ----------------------------------------------------------------------------------

namespace {

std::vector<uint16_t> g_Offered;
uint32_t RecordOffer() {
    g_Offered.push_back(g_RacePlanContext.candidate.code);
    return 0;
}

}  // namespace

TEST(SampleWorldPlanning, TheSameRandomStateGivesTheSameNextRaces) {
    std::string error;
    ASSERT_TRUE(sample_world::Load(test_support::MakeTempDir("planning_world"), error)) << error;
    const std::vector<uint32_t> horses = sample_world::PlannableHorses();
    ASSERT_GT(horses.size(), 1000u);
    const std::vector<uint16_t> first = sample_world::PlanAll(horses, 2024);
    EXPECT_EQ(sample_world::PlanAll(horses, 2024), first);
    {
        // Within one planning pass the calendar's weeks are read once and kept: the same plans.
        HomeScheduleScope pass;
        EXPECT_EQ(sample_world::PlanAll(horses, 2024), first);
    }
    size_t planned = 0;
    for (uint16_t code : first) planned += IsRaceCodeValid(code) ? 1 : 0;
    EXPECT_GT(planned, horses.size() / 2);

    // A year-long search offers its test exactly the races, in calendar order, that the entry test
    // of a single race lets the horse run: the search's kept race conditions and its levels worked
    // out per week must agree with the race-by-race rules, in a pass and outside one.
    uint32_t compared = 0;
    for (size_t i = 0; i < horses.size() && compared < 400; i += 7) {
        const uint32_t horse = horses[i];
        if (horse >= kRacehorseOverseasFirst && horse < kRacehorseLightFirst) continue;
        SetUpPlanContext(horse, 0, 0);
        const RacePlanContext c = g_RacePlanContext;
        const bool regional = c.category == 7 || c.category == 8 || c.category == 10 || c.category == 11 ||
                              c.category == 13;
        for (uint32_t flags : {0u, kSearchOwnClass}) {
            std::vector<uint16_t> expected;
            uint32_t age = c.age;
            for (uint32_t k = 0, w = c.weekOfYear; k < 52 && age <= 7; ++k) {
                const auto look = [&](uint32_t type, uint32_t day, uint32_t n) {
                    const uint16_t race = GetScheduledRace(type, w / 4, w % 4, day, n);
                    if (race >= kRaceCount || (!c.isMale && GetRaceFlag14(race) != 0)) return;
                    SetPlanCandidate(MakeRaceCode(w / 4, w % 4, day, type, n, age), age);
                    const uint32_t entry = CheckCandidateEntry();
                    if (entry == 1 || (entry == 2 && flags == 0)) expected.push_back(g_RacePlanContext.candidate.code);
                };
                for (uint32_t type = 0; type <= 2; ++type) {
                    if (!HasScheduledRaces(type, w / 4, w % 4)) continue;
                    for (uint32_t day = 0; day <= 1; ++day) {
                        for (uint32_t n = 0; n <= 10; ++n) look(type, day, n);
                    }
                }
                for (uint32_t n = 0; regional && n <= 1; ++n) look(5, 0, n);
                if (++w == 52) {
                    w = 0;
                    ++age;
                }
            }
            for (bool kept : {false, true}) {
                g_Offered.clear();
                g_RacePlanContext = c;
                if (kept) {
                    HomeScheduleScope pass;
                    SearchHomeRaces(0, -1, RecordOffer, flags);
                } else {
                    SearchHomeRaces(0, -1, RecordOffer, flags);
                }
                EXPECT_EQ(g_Offered, expected) << "horse " << horse << " flags " << flags << " kept " << kept;
            }
        }
        ++compared;
    }
    EXPECT_GT(compared, 100u);
    ReleaseTableModules();
}
