// The weekly events of owner 11's, owner 13's and owner 23's stories, the jockey partnership, the
// partner club and the owner groups over the generated world, read through the scripted dialogue's
// scene lines; last week's graded races; a year of weekly runs under automatic advance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "database/storage/calendar.h"
#include "database/queries/find_queries.h"
#include "database/entities/player_params.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/jockey.h"
#include "database/rules/last_week_races.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_master.h"
#include "database/rules/race_plan.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/storage/record_bytes.h"
#include "database/entities/racehorse.h"
#include "database/entities/young_horse.h"
#include "database/storage/display_names.h"
#include "database/entities/ranch.h"
#include "events/event_manager.h"
#include "events/weekly_events.h"
#include "gamekit/talk_speakers.h"
#include "framework/numbers.h"
#include "tests/info/info_world_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/screen_ground.h"
#include "tests/support/scripted_player.h"

namespace {

// Stand-in tables for the categories whose events are not in this library, so that their happened
// bits can be read and written.
int StoryStandInCondition() { return 0; }
// Twelve rows of eight fill the first 96 entries; the other 64 are zero-initialised. Each filled
// entry returns 0, so an event of a stood-in category never finds its condition holding and only
// its happened bit matters.
const EventFunction kStoryStandIns[160] = {
#define RZQQV_STAND_IN_8 StoryStandInCondition, StoryStandInCondition, StoryStandInCondition, StoryStandInCondition, \
                         StoryStandInCondition, StoryStandInCondition, StoryStandInCondition, StoryStandInCondition
    RZQQV_STAND_IN_8, RZQQV_STAND_IN_8, RZQQV_STAND_IN_8, RZQQV_STAND_IN_8, RZQQV_STAND_IN_8,
    RZQQV_STAND_IN_8, RZQQV_STAND_IN_8, RZQQV_STAND_IN_8, RZQQV_STAND_IN_8, RZQQV_STAND_IN_8,
    RZQQV_STAND_IN_8, RZQQV_STAND_IN_8,
#undef RZQQV_STAND_IN_8
};

// Tests drive an event in two ways: Test and Try of EventManager go through the event tables,
// while WeeklyEventCondNNN and WeeklyEventActionNNN are called directly. A direct action call
// skips the condition, so the test must itself fill the slots and event jockeys or horses that the
// action reads.
class StoryEventsTest : public info_test::InfoWindowTest {
protected:
    void SetUp() override {
        InfoWindowTest::SetUp();
        ClearAllHorseExtraSlots();
        SetEventTables(kEventCommand, kStoryStandIns, kStoryStandIns);
        SetEventTables(kEventOwnerVisit, kStoryStandIns, kStoryStandIns);
        EventManager::Init();
        EventManager::ClearTopics();
        SetYearCounter(0);
        SetDay(0, 0);
    }
    void TearDown() override {
        SetEventTables(kEventCommand, nullptr, nullptr);
        SetEventTables(kEventOwnerVisit, nullptr, nullptr);
        InfoWindowTest::TearDown();
    }

