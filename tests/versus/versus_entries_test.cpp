/*
 * Checks how an owner-versus game fills its races and spreads its jockeys: the limit on central
 * horses in a regional race, the draw for the last places, the cancelling of thin races and the
 * jockeys' regions. Each test builds horses or jockeys and a race calendar in the fixture's world,
 * runs the step under test and reads the result back from the entry lists, the horses' planned
 * races or the jockeys' regions. The calendar must be installed before a step runs, and where a
 * result depends on chance the random seed is set just before it.
 */
#include <gtest/gtest.h>

#include <set>

#include "database/entities/jockey.h"
#include "database/entities/race_entry.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/storage/versus_state.h"
#include "framework/numbers.h"
#include "tests/versus/versus_world.h"
#include "versus/versus_entries.h"
#include "versus/versus_season.h"

namespace {

class VersusEntriesTest : public VersusWorld {
protected:
    // Makes a horse that asks to run in the given race. Owner 0 is a computer horse; a
    // participant's horse passes its owner's number.
    void Planned(uint32_t id, uint16_t code, uint32_t owner = 0) {
        MakeHorse(id, 4, 0, owner);
        SetHorseTrainer(id, 150);   // not a trainer of the main table
        SetHorseNextRace(id, code, 1);
    }
    // Returns the entered horses as a set, so the tests compare who got in and not the order of
    // entry.
    static std::set<uint32_t> Entered(uint16_t code) {
        uint16_t horses[kEntryPlaces + 1];
        const uint32_t n = GetEntryList(GetEntrySlotOfCode(code, 1), horses, nullptr);
        return std::set<uint32_t>(horses, horses + n);
    }
};

TEST_F(VersusEntriesTest, RegionalRaceNeverEntersAFifthCentralHorse) {
    races_.SetRace(7, {.grade = 0, .fieldSizeCode = 0});
    const uint16_t code = MakeRaceCode(2, 0, 2, 5, 0, 2);
    races_.Schedule(code, 7);
    races_.Install();
    // Six central horses and three others make nine requests for a field of 12, so the limit of
    // four, not a lack of room, keeps central horses out. Horse 105 belongs to an owner.
    for (uint32_t id = 100; id < 106; ++id) Planned(id, code, id == 105 ? 40 : 0);
    for (uint32_t id = 9400; id < 9403; ++id) Planned(id, code);

    ASSERT_TRUE(MakeVersusEntries());
    const std::set<uint32_t> entered = Entered(code);
    uint32_t central = 0;
    for (uint32_t id = 100; id < 106; ++id) {
        if (entered.count(id)) {
            // Horse 105 is passed over in the next check, because only a computer horse is
            // expected to lose its plan when left out.
            ++central;
        } else if (id != 105) {
            EXPECT_EQ(GetHorseNextRace(id), kRaceCodeNone) << id;   // a computer horse is freed
        }
    }
    EXPECT_EQ(central, 4u);
    for (uint32_t id = 9400; id < 9403; ++id) EXPECT_EQ(entered.count(id), 1u) << id;
}

TEST_F(VersusEntriesTest, EqualRequestsForTheLastPlacesEnterInRandomOrder) {
    races_.SetRace(5, {.grade = 0, .fieldSizeCode = 0});   // field of 12
    const uint16_t code = MakeRaceCode(2, 0, 0, 0, 9, 2);
    races_.Schedule(code, 5);
    races_.Install();
    std::set<std::set<uint32_t>> pairs;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        // Each round starts from empty entries and plans all horses again, since the round before
        // has filled the race and changed plans.
        ClearAllEntries();
        for (uint32_t id = 2900; id < 2910; ++id) Planned(id, code);   // invited: stand first
        // Ten invited horses leave 12 - 10 = 2 places for these three equal requests.
        for (uint32_t id = 100; id < 103; ++id) Planned(id, code);
        SetRandomSeed(seed);
        ASSERT_TRUE(MakeVersusEntries());
        const std::set<uint32_t> entered = Entered(code);
        ASSERT_EQ(entered.size(), 12u);
        for (uint32_t id = 2900; id < 2910; ++id) EXPECT_EQ(entered.count(id), 1u);
        std::set<uint32_t> pair;
        for (uint32_t id = 100; id < 103; ++id) {
            if (entered.count(id)) pair.insert(id);
        }
        EXPECT_EQ(pair.size(), 2u);
        pairs.insert(pair);
    }
    // Three different pairs are possible. More than one among twelve seeds shows that the places
    // are drawn and not given by horse number.
    EXPECT_GT(pairs.size(), 1u);
}

TEST_F(VersusEntriesTest, ThinRaceIsCancelledAndItsRunnersFreed) {
    races_.SetRace(5, {.grade = 0, .fieldSizeCode = 0});
    const uint16_t code = MakeRaceCode(2, 0, 0, 0, 9, 2);
    races_.Schedule(code, 5);
    races_.Install();
    for (uint32_t id = 100; id < 104; ++id) Planned(id, code);
    ASSERT_TRUE(MakeVersusEntries());
    // Making the entries accepts a field of four; only the separate cancelling step afterwards
    // clears it.
    ASSERT_EQ(Entered(code).size(), 4u);

    CancelThinVersusRaces();
    EXPECT_TRUE(Entered(code).empty());
    EXPECT_EQ(GetPlannedRunnerCount(code), 0u);
    for (uint32_t id = 100; id < 104; ++id) EXPECT_EQ(GetHorseNextRace(id), kRaceCodeNone) << id;
}

TEST_F(VersusEntriesTest, JockeyRegionsFollowTheDaysMainRaces) {
    struct Case {
        uint32_t type2Grade;   // 0: meeting type 2 holds no race
        uint32_t perRegion[3];
    } cases[] = {
        {0, {60, 60, 0}},
        {3, {40, 40, 40}},
    };
    for (uint32_t j = 0; j < 150; ++j) MakeJockey(j, 0);
    for (const Case& c : cases) {
        // A fresh builder drops the races of the case before, so meeting type 2 holds only what
        // this case schedules.
        races_ = world11::RaceMasterBuilder();
        races_.SetRace(5, {.grade = 5});
        races_.SetRace(6, {.grade = 4});
        races_.SetRace(7, {.grade = c.type2Grade});
        races_.Schedule(MakeRaceCode(2, 0, 0, 0, 9, 2), 5);
        races_.Schedule(MakeRaceCode(2, 0, 0, 1, 9, 2), 6);
        if (c.type2Grade != 0) {
            races_.Schedule(MakeRaceCode(2, 0, 0, 2, 0, 2), 7);   // the type holds races this week
            races_.Schedule(MakeRaceCode(2, 0, 0, 2, 9, 2), 7);
        }
        races_.Install();
        SetRandomSeed(5);
        AssignVersusJockeyRegions();
        // Regions 0 to 2 share 120 jockeys, as 60 + 60 or 3 × 40. The other 150 - 120 = 30 carry
        // the value 8, which is why nine counters are needed.
        uint32_t count[9] = {};
        for (uint32_t j = 0; j < 150; ++j) ++count[GetJockeyRidingRegion(j, 1)];
        for (uint32_t r = 0; r < 3; ++r) EXPECT_EQ(count[r], c.perRegion[r]) << c.type2Grade << " " << r;
        EXPECT_EQ(count[8], 150 - c.perRegion[0] - c.perRegion[1] - c.perRegion[2]);
    }
}

}  // namespace
