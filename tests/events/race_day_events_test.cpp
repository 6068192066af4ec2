// The race weekend's events over the generated world and a small race of the test's own: the
// runners, their owners, popularity and places, the class, meeting type, shown flag and watch mark
// are handed to the events through their race-facts hook. Conditions as tables of cases, the
// scenes as the scripted dialogue's scene lines, with what they change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "database/rules/big_races.h"
#include "database/rules/chronicle_census.h"
#include "database/storage/calendar.h"
#include "database/entities/ranch.h"
#include "database/storage/chronicle.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/other_persons.h"
#include "database/entities/owner.h"
#include "database/entities/racehorse.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "database/storage/race_slot_code.h"
#include "events/event_figures.h"
#include "events/event_hooks.h"
#include "events/event_manager.h"
#include "events/race_day_events.h"
#include "events/race_facts.h"
#include "media/message_context.h"
#include "tests/info/info_world_fixture.h"
#include "tests/support/scripted_random.h"

namespace {

// The race that the events see. Tests write to it directly and the hook copies it out on request,
// so a change shows at the next real read and not in facts already held.
RaceEventFacts g_RdeFacts;
void RdeReadFacts(RaceEventFacts& f) { f = g_RdeFacts; }

// The other runners' owner: the partner club, whom no greeting picks.
constexpr uint32_t kRdeOtherOwner = kOwnerPartner;

// Supplies a world in which no race event is due for want of unmet owners or earlier talks; each
// test then changes the few things its event looks at. Much of it is public because the case
// tables hold plain lambdas that receive the fixture as an argument.
class RaceDayEventsTest : public info_test::InfoWindowTest {
public:
    void SetUp() override {
        InfoWindowTest::SetUp();
        SetAutoAdvanceWeeks(0);
        // The whole set of hooks is kept, so TearDown also undoes a hook that a single test
        // replaces for itself.
        saved_ = g_EventHooks;
        g_EventHooks.readRaceFacts = RdeReadFacts;
        g_EventHooks.watchVenueDay = nullptr;
        uint16_t found[kRacehorseNone + 1];
        const uint32_t n = FindRacehorsesNoFilter(0xB07C0000u, found);
        ASSERT_GE(n, 20u);
        // Field takes its runners from these 20, so n must not be larger. The search for marked
        // and plain winners starts at index 20 to stay clear of them.
        horses_.assign(found, found + 20);
        // The weekly talks whose happening the remarks of special persons follow (slots 75, 78
        // and 79), as slots of their own here.
        std::vector<EventFunction> weekly(GetEventCategoryCapacity(kEventWeekly), nullptr);
        for (uint32_t slot : {75u, 78u, 79u}) weekly[slot] = EventAlwaysTrue;
        SetEventTables(kEventWeekly, weekly.data(), weekly.data());
        AllocChronicle();   // the chronicle's flags; it stays for the run
        ResetRace();
        // The chance draws must not depend on what the tests before drew.
        SetRandomSeed(1);
    }
    // Everybody met already, no race event spent or claimed, the player started before; the field.
    void ResetRace() {
        // A rating of 50 stands for an owner already met. Tests set 0 to make one unmet, and a
        // rating of 1 is enough to take him off the greeting list again.
        for (uint32_t o = 0; o < 238; ++o) SetOwnerRating(o, 50);
        for (uint32_t s = 0; s < kPreRaceEventCount; ++s) EventManager::SetHappened(kEventPreRace, s, 0);
        for (uint32_t s = 0; s < kAfterRaceEventCount; ++s) EventManager::SetHappened(kEventAfterRace, s, 0);
        // Flags 0 and 1 bear on the pre-race greetings of owners 1 and 6; flags 5 to 7, cleared
        // below, are the three titles that after-race event 3 asks for.
        for (uint32_t flag : {0u, 1u}) EventManager::SetHappened(kEventStoryFlags, flag, 0);
        for (uint32_t slot : {75u, 78u, 79u}) EventManager::SetHappened(kEventWeekly, slot, 0);
        for (uint32_t flag : {5u, 6u, 7u}) EventManager::SetHappened(kEventStoryFlags, flag, 0);
        ResetChronicle();
        // One past the last owner, meaning that nobody has claimed the race yet.
        EventManager::SetRaceEventOwner(238);
        // Any count above 0 will do. With 0 it would be the player's first start, and pre-race
        // event 4 would hold even without a runner of the listed owner.
        SetPlayerFinishCount(0, 3);
        Field(12, 0);
    }
    void TearDown() override {
        // The weekly table and the hooks go back before the base class takes the world down.
        SetEventTables(kEventWeekly, nullptr, nullptr);
        g_EventHooks = saved_;
        InfoWindowTest::TearDown();
    }

    // A race of n runners, runner i the (i + 1)th favourite finishing in place i, all owned by owner
    // 45 but the player's runner (18: none); a home race of class 5 the player attends and watches.
    void Field(uint32_t n, uint32_t player) {
        RaceEventFacts& f = g_RdeFacts;
        // Clears what the case before wrote, so class, meeting type and flags must be set after
        // Field and not before it.
        f = RaceEventFacts{};
        f.runnerCount = n;
        for (uint32_t i = 0; i < n; ++i) {
            f.horse[i] = horses_[i];
            // Rank, order and place are all the same sequence here, so each order array agrees
            // with its inverse; whoever changes one must change the other, as Wins does.
            f.popularityRank[i] = f.popularityOrder[i] = f.finishOrder[i] = f.finishPlace[i] = static_cast<uint8_t>(i);
            // The owner goes into the horse's own record and the player's mark into the facts, so
            // events reading either see the same race.
            SetHorseOwner(horses_[i], i == player ? kPlayerOwner : kRdeOtherOwner);
            f.playerOwned[i] = i == player ? 1 : 0;
        }
        f.playerRunner = player;
        // An index outside the field, such as 18, leaves the player without a runner, and 10000
        // then stands for his horse.
        f.playerHorse = player < n ? horses_[player] : 10000;
        f.raceClass = 5;
        f.meetingType = 0;
        f.raceId = 100;
        f.raceCode = 0x1234;
        // Equal courses put the player at the race; cases that need him elsewhere set chosenCourse
        // to 6.
        f.racecourse = f.chosenCourse = 5;
        f.raceFlags = 0x40;
        f.selectedMarked = true;
    }
    // Runner i goes to the owner.
    void OwnedBy(uint32_t runner, uint32_t owner) { SetHorseOwner(horses_[runner], owner); }
    // The runner wins, the winner of the field taking its place.
    static void Wins(uint32_t runner) {
        RaceEventFacts& f = g_RdeFacts;
        // Both values are read before anything is overwritten. If runner 4 wins from place 4,
        // finishOrder[0] becomes 4 and finishOrder[4] becomes 0, with finishPlace following. For a
        // runner already first nothing changes. Popularity is left alone, so a long shot stays
        // one.
        const uint32_t place = f.finishPlace[runner], first = f.finishOrder[0];
        f.finishOrder[0] = static_cast<uint8_t>(runner);
        f.finishOrder[place] = static_cast<uint8_t>(first);
        f.finishPlace[runner] = 0;
        f.finishPlace[first] = static_cast<uint8_t>(place);
    }