    // Splits a week of the year into a four-week period and the week within it: week 20 becomes
    // period 5, week 0, and week 51 becomes period 12, week 3.
    static void SetWeekOfYear(uint32_t w) {
        SetPeriodCounter(w / 4);
        SetWeekCounter(w % 4);
    }
    // The week of the year that is week `week` of calendar month `month`.
    static void SetDay(uint32_t month, uint32_t week) {
        // Months do not follow the four-week periods, so the week is found by trying each one and
        // asking the calendar. The search moves the real calendar: a match leaves it on that week,
        // a failure leaves it on week 51. Both arguments count from 0, so SetDay(9, 4) is the
        // fifth week of the tenth month.
        for (uint32_t w = 0; w < 52; ++w) {
            SetWeekOfYear(w);
            if (GetCalendarMonth() == month && GetCalendarWeek() == week) return;
        }
        ADD_FAILURE() << "no week " << week << " in month " << month;
    }
    static std::string Secretary() {
        // Who the secretary is depends on the game state, so expected scene lines are built from
        // the current speaker's offset from the first secretary instead of a fixed number.
        return "secretary " + std::to_string(CurrentSecretarySpeaker() - kFirstSecretarySpeaker);
    }
    // A racehorse of the world made the player's, of the given age.
    static uint32_t PlayerHorse(uint32_t age) {
        // The buffer has room for every racehorse number up to and including kRacehorseNone, so
        // the unfiltered search cannot overrun it.
        uint16_t horses[kRacehorseNone + 1];
        const uint32_t n = FindRacehorsesNoFilter(kFindDetailedHome, horses);
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t h = horses[i];
            // Horses that are already the player's are passed over, so a second call yields a
            // different horse.
            if (GetHorseAge(h) != age || IsPlayerHorse(h)) continue;
            SetHorseOwner(h, kPlayerOwner);
            // A result of kExtraSlotCount or more means no extra slot was to be had. The search
            // then goes on to the next horse, though the one just tried stays the player's.
            if (AllocHorseExtraSlot(h) >= kExtraSlotCount) continue;
            return h;
        }
        ADD_FAILURE() << "no horse of age " << age;
        return kRacehorseNone;
    }
    // A horse of age `age` that is nobody's in particular (not the player's).
    static uint32_t OtherHorse(uint32_t age, uint32_t skip = kRacehorseNone) {
        uint16_t horses[kRacehorseNone + 1];
        const uint32_t n = FindRacehorsesNoFilter(kFindDetailedHome, horses);
        // Takes the first match and changes nothing, so two calls with the same age can return the
        // same horse; `skip` is there for a test that needs two different ones.
        for (uint32_t i = 0; i < n; ++i)
            if (GetHorseAge(horses[i]) == age && !IsPlayerHorse(horses[i]) && horses[i] != skip) return horses[i];
        ADD_FAILURE() << "no horse of age " << age;
        return kRacehorseNone;
    }
    // Lets the horse win last week's race `code` (its own age in the code).
    static void WinLastWeek(uint32_t horse, uint16_t code, uint32_t jockey = kJockeyCount) {
        // The code is a by-value copy, so the caller's is untouched. The age must be set before
        // the code is used, since the horse's last race and the result entry have to carry the
        // same code for an event to link them.
        SetCodeAge(&code, GetHorseAge(horse));
        SetHorseLastRace(horse, code);
        // In the first week of the year, last week belongs to the year before, so the result is
        // written one year back.
        const uint32_t yearsAgo = IsFirstWeekOfYear() ? 1 : 0;
        // Runner index 0 is the winner's place. With the default jockey, kJockeyCount, the jockey
        // already recorded for that place is left alone.
        SetResultRunner(code, 0, yearsAgo, horse);
        if (jockey < kJockeyCount) SetResultJockey(code, 0, yearsAgo, jockey);
    }
    // The first of last week's grade-one races; 0xFFFF when the week had none.
    static uint16_t LastWeekGradeOne() {
        uint16_t codes[36];
        return CollectLastWeekGradeOneRaces(codes, 36) > 0 ? codes[0] : kRaceCodeNone;
    }
    // A week of the year whose week before holds a grade-one race (from week 1 on).
    static bool MoveToWeekAfterGradeOne() {
        // Starting at 1 keeps the week before within the same year. On success the calendar stays
        // on the week found, which is what the callers rely on when they then ask for
        // LastWeekGradeOne.
        for (uint32_t w = 1; w < 52; ++w) {
            SetWeekOfYear(w);
            if (LastWeekGradeOne() != kRaceCodeNone) return true;
        }
        return false;
    }

    int Run(int (*action)()) { return action(); }
};

// ---- Last week's graded races ----------------------------------------------------------------------

// The order the events read them in: meeting types 0-2 by day, then 3 and 4, then the regional one,
// each by race number.
uint32_t LastWeekOrderKey(uint16_t code) {
    // The day counts only for types 0 to 2, giving groups 0 to 5; types 3, 4 and 5 give 6, 8 and
    // 10. Multiplying by 64 leaves the race number to decide within a group: type 1, day 1, race 5
    // is (2 + 1) * 64 + 5 = 197, and type 3 starts at 384. This holds as long as race numbers stay
    // below 64.
    const uint32_t type = GetCodeType(code);
    return (type * 2 + (type <= 2 ? GetCodeDay(code) : 0)) * 64 + GetCodeRaceNumber(code);
}

