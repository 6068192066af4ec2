// The weekly planners of computer horses, the race travel and the check of the player's runners,
// on small crafted weeks; the talks are answered by a script and read from its transcript.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/jockey.h"
#include "database/entities/owner_params.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/rules/race_plan.h"
#include "database/entities/race_result.h"
#include "database/entities/season_services.h"
#include "database/entities/trainer.h"
#include "framework/numbers.h"
#include "media/message_context.h"
#include "season/invitation_races_abroad.h"
#include "season/race_field_handlers.h"
#include "season/race_planners.h"
#include "season/turn_date.h"
#include "tests/season/talk_fixture.h"
#include "tests/support/scripted_dialogue.h"

namespace {

using namespace plan_test;

class Planners : public TalkWorld {
protected:
    void SetUp() override {
        TalkWorld::SetUp();
        if (g_ListHeap.GetData() == nullptr) {
            ASSERT_EQ(g_ListHeap.Init(kListHeapBytes), 1);
        }
        SetAutoAdvanceWeeks(0);
        Today(5, 0);
    }
    void TearDown() override {
        EXPECT_TRUE(script_.AllAnswered());
        TalkWorld::TearDown();
    }
    // The date of the game and of the weekly turn.
    static void Today(uint32_t period, uint32_t week) {
        SetToday(period, week);
        g_TurnPeriod = static_cast<int32_t>(period);
        g_TurnWeek = static_cast<int32_t>(week);
    }
    // Light home horses 4500 on, of class 3, that are free to plan.
    void LightHorses(uint32_t n, uint32_t age = 4) {
        for (uint32_t i = 0; i < n; ++i) Racer(4500 + i, age, 3, 100 + i);
    }
    uint32_t PlannedFor(uint16_t code, uint32_t first = 0, uint32_t last = kRacehorseCount) {
        uint32_t n = 0;
        for (uint32_t h = first; h < last; ++h) {
            if (IsRacehorseSlotFree(h)) continue;
            const uint32_t next = GetHorseNextRace(h);
            if (next != kNone && Slot(next) == Slot(code)) ++n;
        }
        return n;
    }
    // Every plan of the world undone, for the next case of a table.
    static void ClearPlans() {
        for (uint32_t h = 0; h < kRacehorseCount; ++h) {
            if (!IsRacehorseSlotFree(h)) SetHorseNextRace(h, kNone, 0);
        }
        ClearPlannedRunnerCounts();
    }
    uint32_t PlayerHorse(uint32_t id, uint32_t age = 4) {
        Racer(id, age);
        SetHorseOwner(id, kPlayerOwner);
        const uint32_t slot = AllocHorseExtraSlot(id);
        EXPECT_LT(slot, kExtraSlotCount);
        return slot;
    }

