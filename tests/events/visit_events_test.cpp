// The talks of visits over the generated world: the trainer's and the ranch's tables (each
// condition with the test that stops it, the talk-done flag included, and one talk per visit), the
// horse score's wrap, the ranch introductions and the fallback's first talk, the owner's talk with
// its thread and small-talk chance, and the partner club's founding offer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/jockey.h"
#include "database/entities/other_persons.h"
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "database/rules/race_tables.h"
#include "events/event_hooks.h"
#include "events/event_manager.h"
#include "events/owner_visit_events.h"
#include "events/visit_events.h"
#include "framework/numbers.h"
#include "gamekit/talk_speakers.h"
#include "media/message_context.h"
#include "media/message_text.h"
#include "tests/events/weekly_events_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/screen_ground.h"
#include "tests/support/scripted_player.h"
#include "tests/support/scripted_random.h"

namespace {

using weekly_test::WeeklyAt;

// Every draw answers 0: each chance succeeds and each pick takes the first.
class ZeroDraws {
public:
    // The destructor passes nullptr and does not put an earlier source back, so these guards must
    // not be nested: the end of an inner one would also drop the source of the outer one.
    ZeroDraws() { SetRandomBelowSource([](uint16_t) -> uint16_t { return 0; }); }
    ~ZeroDraws() { SetRandomBelowSource(nullptr); }
};

// The first draw answers `first` (its bound kept), every later one 0.
class FirstDraw {
public:
    // The lambda captures nothing, so what it needs lives in static members, which the constructor
    // resets for each new object. The counter is tested before it rises: the first draw sees 0,
    // stores its bound and answers `first`, and from the second draw on the answer is 0.
    explicit FirstDraw(uint16_t first) {
        first_ = first;
        bound_ = 0;
        calls_ = 0;
        SetRandomBelowSource([](uint16_t bound) -> uint16_t {
            if (calls_++ > 0) return 0;
            bound_ = bound;
            return first_;
        });
    }
    ~FirstDraw() { SetRandomBelowSource(nullptr); }
    static uint16_t Bound() { return bound_; }

private:
    static inline uint16_t first_ = 0, bound_ = 0;
    static inline uint32_t calls_ = 0;
};

// Base of all the suites below. The talk-done flags, the weekly flag, the event hooks and `last_`
// are static or global and outlive a test, so SetUp puts them to known values and TearDown gives
// the ranking hook back.
class VisitTalkTest : public weekly_test::WeeklyEventsTest {
protected:
    void SetUp() override {
        WeeklyEventsTest::SetUp();
        // From here until the reset in TearDown the talks go to `script_`, which records them and
        // gives the answers and choices a test has prepared.
        use_ = std::make_unique<ScopedDialogue>(script_);
        EventManager::Init();
        SetPlayerSecretary(0);
        SetAllOwnersWeeklyFlag(0);
        EventManager::trainerTalkDone = EventManager::ranchTalkDone = EventManager::ownerTalkDone = 0;
        EventManager::ownerTalkThisWeek = 0;
        // Several talks depend on horses of the player, so a test starts with none and takes those
        // it needs.
        StripPlayerHorses();
        last_ = kRacehorseNone;
        savedRank_ = g_EventHooks.rankFanVote;
    }
    void TearDown() override {
        g_EventHooks.rankFanVote = savedRank_;
        // The dialogue scope refers to `script_`, so it ends before the base fixture is taken
        // down.
        use_.reset();
        WeeklyEventsTest::TearDown();
    }

    // A trainer none of whose talks before the fallback applies: rating 20, his jockeys known to the
    // player, no horse of the player and no grade-one winner in his stable.
    static uint32_t QuietTrainer() {
        // Takes the first trainer whose jockey code is below 400; codes from 400 on count as no
        // jockey. The search does not depend on anything changed here, so repeated calls give the
        // same trainer and bring him back to the quiet state.
        for (uint32_t t = 0; t < 100; ++t) {
            if (GetTrainerJockey(t) >= 400) continue;
            // A rating of 20 is past the limit of the talk of slot 0 (1 holds, 2 does not) and
            // high enough for the introduction of a jockey (from 10). What keeps the introduction
            // silent is therefore the regard of 10 given to his jockeys below.
            SetTrainerRating(t, 20);
            SetJockeyAffinity(GetTrainerJockey(t), 10);
            for (uint32_t k = 0; k < 2; ++k)
                if (GetTrainerJockeyB(t, k) < 400) SetJockeyAffinity(GetTrainerJockeyB(t, k), 10);
            uint16_t found[kRacehorseNone + 1];
            const uint32_t n = FindRacehorsesOfTrainer(0xB0010000u, nullptr, found, t);
            // The whole stable moves to the next trainer, which removes both the player's horses
            // and the grade-one winners that slots 5 and 6 look for.
            for (uint32_t i = 0; i < n; ++i) SetHorseTrainer(found[i], t + 1);
            EventManager::SetTrainerVisit(static_cast<uint16_t>(t));
            SetMsgTrainer(static_cast<uint16_t>(t), 0);
            return t;
        }
        ADD_FAILURE() << "no trainer with a jockey";
        return 0;
    }

