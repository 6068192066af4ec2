// Follow-up races after a horse's last race, the race-field scores, plannability and the special
// and big races' candidates on the crafted world.
#include <gtest/gtest.h>

#include <set>

#include "database/entities/ability.h"
#include "database/storage/calendar.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/owner_params.h"
#include "database/entities/player_params.h"
#include "database/rules/race_eligibility.h"
#include "database/entities/race_entry.h"
#include "database/rules/race_plan.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/season_services.h"
#include "database/entities/trainer.h"
#include "framework/numbers.h"
#include "season/follow_up_races.h"
#include "season/invitation_races_abroad.h"
#include "season/race_choice.h"
#include "season/race_field_handlers.h"
#include "tests/season/plan_fixture.h"

namespace {

using namespace plan_test;

// Checks the rules that decide where a horse runs next: the follow-up to its last race, its score
// for the race in hand, whether it may be planned, and who is a candidate for the special and big
// races. The cases put crafted records and a date in place and then ask one rule for its answer.
// Part of the input travels through globals: the follow-up conditions look at g_RacePlanContext,
// the scores at g_CurrentRaceSlot and g_CurrentRaceIndex, and chance at the random seed. These
// have to be set before the call, and the seed again before a draw that is to be repeated.
class RaceField : public PlanWorld {
protected:
    // The context of a top horse whose last race was `last` at the given place.
    void TopHorse(uint32_t horse, uint32_t category, uint32_t policy, uint16_t last, uint32_t place) {
        // The last race is stored before the context is set up, and the three fields are assigned
        // after it, so the requested category, policy and place stand whatever SetUpPlanContext
        // left there.
        SetHorseLastRace(horse, last);
        SetUpPlanContext(horse, 0, 0);
        g_RacePlanContext.category = category;
        g_RacePlanContext.policy = policy;
        g_RacePlanContext.lastPlace = place;
    }
};

// ---- Follow-up tables ----------------------------------------------------------------------------

TEST_F(RaceField, CategoryZeroAfterRace1108) {
    // 7 * 4 + 3 = 31, one week after the last race, which is coded for week 30.
    SetToday(7, 3);   // week 31
    const uint16_t last = AddRace(1108, Aged(Code(30, 0, 9), 5));
    AddRace(50, 0xBA68);
    AddRace(51, 0xAE48);
    Racer(1, 5);
    for (uint32_t policy : {0u, 2u, 3u}) {
        TopHorse(1, 0, policy, last, 3);
        // The seed serves as a probe: if it still reads 99 after the choice, no random number was
        // drawn, so policy alone separates the two answers.
        SetRandomSeed(99);
        EXPECT_EQ(Slot(ChooseFollowUpRace()), policy == 0 ? 0xBA68 : 0xAE48) << "policy " << policy;
        EXPECT_EQ(GetRandomSeed(), 99u) << "policy " << policy << " drew";
    }
}

TEST_F(RaceField, LastRunConditions) {
    struct Case {
        bool (*condition)();
        uint32_t policy, place;
        bool expected;
    };
    // The pairs sit on both sides of a limit that moves with the policy: under policy 1 IsBeatenA
    // is false at place 7 and true at 8, while under policy 0 place 5 is already enough. IsPlacedA
    // under policy 2 holds at place 4 and fails at 5.
    const Case cases[] = {
        {IsBeatenA, 0, 5, true},   {IsBeatenA, 1, 8, true},   {IsBeatenA, 1, 7, false}, {IsBeatenA, 2, 17, false},
        {IsBeatenB, 0, 3, true},   {IsBeatenB, 1, 4, false},  {IsBeatenC, 0, 4, true},  {IsPlacedA, 2, 4, true},
        {IsPlacedA, 2, 5, false},  {IsPlacedB, 1, 4, true},   {IsPlacedB, 0, 0, false},
    };
    for (const Case& k : cases) {
        // A fresh context for each case keeps fields of the previous one from influencing the
        // condition.
        g_RacePlanContext = RacePlanContext{};
        g_RacePlanContext.policy = k.policy;
        g_RacePlanContext.lastPlace = k.place;
        EXPECT_EQ(k.condition(), k.expected) << "policy " << k.policy << " place " << k.place;
    }
}

TEST_F(RaceField, FollowUpWithinReach) {
    // The only follow-up on offer; the cases move the last race and the date around it.
    AddRace(50, 0x9E60);   // week 39
    Racer(1, 5);
    struct Case {
        uint32_t lastWeek, today;
        bool taken;
    };
    // 24 weeks after the last race is taken, 25 is not; nor a race in the current week.
    const Case cases[] = {{15, 16, true}, {14, 16, false}, {20, 39, false}};
    // Race 930 is used in every turn and only its week changes, so a different answer can come
    // only from the dates. In the first case the gap is 39 - 15 = 24 weeks, in the second 39 - 14
    // = 25. In the third it is 39 - 20 = 19, well within reach, which leaves the current week as
    // the reason for refusal.
    uint32_t race = 930;
    for (const Case& k : cases) {
        SetToday(k.today / 4, k.today % 4);
        const uint16_t last = AddRace(race, Aged(Code(k.lastWeek, 1, 9), 5));
        TopHorse(1, 0, 0, last, 0);
        EXPECT_EQ(Slot(ChooseFollowUpRace()), k.taken ? 0x9E60 : kNone) << "last race in week " << k.lastWeek;
    }
}

TEST_F(RaceField, PickLeastPlannedTakesTheEmptiest) {
    const uint16_t l4[3] = {0x0A68, 0x0E60, 0x1E48};
    // One race has three planned runners and two tie at one, so the pick has to pass over the
    // first and draw between the others.
    SetPlannedRunnerCount(l4[0], 3);
    SetPlannedRunnerCount(l4[1], 1);
    SetPlannedRunnerCount(l4[2], 1);
    std::set<uint16_t> picked;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SetRandomSeed(seed);
        picked.insert(PickLeastPlanned(3, l4));
    }
    // Comparing the whole set checks two things at once: the fuller race never came up in 40
    // seeds, and both tied races did.
    EXPECT_EQ(picked, (std::set<uint16_t>{0x0E60, 0x1E48}));
}