TEST_F(StoryEventsTest, LastWeekRacesInTheFirstWeekAreThoseOfWeek51InOrder) {
    // The week before week 0 is week 51 of the previous year, which is why the codes below must
    // show period 12 (51 / 4) and week 3 (51 % 4).
    SetWeekOfYear(0);
    struct Collector {
        const char* name;
        uint32_t (*collect)(uint16_t*, uint32_t);
        uint32_t most;
        int (*grade)(uint32_t);
    };
    auto twoOrThree = [](uint32_t race) { return IsGradeTwoRace(race) || IsGradeThreeRace(race) ? 1 : 0; };
    // The unary plus turns the captureless lambda into a plain function pointer, the type the
    // `grade` field holds.
    const Collector collectors[] = {{"grade one", CollectLastWeekGradeOneRaces, 36, IsGradeOneRace},
                                    {"grades two and three", CollectLastWeekGradeTwoThreeRaces, 19, +twoOrThree}};
    for (const Collector& c : collectors) {
        uint16_t codes[40];
        // The filler value shows how far the collector wrote: the entry just past the returned
        // count must still hold it. With 40 entries and at most 36 results, that entry is always
        // inside the array.
        std::fill(std::begin(codes), std::end(codes), 0xABCD);
        const uint32_t n = c.collect(codes, c.most);
        ASSERT_GT(n, 0u) << c.name;
        EXPECT_EQ(codes[n], 0xABCD) << c.name;
        for (uint32_t i = 0; i < n; ++i) {
            EXPECT_EQ(GetCodePeriod(codes[i]), 12u) << c.name;
            EXPECT_EQ(GetCodeWeek(codes[i]), 3u) << c.name;
            EXPECT_TRUE(c.grade(GetRaceIndexFromCode(codes[i]))) << c.name << " " << codes[i];
            if (i > 0) {
                EXPECT_LT(LastWeekOrderKey(codes[i - 1]), LastWeekOrderKey(codes[i])) << c.name;
            }
        }
        // A smaller list is filled only as far as its room, with the same first codes.
        uint16_t fewer[40];
        // Offering one place fewer than the races found checks the limit exactly: n - 1 codes are
        // written and the place after them keeps the filler.
        std::fill(std::begin(fewer), std::end(fewer), 0xABCD);
        EXPECT_EQ(c.collect(fewer, n - 1), n - 1) << c.name;
        EXPECT_EQ(fewer[n - 1], 0xABCD) << c.name;
        EXPECT_TRUE(std::equal(fewer, fewer + n - 1, codes)) << c.name;
    }
    // In the middle of the year, the week before this one.
    SetWeekOfYear(20);
    uint16_t codes[36];
    const uint32_t n = CollectLastWeekGradeTwoThreeRaces(codes, 19);
    // A week without such races passes here with nothing checked; the loop only demands that
    // whatever is returned comes from week 19.
    for (uint32_t i = 0; i < n; ++i) EXPECT_EQ(GetCodeWeekOfYear(codes[i]), 19u);
}

// ---- Conditions ---------------------------------------------------------------------------------------

TEST_F(StoryEventsTest, EachConditionHoldsOnItsFixtureAndFailsAtItsFirstTest) {
    // Each case first makes a condition hold and then changes one thing, so the drop to 0 can only
    // come from that change. A slot listed more than once has a different test broken each time.
    struct Case {
        uint32_t slot;
        std::function<void()> holds;
        std::function<void()> breaks;   // undoes the first test the condition makes
    };
    const uint32_t threeYearOld = OtherHorse(3);
    const uint32_t twoYearOld = OtherHorse(2);
    // Several cases sit right on a limit: slot 47 holds at 30 wins and fails at 29, slot 46 holds
    // at one win and fails at none. Partner candidate 7 stands for no candidate.
    const Case cases[] = {
        {32, [&] { SetDay(11, 3); SetEventHorse(0, threeYearOld); }, [] { SetDay(11, 2); }},
        {32, [&] { SetDay(11, 3); SetEventHorse(0, threeYearOld); }, [&] { SetEventHorse(0, twoYearOld); }},
        {33, [] { SetDay(6, 2); }, [] { SetYearCounter(1); }},
        {33, [] { SetDay(6, 2); }, [] { EventManager::MarkTopicUsed(0); }},
        {34, [] { SetDay(11, 0); }, [] { SetDay(11, 1); }},
        {35, [] { SetDay(4, 1); }, [] { EventManager::MarkTopicUsed(1); }},
        {38, [&] { SetEventHorse(1, threeYearOld); SetEventHorse(2, twoYearOld); }, [] { EventManager::MarkTopicUsed(2); }},
        {38, [&] { SetEventHorse(1, threeYearOld); SetEventHorse(2, twoYearOld); }, [] { ClearEventHorse(2); }},
        {39, [&] { SetDay(9, 4); SetEventHorse(1, twoYearOld); SetEventHorse(2, threeYearOld); },
         [&] { SetEventHorse(2, twoYearOld); }},
        {40, [] { SetDay(4, 2); }, [] { EventManager::MarkTopicUsed(3); }},
        {41, [] { SetDay(2, 4); }, [] { SetYearCounter(1); }},
        {44, [] {}, [] { EventManager::SetHappened(kEventWeekly, 44, 1); }},
        {46, [] { SetEventJockey(0, 3); SetJockeyWins(3, 1); }, [] { EventManager::MarkTopicUsed(8); }},
        {46, [] { SetEventJockey(0, 3); SetJockeyWins(3, 1); }, [] { SetJockeyWins(3, 0); }},
        {47, [] { SetEventJockey(0, 3); SetJockeyWins(3, 30); }, [] { SetJockeyWins(3, 29); }},
        {49, [] { SetDay(1, 3); }, [] { SetYearCounter(2); }},
        {50, [] { SetDay(3, 0); SetPartnerCandidate(2); EventManager::SetHappened(kEventOwnerVisit, 0, 1); },
         [] { SetPartnerCandidate(7); }},
        {50, [] { SetDay(3, 0); SetPartnerCandidate(2); EventManager::SetHappened(kEventOwnerVisit, 0, 1); },
         [] { EventManager::SetHappened(kEventOwnerVisit, 0, 0); }},
        {51, [] { SetDay(11, 1); SetPartnerCandidate(0); EventManager::SetHappened(kEventWeekly, 50, 1); },
         [] { EventManager::SetHappened(kEventWeekly, 50, 0); }},
        {52, [] { SetDay(0, 0); }, [] { SetDay(0, 1); }},
    };
    for (const Case& c : cases) {
        // The game state, the used topics and the year are put back before each case, because the
        // previous `breaks` may have marked a topic or moved the year on, which would make the
        // next condition fail for the wrong reason.
        ResetGameState();
        EventManager::ClearTopics();
        SetYearCounter(0);
        c.holds();
        EXPECT_EQ(EventManager::Test(kEventWeekly, c.slot), 1) << c.slot;
        c.breaks();
        EXPECT_EQ(EventManager::Test(kEventWeekly, c.slot), 0) << c.slot;
    }
}