    // A grade-one winner in the trainer's stable with the earnings and age code given.
    static uint32_t Champion(uint32_t trainer, uint32_t earnings, uint32_t ageCode, uint32_t skip) {
        // `skip` lets a test ask for several different horses. The horse then goes to owner 0,
        // since a horse of the player in the stable would bring in the talk of slot 5 as well.
        const uint32_t h = TakeHorse(skip);
        SetHorseOwner(h, 0);
        SetHorseTrainer(h, trainer);
        SetHorseGradeWinLevel2(h, 3);
        SetHorseTotalEarnings(h, earnings);
        SetHorseAgeCode(h, ageCode);
        return h;
    }

    // These names match the speakers as the script writes them in its scene, so that an expected
    // scene can be put together as text.
    std::string Trainer(uint32_t t) const { return "trainer " + std::to_string(t); }
    std::string Owner(uint32_t o) const { return "owner " + std::to_string(o); }

    // The horses of the player go back to owner 0.
    static void StripPlayerHorses() {
        // The list is complete before the first owner changes, so the search never runs over data
        // that is being altered.
        uint16_t found[kRacehorseNone + 1];
        const uint32_t n = FindRacehorsesNoFilter(0, found);
        for (uint32_t i = 0; i < n; ++i)
            if (IsPlayerHorse(found[i])) SetHorseOwner(found[i], 0);
    }
    // A horse of the player that won a race last week (the calendar moves after it).
    static uint32_t WinnerOfLastWeek() {
        last_ = TakeHorse();
        WinLastWeek(last_, false);
        return last_;
    }