    test_support::ScriptedDialogue script_;
    ScopedDialogue useScript_{script_};
};

// ---- Scorers ------------------------------------------------------------------------------------------------

TEST_F(Planners, HomeMainRaceScore) {
    const uint16_t code = AddRace(60, Code(22, 0, 9));
    SetPlanningRace(code, 60);
    Racer(4500, 4, 3, 500);   // all-round, 2000 m: the race suits it
    EXPECT_EQ(ScoreForHomeMainRace(4500), 6000u);
    EXPECT_EQ(BoundForHomeMainRace(4500), 6000u) << "the bound is reached where surface and distance suit";
    Racer(4501, 4, 3, 0);
    EXPECT_EQ(ScoreForHomeMainRace(4501), 1u);
    SetHorseNextRace(4500, code, 1);
    EXPECT_EQ(ScoreForHomeMainRace(4500), 0u);
}

TEST_F(Planners, RegionalHorsesGoOnlyToTheirGroupsRacecourses) {
    struct Case {
        uint32_t racecourse, location;
        bool scores;
    };
    const Case cases[] = {{4, 9, true}, {4, 11, false}, {0, 11, true}, {12, 9, false}, {12, 0, false}};
    Race r = Open();
    r.openness = 3;
    for (const Case& k : cases) {
        r.racecourse = k.racecourse;
        const uint16_t code = AddRace(61, Code(22, 0, 4), r);
        SetPlanningRace(code, 61);
        MakeTrainer(5, k.location);
        Racer(9400, 4, 6, 300);
        SetHorseTrainer(9400, 5);
        EXPECT_EQ(ScoreRegionalHorseForRace(9400) > 0, k.scores) << k.racecourse << " " << k.location;
    }
}

// The visitors' and regional lists are made once per pass without the horses that already have a
// next race; that holds only while every scorer of those lists gives such a horse nothing.
TEST_F(Planners, ListScorersGiveNothingToAHorseWithANextRace) {
    struct Case {
        const char* name;
        PlanScorer scorer;
        PlanScoreBound bound;
        uint32_t horse, day, type, number, grade, racecourse, openness;
    };
    // Racecourse 3 stands abroad (kind 3), where the visitors of 8100 on are at home.
    const Case cases[] = {
        {"circuit grade one", ScoreCircuitGI, BoundCircuitScore, 8100, 2, 3, 2, 10, 3, 0},
        {"circuit graded", ScoreCircuitGraded, BoundCircuitScore, 8100, 2, 3, 2, 8, 3, 0},
        {"circuit other", ScoreCircuitRace, BoundCircuitScore, 8100, 2, 3, 2, 7, 0, 0},
        {"regional grade one", ScoreRegionalGI, BoundRegionalScore, 9400, 2, 5, 0, 10, 4, 0},
        {"regional other", ScoreRegionalRace, BoundRegionalScore, 9400, 2, 5, 0, 7, 4, 0},
        {"regional horse at home", ScoreRegionalHorseForRace, BoundRegionalHorseForRace, 9400, 0, 0, 2, 7, 4, 3},
    };
    MakeTrainer(5, 9);
    races_.SetCourseKind(3, 3);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Race r = Open();
        r.grade = k.grade;
        r.racecourse = k.racecourse;
        r.openness = k.openness;
        r.venue = k.type == 3 ? 1 : 0;
        const uint16_t code = AddRace(63, MakeRaceCode(5, 1, k.day, k.type, k.number, 2), r);
        SetPlanningRace(code, 63);
        Racer(k.horse, 4, 6, 1000);
        SetHorseTotalEarnings(k.horse, 2000);
        SetHorseTrainer(k.horse, 5);
        EXPECT_GT(k.scorer(k.horse), 0u);
        // A horse at home in its best race scores the most its bound allows.
        EXPECT_GE(k.bound(k.horse), k.scorer(k.horse));
        SetHorseNextRace(k.horse, Aged(Code(40), 4), 1);
        ASSERT_NE(GetHorseNextRace(k.horse), kNone);
        EXPECT_EQ(k.scorer(k.horse), 0u);
        ClearPlans();
    }
}

// ---- Planners -----------------------------------------------------------------------------------------------

TEST_F(Planners, OpeningWeekOnlyInTheFirstWeekOfTheYear) {
    const uint16_t code = AddRace(62, MakeRaceCode(0, 0, 0, 0, 3, 2));
    LightHorses(8);
    for (uint32_t period : {1u, 0u}) {
        Today(period, 0);
        SetRandomSeed(5);
        PlanOpeningWeekRaces();
        const uint32_t n = PlannedFor(MakeRaceCode(0, 0, 0, 0, 3, 2));
        if (period == 1) {
            EXPECT_EQ(n, 0u);
        } else {
            EXPECT_GE(n, 5u);
        }
    }
    (void)code;
}

TEST_F(Planners, AnOverseasRaceNobodyIsPlannedForStaysEmpty) {
    Race r = Open();
    r.venue = 1;
    const uint16_t code = AddRace(70, MakeRaceCode(5, 1, 2, 3, 2, 2), r);
    for (uint32_t i = 0; i < 12; ++i) {
        Racer(8100 + i, 4, 6, 1000);
        SetHorseTotalEarnings(8100 + i, 2000);
    }
    for (bool started : {false, true}) {
        ClearPlans();
        if (started) SetHorseNextRace(8111, Aged(code, 4), 1);
        SetRandomSeed(9);
        PlanRaceTypes34Fields(5, 1);
        const uint32_t n = PlannedFor(code);
        if (started) {
            EXPECT_GE(n, 7u);
            EXPECT_LE(n, 9u);
        } else {
            EXPECT_EQ(n, 0u);
        }
    }
}