TEST_F(StoryEventsTest, TheClubIsFoundedFromJanuarysFourthWeekToAugustsFirst) {
    SetPartnerCandidate(4);
    EventManager::SetHappened(kEventOwnerVisit, 0, 1);
    // Walks the whole year, so both edges are checked from either side: weeks 2 and 31 must fail,
    // weeks 3 and 30 must hold.
    for (uint32_t w = 0; w < 52; ++w) {
        SetWeekOfYear(w);
        EXPECT_EQ(WeeklyEventCond050(), w >= 3 && w <= 30 ? 1 : 0) << w;
    }
    // A candidate out of range in a save counts as none.
    SetWeekOfYear(10);
    SetPartnerCandidate(4);
    // Writes 6 straight into the saved block, past the setter, as a loaded save could. The getter
    // has to turn it into 7, the value for no candidate, and the condition then fails although the
    // week is a valid one.
    WriteU16(GetGameStateBlock() + game_state::partnerCandidate, 6);
    EXPECT_EQ(GetPartnerCandidate(), 7u);
    EXPECT_EQ(WeeklyEventCond050(), 0);
}

// ---- Owner 13's quiz and owner 7's introduction ---------------------------------------------------------

TEST_F(StoryEventsTest, AWrongQuizAnswerLeavesTheQuizOpenAndOwnerSevenTellsTheOtherLines) {
    ScopedDialogue use(script_);
    SetDay(4, 1);
    ASSERT_EQ(WeeklyEventCond035(), 1);
    script_.choices = {1};
    EXPECT_EQ(EventManager::Try(kEventWeekly, 35), 1);
    // Try reports that the event ran, yet its happened bit stays clear. Only topic 1 is used up,
    // and that alone makes the condition fail, so the quiz can come up again once the topics are
    // cleared.
    EXPECT_FALSE(EventManager::IsHappened(kEventWeekly, 35));
    EXPECT_TRUE(EventManager::IsTopicUsed(1));
    ASSERT_EQ(script_.scene.size(), 4u) << script_.Scene();
    EXPECT_EQ(script_.scene[0], "owner 13: 38049");
    // The two wrong answers name two different areas, neither the player's own.
    const std::string& menu = script_.scene[1];
    // rfind with position 0 matches only at the very start, so this is a prefix test; the area
    // names that follow depend on the generated world and are not spelled out.
    EXPECT_EQ(menu.rfind("menu -1,-1 そこならこの近くだよ\n えっ、その牧場は", 0), 0u) << menu;
    EXPECT_NE(menu.find("だよ\n 確か"), std::string::npos) << menu;
    // Ranch 41 is the player's own, so its area name must not turn up among the choices.
    EXPECT_EQ(menu.find(GetRanchAreaName(static_cast<int32_t>(GetRanchArea(41)))), std::string::npos) << menu;
    // Checks the end of the recorded menu, where the script writes the choice that was made.
    EXPECT_EQ(menu.rfind("→ 1"), menu.size() - std::strlen("→ 1")) << menu;
    EXPECT_EQ(script_.scene[2], "owner 13: 38050");
    EXPECT_EQ(script_.scene[3], Secretary() + ": 38051");
}

