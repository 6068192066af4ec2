// The find queries on a small crafted world: each table's flag groups, the filters, the counting
// without output and the random best pick among equal scores.
#include <gtest/gtest.h>

#include <vector>

#include "database/queries/find_queries.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/race_master.h"
#include "database/rules/race_plan.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/broodmare.h"
#include "database/entities/stallion.h"
#include "database/entities/young_horse.h"
#include "framework/numbers.h"
#include "tests/database/world11_fixture.h"

namespace {

using world11::World;

// Runs a query into a buffer and returns the ids it listed. The query must return its count and
// write the none id right behind the last id, so out[count] is checked before the list is cut
// there.
template <typename Query>
std::vector<uint16_t> Ids(Query query, uint32_t none) {
    // There is room for 10000 ids and the closing none id. The filler differs from the none ids in
    // use, so a query that forgets to close its list fails the check.
    std::vector<uint16_t> out(10001, 0xBEEF);
    const uint32_t n = query(out.data());
    EXPECT_EQ(out[n], none) << "the list ends with the none id";
    out.resize(n);
    return out;
}

class FindQueries : public World {
protected:
    void SetUp() override {
        World::SetUp();
        MakeHorse(5, 3, 0);      // colt, three
        MakeHorse(6, 2, 1);      // filly, two
        MakeHorse(7, 5, 0);
        SetHorseRetireState(7, 2);   // retired, first table
        MakeHorse(3000, 4, 2);   // gelding of the second group
        MakeHorse(4600, 6, 0);   // light table
        // 5 gets the highest grade level used here and 3000 the lowest; 6, 7 and 4600 get none, so
        // the grade flags must leave them out.
        SetHorseGradeWinLevel2(5, 3);
        SetHorseGradeWinLevel2(3000, 1);
    }
};

std::vector<uint16_t> Racehorses(uint32_t flags) {
    return Ids([flags](uint16_t* out) { return FindRacehorsesNoFilter(flags, out); }, kRacehorseNone);
}

// Flags of one group add up, different groups narrow each other, and a group without a flag does
// not restrict. Bits 22 and 20 together give sexes 0 and 2, while the home areas with bit 18 leave
// only horse 5, since 6 is two years old. Horse 7 would fit the flags for sex 0 and for age 4 and
// more, but stays out without bit 13.
TEST_F(FindQueries, RacehorseFlagGroups) {
    struct Case {
        const char* name;
        uint32_t flags;
        std::vector<uint16_t> ids;
    };
    const Case cases[] = {
        {"flags 0 scan everything and drop the retired", 0, {5, 6, 3000, 4600}},
        {"bit 13 keeps the retired", 1u << 13, {5, 6, 7, 3000, 4600}},
        {"bits 31 29 28 scan 0-2899 only", kFindDetailedHome, {5, 6}},
        {"bit 30 alone scans the light table", 0x40000000u, {4600}},
        {"sex 1", 1u << 21, {6}},
        {"sex 0 or 2", (1u << 22) | (1u << 20), {5, 3000, 4600}},
        {"age 2", 1u << 19, {6}},
        {"age 4 and more", 1u << 17, {3000, 4600}},
        {"best grade level 3", 1u << 16, {5}},
        {"best grade level 1-3", 1u << 14, {5, 3000}},
        {"groups and flags together", kFindDetailedHome | (1u << 18), {5}},
    };
    for (const Case& c : cases) EXPECT_EQ(Racehorses(c.flags), c.ids) << c.name;
}

TEST_F(FindQueries, FiltersCallbackAndNullOutput) {
    // One horse each gets the owner, trainer and ranch asked for, so a filter that is ignored or
    // mixed up shows as a wrong list.
    SetHorseOwner(6, 12);
    SetHorseTrainer(5, 3);
    SetHorseKeptRanch(3000, 20);
    EXPECT_EQ(Ids([](uint16_t* o) { return FindRacehorsesOfOwnerNoFilter(0, o, 12); }, kRacehorseNone),
              std::vector<uint16_t>({6}));
    EXPECT_EQ(Ids([](uint16_t* o) { return FindRacehorsesOfTrainerNoFilter(0, o, 3); }, kRacehorseNone),
              std::vector<uint16_t>({5}));
    EXPECT_EQ(Ids([](uint16_t* o) { return FindRacehorsesOfRanchNoFilter(0, o, 20); }, kRacehorseNone),
              std::vector<uint16_t>({3000}));
    // A none value of a filter lets every horse pass.
    EXPECT_EQ(FindRacehorsesOfOwnerNoFilter(0, nullptr, 238), 4u);
    // The callback's 0 drops an id; the count holds without an output.
    EXPECT_EQ(FindRacehorses(0, [](uint32_t id) -> uint32_t { return id >= 3000 ? 1 : 0; }, nullptr), 2u);
}

TEST_F(FindQueries, BestPickTakesTheHighestScoreAndSplitsTiesEvenly) {
    // 6 and 3000 share the top score. The scan meets 6 first, so 6 wins just when 3000 fails to
    // replace it.
    auto score = [](uint32_t id) -> uint32_t { return id == 6 ? 9 : id == 3000 ? 9 : 1; };
    int sixWins = 0;
    // A fixed seed makes the count of the 1000 runs repeatable.
    SetRandomSeed(99);
    for (int run = 0; run < 1000; ++run) {
        FindRacehorses(kFindBestPick, score, nullptr);
        ASSERT_TRUE(g_BestRacehorse == 6 || g_BestRacehorse == 3000);
        if (g_BestRacehorse == 6) ++sixWins;
    }
    // The later of two equal scores replaces the best with a 50 % chance.
    EXPECT_GT(sixWins, 430);
    // An even split expects 500 wins with a standard deviation of about 16, so the limits lie more
    // than four deviations away. If the later horse always or never replaced the best, the count
    // would be 0 or 1000.
    EXPECT_LT(sixWins, 570);
    // Without bit 0 nothing is picked, and the global says so.
    FindRacehorses(0, score, nullptr);
    // The loop left 6 or 3000 here, so the query must clear the global even when it picks nothing.
    EXPECT_EQ(g_BestRacehorse, kRacehorseNone);
    // A single best score always wins.
    FindRacehorses(kFindBestPick, [](uint32_t id) -> uint32_t { return id == 4600 ? 5 : 1; }, nullptr);
    EXPECT_EQ(g_BestRacehorse, 4600u);
}

TEST_F(FindQueries, PlayerHorsesComeFromTheExtraSlots) {
    SetHorseOwner(5, kPlayerOwner);
    SetHorseOwner(4600, kPlayerOwner);
    // The slots are taken in the reverse order of the ids, so the expected list 4600, 5 shows that
    // the query walks the slots, not the horse table.
    ASSERT_LT(AllocHorseExtraSlot(4600), kExtraSlotCount);
    ASSERT_LT(AllocHorseExtraSlot(5), kExtraSlotCount);
    EXPECT_EQ(Ids([](uint16_t* o) { return FindPlayerHorsesNoFilter(0, o); }, kRacehorseNone),
              std::vector<uint16_t>({4600, 5}));
    EXPECT_EQ(Ids([](uint16_t* o) { return FindPlayerHorsesNoFilter(1u << 18, o); }, kRacehorseNone),
              std::vector<uint16_t>({5}));
}

TEST_F(FindQueries, JockeysTablesVisitingAndInactive) {
    MakeJockey(1, 0);
    MakeJockey(2, 1);
    MakeJockey(250, 3);
    MakeJockey(251, 7);
    SetJockeyVisiting(251, 1);
    MakeJockey(3, 0);
    SetJockeyInactive(3, 1);
    SetJockeyFemale(2, 1);
    auto jockeys = [](uint32_t flags) {
        return Ids([flags](uint16_t* o) { return FindJockeysNoFilter(flags, o); }, kJockeyCount);
    };
    EXPECT_EQ(jockeys(0), std::vector<uint16_t>({1, 2, 250, 251}));
    EXPECT_EQ(jockeys(1u << 19), std::vector<uint16_t>({1, 2, 3, 250, 251}));
    // Bit 20 scans both tables whatever bits 30 and 31 say and keeps only visitors of the second.
    EXPECT_EQ(jockeys(0x80000000u | (1u << 20)), std::vector<uint16_t>({1, 2, 251}));
    EXPECT_EQ(jockeys(0x80000000u), std::vector<uint16_t>({1, 2}));
    EXPECT_EQ(jockeys((1u << 26) | (1u << 24)), std::vector<uint16_t>({250, 251}));   // 3-5 and 7
    EXPECT_EQ(jockeys(1u << 21), std::vector<uint16_t>({2}));
}

TEST_F(FindQueries, RanchesAndOwners) {
    MakeRanch(1, 0, 2, 0);
    MakeRanch(2, 8, 1, 2);
    MakeRanch(34, 0, 0, 1);          // a template ranch
    MakeRanch(kRanchPlayer, 3, 3, 1);
    MakeRanch(50, 12, 0, 1);
    auto ranches = [](uint32_t flags) {
        return Ids([flags](uint16_t* o) { return FindRanchesNoFilter(flags, o); }, kRanchCount);
    };
    // The template ranch 34 stays out unless bits 15 and 14 ask for it, although it would also
    // match the location and facility flags below.
    EXPECT_EQ(ranches(0), std::vector<uint16_t>({1, 2, kRanchPlayer, 50}));
    EXPECT_EQ(ranches(1u << 20), std::vector<uint16_t>({1})) << "bit 20 lists ranches without a suffix";
    EXPECT_EQ(ranches((1u << 15) | (1u << 14)), std::vector<uint16_t>({1, 2, 34, 50}));
    EXPECT_EQ(ranches(0xA0000000u), std::vector<uint16_t>({1, kRanchPlayer}));
    EXPECT_EQ(ranches((1u << 24) | (1u << 21)), std::vector<uint16_t>({kRanchPlayer, 50})) << "facility A 0 or 3";

    MakeOwner(3, 0);
    MakeOwner(4, 1);
    SetOwnerFemale(4, 1);
    MakeOwner(5, 2);
    MakeOwner(50, 0);   // a registered owner profile
    MakeOwner(kOwnerPlayer, 0);
    MakeOwner(kOwnerPartner, 1);
    MakeOwner(60, 0);
    auto owners = [](uint32_t flags) {
        return Ids([flags](uint16_t* o) { return FindOwnersNoFilter(flags, o); }, kOwnerCount);
    };
    // With bits 17 and 18 both set the female owner 4 stays; bit 18 without 17 drops her in the
    // last check.
    EXPECT_EQ(owners(0xB0060000u), std::vector<uint16_t>({3, 4}));
    // Bit 16 takes in the registered profile 50 and the player, which the other two flag sets
    // leave out.
    EXPECT_EQ(owners(1u << 16), std::vector<uint16_t>({3, 4, 5, 50, kOwnerPlayer, kOwnerPartner, 60}));
    EXPECT_EQ(owners((1u << 22) | (1u << 18)), std::vector<uint16_t>({3, 5, kOwnerPartner, 60}));
}

TEST_F(FindQueries, BreedingStockAndYoungHorses) {
    // The ranches give the stock its area: a horse at ranch 1 counts as home, one at ranch 2
    // belongs to location 7.
    MakeRanch(1, 0);
    MakeRanch(2, 7);
    MakeStallion(10, 1);
    MakeStallion(11, 2);
    SetStallionBookFullFlag(11, 1);
    MakeStallion(12, 98);
    MakeStallion(13, 1);
    SetStallionState(13, 1);   // pensioned
    auto stallions = [](uint32_t flags) {
        return Ids([flags](uint16_t* o) { return FindStallionsNoFilter(flags, o); }, kStallionNone);
    };
    EXPECT_EQ(stallions(0), std::vector<uint16_t>({10, 11, 12}));
    EXPECT_EQ(stallions(1u << 23), std::vector<uint16_t>({10, 11, 12, 13}));
    EXPECT_EQ(stallions(0x80000000u), std::vector<uint16_t>({10}));
    // 98 names no ranch, so stallion 12 belongs to no area and needs a bit of its own.
    EXPECT_EQ(stallions(1u << 26), std::vector<uint16_t>({12})) << "no ranch";
    EXPECT_EQ(stallions(1u << 25), std::vector<uint16_t>({11}));
    EXPECT_EQ(stallions(1u << 24), std::vector<uint16_t>({10, 12}));
    // 13 is at ranch 1 as well but pensioned: the ranch filter does not lift the default
    // exclusions.
    EXPECT_EQ(Ids([](uint16_t* o) { return FindStallionsOfRanchNoFilter(0, o, 1); }, kStallionNone),
              std::vector<uint16_t>({10}));

    MakeBroodmare(20, 1);
    MakeBroodmare(21, 1);
    SetBroodmarePregnancy(21, 2);
    MakeBroodmare(22, 2);
    SetBroodmareBreedingState(22, 1);
    auto mares = [](uint32_t flags) {
        return Ids([flags](uint16_t* o) { return FindBroodmaresNoFilter(flags, o); }, kBroodmareNone);
    };
    EXPECT_EQ(mares(0), std::vector<uint16_t>({20, 21}));
    // A mare with breeding state 1 is skipped unless bit 21 asks for her.
    EXPECT_EQ(mares(1u << 21), std::vector<uint16_t>({20, 21, 22}));
    EXPECT_EQ(mares(1u << 23), std::vector<uint16_t>({21}));

    MakeYoungHorse(30, 1, 0, 0);
    MakeYoungHorse(31, 2, 1, 1, kPlayerOwner);
    MakeYoungHorse(32, 1, 1, 0, kPlayerOwner);
    auto young = [](uint32_t flags) {
        return Ids([flags](uint16_t* o) { return FindYoungHorsesNoFilter(flags, o); }, kYoungHorseNone);
    };
    EXPECT_EQ(young(1u << 25), std::vector<uint16_t>({31, 32}));
    EXPECT_EQ(young(1u << 30), std::vector<uint16_t>({31}));
    EXPECT_EQ(young((1u << 25) | (1u << 24)), std::vector<uint16_t>({32})) << "age 1 and sex 0: the groups combine";
    EXPECT_EQ(Ids([](uint16_t* o) { return FindYoungHorsesOfOwnerNoFilter(0, o, kPlayerOwner); }, kYoungHorseNone),
              std::vector<uint16_t>({31, 32}));
    // The noted young horses always admit the home areas besides the areas asked for.
    AllocYoungNote(31);
    AllocYoungNote(32);
    EXPECT_EQ(Ids([](uint16_t* o) { return FindNotedYoungHorsesNoFilter(1u << 30, o); }, kYoungHorseNone),
              std::vector<uint16_t>({31, 32}));
    // Bit 29 does not cover ranch 2, so 31 drops out, while 32 at ranch 1 passes as a home horse.
    EXPECT_EQ(Ids([](uint16_t* o) { return FindNotedYoungHorsesNoFilter(1u << 29, o); }, kYoungHorseNone),
              std::vector<uint16_t>({32}));
}

TEST_F(FindQueries, CareerRaceCodesBySeason) {
    MakeHorse(20, 4, 0);
    // The last value is the horse's age at the race. Horse 20 is four now, so age 4 marks this
    // season and age 3 the one before: bit 31 lists the first code and bit 30 the second.
    const uint16_t now = MakeRaceCode(2, 2, 1, 0, 9, 4);
    const uint16_t before = MakeRaceCode(9, 1, 1, 0, 9, 3);
    // The query starts at the horse's last race, finds the horse in that result and follows the
    // previous race stored there. The older result lies one season back, so its runner is written
    // with 1 as the season; in another season the walk would not find the horse.
    SetHorseLastRace(20, now);
    SetResultRunner(now, 0, 0, 20);
    SetResultPrevRace(now, 0, 0, before);
    SetResultRunner(before, 1, 1, 20);
    auto career = [](uint32_t flags, CareerCallback callback) {
        return Ids([flags, callback](uint16_t* o) { return FindCareerRaceCodes(flags, 20, callback, o); }, 0xFFFF);
    };
    EXPECT_EQ(career(0, nullptr), std::vector<uint16_t>({now, before})) << "newest first";
    EXPECT_EQ(career(1u << 31, nullptr), std::vector<uint16_t>({now}));
    EXPECT_EQ(career(1u << 30, nullptr), std::vector<uint16_t>({before}));
    // Place 0 is the winner. The horse was second, place 1, in the older race, so only the newer
    // code passes.
    auto wins = [](uint32_t, uint16_t, uint32_t place, uint32_t) -> uint32_t { return place == 0 ? 1 : 0; };
    EXPECT_EQ(career(0, wins), std::vector<uint16_t>({now}));
}

TEST_F(FindQueries, RaceSlotsAndThisWeeksGradeOne) {
    const uint16_t main9 = MakeRaceCode(2, 1, 1, 0, 9, 2);
    const uint16_t main3 = MakeRaceCode(2, 1, 1, 0, 3, 2);
    const uint16_t away = MakeRaceCode(5, 0, 0, 3, 4, 2);
    races_.Schedule(main9, 100);
    races_.Schedule(main3, 101);
    races_.Schedule(away, 102);
    world11::RaceMasterBuilder::Race g1;
    g1.grade = 10;
    races_.SetRace(100, g1);
    // Install comes last, after the slots and the graded race have been given to the builder.
    races_.Install();
    auto slots = [](uint32_t flags) {
        return Ids([flags](uint16_t* o) { return FindRaceSlotsNoFilter(flags, o); }, 0xFFFF);
    };
    // The list follows the slots of the calendar, not the order of scheduling: number 3 comes
    // before 9.
    EXPECT_EQ(slots(0), std::vector<uint16_t>({main3, main9, away}));
    EXPECT_EQ(slots(1u << 31), std::vector<uint16_t>({main9})) << "one code per main-circuit day: race 9";
    EXPECT_EQ(slots(1u << 27), std::vector<uint16_t>({away}));

    MakeHorse(5, 3, 0, kPlayerOwner);
    ASSERT_LT(AllocHorseExtraSlot(5), kExtraSlotCount);
    SetToday(2, 1);
    EXPECT_EQ(HasGradeOneEntryThisWeek(), 0);
    // Race 101 is run this week but was not given grade 10, so the entry alone does not count.
    SetHorseNextRace(5, main3, 1);
    EXPECT_EQ(HasGradeOneEntryThisWeek(), 0);
    // Race 100 carries grade 10; now owner, week and grade all fit.
    SetHorseNextRace(5, main9, 1);
    ASSERT_TRUE(IsRaceCodeValid(static_cast<uint16_t>(GetHorseNextRace(5))));
    EXPECT_EQ(HasGradeOneEntryThisWeek(), 1);
}

}  // namespace
