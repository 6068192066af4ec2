// The command-phase events over the generated world: when each condition holds and the test that
// stops it, the scenes of the actions with what they change, the story owners' offers and hundredth
// wins, the new group owners' picks, the fixed races, the wet-going calls, the scouting, the jockey
// offer and the work lists.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "database/entities/ability.h"
#include "database/entities/broodmare.h"
#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/jockey.h"
#include "database/entities/owner.h"
#include "database/entities/owner_params.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_master.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/racecourse.h"
#include "database/entities/racehorse.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/stallion.h"
#include "database/entities/trainer.h"
#include "database/entities/young_horse.h"
#include "database/rules/owner_evaluation.h"
#include "events/command_events.h"
#include "events/event_hooks.h"
#include "events/event_manager.h"
#include "gamekit/talk_speakers.h"
#include "tests/events/weekly_events_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/screen_ground.h"
#include "tests/support/scripted_player.h"
#include "tests/support/scripted_random.h"

namespace {

using weekly_test::WeeklyAt;

// Counts the repaints of the status panel. It is a global because the hook that raises it is a
// lambda without captures, and SetUp sets it back to 0.
int g_CommandRepaints = 0;

// Command events come in pairs: a condition decides whether the event is offered and leaves the
// horse, trainer or race it found in EventManager::slot, and an action of the same number reads
// those slots and plays the scene. The tests shape the generated world with the helpers below,
// move the calendar, call a condition or an action directly and compare the recorded scene. The
// helpers change the shared tables and some of them the calendar too, so the order of calls within
// a test matters.
class CommandEventsTest : public weekly_test::WeeklyEventsTest {
protected:
    void SetUp() override {
        WeeklyEventsTest::SetUp();
        EventManager::Init();
        // The note slots are emptied so that FreeYoung and NotedYearling start without any noted
        // horse.
        for (uint32_t note = 0; note < kYoungNoteCount; ++note) ClearYoungNote(note);
        EventManager::ClearWorkData();
        g_CommandRepaints = 0;
        g_EventHooks.refreshStatusPanel = [] { ++g_CommandRepaints; };
    }
    void TearDown() override {
        // The hook is global as well and would go on counting for other tests. It goes before the
        // base class takes the world down.
        g_EventHooks.refreshStatusPanel = nullptr;
        WeeklyEventsTest::TearDown();
    }

    // A racehorse of the world given to the owner, a grade-one winner with one major win.
    static uint32_t ChampionOf(uint32_t owner, uint32_t skip = 0) {
        const uint32_t h = TakeHorse(skip);
        SetHorseOwner(h, owner);
        SetHorseGradeWinLevel2(h, 3);
        SetHorseMajorWins(h, 1);
        return h;
    }

    // A young horse of the world that nobody noted, of the age, kept at the player's ranch.
    static uint32_t FreeYoung(uint32_t age, uint32_t skip = 0) {
        uint16_t found[kYoungHorseNone + 1];
        const uint32_t n = FindYoungHorsesNoFilter(0, found);
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t y = found[i];
            if (FindYoungNote(y) < kYoungNoteCount) continue;
            // With skip at 0 the comparison fails and the horse is returned in this very pass, so
            // the wrap of the unsigned counter is never read.
            if (skip-- > 0) continue;
            SetYoungHorseAge(y, age);
            SetYoungHorseOwner(y, kPlayerOwner);
            // 41 is the player's ranch throughout these tests.
            SetYoungHorseKeptRanch(y, 41);
            return y;
        }
        // Records the failure without stopping the test; the caller gets the none value, which is
        // not a horse.
        ADD_FAILURE() << "no young horse left";
        return kYoungHorseNone;
    }
    // A yearling of the player in his note slots, of the coat, speed and value (in hundreds).
    static uint32_t NotedYearling(uint32_t coat, uint32_t speed, uint32_t valueCode, uint32_t skip = 0) {
        const uint32_t y = FreeYoung(1, skip);
        // FreeYoung hands out a horse without a note. Taking the note here makes the horse visible
        // to the offers and also keeps later calls from returning it again.
        EXPECT_LT(AllocYoungNote(y), kYoungNoteCount);
        SetYoungHorseCoatColour(y, coat);
        SetYoungHorseSpeed(y, speed);
        SetYoungHorseValueCode(y, valueCode);
        // The ranch set here is separate from the one the horse is kept at; the offers of owner 13
        // compare it with his own ranch.
        SetYoungHorseRanch(y, 41);
        return y;
    }

    // The first detailed ranch other than the player's that the offer query lists.
    static uint32_t OfferRanchWithFacility(uint32_t stage) {
        uint16_t ranches[kRanchCount + 1];
        const uint32_t n = FindRanchesNoFilter(0xA00C8000u, ranches);
        for (uint32_t i = 0; i < n; ++i) SetRanchFacilityA(ranches[i], 3);
        if (n == 0) return kRanchCount;
        SetRanchFacilityA(ranches[0], stage);
        return ranches[0];
    }

    // Each horse (made four years old) wins a race of its own last week; the calendar moves to the
    // week after them.
    static void WinRacesOfLastWeek(const std::vector<uint32_t>& horses) {
        for (uint32_t h : horses) SetHorseAgeCode(h, 2);
        // Starts at 1 because the races are those of week today-1. For today 5 the calendar stands
        // at period 1, week 1, and the races come from period 1, week 0.
        for (uint32_t today = 1; today < kWeeksPerYear; ++today) {
            SetPeriodCounter(today / 4);
            SetWeekCounter(today % 4);
            std::vector<uint16_t> codes;
            for (uint32_t day = 0; day < 2; ++day)
                for (uint32_t type = 0; type < 4; ++type)
                    for (uint32_t number = 0; number < 16; ++number) {
                        const uint16_t code = MakeRaceCode((today - 1) / 4, (today - 1) % 4, day, type, number, 4);
                        // Testing with the first horse is enough, since all of them were just
                        // given the same age.
                        if (IsRaceCodeValid(code) && IsHorseRaceLastWeek(code, horses[0])) codes.push_back(code);
                    }
            // Each winner needs a race of its own, so a week with fewer races than horses is
            // passed over.
            if (codes.size() < horses.size()) continue;
            for (size_t i = 0; i < horses.size(); ++i) {
                SetHorseLastRace(horses[i], codes[i]);
                // The win takes two records that have to agree: the horse's last race and the
                // runner in first place of that race's result.
                SetResultRunner(codes[i], 0, 0, horses[i]);
            }
            return;
        }
        ADD_FAILURE() << "no week with enough races";
    }

