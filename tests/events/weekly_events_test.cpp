// The weekly events of slots 0-31 over the generated world: when each condition holds and the
// test that stops it, and the scenes of the actions read through the scripted dialogue's scene
// lines with the state they change.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "database/rules/big_races.h"
#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/jockey.h"
#include "database/entities/other_persons.h"
#include "database/entities/owner.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/entities/race_calendar.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/sire_line.h"
#include "database/storage/static_objects.h"
#include "database/entities/stallion.h"
#include "database/entities/broodmare.h"
#include "database/entities/trainer.h"
#include "events/event_manager.h"
#include "events/weekly_events.h"
#include "framework/display.h"
#include "gamekit/talk_speakers.h"
#include "tests/events/weekly_events_fixture.h"
#include "tests/info/info_world_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_player.h"
#include "tests/support/scripted_random.h"

namespace {

using namespace weekly_test;

// ---- Conditions ------------------------------------------------------------------------------------------

TEST_F(WeeklyEventsTest, EachConditionHoldsAndItsFirstTestStopsIt) {
    // Race indices of slot 0. The hold step marks all 21 as won, and the stop step takes back 643
    // alone, which shows that one race still to win is enough to stop the event. The array is
    // static, so the lambdas below can name it without a capture.
    static const uint16_t kFirstList[21] = {643, 654, 690, 725, 735, 742, 751, 762, 828, 975, 990,
                                            1009, 1026, 1043, 1059, 2272, 2273, 1108, 1123, 1590, 2010};
    // The same kind of list for slot 1, with 93 as the race taken back.
    static const uint16_t kSecondList[21] = {93,  117, 1347, 137, 52,  153, 1380, 1379, 253,  267, 284,
                                             1316, 386, 395,  396, 398, 397, 399,  2009, 1304, 1303};
    // Set up before the table runs because several rows lean on this horse: slots 25 and 30
    // capture it, and the rest reports of slots 22 to 24 need a resting horse to pick.
    const uint32_t resting = TakeHorse();
    SetHorseRestReason(resting, 1);
    SetHorseSpeed(resting, 70);
    SetHorseGrowthReserve(resting, 10);
    SetHorseGradeWinLevel2(resting, 3);

    // `hold` builds the state in which the condition gives 1. `stop` then changes one thing on top
    // of it, so a 0 afterwards can be put down to that change.
    struct Case {
        uint32_t slot;
        std::function<void()> hold;
        std::function<void()> stop;
    };
    // The rows run in order on one world with no reset between them, so each inherits what the
    // earlier ones left. Slot 25, for example, changes the resting horse's rest reason to 2 after
    // slots 22 to 24 have run with reason 1. Take care when moving a row. Slots 4, 15, 20, 27, 29
    // and 31 are missing here because they need more setup and are tested separately.
    const std::vector<Case> cases = {
        {0, [] { for (uint16_t r : kFirstList) SetPlayerWonRace(r, 1); }, [] { SetPlayerWonRace(643, 0); }},
        {1, [] { for (uint16_t r : kSecondList) SetPlayerWonRace(r, 1); }, [] { SetPlayerWonRace(93, 0); }},
        {2, [] { EventManager::SetHappened(kEventStoryFlags, 18, 1); },
         [] { EventManager::SetHappened(kEventStoryFlags, 18, 0); }},
        {3, [] { WeeklyAt(19, 0, 0); }, [] { WeeklyAt(19, 0, 1); }},
        {5, [] { WeeklyAt(5, 2, 0); SetOwnerReputation(56, 10001); }, [] { WeeklyAt(5, 2, 1); }},
        {6, [] { for (uint32_t o = 40; o < 48; ++o) SetOwnerRating(o, o == 43 ? 0 : 10); SetOwnerFamilyName(43, "森"); },
         [] { SetOwnerRating(43, 10); }},
        {7, [] { WeeklyAt(1, 0, 0); }, [] { WeeklyAt(1, 0, 1); }},
        {8, [] { WeeklyAt(1, 0, 1); }, [] { WeeklyAt(1, 0, 2); }},
        {9, [] { WeeklyAt(1, 0, 2); }, [] { WeeklyAt(1, 0, 3); }},
        {10, [] { WeeklyAt(1, 0, 3); }, [] { WeeklyAt(1, 1, 0); }},
        {11, [] { WeeklyAt(1, 1, 0); }, [] { WeeklyAt(1, 1, 1); }},
        {12, [] { WeeklyAt(1, 1, 1); }, [] { WeeklyAt(1, 1, 2); }},
        {13, [] { WeeklyAt(1, 1, 2); }, [] { WeeklyAt(1, 1, 3); }},
        {14, [] { WeeklyAt(1, 6, 0); }, [] { WeeklyAt(1, 6, 1); }},
        {16, [] { WeeklyAt(0, 4, 0); }, [] { WeeklyAt(1, 4, 0); }},
        {17, [] { WeeklyAt(0, 3, 1); }, [] { WeeklyAt(1, 3, 1); }},
        {18, [] { SetOwnerWins(56, 1); }, [] { SetOwnerWins(56, 0); }},
        {19, [] { SetOwnerGradedWins(56, 1); }, [] { SetOwnerGradedWins(56, 0); }},
        {21, [] { SetOwnerTopGradeWins(56, 1); }, [] { SetOwnerTopGradeWins(56, 0); }},
        {22, [] { WeeklyAt(1, 6, 1); SetRanchFacilityH(41, 0); }, [] { WeeklyAt(1, 6, 2); }},
        {23, [] { WeeklyAt(1, 6, 1); SetRanchFacilityH(41, 1); }, [] { WeeklyAt(1, 6, 2); }},
        {24, [] { WeeklyAt(1, 6, 1); SetRanchFacilityH(41, 2); }, [] { SetRanchFacilityH(41, 1); }},
        {25, [resting] { WeeklyAt(3, 5, 0); SetHorseRestReason(resting, 2); }, [] { WeeklyAt(4, 5, 0); }},
        {26, [] { WeeklyAt(2, 0, 0); }, [] { WeeklyAt(3, 0, 0); }},
        {28, [] { WeeklyAt(1, 5, 0); SetOwnerRating(11, 10); }, [] { WeeklyAt(1, 5, 1); }},
        {30,
         [resting] {
             // Both placing tables are emptied first, so the entry at index 3 is the sole placing
             // and index 0 stays empty. The winner's case further down fills index 0 instead, for
             // slots 29 and 31.
             SetEventHorse(0, resting);
             ClearHorseTurfPlacings(resting);
             ClearHorseDirtPlacings(resting);
             SetHorseTurfPlacings(resting, 3, 5);
         },
         [] { EventManager::MarkTopicUsed(0); }},
    };
    // The conditions are called straight from their table and not through EventManager::Try, so no
    // action runs in between and changes the state the next row starts from.
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        c.hold();
        EXPECT_EQ(kWeeklyEventConditions[c.slot](), 1);
        c.stop();
        EXPECT_EQ(kWeeklyEventConditions[c.slot](), 0);
    }