    // Static because the static helper above and the captureless lambdas of the trainer cases
    // share it: `hold` leaves its horse here and `stop` works on that same horse.
    static inline uint32_t last_ = kRacehorseNone;
    std::unique_ptr<ScopedDialogue> use_;
    void (*savedRank_)(uint16_t, uint16_t*) = nullptr;
};

// ---- Trainers ---------------------------------------------------------------------------------------------

TEST_F(VisitTalkTest, TrainerHorseScoreWrapsAndTheWrappedHorseIsNamed) {
    // The score is unsigned: 4294967294 is 2^32 - 2, a wrapped minus 2. Compared as unsigned it
    // beats the honest 10, so the trainer names `old` and not `ten`. A change to signed scores
    // would change which horse is named.
    const uint32_t t = QuietTrainer();
    const uint32_t young = Champion(t, 5, 2, 0), old = Champion(t, 4, 3, 1);
    EXPECT_EQ(TrainerTalkHorseScore(young), 0u);
    EXPECT_EQ(TrainerTalkHorseScore(old), 4294967294u);
    const uint32_t ten = Champion(t, 7, 0, 2);
    EXPECT_EQ(TrainerTalkHorseScore(ten), 10u);
    ASSERT_EQ(TrainerVisitEventCond006(), 1);
    EXPECT_EQ(TrainerVisitEventAction006(), 0);
    ASSERT_EQ(script_.talks.size(), 2u);
    EXPECT_EQ(script_.talks[0].message, 38298u);
    const std::string said = script_.talks[0].text;
    // The message text depends on the horse set in the context. Rendering 38298 again with each
    // candidate tells which one was named; the unequal text for `ten` proves that the two can be
    // told apart.
    SetMsgRacehorse(static_cast<uint16_t>(old), 0);
    EXPECT_EQ(said, GetMessageText(38298));
    SetMsgRacehorse(static_cast<uint16_t>(ten), 0);
    EXPECT_NE(said, GetMessageText(38298));
    EXPECT_EQ(EventManager::trainerTalkDone, 1);
}

// `hold` makes one slot's condition true for a quiet trainer and `stop` breaks just that. Slots 2
// and 3 have no case of their own; for them the test checks that they stay silent with a quiet
// trainer.
TEST_F(VisitTalkTest, EachTrainerTalkHoldsAndItsTestStopsIt) {
    struct Case {
        uint32_t slot;
        std::function<void(uint32_t)> hold, stop;
    };
    // The pairs sit at the limits where there is one: rating 1 against 2 for slot 0, rating 10
    // against 9 for slot 4. Months count from 0, so slot 7 holds in November (10) and not in the
    // last week of October (9, 3). Slot 8 is the fallback and has nothing to stop it.
    const std::vector<Case> cases = {
        {0, [](uint32_t t) { SetTrainerRating(t, 1); }, [](uint32_t t) { SetTrainerRating(t, 2); }},
        {1, [](uint32_t t) { SetHorseTrainer(WinnerOfLastWeek(), t); },
         [](uint32_t) { SetResultRunner(static_cast<uint16_t>(GetHorseLastRace(last_)), 0, 0, last_ + 1); }},
        {4,
         [](uint32_t t) {
             SetTrainerRating(t, 10);
             SetJockeyAffinity(GetTrainerJockey(t), 0);
         },
         [](uint32_t t) { SetTrainerRating(t, 9); }},
        {5,
         [](uint32_t t) {
             last_ = TakeHorse();
             SetHorseTrainer(last_, t);
         },
         [](uint32_t t) { SetHorseTrainer(last_, t + 1); }},
        {6, [](uint32_t t) { last_ = Champion(t, 1, 1, 0); }, [](uint32_t t) { SetHorseTrainer(last_, t + 1); }},
        {7, [](uint32_t) { WeeklyAt(1, 10, 1); }, [](uint32_t) { WeeklyAt(1, 9, 3); }},
        {8, [](uint32_t) {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        // The date is set again for every case because slots 1 and 7 move the calendar. September
        // lies outside the November talk, which would otherwise disturb the quiet check.
        WeeklyAt(1, 8, 2);
        const uint32_t t = QuietTrainer();
        for (uint32_t s = 0; s < kTrainerVisitEventCount; ++s)
            EXPECT_EQ(kTrainerVisitEventConditions[s](), s == 8 ? 1 : 0) << "quiet trainer, slot " << s;
        c.hold(t);
        EXPECT_EQ(kTrainerVisitEventConditions[c.slot](), 1);
        // With the situation still holding, the flag alone must silence the slot. It is cleared at
        // once so that the check of `stop` does not pass merely because of the flag.
        EventManager::trainerTalkDone = 1;
        EXPECT_EQ(kTrainerVisitEventConditions[c.slot](), 0);
        EventManager::trainerTalkDone = 0;
        if (c.stop) {
            c.stop(t);
            EXPECT_EQ(kTrainerVisitEventConditions[c.slot](), 0);
            // The situation that `stop` broke is built again, as the visit below needs the
            // condition to hold.
            c.hold(t);
        }
        // The visit: exactly one talk, the slot's own.
        script_.Forget();
        ZeroDraws draws;
        // Runs through all the slots of the visit. The fallback's condition holds as well, so a
        // single opening shows that the first talk sets the flag in time to keep the later ones
        // out.
        EventManager::RunAll(kEventTrainerVisit, 0);
        EXPECT_EQ(script_.Count("open"), 1u) << script_.Transcript();
        ASSERT_FALSE(script_.talks.empty());
        // The first message of each talk, indexed by slot. The entries at 2 and 3 keep the places
        // of the others right.
        const uint32_t first[] = {38262, 38265, 38269, 38272, 38292, 38296, 38298, 38300, 38303};
        EXPECT_EQ(script_.talks[0].message, first[c.slot]);
        EXPECT_EQ(script_.talks[0].speaker, TrainerSpeaker(t));
        EXPECT_EQ(EventManager::trainerTalkDone, 1);
        // Left at 1, the flag would make the quiet check of the next case fail at slot 8.
        EventManager::trainerTalkDone = 0;
        StripPlayerHorses();
        last_ = kRacehorseNone;
    }
}

TEST_F(VisitTalkTest, TrainerTalksChangeRatingsAndNameTheirSubjects) {
    const uint32_t t = QuietTrainer();
    SetTrainerRating(t, 1);
    // The action is called without its condition and raises the rating from 1 to 5, which also
    // takes the trainer out of the reach of this talk.
    TrainerVisitEventAction000();
    EXPECT_EQ(GetTrainerRating(t), 5u);
    EventManager::trainerTalkDone = 0;
    // The first further jockey without regard is introduced, register 0 telling it is not the main one.
    const uint32_t j = GetTrainerJockeyB(t, 0);
    // Codes from 400 on mean no jockey, so the introduction below would have nobody to present.
    ASSERT_LT(j, 400u);
    SetJockeyAffinity(j, 0);
    SetTrainerRating(t, 10);
    script_.Forget();
    ASSERT_EQ(TrainerVisitEventCond004(), 1);
    TrainerVisitEventAction004();
    EXPECT_EQ(GetJockeyAffinity(j), 5u);
    EXPECT_EQ(script_.Scene(), Trainer(t) + ": 38292\njockey " + std::to_string(j) + ": 38294\n" + Trainer(t) +
                                   ": 38293\n");
    // In November the trainer tells his place by this year's wins (equal wins in list order).
    WeeklyAt(1, 10, 0);
    script_.Forget();
    // Emptied so that the indexes below count the talks of this action alone.
    script_.talks.clear();
    TrainerVisitEventAction007();
    uint16_t trainers[223];
    const uint32_t n = FindTrainersNoFilter(0xB0000000u, trainers);
    // Ties go to the trainer listed first. Before `t` an equal number of wins counts against him,
    // after him only a greater one does. With wins 5, 7, 5 (his), 5, 6 the first loop adds 2 and
    // the second 1, giving place 4.
    int32_t place = 1;
    for (uint32_t i = 0; i < n && trainers[i] != t; ++i)
        if (GetTrainerFinishes(trainers[i], 0) >= GetTrainerFinishes(t, 0)) ++place;
    // The trainers after `t` are picked by number and not by position, which relies on the search
    // listing them in rising order.
    for (uint32_t i = 0; i < n; ++i)
        if (trainers[i] > t && GetTrainerFinishes(trainers[i], 0) > GetTrainerFinishes(t, 0)) ++place;
    ASSERT_EQ(script_.talks.size(), 2u);
    // Register 0 carries the place into the text, so equal texts mean that the trainer told the
    // place worked out above.
    SetMsgRegister(place, 0);
    EXPECT_EQ(script_.talks[1].text, GetMessageText(38301));
}

// ---- Ranches ----------------------------------------------------------------------------------------------

class RanchTalkTest : public VisitTalkTest {
protected:
    void SetUp() override {
        VisitTalkTest::SetUp();
        // Relations decide how many ranches count as related, so all start at 0 and a test raises
        // exactly those it wants.
        for (uint32_t r = 0; r < kRanchCount; ++r) SetRanchRelation(r, 0);
        // The introduction depends on this facility: with 2 it can take place, and a test further
        // down sets 1 to keep it out.
        SetRanchFacilityA(41, 2);
        // The visited ranch is one made from a template; the related ranches are counted among those
        // the introduction looks at.
        CreateRanchFromTemplate(home_, 33);
        SetRanchPerson(home_, 3);
        uint16_t scope[kRanchCount + 1];
        // The visited ranch may or may not be among those found. `homeInScope_` records which,
        // because a relation given to it raises the number of related ranches only if it is in the
        // list.
        const uint32_t n = FindRanches(0x9E000000u, nullptr, scope);
        for (uint32_t i = 0; i < n; ++i) {
            if (scope[i] == home_) homeInScope_ = true;
            if (others_.size() < 3 && scope[i] != home_) others_.push_back(scope[i]);
        }
        ASSERT_EQ(others_.size(), 3u);
        EventManager::SetRanchVisit(static_cast<uint16_t>(home_));
    }
    uint32_t home_ = 25;
    bool homeInScope_ = false;
    std::vector<uint32_t> others_;
};

TEST_F(RanchTalkTest, IntroductionNeedsReputationForEachRelatedRanch) {
    SetRanchRelation(home_, 85);
    // Three related ranches in all.
    for (uint32_t i = 0; i < (homeInScope_ ? 2u : 3u); ++i) SetRanchRelation(others_[i], 5);
    ZeroDraws draws;
    SetOwnerReputation(kPlayerOwner, 23999);
    EXPECT_EQ(RanchVisitEventCond000(), 0);
    EXPECT_EQ(GetRelatedRanchCount(), 3u);
    SetOwnerReputation(kPlayerOwner, 24000);
    EXPECT_EQ(RanchVisitEventCond000(), 1);
    EventManager::ranchTalkDone = 1;
    EXPECT_EQ(RanchVisitEventCond000(), 0);
    EventManager::ranchTalkDone = 0;
    // Automatic advance alone stops the introduction here: the flag is clear again and the
    // reputation still suffices.
    SetAutoAdvanceWeeks(4);
    EXPECT_EQ(RanchVisitEventCond000(), 0);
}

TEST_F(RanchTalkTest, IntroductionEndsByTheVisitedRanchsRelation) {
    SetOwnerReputation(kPlayerOwner, 60000);
    const std::string p = "ranch-person " + std::to_string(GetRanchPerson(home_));
    struct Case {
        uint32_t relation;
        std::string ending;
        uint32_t introducedAfter;
    };
    // Only the first row, with a relation of at least 80, lifts the introduced ranch to 100; 60
    // and 40 differ in the closing line and leave its relation alone. The ending of the first row
    // has three speakers, so the expected scene spells it out below and does not use the `ending`
    // text.
    for (const Case& c : std::vector<Case>{{85, "36008 36009 36010", 100}, {60, "36011", 7}, {40, "36012", 7}}) {
        SCOPED_TRACE(c.relation);
        SetRanchRelation(home_, c.relation);
        ZeroDraws draws;
        ASSERT_EQ(RanchVisitEventCond000(), 1);
        // The condition also chooses the ranch to introduce and leaves it in slot 8 for the
        // action, so it must run first and the slot be read after it.
        const uint32_t d = EventManager::slot[8];
        // A relation of 7 is neither the starting 0 nor the 100 of a successful introduction, so
        // both a change and its absence show.
        SetRanchRelation(d, 7);
        script_.Forget();
        EXPECT_EQ(RanchVisitEventAction000(), 0);
        const std::string q = "ranch-person " + std::to_string(GetRanchPerson(d));
        std::string expected = p + ": 36005\n" + q + ": 36006\n" + p + ": 36007\n";
        if (c.relation >= 80)
            expected += p + ": 36008\n" + q + ": 36009\n" + Secretary() + ": 36010\n";
        else
            expected += p + ": " + c.ending + "\n";
        EXPECT_EQ(script_.Scene(), expected);
        EXPECT_EQ(GetRanchRelation(d), c.introducedAfter);
        EXPECT_EQ(EventManager::ranchTalkDone, 1);
        EventManager::ranchTalkDone = 0;
        // Back to the starting value, so that the next row begins with the same relations as this
        // one.
        SetRanchRelation(d, 0);
    }
}

TEST_F(RanchTalkTest, TheFallbackTalkIsTheFirstAndLiftsTheRelation) {
    WeeklyAt(1, 0, 0);
    ASSERT_EQ(GetRanchRelation(home_), 0u);
    ZeroDraws draws;
    EventManager::RunAll(kEventRanchVisit, 0);
    EXPECT_EQ(script_.Count("open"), 1u) << script_.Transcript();
    ASSERT_FALSE(script_.talks.empty());
    EXPECT_EQ(script_.talks[0].message, 6000u);
    EXPECT_EQ(GetRanchRelation(home_), 1u);
    EXPECT_EQ(EventManager::ranchTalkDone, 1);
    // Under automatic advance the fallback stays silent and leaves the visit open.
    EventManager::ranchTalkDone = 0;
    // The relation rose to 1 above; from 0 again, a silent lift by the action would be seen.
    SetRanchRelation(home_, 0);
    SetAutoAdvanceWeeks(4);
    script_.Forget();
    EXPECT_EQ(RanchVisitEventAction007(), 0);
    EXPECT_TRUE(script_.talks.empty());
    EXPECT_EQ(GetRanchRelation(home_), 0u);
}

TEST_F(RanchTalkTest, FriendsTalksNeedTheirRanchAndHappenOnce) {
    SetRanchRelation(home_, 10);
    SetRanchSuffix(home_, 1);
    SetRanchFacilityI(home_, 0);
    SetRanchFacilityA(41, 1);   // no introduction
    // No laid-up horse bred at the ranch: the friend of horse care meets the ranch's person.
    uint16_t bred[kRacehorseNone + 1];
    const uint32_t n = FindRacehorsesOfRanch(0xB0000000u, IsLaidUpHorse, bred, home_);
    // A laid-up horse here belongs to the sequel of slot 6, so clearing the reasons for rest
    // leaves slot 5 as the one that applies.
    for (uint32_t i = 0; i < n; ++i) SetHorseRestReason(bred[i], 0);
    SetOwnerReputation(kPlayerOwner, 0);
    ASSERT_EQ(RanchVisitEventCond005(), 1);
    EXPECT_EQ(RanchVisitEventCond006(), 0);
    const uint32_t before = GetSpecialPersonAffinity(3);
    EventManager::RunAll(kEventRanchVisit, 0);
    EXPECT_EQ(script_.Count("open"), 1u) << script_.Transcript();
    EXPECT_EQ(script_.talks.front().message, 45219u);
    EXPECT_EQ(GetSpecialPersonAffinity(3), before + 10);
    EXPECT_TRUE(EventManager::IsHappened(kEventRanchVisit, 5));
    // Once happened, it gives way; with a laid-up horse of the ranch its sequel follows.
    EventManager::ranchTalkDone = 0;
    // The flag was cleared first, so this 0 comes from the mark that the event has happened and
    // not from a talk already held.
    EXPECT_EQ(EventManager::Test(kEventRanchVisit, 5), 0);
    const uint32_t h = TakeHorse();
    SetHorseKeptRanch(h, home_);
    SetHorseRestReason(h, 2);
    EXPECT_EQ(RanchVisitEventCond006(), 1);
    SetRanchFacilityI(home_, 1);
    EXPECT_EQ(RanchVisitEventCond006(), 0);
}

// ---- Owners -----------------------------------------------------------------------------------------------

class OwnerTalkTest : public VisitTalkTest {
protected:
    void SetUp() override {
        VisitTalkTest::SetUp();
        SetVisitedOwner(238);
        // Topic and stage form the thread that carries a subject from one owner's talk to the
        // next. Both start at 0, so a thread found afterwards was begun by the talk under test.
        SetOwnerVisitTopic(0);
        SetOwnerVisitStage(0);
        // An owner without racehorses, so that no race talk comes between the pickers.
        uint16_t found[kRacehorseNone + 1];
        const uint32_t n = FindRacehorsesOfOwnerNoFilter(0, found, kOwner);
        for (uint32_t i = 0; i < n; ++i) SetHorseOwner(found[i], 0);
        SetOwnerRating(kOwner, 0);
        EventManager::SetOwnerVisit(static_cast<uint16_t>(kOwner));
    }
    // The owner's talk's lines without the speaker (always the owner).
    std::string Said() const {
        // A space follows each number, the last one too, so expected strings must end with a
        // space.
        std::string out;
        for (const test_support::TalkRecord& t : script_.talks) out += std::to_string(t.message) + " ";
        return out;
    }
    static void Thread(uint32_t topic, uint32_t stage) {
        SetOwnerVisitTopic(topic);
        SetOwnerVisitStage(stage);
    }
    static constexpr uint32_t kOwner = 5;
};

TEST_F(OwnerTalkTest, TheFirstWeekOfTheYearOnlyGreets) {
    WeeklyAt(2, 0, 0);
    SetOwnerRating(kOwner, 40);
    // Nothing is scripted because the greeting is expected to take no draw.
    test_support::ScriptedRandom none;
    TalkOwnerNews(kOwner);
    EXPECT_EQ(Said(), "6015 58092 ");
    EXPECT_EQ(script_.talks[0].speaker, OwnerSpeaker(kOwner));
    // The rating stays as it was, yet the owner is still recorded as visited and as talked to this
    // week.
    EXPECT_EQ(GetOwnerRating(kOwner), 40u);
    EXPECT_EQ(GetVisitedOwner(), kOwner);
    EXPECT_TRUE(GetOwnerWeeklyFlag(kOwner));
}

TEST_F(OwnerTalkTest, FanVoteOfDecemberWithTheRankingCutShort) {
    WeeklyAt(1, 11, 1);
    // Static so that the hook, a plain function pointer, can reach it without a capture. It is
    // assigned on a line of its own because a static initialiser would run only once, even if the
    // test is repeated in one process.
    static uint32_t first;
    first = TakeHorse();
    // The ranking has one horse; the places after it are nobody's.
    g_EventHooks.rankFanVote = [](uint16_t code, uint16_t* top) {
        EXPECT_EQ(code, 0xCE60);
        top[0] = static_cast<uint16_t>(first);
    };
    SetOwnerRating(kOwner, 45);
    {
        // 99 is the highest answer to a draw below 100, so it stays outside the small-talk chance
        // and the vote is reached. The rating then rises by 3, from 45 to 48, and topic 4 starts
        // at stage 1.
        test_support::ScriptedRandom draws({99});   // no small talk
        TalkOwnerNews(kOwner);
    }
    EXPECT_EQ(Said(), "6015 37022 ");
    EXPECT_EQ(GetOwnerRating(kOwner), 48u);
    EXPECT_EQ(GetOwnerVisitTopic(), 4u);
    EXPECT_EQ(GetOwnerVisitStage(), 1u);
    // Without a ranking the vote has nothing to tell.
    g_EventHooks.rankFanVote = nullptr;
    EXPECT_EQ(TalkFanVote(0xCE60, kOwner, 45), -1);
    EXPECT_EQ(TalkFanVote(0x1234, kOwner, 45), -1);
}

TEST_F(OwnerTalkTest, TheSeriesLeaderTalkEndsItsThreadAtTheLastStage) {
    WeeklyAt(1, 11, 2);
    const uint32_t h = TakeHorse();
    // The player's horse wins every series race of the programme run so far.
    uint32_t races = 0;
    // The series list ends with kRaceNone and may hold codes that are not valid, which are passed
    // over. In each race left, `h` takes first place and the other seven places are empty, so no
    // other horse can lead.
    for (uint32_t i = 0; GetSeriesRaceCode(i) != kRaceNone; ++i) {
        const uint16_t code = GetSeriesRaceCode(i);
        if (!IsRaceCodeValid(code)) continue;
        ClearResult(code, 0);
        SetResultFieldSize(code, 0, 8);
        for (uint32_t p = 0; p < 8; ++p) SetResultRunner(code, p, 0, p == 0 ? h : kRacehorseNone);
        ++races;
    }
    ASSERT_GT(races, 0u);
    ASSERT_EQ(GetSeriesLeader(nullptr), h);
    SetOwnerRating(kOwner, 50);
    // At stage 3 the talk closes the thread: the stage returns to 0 while the topic stays 13, and
    // the rating rises from 50 to 54.
    Thread(13, 3);
    EXPECT_EQ(TalkSeriesLeader(kOwner, 50), 58008);
    EXPECT_EQ(GetOwnerVisitStage(), 0u);
    EXPECT_EQ(GetOwnerVisitTopic(), 13u);
    EXPECT_EQ(GetOwnerRating(kOwner), 54u);
    // A thread of a saved game with a topic out of range matches no row and changes nothing.
    for (uint8_t topic : {18, 200})
        for (uint32_t stage : {1u, 2u, 3u}) {
            SetOwnerVisitStage(stage);
            // The byte is written straight into the state block, as a loaded game would bring it,
            // without passing through the setter.
            GetGameStateBlock()[game_state::kOwnerVisitTopic] = topic;
            EXPECT_EQ(TalkSeriesLeader(kOwner, 50), -1);
            EXPECT_EQ(GetOwnerVisitTopic(), topic);
            EXPECT_EQ(GetOwnerVisitStage(), stage);
        }
    // A previous owner out of range is never named.
    GetGameStateBlock()[game_state::kVisitedOwner] = 250;
    SetOwnerVisitStage(1);
    // Topic 5 is a valid thread here, so what is under test is the previous owner, 250. The talk
    // still answers 58040 and clears the topic.
    GetGameStateBlock()[game_state::kOwnerVisitTopic] = 5;
    SetMsgOwner(7, 0);
    EXPECT_EQ(TalkSharedRace(kOwner, 50, h, h, GetSeriesRaceCode(1)), 58040);
    EXPECT_EQ(GetOwnerVisitTopic(), 0u);
}

TEST_F(OwnerTalkTest, OpinionsRaiseTheRatingAndLeaveTheThread) {
    struct Case {
        uint32_t month, param, player, owner;
        int32_t message;
    };
    const std::vector<Case> cases = {
        {4, 2, 8, 8, 58048}, {4, 2, 2, 3, 58049}, {4, 2, 8, 5, -1}, {9, 21, 2, 2, 58062}, {9, 21, 7, 9, 58063},
        {1, 15, 3, 3, 58045}, {6, 3, 7, 7, 58054},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        WeeklyAt(1, c.month, 1);
        // All 28 parameters start at a middle 5 for both sides, so the one set below is the only
        // matter on which they can share a view. Two high values (8 and 8, 7 and 9) or two low
        // ones (2 and 2, 2 and 3) give an opinion; 8 against 5 gives none.
        for (uint32_t n = 1; n <= 28; ++n) {
            SetOwnerParam(kPlayerOwner, n, 5);
            SetOwnerParam(kOwner, n, 5);
        }
        SetOwnerParam(kPlayerOwner, c.param, c.player);
        SetOwnerParam(kOwner, c.param, c.owner);
        SetOwnerRating(kOwner, 20);
        // A thread already running must come through unchanged, whether or not an opinion is
        // found.
        Thread(5, 2);
        EXPECT_EQ(PickOwnerOpinion(kOwner), c.message);
        EXPECT_EQ(GetOwnerRating(kOwner), c.message < 0 ? 20u : 21u);
        EXPECT_EQ(GetOwnerVisitTopic(), 5u);
        EXPECT_EQ(GetOwnerVisitStage(), 2u);
    }
}

TEST_F(OwnerTalkTest, EachOwnerTalkedToThisWeekAddsTwoPercentOfSmallTalk) {
    WeeklyAt(1, 4, 1);
    // In May this shared 8 yields opinion 58048, the known talk that appears when small talk does
    // not take its place.
    SetOwnerParam(kPlayerOwner, 2, 8);
    SetOwnerParam(kOwner, 2, 8);
    uint16_t owners[239];
    const uint32_t n = FindOwners(0xB0000000u, nullptr, owners);
    uint32_t flagged = 0;
    for (uint32_t i = 0; i < n && flagged < 3; ++i)
        if (owners[i] != kOwner) SetOwnerWeeklyFlag(owners[i], 1), ++flagged;
    ASSERT_EQ(flagged, 3u);
    for (uint16_t draw : {6, 5}) {
        SCOPED_TRACE(draw);
        script_.Forget();
        script_.talks.clear();
        FirstDraw first(draw);
        TalkOwnerNews(kOwner);
        EXPECT_EQ(FirstDraw::Bound(), 100u);
        ASSERT_EQ(script_.talks.size(), 2u);
        // 6 of 100 divert to small talk: a draw of 5 does, 6 does not.
        if (draw == 6)
            EXPECT_EQ(script_.talks[1].message, 58048u);
        else
            EXPECT_TRUE(script_.talks[1].message >= 58069 && script_.talks[1].message <= 58086)
                << script_.talks[1].message;
        // The talk has just flagged this owner. Without clearing it, the next round would be small
        // talk whatever the draw and would prove nothing about the limit.
        SetOwnerWeeklyFlag(kOwner, 0);
    }
    // A second talk with the same owner in the week is small talk whatever the draw.
    SetOwnerWeeklyFlag(kOwner, 1);
    script_.talks.clear();
    // A running thread is set up to show that this small talk drops it: topic and stage both end
    // at 0.
    Thread(6, 2);
    FirstDraw high(99);
    TalkOwnerNews(kOwner);
    ASSERT_EQ(script_.talks.size(), 2u);
    EXPECT_NE(script_.talks[1].message, 58048u);
    EXPECT_EQ(GetOwnerVisitTopic(), 0u);
    EXPECT_EQ(GetOwnerVisitStage(), 0u);
}

// ---- The founding offer -----------------------------------------------------------------------------------

class FoundingOfferTest : public OwnerTalkTest {
protected:
    void SetUp() override {
        OwnerTalkTest::SetUp();
        WeeklyAt(1, 2, 1);
        // The offer needs this earlier event to have happened and must not have happened itself.
        EventManager::SetHappened(kEventAfterRace, 9, 1);
        EventManager::SetHappened(kEventOwnerVisit, 0, 0);
        SetInvitingOwner(kOwner);
        SetPartnerCandidate(7);
        // A partner must have an affinity of at least 50, so person 2 is the sole choice.
        // Candidate 7, set above, is none of these six and shows later whether a choice was
        // stored.
        for (uint32_t p = 0; p < 6; ++p) SetSpecialPersonAffinity(p, p == 2 ? 60 : 49);
    }
    // The eleven talks before the first question, shared by the tests that decline and accept; the
    // test on screen steps through the same eleven.
    std::string Opening() const {
        const std::string o = Owner(kOwner) + ": ", s = Secretary() + ": ";
        return o + "33007\n" + s + "33008\n" + s + "33009\n" + o + "33010\n" + s + "33011\n" + o + "33012\n" + o +
               "33013\n" + o + "33014\n" + o + "33015\n" + o + "33016\n" + s + "33017\n";
    }
};

TEST_F(FoundingOfferTest, TheConditionNeedsAPartnerToChoose) {
    EXPECT_EQ(OwnerVisitEventCond000(), 1);
    SetSpecialPersonAffinity(2, 49);
    EXPECT_EQ(OwnerVisitEventCond000(), 0);
    SetSpecialPersonAffinity(2, 50);
    EXPECT_EQ(OwnerVisitEventCond000(), 1);
    EventManager::ownerTalkDone = 1;
    EXPECT_EQ(OwnerVisitEventCond000(), 0);
    EventManager::ownerTalkDone = 0;
    // Months and weeks count from 0. The second week of January is too early and the third is in
    // time, while the first week of August is too late.
    WeeklyAt(1, 0, 1);
    EXPECT_EQ(OwnerVisitEventCond000(), 0);
    WeeklyAt(1, 7, 0);
    EXPECT_EQ(OwnerVisitEventCond000(), 0);
    WeeklyAt(1, 0, 2);
    EXPECT_EQ(OwnerVisitEventCond000(), 1);
    SetInvitingOwner(kOwner + 1);
    EXPECT_EQ(OwnerVisitEventCond000(), 0);
}

TEST_F(FoundingOfferTest, DecliningTwiceEndsTheOfferForTheWeek) {
    // No to the offer, then yes to the question that confirms the refusal. Neither sets the
    // happened mark, so the offer remains for a later week.
    script_.answers = {false, true};
    EventManager::RunAll(kEventOwnerVisit, 0);
    const std::string s = Secretary() + ": ";
    EXPECT_EQ(script_.Scene(), Opening() + s + "33018? → no\n" + s + "33022? → yes\n" + s + "33023\n");
    EXPECT_FALSE(EventManager::IsHappened(kEventOwnerVisit, 0));
    EXPECT_EQ(EventManager::ownerTalkThisWeek, 1);
    EXPECT_EQ(GetPartnerCandidate(), 7u);
    // The next visit that week: no offer, the owner's talk instead.
    script_.Forget();
    script_.talks.clear();
    // Cleared so that the weekly flag, still 1, is what keeps the offer out of this second visit.
    EventManager::ownerTalkDone = 0;
    ZeroDraws draws;
    EventManager::RunAll(kEventOwnerVisit, 0);
    EXPECT_EQ(script_.Count("open"), 1u);
    ASSERT_FALSE(script_.talks.empty());
    EXPECT_EQ(script_.talks[0].message, 6015u);
}

TEST_F(FoundingOfferTest, TheOnlyPartnerIsAskedAgainUntilConfirmed) {
    // Yes to the offer, no to the partner chosen, then yes. The no leads back to the menu, which
    // is why two choices are needed, and the menu appears even with a single row.
    script_.answers = {true, false, true};
    script_.choices = {0, 0};
    EventManager::RunAll(kEventOwnerVisit, 0);
    const std::string s = Secretary() + ": ";
    const std::string menu = std::string("menu -1,-1 ") + GetSpecialPersonFullName(2) + " → 0\n";
    EXPECT_EQ(script_.Scene(), Opening() + s + "33018? → yes\n" + s + "33019\n" + menu + s + "33020? → no\n" + menu +
                                   s + "33020? → yes\n" + s + "33021\n");
    EXPECT_TRUE(EventManager::IsHappened(kEventOwnerVisit, 0));
    EXPECT_EQ(GetPartnerCandidate(), 2u);
    EXPECT_EQ(EventManager::ownerTalkDone, 1);
}

// ---- On screen ------------------------------------------------------------------------------------------

TEST_F(VisitTalkTest, TheTrainersFirstTalkOnScreen) {
    const test_support::BusyGround ground;
    const uint32_t t = QuietTrainer();
    SetTrainerRating(t, 1);
    // The fixture's dialogue scope ends before a new one is opened, so that the talks pass through
    // the screen and do not go straight to the script.
    use_.reset();
    test_support::TalksOnScreen talks(script_);
    ScopedDialogue use(talks);
    test_support::ScriptedPlayer player(*platform_);
    player.Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("trainer_first_talk"); })
        .Next()
        .Next();
    EXPECT_EQ(TrainerVisitEventAction000(), 0);
    // Steps left over would mean that the talk ended sooner than the scripted player expected.
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_EQ(GetTrainerRating(t), 5u);
}

TEST_F(FoundingOfferTest, ThePartnersMenuOnScreen) {
    const test_support::BusyGround ground;
    // A second partner with a higher affinity. The first row still gives person 2 at the end, so
    // the menu is not sorted by affinity.
    SetSpecialPersonAffinity(4, 80);
    use_.reset();
    test_support::TalksOnScreen talks(script_);
    ScopedDialogue use(talks);
    test_support::ScriptedPlayer player(*platform_);
    // Steps through the eleven opening talks; then come the yes to the offer and the talk that
    // leads to the menu.
    for (int i = 0; i < 11; ++i) player.Next();
    player.Yes().Next();
    player.Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("founding_offer_partners"); })
        .Click(Point{400, 288})   // the first row
        .Yes()
        .Next();
    EXPECT_EQ(OwnerVisitEventAction000(), 1);
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_EQ(GetPartnerCandidate(), 2u);
}

}  // namespace