    // A race of this week of the horse's age that passes `fits`; the calendar moves to its week.
    static uint16_t PlanRaceThisWeek(uint32_t h, const std::function<bool(uint16_t code)>& fits) {
        for (uint32_t today = 1; today < kWeeksPerYear; ++today) {
            SetPeriodCounter(today / 4);
            SetWeekCounter(today % 4);
            for (uint32_t day = 0; day < 2; ++day)
                for (uint32_t type = 0; type < 4; ++type)
                    for (uint32_t number = 0; number < 16; ++number) {
                        const uint16_t code = MakeRaceCode(today / 4, today % 4, day, type, number, GetHorseAge(h));
                        // Validity comes first, so the later tests, including the caller's, are
                        // given real race codes only.
                        if (!IsRaceCodeValid(code) || !IsHorseRaceThisWeek(code, h) || !fits(code)) continue;
                        // The plan counts as made when the call returns the same code; with
                        // another result the search goes on.
                        if (SetHorseNextRace(h, code, 1) != code) continue;
                        return code;
                    }
        }
        ADD_FAILURE() << "no race this week for age " << GetHorseAge(h);
        return kRaceCodeNone;
    }
    static bool IsDomesticGradeOne(uint16_t code) {
        // The grade is stored with the race, not with the code, so the code is turned into a race
        // index first.
        const uint16_t race = GetRaceIndexFromCode(code);
        return !IsOverseasRaceCode(code) && IsDomesticRace(race) && IsGradeOneRace(race);
    }

    // The new group owners: each given a name, no ranking yet, the kind and a ranch of its own.
    static void NewGroupOwner(uint32_t owner, uint32_t kind, uint32_t ranch) {
        SetOwnerFamilyName(owner, "新");
        SetOwnerRankHistory(owner, 0, 255);
        SetOwnerKind(owner, kind);
        SetOwnerRanch(owner, ranch);
    }
    static void NoGroupOwners() {
        // Gives owners 40 to 47 a rank, so none of them counts as new until a test calls
        // NewGroupOwner.
        for (uint32_t o = 40; o < 48; ++o) SetOwnerRankHistory(o, 0, 3);
    }

    // The current secretary as the script names her: the speaker number counted from the first
    // secretary.
    std::string Secretary() const {
        return "secretary " + std::to_string(CurrentSecretarySpeaker() - kFirstSecretarySpeaker);
    }
    // An expected scene with "S" for the secretary as a speaker.
    std::string Expect(const std::string& scene) const {
        // Only the leading S of a speaker is replaced, and the colon and message stay. Each line
        // of the scene must end with a newline, since the loop steps past the one it finds.
        std::string out;
        size_t start = 0;
        while (start < scene.size()) {
            const size_t end = scene.find('\n', start);
            std::string line = scene.substr(start, end - start);
            if (line.rfind("S: ", 0) == 0) line = Secretary() + line.substr(1);
            out += line + "\n";
            start = end + 1;
        }
        return out;
    }
};

// ---- The hundredth win ---------------------------------------------------------------------------------------

TEST_F(CommandEventsTest, TheHundredthWinComesInTheWeekAfterItAndAnOwnerPastItUsesTheEventUp) {
    // Gives owner 11 a rating of 10 and leaves the others unrated, so the rise to 15 at the end is
    // the event's own.
    OnlyRatedBy([] { SetOwnerRating(11, 10); });
    std::vector<uint32_t> winners;
    // Three wins in the week are what make the totals below meaningful, as the hundredth may lie
    // anywhere among them.
    for (uint32_t i = 0; i < 3; ++i) winners.push_back(ChampionOf(11, i));
    WinRacesOfLastWeek(winners);
    for (uint32_t h : winners) ASSERT_TRUE(CommandHorseWonLastWeek(h, true, true, nullptr));
    struct Case {
        uint32_t wins;
        int offered;
        bool bitSet;
    };
    // Taking off last week's three wins gives the total before it. From 98 to 101 the hundredth
    // fell in that week, so the event is offered. From 101 to 104 it was already past, which marks
    // the event as happened. With 99 it is still to come, and the event stays open.
    for (const Case& c : {Case{101, 1, false}, Case{104, 0, true}, Case{99, 0, false}}) {
        SCOPED_TRACE(c.wins);
        // The row with 104 wins marks the event as happened, which would stop the next row, so
        // each one starts unmarked.
        EventManager::SetHappened(kEventCommand, 1, 0);
        SetOwnerWins(11, c.wins);
        EXPECT_EQ(CommandEventCond001(), c.offered);
        EXPECT_EQ(EventManager::IsHappened(kEventCommand, 1), c.bitSet);
    }
    // Offered, it plays with the player's wins and is done for good.
    ScopedDialogue use(script_);
    SetOwnerWins(kPlayerOwner, 7);
    SetOwnerWins(11, 101);
    EventManager::SetHappened(kEventCommand, 1, 0);
    // Asked through the manager this time, to show that it finds the event in its list and not
    // just that the condition holds.
    ASSERT_EQ(EventManager::FindFirst(kEventCommand, 0), 1);
    EventManager::RunAction(kEventCommand, 1);
    EXPECT_EQ(script_.Scene(), Expect("owner 11: 38045\nS: 38047\n"));
    const std::string said = script_.talks[0].text;
    // The player's wins are put into the text, and the number may be printed in narrow or wide
    // digits.
    EXPECT_TRUE(said.find("7") != std::string::npos || said.find("７") != std::string::npos) << said;
    EXPECT_TRUE(EventManager::IsHappened(kEventCommand, 1));
    EXPECT_EQ(GetOwnerRating(11), 15u);
}

// ---- The yearling offers ------------------------------------------------------------------------------------------

