// The weekly events of slots 64-95 over the generated world: when each condition holds and the test
// that stops it, the scenes of the actions read through the scripted dialogue's scene lines with
// what they change, the yearly offer's variants, the series bonus, the facility report, the sale
// pool's lists, a year of weekly runs under automatic advance and two scenes on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "database/rules/big_races.h"
#include "database/entities/broodmare.h"
#include "database/rules/chronicle_census.h"
#include "database/storage/calendar.h"
#include "database/storage/chronicle.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/other_persons.h"
#include "database/entities/owner.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/stallion.h"
#include "database/storage/static_objects.h"
#include "database/entities/young_horse.h"
#include "events/event_hooks.h"
#include "events/event_manager.h"
#include "events/weekly_events.h"
#include "gamekit/talk_speakers.h"
#include "tests/events/weekly_events_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/screen_ground.h"
#include "tests/support/scripted_player.h"
#include "tests/support/scripted_random.h"

namespace {

using weekly_test::WeeklyAt;

// Conditions of the categories whose events are not in this library, so that their happened bits
// can be set.
int LateStandInCondition() { return 0; }

// Counts the calls of the refreshStatusPanel hook that SetUp installs. It sits at namespace scope
// because the hook's lambda captures nothing, and SetUp sets it back to 0 so that a test sees just
// its own repaints.
int g_LateStatusRepaints = 0;

// Builds on the shared weekly fixture and adds what the late slots need: filled tables for two
// foreign event categories, no leftover notes on young horses and a repaint counter. In these
// tests ranch 41 is the player's home and ranch 40 a place away from it.
class LateWeeklyTest : public weekly_test::WeeklyEventsTest {
protected:
    // The base fixture comes first, since the tables, the notes and the hook are laid over the
    // world it has set up. The tables are in place before EventManager::Init runs.
    void SetUp() override {
        WeeklyEventsTest::SetUp();
        standIns_.assign(200, LateStandInCondition);
        SetEventTables(kEventAfterRace, standIns_.data(), standIns_.data());
        SetEventTables(kEventRanchVisit, standIns_.data(), standIns_.data());
        EventManager::Init();
        // Later tests pick their yearling from the young horses with a note, so a note left over
        // from the world could win the pick or add a candidate.
        for (uint32_t slot = 0; slot < kYoungNoteCount; ++slot) ClearYoungNote(slot);
        g_LateStatusRepaints = 0;
        g_EventHooks.refreshStatusPanel = [] { ++g_LateStatusRepaints; };
    }
    // Takes the additions down before the base fixture goes. The tables must let go of standIns_
    // here, because the vector dies with the fixture object and the tables would keep a dangling
    // pointer.
    void TearDown() override {
        g_EventHooks.refreshStatusPanel = nullptr;
        SetEventTables(kEventAfterRace, nullptr, nullptr);
        SetEventTables(kEventRanchVisit, nullptr, nullptr);
        WeeklyEventsTest::TearDown();
    }

    // A noted yearling of speed 100 that none of the nine offers fits yet.
    static uint32_t PlainYearling() {
        // Starts with the traits of the nine offers switched off, so that a test turns on exactly
        // the offer it wants. Callers then change one or two fields, for example person 2 at 60
        // and ranch 41 for the condition of slot 84.
        const uint32_t y = NotedYoung(1);
        // Slot 84 passes with a chance of the speed in 100. At 100 every draw from 0 to 99 passes,
        // so tests without scripted draws do not depend on luck.
        SetYoungHorseSpeed(y, 100);
        SetYoungHorseRanch(y, 40);
        SetYoungHorseFaceMark(y, 0);
        for (uint32_t leg = 0; leg < 4; ++leg) SetYoungHorseLegMark(y, leg, 0);
        SetYoungHorseHealth2(y, 1);
        SetYoungHorseRunnerCodeA(y, 0);
        SetYoungHorseValueCode(y, 50);
        // Offers also hang on the affinity of the six special persons and on the rating of owners
        // 23, 13 and 7. Zero keeps both groups out until a test raises one.
        for (uint32_t p = 0; p < 6; ++p) SetSpecialPersonAffinity(p, 0);
        for (uint32_t o : {23u, 13u, 7u}) SetOwnerRating(o, 0);
        return y;
    }
    // A grade-one winner of the player resting at his ranch.
    static uint32_t RestingChampion(uint32_t speed, uint32_t weeks, uint32_t skip = 0) {
        // The rest weeks are a parameter because the events of slots 80 and 81 look at them: 3
        // weeks let slot 80 hold, while 1 week stops it and suits slot 81.
        const uint32_t h = TakeHorse(skip);
        SetHorseGradeWinLevel2(h, 3);
        SetHorseRestReason(h, 1);
        SetHorseRestWeeks(h, weeks);
        SetHorseSpeed(h, speed);
        return h;
    }

