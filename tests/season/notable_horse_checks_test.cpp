// The notable-horse checks on the crafted world: the greatest-value rule with a tie, the stud check
// at its border, the grade-one runner check, and the driver under automatic advance.
#include <gtest/gtest.h>

#include "database/entities/broodmare.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/owner.h"
#include "database/entities/race_entry.h"
#include "database/rules/race_plan.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "season/notable_horse_checks.h"
#include "tests/season/plan_fixture.h"

namespace {

using namespace plan_test;

// Checks each notable-horse rule by building a world that just meets it, then changing one
// condition at a time to see the answer turn. The rules compare the player's horses with the rest,
// racehorses counting by their owner and stallions by their ranch. The fixture gives the player a
// reputation of 10000, the lowest that passes, and turns automatic advance off, since the driver
// that stores the flags depends on it.
class Notable : public PlanWorld {
protected:
    void SetUp() override {
        PlanWorld::SetUp();
        SetOwnerReputation(kPlayerOwner, 10000);
        SetAutoAdvanceWeeks(0);
    }
    // Weeks count from 0 here, so week 4 is the fifth week of the month.
    static void At(uint32_t month, uint32_t week) {
        uint32_t period = 0, w = 0;
        CalendarToPeriod(month, week, &period, &w);
        SetToday(period, w);
    }
    void Stallion(uint32_t id, uint32_t ranch, uint32_t speed) {
        MakeStallion(id, ranch);
        SetAbilitySpeed(GetStallionAbilityId(id), speed);
    }
    void Mare(uint32_t id, uint32_t ranch, uint32_t speed) {
        MakeBroodmare(id, ranch);
        SetAbilitySpeed(GetBroodmareAbilityId(id), speed);
    }
};

TEST_F(Notable, ATieForTheFastestWithThePlayersHorseCounts) {
    At(2, 4);
    Racer(1, 4);
    SetHorseSpeed(1, 80);
    Racer(2, 4);
    SetHorseOwner(2, kPlayerOwner);
    SetHorseSpeed(2, 80);
    Stallion(3, 5, 79);
    // Horses 1 and 2 share the top speed of 80 and the player owns just one of them; the stallion
    // at 79 does not matter.
    EXPECT_TRUE(CheckFastestHorseOwned());
    Stallion(4, 5, 81);   // a faster stallion elsewhere
    EXPECT_FALSE(CheckFastestHorseOwned());
    SetStallionRanch(4, kRanchPlayer);
    EXPECT_TRUE(CheckFastestHorseOwned());
    SetOwnerReputation(kPlayerOwner, 9999);
    EXPECT_FALSE(CheckFastestHorseOwned());
    // The reputation goes back up first, so that the week alone can explain the next refusal.
    SetOwnerReputation(kPlayerOwner, 10000);
    At(2, 3);
    EXPECT_FALSE(CheckFastestHorseOwned());
}

TEST_F(Notable, AStrongStudNeedsEveryHorseAbove64) {
    At(9, 4);
    Stallion(0, kRanchPlayer, 65);
    Stallion(1, kRanchPlayer, 70);
    for (uint32_t id = 0; id < 9; ++id) Mare(id, kRanchPlayer, 65);
    EXPECT_FALSE(CheckStrongStud());   // nine broodmares
    Mare(9, kRanchPlayer, 66);
    EXPECT_TRUE(CheckStrongStud());
    // The stud now has more than enough mares, but one at 64 spoils it, while 65 was good enough
    // for the others.
    Mare(10, kRanchPlayer, 64);
    EXPECT_FALSE(CheckStrongStud());
}

TEST_F(Notable, TheGradeOneCheckNeedsAPlayersRunnerThisWeek) {
    SetToday(5, 2);
    Race g1 = Open();
    g1.grade = 10;
    // The code's period and week match the date set above, which makes this a race of the current
    // week.
    const uint16_t code = AddRace(751, MakeRaceCode(5, 2, 1, 0, 9, 2), g1);
    Racer(1, 3);
    SetHorseSpeed(1, 70);
    Racer(2, 3);
    SetHorseSpeed(2, 60);
    const uint32_t slot = GetEntrySlotOfCode(code, 1);
    ASSERT_TRUE(IsEntrySlotValid(slot));
    AddEntry(slot, 1, 400);
    AddEntry(slot, 2, 400);
    EXPECT_FALSE(CheckBestRunnerInGI());   // no runner of the player
    SetHorseOwner(1, kPlayerOwner);
    ASSERT_LT(AllocHorseExtraSlot(1), kExtraSlotCount);
    SetHorseNextRace(1, Aged(code, 3), 1);
    ASSERT_EQ(Slot(GetHorseNextRace(1)), Slot(code));
    EXPECT_TRUE(CheckBestRunnerInGI());
    // The player still has a runner, but at 70 it is no longer the fastest in the field.
    SetHorseSpeed(2, 90);
    EXPECT_FALSE(CheckBestRunnerInGI());

    // The driver sets the flag only without automatic advance.
    SetHorseSpeed(2, 60);
    // With the rival slowed again the check itself would pass, so a flag that stays 0 can be put
    // down to automatic advance.
    ClearNotableHorseFlags();
    SetAutoAdvanceWeeks(3);
    RunNotableHorseChecks();
    EXPECT_EQ(GetNotableHorseFlag(1), 0);
    SetAutoAdvanceWeeks(0);
    RunNotableHorseChecks();
    EXPECT_EQ(GetNotableHorseFlag(1), 1);
}

}  // namespace