TEST_F(CommandEventsTest, OwnerTwentyThreeBuysTheDearestDarkYearlingForTwiceItsValue) {
    ScopedDialogue use(script_);
    OnlyRatedBy([] {});
    // Stage 2 is what makes a ranch fit for this offer; the end of the test sets it back to 3.
    const uint32_t ranch = OfferRanchWithFacility(2);
    ASSERT_LT(ranch, kRanchCount);
    const uint32_t cheaper = NotedYearling(1, 58, 20);
    // Coats 1 and 4 both count as dark, so the value decides: 2400 against 2000. The two yearlings
    // noted next are worth even more, and it is their coat or their speed of 61 that keeps them
    // out.
    const uint32_t dearest = NotedYearling(4, 56, 24, 1);
    NotedYearling(2, 58, 40, 2);   // a chestnut: owner 7's
    NotedYearling(5, 61, 50, 3);   // too fast
    (void)cheaper;
    // Never in the first year.
    WeeklyAt(0, 4, 0);
    EXPECT_EQ(CommandEventCond019(), 0);
    WeeklyAt(1, 4, 0);
    ASSERT_EQ(CommandEventCond019(), 1);
    // Slot 5 carries the yearling from the condition to the action.
    EXPECT_EQ(EventManager::slot[5], dearest);

    // Chosen close to the limit. The price is 2400 twice, 4800, and 9999000 + 4800 would go past
    // it, so the funds stop at 9999999. The month's income does not stop there and rises by the
    // full 4800, from 100 to 4900.
    SetPlayerFunds(9999000);
    SetMonthIncome1(100);
    // Looked up before the sale, as the horse no longer leads to its note once it is sold.
    const uint32_t note = FindYoungNote(dearest);
    script_.answers = {true};
    EXPECT_EQ(CommandEventAction019(), 0);
    EXPECT_EQ(script_.Scene(), "owner 23: 38126\ninfo young-horse " + std::to_string(dearest) +
                                   " → 5\nowner 23: 38127? → yes\nowner 23: 38128\n");
    EXPECT_EQ(GetYoungHorsePrice(dearest), 4800u);
    EXPECT_EQ(GetPlayerFunds(), 9999999u);
    EXPECT_EQ(GetMonthIncome1(), 4900u);
    EXPECT_EQ(GetYoungHorseOwner(dearest), 23u);
    // The yearling moves to the ranch that the condition found fit, not to any ranch of the
    // player.
    EXPECT_EQ(GetYoungHorseKeptRanch(dearest), ranch);
    EXPECT_EQ(GetYoungHorseAcquisition(dearest), 2u);
    EXPECT_GE(FindYoungNote(dearest), kYoungNoteCount);
    EXPECT_NE(GetYoungNoteHorse(note), dearest);
    EXPECT_EQ(GetOwnerRating(23), 10u);
    // Funds are shown in the status panel, so a sale has to repaint it, once.
    EXPECT_EQ(g_CommandRepaints, 1);
    // Topic 2 is owner 23's own and topic 5 that of the yearling offers. Either one keeps a
    // similar event from coming in the same week.
    EXPECT_TRUE(EventManager::IsTopicUsed(2) && EventManager::IsTopicUsed(5));

    // The topics keep it for the week; a yearling no longer noted is not bid for; no ranch, no offer.
    EXPECT_EQ(CommandEventCond019(), 0);
    EventManager::ClearTopics();
    script_.Forget();
    // The sold yearling is put back into the slot by hand. The action checks the note again before
    // it speaks and ends without a word.
    EventManager::slot[5] = static_cast<uint16_t>(dearest);
    EXPECT_EQ(CommandEventAction019(), 0);
    EXPECT_EQ(script_.Scene(), "");
    // The cheaper dark yearling still has its note and the topics are cleared, so it is the
    // missing ranch that stops the offer here.
    SetRanchFacilityA(ranch, 3);
    EXPECT_EQ(CommandEventCond019(), 0);
}

TEST_F(CommandEventsTest, OwnerThirteenSkipsHisOwnBreedingAndTakesTheFirstOfEqualValues) {
    ScopedDialogue use(script_);
    OnlyRatedBy([] {});
    WeeklyAt(1, 4, 0);
    const uint32_t own = NotedYearling(7, 57, 30);
    // At 3000 he is the most valuable of the three, but bred at the owner's own ranch, so he is
    // passed over.
    SetYoungHorseRanch(own, GetOwnerRanch(13));
    const uint32_t first = NotedYearling(6, 55, 20, 1);
    // As valuable as the one before and faster. On equal value the first found stays, and speed
    // does not break the tie.
    NotedYearling(8, 60, 20, 2);
    ASSERT_EQ(CommandEventCond004(), 1);
    EXPECT_EQ(EventManager::slot[5], first);
    // Refused: nothing changes hands and the offer may come next year.
    script_.answers = {false};
    // The result is 0, as for a sale. The refused offer leaves the owner of the yearling and its
    // note as they were.
    EXPECT_EQ(CommandEventAction004(), 0);
    EXPECT_EQ(script_.Scene(), "owner 13: 38052\ninfo young-horse " + std::to_string(first) +
                                   " → 5\nowner 13: 38053? → no\nowner 13: 38055\n");
    EXPECT_EQ(GetYoungHorseOwner(first), kPlayerOwner);
    EXPECT_LT(FindYoungNote(first), kYoungNoteCount);
}

// ---- The broodmare sale to a new owner and the new owners' picks -----------------------------------------------------