    std::vector<EventFunction> standIns_;
};

// ---- Conditions ------------------------------------------------------------------------------------------

TEST_F(LateWeeklyTest, EachConditionHoldsAndItsFirstTestStopsIt) {
    const uint32_t foal = HomeYoung(0);
    const uint32_t champion = RestingChampion(80, 3);
    const uint32_t group = TakeHorse();
    const uint32_t yearling = PlainYearling();
    // Makes one offer hold for slot 84. The last row of that slot lowers the same affinity to 49,
    // which is enough to stop it.
    SetSpecialPersonAffinity(2, 60);
    SetYoungHorseRanch(yearling, 41);
    // kStallionNone is both the end of the slot range and the mark for nothing found. The search
    // stops at the first stallion that is present and not retired, and the assertion below catches
    // a world without one.
    uint32_t stallion = kStallionNone;
    for (uint32_t s = 0; s < kStallionNone && stallion == kStallionNone; ++s)
        if (!IsStallionSlotFree(s) && !IsStallionRetired(s)) stallion = s;
    ASSERT_LT(stallion, kStallionNone);

    // A row first makes the condition hold and then undoes a single requirement, which shows that
    // this requirement alone stops the event.
    struct Case {
        uint32_t slot;
        std::function<void()> hold;
        std::function<void()> stop;
    };
    // The rows share one world and are not reset in between, so their order matters. The second
    // row of slot 73 sets just the week, for example, because the first has already marked slot 72
    // as happened. A new row must not spoil what a later one relies on.
    const std::vector<Case> cases = {
        {64,
         [&] {
             // The group list is filled by hand with one horse whose owner 42 has a family name
             // and which won last week. The stop step empties the name and leaves the horse, its
             // owner and the win in place.
             SetOwnerFamilyName(42, "森");
             EventManager::groupHorses[2][0] = static_cast<uint16_t>(group);
             EventManager::groupCount[2] = 1;
             SetHorseOwner(group, 42);
             WinLastWeek(group, false);
         },
         [] { SetOwnerFamilyName(42, ""); }},
        {70, [] { WeeklyAt(1, 6, 2); }, [] { SetYearCounter(0); }},
        {71, [] { WeeklyAt(1, 11, 0); }, [] { SetYearCounter(0); }},
        {72, [] { WeeklyAt(0, 7, 1); }, [] { WeeklyAt(0, 7, 2); }},
        {73, [] { WeeklyAt(1, 4, 3); SetWeekly(72, 1); }, [] { WeeklyAt(1, 4, 2); }},
        {73, [] { WeeklyAt(1, 4, 3); }, [foal] { SetYoungHorseRanch(foal, 40); }},
        {74, [foal] { WeeklyAt(1, 7, 1); SetYoungHorseRanch(foal, 41); SetWeekly(73, 1); }, [] { WeeklyAt(1, 7, 0); }},
        {75,
         [] {
             // Needs the earlier ranch visit as well as stages 3 and 2 of facilities A and C. The
             // next row keeps these settings and lowers C to 1, which stops the event in the right
             // week.
             WeeklyAt(1, 4, 3);
             EventManager::SetHappened(kEventRanchVisit, 3, 1);
             SetRanchFacilityA(41, 3);
             SetRanchFacilityC(41, 2);
         },
         [] { WeeklyAt(1, 4, 2); }},
        {75, [] { WeeklyAt(1, 4, 3); }, [] { SetRanchFacilityC(41, 1); }},
        {76, [] { WeeklyAt(1, 0, 3); EventManager::SetHappened(kEventRanchVisit, 4, 1); SetRanchFacilityJ(41, 1); },
         [] { WeeklyAt(1, 0, 2); }},
        {77, [] { WeeklyAt(1, 0, 2); SetOwnerRankHistory(56, 0, 12); }, [] { WeeklyAt(1, 0, 3); }},
        {77, [] { WeeklyAt(1, 0, 2); }, [] { SetOwnerRankHistory(56, 0, 30); }},
        {78, [] { WeeklyAt(1, 7, 3); SetWeekly(77, 1); }, [] { WeeklyAt(1, 7, 2); }},
        {79, [] { WeeklyAt(1, 0, 2); EventManager::SetHappened(kEventAfterRace, 6, 1); }, [] { WeeklyAt(1, 0, 1); }},
        {80, [] { WeeklyAt(1, 6, 1); EventManager::SetHappened(kEventAfterRace, 7, 1); }, [] { WeeklyAt(1, 6, 2); }},
        {80, [] { WeeklyAt(1, 6, 1); }, [champion] { SetHorseRestWeeks(champion, 1); }},
        {81, [] { WeeklyAt(1, 6, 2); SetWeekly(80, 1); }, [] { WeeklyAt(1, 6, 1); }},
        {82, [] { WeeklyAt(1, 2, 3); EventManager::SetHappened(kEventRanchVisit, 6, 1); SetRanchFacilityI(41, 1); },
         [] { WeeklyAt(1, 2, 2); }},
        {83, [] { WeeklyAt(1, 1, 2); SetWeekly(82, 1); SetRanchFacilityI(41, 2); }, [] { WeeklyAt(1, 1, 3); }},
        {83, [] { WeeklyAt(1, 1, 2); }, [] { SetRanchFacilityI(41, 1); }},
        {84, [] { WeeklyAt(1, 5, 2); }, [] { WeeklyAt(1, 5, 1); }},
        {84, [] { WeeklyAt(1, 8, 2); }, [] { SetSpecialPersonAffinity(2, 49); }},
        {85, [] { WeeklyAt(1, 11, 3); }, [] { WeeklyAt(1, 11, 2); }},
        {87, [] { SetFacilityWorkFlag(1); }, [] { SetFacilityWorkFlag(0); }},
        {88, [] { EventManager::SetHappened(kEventStoryFlags, 17, 1); SetPlayerFunds(100000); },
         [] { EventManager::SetHappened(kEventStoryFlags, 17, 0); }},
        {88, [] { EventManager::SetHappened(kEventStoryFlags, 17, 1); }, [] { SetPlayerFunds(99999); }},
        {89, [] { SetWeekly(88, 1); SetPlayerFunds(500000); }, [] { SetWeekly(88, 0); }},
        {95,
         [stallion] {
             // Gives the stallion all the traits the show asks for at once. The following row
             // takes away one big win, from 3 to 2, and that is enough to stop it.
             WeeklyAt(1, 3, 2);
             SetRanchFacilityH(41, 1);
             SetStallionRanch(stallion, 41);
             SetStallionStudYears(stallion, 0);
             SetStallionCountry(stallion, 0);
             SetStallionBigWins(stallion, 3);
             SetStallionPopularity(stallion, 30);
         },
         [] { WeeklyAt(1, 3, 1); }},
        {95, [] { WeeklyAt(1, 3, 2); }, [stallion] { SetStallionBigWins(stallion, 2); }},
    };
    // Topics are cleared before each row, because a topic already used in the week can stop a
    // condition whatever the row has set.
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        EventManager::ClearTopics();
        c.hold();
        EXPECT_EQ(kWeeklyEventConditions[c.slot](), 1);
        c.stop();
        EXPECT_EQ(kWeeklyEventConditions[c.slot](), 0);
    }
    // The subjects the conditions hand on.
    WeeklyAt(1, 6, 2);
    // Slot 81 wants the champion in his last week of rest. The happened bit of slot 80 still
    // stands from the table, so only the date and the rest weeks are set here.
    SetHorseRestWeeks(champion, 1);
    ASSERT_EQ(WeeklyEventCond081(), 1);
    EXPECT_EQ(EventManager::slot[0], champion);
    // The last row of the table left the stallion with 2 big wins, so the third has to come back
    // before slot 95 can hold again.
    SetStallionBigWins(stallion, 3);
    WeeklyAt(1, 3, 2);
    ASSERT_EQ(WeeklyEventCond095(), 1);
    EXPECT_EQ(EventManager::slot[3], stallion);
}

// Slots 90 to 93 hold on a draw of 0 and fail on a draw of 1. Each row tries a lucky draw, an
// unlucky draw and a lucky draw with topic 10 already used, and the last two must give 0 in any
// month.
TEST_F(LateWeeklyTest, TheChanceEventsDrawTheirChanceFirstEveryWeek) {
    HomeYoung(1);
    HomeYoung(1);
    const uint32_t c = HomeYoung(0);
    // The expected value is the answer to a lucky draw with the topic still free. An expected 0
    // therefore means that the month alone stops the event.
    struct Case {
        uint32_t slot;
        uint32_t month;
        int expected;
    };
    // The chance is drawn even where the month or topic stops the event.
    for (const Case& k : {Case{90, 9, 1}, Case{90, 8, 0}, Case{91, 6, 1}, Case{91, 9, 0}, Case{92, 0, 1},
                          Case{93, 10, 1}, Case{93, 5, 0}}) {
        SCOPED_TRACE("slot " + std::to_string(k.slot) + " month " + std::to_string(k.month));
        WeeklyAt(1, k.month, 0);
        EventManager::ClearTopics();
        {
            // Each script lives in a block of its own, so the lucky one is gone before the unlucky
            // one takes over.
            test_support::ScriptedRandom lucky({0});
            EXPECT_EQ(kWeeklyEventConditions[k.slot](), k.expected);
        }
        {
            test_support::ScriptedRandom unlucky({1});
            EXPECT_EQ(kWeeklyEventConditions[k.slot](), 0);
        }
        // With topic 10 taken even a draw of 0 no longer helps. This keeps a second event of the
        // same topic out of the week.
        EventManager::MarkTopicUsed(10);
        test_support::ScriptedRandom lucky({0});
        EXPECT_EQ(kWeeklyEventConditions[k.slot](), 0);
    }
    // Three young horses at the ranch are needed for the yearling's change.
    uint16_t kept[2401];
    // Confirms the starting count of three, so that the 0 expected below comes from the horse
    // moved away and not from a world that had too few from the start.
    ASSERT_EQ(FindYoungHorsesOfRanchNoFilter(0, kept, 41), 3u);
    // Leaves two young horses at ranch 41, one short of the three needed.
    SetYoungHorseKeptRanch(c, 40);
    WeeklyAt(1, 10, 0);
    // The loop above ended with topic 10 marked as used. Without this the condition would fail for
    // the topic and the count of horses would go untested.
    EventManager::ClearTopics();
    test_support::ScriptedRandom lucky({0});
    EXPECT_EQ(WeeklyEventCond093(), 0);
}