TEST_F(RaceField, RacesAfterAnAwayGradeOne) {
    bool hit = false;
    bool miss = false;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SetRandomSeed(seed);
        // The draw is made here first to learn its outcome, then the seed is set back so that the
        // rule meets the same number. This works only while the rule's first draw is
        // ChancePercent(95); another draw ahead of it would break the prediction.
        const bool chance = ChancePercent(95) != 0;
        (chance ? hit : miss) = true;
        SetRandomSeed(seed);
        EXPECT_EQ(ChooseRaceAfterAwayGI(253, 0), chance ? 0x4C58 : kNone);
        SetRandomSeed(seed);
        EXPECT_EQ(ChooseRaceAfterAwayGI(11, 0), chance ? 0x54F8 : kNone);
        // Place 19 gives nothing whichever way the chance falls, so no seed is set for it.
        EXPECT_EQ(ChooseRaceAfterAwayGI(253, 19), kNone);
    }
    // Guards the loop itself: without both a hit and a miss among the 60 seeds, one branch would
    // have gone unchecked.
    EXPECT_TRUE(hit && miss);
    SetRandomSeed(5);
    EXPECT_EQ(ChooseRaceAfterAwayGI(254, 0), kNone);
    // Race 254 has no follow-up here, and the unchanged seed shows that it is turned down before
    // any draw.
    EXPECT_EQ(GetRandomSeed(), 5u);
}

