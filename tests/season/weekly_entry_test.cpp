// The weekly race entry, the jockey assignment, the young-horse note slots and the jockey marks on
// the crafted world.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "database/entities/ability.h"
#include "database/storage/calendar.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/jockey.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/rules/race_plan.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "database/entities/young_horse.h"
#include "framework/numbers.h"
#include "season/jockey_assignment.h"
#include "season/weekly_race_entry.h"
#include "season/young_note_slots.h"
#include "tests/season/plan_fixture.h"
#include "tests/season/sample_world.h"
#include "tests/support/test_support.h"

namespace {

using namespace plan_test;

// Runs the weekly race entry, jockey assignment, young-horse notes and jockey marks on small
// worlds built by hand, then on a whole sample world. A test adds races and horses, plans the
// horses into the races, and either feeds requests to the registration itself or lets
// RunWeeklyRaceEntry do the whole pass; the results are read back from the entry slots. Requests
// live in the work block that an EntryRun holds, so a test that adds requests or looks into the
// block keeps one open meanwhile. Races, horses and jockeys sit in global tables, so repeated
// passes within a test must clear entries and set plans again.
constexpr uint32_t kPrize4000 = 26;
constexpr uint32_t kPrize6000 = 40;

// Returns the horses in place order, which several tests compare directly. Reading stops at the
// first place without a horse, so a horse behind a gap would not be seen.
std::vector<uint32_t> Entries(uint32_t slot) {
    std::vector<uint32_t> horses;
    for (uint32_t i = 0; i < kEntryPlaces; ++i) {
        const uint32_t h = GetEntryHorse(slot, i);
        if (h >= kRacehorseNone) break;
        horses.push_back(h);
    }
    return horses;
}

class WeeklyEntry : public PlanWorld {
protected:
    void SetUp() override {
        PlanWorld::SetUp();
        // Weeks count from zero, four to a period: period 4, week 1 gives 4 * 4 + 1 = 17. ThisWeek
        // builds its codes from the same pair, so the two must change together.
        SetToday(4, 1);   // week 17
        SetAutoAdvanceWeeks(4);
    }