// ---- Actions --------------------------------------------------------------------------------------------

TEST_F(LateWeeklyTest, ActionScenesResultsAndWhatTheyChange) {
    // The visits below are read with secretary 1 in place, while the offer and facility tests set
    // secretary 0.
    SetPlayerSecretary(1);
    const uint32_t foal = HomeYoung(0);
    const uint32_t champion = RestingChampion(80, 3);
    // In the scene text a line is the speaker and the message number, and a question also carries
    // the answer given. The setup and after steps may be null when a row needs no preparation or
    // has nothing more to check.
    struct Case {
        uint32_t slot;
        std::function<void()> setup;
        std::vector<bool> answers;
        std::string scene;
        int result;
        std::function<void()> after;
    };
    // The affinities checked are running totals, not gains, so rows cannot be moved or dropped
    // freely. Person 0 is at 10 after slot 79, at 20 after slot 80 and at 40 after slot 81, which
    // makes the last visit worth 20.
    const std::vector<Case> cases = {
        {72, nullptr, {}, "special 2: 45117\nS: 45118\nspecial 2: 45119\nspecial 2: 45120\nS: 45121\n", 1,
         [] { EXPECT_EQ(GetSpecialPersonAffinity(2), 10u); }},
        {73, nullptr, {}, "special 2: 45122\nspecial 2: 45123\nspecial 2: 45124\nS: 45125\n", 1,
         [] { EXPECT_EQ(GetSpecialPersonAffinity(2), 20u); }},
        {74, [foal] { EventManager::slot[5] = static_cast<uint16_t>(foal); }, {},
         "special 2: 45126\nspecial 2: 45127\nspecial 5: 45128\nspecial 2: 45129\nspecial 5: 45130\nspecial 2: 45131\n"
         "S: 45132\n",
         1, [] { EXPECT_EQ(GetSpecialPersonAffinity(5), 5u); }},
        {75, nullptr, {}, "special 2: 45137\nspecial 5: 45138\nspecial 5: 45139\nspecial 2: 45140\nspecial 5: 45141\nS: 45142\n",
         1, [] { EXPECT_EQ(GetSpecialPersonAffinity(5), 15u); }},
        {76, nullptr, {}, "special 4: 45167\nS: 45168\nspecial 4: 45169\nS: 45170\nspecial 4: 45171\nS: 45172\n", 1,
         [] { EXPECT_EQ(GetSpecialPersonAffinity(4), 10u); }},
        {77, nullptr, {}, "special 1: 45173\nS: 45174\nspecial 1: 45175\nS: 45176\nspecial 1: 45177\nS: 45178\n", 1,
         nullptr},
        {78, nullptr, {}, "S: 45179\nspecial 1: 45180\nS: 45181\nspecial 1: 45182\nspecial 1: 45183\nS: 45184\n", 1,
         [] { EXPECT_EQ(GetSpecialPersonAffinity(1), 20u); }},
        {79, nullptr, {},
         "special 1: 45190\nS: 45191\nspecial 1: 45192\nspecial 1: 45193\nS: 45194\nspecial 0: 45195\nS: 45196\n"
         "special 1: 45197\nspecial 0: 45198\nspecial 1: 45199\nS: 45200\n",
         1,
         [] {
             EXPECT_EQ(GetSpecialPersonAffinity(1), 40u);
             EXPECT_EQ(GetSpecialPersonAffinity(0), 10u);
         }},
        {80, [champion] { EventManager::slot[0] = static_cast<uint16_t>(champion); }, {},
         "S: 45207\nS: 45208\nS: 45209\nS: 45210\n", 1, [] { EXPECT_EQ(GetSpecialPersonAffinity(0), 20u); }},
        // Asked until the answer is yes.
        {81, nullptr, {false, false, true},
         "special 0: 45211\nspecial 0: 45212? → no\nS: 45213? → no\nS: 45213? → yes\nspecial 0: 45214\n"
         "special 0: 45215\nspecial 0: 45216\nspecial 0: 45217\nS: 45218\n",
         1, [] { EXPECT_EQ(GetSpecialPersonAffinity(0), 40u); }},
        {82, [] { SetRanchFacilityI(41, 2); }, {},
         "special 3: 45232\nS: 45233\nspecial 3: 45234\nspecial 3: 45235\nspecial 3: 45236\nspecial 3: 45237\nS: 45238\n",
         1, nullptr},
        {83, nullptr, {}, "special 3: 45239\nS: 45240\nspecial 3: 45241\nspecial 3: 45242\nspecial 3: 45243\nS: 45244\n",
         1, [] { EXPECT_EQ(GetSpecialPersonAffinity(3), 30u); }},
        {85, [] { EventManager::SetHappened(kEventWeekly, 84, 1); }, {}, "", 0,
         [] { EXPECT_FALSE(EventManager::IsHappened(kEventWeekly, 84)); }},
        {88, nullptr, {}, "uncle: 45292\nS: 45293\nuncle: 45294\nuncle: 45295\nS: 45296\n", 1, nullptr},
        {89, [] { SetPlayerFunds(120000); }, {},
         "uncle: 45297\nS: 45298\nuncle: 45299\nuncle: 45300\nS: 45301\nuncle: 45302\nuncle: 45303\nS: 45304\n", 1,
         [] { EXPECT_EQ(GetPlayerFunds(), 20000u); }},
    };
    // The totals expected in the table count from zero, so the affinities of the generated world
    // have to go first.
    for (uint32_t p = 0; p < 6; ++p) SetSpecialPersonAffinity(p, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        EventManager::ClearTopics();
        if (c.setup) c.setup();
        // Drops the lines and answers of the previous row, otherwise its scene would run into this
        // one.
        script_.Forget();
        script_.answers.assign(c.answers.begin(), c.answers.end());
        ScopedDialogue use(script_);
        EXPECT_EQ(kWeeklyEventActions[c.slot](), c.result);
        EXPECT_EQ(script_.Scene(), Expect(c.scene));
        // A leftover answer would mean that the action asked fewer questions than the row
        // foresees, even if the lines happened to match.
        EXPECT_TRUE(script_.AllAnswered());
        // These visits leave topic 10 free, unlike the actions of slots 90 to 95, which mark it
        // when they play their scene.
        EXPECT_FALSE(EventManager::IsTopicUsed(10));
        if (c.after) c.after();
    }
    // Under automatic advance every visit waits for a week the player sees.
    SetAutoAdvanceWeeks(3);
    script_.Forget();
    for (uint32_t slot = 72; slot <= 89; ++slot) {
        // These four are covered by their own tests. Slot 85 has no scene and takes back the
        // happened bit of slot 84, slot 86 still pays its bonus under automatic advance, and slot
        // 87 still takes down its work flag.
        if (slot == 84 || slot == 85 || slot == 86 || slot == 87) continue;
        EXPECT_EQ(kWeeklyEventActions[slot](), 0) << slot;
    }
    EXPECT_TRUE(script_.lines.empty()) << script_.Transcript();
    // The setting is global, so it is put back for whatever runs next.
    SetAutoAdvanceWeeks(0);
}