// ---- The jockey partnership ----------------------------------------------------------------------------

TEST_F(StoryEventsTest, TheNewJockeyOfferedAndRefusedOrTaken) {
    ScopedDialogue use(script_);
    const uint32_t close = 5, fresh = 9;
    // The action is called without its condition, so the two jockeys it works with, the familiar
    // one and the new one, are put into slots 6 and 7 by hand.
    EventManager::slot[6] = close;
    EventManager::slot[7] = fresh;

    SetJockeyAffinity(close, 55);
    SetJockeyAffinity(fresh, 0);
    script_.answers = {false};
    EXPECT_EQ(WeeklyEventAction042(), 0);
    // Refusing costs the familiar jockey 10 points, 55 to 45, and still gives the new one a point,
    // 0 to 1. No partner is recorded.
    EXPECT_EQ(GetJockeyAffinity(close), 45u);
    EXPECT_EQ(GetJockeyAffinity(fresh), 1u);
    EXPECT_TRUE(IsEventJockeyEmpty(0));
    EXPECT_EQ(script_.Scene(), "jockey 5: 38198\njockey 9: 38199\njockey 5: 38200? → no\njockey 9: 38203\n"
                               "jockey 5: 38204\n" + Secretary() + ": 38206\n");

    // A refusal never takes the last of the friendship.
    SetJockeyAffinity(close, 4);
    script_.answers = {false};
    EXPECT_EQ(WeeklyEventAction042(), 0);
    EXPECT_EQ(GetJockeyAffinity(close), 1u);

    script_.Forget();
    script_.answers = {true};
    SetJockeyAffinity(close, 55);
    SetJockeyAffinity(fresh, 0);
    EXPECT_EQ(WeeklyEventAction042(), 1);
    // Accepting makes the new jockey the partner and raises both affinities, 55 to 60 and 0 to 10.
    // It also uses up topic 8, which slot 46 tests, so the first-win talk cannot follow in the
    // same week.
    EXPECT_EQ(GetEventJockey(0), fresh);
    EXPECT_EQ(GetJockeyAffinity(close), 60u);
    EXPECT_EQ(GetJockeyAffinity(fresh), 10u);
    EXPECT_TRUE(EventManager::IsTopicUsed(8));
}

// Events 45 and 46 exclude each other: whichever plays sets the other's happened bit. The first
// half goes through Try, the second calls action 45 directly, so there the bit must come from the
// action itself.
TEST_F(StoryEventsTest, WhicheverFirstWinTalkPlaysUsesTheOtherUp) {
    ScopedDialogue use(script_);
    SetEventJockey(0, 3);
    SetJockeyWins(3, 1);
    EXPECT_EQ(EventManager::Try(kEventWeekly, 46), 1);
    EXPECT_TRUE(EventManager::IsHappened(kEventWeekly, 45));
    EXPECT_EQ(script_.Scene(), "jockey 3: 38209\n");

    ResetGameState();
    EventManager::ClearTopics();
    SetEventJockey(0, 3);
    const uint32_t horse = PlayerHorse(3);
    EventManager::slot[0] = static_cast<uint16_t>(horse);
    EXPECT_EQ(WeeklyEventAction045(), 1);
    EXPECT_TRUE(EventManager::IsHappened(kEventWeekly, 46));
    EXPECT_EQ(EventManager::Test(kEventWeekly, 46), 0);
}

TEST_F(StoryEventsTest, AGradeOneWinTogetherEndsThePartnership) {
    ScopedDialogue use(script_);
    ASSERT_TRUE(MoveToWeekAfterGradeOne());
    const uint32_t jockey = 3;
    const uint32_t horse = PlayerHorse(3);
    SetEventJockey(0, jockey);
    SetJockeyGradedWins(jockey, 1);
    // The bits of 42 and 45 are set beforehand so that their clearing by event 43 can be seen.
    EventManager::SetHappened(kEventWeekly, 42, 1);
    EventManager::SetHappened(kEventWeekly, 45, 1);
    // Another jockey's win is not the partner's.
    WinLastWeek(horse, LastWeekGradeOne(), jockey + 1);
    EXPECT_EQ(WeeklyEventCond043(), 0);
    WinLastWeek(horse, LastWeekGradeOne(), jockey);
    ASSERT_EQ(WeeklyEventCond043(), 1);
    // The condition hands its finding on to the action: it leaves the winning horse in slot 0.
    EXPECT_EQ(EventManager::slot[0], horse);
    EXPECT_EQ(EventManager::Try(kEventWeekly, 43), 1);
    EXPECT_TRUE(IsEventJockeyEmpty(0));
    EXPECT_FALSE(EventManager::IsHappened(kEventWeekly, 42));
    EXPECT_FALSE(EventManager::IsHappened(kEventWeekly, 45));
    // Event 43 clears its own bit as well as those of 42 and 45, even though Try returned 1, so
    // the whole sequence can start again with another jockey.
    EXPECT_FALSE(EventManager::IsHappened(kEventWeekly, 43));
    EXPECT_EQ(script_.Scene(), "jockey 3: 38210\njockey 3: 38211\n" + Secretary() + ": 38212\n");
}