TEST_F(RaceField, RacesAfterADomesticBigRace) {
    Racer(1, 4);
    SetAbilityCountry(GetHorseAbilityId(1), 1);   // foreign-bred
    // The same horse and race differ only in the place: 0 leads on to a race, 3 does not.
    EXPECT_EQ(ChooseRaceAfterBigRace(611, 1, 0), 0x4668);
    EXPECT_EQ(ChooseRaceAfterBigRace(611, 1, 3), kNone);
    Racer(3000, 4);
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SetRandomSeed(seed);
        const bool chance = ChancePercent(95) != 0;
        SetRandomSeed(seed);
        EXPECT_EQ(ChooseRaceAfterBigRace(739, 3000, 0), chance ? 0x6668 : kNone);
    }
    // The rows that need last season's results give nothing in the first season.
    for (uint32_t race : {572u, 601u, 2256u, 643u}) {
        // The third argument is the season: 0 is the first, 1 the second. The second half of each
        // turn asks only that some race is given, which shows that the missing season caused the
        // refusal.
        SetToday(0, 0, 0);
        EXPECT_EQ(ChooseRaceAfterBigRace(race, 1, 0), kNone) << race;
        SetToday(0, 0, 1);
        EXPECT_NE(ChooseRaceAfterBigRace(race, 1, 0), kNone) << race;
    }
}

// ---- Scores, regions and plannability -----------------------------------------------------------------

TEST_F(RaceField, RegionalAndCircuitScores) {
    MakeTrainer(1, 8);   // home racecourse 51
    // Builds a race and takes it in hand. Slot and index are set together because they must name
    // the same race. The third part of the code is race % 2, so the parity of the code follows
    // that of the race number: 60 and 62 are even, 61 is odd.
    const auto regional = [&](uint32_t race, uint32_t course, uint32_t distance, uint32_t grade) {
        Race r = Open();
        r.racecourse = course;
        r.distanceIndex = distance;
        r.grade = grade;
        g_CurrentRaceSlot = AddRace(race, Code(20, 5, race % 2), r);
        g_CurrentRaceIndex = static_cast<uint16_t>(race);
    };
    Racer(1, 5);
    SetHorseTrainer(1, 1);
    SetHorseClassEarnings(1, 1200);
    regional(60, 62, k2000m, 10);
    // Four times the class earnings: 1200 * 4 = 4800, at a racecourse other than the trainer's
    // home.
    EXPECT_EQ(ScoreRegionalGI(1), 4800u);
    SetHorseClassEarnings(1, 300);
    regional(61, 51, k3600m, 7);
    // Five times the class earnings: 300 * 5 = 1500, now at the trainer's home racecourse 51.
    EXPECT_EQ(ScoreRegionalRace(1), 1500u);
    // A graded winner runs only in races of its own parity: regional horse 9402 not in race 61.
    MakeHorse(9402, 5, 0);
    SetHorseClass(9402, 6);
    SetHorseClassEarnings(9402, 300);
    // Checked before the graded win is set, so that the zero that follows can only come from the
    // win and not from class or earnings.
    EXPECT_NE(ScoreRegionalRace(9402), 0u);
    SetHorseGradeWinLevel2(9402, 1);
    EXPECT_EQ(ScoreRegionalRace(9402), 0u);
    regional(62, 51, k3600m, 7);
    EXPECT_NE(ScoreRegionalRace(9402), 0u);

    Race gi = Open();
    gi.grade = 10;
    gi.venue = 1;
    gi.racecourse = 10;
    gi.distanceIndex = k3600m;
    races_.SetCourseKind(10, 3);   // country 1
    g_CurrentRaceSlot = AddRace(70, Code(20, 3, 0), gi);
    g_CurrentRaceIndex = 70;
    MakeHorse(8150, 5, 0);
    SetHorseClass(8150, 6);
    SetHorseTotalEarnings(8150, 3000);
    // Four times the total earnings: 3000 * 4 = 12000.
    EXPECT_EQ(ScoreCircuitGI(8150), 12000u);
    // A planner's scope holds the affinity facts of its own race only: made for an ungraded type-4
    // race (no affinity for horse 8150), it must not answer for the graded race taken in hand after.
    Race ungraded = Open();
    ungraded.venue = 1;
    ungraded.racecourse = 10;
    const uint16_t type4 = AddRace(71, Code(21, 4, 0), ungraded);
    // The graded slot is saved before the global is overwritten, as it has to come back into hand
    // inside the scope.
    const uint16_t graded = g_CurrentRaceSlot;
    g_CurrentRaceSlot = type4;
    g_CurrentRaceIndex = 71;
    {
        const RaceInHandEntryScope scope;
        // The zero here and the 12000 below are far apart on purpose: an answer carried over from
        // race 71 would show at once.
        EXPECT_EQ(ScoreCircuitGI(8150), 0u);
        g_CurrentRaceSlot = graded;
        g_CurrentRaceIndex = 70;
        EXPECT_EQ(ScoreCircuitGI(8150), 12000u);
    }
}