    // The winners of last week: a grade-two or three win of a horse with that one graded win, and
    // the story horse's first win, a graded one.
    EventManager::ClearTopics();
    // The resting horse already belongs to the player, so TakeHorse passes over it and returns a
    // different one.
    const uint32_t winner = TakeHorse();
    SetHorseGradeWinLevel2(winner, 2);
    // This call also moves the calendar to the week after the race it finds. The code is kept
    // because the last race is removed and put back below, and because its period and week are
    // needed again for slot 27.
    const uint16_t code = WinLastWeek(winner, false);
    ASSERT_EQ(WeeklyEventCond020(), 1);
    EXPECT_EQ(EventManager::slot[0], winner);
    // Without a last race there is no win of last week to report, although the stored result still
    // names the horse as winner.
    SetHorseLastRace(winner, kRaceCodeNone);
    EXPECT_EQ(WeeklyEventCond020(), 0);
    SetHorseLastRace(winner, code);
    SetEventHorse(0, winner);
    ClearHorseTurfPlacings(winner);
    ClearHorseDirtPlacings(winner);
    SetHorseTurfPlacings(winner, 0, 1);
    // Slots 29 and 31 accept the same state, a first win that was also a graded one. The topics
    // are cleared at the end of each round, or the mark made for slot 29 would stop slot 31 before
    // its own check.
    for (uint32_t slot : {29u, 31u}) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        EXPECT_EQ(kWeeklyEventConditions[slot](), 1);
        EventManager::MarkTopicUsed(0);
        EXPECT_EQ(kWeeklyEventConditions[slot](), 0);
        EventManager::ClearTopics();
    }
    // A horse of the player that races this week brings owner 11.
    SetPeriodCounter(GetCodePeriod(code));
    SetWeekCounter(GetCodeWeek(code));
    SetHorseNextRace(winner, code, 1);
    // The calendar has gone back from the week after the race to the week of the race itself, so
    // the distance must be 0 for the condition to count it as this week's race.
    ASSERT_EQ(GetWeeksUntilHorseRace(code, winner), 0);
    EXPECT_EQ(WeeklyEventCond027(), 1);
    EXPECT_EQ(EventManager::slot[0], winner);
    EventManager::MarkTopicUsed(0);
    EXPECT_EQ(WeeklyEventCond027(), 0);
    // The discovery waits for the second opening week.
    EventManager::SetHappened(kEventWeekly, 8, 0);
    EXPECT_EQ(WeeklyEventCond015(), 0);
}

