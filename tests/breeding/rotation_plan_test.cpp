// The race-schedule record: spacing, placing and removing, the checks against today and against a
// proposed race, and the write-back to a horse of the crafted world.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "database/rules/race_plan.h"
#include "breeding/rotation_plan.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/player_params.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "tests/season/plan_fixture.h"

namespace {

using plan_test::Code;
using plan_test::kNone;

// Races of age 2 by week of the year; a race abroad (meeting type 3) by its week.
uint16_t R(uint32_t week, uint32_t age = 2) { return Code(week, 0, 5, 0, age); }
// The age is fixed at 2, so a test that needs another age has to change the code itself, as the
// taste test below does by adding 1.
uint16_t Abroad(uint32_t week) { return Code(week, 3, 0, 0, 2); }
uint16_t Rest(uint32_t weeks) { return MakeRestCode(weeks); }

// Writes the codes straight into the slots without going through Add, so nothing is sorted, merged
// or checked for spacing. Callers must list the codes in schedule order and pass no more than
// kEntries of them, since the loop has no bound of its own.
RotationPlan Plan(std::initializer_list<uint16_t> codes) {
    RotationPlan p;
    for (uint16_t c : codes) p.entries[p.count++] = c;
    return p;
}

// Copies only the slots below count; what lies behind them is checked separately by
// ExpectEmptyTail.
std::vector<uint16_t> Entries(const RotationPlan& p) { return {p.entries, p.entries + p.count}; }

// Slots from count onwards must read kNone, so a removal that shifts entries down also has to
// blank the slot it frees.
void ExpectEmptyTail(const RotationPlan& p) {
    for (uint32_t i = p.count; i < RotationPlan::kEntries; ++i) EXPECT_EQ(p.entries[i], kNone) << i;
}

// Races need three weeks between them, and a rest adds its own length. After a race in week 10
// with a rest of 4, week 16 is too close, while week 17 (10 + 4 + 3) is not. A race in an occupied
// week takes that entry's place, and age sorts before week, so week 3 at age 3 follows week 50 at
// age 2.
TEST(RotationPlanRecord, SpacingOfAddedRaces) {
    struct Case {
        const char* name;
        std::vector<uint16_t> before;
        uint16_t added;
        bool tooClose;
        std::vector<uint16_t> after;
    } cases[] = {
        {"first race of an empty record", {}, R(10), false, {R(10)}},
        {"two weeks after a race", {R(10)}, R(12), true, {R(10), R(12)}},
        {"three weeks after a race", {R(10)}, R(13), false, {R(10), R(13)}},
        {"two weeks before a race", {R(12)}, R(10), true, {R(10), R(12)}},
        {"behind a four-week rest, week 16", {R(10), Rest(4)}, R(16), true, {R(10), Rest(4), R(16)}},
        {"behind a four-week rest, week 17", {R(10), Rest(4)}, R(17), false, {R(10), Rest(4), R(17)}},
        {"the same week replaces", {R(10), R(20)}, Code(10, 0, 6), false, {Code(10, 0, 6), R(20)}},
        {"the week after a rested race replaces the rest", {R(10), Rest(4), R(30)}, R(11), true,
         {R(10), R(11), R(30)}},
        {"next year's race goes last", {R(40), R(50)}, R(3, 3), false, {R(40), R(50), R(3, 3)}},
    };
    for (const Case& c : cases) {
        RotationPlan p;
        for (uint16_t e : c.before) p.entries[p.count++] = e;
        // The result is only a warning: a race that is too close is still entered, as the expected
        // lists of those cases show.
        EXPECT_EQ(p.Add(c.added), c.tooClose) << c.name;
        EXPECT_EQ(Entries(p), c.after) << c.name;
        ExpectEmptyTail(p);
    }
}

// Gaps are signed: negative towards the entry before, positive towards the one after. A rest
// counts as standing one week behind its race, so the rest after week 10 sits in week 11 and the
// race in week 20 sees it at -9. The first and last entries give the sentinels, and an index past
// the slots gives 0.
TEST(RotationPlanRecord, GapMeasuresAndTheirSentinels) {
    const RotationPlan p = Plan({R(10), Rest(4), R(20), R(25)});
    EXPECT_EQ(p.GapBefore(0), kGapNoneBefore);
    EXPECT_EQ(p.GapAfter(0), 1);      // a rest follows
    EXPECT_EQ(p.GapBefore(1), -1);
    EXPECT_EQ(p.GapAfter(1), 11);
    EXPECT_EQ(p.GapBefore(2), -9);
    EXPECT_EQ(p.GapAfter(2), 5);
    EXPECT_EQ(p.GapAfter(3), kGapNoneAfter);
    // Slot 9 is empty but still inside the record, so it answers with the sentinel; index 10 is
    // outside and answers 0.
    EXPECT_EQ(p.GapAfter(9), kGapNoneAfter);
    EXPECT_EQ(p.GapBefore(10), 0);
    EXPECT_EQ(p.GapAfter(10), 0);
    EXPECT_TRUE(p.IsTooClose(0));     // a race with a rest behind it
    EXPECT_FALSE(p.IsTooClose(2));
    EXPECT_FALSE(p.IsTooClose(4));    // past the count
}

// A rest belongs to the race before it. Once a race is gone, no rest may lead the record and no
// two may stand side by side: removing week 10 from week 1, rest 4, week 10, rest 8, week 30 keeps
// the rest of 4 and drops the 8.
TEST(RotationPlanRecord, RemovalKeepsRestsBehindRaces) {
    struct Case {
        const char* name;
        std::vector<uint16_t> before;
        uint16_t removed;
        std::vector<uint16_t> after;
    } cases[] = {
        {"the first race takes its rest", {R(1), Rest(4), R(10)}, R(1), {R(10)}},
        {"the last race leaves the rest", {R(1), Rest(4), R(10)}, R(10), {R(1), Rest(4)}},
        {"two rests meet", {R(1), Rest(4), R(10), Rest(8), R(30)}, R(10), {R(1), Rest(4), R(30)}},
        {"the only race", {R(5)}, R(5), {}},
        {"the age is not looked at", {R(5), R(9)}, R(5, 4), {R(9)}},
        {"a race not held", {R(5)}, R(6), {R(5)}},
    };
    for (const Case& c : cases) {
        RotationPlan p;
        for (uint16_t e : c.before) p.entries[p.count++] = e;
        p.RemoveRace(c.removed);
        EXPECT_EQ(Entries(p), c.after) << c.name;
        ExpectEmptyTail(p);
    }
}

TEST(RotationPlanRecord, OutOfRangeAndFullRecordsChangeNothing) {
    // Ten entries fill every slot, so Insert has to refuse even the valid position 3, and Add has
    // to leave the list as it was.
    RotationPlan full = Plan({R(1), R(5), R(9), R(13), R(17), R(21), R(25), R(29), R(33), R(37)});
    const std::vector<uint16_t> ten = Entries(full);
    EXPECT_EQ(full.GetEntry(10), kNone);
    EXPECT_EQ(full.GetEntry(200), kNone);
    EXPECT_FALSE(full.Insert(10, R(40)));
    EXPECT_FALSE(full.Insert(3, R(40)));
    full.Add(R(40));
    EXPECT_EQ(Entries(full), ten);

    RotationPlan p = Plan({R(1), R(5)});
    EXPECT_FALSE(p.RemoveEntry(2));
    EXPECT_FALSE(p.RemoveEntry(12));
    EXPECT_FALSE(p.Insert(4, R(9)));   // would leave a hole
    EXPECT_EQ(Entries(p), (std::vector<uint16_t>{R(1), R(5)}));
    p.SetAt(10, R(9));
    EXPECT_EQ(p.count, 2u);

    RotationPlan empty;
    // With nothing held, both calls must leave count at 0 and not step below it.
    empty.MergeRests();
    empty.RemoveAt(0);
    EXPECT_EQ(empty.count, 0u);
}

TEST(RotationPlanRecord, RestsReplaceAndMerge) {
    RotationPlan p = Plan({R(10), Rest(4), R(30)});
    // The rest of 4 already behind week 10 is overwritten, so the race never has two rests and
    // count stays at 3.
    p.AddRestAfter(R(10), 8);
    EXPECT_EQ(Entries(p), (std::vector<uint16_t>{R(10), Rest(8), R(30)}));
    p.AddRestAfter(R(30), 12);
    EXPECT_EQ(Entries(p), (std::vector<uint16_t>{R(10), Rest(8), R(30), Rest(12)}));
    p.AddRestAfter(R(44), 4);   // no such race: nothing added
    EXPECT_EQ(p.count, 4u);

    uint32_t at = 99;
    // The rest is found only in the week straight after its race, here 11, however long it lasts;
    // week 12 finds nothing although the rest is 8 weeks. The index pointer may be null.
    EXPECT_EQ(p.FindSameWeekEntry(R(11), &at), Rest(8));
    EXPECT_EQ(at, 1u);
    EXPECT_EQ(p.FindSameWeekEntry(R(12), nullptr), kNone);
    EXPECT_EQ(p.OffsetOf(2, R(10)), 20);
    // An index past count also gives 0, so 0 alone does not prove that the two fall in the same
    // week.
    EXPECT_EQ(p.OffsetOf(7, R(10)), 0);
    // The match ignores age, and a rest code never counts as a race, even when that same rest is
    // held.
    EXPECT_TRUE(p.ContainsRace(R(30, 5)));
    EXPECT_FALSE(p.ContainsRace(Rest(8)));
}

TEST(RotationPlanRecord, ProposalQueries) {
    // A race abroad in week 20 with a rest of 4 weeks behind a week-10 race.
    const RotationPlan p = Plan({R(10), Rest(4), R(16), Abroad(20), R(30)});
    EXPECT_TRUE(IsSameCircuitKind(Abroad(20), Abroad(24)));
    EXPECT_FALSE(IsSameCircuitKind(Abroad(20), R(24)));
    EXPECT_TRUE(IsSameCircuitKind(R(20), R(24)));
    EXPECT_FALSE(IsSameCircuitKind(R(20), Rest(4)));

    EXPECT_TRUE(p.HasCircuitClashNear(R(18)));      // abroad two weeks after
    EXPECT_FALSE(p.HasCircuitClashNear(R(25)));
    // Despite the name, these calls look at entries that come before the proposed race and differ
    // from it in kind, home against abroad.
    EXPECT_TRUE(p.HasCircuitClashAfter(Abroad(40)));  // every home race before it
    EXPECT_TRUE(p.HasCircuitClashAfter(R(40)));       // the race abroad before it
    EXPECT_FALSE(Plan({R(10), R(50)}).HasCircuitClashAfter(R(40)));

    // Rest conflicts: d + 4 + k >= 0 with k 1 at home and 4 abroad.
    EXPECT_TRUE(p.HasRestConflict(R(15)));
    // Here d is the week of the rested race minus the proposed week. At home week 15 gives 10 - 15
    // + 4 + 1 = 0, a conflict, and week 16 gives -1. Abroad the limit moves to week 18, as 10 - 18
    // + 4 + 4 = 0.
    EXPECT_FALSE(p.HasRestConflict(R(16)));
    EXPECT_TRUE(p.HasRestConflict(Abroad(18)));
    EXPECT_FALSE(p.HasRestConflict(Abroad(19)));
    // The result is the index of the rest, not of its race, and -1 when none covers the week.
    EXPECT_EQ(p.FindRestCovering(R(15)), 1);
    EXPECT_EQ(p.FindRestCovering(R(16)), -1);
    EXPECT_EQ(p.FindRestCovering(R(10)), 1);

    // The limit is inclusive: from week 16 to the race in week 20 is exactly 4 weeks.
    EXPECT_TRUE(p.IsNextWithin(2, 4));
    EXPECT_FALSE(p.IsNextWithin(2, 3));
    EXPECT_TRUE(p.IsNextWithin(0, 0));    // a rest is not a race
    EXPECT_FALSE(p.IsNextWithin(4, 99));  // the last entry

    EXPECT_TRUE(p.HasOverseasRaceAfter(R(16), 4));
    EXPECT_FALSE(p.HasOverseasRaceAfter(R(16), 3));
    // The race asked about does not count itself, and the only later one, in week 30, is at home.
    EXPECT_FALSE(p.HasOverseasRaceAfter(Abroad(20), 20));
    EXPECT_EQ(p.PreviousOverseasRace(R(30)), Abroad(20));
    EXPECT_EQ(p.PreviousOverseasRace(R(10)), kNone);      // the first entry
    EXPECT_EQ(p.PreviousOverseasRace(R(16)), kNone);
    EXPECT_EQ(p.PreviousOverseasRace(R(45)), Abroad(20));  // not held: from the last entry back
}

// Each removal matches a query of the test above and is tried on a fresh record, except the last
// three calls, which work on one record in turn.
TEST(RotationPlanRecord, ProposalRemovals) {
    RotationPlan p = Plan({R(10), Rest(4), R(16), Abroad(20), R(30)});
    // Only the rest goes. The race in week 16 stays, although it is one week from the proposed
    // one.
    p.RemoveRestConflicts(R(15));
    EXPECT_EQ(Entries(p), (std::vector<uint16_t>{R(10), R(16), Abroad(20), R(30)}));

    p = Plan({R(10), Rest(4), R(16), Abroad(20), R(30)});
    p.RemoveCircuitClashesNear(R(18));
    EXPECT_EQ(Entries(p), (std::vector<uint16_t>{R(10), Rest(4), R(16), R(30)}));

    p = Plan({R(10), Rest(4), R(16), Abroad(20), R(30)});
    // The home races of weeks 10 and 16 go, and the rest goes with its race. Week 30 lies behind
    // the proposed week 21 and stays.
    p.RemoveCircuitClashesAfter(Abroad(21));
    EXPECT_EQ(Entries(p), (std::vector<uint16_t>{Abroad(20), R(30)}));

    p = Plan({R(10), R(13), Abroad(15), R(18), R(30)});
    p.RemoveOverseasRacesAfter(R(10), 7);
    EXPECT_EQ(Entries(p), (std::vector<uint16_t>{R(10), R(13), R(18), R(30)}));
    // The limit is inclusive: weeks 13 and 18 are 3 and 8 weeks after week 10 and go, while week
    // 30 is 20 weeks after and stays.
    p.RemoveRacesAfter(R(10), 8);
    EXPECT_EQ(Entries(p), (std::vector<uint16_t>{R(10), R(30)}));
    p.RemoveRacesAfter(R(44), 99);   // not held: nothing
    EXPECT_EQ(p.count, 2u);
}

// ---- On the crafted world ----------------------------------------------------------------------------

class RotationPlanWorld : public plan_test::PlanWorld {
protected:
    // The horses are aged 3, so races meant for them are coded with age 3. Horse 1 gets its slot
    // last; horse calls take its number, 1, and slot calls take slot_, and the two must not be
    // mixed.
    void SetUp() override {
        PlanWorld::SetUp();
        SetToday(5, 2);   // week 22 of the year
        for (uint32_t h = 1; h <= 5; ++h) {
            Racer(h, 3);
            SetHorseOwner(h, kPlayerOwner);
            if (h > 1) AllocHorseExtraSlot(h);
        }
        slot_ = AllocHorseExtraSlot(1);
        ASSERT_LT(slot_, kExtraSlotCount);
    }
    uint32_t slot_ = 0;
};

// Weeks are counted forward from today and wrap at the end of a 52-week year. Week 21 has just
// passed, so it is 21 + 52 - 22 = 51 weeks away: outside 50, inside 51.
TEST_F(RotationPlanWorld, RacesWithinWeeksOfToday) {
    struct Case {
        uint32_t week;
        uint32_t n;
        bool within;
    } cases[] = {{22, 0, true}, {23, 0, false}, {23, 1, true}, {21, 50, false}, {21, 51, true}, {18, 48, true}};
    for (const Case& c : cases) {
        const RotationPlan p = Plan({R(c.week)});
        EXPECT_EQ(p.HasRaceWithin(c.n), c.within) << c.week << " within " << c.n;
    }
    RotationPlan p = Plan({R(22), Rest(4), R(24), R(30)});
    // Weeks 22 and 24 are 0 and 2 weeks away and go, the rest leaving with its race; week 30 is 8
    // weeks away.
    p.RemoveRacesWithin(2);
    EXPECT_EQ(Entries(p), (std::vector<uint16_t>{R(30)}));
}

// The horse's next race becomes entry 0 and the planned entries follow from 1. Slot entry 3 was
// never set, so it is neither race nor rest and ends the load.
TEST_F(RotationPlanWorld, LoadStopsAtTheFirstEntryThatIsNeither) {
    SetHorseNextRace(1, R(24, 3), 0);
    SetPlannedRace(slot_, 1, Rest(4));
    SetPlannedRace(slot_, 2, R(32, 3));
    SetHorsePlace(1, 2);
    SetHorseRestCounter(1, 3);
    RotationPlan p;
    // This takes the extra slot, whereas StoreToHorse below takes the horse number.
    p.LoadFromHorse(slot_);
    EXPECT_EQ(Entries(p), (std::vector<uint16_t>{R(24, 3), Rest(4), R(32, 3)}));
    EXPECT_EQ(p.place, 2);
    EXPECT_EQ(p.restCounter, 3);

    RotationPlan untouched = Plan({R(5)});
    // Without a slot the record keeps what it held; it is not emptied.
    untouched.Load(kExtraSlotNone);
    EXPECT_EQ(Entries(untouched), (std::vector<uint16_t>{R(5)}));
    // With false only the entries are dropped, and the rest counter loaded above survives.
    p.Clear(false);
    EXPECT_EQ(p.count, 0u);
    EXPECT_EQ(p.restCounter, 3);
}

// The first entry equals the horse's next race, so that race is not set again and jockey 7 stays
// with it. The later entries are overwritten, and the one behind the last is blanked so that no
// old race remains in the plan.
TEST_F(RotationPlanWorld, StoreLeavesAnUnchangedNextRaceAndItsJockey) {
    SetHorseNextRace(1, R(24, 3), 0);
    SetPlannedJockey(slot_, 7);
    SetPlannedRace(slot_, 1, R(30, 3));
    SetPlannedRace(slot_, 2, R(40, 3));
    const RotationPlan p = Plan({R(24, 3), Rest(8), R(36, 3)});
    p.StoreToHorse(1);
    EXPECT_EQ(GetHorseNextRace(1), R(24, 3));
    EXPECT_EQ(GetPlannedJockey(slot_), 7u);
    std::vector<uint32_t> stored;
    // Starts at 1 because entry 0 is the next race, which is checked through the horse above.
    for (uint32_t i = 1; i < 4; ++i) stored.push_back(GetPlannedRace(slot_, i));
    EXPECT_EQ(stored, (std::vector<uint32_t>{Rest(8), R(36, 3), kNone}));

    // A new first race becomes the next race.
    Plan({R(26, 3)}).StoreToHorse(1);
    EXPECT_EQ(GetHorseNextRace(1), R(26, 3));
    EXPECT_EQ(GetPlannedRace(slot_, 1), kNone);

    // A horse without a slot is left alone.
    Racer(6, 3);
    SetHorseNextRace(6, R(24, 3), 0);
    Plan({R(30, 3)}).StoreToHorse(6);
    EXPECT_EQ(GetHorseNextRace(6), R(24, 3));
}

// The store compares the new plan with what the horse holds. The first store drops the race
// abroad, taking 50 to 49. By the second that race is no longer stored, so only the added one
// counts, and 49 + 2 gives 51.
TEST_F(RotationPlanWorld, ADroppedRaceAbroadIsLearntOnce) {
    // Five horses of the player: the taste goes 1 down for a race dropped, 2 up for one added.
    SetPlayerParam(44, 50, 0);
    SetHorseNextRace(1, R(24, 3), 0);
    // The age sits in the lowest bits of a race code, so adding 1 turns age 2 into 3.
    SetPlannedRace(slot_, 1, Abroad(30) + 1);   // age 3
    Plan({R(24, 3)}).StoreToHorse(1);
    EXPECT_EQ(GetPlayerParam(44), 49u);
    // Added abroad: the larger step up.
    Plan({R(24, 3), static_cast<uint16_t>(Abroad(34) + 1)}).StoreToHorse(1);
    EXPECT_EQ(GetPlayerParam(44), 51u);
}

}  // namespace