TEST_F(CommandEventsTest, NewOwnersOfKindsOneAndTwoAndTheMareSoldForThreeTimesHerValue) {
    ScopedDialogue use(script_);
    // Ranks all the group owners first, so the new ones are exactly the three set up below.
    NoGroupOwners();
    // Two empty ranches for the two new owners, and a third owner without a ranch.
    uint16_t ranches[kRanchCount + 1];
    std::vector<uint32_t> empty;
    const uint32_t n = FindRanchesNoFilter(0xA00C0000u, ranches);
    // Starts at 1 because the first ranch takes in the mares moved out of the others, and leaves
    // out 41, the player's own.
    for (uint32_t i = 1; i < n && empty.size() < 2; ++i)
        if (ranches[i] != 41) empty.push_back(ranches[i]);
    ASSERT_EQ(empty.size(), 2u);
    for (uint32_t ranch : empty) {
        uint16_t kept[kBroodmareNone + 1];
        const uint32_t count = FindBroodmaresOfRanchNoFilter(0, kept, ranch);
        // The ranches must have no mares left, as the new owners looking for their first stock are
        // expected to have an empty ranch.
        for (uint32_t i = 0; i < count; ++i) SetBroodmareRanch(kept[i], ranches[0]);
    }
    NewGroupOwner(41, 1, empty[0]);
    NewGroupOwner(44, 2, empty[1]);
    // kRanchCount stands for no ranch. This owner is new too, but must not be picked for the sale.
    NewGroupOwner(46, 0, kRanchCount);
    // Two of the player's mares, both valued 1800, that both new owners with a ranch score alike.
    uint16_t mares[kBroodmareNone + 1];
    const uint32_t all = FindBroodmaresNoFilter(0x80000000u, mares);
    // Both mares are scored at the value they will have in the test, 18, because the value can
    // enter into the score. The real value is put back afterwards, so the search leaves the world
    // as it was.
    auto scores = [](uint32_t m) {
        const uint32_t value = GetBroodmareValueCode(m);
        SetBroodmareValueCode(m, 18);
        const auto both = std::make_pair(EvaluateBroodmare(41, m, -1), EvaluateBroodmare(44, m, -1));
        SetBroodmareValueCode(m, value);
        return both;
    };
    uint32_t pair[2] = {kBroodmareNone, kBroodmareNone};
    // Stops at the first two mares whose scores agree for both owners. Filling pair[1] ends both
    // loops.
    for (uint32_t i = 0; i < all && pair[1] == kBroodmareNone; ++i)
        for (uint32_t j = i + 1; j < all && pair[1] == kBroodmareNone; ++j)
            if (scores(mares[i]) == scores(mares[j])) pair[0] = mares[i], pair[1] = mares[j];
    ASSERT_NE(pair[1], kBroodmareNone);
    for (uint32_t m : pair) {
        // Brings the mares to the player's ranch at the same age, which leaves nothing but their
        // order to tell them apart.
        SetBroodmareRanch(m, 41);
        SetBroodmareAge(m, 8);
    }
    const uint32_t mare = pair[0];
    for (uint32_t m : pair) SetBroodmareValueCode(m, 18);

    WeeklyAt(1, 1, 1);
    // With owners 41, 44 and 46 all new, this event speaks for owner 44, the one of kind 2.
    ASSERT_EQ(CommandEventCond037(), 1);
    script_.Forget();
    EXPECT_EQ(CommandEventAction037(), 0);
    EXPECT_EQ(script_.Scene(), Expect("owner 44: 45047\nowner 44: 45048\nowner 44: 45050\nS: 45051\n"));

    WeeklyAt(1, 3, 1);
    // Here it is owner 41, of kind 1, who asks for a mare.
    ASSERT_EQ(CommandEventCond039(), 1);
    script_.Forget();
    script_.answers = {true};
    // Her value of 1800 is paid three times, 5400, so the funds go from 1000 to 6400 and the
    // month's second income from 0 to 5400.
    SetPlayerFunds(1000);
    SetMonthIncome2(0);
    // Every score alike: the first mare listed is asked for.
    EXPECT_EQ(CommandEventAction039(), 0);
    const std::string scene = script_.Scene();
    // The start and the end of the scene are checked separately, so the mare's number and the
    // answer to the information window in between are left open.
    EXPECT_EQ(scene.rfind("owner 41: 45069\nowner 41: 45070\ninfo broodmare ", 0), 0u) << scene;
    EXPECT_NE(scene.find("owner 41: 45071? → yes\nowner 41: 45072\n" + Secretary() + ": 45074\n"), std::string::npos);
    bool askedPrice = false;
    for (const test_support::TalkRecord& t : script_.talks)
        if (t.message == 45071) askedPrice = t.text.find("5400") != std::string::npos || t.text.find("５４００") != std::string::npos;
    EXPECT_TRUE(askedPrice);
    EXPECT_EQ(GetBroodmareRanch(mare), empty[0]);
    EXPECT_EQ(GetPlayerFunds(), 6400u);
    EXPECT_EQ(GetMonthIncome2(), 5400u);
    EXPECT_EQ(GetOwnerRating(41), 10u);

    // An owner without a ranch never buys: with the others gone there is nobody.
    SetOwnerRankHistory(41, 0, 3);
    SetOwnerRankHistory(44, 0, 3);
    // The mare goes back to the player, so the event fails for lack of an owner with a ranch and
    // not for lack of a mare.
    SetBroodmareRanch(mare, 41);
    EXPECT_EQ(CommandEventCond039(), 0);
}

// ---- The fixed races ---------------------------------------------------------------------------------------------------

TEST_F(CommandEventsTest, TheFixedRaceWinnerIsReadOnlyInTheWeeksAfterTheRaces) {
    // Two different winners, so the number read back tells which of the two races was looked up.
    SetResultRunner(0x3A68, 0, 0, 77);
    SetResultRunner(0x5660, 0, 0, 88);
    uint32_t winner = 0;
    WeeklyAt(1, 3, 2);
    EXPECT_EQ(GetFixedRaceWinner(&winner), 1);
    EXPECT_EQ(winner, 77u);
    WeeklyAt(1, 5, 0);
    EXPECT_EQ(GetFixedRaceWinner(&winner), 1);
    EXPECT_EQ(winner, 88u);
    // The variable gets a known value to show that a week without a fixed race leaves it
    // untouched.
    winner = 5;
    WeeklyAt(1, 5, 1);
    EXPECT_EQ(GetFixedRaceWinner(&winner), 0);
    EXPECT_EQ(winner, 5u);
}

// ---- The wet-going calls ------------------------------------------------------------------------------------------------