TEST_F(Planners, SmallFieldsCountComputerHorsesOnly) {
    struct Case {
        uint32_t computer, player;
        uint32_t low, high;   // horses added
    };
    const Case cases[] = {{5, 0, 0, 0}, {3, 0, 2, 4}, {3, 2, 2, 4}, {5, 4, 0, 0}, {3, 5, 1, 3}};
    const uint16_t code = AddRace(63, MakeRaceCode(5, 1, 0, 0, 3, 2));
    for (uint32_t i = 0; i < 5; ++i) PlayerHorse(1 + i);
    LightHorses(10);
    for (const Case& k : cases) {
        ClearPlans();
        for (uint32_t i = 0; i < k.computer; ++i) SetHorseNextRace(Racer(100 + i, 4), Aged(code, 4), 1);
        for (uint32_t i = 0; i < k.player; ++i) SetHorseNextRace(1 + i, Aged(code, 4), 1);
        SetRandomSeed(11);
        PlanHomeMeetingFields(5, 1);
        const uint32_t added = PlannedFor(code, 4500, 4510);
        EXPECT_GE(added, k.low) << k.computer << "+" << k.player;
        EXPECT_LE(added, k.high) << k.computer << "+" << k.player;
    }
}

TEST_F(Planners, MainRaceTargets) {
    struct Case {
        uint32_t race, grade, ageCondition, fieldSizeCode;
        uint32_t low, high;
    };
    const Case cases[] = {
        {654, 10, 1, 3, 18, 20},   // three-year-old grade one: beyond its field of 18
        {725, 10, 1, 3, 12, 14},
        {60, 10, 2, 3, 12, 14},
        {61, 8, 0, 3, 8, 10},
        {62, 8, 2, 3, 10, 12},
    };
    for (const Case& k : cases) {
        ClearPlans();
        Race r = Open();
        r.grade = k.grade;
        r.ageCondition = k.ageCondition;
        r.fieldSizeCode = k.fieldSizeCode;
        const uint16_t code = AddRace(k.race, MakeRaceCode(5, 1, 1, 0, 9, 2), r);
        LightHorses(30, k.ageCondition == 0 ? 2 : k.ageCondition == 1 ? 3 : 4);
        SetRandomSeed(3);
        PlanHomeMeetingFields(5, 1);
        const uint32_t n = PlannedFor(code);
        EXPECT_GE(n, k.low) << k.race;
        EXPECT_LE(n, k.high) << k.race;
    }
}

TEST_F(Planners, NoSevenYearOldIntoNextYearsRace) {
    Today(12, 3);
    Race r = Open();
    r.grade = 8;
    const uint16_t code = AddRace(64, MakeRaceCode(0, 0, 0, 0, 9, 2), r);
    for (uint32_t i = 0; i < 12; ++i) Racer(4500 + i, 7, 3, 500);
    SetRandomSeed(1);
    PlanHomeMeetingFields(0, 0);
    EXPECT_EQ(PlannedFor(code), 0u);
}

// ---- Big races ------------------------------------------------------------------------------------------------

TEST_F(Planners, TheBigRaceLeader) {
    Today(6, 1);
    Race away = Open();
    away.grade = 10;
    away.venue = 1;
    const uint16_t code = AddRace(80, SpecialRaceCodes[3], away);
    const uint32_t slot = PlayerHorse(1, 4);
    SetHorseSpeed(1, 90);
    for (uint32_t h : {2u, 3u}) {
        Racer(h, 4);
        SetHorseOwner(h, 3);
    }
    SetHorseSpeed(2, 70);
    SetHorseSpeed(3, 80);
    for (uint32_t h : {1u, 2u, 3u}) SetHorseStrength(h, 60);

    // The player's horse already has the race in its plan: the best computer horse gets it, and
    // the secretary tells of it.
    InsertPlannedRace(slot, Aged(code, 4));
    uint16_t ids[] = {2, 1, 3};
    PlanBigRaceLeaderOf(3, ids, 3);
    EXPECT_EQ(Slot(GetHorseNextRace(3)), Slot(code));
    EXPECT_EQ(GetHorseNextRace(2), kNone);
    EXPECT_EQ(script_.Transcript(), "open secretary 0\nsay 9069\nsay 9070\nclose\n");

    // Under automatic advance an owner setting 13 of 2 always plans the player's best candidate.
    script_.Forget();
    SetHorseNextRace(3, kNone, 0);
    Racer(4, 4);
    SetHorseStrength(4, 60);
    SetHorseOwner(4, kPlayerOwner);
    const uint32_t slot4 = AllocHorseExtraSlot(4);
    SetAutoAdvanceWeeks(10);
    SetOwnerSetting13(kPlayerOwner, 2);
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        SetRandomSeed(seed);
        uint16_t again[] = {3, 4};
        while (FindPlannedRace(slot, Aged(code, 4)) < 10) AdvanceRacePlan(slot, 1);
        while (FindPlannedRace(slot4, Aged(code, 4)) < 10) AdvanceRacePlan(slot4, 1);
        PlanBigRaceLeaderOf(3, again, 2);
        EXPECT_LT(FindPlannedRace(slot4, Aged(code, 4)), 10u) << seed;
    }
    EXPECT_EQ(script_.Transcript(), "");
}