TEST_F(LateWeeklyTest, TheChanceEventsChangeTheirHorseAndMarkTheTopic) {
    const uint32_t manager = GetRanchPerson(41);
    // Starting from 0 makes the manager's gain of 5 readable as a plain value at the end of the
    // scene.
    SetRanchPersonExp1(manager, 0);
    const uint32_t sick = NotedYoung(0);
    SetYoungHorseHealth2(sick, 0);
    SetYoungHorseGuts2(sick, 0);
    SetYoungHorseFormCap(sick, 50);
    // Strength 3 is less than the scripted loss of 5, so the result must stop at 0 and not wrap
    // round in the unsigned field. Form has room: 50 less 4 gives 46.
    SetYoungHorseStrength(sick, 3);
    ScopedDialogue use(script_);
    {
        // The pick among one, then the two losses of form and strength.
        test_support::ScriptedRandom draws({0, 4, 5});
        // The action returns 0 although its scene was played. The sign that it did something is
        // the mark on topic 10, checked below.
        EXPECT_EQ(WeeklyEventAction090(), 0);
    }
    EXPECT_EQ(script_.Scene(), Expect("M: 36058\ninfo young-horse " + std::to_string(sick) + " → " + std::to_string(kInfoClosed) + "\nM: 36059\n"));
    EXPECT_EQ(GetYoungHorseGuts2(sick), 1u);
    EXPECT_EQ(GetYoungHorseFormCap(sick), 46u);
    EXPECT_EQ(GetYoungHorseStrength(sick), 0u);
    EXPECT_EQ(GetRanchPersonExp1(manager), 5u);
    EXPECT_TRUE(EventManager::IsTopicUsed(10));

    // No candidate: no scene, no topic.
    EventManager::ClearTopics();
    // The scene of slot 90 is still recorded and its topic was still marked, so both are cleared
    // to make the emptiness checks below mean something.
    script_.Forget();
    EXPECT_EQ(WeeklyEventAction091(), 0);
    EXPECT_EQ(WeeklyEventAction093(), 0);
    EXPECT_TRUE(script_.lines.empty());
    EXPECT_FALSE(EventManager::IsTopicUsed(10));

    // The yearling settles: guts 2 → 3, temper 0, second guts one up, form and strength + 5.
    const uint32_t wild = NotedYoung(1);
    // Brings the yearling into the state slot 93 looks for. Form starts at 98 and the second guts
    // at 3 to show the upper limits, while strength at 10 shows the full gain.
    SetYoungHorsePictureVariant1(wild, 0);
    SetYoungHorseSpeed(wild, 65);
    SetYoungHorseTemper1(wild, 1);
    SetYoungHorseTemper2(wild, 2);
    SetYoungHorseGuts1(wild, 2);
    SetYoungHorseGuts2(wild, 3);
    SetYoungHorseFormCap(wild, 98);
    SetYoungHorseStrength(wild, 10);
    {
        // A draw of 0 takes the first candidate.
        test_support::ScriptedRandom draws({0});
        EXPECT_EQ(WeeklyEventAction093(), 0);
    }
    EXPECT_EQ(GetYoungHorseGuts1(wild), 3u);
    EXPECT_EQ(GetYoungHorseTemper1(wild), 0u);
    // The second guts were already at 3 and stay there, so the step up does not go past that
    // value.
    EXPECT_EQ(GetYoungHorseGuts2(wild), 3u);
    // 98 and 5 would be 103, and the value stops at 100.
    EXPECT_EQ(GetYoungHorseFormCap(wild), 100u);
    EXPECT_EQ(GetYoungHorseStrength(wild), 15u);
    EXPECT_TRUE(EventManager::IsTopicUsed(10));
}

TEST_F(LateWeeklyTest, AShowStallionRisesToTheCapAndEarnsTheRanch) {
    uint32_t stallion = kStallionNone;
    for (uint32_t s = 0; s < kStallionNone && stallion == kStallionNone; ++s)
        if (!IsStallionSlotFree(s) && !IsStallionRetired(s)) stallion = s;
    // Popularity 95 lies close enough to the cap of 100 for the rise to run into it.
    SetStallionPopularity(stallion, 95);
    SetPlayerFunds(1000);
    // In play WeeklyEventCond095 leaves the stallion here. The action is called directly, so the
    // test has to hand it over.
    EventManager::slot[3] = static_cast<uint16_t>(stallion);
    ScopedDialogue use(script_);
    EXPECT_EQ(WeeklyEventAction095(), 0);
    EXPECT_EQ(script_.Scene(), Expect("M: 36075\ninfo stallion " + std::to_string(stallion) + " → " + std::to_string(kInfoClosed) + "\nM: 36076\n"));
    EXPECT_EQ(GetStallionPopularity(stallion), 100u);
    // The show earns 2000 on top of the 1000 set above, and the changed funds call for the one
    // repaint counted next.
    EXPECT_EQ(GetPlayerFunds(), 3000u);
    EXPECT_EQ(g_LateStatusRepaints, 1);
    EXPECT_TRUE(EventManager::IsTopicUsed(10));
}

TEST_F(LateWeeklyTest, AGradedWinnersSiblingAtTheRanchRaisesThePlayersName) {
    const uint32_t winner = TakeHorse();
    // The winner is given to owner 0, so the player's gain comes from the sibling at his ranch and
    // not from winning with a horse of his own.
    SetHorseOwner(winner, 0);
    SetHorseGradeWinLevel2(winner, 2);
    const uint16_t code = WinLastWeek(winner, true);
    const uint32_t sibling = HomeYoung(1);
    // Sharing both sire and dam with the winner is what ties the young horse to last week's race.
    SetYoungHorseSire(sibling, GetHorseSire(winner));
    SetYoungHorseDam(sibling, GetHorseDam(winner));
    SetYoungHorseSex(sibling, 1);
    SetYoungHorsePopularity(sibling, 90);
    ASSERT_EQ(WeeklyEventCond094(), 1);
    EXPECT_EQ(EventManager::slot[0], winner);
    EXPECT_EQ(EventManager::slot[5], sibling);
    // Read before the action runs, because the check is on the gain of 100 and the world's
    // starting value is not fixed by this test.
    const uint32_t reputation = GetOwnerReputation(56);
    ScopedDialogue use(script_);
    EXPECT_EQ(WeeklyEventAction094(), 0);
    EXPECT_EQ(script_.Scene(), Expect("M: 36071\ninfo young-horse " + std::to_string(sibling) + " → " + std::to_string(kInfoClosed) + "\nM: 36073\n"));
    EXPECT_EQ(GetOwnerReputation(56), reputation + 100) << code;
    EXPECT_EQ(GetYoungHorsePopularity(sibling), 100u);
    EXPECT_TRUE(EventManager::IsTopicUsed(10));
}