TEST_F(CommandEventsTest, TheWetGoingCallReadsTheRegionOfTheRacecourseKind) {
    const uint32_t h = TakeHorse();
    // Speed, trait, wins and health are set to values for which the call can come, so the weather
    // alone decides the rows below.
    SetHorseMajorWins(h, 0);
    SetHorseSpeed(h, 70);
    SetHorseTraitCode(h, 0);
    SetAbilityHealth1(GetHorseAbilityId(h), 1);
    const uint16_t code = PlanRaceThisWeek(h, IsDomesticGradeOne);
    ASSERT_TRUE(IsRaceCodeValid(code));
    const uint32_t racecourse = GetRaceRacecourse(GetRaceIndexFromCode(code));
    // The racecourse record is written directly. The kind sits in the low four bits of byte 24, so
    // the high ones are kept in every row.
    uint8_t* record = const_cast<uint8_t*>(GetRacecourseRecord(racecourse));
    const uint8_t kept = record[24];
    struct Case {
        uint32_t kind;
        uint32_t region;
        uint32_t weather1, weather2;
        int holds;
    };
    // Kind 0 reads region 2, kind 1 region 4 and kind 2 region 3, while kind 3 has no region and
    // never holds. Both day 1 and day 2 need weather 2 or 3: with 2 and 1, or 1 and 2, one day is
    // too dry and the call does not come.
    for (const Case& c : {Case{1, 4, 2, 3, 1}, Case{0, 2, 3, 3, 1}, Case{2, 3, 2, 2, 1}, Case{1, 4, 2, 1, 0},
                          Case{1, 4, 1, 2, 0}, Case{3, 9, 2, 2, 0}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " weather " << c.weather1 << "," << c.weather2);
        record[24] = static_cast<uint8_t>((kept & 0xF0) | c.kind);
        // Clears the weather of all nine regions on their three days, so nothing from the row
        // before counts.
        for (uint32_t r = 0; r < 9; ++r)
            for (uint32_t d = 0; d < 3; ++d) SetRegionWeather(r, d, 0);
        if (c.region < 9) {
            SetRegionWeather(c.region, 1, c.weather1);
            SetRegionWeather(c.region, 2, c.weather2);
        }
        // The other regions' rain does not count.
        SetRegionWeather(c.region == 2 ? 3 : 2, 1, 2);
        EXPECT_EQ(CommandEventCond060(), c.holds);
        if (c.holds) {
            EXPECT_EQ(EventManager::slot[0], h);
            EXPECT_EQ(EventManager::slot[14], GetRaceIndexFromCode(code));
        }
    }
    // The record is part of a table shared with other tests, so its byte is put back.
    record[24] = kept;
}

// ---- The trainer's scouting ----------------------------------------------------------------------------------------------

TEST_F(CommandEventsTest, TheBestRankedTrainerScoutsTheFastestYearlingThatFitsHim) {
    OnlyRatedBy([] {});
    SetOwnerReputation(kPlayerOwner, 1000);
    // No trainer has a speciality or a rank to start with, so just those set up below can come
    // forward.
    for (uint32_t t = 0; t < kTrainerCount; ++t) {
        SetTrainerSpeciality(t, 0);
        SetTrainerRankHistory(t, 0, 255);
    }
    // Two yearlings of the world: one of 1600 m or less, one longer.
    uint32_t sprinter = kYoungHorseNone, stayer = kYoungHorseNone;
    // Skip is an index into the list of young horses, and the search ends as soon as there is one
    // for each distance. Neither has a note yet; the notes are given afterwards.
    for (uint32_t skip = 0; skip < 200 && (sprinter == kYoungHorseNone || stayer == kYoungHorseNone); ++skip) {
        uint16_t found[kYoungHorseNone + 1];
        const uint32_t n = FindYoungHorsesNoFilter(0, found);
        if (skip >= n) break;
        const uint32_t y = found[skip];
        if (GetYoungHorseDistance(y) <= 1600 && sprinter == kYoungHorseNone) sprinter = y;
        else if (GetYoungHorseDistance(y) > 2400 && stayer == kYoungHorseNone) stayer = y;
    }
    ASSERT_LT(sprinter, kYoungHorseNone);
    ASSERT_LT(stayer, kYoungHorseNone);
    for (uint32_t y : {sprinter, stayer}) {
        SetYoungHorseAge(y, 1);
        SetYoungHorseOwner(y, kPlayerOwner);
        SetYoungHorseKeptRanch(y, 41);
        ASSERT_LT(AllocYoungNote(y), kYoungNoteCount);
    }
    SetYoungHorseSpeed(sprinter, 62);
    // The stayer is the faster of the two. When the sprinter is chosen below, it is the trainer's
    // rank that decided and not the speed.
    SetYoungHorseSpeed(stayer, 70);
    WeeklyAt(1, 10, 0);
    // A trainer of speciality 0 never scouts.
    SetTrainerRankHistory(5, 0, 1);
    EXPECT_EQ(CommandEventCond062(), 0);
    // The sprinters' trainer ranked 3rd wins over the stayers' trainer ranked 8th.
    SetTrainerSpeciality(7, 2);
    SetTrainerRankHistory(7, 0, 3);
    SetTrainerSpeciality(9, 4);
    SetTrainerRankHistory(9, 0, 8);
    ASSERT_EQ(CommandEventCond062(), 1);
    EXPECT_EQ(EventManager::slot[5], sprinter);
    EXPECT_EQ(EventManager::slot[9], 7u);
    // Without his rank trainer 7 drops out, and the choice passes to trainer 9 with the horse that
    // fits his speciality.
    SetTrainerRankHistory(7, 0, 255);
    ASSERT_EQ(CommandEventCond062(), 1);
    EXPECT_EQ(EventManager::slot[5], stayer);
    EXPECT_EQ(EventManager::slot[9], 9u);
    // The trainer met now is no longer a stranger to scout.
    ScopedDialogue use(script_);
    EXPECT_EQ(CommandEventAction062(), 0);
    // Meeting the player for the first time raises the trainer's rating to 5.
    EXPECT_EQ(GetTrainerRating(9), 5u);
    EXPECT_EQ(script_.Scene(), Expect("trainer 9: 45314\ntrainer 9: 45315\ntrainer 9: 45316\nS: 45317\n"));
}

// ---- The work lists -----------------------------------------------------------------------------------------------------