// Calls the conditions of slots 3, 5 and 4 directly over small tables of dates and values. The
// failing rows sit right beside passing ones, so a limit that shifts by one week or one point
// shows up.
TEST_F(WeeklyEventsTest, TheDatedReviewsComeInTheirYearsOnly) {
    struct Case {
        uint32_t year, month, week;
        int expected;
    };
    // The secretary's renewal: the first week of years 9, 19, ...
    for (const Case& c : {Case{9, 0, 0, 1}, Case{19, 0, 0, 1}, Case{10, 0, 0, 0}, Case{8, 0, 0, 0}}) {
        WeeklyAt(c.year, c.month, c.week);
        EXPECT_EQ(WeeklyEventCond003(), c.expected) << c.year;
    }
    // The manager's review: week 8 of year 5, with the player's reputation above 10000.
    WeeklyAt(5, 2, 0);
    for (const auto& [reputation, expected] : {std::pair{11000u, 1}, std::pair{10000u, 0}}) {
        SetOwnerReputation(56, reputation);
        EXPECT_EQ(WeeklyEventCond005(), expected) << reputation;
    }
    // Year 15 is ten years after the first review. The reputation has to be set again because the
    // loop above left it at 10000, which is too low.
    WeeklyAt(15, 2, 0);
    SetOwnerReputation(56, 11000);
    EXPECT_EQ(WeeklyEventCond005(), 1);

    // The partner review needs slot 51 in the table to keep its bit: a table of the full
    // capacity with a stand-in row there.
    std::vector<EventFunction> conditions(GetEventCategoryCapacity(kEventWeekly), nullptr);
    // Both vectors start out filled with null and have the category's full capacity, so index 51
    // exists even though the copy below stops at kWeeklyEventCount.
    std::vector<EventFunction> actions(conditions.size(), nullptr);
    for (uint32_t i = 0; i < kWeeklyEventCount; ++i) {
        conditions[i] = kWeeklyEventConditions[i];
        actions[i] = kWeeklyEventActions[i];
    }
    // The condition gives 0, so this row never starts an event by itself. It is there so that
    // SetHappened has a row 51 to keep the mark for.
    conditions[51] = [] { return 0; };
    actions[51] = [] { return 1; };
    SetEventTables(kEventWeekly, conditions.data(), actions.data());
    SetOwnerReputation(57, 500);
    // Persons 0 and 1 sit at 50 and the other four one point below. The loop later moves person 1
    // alone between 50 and 49, which makes the number of close friends 2 or 1.
    for (uint32_t p = 0; p < 6; ++p) SetSpecialPersonAffinity(p, p < 2 ? 50 : 49);
    struct Partner {
        uint32_t year, month, week;
        bool clubFounded;
        uint32_t reputation, closeFriends;
        int expected;
    };
    // The first three rows pass in years 4, 9 and 14, five years apart. Each of the other five
    // differs from the first in a single value: year 5, week 1, no club, reputation 499, or one
    // close friend.
    for (const Partner& c : {Partner{4, 3, 0, true, 500, 2, 1}, Partner{9, 3, 0, true, 500, 2, 1},
                             Partner{14, 3, 0, true, 500, 2, 1}, Partner{5, 3, 0, true, 500, 2, 0},
                             Partner{4, 3, 1, true, 500, 2, 0}, Partner{4, 3, 0, false, 500, 2, 0},
                             Partner{4, 3, 0, true, 499, 2, 0}, Partner{4, 3, 0, true, 500, 1, 0}}) {
        WeeklyAt(c.year, c.month, c.week);
        EventManager::SetHappened(kEventWeekly, 51, c.clubFounded ? 1 : 0);
        SetOwnerReputation(57, c.reputation);
        SetSpecialPersonAffinity(1, c.closeFriends >= 2 ? 50 : 49);
        EXPECT_EQ(WeeklyEventCond004(), c.expected) << c.year << "/" << c.week << "/" << c.reputation;
    }
    // The tables were given pointers into the two local vectors, so they must be taken out again
    // before the vectors are destroyed at the end of the test.
    SetEventTables(kEventWeekly, nullptr, nullptr);
}

// Goes through EventManager::Try, so the condition, the action and the mark of having happened are
// tested together, once in year 9 and once in year 19.
TEST_F(WeeklyEventsTest, TheRenewalRecursAndAYesKeepsTheSecretary) {
    SetPlayerSecretary(1);
    for (uint32_t year : {9u, 19u}) {
        // Drops the lines recorded in the previous round. Without this the scene of year 19 would
        // begin with that of year 9 and the comparison would fail.
        script_.Forget();
        WeeklyAt(year, 0, 0);
        ScopedDialogue use(script_);
        script_.answers = {true};
        ASSERT_EQ(EventManager::Try(kEventWeekly, 3), 1);
        // The event ran, yet its slot is not left marked as happened. That is what lets it come
        // back ten years later.
        EXPECT_FALSE(EventManager::IsHappened(kEventWeekly, 3));
        EXPECT_EQ(Scene(), "46000? → yes\n46001\n");
    }
    EXPECT_EQ(GetPlayerSecretary(), 1u);
}

// ---- Actions --------------------------------------------------------------------------------------------