// A planner's entry scope answers from the race it was made for, and a race in hand that changes
// while it lives is read afresh, never from the old race's context.
TEST_F(RaceField, EntryScopeFollowsTheRaceInHand) {
    Racer(1, 5);
    Race older = Open();
    older.ageCondition = 3;   // four and up: the five-year-old may run
    Race young = Open();
    young.ageCondition = 0;   // two-year-olds only
    const uint16_t open = AddRace(80, Code(30), older);
    const uint16_t closed = AddRace(81, Code(31), young);
    // The plain rule is asserted first. If the two races did not differ for this horse, the scope
    // checks below would prove nothing.
    ASSERT_NE(IsRaceEntryAllowed(open, 1, 1), 0u);
    ASSERT_EQ(IsRaceEntryAllowed(closed, 1, 1), 0u);
    g_CurrentRaceSlot = open;
    {
        const RaceInHandEntryScope scope;
        EXPECT_TRUE(IsEntryAllowedInRaceInHand(1));
        g_CurrentRaceSlot = closed;
        EXPECT_FALSE(IsEntryAllowedInRaceInHand(1));
        {
            // Made while the closed race is in hand, so two scopes with different races are alive
            // together. When the inner one ends, the outer one must answer for the open race
            // again.
            const RaceInHandEntryScope inner;
            EXPECT_FALSE(IsEntryAllowedInRaceInHand(1));
        }
        g_CurrentRaceSlot = open;
        EXPECT_TRUE(IsEntryAllowedInRaceInHand(1)) << "the outer scope again once the inner one ends";
    }
    // With no scope alive, the question is still answered from the race in hand.
    g_CurrentRaceSlot = closed;
    EXPECT_FALSE(IsEntryAllowedInRaceInHand(1));
}

TEST_F(RaceField, RegionMatchAndCircuitAffinity) {
    MakeTrainer(1, 8);
    Racer(1, 5);
    SetHorseTrainer(1, 1);
    struct Region {
        uint32_t course, expected;
    };
    // Measured from trainer 1's home racecourse 51: the same course gives 0, and the two others
    // give 1 and 2.
    for (const Region& k : {Region{51, 0}, Region{62, 1}, Region{6, 2}}) {
        Race r = Open();
        r.racecourse = k.course;
        races_.SetRace(80, r);
        races_.Install();
        EXPECT_EQ(GetRaceRegionMatch(1, 80), k.expected) << "racecourse " << k.course;
    }

    races_.SetCourseKind(10, 3);   // country 1
    Race graded = Open();
    graded.grade = 9;
    graded.racecourse = 10;
    races_.SetRace(81, graded);
    races_.SetRace(82, Open());
    races_.Install();
    struct Affinity {
        uint32_t horse, race;
        uint16_t code;
        uint32_t expected;
    };
    // Horse 8150 goes from 0 in graded race 81 to 1 in ungraded race 82, while horse 8750 stays at
    // 2 in both.
    const Affinity cases[] = {
        {8150, 81, Code(20, 3, 0), 0}, {8750, 81, Code(20, 3, 0), 2},
        {8150, 82, Code(20, 3, 1), 1}, {8750, 82, Code(20, 5, 0), 2},
    };
    for (const Affinity& k : cases) {
        EXPECT_EQ(GetCircuitAffinity(k.horse, k.race, k.code), k.expected) << "horse " << k.horse << " race " << k.race;
    }
}