// ---- Owner 23's rivalry ------------------------------------------------------------------------------

TEST_F(StoryEventsTest, ARefusedChallengeClosesTheWholeRivalry) {
    ScopedDialogue use(script_);
    const uint32_t horse = PlayerHorse(2);
    EventManager::slot[0] = static_cast<uint16_t>(horse);
    script_.answers = {false};
    ASSERT_EQ(WeeklyEventAction037(), 1);
    // None of these events has run; the refusal marks them as happened so that they can no longer
    // come up.
    for (uint32_t slot : {36u, 38u, 39u}) EXPECT_TRUE(EventManager::IsHappened(kEventWeekly, slot)) << slot;
    for (uint32_t command = 9; command <= 16; ++command)
        EXPECT_TRUE(EventManager::IsHappened(kEventCommand, command)) << command;
    EXPECT_FALSE(EventManager::IsHappened(kEventCommand, 8));
    EXPECT_FALSE(EventManager::IsHappened(kEventCommand, 17));
    EXPECT_TRUE(IsEventHorseEmpty(1));
    EXPECT_EQ(GetOwnerRating(23), 5u);
    EXPECT_EQ(script_.Scene(), "owner 23: 38079\nowner 23: 38080\nowner 23: 38081? → no\nowner 23: 38084\n"
                               "owner 23: 38085\n");
}

TEST_F(StoryEventsTest, TheRivalrysResultCountsEqualEarningsAsThePlayersWin) {
    ScopedDialogue use(script_);
    const uint32_t player = PlayerHorse(3);
    const uint32_t rival = OtherHorse(3);
    SetDay(9, 4);
    SetEventHorse(1, player);
    SetEventHorse(2, rival);
    SetHorseTotalEarnings(player, 5000);
    SetHorseTotalEarnings(rival, 5000);
    // One young horse that can be given: of speed 60-65 and nobody's in particular.
    uint16_t candidates[kYoungHorseNone + 1];
    // A young horse of the first area, made a foal of this year.
    ASSERT_GT(FindYoungHorsesNoFilter(0x80000000u, candidates), 0u);
    SetYoungHorseAge(candidates[0], 0);
    // The player must own no such young horse beforehand, or the count of one after the scene
    // would not prove the gift.
    ASSERT_EQ(FindYoungHorsesOfOwnerNoFilter(0x84000000u, nullptr, kPlayerOwner), 0u);
    // Every other young horse with a speed from 60 to 65 is lowered to 50, out of the range for a
    // gift. The chosen one may be lowered too, so its speed of 62 has to be set after this loop,
    // not before.
    for (uint32_t y = 0; y < kYoungHorseNone; ++y)
        if (!IsPlayerYoungHorse(y) && GetYoungHorseSpeed(y) >= 60 && GetYoungHorseSpeed(y) <= 65) SetYoungHorseSpeed(y, 50);
    SetYoungHorseSpeed(candidates[0], 62);
    ASSERT_EQ(WeeklyEventCond039(), 1);
    EXPECT_EQ(EventManager::Try(kEventWeekly, 39), 1);
    const std::string scene = script_.Scene();
    // Only the start is compared in full, because the information window that follows shows the
    // young horse itself.
    EXPECT_EQ(scene.rfind("owner 23: 38115\nowner 23: 38116\nowner 23: 38117\nranch-person 0: 38120\ninfo young-horse ",
                          0),
              0u)
        << scene;
    EXPECT_NE(scene.find(Secretary() + ": 38123\n"), std::string::npos) << scene;
    uint16_t young[kYoungHorseNone + 1];
    ASSERT_EQ(FindYoungHorsesOfOwnerNoFilter(0x84000000u, young, kPlayerOwner), 1u) << scene;
    EXPECT_EQ(young[0], candidates[0]);
    // The gift is kept at ranch 41, the player's own, as well as changing owner.
    EXPECT_EQ(GetYoungHorseKeptRanch(young[0]), 41u);
    EXPECT_EQ(GetOwnerRating(23), 10u);
    EXPECT_TRUE(IsEventHorseEmpty(1));
    EXPECT_TRUE(IsEventHorseEmpty(2));

    // With no young horse to give, the thanks come without a gift.
    ResetGameState();
    script_.Forget();
    SetYoungHorseSpeed(candidates[0], 50);
    SetEventHorse(1, player);
    SetEventHorse(2, rival);
    EXPECT_EQ(WeeklyEventAction039(), 1);
    EXPECT_EQ(script_.Scene(), "owner 23: 38115\nowner 23: 38116\nowner 23: 38117\nranch-person 0: 38120\n"
                               "ranch-person 0: 38121\n" + Secretary() + ": 38124\n");
}