TEST_F(WeeklyEventsTest, ActionScenesResultsAndWhatTheyChange) {
    const uint32_t h = TakeHorse();
    SetHorseSpeed(h, 60);
    SetEventHorse(0, h);
    // Links the player to ranch 41 and puts person 1 in charge there, so GetOwnerRanchPerson has a
    // known answer. Slot 15 is checked through this person's experience.
    SetOwnerRanch(kPlayerOwner, 41);
    SetRanchPerson(41, 1);
    const uint32_t person = GetOwnerRanchPerson(kPlayerOwner);
    ASSERT_EQ(person, 1u);
    // An empty `setup` means that the row continues from the state the previous row left.
    // `answers` and `choices` are fed to the questions and menus in the order they come up, with
    // -1 for a cancelled menu.
    struct Case {
        uint32_t slot;
        std::function<void()> setup;
        std::vector<bool> answers;
        std::vector<int32_t> choices;
        std::string scene;   // the messages, menus as "menu → row"
        int result;
        std::function<void()> after;
    };
    // The order matters for the rating of owner 11. Slot 27 starts it at 0 and leaves 10, slot 29
    // adds 5 for 15, slot 30 leaves it at 15, and slot 31 adds 10 for 25. The second slot 17 row
    // likewise reuses the date set by the first.
    const std::vector<Case> cases = {
        {16, [] { WeeklyAt(0, 4, 0); }, {}, {}, "36070\n", 1, nullptr},
        {17, [] { WeeklyAt(0, 3, 1); }, {true}, {2, 6, -1},
         "38305? → yes\n38306\nmenu → 2\n38309\n38306\nmenu → 6\n38313\n38306\nmenu → cancel\n", 1, nullptr},
        {17, nullptr, {false}, {}, "38305? → no\n", 1, nullptr},
        {18, [] { SetOwnerWins(11, 345); }, {}, {}, "45000\n45002\n45004\n", 1, nullptr},
        {20, [h] { EventManager::slot[0] = static_cast<uint16_t>(h); }, {}, {}, "45012\n45014\n45015\n45016\n", 1,
         nullptr},
        {21, nullptr, {}, {}, "45017\n45018\n45019\n45020\n45021\n", 1, nullptr},
        {25, [h] { EventManager::slot[0] = static_cast<uint16_t>(h); }, {}, {}, "45027\n", 1, nullptr},
        {27, [] { SetOwnerRating(11, 0); }, {}, {}, "38000\n38001\n38004\n", 1,
         [] { EXPECT_EQ(GetOwnerRating(11), 10u); }},
        {29, nullptr, {}, {}, "38012\n38013\n", 1, [] { EXPECT_EQ(GetOwnerRating(11), 15u); }},
        {30, nullptr, {}, {}, "38014\n38015\n", 1, [] { EXPECT_EQ(GetOwnerRating(11), 15u); }},
        {31, nullptr, {}, {}, "38016\n38017\n38018\n", 1, [] { EXPECT_EQ(GetOwnerRating(11), 25u); }},
        {31, [] { SetAutoAdvanceWeeks(2); }, {}, {}, "", 1,
         [] {
             // Under automatic advance slot 31 still returns 1, but it says nothing and the rating
             // stays at the 25 of the row before. The setting is then put back to 0 so that the
             // next row plays its scene.
             EXPECT_EQ(GetOwnerRating(11), 25u);
             SetAutoAdvanceWeeks(0);
         }},
        {15,
         [h] {
             // The action reads its subject from these topic words, which a condition would
             // normally have filled in: the horse twice, then its sire and dam. 654 is one of the
             // race indices in kFirstList.
             EventManager::slot[0] = static_cast<uint16_t>(h);
             EventManager::slot[1] = static_cast<uint16_t>(h);
             EventManager::slot[3] = static_cast<uint16_t>(GetHorseSire(h));
             EventManager::slot[4] = static_cast<uint16_t>(GetHorseDam(h));
             EventManager::slot[14] = 654;
         },
         {}, {}, "36000\n", 0,
         [h, person] {
             // Records which kind of pairing the gain of 5 belongs to. If the generated world ever
             // gave this horse parents of incompatible lines, this check would point to the cause.
             EXPECT_TRUE(IsSireLinePairCompatible(GetStallionLine(GetHorseSire(h)), GetBroodmareLine(GetHorseDam(h))));
             EXPECT_EQ(GetRanchPersonExp2(person), 5u);
         }},
    };
    // Starts the experience at zero, so the 5 read after slot 15 is the whole sum and does not
    // depend on the world's own value.
    SetRanchPersonExp2(person, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        // Must come before `setup`, which writes topic words for some rows. It also removes the
        // topic mark of the previous row, which would otherwise let the check for slots 27 and up
        // pass by itself.
        EventManager::ClearTopics();
        if (c.setup) c.setup();
        script_.Forget();
        script_.answers.assign(c.answers.begin(), c.answers.end());
        script_.choices.assign(c.choices.begin(), c.choices.end());
        ScopedDialogue use(script_);
        EXPECT_EQ(kWeeklyEventActions[c.slot](), c.result);
        std::string scene;
        // Reduces each line to what the rows spell out. A menu loses its position and entries, so
        // "menu -1,-1 … → cancel" becomes "menu → cancel", with rfind finding the last arrow.
        // Other lines lose the speaker in front of ": ".
        for (const std::string& line : script_.scene) {
            if (line.rfind("menu ", 0) == 0) {
                scene += "menu" + line.substr(line.rfind(" → ")) + "\n";
            } else {
                const size_t colon = line.find(": ");
                scene += line.substr(colon + 2) + "\n";
            }
        }
        EXPECT_EQ(scene, c.scene);
        // Scripted input left over would mean that the action asked less than the row expects,
        // even if the lines themselves match.
        EXPECT_TRUE(script_.AllAnswered());
        // The owner of the story marks the week's first topic whenever he speaks.
        if (c.slot >= 27 && !c.scene.empty()) {
            EXPECT_TRUE(EventManager::IsTopicUsed(0));
        }
        if (c.after) c.after();
    }
}

// The yes opens the menu, and with no choice scripted the menu comes back cancelled, which ends
// the action after one showing. The full line is compared, so the names, their order and the
// position are all fixed.
TEST_F(WeeklyEventsTest, TheClassicRacesMenuNamesItsSevenRaces) {
    ScopedDialogue use(script_);
    script_.answers = {true};
    WeeklyEventAction017();
    ASSERT_EQ(script_.Count("menu"), 1u);
    EXPECT_TRUE(script_.Has("menu -1,-1 桜花賞 オークス 皐月賞 日本ダービー 菊花賞 天皇賞（春） 天皇賞（秋） → cancel"))
        << script_.Transcript();
}

// ---- The farewell ------------------------------------------------------------------------------------------

