/*
 * Checks how a versus game is stocked: trainers and debuts for racehorses, the trimming of surplus
 * stock, the young horse selection, the start of breeding and the score an owner gives a mare.
 * Each test builds a small world with the Make helpers, runs one step and reads the tables back.
 * Participants are owners from 40 on with ranches from 25 on, and kOwnerCount stands for no owner.
 * Selections and breeding also talk to the player, so those tests install a scripted dialogue
 * first.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "database/storage/calendar.h"
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "framework/numbers.h"
#include "tests/database/world11_fixture.h"
#include "tests/versus/versus_world.h"
#include "database/rules/owner_evaluation.h"
#include "database/storage/versus_state.h"
#include "versus/versus_selections.h"
#include "versus/versus_stables.h"
#include "versus/versus_season.h"
#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "info/dialogue.h"
#include "tests/support/scripted_dialogue.h"

namespace {

class VersusStablesTest : public world11::World {
protected:
    void SetUp() override {
        World::SetUp();
        SetToday(5, 1);   // the versus game's first week
        // A fixed seed makes the random draws repeat from run to run.
        SetRandomSeed(127);
    }
    // Owners 40 and 41 take part, each with its own ranch (25 and 26, area 1).
    void TwoParticipants() {
        for (uint32_t k = 0; k < 2; ++k) {
            MakeOwner(40 + k, 0);
            MakeRanch(25 + k, 1);
        }
        SetVersusParticipants(2);
    }
};

// At relation level 2 each of the owner's trainers takes three horses. With both trainers set, the
// six fastest, 104 to 109, are shared three and three and the other four go to trainer 20; with
// the first missing, three go to trainer 6 and seven to trainer 20.
TEST_F(VersusStablesTest, FastestHorsesGoToTheOwnersTrainersByRelationLevel) {
    struct Case {
        uint32_t trainer0;
        uint32_t toTrainer0, toTrainer1, byClass;
    } cases[] = {
        {5, 3, 3, 4},
        {kTrainerCount, 0, 3, 7},   // no first trainer: the second one's horses start at the top
    };
    MakeOwner(40, 0);
    SetOwnerTrainerRelation(40, 2);
    for (uint32_t t : {5u, 6u, 20u}) MakeTrainer(t, 0);
    SetTrainerRankHistory(20, 0, 25);   // the one trainer of the middle class
    for (const Case& c : cases) {
        SetOwnerTrainer(40, 0, c.trainer0);
        SetOwnerTrainer(40, 1, 6);
        for (uint32_t i = 0; i < 10; ++i) {
            // The horses are made again for every case, so that each assignment starts from the
            // same stable.
            MakeHorse(100 + i, 2, 0, 40);
            SetHorseSpeed(100 + i, 50 + i);   // 104-109 are the six fastest
        }
        AssignVersusTrainers(40);
        uint32_t count[kTrainerCount + 1] = {};
        std::set<uint32_t> own;
        for (uint32_t i = 0; i < 10; ++i) {
            const uint32_t t = GetHorseTrainer(100 + i);
            // Trainer ids from kTrainerCount up are folded into the extra last element, so a horse
            // left without a trainer is counted without writing past the array.
            ++count[MinUint(t, kTrainerCount)];
            if (t == 5 || t == 6) own.insert(100 + i);
        }
        EXPECT_EQ(count[5], c.toTrainer0);
        EXPECT_EQ(count[6], c.toTrainer1);
        EXPECT_EQ(count[20], c.byClass);
        for (uint32_t h : own) EXPECT_GE(h, 104u);
    }
}

// Every one of the 13 periods offers races, so the month found comes from the horse's growth type
// and not from a gap in the calendar. Months count from 0: 11, 0 and 1 are December, January and
// February. Eight seeds are tried because the debut is drawn at random.
TEST_F(VersusStablesTest, LateGrowerDebutsAroundTheNewYear) {
    for (uint32_t period = 0; period < 13; ++period) {
        races_.SetRace(10 + period, {.grade = 0, .ageCondition = 0});
        races_.Schedule(MakeRaceCode(period, 0, 0, 0, 0, 2), 10 + period);
        races_.Schedule(MakeRaceCode(period, 0, 0, 1, 0, 2), 10 + period);
    }
    races_.Install();
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        MakeHorse(100, 2, 0, 40);
        SetHorseGrowthType(100, 3);
        SetRandomSeed(seed);
        const uint16_t horses[1] = {100};
        PlanVersusDebuts(horses, 1);
        const uint16_t code = static_cast<uint16_t>(GetHorseNextRace(100));
        // The code must be valid before its type, period and week are taken apart below.
        ASSERT_TRUE(IsRaceCodeValid(code));
        EXPECT_EQ(GetCodeType(code), 0u);   // a horse stabled at location 0
        uint32_t month = 0, week = 0;
        WeekToCalendar(GetCodePeriod(code), GetCodeWeek(code), &month, &week);
        EXPECT_TRUE(month == 11 || month == 0 || month == 1) << month;
    }
}

// The third argument counts on top of the listed horses: 780 + 20 = 800 is just within the limit,
// while 780 + 40 = 820 makes 20 go.
TEST_F(VersusStablesTest, StockAboveEightHundredIsTrimmedAtRandom) {
    std::vector<uint16_t> kept;
    for (uint32_t id = 0; id < 780; ++id) {
        MakeHorse(id, 2, 0);
        kept.push_back(static_cast<uint16_t>(id));
    }
    EXPECT_EQ(TrimVersusRacehorses(kept.data(), 780, 20), 0u);
    EXPECT_EQ(TrimVersusRacehorses(kept.data(), 780, 40), 20u);
    uint32_t left = 0;
    for (uint32_t id = 0; id < 780; ++id) left += IsRacehorseSlotFree(id) ? 0 : 1;
    EXPECT_EQ(left, 760u);
    // With 20 horses gone, the list entry at index 20 must still be a living one; the list is
    // passed as writable, so it need not be in its first order any more.
    EXPECT_FALSE(IsRacehorseSlotFree(kept[20]));
}

TEST_F(VersusStablesTest, YearlingBecomesTheParticipantsRacehorse) {
    MakeRanch(3, 2);
    MakeYoungHorse(7, 3, 1, 1, 42);
    SetYoungHorseFlag3(7, 1);
    // Read before the conversion, which frees the young horse's slot; the racehorse takes over
    // this same ability record.
    const uint32_t ability = GetYoungHorseAbilityId(7);
    MakeHorse(0, 3, 0);   // id 0 is taken: the first free one is 1
    const uint32_t r = ConvertYearlingToRacehorse(7);
    ASSERT_EQ(r, 1u);
    EXPECT_TRUE(IsYoungHorseSlotFree(7));
    EXPECT_EQ(GetHorseAbilityId(r), ability);
    EXPECT_EQ(GetHorseOwner(r), 42u);
    EXPECT_EQ(GetHorseSex(r), 1u);
    EXPECT_EQ(GetHorseFlag3(r), 1u);
    EXPECT_EQ(GetHorseClass(r), 0u);
    // Growth types 0 to 3 start at 60, 55, 50 and 45, so a later grower begins weaker.
    EXPECT_EQ(GetHorseStrength(r), 60u - 5u * (GetHorseGrowthType(r) & 3));
    EXPECT_EQ(GetHorseGrowthReserve(r), 100u);
}

}  // namespace

namespace {

TEST_F(VersusStablesTest, YoungHorseSelectionFillsEachParticipantsShare) {
    test_support::ScriptedDialogue dialogue;
    ScopedDialogue useScript(dialogue);
    TwoParticipants();
    MakeRanch(3, 2);
    // Ninety yearlings without an owner, all at ranch 3, give both participants stock to pick
    // from.
    for (uint32_t y = 0; y < 90; ++y) MakeYoungHorse(y, 3, 1, y % 2, kOwnerCount);
    const uint32_t picks = RunYoungHorseSelection(1);
    uint32_t total = 0;
    for (uint32_t k = 0; k < 2; ++k) {
        const uint32_t owner = 40 + k;
        uint32_t owned = 0;
        for (uint32_t y = 0; y < 90; ++y) {
            if (GetYoungHorseOwner(y) != owner) continue;
            ++owned;
            // A picked horse changes ranch as well as owner: it moves to the participant's own.
            EXPECT_EQ(GetYoungHorseKeptRanch(y), 25 + k);
            EXPECT_EQ(GetYoungHorseAcquisition(y), 2u);
        }
        // The quota is asked for again after the selection, which works only because
        // SplitStatSeeded gives the same answer for the same owner and share.
        EXPECT_EQ(owned, SplitStatSeeded(owner, 1)) << owner;
        total += owned;
    }
    EXPECT_EQ(picks, total);
    // Without this the test would also pass with two empty quotas and no pick at all.
    EXPECT_GT(total, 0u);
}

}  // namespace

namespace {

TEST_F(VersusStablesTest, YearlingsOfMarkedDamsGoAndTheRestAreThinnedToSevenHundred) {
    MakeRanch(3, 2);
    MakeRanch(5, 8);   // overseas: never thinned
    for (uint32_t y = 0; y < 650; ++y) MakeYoungHorse(y, 3, 0, 0, kOwnerCount);
    for (uint32_t y = 650; y < 730; ++y) {
        MakeYoungHorse(y, 3, 1, 0, kOwnerCount);
        // The first five yearlings, 650 to 654, get dam 7, which is marked below; the other 75
        // have dams of their own.
        SetYoungHorseDam(y, y < 655 ? 7 : 100 + y);
    }
    for (uint32_t y = 730; y < 740; ++y) MakeYoungHorse(y, 5, 1, 0, kOwnerCount);
    // The five yearlings of this dam go first and are not part of the returned count. That leaves
    // 650 + 75 = 725 at home, 25 above 700, and only yearlings make up the difference, so 50 of
    // them stay.
    MarkVersusDam(7);
    // 650 foals and 75 yearlings of unmarked dams: 25 of them go.
    EXPECT_EQ(CullVersusYearlings(), 25u);
    uint32_t foals = 0, yearlings = 0, overseas = 0;
    for (uint32_t y = 0; y < 740; ++y) {
        if (IsYoungHorseSlotFree(y)) continue;
        if (y < 650) ++foals;
        if (y >= 650 && y < 730) {
            ++yearlings;
            EXPECT_NE(GetYoungHorseDam(y), 7u) << y;
        }
        if (y >= 730) ++overseas;
    }
    EXPECT_EQ(foals, 650u);
    EXPECT_EQ(yearlings, 50u);
    EXPECT_EQ(overseas, 10u);
    // The stock now stands at exactly 700, so a second run finds nothing to remove.
    EXPECT_EQ(CullVersusYearlings(), 0u);
    // The marks outlive the call that set them, so they are cleared for the tests that follow.
    ClearVersusDamMarks();
}

TEST_F(VersusStablesTest, WithoutHomeBredPlacesNoMaresMatingsOrFoals) {
    test_support::ScriptedDialogue dialogue;
    ScopedDialogue useScript(dialogue);
    TwoParticipants();
    MakeRanch(3, 2);
    for (uint32_t owner : {40u, 41u}) {
        SetOwnerParam(owner, 2, 5);   // private purchases only: share 0 is empty
        // The rest of the test means nothing unless both shares are really empty, so it stops here
        // if they are not.
        ASSERT_EQ(SplitStatSeeded(owner, 0), 0u);
    }
    MakeStallion(0, 3);
    MakeBroodmare(0, 3);
    SetBroodmareAge(0, 8);
    SetBroodmareValueCode(0, 50);
    // The mare has a mate and is in foal, so a birth would follow if breeding ran for her.
    SetBroodmareMate(0, 0);
    SetBroodmarePregnancy(0, 1);
    // At 720 the yearlings are above the limit of 700, so the full count afterwards shows that the
    // thinning was left out.
    for (uint32_t y = 0; y < 720; ++y) MakeYoungHorse(y, 3, 1, 0, kOwnerCount);
    StartVersusBreeding();
    EXPECT_EQ(GetBroodmareRanch(0), 3u);
    EXPECT_EQ(GetBroodmarePregnancy(0), 1u);   // no foal was born
    uint32_t yearlings = 0;
    for (uint32_t y = 0; y < kYoungHorseNone; ++y) yearlings += IsYoungHorseSlotFree(y) ? 0 : 1;
    EXPECT_EQ(yearlings, 720u);                // nor were any thinned
    const std::string scene = dialogue.Scene();
    // The scene text holds message numbers: 60071 and 60072 are spoken even without home breeding,
    // 60074 is not.
    EXPECT_NE(scene.find("60071"), std::string::npos) << scene;
    EXPECT_NE(scene.find("60072"), std::string::npos) << scene;
    EXPECT_EQ(scene.find("60074"), std::string::npos) << scene;
}

}  // namespace

namespace {

// The score is a sum of products, each an owner weight less its middle value times a figure of the
// mare less its own. For owner 40 at share 4 the terms are -8 + 0 + 20 + 10 - 9 + 4 + 2 = 19. At
// share 10 the -9 falls away and 28 remains. Owner 100 has no parameters set here and gets -4 - 2
// = -6.
TEST_F(VersusStablesTest, OwnerMareScoreWeighsTheOwnersParametersAgainstTheMare) {
    MakeRanch(3, 2);
    MakeBroodmare(0, 3);
    const uint32_t a = GetBroodmareAbilityId(0);
    SetAbilityTemper2(a, 2);
    SetAbilityGuts1(a, 1);
    SetAbilityTemper1(a, 1);        // (2 + 1 + 1) x 10 / 3 = 13: t = 1
    SetAbilityHealth2(a, 2);
    SetAbilityFlexibility2(a, 2);
    SetAbilityFlexibility1(a, 1);   // 16: u = 2
    SetAbilityDistanceCode(a, 7);
    SetAbilityCoatColour(a, 0);
    SetBroodmareValueCode(0, 64);
    MakeOwner(40, 0);
    const uint32_t params[][2] = {{26, 8}, {27, 7}, {28, 3}, {14, 9}, {24, 6}};
    for (const auto& p : params) SetOwnerParam(40, p[0], p[1]);
    // Coat 0 is setting 2, liked; settings 3 and 4 are dislikes.
    SetOwnerSetting(40, 1, 1);
    SetOwnerSetting(40, 2, 2);
    SetOwnerSetting(40, 3, 0);
    SetOwnerSetting(40, 4, 0);
    struct Case {
        uint32_t owner;
        int32_t share, score;
    } cases[] = {
        // Every weight 5, coat neutral: only (5 - 3)(t - 3) + (5 - 3)(u - 3) remain.
        {100, 4, -6},
        // (7-3)(1-3) + (3-3)(2-3) + 10 x 2 + 10 + (2-5)(8-5) + (6-5)(9-5) + (6-5)(7-5)
        {40, 4, 19},
        {40, 10, 28},   // m = 5 takes the share term to 0
    };
    for (const Case& c : cases) EXPECT_EQ(OwnerMareScore(c.owner, 0, c.share), c.score) << c.owner << " " << c.share;
}

}  // namespace
