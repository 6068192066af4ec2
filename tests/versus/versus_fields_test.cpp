/*
 * Checks the growth strength of a horse and the filling of a versus week's races with other
 * horses. The tests build a small world, run one step and read the outcome back, mostly from the
 * race each horse is planned into. Order matters: races are set in races_ and then installed,
 * horses are made and planned, and the filling runs last. A race is filled when a horse is already
 * planned into it, which is the part horse 10 plays.
 */
#include <gtest/gtest.h>

#include <set>

#include "database/storage/calendar.h"
#include "database/entities/race_entry.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/storage/versus_state.h"
#include "framework/numbers.h"
#include "tests/versus/versus_world.h"
#include "versus/versus_fields.h"

namespace {

class VersusFieldsTest : public VersusWorld {
protected:
    void Racer(uint32_t id, uint32_t speed, uint32_t owner = 0) {
        MakeHorse(id, 4, 0, owner);
        SetHorseSpeed(id, speed);
    }
    // The horses of [first, last] planned into the code.
    static std::set<uint32_t> PlannedIn(uint16_t code, uint32_t first, uint32_t last) {
        std::set<uint32_t> out;
        for (uint32_t id = first; id <= last; ++id) {
            if (IsSameRaceSlot(static_cast<uint16_t>(GetHorseNextRace(id)), code)) out.insert(id);
        }
        return out;
    }
};

TEST_F(VersusFieldsTest, GrowthStrengthFollowsTheTypesPeak) {
    // The expected strengths fit a loss of 2.5 for each month past the peak and 2 for each month
    // before it: 14 months past cost 35, 4 months before cost 8.
    struct Case {
        uint32_t type, age, month, strength, pastPeak;
    } cases[] = {
        {0, 3, 0, 100, 0},    // at the peak
        {0, 4, 3, 70, 1},     // 14 months past: 105 - 35
        {3, 5, 5, 97, 0},     // 4 months before: 105 - 8
        {0, 7, 11, 40, 1},    // far past: floored, then raised to 40
        {3, 2, 0, 40, 0},     // far before: 105 - 90, raised to 40
    };
    for (const Case& c : cases) {
        Racer(1, 50);
        // The age code counts from 2, so age 3 is stored as 1.
        SetHorseAgeCode(1, c.age - 2);
        SetHorseGrowthType(1, c.type);
        uint32_t period = 0, week = 0;
        CalendarToPeriod(c.month, 0, &period, &week);
        SetToday(period, week);
        // Neither flag value is 9, so a result of 0 proves that the call wrote it.
        uint32_t past = 9;
        EXPECT_EQ(GetGrowthStrength(1, &past), c.strength) << c.type << " " << c.age << " " << c.month;
        EXPECT_EQ(past, c.pastPeak) << c.type << " " << c.age << " " << c.month;
    }
}

TEST_F(VersusFieldsTest, SpeedWindowsByGradeAndRegionalHorses) {
    struct Case {
        uint32_t grade, horse, speed, fits;
    } cases[] = {
        {0, 9400, 42, 1},   // regional horses see 46-56 as 42-52
        {0, 100, 42, 0},
        {0, 100, 56, 1},
        {0, 9400, 55, 0},
        {9, 100, 100, 1},   // grade 9 reaches up to 718
        {10, 100, 63, 0},
        {10, 100, 100, 1},
    };
    for (const Case& c : cases) {
        races_.SetRace(5, {.grade = c.grade});
        races_.Install();
        Racer(c.horse, c.speed);
        // IsSpeedInFillerWindow takes the horse alone and relies on the window set here, so a new
        // grade needs this call again before the check.
        SetFillerWindow(5, MakeRaceCode(2, 0, 0, 0, 9, 2));
        EXPECT_EQ(IsSpeedInFillerWindow(c.horse), c.fits) << c.grade << " " << c.horse << " " << c.speed;
    }
}

TEST_F(VersusFieldsTest, GradeTenRaceIsFilledToItsFieldAndEmptyRacesAreLeft) {
    races_.SetRace(5, {.grade = 10, .fieldSizeCode = 3});   // field of 18
    races_.SetRace(6, {.grade = 10, .fieldSizeCode = 3});
    const uint16_t code = MakeRaceCode(2, 0, 0, 0, 9, 2);
    // Differs from code in the fifth argument alone: both races fall in the same week, and this
    // one stays empty because no horse is planned into it.
    const uint16_t empty = MakeRaceCode(2, 0, 0, 0, 10, 2);
    races_.Schedule(code, 5);
    races_.Schedule(empty, 6);
    races_.Install();
    Racer(10, 70, 40);
    SetHorseNextRace(10, code, 1);
    for (uint32_t id = 100; id < 140; ++id) Racer(id, 70);
    Racer(140, 60);             // too slow for the window
    Racer(141, 70, 41);         // another participant's horse is never a filler

    EXPECT_EQ(MakeVersusRaceEntries(), 1u);
    const std::set<uint32_t> fillers = PlannedIn(code, 100, 141);
    // 18 places less horse 10, which lies outside the scanned range, leave 17.
    EXPECT_EQ(fillers.size(), 17u);
    EXPECT_EQ(fillers.count(140) + fillers.count(141), 0u);
    for (uint32_t id : fillers) EXPECT_EQ(GetHorseClass(id), 6u);
    EXPECT_EQ(GetPlannedRunnerCount(empty), 0u);
}

TEST_F(VersusFieldsTest, WeekWithoutPlannedHorsesHasNoRaces) {
    races_.SetRace(5, {.grade = 10, .fieldSizeCode = 3});
    races_.Schedule(MakeRaceCode(2, 0, 0, 0, 9, 2), 5);
    races_.Install();
    for (uint32_t id = 100; id < 120; ++id) Racer(id, 70);
    EXPECT_EQ(MakeVersusRaceEntries(), 0u);
    EXPECT_TRUE(PlannedIn(MakeRaceCode(2, 0, 0, 0, 9, 2), 100, 119).empty());
}

TEST_F(VersusFieldsTest, SmallRegionalFieldTakesCentralHorsesFirst) {
    races_.SetRace(7, {.grade = 0, .fieldSizeCode = 0});   // field of 12
    const uint16_t code = MakeRaceCode(2, 0, 2, 5, 0, 2);
    races_.Schedule(code, 7);
    races_.Install();
    Racer(10, 50, 40);
    SetHorseNextRace(10, code, 1);
    for (uint32_t id = 100; id < 120; ++id) Racer(id, 50);
    // Speed 44 is below the 46 asked of other horses and fits through the regional window of
    // 42-52.
    for (uint32_t id = 9400; id < 9430; ++id) Racer(id, 44);

    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        // Fillers of the previous seed would still carry this race and distort the counts. Horse
        // 10 keeps its plan, since the race needs it to be filled.
        for (uint32_t id = 100; id < 120; ++id) ClearHorseNextRace(id);
        for (uint32_t id = 9400; id < 9430; ++id) ClearHorseNextRace(id);
        SetRandomSeed(seed);
        EXPECT_EQ(MakeVersusRaceEntries(), 1u);
        const size_t central = PlannedIn(code, 100, 119).size();
        const size_t regional = PlannedIn(code, 9400, 9429).size();
        EXPECT_GE(central, 1u);
        EXPECT_LE(central, 3u);
        // 12 places less the planned horse and up to six absent ones.
        EXPECT_GE(central + regional, 5u);
        EXPECT_LE(central + regional, 11u);
        EXPECT_GT(regional, 0u);
    }
}

}  // namespace