TEST_F(WeeklyEventsTest, FarewellWithOnlyTwoSpecialPersonsThenTheEnding) {
    // Sets everybody's rating to 0 and then gives two special persons 30 each, so the trainers,
    // jockeys and owners have nobody to send and their lines drop out of the scene.
    OnlyRatedBy([] {
        SetSpecialPersonAffinity(2, 30);
        SetSpecialPersonAffinity(0, 30);
    });
    ScopedDialogue use(script_);
    // Taken before the action and compared afterwards: each hold the farewell puts on the display
    // must be released again, or the screen would stay held after the ending.
    const int32_t holds = g_Display.holdCount;
    EXPECT_EQ(WeeklyEventAction001(), 1);
    EXPECT_EQ(Scene(),
              "55000\n55001\n55003\n55005\n55008\n55009\n55010\n55011\n55012\n55021\n");
    ASSERT_EQ(script_.talks.size(), 10u);
    // Person 2 speaks before person 0 although both have 30, so their order follows neither the
    // rating nor the index.
    EXPECT_EQ(WeeklyTalks(script_)[2], WeeklySaid(SpecialSpeaker(2), 55003));
    EXPECT_EQ(WeeklyTalks(script_)[3], WeeklySaid(SpecialSpeaker(0), 55005));
    EXPECT_TRUE(IsEndingSeen(1));
    EXPECT_FALSE(IsEndingSeen(0));
    EXPECT_EQ(g_Display.holdCount, holds);
}

// Checks the ranked part of the scene, then the case without automatic advance against the one
// with it, and finally the same farewell when there is no memory to sort with.
TEST_F(WeeklyEventsTest, FarewellRanksThePeopleHighestFirstAndSkipsTheMissing) {
    // Three trainers compete for two lines: 3 and 9 with 40 each are heard and 5 with 20 is left
    // out. Owner 4 with 8 comes ahead of owner 2 with 5, while owner 11 is passed over in spite of
    // his 90.
    OnlyRatedBy([] {
        SetTrainerRating(5, 20);
        SetTrainerRating(3, 40);
        SetTrainerRating(9, 40);
        SetJockeyAffinity(7, 10);
        SetOwnerRating(2, 5);
        SetOwnerRating(11, 90);   // a story owner is never ranked
        SetOwnerRating(4, 8);
    });
    SetAutoAdvanceWeeks(3);
    // Under automatic advance this action returns 0, unlike slot 31, which returns 1 in the same
    // situation.
    EXPECT_EQ(WeeklyEventAction002(), 0);
    EXPECT_TRUE(script_.scene.empty());
    SetAutoAdvanceWeeks(0);
    ScopedDialogue use(script_);
    EXPECT_EQ(WeeklyEventAction002(), 1);
    const std::vector<WeeklySaid> talks = WeeklyTalks(script_);
    ASSERT_EQ(talks.size(), 13u) << Scene();
    // The message belongs to the place in the ranking, not to the person. One jockey is rated, so
    // 56015 is followed directly by 56017 and the number between them is not used.
    const std::vector<WeeklySaid> expected = {
        {TrainerSpeaker(3), 56013}, {TrainerSpeaker(9), 56014},  {JockeySpeaker(7), 56015},
        {OwnerSpeaker(4), 56017},   {OwnerSpeaker(2), 56018},    {CurrentSecretarySpeaker(), 56021}};
    // The first seven of the thirteen lines are the opening of the scene, and the six ranked and
    // closing ones follow.
    EXPECT_EQ(std::vector<WeeklySaid>(talks.begin() + 7, talks.end()), expected) << Scene();
    EXPECT_TRUE(IsEndingSeen(2));

    // Without memory for the keys the lists keep their query order: trainer 3 before 9, owner 2
    // before 4.
    script_.Forget();
    // With the heap released the sort keys cannot be allocated. Trainer 9 is then raised to 60,
    // which would put him first in a sorted list, so hearing trainer 3 first proves that the sort
    // was skipped and the scene still played.
    g_WorkHeap.Release();
    SetTrainerRating(9, 60);
    EXPECT_EQ(WeeklyEventAction002(), 1);
    const std::vector<WeeklySaid> unsorted = WeeklyTalks(script_);
    ASSERT_EQ(unsorted.size(), 13u) << Scene();
    EXPECT_EQ(unsorted[7], WeeklySaid(TrainerSpeaker(3), 56013));
    EXPECT_EQ(unsorted[10], WeeklySaid(OwnerSpeaker(2), 56017));
    // The heap is global, so it gets its full size back before the test ends.
    ASSERT_TRUE(g_WorkHeap.Init(kWorkHeapBytes));
}

// ---- The reviews -----------------------------------------------------------------------------------------

TEST_F(WeeklyEventsTest, PartnerReviewPathsAndTheChange) {
    // Person 1 is the partner with an affinity of 20. Persons 3 and 4, at 60, are the candidates
    // the menu offers later on.
    SetPartnerPersonId(1);
    for (uint32_t p = 0; p < 6; ++p) SetSpecialPersonAffinity(p, p == 3 || p == 4 ? 60 : 20);
    ScopedDialogue use(script_);

    // Content, but no to going on: the secretary asks; no keeps the partner.
    script_.answers = {true, false, false};
    EXPECT_EQ(RunPartnerReview(), 0);
    EXPECT_EQ(Scene(), "53000\n53001? → yes\n53002? → no\n53005? → no\n53006\n53003\n53004\n");
    // Keeping the partner raises the affinity by 10, from 20 to 30.
    EXPECT_EQ(GetSpecialPersonAffinity(1), 30u);
    EXPECT_EQ(GetPartnerPersonId(), 1u);

    // A change: the menu lists persons 3 and 4; a no to 4, then yes to 3.
    script_.Forget();
    // The first two answers, no and yes, lead to the menu. Row 1 is person 4, refused by the third
    // answer, which brings the menu back. Row 0 is person 3, accepted by the fourth.
    script_.answers = {false, true, false, true};
    script_.choices = {1, 0};
    EXPECT_EQ(RunPartnerReview(), 0);
    EXPECT_TRUE(script_.AllAnswered()) << Scene();
    EXPECT_EQ(script_.Count("menu"), 2u);
    EXPECT_NE(Scene().find("53008\n"), std::string::npos);
    EXPECT_EQ(WeeklyTalks(script_).back(), WeeklySaid(CurrentSecretarySpeaker(), 53012));
    EXPECT_EQ(WeeklyTalks(script_).at(WeeklyTalks(script_).size() - 2), WeeklySaid(SpecialSpeaker(3), 53011));
    EXPECT_EQ(GetPartnerPersonId(), 3u);
    // Owner 57 carries the partner's name and face as its own data, so a change must update these
    // together with the partner's id.
    EXPECT_STREQ(GetOwnerFamilyName(57), GetSpecialPersonFamilyName(3));
    EXPECT_STREQ(GetOwnerGivenName(57), GetSpecialPersonGivenName(3));
    EXPECT_EQ(GetOwnerFace(57), GetSpecialPersonFace(3));
}