// ---- The first-year talks -------------------------------------------------------------------------------

TEST_F(StoryEventsTest, OwnerSevenTellsWhetherTheQuizWasAnswered) {
    ScopedDialogue use(script_);
    SetDay(4, 2);
    EXPECT_EQ(WeeklyEventAction040(), 1);
    EXPECT_EQ(script_.Scene(), "owner 7: 38146\nowner 7: 38147\nowner 13: 38150\nowner 13: 38151\nowner 7: 38152\n" +
                                   Secretary() + ": 38153\n");
    // The action also marks event 35 as happened, so the quiz cannot follow once it has been
    // talked about.
    EXPECT_EQ(GetOwnerRating(13), 15u);
    EXPECT_EQ(GetOwnerRating(7), 10u);
    EXPECT_TRUE(EventManager::IsHappened(kEventWeekly, 35));

    script_.Forget();
    // The bit of event 35 set by the first run is still set for this one. Only owner 13's rating
    // goes back to 0, so the expected 20 is counted from there and not added to the 15.
    SetOwnerRating(13, 0);
    EXPECT_EQ(WeeklyEventAction040(), 1);
    EXPECT_NE(script_.Scene().find("owner 13: 38148\nowner 13: 38149\n"), std::string::npos) << script_.Scene();
    EXPECT_EQ(GetOwnerRating(13), 20u);
}

// ---- The partner club ------------------------------------------------------------------------------------

TEST_F(StoryEventsTest, TheClubIsNamedWithItsNameAsAnArgumentAndCostsTheFee) {
    ScopedDialogue use(script_);
    SetPartnerCandidate(2);
    // The fee is 10000, as the on-screen test below shows with 50000 becoming 40000. With only
    // 9000 the funds must stop at 0 and not wrap around.
    SetPlayerFunds(9000);
    // Entries and answers are used up in order: the first name is turned down and a later one
    // accepted. AllAnswered then confirms that the scene asked for all of them.
    script_.entries = {std::string("%s%n"), std::string("アスカ"), std::string("アスカ")};
    script_.answers = {false, true};
    EXPECT_EQ(WeeklyEventAction050(), 1);
    EXPECT_EQ(GetPlayerFunds(), 0u);
    EXPECT_STREQ(GetOwnerAlias(57), "アスカ");
    EXPECT_TRUE(script_.AllAnswered()) << script_.Scene();
    std::vector<std::string> asked;
    // Message 33037 is the one that quotes the name, once for each attempt. The first name has to
    // appear literally; if it were used as a format string, its %s and %n would look for arguments
    // that were never passed.
    for (const auto& talk : script_.talks)
        if (talk.message == 33037) asked.push_back(talk.text);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[0].find("%s%n"), std::string::npos) << asked[0];
    EXPECT_NE(asked[1].find("アスカ"), std::string::npos) << asked[1];
}

// ---- The owner groups -------------------------------------------------------------------------------------

TEST_F(StoryEventsTest, AGroupOwnersGradeOneWinUsesTheRemarkUpWithoutAScene) {
    ScopedDialogue use(script_);
    ASSERT_TRUE(MoveToWeekAfterGradeOne());
    const uint32_t horse = OtherHorse(3);
    // Group 0 is cut down to this single horse, so the condition has just one candidate whose win
    // it can find.
    EventManager::groupHorses[0][0] = static_cast<uint16_t>(horse);
    EventManager::groupCount[0] = 1;
    SetOwnerFamilyName(40, "");
    WinLastWeek(horse, LastWeekGradeOne());
    EXPECT_EQ(WeeklyEventCond062(), 0);
    SetOwnerFamilyName(40, "青山");
    ASSERT_EQ(WeeklyEventCond062(), 1);
    // Try returns 1 and the happened bit is set, yet no line is spoken: the event is spent without
    // anything being shown.
    EXPECT_EQ(EventManager::Try(kEventWeekly, 62), 1);
    EXPECT_TRUE(EventManager::IsHappened(kEventWeekly, 62));
    EXPECT_TRUE(script_.scene.empty()) << script_.Scene();
}