TEST_F(RaceField, Plannability) {
    const uint16_t home = AddRace(90, Code(10));
    Race away = Open();
    away.venue = 1;
    away.racecourse = 10;
    const uint16_t overseas = AddRace(91, Code(10, 3, 0), away);
    Racer(1, 5);
    // The limit lies between the two values: 69 is refused and 70 accepted. The loop ends with 70,
    // which the horse keeps for the checks abroad.
    for (uint32_t condition : {69u, 70u}) {
        SetHorseConditionState(1, 0);
        SetHorseCondition(1, condition);
        EXPECT_EQ(IsHorsePlannable(1, home), condition >= 70) << condition;
    }
    SetHorseConditionState(1, 1);
    // Owner setting 13 of 2 always lets a computer owner's home horse go abroad; 0 seldom does.
    SetOwnerSetting13(0, 2);
    uint32_t admitted = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SetRandomSeed(seed);
        admitted += IsHorsePlannable(1, overseas) ? 1 : 0;
    }
    EXPECT_EQ(admitted, 30u);
    SetOwnerSetting13(0, 0);
    admitted = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SetRandomSeed(seed);
        admitted += IsHorsePlannable(1, overseas) ? 1 : 0;
    }
    // One refusal in 30 seeds is enough; the exact share is left open.
    EXPECT_LT(admitted, 30u);
    // A horse planned for this week's race is not plannable.
    const uint16_t thisWeek = AddRace(92, Code(0, 1, 5));
    SetHorseNextRace(1, Aged(thisWeek, 5), 1);
    // Makes sure the plan was really stored, since the refusal below is meant to come from it.
    ASSERT_EQ(Slot(GetHorseNextRace(1)), Slot(thisWeek));
    EXPECT_FALSE(IsHorsePlannable(1, home));
}

// ---- Special and big races ------------------------------------------------------------------------------

TEST_F(RaceField, SpecialRaceQuestionsAndAnswers) {
    const uint16_t code = SpecialRaceCodes[2];
    Race away = Open();
    away.venue = 1;
    away.racecourse = 10;
    AddRace(100, code, away);
    Racer(1, 5);
    Racer(2, 5);
    Racer(3, 5);
    // Horse 1 stands at place 0 of the race's results, horse 2 at place 5, and horse 3 is absent.
    // Each gets a different question for the same race.
    SetResultRunner(code, 0, 1, 1);
    SetResultRunner(code, 5, 1, 2);
    EXPECT_EQ(GetSpecialRaceQuestion(2, 1), 9056u);
    EXPECT_EQ(GetSpecialRaceQuestion(2, 2), 9057u);
    EXPECT_EQ(GetSpecialRaceQuestion(2, 3), 9060u);
    EXPECT_EQ(GetSpecialRaceQuestion(5, 1), 9063u);
    EXPECT_EQ(GetSpecialRaceQuestion(6, 1), 9064u);

    SetHorseOwner(1, kPlayerOwner);
    // An accepted invitation is kept in the horse's extra slot, as both the planned race and the
    // planned jockey are read back from there.
    const uint32_t slot = AllocHorseExtraSlot(1);
    ASSERT_LT(slot, kExtraSlotCount);
    const uint32_t before = GetPlayerParam(44);
    EXPECT_EQ(ApplySpecialInvitationAnswer(1, code, true), 3);
    // FindPlannedRace answers 10 when the race is not in the plan, so any other value means that
    // it was entered.
    EXPECT_NE(FindPlannedRace(slot, code), 10u);
    EXPECT_EQ(GetPlannedJockey(slot), ChooseRaceJockey(slot, code));
    const uint32_t raised = GetPlayerParam(44);
    // Only the direction is fixed: accepting may not lower the parameter and declining may not
    // raise it, while no change passes both ways.
    EXPECT_GE(raised, before);
    EXPECT_EQ(ApplySpecialInvitationAnswer(1, SpecialRaceCodes[3], false), 4);
    EXPECT_EQ(FindPlannedRace(slot, SpecialRaceCodes[3]), 10u);
    EXPECT_LE(GetPlayerParam(44), raised);
}