// ---- The yearly offer -------------------------------------------------------------------------------------

TEST_F(LateWeeklyTest, TheOfferNeedsASeventySpeedYearlingAndDrawsAmongTheFirstSixVariants) {
    WeeklyAt(1, 5, 2);
    const uint32_t y = PlainYearling();
    // Person 4 at 50 and value code 20 already make an offer hold, so the speed of 69 is the one
    // thing in the way. The pick then gives 2401, its value for no horse.
    SetYoungHorseSpeed(y, 69);
    SetSpecialPersonAffinity(4, 50);
    SetYoungHorseValueCode(y, 20);
    EXPECT_EQ(PickBestNotedYearling(), 2401u);
    EXPECT_EQ(WeeklyEventCond084(), 0);

    // Speed 70 passes with a chance of 70 in 100.
    SetYoungHorseSpeed(y, 70);
    ASSERT_EQ(PickBestNotedYearling(), y);
    {
        // The draw must be below the speed: 70 is not below 70 and fails, while the 69 scripted
        // next passes.
        test_support::ScriptedRandom draw({70});
        EXPECT_EQ(WeeklyEventCond084(), 0);
    }
    test_support::ScriptedRandom draw({69});
    ASSERT_EQ(WeeklyEventCond084(), 1);
    EXPECT_EQ(EventManager::slot[5], y);
}