TEST_F(CommandEventsTest, TheWorkListEventsLookOnlyAtTheYoungHorsesOfTheTopValue) {
    // None of the three is noted, so the skips 0, 1 and 2 give three different horses.
    const uint32_t top = FreeYoung(0);
    const uint32_t tied = FreeYoung(0, 1);
    const uint32_t lower = FreeYoung(0, 2);
    for (uint32_t y : {top, tied, lower}) SetYoungHorseCoatColour(y, 3);
    SetYoungHorseValueCode(top, 50);
    SetYoungHorseValueCode(tied, 50);
    SetYoungHorseValueCode(lower, 40);
    // A dark coat on the horse of lower value: a search that went through the whole list would
    // wrongly find this one.
    SetYoungHorseCoatColour(lower, 1);
    EventManager::youngHorseList[0] = static_cast<uint16_t>(top);
    EventManager::youngHorseList[1] = static_cast<uint16_t>(tied);
    EventManager::youngHorseList[2] = static_cast<uint16_t>(lower);
    // The list is closed with the none value and its length is given as well, the form in which
    // the events read it.
    EventManager::youngHorseList[3] = kYoungHorseNone;
    EventManager::youngHorseCount = 3;
    WeeklyAt(1, 6, 2);
    // Only the lower-valued one is dark: owner 23 finds nothing.
    EXPECT_EQ(CommandEventCond021(), 0);
    // Second in the list but equal in value to the first, so he belongs to the top group and can
    // be found.
    SetYoungHorseCoatColour(tied, 4);
    ASSERT_EQ(CommandEventCond021(), 1);
    EXPECT_EQ(EventManager::slot[5], tied);
    // The chestnut first in the list is owner 7's; never in the first year, nor in another week.
    ASSERT_EQ(CommandEventCond027(), 1);
    // The same list answers two owners: coat 3 leads to the first horse, coat 4 to the second.
    EXPECT_EQ(EventManager::slot[5], top);
    WeeklyAt(0, 6, 2);
    EXPECT_EQ(CommandEventCond027(), 0);
    WeeklyAt(1, 6, 1);
    EXPECT_EQ(CommandEventCond027(), 0);
    // December's list: the action marks the owner's topic and the December one.
    WeeklyAt(1, 11, 0);
    ASSERT_EQ(CommandEventCond022(), 1);
    ScopedDialogue use(script_);
    // Resets the ratings, so the 1 read after the action is what this event adds.
    OnlyRatedBy([] {});
    EXPECT_EQ(CommandEventAction022(), 0);
    EXPECT_EQ(script_.Scene(), "owner 23: 38136\nowner 23: 38137\n");
    EXPECT_EQ(GetOwnerRating(23), 1u);
    EXPECT_TRUE(EventManager::IsTopicUsed(2) && EventManager::IsTopicUsed(7));
    // The topics of the work lists are separate, so December's talk leaves topic 6 free.
    EXPECT_FALSE(EventManager::IsTopicUsed(6));
}

// ---- The jockey offer ------------------------------------------------------------------------------------------------------

TEST_F(CommandEventsTest, TheJockeyOfferChangesOnlyTheRideOfThePlayersHorse) {
    ScopedDialogue use(script_);
    const uint32_t h = TakeHorse();
    const uint32_t other = TakeHorse(1);
    // Belongs to another owner and runs in the same race, so a change to the wrong entry would
    // show.
    SetHorseOwner(other, 3);
    const uint16_t code = PlanRaceThisWeek(h, IsDomesticGradeOne);
    SetHorseNextRace(other, code, 1);
    const uint32_t slot = GetEntrySlotOfCode(code, 1);
    ASSERT_TRUE(IsEntrySlotValid(slot));
    // Emptied so that the order is known: the other horse becomes entry 0 and the player's entry
    // 1.
    ClearEntrySlot(slot);
    AddEntry(slot, other, 20);
    AddEntry(slot, h, 21);
    // Fills the slots that the condition would have left: the horse in 0, the jockey in 6 and the
    // race in 14.
    EventManager::slot[0] = static_cast<uint16_t>(h);
    EventManager::slot[6] = 30;
    EventManager::slot[14] = GetRaceIndexFromCode(code);
    SetJockeyAffinity(30, 0);
    script_.answers = {true};
    EXPECT_EQ(CommandEventAction059(), 0);
    EXPECT_EQ(script_.Scene(), Expect("S: 38222\nS: 38223\njockey 30: 38224\njockey 30: 38225\njockey 30: 38226? → yes\n"
                                      "jockey 30: 38227\nS: 38228\n"));
    EXPECT_EQ(GetEntryJockey(slot, 0), 20u);
    EXPECT_EQ(GetEntryJockey(slot, 1), 30u);
    // The new jockey has to be in the horse's own plan as well as in the race entry, or the two
    // would disagree.
    EXPECT_EQ(GetPlannedJockey(FindHorseExtraSlot(h)), 30u);
    EXPECT_EQ(GetJockeyAffinity(30), 10u);
}

// ---- Conditions, one fixture each ----------------------------------------------------------------------------------------