    // A race of this week put into the slot of a code.
    uint16_t ThisWeek(uint32_t race, uint32_t type, uint32_t number, uint32_t day, Race r = Open()) {
        // Period 4 and week 1 are the date set in SetUp. With another date the horses planned here
        // would make no request, as a race of another week is passed over.
        const uint16_t code = MakeRaceCode(4, 1, day, type, number, 2);
        AddRace(race, code, r);
        return code;
    }
    // A horse planned into a race of this week.
    uint32_t Runner(uint32_t id, uint16_t code, uint32_t age = 4) {
        // The two id ranges are built by different helpers. Racer also gives the horse class
        // earnings, 1000 by default, while a horse from the other branch needs them set by the
        // test when they matter.
        if (id < kRacehorseLightFirst) {
            Racer(id, age);
        } else {
            MakeHorse(id, age, 0);
        }
        // The plan holds the race code combined with the horse's age, not the bare code. To
        // compare a plan with a code, take it through Slot first.
        SetHorseNextRace(id, Aged(code, age), 1);
        return id;
    }
    // Registers the given requests, all for the race of `code`, each with its standing.
    void Register(uint16_t code, const std::vector<std::pair<uint32_t, uint32_t>>& requests) {
        // The run must be open before the first AddEntryRequest, which fails without a work block.
        // It ends with this method, so a caller can check only the entry slots afterwards, not the
        // requests.
        EntryRun run;
        // In a void helper a failed assertion leaves only the helper; the calling test goes on.
        ASSERT_TRUE(run.ok());
        const uint32_t slot = GetEntrySlotOfCode(code, 1);
        const uint32_t race = GetRaceIndexFromCode(code);
        for (const auto& [horse, standing] : requests) {
            // The key is made here with the wanted standing instead of by MakeEntryRequest, so a
            // test controls the ranking without arranging earnings or race rights.
            ASSERT_TRUE(AddEntryRequest(horse, race, MakeEntryKey(GetRaceGrade(race), slot, 0, standing), slot));
        }
        RegisterRaceEntries();
    }
};

// ---- Keys ------------------------------------------------------------------------------------------------

TEST_F(WeeklyEntry, KeysPackGradeSlotAndStanding) {
    // The grade takes the top four bits, the slot starts at bit 20, the third argument is bit 19
    // and the standing fills the low bits: 10, 37, 1 and 1234 give 0xA0000000 + 0x02500000 +
    // 0x80000 + 0x4D2. The flag is thus the top bit of the 20-bit standing, and a key with it set
    // outranks an unflagged one with a smaller standing in the same slot.
    EXPECT_EQ(MakeEntryKey(10, 37, 1, 1234), 0xA25804D2u);
    EXPECT_EQ(MakeEntryKey(7, 5, 0, kStandingFirst), 0x705FFFFFu);
    // A value wider than the standing never reaches the slot.
    EXPECT_EQ(GetEntryKeySlot(MakeEntryKey(7, 5, 0, 0xFFFFFF)), 5u);
    const uint16_t sunday9 = MakeRaceCode(4, 1, 1, 0, 9, 3);
    // The low byte is masked off and replaced by 37, which is 0x25, so the check covers only the
    // upper 24 bits, 0x104200.
    EXPECT_EQ((PlayerRunnerOrder(sunday9) & ~0xFFu) | 37, 0x10420025u);

    MakeJockey(12);
    MakeJockey(305, 3);
    SetJockeyVisiting(305, 1);
    // The jockey's number sits in the low bits below the rank: 5177356 is 79 * 65536 + 12, and
    // 590129 is 9 * 65536 + 305.
    EXPECT_EQ(RankedJockeyKey(12), 5177356u);
    EXPECT_EQ(RankedJockeyKey(305), 590129u);
}

TEST_F(WeeklyEntry, RequestStandingsByVenueAndGroup) {
    Race away = Open();
    away.venue = 1;
    Race series = Open();
    series.venue = 2;
    const uint16_t domestic = ThisWeek(10, 0, 5, 0);
    const uint16_t abroad = ThisWeek(11, 3, 2, 0, away);
    const uint16_t cup = ThisWeek(12, 0, 6, 0, series);
    // In week 17 the second list of race rights leads to race 742, the first to another race.
    const uint16_t trial = ThisWeek(742, 0, 7, 0);
    ASSERT_TRUE(AddRaceRight1(4));
    ASSERT_TRUE(AddRaceRight0(8));
    struct Case {
        uint32_t horse;
        uint16_t code;
        uint32_t standing;
    };
    const Case cases[] = {
        {1, domestic, 1000},        // open race: class earnings
        {9400, domestic, 0xFFFFF},  // a visitor stands above every home horse
        {2, abroad, 0xFFFFF},       // and a home horse abroad above every visitor
        {3, cup, 0x80000 | 1000},   // series race: flagged home horse
        {4, trial, 0x80000 | 1000}, // a right to the race flags the request
        {8, trial, 1000},           // a right to another race does not
    };
    // One run serves all the cases, so requests pile up in it. The key just made is therefore the
    // one at count - 1.
    EntryRun run;
    for (const Case& k : cases) {
        Runner(k.horse, k.code);
        if (k.horse >= kRacehorseLightFirst) SetHorseClassEarnings(k.horse, 1000);
        ASSERT_EQ(MakeEntryRequest(k.horse), 1u) << k.horse;
        EXPECT_EQ(GetEntryKeyStanding(run.work()->keys[run.work()->count - 1]), k.standing) << k.horse;
    }
    // At pasture, a race of another week and a horse without a plan ask for nothing.
    Runner(5, domestic);
    // The plan is for a valid race of this week, so only the horse's place can be the reason for
    // the refusal.
    SetHorsePlace(5, 1);
    Runner(6, MakeRaceCode(5, 0, 0, 0, 5, 2));
    Racer(7, 4);
    for (uint32_t h : {5u, 6u, 7u}) EXPECT_EQ(MakeEntryRequest(h), 0u) << h;
}

// ---- Jockey rating, eligibility and running style -----------------------------------------------------

TEST_F(WeeklyEntry, JockeyRatingOfAHomeHorse) {
    Race last = Open();
    last.prizeIndex = kPrize6000;
    const uint16_t lastCode = AddRace(20, MakeRaceCode(3, 0, 0, 0, 5, 3), last);
    Race next = Open();
    next.prizeIndex = kPrize4000;
    const uint16_t code = ThisWeek(21, 0, 5, 0, next);
    Racer(1, 3, 6, 12000, 0, 0, 5);
    SetHorseLastRace(1, lastCode);
    SetResultRunner(lastCode, 1, 0, 1);
    SetHorsePopularity(1, 40);
    SetHorseSpeed(1, 60);
    SetHorseStrength(1, 70);
    const uint32_t race = GetRaceIndexFromCode(code);
    EXPECT_EQ(RateEntryForJockey(1, race), 1019u);

    // Race 21 is stored again under the same index and code, so the index found above still holds.
    // With the new venue and the player as owner the rating stays 1019, which is 0x3FB, and only
    // the top bit is added, putting this horse above any rating without that bit.
    next.venue = 1;
    AddRace(21, code, next);
    SetHorseOwner(1, kPlayerOwner);
    EXPECT_EQ(RateEntryForJockey(1, race), 0x800003FBu);
}

TEST_F(WeeklyEntry, EligibilityByHorseAndJockeyRanges) {
    // Jockeys 310 and 320 are made alike and differ only in the visiting flag, which is what lets
    // horse 0 have the first and not the second.
    MakeJockey(310, 3);
    SetJockeyVisiting(310, 1);
    MakeJockey(320, 3);
    struct Case {
        uint32_t horse, jockey;
        int eligible;
    };
    // The pairs sit on both sides of the range edges: horse 8699 may have jockey 329 but horse
    // 8700 may not, and horse 2900 may have 300 and 329's range but not 330, where the range of
    // horse 3700 begins.
    const Case cases[] = {
        {0, 0, 1},      {0, 239, 1},    {0, 240, 0},    {0, 310, 1},    {0, 320, 0},    {4500, 299, 1},
        {4500, 300, 0}, {9400, 370, 1}, {9400, 369, 0}, {2900, 300, 1}, {8699, 329, 1}, {2900, 330, 0},
        {3700, 330, 1}, {9349, 359, 1}, {8700, 329, 0}, {9350, 360, 1}, {9399, 370, 0}, {0, 400, 0},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(IsJockeyEligibleForHorse(k.horse, k.jockey), k.eligible) << k.horse << " " << k.jockey;
    }
}

TEST_F(WeeklyEntry, RunningStyleAndItsSkill) {
    MakeJockey(3);
    SetJockeyFrontSkill(3, 11);
    SetJockeyStalkSkill(3, 22);
    SetJockeyDeepCloseSkill(3, 33);
    struct Case {
        uint32_t temper, flexibility, guts, trait, style, skill;
    };
    // In these cases temper 0 gives style 0 or 3 and temper 1 gives 1 or 2. The later style of
    // each pair comes with trait 2, or with flexibility 3 when guts is only 2; guts 3 keeps the
    // earlier one. Styles 1 and 2 share the stalking skill.
    const Case cases[] = {
        {0, 1, 0, 0, 0, 11}, {1, 1, 0, 0, 1, 22}, {0, 3, 3, 0, 0, 11}, {0, 3, 2, 0, 3, 33},
        {1, 3, 2, 0, 2, 22}, {0, 1, 3, 2, 3, 33}, {1, 0, 0, 2, 2, 22},
    };
    Racer(1, 4);
    const uint32_t ability = GetHorseAbilityId(1);
    for (const Case& k : cases) {
        // The same horse serves every case, so all four inputs are written each time and nothing
        // carries over from the case before.
        SetAbilityTemper1(ability, k.temper);
        SetAbilityFlexibility2(ability, k.flexibility);
        SetAbilityGuts1(ability, k.guts);
        SetHorseTraitCode(1, k.trait);
        EXPECT_EQ(RunningStyleOf(1), k.style) << k.temper << k.flexibility << k.guts << k.trait;
        EXPECT_EQ(GetJockeySkillForStyle(3, RunningStyleOf(1)), k.skill);
    }
}

// ---- Registration -----------------------------------------------------------------------------------------

TEST_F(WeeklyEntry, RegionalRaceTakesAtMostFourHomeHorses) {
    Race regional = Open();
    regional.venue = 1;
    const uint16_t code = ThisWeek(30, 5, 0, 0, regional);
    std::vector<std::pair<uint32_t, uint32_t>> requests;
    // The home horses get the highest standing and the visitors only 100, so a ranking by standing
    // alone would admit all eight home horses first. Four of them must still be turned away.
    for (uint32_t h = 1; h <= 8; ++h) requests.push_back({Runner(h, code), 0xFFFFF});
    for (uint32_t h = 9400; h < 9403; ++h) requests.push_back({Runner(h, code), 100});
    Register(code, requests);
    const std::vector<uint32_t> field = Entries(GetEntrySlotOfCode(code, 1));
    uint32_t home = 0, visitors = 0;
    // The conditional yields one of the two counters itself, and the increment applies to that
    // counter.
    for (uint32_t h : field) (h < kRacehorseOverseasFirst ? home : visitors)++;
    EXPECT_EQ(home, 4u);
    EXPECT_EQ(visitors, 3u);
    // The higher standing puts the home horses ahead of the visitors, and among equals the earlier
    // requests keep their order.
    EXPECT_EQ(std::vector<uint32_t>(field.begin(), field.begin() + 4), (std::vector<uint32_t>{1, 2, 3, 4}));
}

TEST_F(WeeklyEntry, StandingZeroEndsTheFillingWithPlacesLeft) {
    const uint16_t code = ThisWeek(31, 0, 5, 0);
    // Braced lists are evaluated from left to right, so horses 1, 2 and 3 are built and requested
    // in that order. Two horses with standing 0 show that the filling stops there although places
    // remain.
    Register(code, {{Runner(1, code), 9}, {Runner(2, code), 0}, {Runner(3, code), 0}});
    EXPECT_EQ(Entries(GetEntrySlotOfCode(code, 1)), std::vector<uint32_t>{1});
    // The refused horses were planned again and no longer stand in this race.
    EXPECT_NE(Slot(GetHorseNextRace(2)), code);
}

TEST_F(WeeklyEntry, ForeignBredHorseWithoutTheTrialRightNeverEntersAGatedRace) {
    SetToday(4, 1);
    const uint16_t code = 0x4668;   // a fixed slot whose trial gate is rule A
    AddRace(32, code);
    Runner(1, code);
    SetAbilityCountry(GetHorseAbilityId(1), 2);
    Runner(2, code);
    // The foreign-bred horse holds no race right and gets the best possible standing, while its
    // rival has only 5. Its absence from the field therefore comes from the gate and not from the
    // ranking.
    Register(code, {{1, kStandingFirst}, {2, 5}});
    EXPECT_EQ(Entries(GetEntrySlotOfCode(code, 1)), std::vector<uint32_t>{2});
}

TEST_F(WeeklyEntry, ThePlayersRowsStopAtThirtySix) {
    const uint16_t code = ThisWeek(35, 0, 5, 0);
    EntryRun run;
    const uint32_t slot = GetEntrySlotOfCode(code, 1);
    // Forty requests exceed the thirty-six rows but fit the 60 requests a fresh work block has
    // room for. The limit on rows must not drop requests: all 40 are still there after the
    // confirmation, and the race is flagged as one with a runner of the player.
    for (uint32_t h = 1; h <= 40; ++h) {
        Runner(h, code);
        SetHorseOwner(h, kPlayerOwner);
        ASSERT_TRUE(AddEntryRequest(h, 35, MakeEntryKey(0, slot, 0, 5), slot));
    }
    // The rows are gathered before the screen would be shown; the game runs by itself here.
    EXPECT_TRUE(ConfirmPlayerRunners());
    EXPECT_EQ(run.work()->count, 40u);
    EXPECT_EQ(run.work()->playerRaceFlags[slot], 1u);
}

TEST_F(WeeklyEntry, EqualStandingsBeyondTheFieldAreDrawnFromTheSeed) {
    const uint16_t code = ThisWeek(33, 0, 5, 0);   // field of 12
    std::vector<std::pair<uint32_t, uint32_t>> requests;
    for (uint32_t h = 1; h <= 16; ++h) requests.push_back({Runner(h, code), 7});
    auto run = [&](uint32_t seed) {
        ClearAllEntries();
        // Horses refused in the previous pass were planned into other races, so each pass puts all
        // sixteen back into this one.
        for (uint32_t h = 1; h <= 16; ++h) SetHorseNextRace(h, Aged(code, 4), 1);
        // The seed is set right before the registration, so nothing else draws in between. Sixteen
        // equal requests for twelve places leave four horses out, and the draw decides which.
        SetRandomSeed(seed);
        Register(code, requests);
        return Entries(GetEntrySlotOfCode(code, 1));
    };
    const std::vector<uint32_t> a = run(5), b = run(5), c = run(6);
    EXPECT_EQ(a.size(), 12u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(WeeklyEntry, ARunOnAReusedBlockStartsFromNothing) {
    {
        EntryRun dirty;
        ASSERT_TRUE(dirty.ok());
        // The block is filled with junk and handed back at the end of this scope, so the next run
        // can get the same memory. A field that the new run failed to set would then show 0x5A
        // bytes.
        std::memset(static_cast<void*>(dirty.work()), 0x5A, sizeof(EntryWork));
    }
    EntryRun run;
    ASSERT_TRUE(run.ok());
    const EntryWork& w = *run.work();
    EXPECT_EQ(w.count, 0u);
    EXPECT_EQ(w.capacity, 60u);
    // Zero is a real horse number, so an empty place needs its own marker; clearing the block to
    // zero would not be enough. The same goes for the riding regions below, where 0 is a real
    // region.
    EXPECT_EQ(w.horses[0], kRacehorseNone);
    for (uint32_t h = 0; h < kRacehorseCount; ++h) {
        ASSERT_EQ(w.assignedJockey[h], 0u) << h;
        ASSERT_EQ(w.candidateCount[h], 0u) << h;
    }
    for (uint32_t j = 0; j < kJockeyCount; ++j) {
        for (uint8_t r : w.regions[j]) ASSERT_EQ(r, kRegionUndecided) << j;
        for (uint8_t m : w.marks[j]) ASSERT_EQ(m, 0u) << j;
    }
    for (uint8_t f : w.playerRaceFlags) EXPECT_EQ(f, 0u);
    for (const auto& day : w.dayCounters) {
        for (uint32_t c : day) EXPECT_EQ(c, 0u);
    }
}

TEST_F(WeeklyEntry, NoWorkBlockEntersNobody) {
    const uint16_t code = ThisWeek(34, 0, 5, 0);
    Runner(1, code);
    std::vector<void*> hogs;
    // Large blocks are taken until none is left, then smaller ones use up the rest, so no free
    // piece of 16384 bytes remains for the work block.
    for (uint32_t size : {1u << 20, 1u << 14}) {
        while (void* p = g_WorkHeap.Alloc(size)) hogs.push_back(p);
    }
    RunWeeklyRaceEntry();
    EXPECT_FALSE(AddEntryRequest(1, 34, 0, 0));
    // The heap is shared by the whole program, so the blocks go back before the second run. That
    // run enters the horse, which shows that the failed one left his plan as it was.
    for (void* p : hogs) g_WorkHeap.Free(p);
    EXPECT_TRUE(Entries(GetEntrySlotOfCode(code, 1)).empty());
    RunWeeklyRaceEntry();
    EXPECT_EQ(Entries(GetEntrySlotOfCode(code, 1)), std::vector<uint32_t>{1});
}

// ---- Jockey assignment -------------------------------------------------------------------------------------

TEST_F(WeeklyEntry, HomeJockeysPerRegionAndDayFollowTheCapacity) {
    // The pass without the type 2 race must come first, because the race added in the second pass
    // stays in the calendar.
    for (bool typeTwo : {false, true}) {
        SCOPED_TRACE(typeTwo);
        if (typeTwo) ThisWeek(40, 2, 0, 0);
        const uint16_t code = ThisWeek(41, 0, 5, 0);
        for (uint32_t j = 0; j < 100; ++j) MakeJockey(j, 0);
        Runner(1, code);
        RunWeeklyRaceEntry();
        uint32_t byRegion[9] = {};
        for (uint32_t j = 0; j < 100; ++j) ++byRegion[GetJockeyRidingRegion(j, 2)];
        // With 100 jockeys and a capacity of 60, the regions get 60, 40 and 0. With the type 2
        // race the capacity is 40, and they get 40, 40 and 20.
        const uint32_t m = typeTwo ? 40 : 60;
        EXPECT_EQ(byRegion[0], m);
        EXPECT_EQ(byRegion[1], MinUint(100 - m, m));
        EXPECT_EQ(byRegion[2], 100 - m - MinUint(100 - m, m));
        ClearAllEntries();
    }
}

TEST_F(WeeklyEntry, AJockeyAbroadRidesNowhereElseThatWeek) {
    Race away = Open();
    away.venue = 1;
    const uint16_t abroad = ThisWeek(42, 3, 2, 0, away);
    const uint16_t home = ThisWeek(43, 0, 5, 0);
    MakeJockey(5, 0);
    Runner(1, abroad);
    SetHorseJockey(1, 5);
    Runner(2, home);
    SetHorseJockey(2, 5);
    RunWeeklyRaceEntry();
    EXPECT_EQ(GetEntryJockey(GetEntrySlotOfCode(abroad, 1), 0), 5u);
    // kJockeyCount in an entry means no jockey. Jockey 5 is the only one in this world, so the
    // home race has nobody to take his place.
    EXPECT_EQ(GetEntryJockey(GetEntrySlotOfCode(home, 1), 0), kJockeyCount);
    for (uint32_t day = 0; day < 3; ++day) EXPECT_EQ(GetJockeyRidingRegion(5, day), 3u) << day;
}

TEST_F(WeeklyEntry, OnlyAJockeyWhoLikesThePlayerPassesOverARival) {
    const uint16_t code = ThisWeek(44, 0, 5, 0);
    // The two values lie on either side of the point where the jockey's liking counts: at 30 he
    // stays with the higher-rated rival, at 40 he rides the player's horse.
    for (uint32_t affinity : {30u, 40u}) {
        SCOPED_TRACE(affinity);
        ClearAllEntries();
        MakeJockey(7, 0);
        SetJockeyAffinity(7, affinity);
        Runner(1, code);   // the rival: higher rating, jockey 7 his regular
        SetHorseClassEarnings(1, 2000);
        SetHorseJockey(1, 7);
        Runner(2, code);   // the player's horse, planned for jockey 7
        SetHorseClassEarnings(2, 1000);
        SetHorseOwner(2, kPlayerOwner);
        SetPlannedJockey(AllocHorseExtraSlot(2), 7);
        SetHorseNextRace(2, Aged(code, 4), 1);
        RunWeeklyRaceEntry();
        const uint32_t slot = GetEntrySlotOfCode(code, 1);
        // The place is looked up by horse, as the order in the field is not what this test is
        // about.
        EXPECT_EQ(GetEntryJockey(slot, FindEntryPlace(slot, affinity == 30 ? 1 : 2)), 7u);
    }
}

TEST_F(WeeklyEntry, NextWeeksTrialTakesEachRequestsRaceFromItsPlan) {
    // The trial stores its requests with key 0: the races must come from the horses' plans.
    const uint16_t first = AddRace(47, MakeRaceCode(4, 2, 0, 0, 5, 2));
    const uint16_t second = AddRace(48, MakeRaceCode(4, 2, 0, 0, 6, 2));
    MakeJockey(5, 0);
    EntryRun run;
    for (auto [horse, code] : {std::pair<uint32_t, uint16_t>{1, first}, {2, second}}) {
        Runner(horse, code);
        SetHorseJockey(horse, 5);
        // A key of 0 unpacks to slot 0 for both requests. Read from the keys, they would look like
        // one race, in which jockey 5 could ride only one of the two horses.
        ASSERT_TRUE(AddEntryRequest(horse, GetRaceIndexFromCode(code), 0, GetEntrySlotOfCode(code, 0)));
    }
    AssignJockeys(4, 2);
    EXPECT_EQ(run.work()->assignedJockey[1], 5u);
    EXPECT_EQ(run.work()->assignedJockey[2], 5u);
    // The result is kept in the work block alone, so trying out next week does not disturb the
    // jockeys' regions for the current one.
    EXPECT_EQ(GetJockeyRidingRegion(5, 1), kRegionUndecided);   // the jockey table is not touched
}

TEST_F(WeeklyEntry, NobodyToAssignLeavesTheRequestWithoutAJockey) {
    const uint16_t code = ThisWeek(45, 0, 5, 0);
    // No jockey is made in this test. The horse must still enter, with kJockeyCount in the place
    // of a rider.
    Runner(1, code);
    RunWeeklyRaceEntry();
    EXPECT_EQ(Entries(GetEntrySlotOfCode(code, 1)), std::vector<uint32_t>{1});
    EXPECT_EQ(GetEntryJockey(GetEntrySlotOfCode(code, 1), 0), kJockeyCount);
}

// ---- Note slots and jockey marks ----------------------------------------------------------------------------

TEST_F(WeeklyEntry, ASoldYoungHorsesNoteGoesToAnUnnotedOne) {
    for (uint32_t y : {1u, 2u, 3u}) MakeYoungHorse(y, 41, 1, 0, kPlayerOwner);
    // The notes take slots 0 and 1 in the order of these calls. After the sale of horse 2, slot 1
    // is cleared and passes to horse 3, the only unnoted horse the player still owns.
    AllocYoungNote(1);
    AllocYoungNote(2);
    SetYoungHorseOwner(2, 0);   // sold
    RefillRanchSlots();
    EXPECT_EQ(GetYoungNoteHorse(0), 1u);
    EXPECT_EQ(GetYoungNoteHorse(1), 3u);
    // With every young horse of the player noted, a cleared slot stays free.
    SetYoungHorseOwner(3, 0);
    RefillRanchSlots();
    EXPECT_TRUE(IsYoungNoteFree(1));
    EXPECT_EQ(GetYoungNoteHorse(0), 1u);
}

TEST_F(WeeklyEntry, JockeyAvailabilityMarks) {
    const uint16_t code = ThisWeek(46, 0, 5, 0);   // Saturday, region 0
    const uint32_t slot = GetEntrySlotOfCode(code, 1);
    EntryRun run;
    struct Case {
        uint16_t jockey;
        uint8_t region;
        bool booked;
        uint32_t unavailable;
    };
    // Jockeys with region 8 or with the race's own region 0 are free, those with another region
    // are not, and jockey 5 is in the right region but already booked in this slot.
    const Case cases[] = {{1, 8, false, 0}, {2, 3, false, 1}, {3, 6, false, 1},
                          {4, 1, false, 1}, {5, 0, true, 1},  {6, 0, false, 0}};
    std::vector<uint16_t> list;
    for (const Case& k : cases) {
        MakeJockey(k.jockey);
        // The race has day 0 in its code, but its region is read from index 1 of the jockey's
        // regions.
        run.work()->regions[k.jockey][1] = k.region;
        run.work()->marks[k.jockey][slot] = k.booked ? 1 : 0;
        list.push_back(k.jockey);
    }
    // The list is passed without a length, so kJockeyCount marks its end; without it the reading
    // would run past the vector.
    list.push_back(kJockeyCount);
    // The flags are indexed by jockey number and not by position in the list, so there must be one
    // for each jockey.
    std::vector<uint32_t> flags(kJockeyCount, 0);
    // The marking call takes no race, so the race has to be set before it.
    SetJockeyMarkRace(code);
    MarkJockeyAvailability(list.data(), flags.data());
    for (const Case& k : cases) {
        EXPECT_EQ(flags[k.jockey], k.unavailable) << k.jockey;
        EXPECT_EQ(GetJockeyRegion(k.jockey), k.region) << k.jockey;
    }
}

// ---- One week of the sample world ----------------------------------------------------------------------------

struct WeekFields {
    // The outer index is the entry slot, and the two tables run in step: jockeys[slot][i] rides
    // horses[slot][i].
    std::vector<std::vector<uint32_t>> horses, jockeys;
    std::vector<uint32_t> playerAsked;
};

// Plans the sample world, moves to the week most horses were planned for, gives the player a few of
// that week's runners and runs the entry with automatic advance on.
WeekFields RunSampleWeek(const std::string& folder) {
    WeekFields out;
    std::string error;
    EXPECT_TRUE(sample_world::Load(folder, error)) << error;
    const std::vector<uint32_t> horses = sample_world::PlannableHorses();
    // The codes come back in the order of the horses, so next[i] is the plan of horses[i] in the
    // loops below.
    const std::vector<uint16_t> next = sample_world::PlanAll(horses, 2024);
    std::map<uint32_t, uint32_t> byWeek;
    for (uint16_t code : next) {
        if (IsRaceCodeValid(code) && GetCodeType(code) <= 2) ++byWeek[GetCodePeriod(code) * 4 + GetCodeWeek(code)];
    }
    uint32_t week = 0;
    for (const auto& [w, n] : byWeek) {
        // Only a larger count replaces the choice, so the earliest week wins a tie. Looking up
        // week 0 may add it with a count of zero, which does not upset a walk over a map.
        if (n > byWeek[week]) week = w;
    }
    // The single week number is split again: 17 becomes period 4, week 1.
    SetPeriodCounter(week / 4);
    SetWeekCounter(week % 4);
    for (uint32_t i = 0; i < horses.size() && out.playerAsked.size() < 3; ++i) {
        const uint32_t h = horses[i];
        // The player gets only home horses that run in the chosen week, and at most three of them.
        if (h >= kRacehorseOverseasFirst || !IsHorseRaceThisWeek(next[i], h)) continue;
        SetHorseOwner(h, kPlayerOwner);
        SetPlannedJockey(AllocHorseExtraSlot(h), GetHorseJockey(h));
        out.playerAsked.push_back(h);
    }
    SetAutoAdvanceWeeks(4);
    // The seed is set after the planning, so the draws of the entry do not depend on how many
    // numbers the planning used.
    SetRandomSeed(4321);
    ClearAllEntries();
    RunWeeklyRaceEntry();
    for (uint32_t slot = 0; slot < kEntrySlotCount; ++slot) {
        std::vector<uint32_t> h, j;
        for (uint32_t i = 0; i < kEntryPlaces && GetEntryHorse(slot, i) < kRacehorseNone; ++i) {
            h.push_back(GetEntryHorse(slot, i));
            j.push_back(GetEntryJockey(slot, i));
        }
        // Empty slots are recorded too, so that the position in the result remains the slot
        // number.
        out.horses.push_back(h);
        out.jockeys.push_back(j);
    }
    return out;
}

TEST(SampleWorldEntry, OneWeekFillsEveryRaceSoundlyAndRepeatsFromTheSeed) {
    const WeekFields first = RunSampleWeek(test_support::MakeTempDir("entry_world_a"));
    ASSERT_EQ(first.playerAsked.size(), 3u);
    // This set spans all slots, because a horse may enter only one race in the week. The set of
    // riders is made anew for each slot, because a jockey may ride in several races but only once
    // in each.
    std::set<uint32_t> seen;
    uint32_t entered = 0, ridden = 0;
    for (uint32_t slot = 0; slot < kEntrySlotCount; ++slot) {
        const std::vector<uint32_t>& h = first.horses[slot];
        const std::vector<uint32_t>& j = first.jockeys[slot];
        EXPECT_LE(h.size(), MinUint(GetEntrySlotFieldSize(slot), kEntryPlaces)) << slot;
        std::set<uint32_t> riders;
        for (size_t i = 0; i < h.size(); ++i) {
            EXPECT_TRUE(seen.insert(h[i]).second) << "horse " << h[i] << " twice";
            ++entered;
            // An entry without a rider is allowed, but it must not count as ridden or go through
            // the checks on riders.
            if (j[i] >= kJockeyCount) continue;
            ++ridden;
            EXPECT_TRUE(riders.insert(j[i]).second) << "jockey " << j[i] << " twice in slot " << slot;
            EXPECT_EQ(IsJockeyEligibleForHorse(h[i], j[i]), 1) << h[i] << " " << j[i];
        }
    }
    EXPECT_GT(entered, 100u);
    EXPECT_GT(ridden, entered / 2);
    // With automatic advance on every one of the player's requests was kept for the filling.
    for (uint32_t h : first.playerAsked) {
        // The plan is read from the live tables, so this check has to come before the tables are
        // released. A player's horse may be missing only if the field of its race is full.
        const uint32_t slot = GetEntrySlotOfCode(static_cast<uint16_t>(GetHorseNextRace(h)), 1);
        const bool full = slot < kEntrySlotCount && first.horses[slot].size() >= GetEntrySlotFieldSize(slot);
        EXPECT_TRUE(seen.count(h) == 1 || full) << h;
    }
    // The first world is released so that the second run loads and plans from the start. Only the
    // copied fields in first outlive it.
    ReleaseTableModules();

    const WeekFields second = RunSampleWeek(test_support::MakeTempDir("entry_world_b"));
    EXPECT_EQ(second.horses, first.horses);
    EXPECT_EQ(second.jockeys, first.jockeys);
    ReleaseTableModules();
}

}  // namespace