TEST_F(LateWeeklyTest, TheOfferRunsOneHoldingVariant) {
    const uint32_t y = PlainYearling();
    // The condition would normally leave the picked yearling here. Setting it by hand skips the
    // chance and the pick, so the rows test the choice of the variant alone.
    EventManager::slot[5] = static_cast<uint16_t>(y);
    SetPlayerSecretary(0);
    ScopedDialogue use(script_);
    // The bounds are the limits the action asked its draws for. They tell how many variants it was
    // choosing from, which the scene alone does not show.
    struct Case {
        const char* name;
        std::function<void()> setup;
        std::vector<uint16_t> draws;
        std::vector<uint16_t> bounds;
        std::string scene;
        int result;
    };
    const std::vector<Case> cases = {
        // Variants 2 and 5 hold: a draw of two picks the second.
        {"persons 4 and 3",
         [y] {
             // Both persons stand at 50, so two variants hold. The action asks for a draw below 2,
             // and the scripted 1 takes the second of them, spoken by person 3.
             SetSpecialPersonAffinity(4, 50);
             SetSpecialPersonAffinity(3, 50);
             SetYoungHorseValueCode(y, 20);
             SetYoungHorseHealth2(y, 0);
         },
         {1}, {2}, "S: 45270\nspecial 3: 45271\nspecial 3: 45272\nspecial 3: 45273\nS: 45274\n", 1},
        // A variant of the persons goes before the owners'.
        {"person 4 and owner 13",
         [y] {
             // Owner 13 is rated 20, as in the row after this one, where his offer runs. The bound
             // of 1 shows that he is not counted as long as a person's variant holds.
             SetSpecialPersonAffinity(4, 50);
             SetOwnerRating(13, 20);
             SetYoungHorseCoatColour(y, 6);
             SetYoungHorseSex(y, 1);
         },
         {0}, {1}, "S: 45255\nspecial 4: 45256\nspecial 4: 45257\nspecial 4: 45258\nS: 45259\n", 1},
        // Only an owner's variant: it runs without a draw.
        {"owner 13", [] { SetOwnerRating(13, 20); }, {}, {}, "S: 45280\nowner 13: 45281\nS: 45282\nowner 13: 45283\nowner 13: 45284\nS: 45285\n", 1},
        // Nothing holds any more: the event stays pending.
        {"none", nullptr, {}, {}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only affinities and ratings are reset between rows. The yearling keeps what earlier rows
        // gave it, such as the value code of 20 from the first row, so a new row must set each
        // trait it depends on.
        for (uint32_t p = 0; p < 6; ++p) SetSpecialPersonAffinity(p, 0);
        for (uint32_t o : {23u, 13u, 7u}) SetOwnerRating(o, 0);
        if (c.setup) c.setup();
        script_.Forget();
        test_support::ScriptedRandom draws(c.draws);
        EXPECT_EQ(WeeklyEventAction084(), c.result);
        EXPECT_EQ(script_.Scene(), Expect(c.scene));
        // An empty list proves that no draw was made at all, as in the row where just an owner's
        // offer holds.
        EXPECT_EQ(draws.Bounds(), c.bounds);
    }
}

// ---- The series bonus ----------------------------------------------------------------------------------

class SeriesBonusTest : public LateWeeklyTest {
protected:
    // Sets the calendar to the bonus week, empties the series results and gathers one horse of the
    // player and six of others. Funds of 1000 and an empty month income make the payments easy to
    // read off.
    void SetUp() override {
        LateWeeklyTest::SetUp();
        WeeklyAt(1, 11, 2);
        // Standings are built from these races, so any result left by the generated world would
        // add points that the tests do not count on.
        for (uint32_t i = 0; i < kSeriesRaceCount; ++i) ClearResult(GetSeriesRaceCode(i), 0);
        player_ = TakeHorse();
        uint16_t found[kRacehorseNone + 1];
        const uint32_t n = FindRacehorsesNoFilter(kFindDetailedHome, found);
        // Takes the first six horses found that are not the player's. The assertion after it
        // guards the fixed indices 0 to 4 used by the tests.
        for (uint32_t i = 0; i < n && others_.size() < 6; ++i)
            if (!IsPlayerHorse(found[i])) others_.push_back(found[i]);
        ASSERT_EQ(others_.size(), 6u);
        SetPlayerFunds(1000);
        ClearMonthIncome5();
        // The crowning writes a chronicle entry, so the chronicle needs its memory and an empty
        // start before a test runs. TearDown frees it ahead of the base fixture.
        AllocChronicle();
        ResetChronicle();
    }
    void TearDown() override {
        FreeChronicle();
        LateWeeklyTest::TearDown();
    }
    // The first series race with the runners in finishing order (10000: an empty place).
    static void SeriesResult(const std::vector<uint32_t>& runners) {
        const uint16_t code = GetSeriesRaceCode(0);
        SetResultFieldSize(code, 0, 8);
        // Writes all eight places, filling those beyond the given runners with 10000, so that no
        // runner of an earlier result stays in the race.
        for (uint32_t p = 0; p < 8; ++p) SetResultRunner(code, p, 0, p < runners.size() ? runners[p] : 10000);
    }
    uint32_t player_ = 0;
    std::vector<uint32_t> others_;
};

TEST_F(SeriesBonusTest, SecondOfSixIsPaidTheSecondBonus) {
    // A single race decides the standings here: six horses are placed and the player's comes
    // second.
    SeriesResult({others_[0], player_, others_[1], others_[2], others_[3], others_[4]});
    ASSERT_EQ(WeeklyEventCond086(), 1);
    EXPECT_EQ(EventManager::slot[0], player_);
    ScopedDialogue use(script_);
    std::string said;
    // The recorded scene holds only the speaker and the message number, so the spoken text is
    // caught here to check the place and the sum in it.
    script_.onTalk = [&](const test_support::TalkRecord& t) { said = t.text; };
    EXPECT_EQ(WeeklyEventAction086(), 0);
    EXPECT_EQ(script_.Scene(), Expect("S: 46008\n"));
    EXPECT_NE(said.find("第２位"), std::string::npos) << said;
    EXPECT_NE(said.find("３５００"), std::string::npos) << said;   // a talk line writes its figures full-width
    // The 1000 from SetUp and the second bonus of 3500. The same 3500 must show up in the month's
    // income.
    EXPECT_EQ(GetPlayerFunds(), 4500u);
    EXPECT_EQ(GetMonthIncome5(), 3500u);
    EXPECT_EQ(g_LateStatusRepaints, 1);
}

TEST_F(SeriesBonusTest, TheLeaderUnderAutomaticAdvanceIsCrownedWithoutAScene) {
    SeriesResult({player_, others_[0], others_[1], others_[2], others_[3], others_[4]});
    const uint32_t titles = GetTitleCount(4);
    // Counted before the action, this number is also the index of the entry the action adds,
    // because entries are numbered from 0.
    const uint32_t entries = CountChronicleEntries();
    SetAutoAdvanceWeeks(4);
    ScopedDialogue use(script_);
    EXPECT_EQ(WeeklyEventAction086(), 0);
    // Put back before the checks, since a failing assertion below leaves the test early and the
    // global setting would otherwise stay on.
    SetAutoAdvanceWeeks(0);
    EXPECT_TRUE(script_.lines.empty());
    // The bonus of the first place is 10000, paid on top of the 1000 even though no scene is
    // shown.
    EXPECT_EQ(GetPlayerFunds(), 11000u);
    EXPECT_EQ(GetMonthIncome5(), 10000u);
    EXPECT_EQ(GetTitleCount(4), titles + 1);
    ASSERT_EQ(CountChronicleEntries(), entries + 1);
    const std::string text = ChronicleEntry::GetText(GetChronicleEntry(entries));
    EXPECT_NE(text.find(GetHorseName(player_, 0)), std::string::npos) << text;
}

TEST_F(SeriesBonusTest, NoHorseOfThePlayerAmongFewStandingsPaysNothing) {
    // Three standing horses, none the player's: the bonus of place 4 is not his.
    SeriesResult({others_[0], others_[1], others_[2]});
    SetResultRunner(GetSeriesRaceCode(1), 0, 0, player_);   // not a series result of this season
    // Hands the action a horse of the player that has no place in the standings, so it must find
    // out by itself that nothing is due.
    EventManager::slot[0] = static_cast<uint16_t>(player_);
    ScopedDialogue use(script_);
    EXPECT_EQ(WeeklyEventAction086(), 0);
    EXPECT_EQ(script_.Scene(), Expect("S: 46009\n"));
    EXPECT_EQ(GetPlayerFunds(), 1000u);
    EXPECT_EQ(GetMonthIncome5(), 0u);
    // The funds did not change, so the status panel is not repainted either.
    EXPECT_EQ(g_LateStatusRepaints, 0);
}

// ---- The facility report -------------------------------------------------------------------------------

class FacilityReportTest : public LateWeeklyTest {
protected:
    // Puts every neighbouring farm at stage 0 and the player's ranch at a total of 6. No rival is
    // above the player until a test raises one, so a test decides alone who can appear in the
    // report.
    void SetUp() override {
        LateWeeklyTest::SetUp();
        SetPlayerSecretary(0);
        // The search writes into this buffer, so it is made large enough for all ranches first and
        // cut to the number found afterwards.
        neighbours_.resize(kRanchCount + 1);
        const uint32_t n = FindRanches(0xA0008000u, IsNeighbourFarm, neighbours_.data());
        ASSERT_GE(n, 3u);
        neighbours_.resize(n);
        for (uint32_t r : neighbours_) Stages(r, {0, 0, 0, 0});
        Stages(41, {3, 1, 1, 1});   // a total of 6
    }
    // Sets facilities A to D from the list and E to J to 0, so that a ranch's total is simply the
    // sum of the four numbers: 3, 1, 1 and 1 give 6. The list must hold four values, as they are
    // read without a check.
    static void Stages(uint32_t ranch, std::vector<uint32_t> abcd) {
        SetRanchFacilityA(ranch, abcd[0]);
        SetRanchFacilityB(ranch, abcd[1]);
        SetRanchFacilityC(ranch, abcd[2]);
        SetRanchFacilityD(ranch, abcd[3]);
        for (auto set : {SetRanchFacilityE, SetRanchFacilityF, SetRanchFacilityG, SetRanchFacilityH, SetRanchFacilityI,
                         SetRanchFacilityJ})
            set(ranch, 0);
    }
    // Describes a finished building job as the report reads it: the kind, the stage before and
    // after, and the site level before and after. The flag is what lets the condition of slot 87
    // hold.
    static void FinishedWork(uint32_t kind, uint32_t before, uint32_t after, uint32_t upBefore, uint32_t upAfter) {
        SetFacilityWorkKind(kind);
        SetFacilityWorkField2(before);
        SetFacilityWorkField3(after);
        SetFacilityWorkField4(upBefore);
        SetFacilityWorkField5(upAfter);
        SetFacilityWorkFlag(1);
    }
    // Builds the speaker name as the scene record writes it, so that the expected lines follow the
    // manager the world gave to that ranch.
    std::string ManagerOf(uint32_t ranch) const { return "ranch-person " + std::to_string(GetRanchPerson(ranch)); }
    std::vector<uint16_t> neighbours_;
};

TEST_F(FacilityReportTest, TheNearestRivalAboveTellsOfTheStageAhead) {
    // The player stands at 6, so the rivals at 7 are nearer than the one at 8. Of the two equal
    // ones the report takes c, the later in the list. It is ahead in facility C alone, 2 against
    // 1, so the draw of 0 leads to that field.
    const uint32_t a = neighbours_[0], b = neighbours_[1], c = neighbours_[2];
    Stages(a, {3, 2, 2, 1});   // 8
    Stages(b, {3, 2, 1, 1});   // 7
    Stages(c, {3, 1, 2, 1});   // 7, the slope one stage ahead
    FinishedWork(5, 0, 1, 0, 0);
    ScopedDialogue use(script_);
    std::vector<std::string> texts;
    script_.onTalk = [&](const test_support::TalkRecord& t) { texts.push_back(t.text); };
    {
        test_support::ScriptedRandom pick({0});
        EXPECT_EQ(WeeklyEventAction087(), 0);
    }
    const std::string m = ManagerOf(c);
    EXPECT_EQ(script_.Scene(), Expect("S: 49002\nS: 49003\n" + m + ": 49014\n" + m + ": 49016\nS: 49029\n"));
    // Stops the test before the fixed indices below could read past the end. The five texts stand
    // in the order of the five scene lines.
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_NE(texts[0].find("トラックコース"), std::string::npos) << texts[0];
    EXPECT_NE(texts[2].find("トラックコース"), std::string::npos) << texts[2];
    EXPECT_NE(texts[3].find("坂路施設"), std::string::npos) << texts[3];
    EXPECT_EQ(GetFacilityWorkFlag(), 0u);
    // After a report that was spoken the kind goes back to 0 together with the flag. Under
    // automatic advance it stays, as a later test shows.
    EXPECT_EQ(GetFacilityWorkKind(), 0u);
}

TEST_F(FacilityReportTest, WithoutMemoryForTheKeysTheRivalsKeepTheirListOrder) {
    const uint32_t a = neighbours_[0], b = neighbours_[1];
    Stages(a, {3, 1, 2, 1});   // 7, the nearer one
    Stages(b, {3, 2, 2, 1});   // 8, last in list order
    // The rival is recognised by his manager in the scene, so two ranches with the same manager
    // could not be told apart.
    ASSERT_NE(GetRanchPerson(a), GetRanchPerson(b));
    // With the work heap gone there is no memory for the sort keys, and the report has to go on
    // with the unsorted list.
    g_WorkHeap.Release();
    for (const auto& [memory, rival] : {std::pair{false, b}, std::pair{true, a}}) {
        SCOPED_TRACE(memory ? "sorted" : "unsorted");
        // Brings the heap back for the second pass, which must come last: the test then also ends
        // with a working heap.
        if (memory) { ASSERT_TRUE(g_WorkHeap.Init(kWorkHeapBytes)); }
        // The report clears the flag and the kind when it is told, so each pass needs the job set
        // up again.
        FinishedWork(5, 0, 1, 0, 0);
        script_.Forget();
        ScopedDialogue use(script_);
        // b is ahead in two fields, a in one.
        test_support::ScriptedRandom pick({0});
        EXPECT_EQ(WeeklyEventAction087(), 0);
        EXPECT_NE(script_.Scene().find(ManagerOf(rival) + ": 49014"), std::string::npos) << script_.Scene();
    }
}

TEST_F(FacilityReportTest, ARepaintAnOddKindAndAutomaticAdvance) {
    // A rival at 8 against the player's 6 is there to be compared with, so the short scenes below
    // come from the kind of work and not from a lack of rivals.
    Stages(neighbours_[0], {3, 2, 2, 1});
    ScopedDialogue use(script_);
    struct Case {
        const char* name;
        uint32_t kind, before, after, upBefore, upAfter;
        std::string scene;
    };
    // A kind outside 1-12 from a save reads as the pasture; a site upgrade tells 49013 and starts
    // no comparison.
    for (const Case& c : {Case{"repaint", 4, 1, 1, 0, 0, "S: 49001\n"}, Case{"pasture", 12, 1, 1, 0, 0, "S: 49000\n"},
                          Case{"odd kind", 200, 1, 1, 0, 0, "S: 49000\n"},
                          Case{"upgrade", 6, 1, 1, 0, 1, "S: 49002\nS: 49013\n"}}) {
        SCOPED_TRACE(c.name);
        script_.Forget();
        FinishedWork(c.kind, c.before, c.after, c.upBefore, c.upAfter);
        // The script is empty, since none of these reports has a rival to pick and so none should
        // need a draw.
        test_support::ScriptedRandom none;
        EXPECT_EQ(WeeklyEventAction087(), 0);
        EXPECT_EQ(script_.Scene(), Expect(c.scene));
        EXPECT_EQ(GetFacilityWorkFlag(), 0u);
    }
    FinishedWork(5, 0, 1, 0, 0);
    SetAutoAdvanceWeeks(2);
    script_.Forget();
    // Automatic advance takes down the flag without a word but leaves the kind and the stage
    // reached, in contrast to the spoken report.
    EXPECT_EQ(WeeklyEventAction087(), 0);
    SetAutoAdvanceWeeks(0);
    EXPECT_TRUE(script_.lines.empty());
    EXPECT_EQ(GetFacilityWorkFlag(), 0u);
    EXPECT_EQ(GetFacilityWorkKind(), 5u);
    EXPECT_EQ(GetFacilityWorkField3(), 1u);
}

// ---- The sale pool's lists -------------------------------------------------------------------------------

TEST_F(LateWeeklyTest, TheSalePoolListsItsFoalsByValueKeepingIdsAmongEquals) {
    uint16_t pool[2401];
    const uint32_t n = FindYoungHorsesNoFilter(0, pool);
    // Moves the generated horses of the pool to owner 0, so that the list can contain nothing but
    // the foals made below.
    for (uint32_t i = 0; i < n; ++i)
        if (IsOwnerId58(GetYoungHorseOwner(pool[i]))) SetYoungHorseOwner(pool[i], 0);
    // Four foals of the pool at home: two of equal value after a cheaper one, and a dearer one last;
    // a yearling of the pool and a foal of another owner are not listed.
    std::vector<uint16_t> found;
    for (uint32_t i = 0; i < 6; ++i) found.push_back(static_cast<uint16_t>(HomeYoung(0)));
    // Equal values must come out in ascending order of ids. Sorting here makes found[1] the
    // smaller id of the two foals at 30, whatever order they were created in.
    std::sort(found.begin(), found.end());
    const std::vector<uint32_t> values = {10, 30, 30, 50, 90, 90};
    for (uint32_t i = 0; i < 6; ++i) {
        SetYoungHorseOwner(found[i], 58);
        SetYoungHorseValueCode(found[i], values[i]);
    }
    // This yearling and the foal of owner 3 carry the highest value, 90. If one of them slipped
    // through, it would stand at the head of the list and show at once.
    SetYoungHorseAge(found[4], 1);
    SetYoungHorseOwner(found[5], 3);
    EXPECT_EQ(WeeklyEventAction070(), 0);
    ASSERT_EQ(EventManager::youngHorseCount, 4);
    const std::vector<uint16_t> list(EventManager::youngHorseList, EventManager::youngHorseList + 4);
    // The values 50, 30, 30 and 10 in falling order, with the two equal foals in order of their
    // ids.
    EXPECT_EQ(list, (std::vector<uint16_t>{found[3], found[1], found[2], found[0]}));
    const std::vector<uint32_t> keys(EventManager::youngHorseKey, EventManager::youngHorseKey + 4);
    // A key is the value code times 100, so 50 becomes 5000.
    EXPECT_EQ(keys, (std::vector<uint32_t>{5000, 3000, 3000, 1000}));
    // The yearlings' list of the far areas starts afresh.
    EXPECT_EQ(WeeklyEventAction071(), 0);
    EXPECT_NE(EventManager::youngHorseList[0], found[3]);
}

// ---- A year under automatic advance ------------------------------------------------------------------------

std::vector<std::pair<uint32_t, uint32_t>> g_LateRuns;   // week, slot of the actions 64-95 run
// Runs parallel to g_LateRuns: the observer adds to both together, so the same index means the
// same run.
std::vector<int> g_LateResults;
// The week of the year from 0 to 51. The loop in the test counts with it directly, because the
// observer captures nothing and could not read a local counter.
uint32_t g_LateWeek = 0;

TEST_F(LateWeeklyTest, AYearOfWeeksRunsTheYearlyStepsInTheirWeeks) {
    SetYearCounter(2);
    for (uint32_t slot = 7; slot <= 14; ++slot) SetWeekly(slot, 1);
    // The yearling at home and person 2 at 60 let the yearly offer hold, the same pair the
    // condition test uses for slot 84.
    SetYoungHorseRanch(PlainYearling(), 41);
    SetSpecialPersonAffinity(2, 60);
    uint32_t stallion = kStallionNone;
    for (uint32_t s = 0; s < kStallionNone && stallion == kStallionNone; ++s)
        if (!IsStallionSlotFree(s) && !IsStallionRetired(s)) stallion = s;
    // From here to the popularity below, the stallion and his ranch get what slot 95 asks for.
    SetRanchFacilityH(41, 1);
    SetStallionRanch(stallion, 41);
    SetStallionStudYears(stallion, 0);
    SetStallionCountry(stallion, 0);
    SetStallionBigWins(stallion, 3);
    SetStallionPopularity(stallion, 40);
    const uint32_t mine = TakeHorse();
    const uint16_t code = GetSeriesRaceCode(0);
    SetResultFieldSize(code, 0, 8);
    // One placed horse of the player is enough to give slot 86 a standing to work with.
    SetResultRunner(code, 0, 0, mine);
    SetFacilityWorkKind(5);
    // The flag is up from the start, so the report of slot 87 is due in the very first week.
    SetFacilityWorkFlag(1);
    g_LateRuns.clear();
    g_LateResults.clear();
    // Records the runs of slots 64 and up in the weekly category and passes over the rest. The
    // topic is looked at right here because it is cleared again at the start of the next week.
    g_EventActionObserver = [](int category, uint32_t slot, int result) {
        if (category != kEventWeekly || slot < 64) return;
        g_LateRuns.emplace_back(g_LateWeek, slot);
        g_LateResults.push_back(result);
        if (slot >= 90) { EXPECT_FALSE(EventManager::IsTopicUsed(10)) << slot; }
    };
    SetAutoAdvanceWeeks(52);
    ScopedDialogue use(script_);
    for (g_LateWeek = 0; g_LateWeek < 52; ++g_LateWeek) {
        // Splits the year into thirteen periods of four weeks, which are not the months that
        // WeeklyAt takes. Week 28 is period 7, week 0, and there slot 70 runs, whose condition
        // holds above for month 6, week 2.
        SetPeriodCounter(g_LateWeek / 4);
        SetWeekCounter(g_LateWeek % 4);
        EventManager::ClearTopics();
        EventManager::RunAll(kEventWeekly, 0);
    }
    // Removed before the checks, so that no later test reports its events to this observer.
    g_EventActionObserver = nullptr;
    SetAutoAdvanceWeeks(0);
    EXPECT_TRUE(script_.scene.empty()) << script_.Scene();

    // Sorts the runs by slot. A list with one week then proves both that the event came in that
    // week and that it did not come again during the year.
    std::vector<uint32_t> weeksOf[kWeeklyEventCount];
    for (size_t i = 0; i < g_LateRuns.size(); ++i) {
        weeksOf[g_LateRuns[i].second].push_back(g_LateRuns[i].first);
        if (g_LateRuns[i].second >= 90 && g_LateRuns[i].second < 96) { EXPECT_EQ(g_LateResults[i], 0) << g_LateRuns[i].second; }
    }
    EXPECT_EQ(weeksOf[70], std::vector<uint32_t>{28});
    EXPECT_EQ(weeksOf[71], std::vector<uint32_t>{48});
    EXPECT_EQ(weeksOf[85], std::vector<uint32_t>{51});
    // The offer comes up three times in the year. Slot 85 runs in week 51, after the last of them,
    // and takes back its happened bit for the next year, which the final check confirms.
    EXPECT_EQ(weeksOf[84], (std::vector<uint32_t>{24, 32, 37}));
    EXPECT_EQ(weeksOf[86], std::vector<uint32_t>{50});
    EXPECT_EQ(weeksOf[95], std::vector<uint32_t>{15});
    EXPECT_EQ(weeksOf[87], std::vector<uint32_t>{0});
    EXPECT_EQ(GetFacilityWorkFlag(), 0u);
    // The kind survives because the report was passed over under automatic advance and only its
    // flag was taken down.
    EXPECT_EQ(GetFacilityWorkKind(), 5u);
    EXPECT_FALSE(EventManager::IsHappened(kEventWeekly, 84));
}

// ---- On screen ----------------------------------------------------------------------------------------------

TEST_F(LateWeeklyTest, AnOfferOnScreen) {
    const uint32_t y = PlainYearling();
    test_support::TalksOnScreen screen(script_);
    ScopedDialogue use(screen);
    // The inputs must be queued before the event is started, since the call returns only when the
    // scene is over.
    test_support::ScriptedPlayer player(*platform_);
    player.Next().Then([](plat::null::NullPlatform&, uint64_t) {
        test_support::ExpectPresentedMatchesGolden("weekly_young_horse_offer");
    });
    for (int i = 0; i < 4; ++i) player.Next();
    // Runs variant 0 directly with the yearling, so neither the chance nor the draw among the
    // variants can change the picture.
    EXPECT_EQ(RunWeeklyEvent084Variant(0, y), 1);
    // One step with the picture and four more make five. A rest would mean that the scene has
    // become shorter than that.
    EXPECT_EQ(player.Remaining(), 0u);
}

TEST_F(FacilityReportTest, TheReportOnScreen) {
    const test_support::BusyGround ground;
    // SetUp left the other neighbours at 0, so this ranch at 7 is the one rival above the player's
    // 6 and the speaker on the picture is settled.
    Stages(neighbours_[2], {3, 1, 2, 1});
    FinishedWork(5, 0, 1, 0, 0);
    test_support::TalksOnScreen screen(script_);
    ScopedDialogue use(screen);
    test_support::ScriptedPlayer player(*platform_);
    player.Next().Then([](plat::null::NullPlatform&, uint64_t) {
        test_support::ExpectPresentedMatchesGolden("weekly_facility_report");
    });
    // With the step that takes the picture these make five, one for each of the five lines this
    // report has in the scene test above.
    for (int i = 0; i < 4; ++i) player.Next();
    test_support::ScriptedRandom pick({0});
    EXPECT_EQ(WeeklyEventAction087(), 0);
    EXPECT_EQ(player.Remaining(), 0u);
}

}  // namespace