TEST_F(CommandEventsTest, EachConditionHoldsAndItsFirstTestStopsIt) {
    OnlyRatedBy([] {});
    NoGroupOwners();
    // Three champions with different owners, as the events ask about the player's horse, the rival
    // of owner 23 or a horse of owner 11.
    const uint32_t champion = ChampionOf(kPlayerOwner);
    const uint32_t rival = ChampionOf(23, 1);
    const uint32_t ownersHorse = ChampionOf(11, 2);
    SetHorseCoatColour(champion, 7);
    const uint32_t foal = FreeYoung(0);
    // Each row makes its condition hold, then changes one thing that stops it. The rows share one
    // world and build on what earlier ones left, so their order matters: a row sets again what the
    // row before it spoiled, such as the reputation put back from 49 to 50.
    struct Case {
        uint32_t slot;
        std::function<void()> hold;
        std::function<void()> stop;
    };
    const std::vector<Case> cases = {
        {0, [=] { SetOwnerRating(11, 5); WinLastWeek(ownersHorse, true); }, [] { SetOwnerRating(11, 0); }},
        {5,
         [=] {
             // 50 is just enough for owner 13; a later row shows that 49 stops the event.
             SetOwnerReputation(13, 50);
             SetOwnerReputation(kPlayerOwner, 50);
             WinLastWeek(champion, true);
         },
         [] { EventManager::MarkTopicUsed(1); }},
        {5, [=] { WinLastWeek(champion, true); }, [] { SetOwnerReputation(13, 49); }},
        {5, [=] { SetOwnerReputation(13, 50); WinLastWeek(champion, true); }, [=] { SetHorseMajorWins(champion, 2); }},
        {6,
         [=] {
             // The row before ended with two major wins, so the champion goes back to one.
             SetHorseMajorWins(champion, 1);
             SetOwnerReputation(13, 50);
             WinLastWeek(champion, false);
         },
         [=] { SetHorseCoatColour(champion, 1); }},
        {9,
         [=] {
             // Event horse 1 is the player's and 2 that of owner 23. Both are needed, and a later
             // row stops the event by clearing the second.
             SetEventHorse(1, champion);
             SetEventHorse(2, rival);
             WinLastWeek(champion, true);
         },
         [] { EventManager::MarkTopicUsed(2); }},
        {9, [=] { WinLastWeek(champion, true); }, [] { ClearEventHorse(2); }},
        {10, [=] { SetEventHorse(2, rival); WinLastWeek(rival, true); }, [=] { SetHorseGradeWinLevel2(rival, 2); }},
        {12, [=] { WinLastWeek(rival, false); }, [=] { SetHorseGradeWinLevel2(rival, 0); }},
        {15, [=] { WeeklyAt(1, 3, 3); SetHorseAgeCode(rival, 1); }, [] { WeeklyAt(1, 3, 2); }},
        {16, [=] { WeeklyAt(1, 6, 3); }, [=] { SetHorseAgeCode(rival, 2); }},
        {20,
         [=] {
             // The champion had coat 7 until now; coat 4 is one that owner 23 looks for.
             SetHorseCoatColour(champion, 4);
             SetOwnerReputation(23, 60);
             SetOwnerRating(23, 1);
             WinLastWeek(champion, true);
         },
         [] { SetOwnerRating(23, 0); }},
        {36, [] { WeeklyAt(0, 1, 3); }, [] { WeeklyAt(1, 1, 3); }},
        {37, [] { WeeklyAt(1, 1, 1); NewGroupOwner(45, 1, 0); }, [] { SetOwnerRankHistory(45, 0, 20); }},
        {42, [] { WeeklyAt(1, 8, 1); SetOwnerRankHistory(45, 0, 255); SetOwnerParam05(45, 5); }, [] { SetOwnerParam05(45, 4); }},
        {41, [] { WeeklyAt(1, 6, 1); SetOwnerParam03(45, 5); }, [] { SetOwnerParam03(45, 4); }},
        {43, [] { WeeklyAt(1, 11, 0); SetOwnerParam04(45, 7); }, [] { WeeklyAt(1, 11, 1); }},
        {63,
         [=] {
             WeeklyAt(1, 9, 1);
             // From here on the foal has a note, which the rows after this one go on using.
             AllocYoungNote(foal);
             SetYoungHorseRanch(foal, 41);
             // 58 is the lowest speed that holds, as the stop with 57 shows.
             SetYoungHorseSpeed(foal, 58);
             SetYoungHorseTemper1(foal, 3);
             SetYoungHorseTemper2(foal, 3);
         },
         [=] { SetYoungHorseSpeed(foal, 57); }},
        {64,
         [=] {
             SetYoungHorseSpeed(foal, 60);
             SetYoungHorseTemper1(foal, 0);
             SetYoungHorseTemper2(foal, 0);
         },
         [=] { SetYoungHorseRanch(foal, 40); }},
        {48, [=] { WeeklyAt(1, 11, 3); SetYoungHorseAge(foal, 1); SetYoungHorseRanch(foal, 43); },
         [] { SetOwnerRating(4, 1); }},
        {53,
         [=] {
             uint16_t all[kYoungHorseNone + 1];
             const uint32_t count = FindYoungHorsesNoFilter(0, all);
             // Prices from the generated world would compete with the two set below, so they all
             // go to 0 first.
             for (uint32_t i = 0; i < count; ++i) SetYoungHorsePrice(all[i], 0);
             const uint32_t second = FreeYoung(1, 1);
             SetYoungHorseRanch(second, 44);
             SetYoungHorsePrice(foal, 900);
             SetYoungHorsePrice(second, 800);
         },
         [=] { SetYoungHorseOwner(foal, 3); }},
        {58,
         [=] {
             WeeklyAt(1, 5, 0);
             // Two of the fixed races must have the same winner, so giving one of them to the
             // rival is enough to stop the event.
             SetResultRunner(FixedRaceCodes[4], 0, 0, champion);
             SetResultRunner(FixedRaceCodes[1], 0, 0, champion);
         },
         [=] { SetResultRunner(FixedRaceCodes[1], 0, 0, rival); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        // Some rows stop their event by using up a topic, which would block later rows of the same
        // owner.
        EventManager::ClearTopics();
        c.hold();
        EXPECT_EQ(kCommandEventConditions[c.slot](), 1);
        c.stop();
        EXPECT_EQ(kCommandEventConditions[c.slot](), 0);
    }
}

// ---- Actions ---------------------------------------------------------------------------------------------------------------

TEST_F(CommandEventsTest, ActionScenesResultsAndWhatTheyChange) {
    SetPlayerSecretary(1);
    OnlyRatedBy([] {});
    const uint32_t champion = ChampionOf(kPlayerOwner);
    const uint32_t rival = ChampionOf(23, 1);
    const uint32_t young = FreeYoung(1);
    WinLastWeek(champion, true);
    // A scene with S for the secretary, the result of the action and what to look at afterwards.
    // Rows that need no setup or no further check have nullptr there.
    struct Case {
        uint32_t slot;
        std::function<void()> setup;
        std::string scene;
        int result;
        std::function<void()> after;
    };
    // Ratings add up from row to row: owner 13 has 10 after slot 5 and 15 after slot 7, so a row
    // moved or removed changes the numbers expected later.
    const std::vector<Case> cases = {
        {0, [=] { EventManager::slot[0] = static_cast<uint16_t>(champion); },
         "owner 11: 38040\nowner 11: 38041\nS: 38043\n", 1, [] { EXPECT_EQ(GetOwnerRating(11), 5u); }},
        {5, nullptr, "owner 13: 38057\nowner 13: 38058\n", 0,
         [] {
             EXPECT_EQ(GetOwnerRating(13), 10u);
             EXPECT_TRUE(EventManager::IsTopicUsed(1));
         }},
        {7, [] { EventManager::slot[3] = 0; }, "owner 13: 38059\nowner 13: 38060\n", 0,
         [] { EXPECT_EQ(GetOwnerRating(13), 15u); }},
        {9, [=] { SetEventHorse(1, champion); SetEventHorse(2, rival); }, "owner 23: 38091\nowner 23: 38092\n", 0,
         [] { EXPECT_TRUE(EventManager::IsTopicUsed(2)); }},
        {15, nullptr, "owner 23: 38108\nowner 23: 38109\n", 1, nullptr},
        {26, nullptr, "owner 7: 38158\nowner 7: 38159\n", 0, [] { EXPECT_EQ(GetOwnerRating(7), 10u); }},
        {31, nullptr, "owner 35: 38180\nowner 35: 38181\n", 0, [] { EXPECT_TRUE(EventManager::IsTopicUsed(4)); }},
        {33, nullptr, "owner 35: 38183\nowner 35: 38184\n", 0, [] { EXPECT_EQ(GetOwnerRating(35), 15u); }},
        {47,
         [=] {
             SetOwnerFamilyName(43, "北");
             SetHorseAgeCode(rival, 1);
             // The event reads the group's list of horses instead of searching for them, so the
             // rival is entered by hand along with the count.
             EventManager::groupHorses[3][0] = static_cast<uint16_t>(rival);
             EventManager::groupCount[3] = 1;
         },
         "S: 45112\nS: 45114\n", 0, nullptr},
        // The introduction: the owner met and his two trainers too.
        {48, [] { SetOwnerRating(4, 0); }, "owner 4: 38231\nowner 4: 38233\nowner 4: 38234\nowner 4: 10046\nS: 38232\n", 1,
         [] {
             EXPECT_EQ(GetOwnerRating(4), 5u);
             EXPECT_TRUE(EventManager::IsTopicUsed(9));
             // The owner's two trainers are met together with him, and each gets a first rating of
             // 1.
             for (uint32_t k = 0; k < 2; ++k) {
                 const uint32_t t = GetOwnerTrainer(4, k);
                 if (t < 100) { EXPECT_EQ(GetTrainerRating(t), 1u) << t; }   // only the detailed trainers keep a rating
             }
         }},
        // Already met: the rating stays where it is.
        {49, [] { SetOwnerRating(15, 30); }, "owner 15: 38231\nowner 15: 38235\nowner 15: 38236\nowner 15: 10046\nS: 38232\n", 1,
         [] { EXPECT_EQ(GetOwnerRating(15), 30u); }},
        {60, [=] { EventManager::slot[0] = static_cast<uint16_t>(champion); },
         "S: 45305\nS: 45306\ntrainer " + std::to_string(GetHorseTrainer(champion)) + ": 45307\ntrainer " +
             std::to_string(GetHorseTrainer(champion)) + ": 45308\ntrainer " +
             std::to_string(GetHorseTrainer(champion)) + ": 45309\nS: 45310\n",
         0, nullptr},
        {65, [=] { EventManager::slot[5] = static_cast<uint16_t>(young); },
         "ranch-person " + std::to_string(GetRanchPerson(41)) + ": 45043\nranch-person " +
             std::to_string(GetRanchPerson(41)) + ": 45044\nranch-person " + std::to_string(GetRanchPerson(41)) +
             ": 45045\nS: 45046\n",
         0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        ScopedDialogue use(script_);
        script_.Forget();
        // The champion is the horse of the event unless the row's own setup, which runs next, puts
        // in another.
        EventManager::slot[0] = static_cast<uint16_t>(champion);
        // An empty function tests as false, so rows with nullptr skip the call.
        if (c.setup) c.setup();
        EXPECT_EQ(kCommandEventActions[c.slot](), c.result);
        // The S is filled in after the action has run, with the secretary who is current then.
        EXPECT_EQ(script_.Scene(), Expect(c.scene));
        if (c.after) c.after();
    }
}

TEST_F(CommandEventsTest, TheBreedersTalkWithoutAKnownRanchEndsAtOnce) {
    ScopedDialogue use(script_);
    // A relation of 0 means the ranch is not known to the player, so nobody is left to talk to.
    for (uint32_t r = 0; r < kRanchCount; ++r) SetRanchRelation(r, 0);
    EXPECT_EQ(CommandEventAction036(), 1);
    EXPECT_EQ(script_.Scene(), "");
    uint16_t ranches[kRanchCount + 1];
    ASSERT_GE(FindRanchesNoFilter(0xA00C0000u, ranches), 2u);
    SetRanchRelation(ranches[0], 10);
    // The second ranch has the better relation, so the talk goes to its person although the first
    // is listed before it.
    SetRanchRelation(ranches[1], 20);
    EXPECT_EQ(CommandEventAction036(), 1);
    const std::string p = "ranch-person " + std::to_string(GetRanchPerson(ranches[1]));
    EXPECT_EQ(script_.Scene(), Expect(p + ": 36017\nS: 36018\n" + p + ": 36019\nS: 36020\n" + p + ": 36021\nS: 36022\n"));
}

// ---- On screen ----------------------------------------------------------------------------------------------------------

TEST_F(CommandEventsTest, TheTelephoneCallOnScreen) {
    const test_support::BusyGround ground;
    SetPlayerSecretary(1);
    const uint32_t h = TakeHorse();
    EventManager::slot[0] = static_cast<uint16_t>(h);
    // Besides giving the race, the call moves the calendar to its week.
    EventManager::slot[14] = GetRaceIndexFromCode(PlanRaceThisWeek(h, IsDomesticGradeOne));
    // The talks are drawn as well as recorded, so there is a picture to compare.
    test_support::TalksOnScreen screen(script_);
    ScopedDialogue use(screen);
    test_support::ScriptedPlayer player(*platform_);
    // The steps are queued before the action, which does not return until the call is over. The
    // first one compares the picture on the screen and the five after it carry the talk on to its
    // end.
    player.Next().Then([](plat::null::NullPlatform&, uint64_t) {
        test_support::ExpectPresentedMatchesGolden("command_telephone_call");
    });
    for (int i = 0; i < 5; ++i) player.Next();
    EXPECT_EQ(CommandEventAction061(), 0);
    // Nothing left over means the talk took exactly the six steps queued; a scene one page shorter
    // would leave a step here.
    EXPECT_EQ(player.Remaining(), 0u);
}

}  // namespace