    std::string Scene() const { return script_.Scene(); }

protected:
    EventHooks saved_{};

public:
    std::vector<uint32_t> horses_;
};

// One row of a condition table. setUp runs on a freshly reset race, and holds is the expected
// answer; in the table of events spent by their tests it is the expected happened mark instead.
struct RdeCase {
    const char* name;
    uint32_t slot;
    std::function<void(RaceDayEventsTest&)> setUp;
    bool holds;
};

// ---- Pre-race ------------------------------------------------------------------------------------------

using PreRaceEvents = RaceDayEventsTest;

TEST_F(PreRaceEvents, EachConditionHoldsAndItsTestsStopIt) {
    // The class is set after Field because Field puts it back to 5.
    auto gradeOne = [](uint32_t rank) {
        return [rank](RaceDayEventsTest& t) {
            t.Field(12, rank);
            g_RdeFacts.raceClass = 8;
        };
    };
    auto longShot = [](uint32_t runners, uint32_t rank) { return [=](RaceDayEventsTest& t) { t.Field(runners, rank); }; };
    // Ranks count from 0, so rank 4 is the fifth favourite, the last that event 0 accepts. For
    // event 2 the bar lies at half the field: 6 of 12 passes and 5 fails, 5 of 10 passes and 4
    // fails. Nine runners are too few even for the last favourite.
    const std::vector<RdeCase> cases = {
        {"fancied in a GI", 0, [&](RaceDayEventsTest& t) { gradeOne(4)(t); EventManager::SetHappened(kEventWeekly, 75, 1); }, true},
        {"sixth favourite", 0, [&](RaceDayEventsTest& t) { gradeOne(5)(t); EventManager::SetHappened(kEventWeekly, 75, 1); }, false},
        {"no talk of 75 before", 0, [&](RaceDayEventsTest& t) { gradeOne(0)(t); EventManager::SetHappened(kEventWeekly, 75, 0); }, false},
        {"not at the race", 0, [&](RaceDayEventsTest& t) { gradeOne(0)(t); EventManager::SetHappened(kEventWeekly, 75, 1); g_RdeFacts.chosenCourse = 6; }, false},
        {"GI favourite", 1, [&](RaceDayEventsTest& t) { gradeOne(0)(t); EventManager::SetHappened(kEventPreRace, 0, 1); }, true},
        {"second favourite", 1, [&](RaceDayEventsTest& t) { gradeOne(1)(t); EventManager::SetHappened(kEventPreRace, 0, 1); }, false},
        {"12 runners, rank 6", 2, longShot(12, 6), true},
        {"12 runners, rank 5", 2, longShot(12, 5), false},
        {"10 runners, rank 5", 2, longShot(10, 5), true},
        {"10 runners, rank 4", 2, longShot(10, 4), false},
        {"9 runners, last", 2, longShot(9, 8), false},
        {"graded long shot", 2, [](RaceDayEventsTest& t) { t.Field(12, 11); g_RdeFacts.raceClass = 6; }, false},
        {"second long shot", 3, [](RaceDayEventsTest& t) { t.Field(12, 11); EventManager::SetHappened(kEventPreRace, 2, 1); }, true},
        {"second long shot first", 3, longShot(12, 11), false},
        {"listed owner runs", 4, [](RaceDayEventsTest& t) { SetOwnerRating(12, 0); t.OwnedBy(3, 12); }, true},
        {"listed owner away", 4, [](RaceDayEventsTest&) { SetOwnerRating(12, 0); }, false},
        {"the player's first start", 4, [](RaceDayEventsTest&) { SetOwnerRating(12, 0); SetPlayerFinishCount(0, 0); }, true},
        {"no runner of the player's", 4, [](RaceDayEventsTest& t) { t.Field(12, 18); SetOwnerRating(12, 0); t.OwnedBy(3, 12); }, false},
        {"owner 31, bred here, meeting 1", 5, [&](RaceDayEventsTest& t) { SetOwnerRating(31, 0); SetHorseBirthRanch(t.horses_[0], 41); g_RdeFacts.meetingType = 1; }, true},
        {"owner 31, bred elsewhere", 5, [&](RaceDayEventsTest& t) { SetOwnerRating(31, 0); SetHorseBirthRanch(t.horses_[0], 40); g_RdeFacts.meetingType = 1; }, false},
        {"owner 31, meeting 0 without him", 5, [&](RaceDayEventsTest& t) { SetOwnerRating(31, 0); SetHorseBirthRanch(t.horses_[0], 41); }, false},
        {"graded, owner 1 runs", 6, [](RaceDayEventsTest& t) { SetOwnerRating(1, 0); t.OwnedBy(2, 1); g_RdeFacts.raceClass = 7; }, true},
        {"ungraded", 6, [](RaceDayEventsTest& t) { SetOwnerRating(1, 0); t.OwnedBy(2, 1); }, false},
        {"graded, story flag 0", 6, [](RaceDayEventsTest&) { SetOwnerRating(1, 0); g_RdeFacts.raceClass = 7; EventManager::SetHappened(kEventStoryFlags, 0, 1); }, false},
        {"owner 19, the sire stands here", 7, [](RaceDayEventsTest& t) {
             SetOwnerRating(19, 0);
             SetStallionRanch(GetHorseSire(t.horses_[0]), 41);
             // Confirms the premise before the condition is judged. A failure here leaves the
             // lambda alone, so the case itself still runs.
             ASSERT_TRUE(IsStallionAtPlayerRanch(GetHorseSire(t.horses_[0])));
             t.OwnedBy(1, 19);
             g_RdeFacts.meetingType = 1;
         }, true},
        {"owner 19, the sire elsewhere", 7, [](RaceDayEventsTest& t) {
             SetOwnerRating(19, 0);
             // ResetRace does not move stallions, so the ranch left by the row before has to be
             // overwritten.
             SetStallionRanch(GetHorseSire(t.horses_[0]), 40);
             t.OwnedBy(1, 19);
         }, false},
        {"GI, owner 6 runs", 8, [&](RaceDayEventsTest& t) { gradeOne(0)(t); SetOwnerRating(6, 0); t.OwnedBy(3, 6); EventManager::SetHappened(kEventStoryFlags, 1, 1); }, true},
        {"GI, story flag 1, owner 6 away", 8, [&](RaceDayEventsTest& t) { gradeOne(0)(t); SetOwnerRating(6, 0); EventManager::SetHappened(kEventStoryFlags, 1, 1); }, false},
    };
    for (const RdeCase& c : cases) {
        // Needed before each row, because a condition can itself change state: a test may claim
        // the race or mark an event as spent.
        ResetRace();
        c.setUp(*this);
        EXPECT_EQ(EventManager::Test(kEventPreRace, c.slot) != 0, c.holds) << c.slot << ": " << c.name;
    }
    ResetRace();
}

TEST_F(PreRaceEvents, ChanceGreetingDrawsInOrderAndClaimsTheRace) {
    // Runner 5 belongs to owner 40 (rating 50): the 90% chance, his rating + 20 and the pick of one.
    OwnedBy(5, 40);
    SetOwnerAffiliation(40, 0);
    {
        // 89 is the highest draw that passes the 90 percent chance and 69 the highest below the
        // rating of 50 plus 20. The last draw picks among one candidate, hence the bound of 1.
        test_support::ScriptedRandom random({89, 69, 0});
        EXPECT_EQ(EventManager::Test(kEventPreRace, 9), 1);
        EXPECT_EQ(random.Bounds(), (std::vector<uint16_t>{100, 100, 1}));
    }
    // The condition alone claims the race for owner 40; no action has run yet.
    EXPECT_EQ(EventManager::GetRaceEventOwner(), 40);
    // The first failure stops at 90, the second passes the opening chance with 0 and stops at 70.
    // Neither may leave a claim behind.
    for (const std::vector<uint16_t>& fails : {std::vector<uint16_t>{90}, std::vector<uint16_t>{0, 70}}) {
        // The success above left owner 40 as claimant, so the claim is taken back before each
        // failing try.
        EventManager::SetRaceEventOwner(238);
        test_support::ScriptedRandom random(fails);
        EXPECT_EQ(EventManager::Test(kEventPreRace, 9), 0);
        EXPECT_EQ(EventManager::GetRaceEventOwner(), 238);
    }
}

TEST_F(PreRaceEvents, TheOwnerWithARunnerAndTheHomeMeetingComesFirst) {
    // Owner 3: reputation 400, a runner, affiliation 1 in a race of meeting type 1 (299600); owner 5:
    // reputation 100, no runner (49900).
    Field(12, 0);
    g_RdeFacts.meetingType = 1;
    SetOwnerRating(3, 0);
    SetOwnerRating(5, 0);
    SetOwnerReputation(3, 400);
    SetOwnerReputation(5, 100);
    SetOwnerAffiliation(3, 1);
    SetOwnerAffiliation(5, 0);
    OwnedBy(4, 3);
    // Starts as false so that the true expected below must come from the call; the next pick then
    // has to turn it back.
    bool runs = false;
    // The figures above fit 50000 less the reputation, 49600 and 49900, with runner and meeting
    // together adding 250000 to owner 3. The lower reputation therefore decides when neither
    // applies.
    EXPECT_EQ(PickPreRaceOwner(RaceGreetingOwnersAny, &runs), 3u);
    EXPECT_TRUE(runs);
    // Without the runner and the affiliation 49600 against 49900.
    OwnedBy(4, kRdeOtherOwner);
    SetOwnerAffiliation(3, 0);
    EXPECT_EQ(PickPreRaceOwner(RaceGreetingOwnersAny, &runs), 5u);
    EXPECT_FALSE(runs);
    // Equal scores keep the list's order; an exhausted list answers 238.
    SetOwnerReputation(3, 100);
    EXPECT_EQ(PickPreRaceOwner(RaceGreetingOwnersAny, &runs), 3u);
    // One point of rating already counts as met, so both owners leave the list.
    SetOwnerRating(3, 1);
    SetOwnerRating(5, 1);
    EXPECT_EQ(PickPreRaceOwner(RaceGreetingOwnersAny, &runs), 238u);
}

TEST_F(PreRaceEvents, AnOwnersGreetingRecursWithTheNextOwnerAndMeetsHisTrainers) {
    SetOwnerRating(3, 0);
    SetOwnerRating(5, 0);
    OwnedBy(2, 3);
    SetOwnerTrainer(3, 0, 10);
    SetOwnerTrainer(3, 1, 150);
    SetTrainerRating(10, 0);
    SetTrainerRating(150, 0);
    ScopedDialogue use(script_);
    // RunFirst goes up from slot 0 and plays the first event that holds. Nothing before the
    // owners' greeting holds in this race, so event 4 speaks.
    ASSERT_EQ(EventManager::RunFirst(kEventPreRace, 0), 1);
    EXPECT_EQ(Scene(),
              "owner 3: 10001\nsecretary 0: 10002\nowner 3: 10047\nowner 3: 10048\nowner 3: 10046\n"
              "secretary 0: 10003\n");
    EXPECT_FALSE(script_.IsTalking());
    EXPECT_EQ(EventManager::GetRaceEventOwner(), 3);
    // The greeting lifts the owner from 0 to 5, which also takes him off the list, so owner 5 is
    // next.
    EXPECT_EQ(GetOwnerRating(3), 5u);
    EXPECT_EQ(GetTrainerRating(10), 1u) << "an unmet main-table trainer";
    EXPECT_EQ(GetTrainerRating(150), 0u) << "not a main-table trainer";
    // The event stays open on purpose: it is shared by the whole list of owners and would
    // otherwise greet just one of them.
    EXPECT_FALSE(EventManager::IsHappened(kEventPreRace, 4));
    // The next race: owner 5 without a runner, the player having started before; then the player's
    // first start lets owner 5 greet all the same.
    script_.Forget();
    // A new race starts unclaimed; the claim of owner 3 belonged to the race before.
    EventManager::SetRaceEventOwner(238);
    EXPECT_EQ(EventManager::RunFirst(kEventPreRace, 0), 0);
    SetPlayerFinishCount(0, 0);
    ASSERT_EQ(EventManager::RunFirst(kEventPreRace, 0), 1);
    // Owner 5 has no runner, so his two middle lines are 10049 and 10050, where owner 3 with a
    // runner spoke 10047 and 10048.
    EXPECT_EQ(Scene(),
              "owner 5: 10001\nsecretary 0: 10002\nowner 5: 10049\nowner 5: 10050\nowner 5: 10046\n"
              "secretary 0: 10003\n");
}

TEST_F(PreRaceEvents, OnlyTheFirstEligibleEventPlaysAndRemarksWaitUnderAutomaticAdvance) {
    Field(12, 11);   // a long shot, and owner 3 runs
    SetOwnerRating(3, 0);
    OwnedBy(2, 3);
    ScopedDialogue use(script_);
    // Both event 2 and event 4 hold here. The lower slot wins, and the owner must come out of it
    // unmet and without a claim.
    ASSERT_EQ(EventManager::RunFirst(kEventPreRace, 0), 1);
    EXPECT_EQ(Scene(), "special 4: 45155\nsecretary 0: 45156\n");
    EXPECT_TRUE(EventManager::IsHappened(kEventPreRace, 2));
    EXPECT_EQ(GetOwnerRating(3), 0u) << "the owner's greeting waits";
    EXPECT_EQ(EventManager::GetRaceEventOwner(), 238);
    // The second long shot's remark under automatic advance: nothing, and it stays to come.
    script_.Forget();
    SetAutoAdvanceWeeks(3);
    // RunAction goes past the condition, so the silence and the missing happened mark show that
    // the action itself holds back under automatic advance.
    EventManager::RunAction(kEventPreRace, 3);
    EXPECT_EQ(Scene(), "");
    EXPECT_FALSE(EventManager::IsHappened(kEventPreRace, 3));
    SetAutoAdvanceWeeks(0);
}

TEST_F(PreRaceEvents, AChanceGreetingWithoutTheOwnersRunnerIsNotSpent) {
    // Claims the race by hand, as the condition of event 9 would have done.
    EventManager::SetRaceEventOwner(40);
    ScopedDialogue use(script_);
    // The other runners belong to the partner club, so the claimant has no horse in the field, and
    // the action must leave the event open.
    EventManager::RunAction(kEventPreRace, 9);
    EXPECT_EQ(Scene(), "");
    EXPECT_FALSE(EventManager::IsHappened(kEventPreRace, 9));
    OwnedBy(6, 40);
    EventManager::RunAction(kEventPreRace, 9);
    EXPECT_EQ(Scene(), "owner 40: 10059\nsecretary 0: 10060\nowner 40: 10061\nsecretary 0: 10062\n");
    EXPECT_TRUE(EventManager::IsHappened(kEventPreRace, 9));
    // From the 50 set by ResetRace; this greeting adds a single point.
    EXPECT_EQ(GetOwnerRating(40), 51u);
    // An owner out of range is nobody.
    EventManager::SetHappened(kEventPreRace, 9, 0);
    EventManager::SetRaceEventOwner(4000);
    script_.Forget();
    EventManager::RunAction(kEventPreRace, 9);
    EXPECT_EQ(Scene(), "");
}

// ---- After the race -------------------------------------------------------------------------------------

class AfterRaceEvents : public RaceDayEventsTest {
protected:
    // Runs the after-race pass as the race weekend does.
    void RunPass() {
        // Read once at the start, so the whole pass treats the flag and the claim the same way.
        const bool automatic = IsAutoAdvanceOn() != 0;
        // 1 means that the pass still has its turn to talk. The first event that succeeds sets it
        // to 0, and automatic advance starts without a turn.
        SetAfterRaceEventFlag(automatic ? 0 : 1);
        if (automatic) EventManager::SetRaceEventOwner(238);
        // Keeps one reading of the race for the whole pass and lets it go when the function
        // returns.
        RaceFactsHold facts;
        // Visits each slot up to the first invalid one and does not stop at a success, so later
        // milestones can still be spent in the same pass.
        for (uint32_t slot = 0; EventManager::IsSlotValid(kEventAfterRace, slot); ++slot)
            if (EventManager::Try(kEventAfterRace, slot)) SetAfterRaceEventFlag(0);
    }
    // Every after-race event spent but the listed ones.
    void OnlyAfterRace(const std::vector<uint32_t>& open) {
        // Spending the rest keeps a pass to the events under test, since an earlier success would
        // take the turn to talk.
        for (uint32_t s = 0; s < kAfterRaceEventCount; ++s) EventManager::SetHappened(kEventAfterRace, s, 1);
        for (uint32_t s : open) EventManager::SetHappened(kEventAfterRace, s, 0);
    }
};

TEST_F(AfterRaceEvents, EachConditionHoldsAndItsTestsStopIt) {
    // Winners whose white markings score above 7 and at most 7.
    uint16_t found[kRacehorseNone + 1];
    const uint32_t n = FindRacehorsesNoFilter(0xB07C0000u, found);
    uint32_t marked = kRacehorseNone, plain = kRacehorseNone;
    // Keeps the first horse found on each side of the limit of 7.
    for (uint32_t i = 20; i < n; ++i) {
        if (GetHorseMarkingScore(found[i]) > 7 && marked == kRacehorseNone) marked = found[i];
        if (GetHorseMarkingScore(found[i]) <= 7 && plain == kRacehorseNone) plain = found[i];
    }
    ASSERT_LT(marked, kRacehorseNone);
    // The player's runner 0 wins already through ResetRace, so class and meeting type are all that
    // is left to set.
    auto win = [](uint32_t raceClass, uint32_t meetingType) {
        return [=](RaceDayEventsTest&) {
            g_RdeFacts.raceClass = raceClass;
            g_RdeFacts.meetingType = meetingType;
        };
    };
    // Joins two steps into one setUp; b runs last and may overwrite what a wrote. The captures are
    // copies because the lambdas run long after this call.
    auto both = [](std::function<void(RaceDayEventsTest&)> a, std::function<void()> b) {
        return [=](RaceDayEventsTest& t) {
            a(t);
            b();
        };
    };
    // Swaps the winner in the facts and gives the new horse to the player in the world;
    // playerHorse still names the old runner.
    auto winner = [](uint32_t horse) {
        return [=] {
            g_RdeFacts.horse[0] = static_cast<uint16_t>(horse);
            SetHorseOwner(horse, kPlayerOwner);
        };
    };
    // The third argument of the race code is the day: 1 is Sunday and 0 Saturday, so the same
    // helper serves both rows.
    auto sunday = [](uint32_t day) { return [=] { g_RdeFacts.raceCode = MakeRaceCode(5, 1, day, 0, 3, 3); }; };
    auto stories = [] { for (uint32_t flag : {5u, 6u, 7u}) EventManager::SetHappened(kEventStoryFlags, flag, 1); };
    // Most rows come in pairs that differ in one point. For event 8 rank 4 wins and holds while
    // rank 3 wins and does not, and for event 16 one graded win passes and two fail. Event 11
    // wants the owner's affiliation to match the meeting type, here 0.
    const std::vector<RdeCase> cases = {
        {"three titles", 3, both(win(7, 0), stories), true},
        {"two titles", 3, both(win(7, 0), [&] { stories(); EventManager::SetHappened(kEventStoryFlags, 7, 0); }), false},
        {"GI win after the favourite's remark", 5, both(win(8, 0), [] { EventManager::SetHappened(kEventPreRace, 1, 1); }), true},
        {"away from the racecourse", 5, both(win(8, 0), [] { EventManager::SetHappened(kEventPreRace, 1, 1); g_RdeFacts.chosenCourse = 6; }), false},
        {"marked winner", 6, both(win(7, 0), [&] { EventManager::SetHappened(kEventWeekly, 78, 1); winner(marked)(); }), true},
        {"plain winner", 6, both(win(7, 0), [&] { EventManager::SetHappened(kEventWeekly, 78, 1); winner(plain)(); }), false},
        {"Sunday graded win", 7, both(win(6, 0), [&] { EventManager::SetHappened(kEventWeekly, 79, 1); sunday(1)(); }), true},
        {"Saturday graded win", 7, both(win(6, 0), [&] { EventManager::SetHappened(kEventWeekly, 79, 1); sunday(0)(); }), false},
        {"long shot won", 8, [](RaceDayEventsTest& t) { t.Field(12, 4); Wins(4); EventManager::SetHappened(kEventPreRace, 3, 1); }, true},
        {"fourth favourite won", 8, [](RaceDayEventsTest& t) { t.Field(12, 3); Wins(3); EventManager::SetHappened(kEventPreRace, 3, 1); }, false},
        {"graded, owner 1 unmet", 11, both(win(6, 0), [] { SetOwnerRating(1, 0); SetOwnerAffiliation(1, 0); }), true},
        {"graded, owner 1 of the other meeting", 11, both(win(6, 0), [] { SetOwnerRating(1, 0); SetOwnerAffiliation(1, 1); }), false},
        {"GI, owner 6 unmet", 14, both(win(8, 0), [] { SetOwnerRating(6, 0); SetOwnerAffiliation(6, 0); }), true},
        {"GI, claimed", 14, both(win(8, 0), [] { SetOwnerRating(6, 0); SetOwnerAffiliation(6, 0); EventManager::SetRaceEventOwner(40); }), false},
        {"the first GI", 16, both(win(8, 0), [] { SetOwnerGradedWins(kPlayerOwner, 1); }), true},
        {"a second GI", 16, both(win(8, 0), [] { SetOwnerGradedWins(kPlayerOwner, 2); }), false},
        {"the first GI abroad", 18, both(win(8, 3), [] { SetOwnerTopGradeWins(kPlayerOwner, 1); }), true},
        {"the first GI abroad, unseen", 18, both(win(8, 3), [] { SetOwnerTopGradeWins(kPlayerOwner, 1); g_RdeFacts.raceFlags = 0; }), false},
        {"a chronicle entry at the race", 19, [](RaceDayEventsTest&) { SetChronicleFlag(6); }, true},
        {"a chronicle entry elsewhere", 19, [](RaceDayEventsTest&) { SetChronicleFlag(6); g_RdeFacts.chosenCourse = 6; }, false},
    };
    for (const RdeCase& c : cases) {
        // Also takes back the claim on the race that the row named as claimed makes for owner 40.
        ResetRace();
        c.setUp(*this);
        EXPECT_EQ(EventManager::Test(kEventAfterRace, c.slot) != 0, c.holds) << c.slot << ": " << c.name;
    }
    // Events 16-22 and the greetings of one owner are spent by their first tests alone.
    const std::vector<RdeCase> spent = {
        {"a second GI", 16, both(win(8, 0), [] { SetOwnerGradedWins(kPlayerOwner, 2); }), true},
        {"owner 24 met", 12, [](RaceDayEventsTest&) {}, true},
        {"owner 2 met", 13, [](RaceDayEventsTest&) {}, true},
        {"owner 0 met, GI", 15, win(8, 0), true},
        {"owner 0 met, ungraded", 15, win(5, 0), false},
        {"unwatched first win", 22, [](RaceDayEventsTest&) { g_RdeFacts.selectedMarked = false; }, true},
        {"a regional GI", 20, win(8, 5), true},
        {"a regional GI lost", 20, [&](RaceDayEventsTest& t) { win(8, 5)(t); Wins(1); }, false},
    };
    for (const RdeCase& c : spent) {
        ResetRace();
        c.setUp(*this);
        // The answer is 0 in each row, so no scene would follow; the mark checked next is the only
        // trace of the test.
        EXPECT_EQ(EventManager::Test(kEventAfterRace, c.slot), 0) << c.slot << ": " << c.name;
        EXPECT_EQ(EventManager::IsHappened(kEventAfterRace, c.slot), c.holds) << c.slot << ": " << c.name;
    }
    ResetRace();
}

TEST_F(AfterRaceEvents, TheSpecialPersonsTalksAndTheInvitation) {
    struct Case {
        int category;
        uint32_t slot;
        std::string scene;
        std::vector<uint32_t> affinities;   // of special persons 0-5 afterwards, from 20 each
    };
    // A talk can favour several persons by different amounts: after-race event 5 takes person 2
    // from 20 to 25 and person 5 from 20 to 35. Event 9 moves nobody and records the inviting
    // owner instead.
    const std::vector<Case> cases = {
        {kEventPreRace, 0, "special 5: 45143\nspecial 5: 45144\n", {20, 20, 20, 20, 20, 30}},
        {kEventPreRace, 1, "special 5: 45145\nspecial 5: 45146\nspecial 2: 45147\n", {20, 20, 30, 20, 20, 30}},
        {kEventPreRace, 2, "special 4: 45155\nsecretary 0: 45156\n", {20, 20, 20, 20, 30, 20}},
        {kEventAfterRace, 5,
         "special 5: 45148\nspecial 2: 45149\nspecial 5: 45151\nspecial 2: 45152\nsecretary 0: 45153\n",
         {20, 20, 25, 20, 20, 35}},
        {kEventAfterRace, 6,
         "special 1: 45185\nsecretary 0: 45186\nspecial 1: 45187\nspecial 1: 45188\nsecretary 0: 45189\n",
         {20, 30, 20, 20, 20, 20}},
        {kEventAfterRace, 7,
         "special 0: 45201\nsecretary 0: 45202\nspecial 0: 45203\nsecretary 0: 45204\nspecial 0: 45205\n"
         "special 0: 45206\n",
         {30, 20, 20, 20, 20, 20}},
        {kEventAfterRace, 8, "special 4: 45159\nsecretary 0: 45160\nspecial 4: 45161\n", {20, 20, 20, 20, 30, 20}},
        {kEventAfterRace, 9,
         "owner 40: 33000\nsecretary 0: 33001\nowner 40: 33002\nowner 40: 33003\nowner 40: 33004\n"
         "owner 40: 33005\nsecretary 0: 33006\n",
         {20, 20, 20, 20, 20, 20}},
    };
    SetOwnerFamilyName(kOwnerPartner, "");
    ScopedDialogue use(script_);
    for (const Case& c : cases) {
        ResetRace();
        for (uint32_t p = 0; p < 6; ++p) SetSpecialPersonAffinity(p, 20);
        // A value that is not owner 40, so the check below can tell a written invitation from an
        // untouched one.
        SetInvitingOwner(239);
        EventManager::SetRaceEventOwner(40);
        // Gives the action its turn to talk; with 0, events 5 to 9 stay silent, as the end of this
        // test shows.
        SetAfterRaceEventFlag(1);
        script_.Forget();
        EventManager::RunAction(c.category, c.slot);
        EXPECT_EQ(Scene(), c.scene) << c.category << "/" << c.slot;
        EXPECT_FALSE(script_.IsTalking());
        EXPECT_TRUE(EventManager::IsHappened(c.category, c.slot)) << c.category << "/" << c.slot;
        for (uint32_t p = 0; p < 6; ++p)
            EXPECT_EQ(GetSpecialPersonAffinity(p), c.affinities[p]) << c.category << "/" << c.slot << " person " << p;
        EXPECT_EQ(GetInvitingOwner(), c.slot == 9 && c.category == kEventAfterRace ? 40u : 239u);
    }
    // Not the first after-race event of the pass: each waits for a later race.
    ResetRace();
    SetAfterRaceEventFlag(0);
    script_.Forget();
    for (uint32_t slot = 5; slot <= 9; ++slot) EventManager::RunAction(kEventAfterRace, slot);
    EXPECT_EQ(Scene(), "");
    // An unmarked event can be offered again, so waiting costs the player no scene.
    for (uint32_t slot = 5; slot <= 9; ++slot) EXPECT_FALSE(EventManager::IsHappened(kEventAfterRace, slot)) << slot;
}

TEST_F(AfterRaceEvents, TheCongratulationFollowsTheClass) {
    SetOwnerGradedWins(kPlayerOwner, 4);
    SetOwnerWins(kPlayerOwner, 9);
    struct Case {
        uint32_t raceClass;
        uint32_t bigRacesWon;
        std::string scene;
        int32_t reg0;
    };
    // reg0 is the number expected in the text: the 4 graded wins for class 8 and the 9 wins for
    // class 5. With -1 the scene line alone is compared.
    const std::vector<Case> cases = {
        {8, 0, "owner 3: 10004\n", 4}, {7, 1, "owner 3: 10005\n", -1}, {6, 2, "owner 3: 10006\n", -1},
        {5, 0, "owner 3: 10007\n", 9},
    };
    for (const Case& c : cases) {
        g_RdeFacts.raceClass = c.raceClass;
        static const uint16_t kBig[2] = {643, 654};
        // Both races are written in each round, so a count left by the round before can also go
        // down again, as it does from 2 to 0 in the last row.
        for (uint32_t i = 0; i < 2; ++i) SetPlayerWonRace(kBig[i], i < c.bigRacesWon ? 1 : 0);
        ASSERT_EQ(CountAllRacesWon(), c.bigRacesWon);
        SetMsgOwner(3, 0);
        std::string want;
        if (c.reg0 >= 0) {
            // Builds the expected text through the message system itself, with the number already
            // in register 0.
            SetMsgRegister(c.reg0, 0);
            want = GetMessageText(c.scene == "owner 3: 10004\n" ? 10004 : 10007);
        }
        // Clears the register after taking the expected text, so a match can only come from the
        // number that the congratulation puts there.
        SetMsgRegister(0, 0);
        script_.Forget();
        ScopedDialogue use(script_);
        ShowOwnerCongratulation(3);
        EXPECT_EQ(Scene(), c.scene) << c.raceClass;
        if (c.reg0 >= 0) {
            // back() on an empty list is undefined, so a missing talk must stop the test here.
            ASSERT_FALSE(script_.talks.empty());
            EXPECT_EQ(script_.talks.back().text, want) << "register 0 holds " << c.reg0;
        }
    }
}

TEST_F(AfterRaceEvents, TheFirstGradedWinShowsItsSceneAndSpendsTheFirstWinSilently) {
    // Both milestones are due at once: the race is graded and it is also the player's first win.
    OnlyAfterRace({17, 22});
    g_RdeFacts.raceClass = 6;
    SetPlayerWonRace(654, 1);
    SetOwnerWins(kPlayerOwner, 1);
    for (uint32_t o = 0; o < 238; ++o) SetOwnerRating(o, 0);   // nobody to speak
    ScopedDialogue use(script_);
    RunPass();
    EXPECT_EQ(Scene(), "secretary 0: 61046\nsecretary 0: 61050\n");
    EXPECT_TRUE(EventManager::IsHappened(kEventAfterRace, 17));
    // Marked by the end of the same pass, though the scene above has no line for it.
    EXPECT_TRUE(EventManager::IsHappened(kEventAfterRace, 22));
    EXPECT_FALSE(script_.IsTalking());
}

TEST_F(AfterRaceEvents, AMilestoneLetsTheRacesOwnerSpeakAndIsSpentUnwatched) {
    OnlyAfterRace({22});
    SetOwnerWins(kPlayerOwner, 1);
    OwnedBy(3, 12);
    EventManager::SetRaceEventOwner(12);
    ScopedDialogue use(script_);
    RunPass();
    EXPECT_EQ(Scene(), "secretary 0: 61071\nowner 12: 61072\nsecretary 0: 61074\nsecretary 0: 61075\n");
    // Unwatched, the first win is spent at the condition and no scene plays.
    OnlyAfterRace({22});
    g_RdeFacts.selectedMarked = false;
    script_.Forget();
    RunPass();
    EXPECT_EQ(Scene(), "");
    EXPECT_TRUE(EventManager::IsHappened(kEventAfterRace, 22));
}

TEST_F(AfterRaceEvents, UnderAutomaticAdvanceMilestonesAreSpentSilentlyAndTalksWait) {
    OnlyAfterRace({0, 1, 2, 3, 4, 5, 16, 17, 22});
    SetAllGradedRaces(1);
    g_RdeFacts.raceClass = 8;
    SetOwnerGradedWins(kPlayerOwner, 1);
    SetOwnerWins(kPlayerOwner, 1);
    SetPlayerWonRace(643, 1);
    ASSERT_EQ(CountAllRacesWon(), 1u);
    // Fulfils the earlier remark that after-race event 5 asks for, so that it reaches its action
    // and must wait there.
    EventManager::SetHappened(kEventPreRace, 1, 1);
    // Static, so that the observer can write to it without a capture; it is cleared at once
    // because it outlives a single run of the test.
    static std::string s_RdeResults;
    s_RdeResults.clear();
    g_EventActionObserver = [](int category, uint32_t slot, int result) {
        s_RdeResults += std::to_string(category) + "/" + std::to_string(slot) + " → " + std::to_string(result) + "\n";
    };
    SetAutoAdvanceWeeks(3);
    ScopedDialogue use(script_);
    RunPass();
    // Unhooked before the checks, so no later event adds to the text.
    g_EventActionObserver = nullptr;
    SetAutoAdvanceWeeks(0);
    EXPECT_EQ(script_.Transcript(), "");
    // The all-graded-races title spends milestones 1-4 in its condition; the special person's
    // talk after a GI win waits for a race without automatic advance.
    EXPECT_EQ(s_RdeResults, "5/0 → 1\n5/5 → 0\n5/16 → 1\n5/17 → 1\n5/22 → 1\n");
    for (uint32_t s : {0u, 1u, 2u, 3u, 4u, 16u, 17u, 22u}) EXPECT_TRUE(EventManager::IsHappened(kEventAfterRace, s)) << s;
    EXPECT_FALSE(EventManager::IsHappened(kEventAfterRace, 5));
    // ResetRace does not touch this flag, so it is put back by hand.
    SetAllGradedRaces(0);
}

TEST_F(AfterRaceEvents, OwnerGreetingsNeedAnUnclaimedWatchedWin) {
    OnlyAfterRace({10, 12});
    SetOwnerRating(3, 0);
    SetOwnerAffiliation(3, 0);
    SetOwnerReputation(3, 10);
    OwnedBy(1, 3);
    SetOwnerTrainer(3, 0, 10);
    SetOwnerTrainer(3, 1, 11);
    ScopedDialogue use(script_);
    // Claimed by a greeting before the race: nothing.
    EventManager::SetRaceEventOwner(40);
    RunPass();
    EXPECT_EQ(Scene(), "");
    EXPECT_EQ(GetOwnerRating(3), 0u);
    EventManager::SetRaceEventOwner(238);
    RunPass();
    EXPECT_EQ(Scene(),
              "owner 3: 10007\nsecretary 0: 10002\nowner 3: 10084\nowner 3: 10085\nowner 3: 10046\n"
              "secretary 0: 10003\n");
    // The rating leaves 0, so owner 3 no longer counts as unmet at the next win.
    EXPECT_EQ(GetOwnerRating(3), 5u);
    EXPECT_EQ(EventManager::GetRaceEventOwner(), 3);
    EXPECT_FALSE(EventManager::IsHappened(kEventAfterRace, 10)) << "the next owner of the list later";
    EXPECT_FALSE(EventManager::IsHappened(kEventAfterRace, 12)) << "the race was claimed";
    // The next win: nobody of the list is left; owner 24, met already, spends event 12 silently.
    EventManager::SetRaceEventOwner(238);
    script_.Forget();
    RunPass();
    EXPECT_EQ(Scene(), "");
    EXPECT_FALSE(EventManager::IsHappened(kEventAfterRace, 10));
    EXPECT_TRUE(EventManager::IsHappened(kEventAfterRace, 12));
}

TEST_F(AfterRaceEvents, TheInvitationDateRejectsOnlyTheFirstJanuaryAndFourthJuneWeeks) {
    struct Case {
        uint32_t month, week;
        bool passes;
    };
    // The other tests of the condition hold: a known owner with an alias, the player's standing, ranch,
    // funds and two close special persons, a graded win at the race.
    Field(12, 0);
    g_RdeFacts.raceClass = 7;
    // The condition asks for an owner with an alias, so the first one among owners 0 to 55 is
    // taken from the world and not fixed here.
    uint32_t owner = 0;
    while (owner < 56 && !HasOwnerAlias(owner)) ++owner;
    ASSERT_LT(owner, 56u);
    EventManager::SetRaceEventOwner(static_cast<uint16_t>(owner));
    SetOwnerReputation(kPlayerOwner, 5000);
    SetRanchFacilityA(41, 2);
    SetRanchFacilityF(41, 1);
    SetPlayerFunds(200000);
    SetSpecialPersonAffinity(0, 50);
    SetSpecialPersonAffinity(3, 60);
    // Months and weeks count from 0: {0, 0} is the first week of January and {5, 3} the fourth of
    // June.
    for (const Case& c : std::vector<Case>{{0, 0, false}, {0, 1, true}, {3, 2, true}, {5, 3, false}, {5, 2, true},
                                           {5, 0, true}, {6, 0, false}}) {
        uint32_t period = 0, w = 0;
        CalendarToPeriod(c.month, c.week, &period, &w);
        SetPeriodCounter(period);
        SetWeekCounter(w);
        // Reads the date back, so that a wrong conversion shows here and is not mistaken for a
        // wrong condition.
        ASSERT_EQ(GetCalendarMonth(), c.month);
        ASSERT_EQ(GetCalendarWeek(), c.week);
        // Claimed afresh in each round, so a condition that changed the claim cannot affect the
        // next date.
        EventManager::SetRaceEventOwner(static_cast<uint16_t>(owner));
        EXPECT_EQ(EventManager::Test(kEventAfterRace, 9) != 0, c.passes) << c.month << "/" << c.week;
    }
    SetPlayerFunds(199999);
    EXPECT_EQ(EventManager::Test(kEventAfterRace, 9), 0);
}

TEST_F(AfterRaceEvents, TheFollowUpOfTheChanceGreetingClosesItsCycle) {
    OnlyAfterRace({23});
    // Event 23 follows up the chance greeting, so that greeting has to be marked as given.
    EventManager::SetHappened(kEventPreRace, 9, 1);
    ScopedDialogue use(script_);
    // The race after the greeting: the owner was reset, nothing happens and the greeting stays spent.
    RunPass();
    EXPECT_EQ(Scene(), "");
    EXPECT_TRUE(EventManager::IsHappened(kEventPreRace, 9));
    // The race of the greeting: owner 40's horse ran third behind the player's winner.
    OwnedBy(2, 40);
    EventManager::SetRaceEventOwner(40);
    RunPass();
    EXPECT_EQ(Scene(), "owner 40: 61080\n");
    // The follow-up opens the chance greeting again and does not stay spent itself, so the pair
    // can come round once more.
    EXPECT_FALSE(EventManager::IsHappened(kEventPreRace, 9));
    EXPECT_FALSE(EventManager::IsHappened(kEventAfterRace, 23));
}

// Conditions that log the race class they read, and an action that changes the class.
int g_RdeReads = 0;
// The classes in the order they were read, by conditions and actions alike; the sequence shows who
// saw an old reading.
std::vector<uint32_t> g_RdeSeen;
// Answers 0, so the event does not hold and the run goes on to the next slot.
int RdeSeeClass() {
    g_RdeSeen.push_back(ReadRaceEventFacts().raceClass);
    return 0;
}
int RdeSeeClassAndRun() {
    RdeSeeClass();
    return 1;
}
// Changes the class twice and reads after each change, so a reading kept from the conditions would
// show up in the log as a 5.
int RdeRaiseClass() {
    g_RdeFacts.raceClass = 8;
    RdeSeeClass();
    g_RdeFacts.raceClass = 7;
    RdeSeeClass();
    return 1;
}

TEST_F(AfterRaceEvents, ARunReadsTheRaceOnceUntilAnActionChangesIt) {
    // Counts the real reads, which the log of classes cannot show. TearDown puts the saved hooks
    // back.
    g_EventHooks.readRaceFacts = [](RaceEventFacts& f) {
        ++g_RdeReads;
        f = g_RdeFacts;
    };
    // One entry for each slot the category can hold; those left null have no event.
    std::vector<EventFunction> conditions(GetEventCategoryCapacity(kEventAfterRace), nullptr);
    std::vector<EventFunction> actions(conditions.size(), nullptr);
    conditions[0] = conditions[1] = conditions[3] = RdeSeeClass;
    conditions[2] = RdeSeeClassAndRun;
    actions[2] = RdeRaiseClass;
    SetEventTables(kEventAfterRace, conditions.data(), actions.data());
    g_RdeReads = 0;
    g_RdeSeen.clear();
    EventManager::RunAll(kEventAfterRace, 0);
    // Three conditions on one read; the action reads afresh each time; the condition after it too.
    EXPECT_EQ(g_RdeSeen, (std::vector<uint32_t>{5, 5, 5, 8, 7, 7}));
    // One read for the first three conditions, two in the action and one for the condition after
    // it.
    EXPECT_EQ(g_RdeReads, 4);
    // The hold ended with the run: a change between runs is seen.
    g_RdeFacts.raceClass = 6;
    g_RdeSeen.clear();
    // Slot 2 was spent by the run above, so its condition is not asked again. The three that are
    // asked answer 0, which gives -1 and three entries in the log.
    EXPECT_EQ(EventManager::FindFirst(kEventAfterRace, 0), -1);
    EXPECT_EQ(g_RdeSeen, (std::vector<uint32_t>{6, 6, 6}));
    EXPECT_EQ(ReadRaceEventFacts().raceClass, 6u);
    // Outside a run nothing is held, so even two calls in a row see the change between them.
    g_RdeFacts.raceClass = 5;
    EXPECT_EQ(ReadRaceEventFacts().raceClass, 5u);
    // Takes this test's tables out again; TearDown clears the weekly ones alone.
    SetEventTables(kEventAfterRace, nullptr, nullptr);
}

}  // namespace