TEST_F(RaceField, SpecialFindersNeedALastSeason) {
    // An unbeaten foreign-bred dirt horse that won every race the finders 1-6 read.
    Racer(1, 5);
    SetAbilityCountry(GetHorseAbilityId(1), 1);
    SetHorseGradeWinLevel2(1, 3);
    SetOwnerSetting13(0, 2);
    Race away = Open();
    away.venue = 1;
    away.racecourse = 10;
    for (uint32_t i = 0; i < kSpecialRaceCount; ++i) AddRace(110 + i, SpecialRaceCodes[i], away);
    // Stored results are kept by season, so they are written after the date is set.
    const auto setResults = [] {
        // Horse 1 is made the winner of all five races under both season arguments, so a finder
        // that looks at either one meets the same winner.
        for (uint16_t won : {0xBE40, 0xBE60, 0x6668, 0x5A60, 0xC660}) {
            SetResultRunner(won, 0, 0, 1);
            SetResultRunner(won, 0, 1, 1);
        }
    };
    uint16_t list[4] = {kNone, kNone, kNone, kNone};
    SetToday(0, 0, 0);
    setResults();
    for (uint32_t i = 1; i < kSpecialRaceCount; ++i) {
        if (i == 4) continue;   // reads this season's results
        EXPECT_EQ(SpecialRaceCandidates[i](SpecialRaceCodes[i], list, 4), 0u) << "finder " << i;
    }
    // The same horse and wins one season later: finder 5 now returns a candidate, so the season
    // was what held it back.
    SetToday(0, 0, 1);
    setResults();
    EXPECT_EQ(SpecialRaceCandidates[5](SpecialRaceCodes[5], list, 4), 1u);
    EXPECT_EQ(list[0], 1u);
    // With room for no horse the count is 0 although one qualifies: the limit bounds the returned
    // count too.
    EXPECT_EQ(SpecialRaceCandidates[5](SpecialRaceCodes[5], list, 0), 0u);
}

TEST_F(RaceField, ACareerThatLoopsStillEnds) {
    SetToday(3, 0);
    Race gi = Open();
    gi.grade = 10;
    const uint16_t last = Aged(AddRace(690, Code(10, 0, 9), gi), 5);
    Race away = Open();
    away.venue = 1;
    away.racecourse = 10;
    AddRace(130, SpecialRaceCodes[0], away);
    Racer(1, 5);
    SetHorseGradeWinLevel2(1, 3);
    SetHorseLastRace(1, last);
    SetOwnerSetting13(0, 2);
    // A damaged result whose previous race is the race itself.
    SetResultRunner(last, 0, 0, 1);
    // Following previous races from here leads back to the same result each time. A walk without a
    // stop of its own would hang the test rather than fail it; the finder must end and still list
    // the horse once.
    SetResultPrevRace(last, 0, 0, last);
    uint16_t list[2] = {kNone, kNone};
    EXPECT_EQ(SpecialRaceCandidates[0](SpecialRaceCodes[0], list, 2), 1u);
    EXPECT_EQ(list[0], 1u);
}

TEST_F(RaceField, ForeignRunnerFinderStaysInItsList) {
    Race open = Open();
    open.openness = 1;
    // The race code and the finder share index 6 and have to be changed together.
    const uint16_t code = AddRace(120, BigRaceCodes[6], open);
    for (uint32_t horse : {2900u, 2901u, 2902u}) {
        Racer(horse, 5);
        SetHorseGradeWinLevel2(horse, 1);
    }
    uint16_t list[3] = {kNone, kNone, kNone};
    // The array has three entries but the finder is told two, so the last entry acts as a guard
    // that must stay kNone.
    EXPECT_EQ(ForeignRunnerFinders[6](code, list, 2), 2u);
    EXPECT_EQ(list[2], kNone);
    // With room for three all are found, which proves that the limit, not a lack of runners,
    // stopped the first call at two.
    EXPECT_EQ(ForeignRunnerFinders[6](code, list, 3), 3u);
}

}  // namespace