TEST_F(Planners, TheRivalPassKeepsToItsMaximum) {
    // 0x4E60 (period 4, week 3): at most 6 rivals, less those already planned for its slot.
    Today(4, 1);
    Race r = Open();
    r.grade = 10;
    const uint16_t code = AddRace(81, 0x4E60, r);
    for (uint32_t i = 0; i < 5; ++i) {
        Racer(3000 + i, 4);
        SetHorseNextRace(3000 + i, Aged(code, 4), 1);
    }
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SetRandomSeed(seed);
        PlanBigRaceRivals();
        EXPECT_LE(PlannedFor(code, 2900, 4500) + PlannedFor(code, 8100, 9400), 6u) << seed;
    }
}

// ---- Travel -------------------------------------------------------------------------------------------------------

TEST_F(Planners, AHorseTravelsToItsRacesAbroadAndHome) {
    SetAutoAdvanceWeeks(50);
    Race away = Open();
    away.venue = 1;
    const uint16_t first = AddRace(90, MakeRaceCode(6, 0, 2, 3, 2, 2), away);    // week 24
    const uint16_t second = AddRace(91, MakeRaceCode(6, 2, 2, 3, 2, 2), away);   // week 26
    PlayerHorse(1);
    SetHorseNextRace(1, Aged(first, 4), 1);
    SetMonthExpense6(0);
    struct Step {
        uint32_t weekOfYear;
        uint16_t next;   // the next race at that week
        uint32_t place, state, counter, expense;
    };
    const Step steps[] = {
        {20, first, 0, 0, 0, 0},       {21, first, 2, 1, 3, 1000},    {22, first, 2, 1, 2, 1000},
        {23, first, 2, 1, 1, 1000},    {24, first, 2, 0, 0, 1000},    {25, second, 2, 0, 0, 1000},
        {26, second, 2, 0, 0, 1000},   {27, kNone, 0, 2, 3, 2000},    {28, kNone, 0, 2, 2, 2000},
        {29, kNone, 0, 2, 1, 2000},    {30, kNone, 0, 0, 0, 2000},
    };
    for (const Step& s : steps) {
        Today(s.weekOfYear / 4, s.weekOfYear % 4);
        SetHorseNextRace(1, s.next == kNone ? kNone : Aged(s.next, 4), 1);
        UpdateRaceTravel();
        EXPECT_EQ(GetHorsePlace(1), s.place) << "week " << s.weekOfYear;
        EXPECT_EQ(GetHorseStateCode4(1), s.state) << "week " << s.weekOfYear;
        if (s.state != 0) {
            EXPECT_EQ(GetHorseRestCounter(1), s.counter) << "week " << s.weekOfYear;
        }
        EXPECT_EQ(GetMonthExpense6(), s.expense) << "week " << s.weekOfYear;
    }
    EXPECT_EQ(script_.Transcript(), "");
}

TEST_F(Planners, TheSecretaryTellsOfDeparturesAndReturns) {
    Race away = Open();
    away.venue = 1;
    const uint16_t designated = AddRace(92, 0x7438, away);   // week 29
    const uint16_t other = AddRace(93, MakeRaceCode(6, 0, 2, 3, 2, 2), away);
    PlayerHorse(1);
    SetHorseNextRace(1, Aged(designated, 4), 1);
    PlayerHorse(2);
    SetHorsePlace(2, 2);
    SetHorseLastRace(2, Aged(other, 4));   // week 24, two weeks back at week 26
    Today(6, 2);
    UpdateRaceTravel();
    // The departure's talk closes with its picture; the returns share one talk to the step's end.
    EXPECT_EQ(script_.Transcript(), "open secretary 0\nsay 9077\nclose\nopen secretary 0\nsay 9082\nclose\n");
    EXPECT_EQ(GetHorsePlace(1), 2u);
    EXPECT_EQ(GetHorsePlace(2), 0u);
    EXPECT_EQ(GetMonthExpense6(), 2000u);
}