// A person with a bond of 0 counts as unknown. The test first leaves the current manager as the
// one known person, then gives a second one a bond to reach the path with a menu.
TEST_F(WeeklyEventsTest, ManagerReviewDrawsANewManagerWhenNobodyElseIsKnown) {
    const uint32_t m = GetRanchPerson(41);
    ASSERT_LT(m, 5u);
    for (uint32_t k = 0; k < 5; ++k) SetRanchPersonBond(k, k == m ? 80 : 0);
    ScopedDialogue use(script_);
    // Yes to the talk, no to keeping, yes to a new one; the draw takes the third unknown.
    script_.answers = {true, false, true};
    {
        // The inner block ends this scripted draw before the second one is created further down.
        test_support::ScriptedRandom draw({2});
        EXPECT_EQ(RunManagerReview(), 0);
    }
    // Rebuilds the list the draw picks from, since the world decides who the first manager is. If
    // m is 0, the unknown are 1, 2, 3 and 4, and a draw of 2 gives person 3.
    std::vector<uint32_t> unknown;
    for (uint32_t k = 0; k < 5; ++k)
        if (k != m) unknown.push_back(k);
    const uint32_t n = unknown[2];
    EXPECT_EQ(script_.Count("menu"), 0u);
    EXPECT_EQ(Scene(),
              "36028? → yes\n36030\n36031\n36032\n36033? → no\n36034? → yes\n36039\n36040\n36041\n36043\n36049\n"
              "36048\n");
    EXPECT_EQ(GetRanchPerson(41), n);
    // The new manager starts with a bond of 50 in place of 0, so he counts as known from now on.
    EXPECT_EQ(GetRanchPersonBond(n), 50u);

    // With one other known, the menu holds him, the old manager and the one just introduced.
    script_.Forget();
    const uint32_t known = unknown[0] == n ? unknown[1] : unknown[0];
    SetRanchPersonBond(known, 70);
    // The scripted draw of 0 below introduces the first person who is still unknown. The value 5
    // lies outside the five persons and means that none has been found yet.
    uint32_t introduced = 5;
    for (uint32_t k = 0; k < 5 && introduced == 5; ++k)
        if (k != n && GetRanchPersonBond(k) == 0) introduced = k;
    // Works out the row of the known person as the menu builds it: in index order, without the
    // current manager. With m = 0 and n = 3, person 1 is known and 2 is introduced, so the rows
    // are 0, 1 and 2, and the wanted one is row 1.
    int32_t row = 0, knownRow = -1;
    for (uint32_t k = 0; k < 5; ++k)
        if (k != n && (GetRanchPersonBond(k) > 0 || k == introduced)) {
            if (k == known) knownRow = row;
            ++row;
        }
    EXPECT_EQ(row, 3);
    script_.answers = {true, false, true, true};
    script_.choices = {knownRow};
    test_support::ScriptedRandom introduce({0});
    EXPECT_EQ(RunManagerReview(), 0);
    EXPECT_EQ(script_.Count("menu"), 1u);
    EXPECT_NE(Scene().find("36042\n36044\n"), std::string::npos) << Scene();
    EXPECT_NE(Scene().find("36045? → yes\n36046\n36047\n36048\n"), std::string::npos) << Scene();
    EXPECT_EQ(GetRanchPerson(41), known);
}

// ---- The group owners ----------------------------------------------------------------------------------

TEST_F(WeeklyEventsTest, GroupIntroductionMenuLoop) {
    // Two newcomers among the group owners with no name yet.
    for (uint32_t o = 40; o < 48; ++o) SetOwnerFamilyName(o, "");
    // Giving names back to 41 and 44 alone leaves two rows, 41 at row 0 and 44 at row 1. Their
    // ratings are set to 0 because an owner with a rating does not count as a newcomer.
    SetOwnerFamilyName(41, "森");
    SetOwnerFamilyName(44, "林");
    SetOwnerRating(41, 0);
    SetOwnerRating(44, 0);
    ScopedDialogue use(script_);
    // Cancelled before meeting anybody: 47004; no returns to the menu; then owner 44; a cancel
    // asks 47005, whose yes ends it.
    script_.choices = {-1, 1, -1};
    script_.answers = {false, true};
    EXPECT_EQ(RunGroupIntroduction(), 0);
    EXPECT_TRUE(script_.AllAnswered());
    EXPECT_EQ(script_.Count("menu"), 3u);
    EXPECT_NE(Scene().find("47004? → no\n"), std::string::npos) << Scene();
    EXPECT_NE(Scene().find("47010\n47021\n47027\n47028\n47003\n"), std::string::npos) << Scene();
    EXPECT_NE(Scene().find("47005? → yes\n47008\n"), std::string::npos) << Scene();
    // Owner 41 ends with 10 as well, although 44 was the only one chosen. With no newcomer left at
    // 0, the condition of slot 6 stops holding.
    EXPECT_EQ(GetOwnerRating(41), 10u);
    EXPECT_EQ(GetOwnerRating(44), 10u);
    EXPECT_EQ(WeeklyEventCond006(), 0);
}