// A year of weekly runs after the first, under automatic advance: nothing asks the player anything.
TEST_F(StoryEventsTest, AYearUnderAutomaticAdvanceOpensNoScene) {
    ScopedDialogue use(script_);
    SetYearCounter(3);
    SetAutoAdvanceWeeks(52);
    ASSERT_TRUE(IsAutoAdvanceOn());
    EventManager::InitGroupLists();
    // The eight lists of 256 entries lie one after another, so they are copied as one run of 2048.
    // This copy of what InitGroupLists builds is the expected result for week 0.
    std::vector<uint16_t> fresh(&EventManager::groupHorses[0][0], &EventManager::groupHorses[0][0] + 8 * 256);
    std::vector<int> counts(EventManager::groupCount, EventManager::groupCount + 8);
    // Lists left over from another year.
    for (auto& list : EventManager::groupHorses) std::fill(std::begin(list), std::end(list), 3);
    std::fill(std::begin(EventManager::groupCount), std::end(EventManager::groupCount), 1);
    for (uint32_t w = 0; w < 52; ++w) {
        SetWeekOfYear(w);
        // Used topics hold conditions back, so they are cleared each week; otherwise one week's
        // topics would silence events in all the weeks after it.
        EventManager::ClearTopics();
        EventManager::RunAll(kEventWeekly, 0);
        if (w == 0) {
            EXPECT_TRUE(std::equal(fresh.begin(), fresh.end(), &EventManager::groupHorses[0][0]));
            EXPECT_TRUE(std::equal(counts.begin(), counts.end(), EventManager::groupCount));
            EXPECT_TRUE(EventManager::IsHappened(kEventWeekly, 44));
            EXPECT_FALSE(EventManager::IsHappened(kEventWeekly, 52));
        }
    }
    EXPECT_TRUE(script_.scene.empty()) << script_.Scene();
    // Automatic advance is switched off again so that it does not carry over into whatever runs
    // next.
    SetAutoAdvanceWeeks(0);
}

// ---- On screen -----------------------------------------------------------------------------------------

TEST_F(StoryEventsTest, OwnerTwentyThreesChallengeOnScreen) {
    const test_support::BusyGround ground;
    // A fixed seed keeps anything drawn at random the same from run to run, which a comparison
    // with a stored picture needs.
    ScopedRandomSeed seed(2024);
    const uint32_t horse = PlayerHorse(2);
    EventManager::slot[0] = static_cast<uint16_t>(horse);
    // Wraps the script so that the talks really appear on screen, and is then the dialogue in use;
    // the scripted player gives the input instead of prepared answers.
    test_support::TalksOnScreen talks(script_);
    ScopedDialogue use(talks);
    test_support::ScriptedPlayer player(*platform_);
    // The five inputs go with the five lines of the refused challenge, with No at the question.
    // The steps must be queued before the action is called, because it returns only when the scene
    // is over.
    player.Next()
        .Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("rival_challenge"); })
        .Next()
        .No()
        .Next()
        .Next();
    EXPECT_EQ(WeeklyEventAction037(), 1);
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_TRUE(EventManager::IsHappened(kEventWeekly, 39));
}

TEST_F(StoryEventsTest, TheClubsNameQuestionOnScreen) {
    const test_support::BusyGround ground;
    SetPartnerCandidate(1);
    SetPlayerFunds(50000);
    script_.entries = {std::string("ミライ"), std::string("ミライ")};
    test_support::TalksOnScreen talks(script_);
    ScopedDialogue use(talks);
    test_support::ScriptedPlayer player(*platform_);
    // Twelve steps lead up to the name question, so the count depends on how many lines come
    // before it. If a line is added to or removed from that part of the scene, this number has to
    // change with it, or the picture is compared at the wrong moment.
    for (int i = 0; i < 12; ++i) player.Next();
    player.Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("club_name_question"); })
        .Yes()
        .Next();
    for (int i = 0; i < 6; ++i) player.Next();
    EXPECT_EQ(WeeklyEventAction050(), 1);
    // Nothing may be left over: a remaining step would mean that the scene ended earlier than the
    // script expects.
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_STREQ(GetOwnerAlias(57), "ミライ");
    EXPECT_EQ(GetPlayerFunds(), 40000u);
}

}  // namespace