// ---- The player's runners -------------------------------------------------------------------------------------------

TEST_F(Planners, FiveRunnersInOneRaceAreTooMany) {
    SetAutoAdvanceWeeks(50);
    const uint16_t code = AddRace(65, MakeRaceCode(5, 1, 0, 0, 3, 2));
    const uint16_t later = AddRace(66, MakeRaceCode(7, 0, 0, 0, 3, 2));
    const uint16_t other = AddRace(67, MakeRaceCode(5, 1, 1, 0, 3, 2));
    struct Case {
        uint16_t code;
        uint32_t first, count;
    };
    for (const Case& k : {Case{code, 1, 4}, Case{other, 11, 5}}) {
        for (uint32_t i = 0; i < k.count; ++i) {
            const uint32_t h = k.first + i;
            const uint32_t slot = PlayerHorse(h);
            SetHorseTurfPlacings(h, 0, i);   // the first horse has the fewest starts
            SetHorseNextRace(h, Aged(k.code, 4), 1);
            SetPlannedRace(slot, 1, Aged(later, 4));
        }
    }
    CheckPlayerRunnersNextWeek();
    EXPECT_EQ(PlannedFor(code, 1, 10), 4u);
    EXPECT_EQ(PlannedFor(other, 11, 20), 4u);
    EXPECT_EQ(Slot(GetHorseNextRace(15)), Slot(later));
    EXPECT_EQ(script_.Transcript(), "");
}

TEST_F(Planners, WithoutAutomaticAdvanceThePlayerIsAsked) {
    const uint16_t code = AddRace(65, MakeRaceCode(5, 1, 0, 0, 3, 2));
    for (uint32_t i = 0; i < 5; ++i) {
        PlayerHorse(1 + i);
        SetHorseNextRace(1 + i, Aged(code, 4), 1);
    }
    // The list closed, then yes to running nobody.
    script_.picks = {{.close = true}};
    script_.answers = {true};
    CheckPlayerRunnersNextWeek();
    EXPECT_EQ(script_.Transcript(), "say 9071\npick racehorse 5 → closed\nask 9072 → yes\n");
    EXPECT_EQ(PlannedFor(code, 1, 10), 0u);
}

// Runners whose planned jockeys cannot ride: a horse whose change the player declines leaves the
// list; one whose jockey list he leaves without a choice stays, and the list opens again until he
// closes it. The list offers the home jockey but not the visitor whose weeks the race is outside.
TEST_F(Planners, TheJockeyChangeListLetsADeclinedHorseGoAndKeepsOneWithoutANewJockey) {
    const uint16_t code = AddRace(65, MakeRaceCode(5, 1, 0, 0, 3, 2));
    MakeJockey(12);
    MakeJockey(310, 3);
    SetJockeyVisiting(310, 1);
    ASSERT_EQ(IsJockeyVisitWeekOfRace(310, code), 0);
    for (uint32_t h : {1u, 2u}) {
        const uint32_t slot = PlayerHorse(h);
        SetHorseNextRace(h, Aged(code, 4), 1);
        SetPlannedJockey(slot, 399);
    }
    script_.picks = {{.marks = {0}}, {.marks = {0}}};
    script_.answers = {false, true};
    CheckPlayerRunnersNextWeek();
    EXPECT_EQ(script_.Transcript(),
              "say 9074\n"
              "pick racehorse 2 → 1\n"
              "open trainer 0\n"
              "ask 9030 → no\n"
              "close\n"
              "pick racehorse 1 → 1\n"
              "open trainer 0\n"
              "ask 9030 → yes\n"
              "say 9032\n"
              "close\n"
              "pick jockey 1 → closed\n"
              "pick racehorse 1 again → closed\n");
}