// ---- First wins --------------------------------------------------------------------------------------------

TEST_F(WeeklyEventsTest, FirstGradeOneWinUnderAutomaticAdvanceUsesUpTheLesserOne) {
    // With automatic advance on, the event is used up silently. Slot 20 is marked along with 19,
    // so the lesser win is not congratulated after the greater one.
    SetOwnerGradedWins(56, 1);
    SetAutoAdvanceWeeks(4);
    ScopedDialogue use(script_);
    EXPECT_EQ(EventManager::Try(kEventWeekly, 19), 1);
    EXPECT_TRUE(EventManager::IsHappened(kEventWeekly, 19));
    EXPECT_TRUE(EventManager::IsHappened(kEventWeekly, 20));
    EXPECT_TRUE(script_.lines.empty());
}

TEST_F(WeeklyEventsTest, CongratulationsNameTheWinnerOfLastWeek) {
    const uint32_t h = TakeHorse();
    // Level 3 goes with the grade-one race asked for in the next line, as level 2 went with a
    // lesser graded race in the conditions test.
    SetHorseGradeWinLevel2(h, 3);
    WinLastWeek(h, true);
    const uint32_t trainer = GetHorseTrainer(h);
    SetOwnerGradedWins(56, 1);
    ScopedDialogue use(script_);
    // The condition is not called first and no topic word is set, so the action has to find last
    // week's winner by itself. The horse's name in the first line proves that it did.
    EXPECT_EQ(WeeklyEventAction019(), 1);
    const std::vector<WeeklySaid> talks = WeeklyTalks(script_);
    ASSERT_EQ(talks.size(), 5u) << Scene();
    EXPECT_EQ(talks[0], WeeklySaid(RanchManagerSpeaker(), 45005));
    EXPECT_EQ(talks[1], WeeklySaid(TrainerSpeaker(trainer), 45007));
    EXPECT_EQ(talks[3], WeeklySaid(OwnerSpeaker(11), 45009));
    EXPECT_NE(script_.talks.front().text.find(GetHorseName(h, 0)), std::string::npos);
}

// ---- Rest reports ------------------------------------------------------------------------------------------

TEST_F(WeeklyEventsTest, RestReportTakesTheFastestFirstInListOrder) {
    // Each call gives its horse to the player, so the next call moves on to another and the three
    // are distinct.
    const uint32_t a = TakeHorse(), b = TakeHorse(), c = TakeHorse();
    for (uint32_t h : {a, b, c}) {
        SetHorseRestReason(h, 1);
        SetHorseGradeWinLevel2(h, 3);
        SetHorseGrowthReserve(h, 10);
        SetHorseSpeed(h, 70);
    }
    // Horse c is the fastest at 90, but without growth reserve it is no candidate. That leaves a
    // and b level at 70, and the tie goes to the lower index.
    SetHorseGrowthReserve(c, 0);
    SetHorseSpeed(c, 90);
    WeeklyAt(1, 6, 1);
    SetRanchFacilityH(41, 0);
    // The condition has to run before the action, because it stores the chosen horse in the topic
    // word checked next.
    ASSERT_EQ(WeeklyEventCond022(), 1);
    EXPECT_EQ(EventManager::slot[0], std::min(a, b));
    ScopedDialogue use(script_);
    EXPECT_EQ(WeeklyEventAction022(), 0);
    EXPECT_EQ(Scene(), "45022\n45023\n");

    // Only the horse without growth reserve left: no candidate.
    SetHorseRestReason(a, 0);
    SetHorseRestReason(b, 0);
    EXPECT_EQ(WeeklyEventCond022(), 0);
}

// ---- Owner 11 ------------------------------------------------------------------------------------------------

TEST_F(WeeklyEventsTest, Owner11BuysAHorseOfOwner37) {
    WeeklyAt(2, 5, 0);
    SetOwnerRating(11, 10);
    const std::vector<uint32_t> horses = Owner37Keeps(3);
    // At 40 all three horses are outside the range of 50 to 55, which forces the action to pick
    // two and raise their speeds.
    for (uint32_t h : horses) SetHorseSpeed(h, 40);
    ASSERT_EQ(WeeklyEventCond028(), 1);
    ScopedDialogue use(script_);
    // No horse of speed 50-55: A is drawn from all and gets 50 + 3; B from the others, 55 + 1.
    script_.answers = {true};
    script_.choices = {1};
    // The first draw takes horse 0 and the second makes its speed 50 + 3 = 53. The third takes the
    // first of the two left, horse 1, and the fourth makes its speed 55 + 1 = 56.
    test_support::ScriptedRandom draws({0, 3, 0, 1, 1});
    std::vector<uint32_t> speedsShown;
    // Reads the speed of horse 0 at the moment an info window is shown. Two windows with 53 each
    // prove that the speed is raised before the player sees the horse, and not after the choice.
    script_.onLine = [&](const std::string& line) {
        if (line.rfind("info racehorse ", 0) == 0) speedsShown.push_back(GetHorseSpeed(horses[0]));
    };
    EXPECT_EQ(WeeklyEventAction028(), 1);
    // The callback refers to local variables, while script_ belongs to the fixture and outlives
    // them, so it is removed here.
    script_.onLine = nullptr;
    EXPECT_EQ(speedsShown, (std::vector<uint32_t>{53, 53}));
    EXPECT_EQ(GetHorseSpeed(horses[0]), 53u);
    EXPECT_EQ(GetHorseSpeed(horses[1]), 56u);
    EXPECT_EQ(script_.Count("info racehorse " + std::to_string(horses[0])), 1u) << script_.Transcript();
    // The menu choice of row 1 buys horse 1. It goes to owner 11 and becomes event horse 0, the
    // horse that slots 29 to 31 follow afterwards.
    EXPECT_EQ(GetHorseOwner(horses[1]), 11u);
    EXPECT_EQ(GetEventHorse(0), horses[1]);
    EXPECT_EQ(GetOwnerRating(11), 20u);
    EXPECT_TRUE(EventManager::IsTopicUsed(0));
    // Searching backwards from position 0 matches the start of the text alone, so this fixes the
    // opening lines and leaves the rest of the scene open.
    EXPECT_EQ(Scene().rfind("38006? → yes\n38007\n38008\n", 0), 0u) << Scene();
}

TEST_F(WeeklyEventsTest, Owner11RefusedUsesUpTheOddYearsRestReportUntilAnEvenYear) {
    WeeklyAt(2, 5, 0);
    SetOwnerRating(11, 10);
    // Two is the smallest number of horses with which slot 28 still holds; the next test shows
    // that one is not enough.
    Owner37Keeps(2);
    ScopedDialogue use(script_);
    script_.answers = {false};
    ASSERT_EQ(EventManager::Try(kEventWeekly, 28), 1);
    EXPECT_EQ(Scene(), "38006? → no\n38011\n");
    // The refusal also marks slot 25, whose report falls in odd years, so it will not come in year
    // 3.
    EXPECT_TRUE(EventManager::IsHappened(kEventWeekly, 25));
    WeeklyAt(3, 0, 0);
    EXPECT_EQ(WeeklyEventCond026(), 0);
    WeeklyAt(4, 0, 0);
    // In year 4 slot 26 takes the mark off slot 25 again and leaves none on itself, so both can
    // come round once more.
    EXPECT_EQ(EventManager::Try(kEventWeekly, 26), 1);
    EXPECT_FALSE(EventManager::IsHappened(kEventWeekly, 25));
    EXPECT_FALSE(EventManager::IsHappened(kEventWeekly, 26));
}

TEST_F(WeeklyEventsTest, Owner11NeedsTwoHorsesOfOwner37AndARealStoryHorse) {
    WeeklyAt(2, 5, 0);
    SetOwnerRating(11, 10);
    Owner37Keeps(1);
    EXPECT_EQ(WeeklyEventCond028(), 0);
    // Starts from the single horse left by the call before and gives that one away too, which
    // covers an empty list.
    Owner37Keeps(0);
    EXPECT_EQ(WeeklyEventCond028(), 0);

    // An event horse of a saved game that names no racehorse is none.
    SetEventHorse(0, 12345);
    // These conditions must check the number before they read a racehorse with it, and answer 0
    // when there is none.
    for (uint32_t slot : {29u, 30u, 31u}) EXPECT_EQ(kWeeklyEventConditions[slot](), 0) << slot;
}

// ---- On screen ------------------------------------------------------------------------------------------

TEST_F(WeeklyEventsTest, FarewellOnScreen) {
    // The same ratings as in the farewell test above, which gives a scene of ten lines.
    OnlyRatedBy([] {
        SetSpecialPersonAffinity(2, 30);
        SetSpecialPersonAffinity(0, 30);
    });
    test_support::ScriptedDialogue script;
    test_support::TalksOnScreen screen(script);
    ScopedDialogue use(screen);
    test_support::ScriptedPlayer player(*platform_);
    // This step runs at the first wait for input, so the picture compared is that of the first
    // line. The ten presses that follow bring the scene to its end, one for each line.
    player.Then([](plat::null::NullPlatform&, uint64_t) {
        test_support::ExpectPresentedMatchesGolden("weekly_farewell");
    });
    for (int i = 0; i < 10; ++i) player.Next();
    EXPECT_EQ(WeeklyEventAction001(), 1);
    // Nothing may be left in the player's script: a scene with fewer waits than planned would
    // leave presses over.
    EXPECT_EQ(player.Remaining(), 0u);
}

TEST_F(WeeklyEventsTest, RestReportOnScreen) {
    // A script of its own, wrapped so that the lines are really drawn. `use` is declared last and
    // therefore destroyed first, so the dialogue is put back before the objects behind it go.
    test_support::ScriptedDialogue script;
    test_support::TalksOnScreen screen(script);
    ScopedDialogue use(screen);
    const uint32_t h = TakeHorse();
    SetHorseRestReason(h, 1);
    SetHorseGradeWinLevel2(h, 3);
    SetHorseGrowthReserve(h, 10);
    SetHorseSpeed(h, 70);
    WeeklyAt(1, 6, 1);
    // Facility level 1 selects slot 23, where level 0 in the test above selected slot 22.
    SetRanchFacilityH(41, 1);
    // Also stores the resting horse for the action called below, so it cannot be left out.
    ASSERT_EQ(WeeklyEventCond023(), 1);
    test_support::ScriptedPlayer player(*platform_);
    player.Then([](plat::null::NullPlatform&, uint64_t) {
        test_support::ExpectPresentedMatchesGolden("weekly_rest_report");
    });
    player.Next().Next();
    EXPECT_EQ(WeeklyEventAction023(), 0);
    EXPECT_EQ(player.Remaining(), 0u);
}

}  // namespace