// Weighing a list from the highest bound down picks the horses that weighing every candidate
// does: equal scores go by list place, so a candidate whose bound only equals the last chosen
// score is still weighed and may take its place.
TEST_F(Planners, TheBoundOrderPicksAsWeighingEveryCandidate) {
    const uint16_t code = AddRace(60, Code(22, 0, 9));
    SetPlanningRace(code, 60);
    LightHorses(8);
    // By horse 4500 on: the scores and bounds at or above them.
    static constexpr uint32_t kScores[8] = {5, 0, 7, 5, 9, 5, 3, 7};
    static constexpr uint32_t kBounds[8] = {5, 99, 7, 9, 9, 5, 50, 7};
    const PlanScorer scorer = [](uint32_t h) { return kScores[h - 4500]; };
    const PlanScoreBound bound = [](uint32_t h) { return kBounds[h - 4500]; };
    // The fives stand at places 0 (bound 5), 1 (bound 9) and 3 (bound 5); place 4 is empty.
    const uint16_t ids[9] = {4505, 4503, 4501, 4500, static_cast<uint16_t>(kRacehorseCount), 4502, 4504, 4506, 4507};
    const auto planned = [&] {
        std::string s;
        for (uint32_t h = 4500; h < 4508; ++h) s += GetHorseNextRace(h) != kNone ? '1' : '0';
        return s;
    };
    PlanBoundOrder order(9, ids, bound);
    for (uint32_t wanted = 1; wanted <= 9; ++wanted) {
        SCOPED_TRACE(wanted);
        const uint32_t all = PlanBestScoredHorses(9, ids, scorer, wanted);
        const std::string byAll = planned();
        ClearPlans();
        EXPECT_EQ(PlanBestScoredHorses(9, ids, scorer, wanted, &order), all);
        EXPECT_EQ(planned(), byAll);
        ClearPlans();
    }
    // Four wanted: the nine, both sevens and the five of the first place.
    PlanBestScoredHorses(9, ids, scorer, 4, &order);
    EXPECT_EQ(planned(), "00101101");
}

// A long list is put in bound order a part at a time, as far as its races weigh it; a race that
// wants many weighs past the first parts, and the picks still match weighing every candidate.
TEST_F(Planners, ALongListPicksTheSameAtEveryDepth) {
    const uint16_t code = AddRace(60, Code(22, 0, 9));
    SetPlanningRace(code, 60);
    constexpr uint32_t kHorses = 700;
    LightHorses(kHorses);
    // Scores with many ties, every seventh horse rejected; bounds up to two above the score.
    const PlanScorer scorer = [](uint32_t h) { return h % 7 == 0 ? 0u : 1 + (h * 37) % 53; };
    const PlanScoreBound bound = [](uint32_t h) { return 1 + (h * 37) % 53 + h % 3; };
    std::vector<uint16_t> ids;
    for (uint32_t i = 0; i < kHorses; ++i) ids.push_back(static_cast<uint16_t>(4500 + (i * 263) % kHorses));
    const auto planned = [&] {
        std::vector<uint32_t> v;
        for (uint32_t h = kRacehorseLightFirst; h < kRacehorseLightFirst + kHorses; ++h) {
            if (GetHorseNextRace(h) != kNone) v.push_back(h);
        }
        return v;
    };
    PlanBoundOrder order(kHorses, ids.data(), bound);
    for (uint32_t wanted : {1u, 40u, 300u, 650u}) {
        SCOPED_TRACE(wanted);
        const uint32_t all = PlanBestScoredHorses(kHorses, ids.data(), scorer, wanted);
        const std::vector<uint32_t> byAll = planned();
        ClearPlans();
        EXPECT_EQ(PlanBestScoredHorses(kHorses, ids.data(), scorer, wanted, &order), all);
        EXPECT_EQ(planned(), byAll);
        ClearPlans();
    }
}

TEST_F(Planners, WithoutItsArraysARaceGetsNobodyAndNothingIsKept) {
    const uint16_t code = AddRace(60, Code(22, 0, 9));
    SetPlanningRace(code, 60);
    LightHorses(10);
    uint16_t ids[10];
    for (uint16_t i = 0; i < 10; ++i) ids[i] = static_cast<uint16_t>(4500 + i);
    void* probe = g_WorkHeap.Alloc(20);
    g_WorkHeap.Free(probe);
    void* filler = g_ListHeap.Alloc(kListHeapBytes - 64);
    ASSERT_NE(filler, nullptr);
    EXPECT_EQ(PlanBestScoredHorses(10, ids, ScoreForHomeMainRace, 5), 0u);
    EXPECT_EQ(PlannedFor(code), 0u);
    g_ListHeap.Free(filler);
    void* again = g_WorkHeap.Alloc(20);
    EXPECT_EQ(again, probe);   // the id array taken before the failure was given back
    g_WorkHeap.Free(again);
    EXPECT_EQ(PlanBestScoredHorses(10, ids, ScoreForHomeMainRace, 5), 5u);
}

}  // namespace
