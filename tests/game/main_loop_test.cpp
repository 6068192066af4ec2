// The main loop, the weekly turn, the weekly housekeeping and the event manager, on the headless
// backend over the built sample data set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "database/entities/broodmare.h"
#include "database/entities/player_params.h"
#include "database/storage/calendar.h"
#include "database/storage/chronicle.h"
#include "database/rules/database_files.h"
#include "database/queries/find_queries.h"
#include "database/storage/game_state.h"
#include "database/entities/horse_extra_slots.h"
#include "database/entities/owner.h"
#include "database/entities/race_calendar.h"
#include "database/entities/race_entry.h"
#include "database/entities/race_result.h"
#include "database/storage/race_slot_code.h"
#include "database/entities/ranch.h"
#include "database/entities/racehorse.h"
#include "database/entities/stallion.h"
#include "database/storage/static_objects.h"
#include "database/storage/table_module.h"
#include "events/event_manager.h"
#include "events/weekly_events.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/numbers.h"
#include "framework/screen.h"
#include "game/game_flow.h"
#include "game/main_loop.h"
#include "game/main_screen.h"
#include "game/start_up.h"
#include "game/title_menu.h"
#include "gamekit/base_window.h"
#include "gamekit/modal.h"
#include "gamekit/program_entry.h"
#include "media/message_context.h"
#include "media/message_text.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "season/weekly_housekeeping.h"
#include "season/weekly_turn.h"
#include "tests/game/main_screen_driver.h"
#include "tests/game/program_reset.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/scripted_player.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using plat::null::NullPlatform;

const fs::path kInstalled(RZQQV_INSTALL_DIR);

// The scripted input of these runs is timed for the command phase; the week's race preview would
// take it first, so each weekly turn switches the preview off as it starts.
void NoRacePreviewInLoop(const char* step) {
    if (std::string(step) == "RunWeeklyTurn") SetBigRacePreviewOn(0);
}

namespace driver = main_screen_driver;
uint64_t NowOf(NullPlatform& p) { return p.clock.NowMs(); }

// ---- Event manager -------------------------------------------------------------------------------------

// A command table of four events whose conditions note that they ran.
std::vector<int> g_Evaluated;
int g_TrueFrom = 99;
int g_ActionResult = 1;
int g_Actions = 0;

template <int k>
int NotingCondition() {
    g_Evaluated.push_back(k);
    return k >= g_TrueFrom ? 1 : 0;
}
int CountingAction() {
    ++g_Actions;
    return g_ActionResult;
}
// Slots 2 and 3 share topic 4: the first to play takes it.
int TopicCondition() { return EventManager::IsTopicUsed(4) ? 0 : 1; }
int TopicAction() {
    ++g_Actions;
    EventManager::MarkTopicUsed(4);
    return 0;
}

class EventManagerTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        EventManager::Init();
        EventManager::ClearTopics();
        g_Evaluated.clear();
        g_TrueFrom = 99;
        g_ActionResult = 1;
        g_Actions = 0;
    }
    void TearDown() override { SetEventTables(kEventCommand, nullptr, nullptr); }

    void InstallNotingTable() {
        EventFunction conditions[95] = {NotingCondition<0>, NotingCondition<1>, NotingCondition<2>, NotingCondition<3>};
        EventFunction actions[95] = {CountingAction, CountingAction, CountingAction, CountingAction};
        SetEventTables(kEventCommand, conditions, actions);
    }
};

TEST_F(EventManagerTest, CategoriesStartWhereTheirCapacitiesPutThemAndOnlyRealSlotsHaveBits) {
    const uint16_t expected[kEventCategoryCount] = {0, 12, 172, 267, 291, 299, 347, 355, 367, 379, 391};
    for (int c = 0; c < kEventCategoryCount; ++c) EXPECT_EQ(EventManager::firstBit[c], expected[c]) << c;

    auto happenedBits = [] {
        std::vector<int> bits;
        for (uint32_t b = 0; b < 480; ++b)
            if (IsHappened(b)) bits.push_back(static_cast<int>(b));
        return bits;
    };
    struct Case {
        int category;
        uint32_t slot;
        int bit;   // -1: nothing is written
    } cases[] = {
        {kEventStoryFlags, 31, 422}, {kEventStoryFlags, 32, -1}, {kEventWeekly, 130, -1},
        {kEventUnused, 0, -1},       {kEventMonthEnd, 0, -1},    {kEventWeekly, 14, 26},
        {kEventWeekly, 63, 75},      {kEventWeekly, 95, 107},    {kEventWeekly, 127, 139},
        {11, 0, -1},
        {-1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.category << "," << c.slot);
        ResetGameState();
        EventManager::SetHappened(c.category, c.slot, 1);
        EXPECT_EQ(happenedBits(), c.bit < 0 ? std::vector<int>{} : std::vector<int>{c.bit});
        EXPECT_EQ(EventManager::IsHappened(c.category, c.slot), c.bit >= 0);
    }
    // Nothing to run in the empty tables.
    EXPECT_EQ(EventManager::FindFirst(kEventUnused, 0), -1);
    EXPECT_EQ(EventManager::RunFirst(kEventPreRace, 0), 0);
}

TEST_F(EventManagerTest, TopicsOutsideTheElevenReadUnusedAndMarkNothing) {
    EventManager::MarkTopicUsed(11);
    EventManager::MarkTopicUsed(0xFFFFFFFFu);
    for (uint32_t t = 0; t < kEventTopicCount; ++t) EXPECT_EQ(EventManager::IsTopicUsed(t), 0) << t;
    EXPECT_EQ(EventManager::IsTopicUsed(11), 0);
    EventManager::MarkTopicUsed(10);
    EXPECT_EQ(EventManager::IsTopicUsed(10), 1);
    EventManager::ClearTopics();
    EXPECT_EQ(EventManager::IsTopicUsed(10), 0);
}

TEST_F(EventManagerTest, FindFirstEvaluatesEveryConditionBeforeItsSlotAndNoneAfter) {
    InstallNotingTable();
    g_TrueFrom = 2;
    EventManager::SetHappened(kEventCommand, 0, 1);   // a happened slot is not evaluated
    EXPECT_EQ(EventManager::FindFirst(kEventCommand, 0), 2);
    EXPECT_EQ(g_Evaluated, (std::vector<int>{1, 2}));
    EXPECT_EQ(g_Actions, 0);
    g_TrueFrom = 99;
    EXPECT_EQ(EventManager::FindFirst(kEventCommand, 0), -1);
    EXPECT_EQ(EventManager::FindFirst(kEventCommand, 4), -1);   // past the end marker
    // RunFirst plays only the first eligible event, RunAll every one of them.
    g_TrueFrom = 1;
    EXPECT_EQ(EventManager::RunFirst(kEventCommand, 0), 1);
    EXPECT_EQ(g_Actions, 1);
    EventManager::RunAll(kEventCommand, 0);
    EXPECT_EQ(g_Actions, 3);
    for (uint32_t s = 0; s < 4; ++s) EXPECT_TRUE(EventManager::IsHappened(kEventCommand, s)) << s;
}

TEST_F(EventManagerTest, AnActionThatIsNotDoneStaysEligibleAndATopicStopsLaterEventsOfThePass) {
    InstallNotingTable();
    g_TrueFrom = 0;
    g_ActionResult = 0;
    EXPECT_EQ(EventManager::Try(kEventCommand, 1), 1);
    EXPECT_FALSE(EventManager::IsHappened(kEventCommand, 1));
    g_Evaluated.clear();
    EventManager::RunAll(kEventCommand, 0);
    EXPECT_EQ(g_Evaluated, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(g_Actions, 5);

    EventFunction conditions[95] = {NotingCondition<0>, TopicCondition, TopicCondition, TopicCondition};
    EventFunction actions[95] = {CountingAction, CountingAction, TopicAction, TopicAction};
    SetEventTables(kEventCommand, conditions, actions);
    g_Actions = 0;
    EventManager::RunAll(kEventCommand, 0);
    // Slots 0 and 1 play, slot 2 takes the topic, slot 3 finds it taken.
    EXPECT_EQ(g_Actions, 3);
    EXPECT_EQ(EventManager::Test(kEventCommand, 3), 0);
}

TEST_F(EventManagerTest, TheOpeningScenesHappenInTheirWeeksOfTheYear) {
    // The scenes' slots 7-14 among sixteen: the other events read tables this world has not loaded,
    // so their conditions never hold here.
    static EventFunction conditions[160] = {};
    static EventFunction actions[160] = {};
    std::copy(kWeeklyEventConditions, kWeeklyEventConditions + 16, conditions);
    std::copy(kWeeklyEventActions, kWeeklyEventActions + 16, actions);
    for (uint32_t slot : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 15u}) conditions[slot] = [] { return 0; };
    SetEventTables(kEventWeekly, conditions, actions);
    // Under automatic advance the scenes are used up without playing.
    SetAutoAdvanceWeeks(52);
    for (uint32_t week = 0; week < 52; ++week) {
        uint32_t period = 0, weekOfPeriod = 0;
        WeekOfYearToPeriod(week, &period, &weekOfPeriod);
        SetPeriodCounter(period);
        SetWeekCounter(weekOfPeriod);
        EventManager::RunAll(kEventWeekly, 0);
    }
    const int firstWeekly = EventManager::firstBit[kEventWeekly];
    for (uint32_t slot = 0; slot < 16; ++slot)
        EXPECT_EQ(IsHappened(firstWeekly + slot) != 0, slot >= 7 && slot <= 14) << slot;
    SetAutoAdvanceWeeks(0);
    SetEventTables(kEventWeekly, nullptr, nullptr);
}

// ---- Weekly turn and housekeeping: tables ------------------------------------------------------------

TEST(WeeklyTurnTest, TheSeedOfADateAndTheHappeningOfEachWeek) {
    EXPECT_EQ(GetWeeklySeed(0, 0, 0), 4322u);
    EXPECT_EQ(GetWeeklySeed(9999, 12, 3), 524321u);

    // The schedule's names, read without running the operations (they need a whole world).
    std::vector<std::string> happenings(52);
    std::vector<uint32_t> monthEnds;
    for (uint32_t week = 0; week < 52; ++week) {
        const char* name = GetYearlyHappeningName(week);
        if (name) happenings[week] = name;
        uint32_t period = 0, weekOfPeriod = 0;
        WeekOfYearToPeriod(week, &period, &weekOfPeriod);
        SetPeriodCounter(period);
        SetWeekCounter(weekOfPeriod);
        if (IsLastWeekOfMonth()) monthEnds.push_back(week);
    }
    const std::pair<uint32_t, const char*> expected[] = {
        {8, "InviteMarchRace"},
        {13, "GenerateFoals"},
        {17, "PairComputerBroodmares DistributeYoungHorsesMay"},
        {23, "RunFanVoteJune"},
        {30, "RunSummerSale"},
        {35, "DistributeYoungHorsesSeptember"},
        {38, "ChooseMaresForComputerOwners"},
        {39, "RunBroodmareSale"},
        {45, "InviteNovemberRaces"},
        {48, "RegroupYoungHorses"},
        {49, "RunFanVoteDecember"},
        {50, "RunDecemberSale"},
    };
    std::vector<std::string> want(52);
    for (const auto& [week, name] : expected) want[week] = name;
    EXPECT_EQ(happenings, want);
    EXPECT_EQ(monthEnds, (std::vector<uint32_t>{3, 7, 12, 16, 21, 25, 29, 34, 38, 43, 47, 51}));
}

// ---- The game on the sample data ----------------------------------------------------------------------------

using test_support::PushKey;
constexpr int kEnter = 0x0D;
constexpr int kEscape = 0x1B;

// What the player's end of the game at the main screen writes: the system menu's end row, yes to
// ending, no to saving first.
const std::vector<std::string> kEndGameLines = {"menu 552,352 馬主データ 環境設定 セーブ ロード 終了 → 4",
                                                "open secretary 0", "ask 8042 → yes", "ask 8043 → no", "close"};

class MainLoopTest : public testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kInstalled / "RZQDATA1.RZQ")) GTEST_SKIP() << "the sample data set is not built";
        ForgetEarlierRun();
    }
    void TearDown() override { ForgetEarlierRun(); }

    // The program started, a new game set up and its session started, at the given date. The
    // player's side answers from the script; `onScreen` puts the real windows in its place for
    // the tests that look at them.
    NullPlatform& GameAt(uint32_t year, uint32_t period, uint32_t week, uint32_t autoWeeks, bool onScreen = false) {
        NullPlatform& p = StartedNewGame(kInstalled.string());
        SetTurnDate(year, period, week);
        // The main loop's tests are not about the opening weeks' scenes: they count as played.
        for (uint32_t slot = 7; slot <= 14; ++slot) EventManager::SetHappened(kEventWeekly, slot, 1);
        SetAutoAdvanceWeeks(autoWeeks);
        SetRandomSeed(12345);
        steps_.clear();
        script_ = test_support::ScriptedDialogue{};
        script_.onStep = [this](const char* step) { OnStep(step); };
        windows_.onStep = [this](const char* step) { OnStep(step); };
        use_.reset();
        if (onScreen)
            use_.emplace(windows_);
        else
            use_.emplace(script_);
        onStep = NoRacePreviewInLoop;
        platform_ = &p;
        return p;
    }
    void OnStep(const char* step) {
        steps_.push_back(step);
        if (onStep) onStep(step);
    }
    size_t CountOf(const std::string& step) const {
        return static_cast<size_t>(std::count(steps_.begin(), steps_.end(), step));
    }
    // The player ends the turn at the main screen: a right click on the ranch, yes to the question.
    void QueueEndTurn() {
        driver::Click(*platform_, driver::kRanchSpot, NowOf(*platform_) + 500, true);
        script_.answers.push_back(true);
    }
    // The player ends the game at the main screen: the system drawer's menu, its end row, yes to
    // ending and no to saving first.
    void QueueEndGame() {
        driver::QueueSystemMenu(*platform_, NowOf(*platform_) + 500);
        script_.choices.push_back(driver::kSystemMenuEndChoice);
        script_.answers.push_back(true);
        script_.answers.push_back(false);
    }
    // The lines of the transcript that are not the trace's.
    std::vector<std::string> Talks() const {
        std::vector<std::string> kept;
        for (const std::string& line : script_.lines)
            if (line.rfind("trace ", 0) != 0) kept.push_back(line);
        return kept;
    }
    // The lines of the transcript that start with one of the prefixes.
    std::vector<std::string> LinesOf(std::initializer_list<const char*> prefixes) const {
        std::vector<std::string> kept;
        for (const std::string& line : script_.lines)
            for (const char* prefix : prefixes)
                if (line.rfind(prefix, 0) == 0) kept.push_back(line);
        return kept;
    }

    test_support::ScriptedDialogue script_;
    test_support::TracedWindowDialogue windows_;
    std::optional<ScopedDialogue> use_;
    std::vector<std::string> steps_;
    std::function<void(const char*)> onStep;
    NullPlatform* platform_ = nullptr;
};

TEST_F(MainLoopTest, AutomaticAdvanceRunsTenWeeksAcrossTheYearAndTheSameSeedGivesTheSameGame) {
    std::vector<uint64_t> digests;
    std::vector<std::vector<std::string>> traces;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        if (run) ForgetEarlierRun();
        GameAt(0, 11, 0, 10);
        // The tenth week is no longer automatic: its main screen waits for the player, who ends
        // the game.
        onStep = [this](const char* step) {
            NoRacePreviewInLoop(step);
            if (std::string(step) == "MainScreen") QueueEndGame();
        };
        RunMainLoop();
        EXPECT_TRUE(script_.AllAnswered());
        // Nothing was said or asked before the tenth week's main screen.
        EXPECT_EQ(Talks(), kEndGameLines);
        EXPECT_EQ(CountOf("MainScreen"), 1u);

        EXPECT_EQ(CountOf("RunWeeklyTurn"), 10u);
        EXPECT_EQ(CountOf("RunWeeklyHousekeeping"), 9u);
        EXPECT_EQ(CountOf("RaceWeekendScreen 1") + CountOf("RaceWeekendScreen 2"), 18u);
        EXPECT_EQ(CountOf("RunMonthEnd"), 2u);
        EXPECT_EQ(CountOf("RunYearEndReview"), 1u);
        EXPECT_EQ(CountOf("RunYearEnd"), 1u);
        std::vector<std::string> yearClose;
        for (const std::string& s : steps_)
            if (s == "RunYearEndReview" || s == "RunYearEnd") yearClose.push_back(s);
        EXPECT_EQ(yearClose, (std::vector<std::string>{"RunYearEndReview", "RunYearEnd"}));
        EXPECT_EQ(GetYear(), 1u);
        EXPECT_EQ(GetPeriod(), 0u);
        EXPECT_EQ(GetWeekOfPeriod(), 1u);
        EXPECT_EQ(GetWeekPhase(), 0u);
        EXPECT_EQ(IsEndRequested(), 1);
        EXPECT_FALSE(IsAutoAdvanceOn());
        digests.push_back(GameDigest());
        traces.push_back(script_.lines);
    }
    EXPECT_EQ(digests[0], digests[1]);
    EXPECT_EQ(traces[0], traces[1]);
}

TEST_F(MainLoopTest, TheLastYearReviewsSkipsTheYearEndAndEndsTheGame) {
    GameAt(9999, 12, 3, 5);
    RunMainLoop();
    // The secretary's farewell is all that is said.
    EXPECT_EQ(Talks(), std::vector<std::string>{"say 7005"});
    EXPECT_EQ(GetYear(), 10000u);
    EXPECT_EQ(CountOf("RunYearEndReview"), 1u);
    EXPECT_EQ(CountOf("RunYearEnd"), 0u);
    EXPECT_EQ(CountOf("RunWeeklyTurn"), 1u);
    EXPECT_EQ(IsEndRequested(), 1);
    EXPECT_FALSE(IsAutoAdvanceOn());
    EXPECT_EQ(GetWeekPhase(), 0u);
    EXPECT_EQ(GetPeriod(), 0u);
}

TEST_F(MainLoopTest, AGameLoadedDuringTheCommandPhaseOpensItsOwnWeekAgain) {
    GameAt(3, 4, 2, 0);
    // A load from the system menu sets the skip flag and ends the turn; the question to end the
    // turn stands for it here. The loaded week's main screen then ends the game.
    onStep = [this](const char* step) {
        NoRacePreviewInLoop(step);
        const std::string s(step);
        if (s == "ConfirmEndTurn" && CountOf("ConfirmEndTurn") == 1) SetSkipWeeklyTurn(1);
        if (s != "MainScreen") return;
        if (CountOf("MainScreen") == 1)
            QueueEndTurn();
        else
            QueueEndGame();
    };
    RunMainLoop();
    EXPECT_TRUE(script_.AllAnswered());
    std::vector<std::string> want = {"trace MainScreen", "trace ConfirmEndTurn", "ask 2000 → yes", "trace MainScreen"};
    for (const std::string& line : kEndGameLines)
        if (line.rfind("ask", 0) == 0 || line.rfind("menu", 0) == 0) want.push_back(line);
    EXPECT_EQ(LinesOf({"trace MainScreen", "trace ConfirmEndTurn", "ask", "menu"}), want);
    EXPECT_EQ(CountOf("ConfirmEndTurn"), 1u);
    EXPECT_EQ(CountOf("MainScreen"), 2u);
    EXPECT_EQ(CountOf("RunWeeklyTurn"), 1u);
    EXPECT_EQ(CountOf("RunWeeklyHousekeeping"), 0u);
    EXPECT_EQ(GetPeriod(), 4u);
    EXPECT_EQ(GetWeekOfPeriod(), 2u);
    EXPECT_EQ(GetWeekPhase(), 0u);
    EXPECT_EQ(GetSkipWeeklyTurn(), 0);
}

TEST_F(MainLoopTest, TheDatedRaceHandlersEmptyTheirRightListsInTheirWeeks) {
    GameAt(0, 0, 0, 0);
    bool (*const add[5])(uint32_t) = {AddRaceRight0, AddRaceRight1, AddRaceRight2, AddRaceRight3, AddRaceRight4};
    int (*const has[5])(uint32_t) = {HasRaceRight0, HasRaceRight1, HasRaceRight2, HasRaceRight3, HasRaceRight4};
    std::vector<std::string> cleared(52);
    for (uint32_t week = 0; week < 52; ++week) {
        ClearRaceRights();
        for (uint32_t i = 0; i < 5; ++i) ASSERT_TRUE(add[i](100 + i));
        uint32_t period = 0, weekOfPeriod = 0;
        WeekOfYearToPeriod(week, &period, &weekOfPeriod);
        SetPeriodCounter(period);
        SetWeekCounter(weekOfPeriod);
        RunThisWeekRaceHandlers();
        for (uint32_t i = 0; i < 5; ++i)
            if (!has[i](100 + i)) cleared[week] += std::to_string(i);
    }
    std::vector<std::string> want(52);
    want[14] = want[20] = want[41] = "1";
    want[15] = want[21] = want[42] = "0";
    want[18] = "2";
    want[25] = want[51] = "3";
    want[47] = "34";
    EXPECT_EQ(cleared, want);
}

TEST_F(MainLoopTest, ARaceOfFiveRunsAndOneOfFourIsCancelledWithItsHorsesPlannedAnew) {
    GameAt(0, 3, 1, 0);
    std::vector<uint32_t> slots;
    for (uint32_t slot = 0; slot < kEntrySlotCount && slots.size() < 2; ++slot) {
        const uint16_t code = GetEntrySlotCode(slot);
        if (IsRaceCodeValid(code) && GetRaceIndexFromCode(code) < 2467) slots.push_back(slot);
    }
    ASSERT_EQ(slots.size(), 2u);
    std::vector<uint32_t> horses;
    for (uint32_t id = 0; id < kRacehorseOverseasFirst && horses.size() < 9; ++id)
        if (!IsRacehorseSlotFree(id) && !IsPlayerHorse(id)) horses.push_back(id);
    ASSERT_EQ(horses.size(), 9u);
    // The last horse of the small field is the player's, without an extra slot of its own.
    SetHorseOwner(horses[8], kPlayerOwner);
    ASSERT_EQ(FindHorseExtraSlot(horses[8]), kExtraSlotNone);
    ClearAllEntries();
    for (uint32_t i = 0; i < 5; ++i) AddEntry(slots[0], horses[i], 0);
    for (uint32_t i = 5; i < 9; ++i) AddEntry(slots[1], horses[i], 0);
    for (uint32_t slot : slots) {
        std::memset(GetResultRecord(GetEntrySlotCode(slot), 0), 0x55, kResultBytes200);
        SetPlannedRunnerCount(GetEntrySlotCode(slot), 7);
    }
    const std::vector<uint8_t> spare(GetHorseExtraSlot(kExtraSlotNone), GetHorseExtraSlot(kExtraSlotNone) + kExtraSlotBytes);

    CancelSmallFieldRaces();

    const uint8_t* kept = GetResultRecord(GetEntrySlotCode(slots[0]), 0);
    const uint8_t* reset = GetResultRecord(GetEntrySlotCode(slots[1]), 0);
    EXPECT_EQ(GetEntryList(slots[0], nullptr, nullptr), 5u);
    EXPECT_EQ(GetPlannedRunnerCount(GetEntrySlotCode(slots[0])), 7u);
    EXPECT_TRUE(std::all_of(kept, kept + kResultBytes200, [](uint8_t b) { return b == 0x55; }));
    EXPECT_EQ(GetEntryList(slots[1], nullptr, nullptr), 0u);
    EXPECT_EQ(GetPlannedRunnerCount(GetEntrySlotCode(slots[1])), 0u);
    EXPECT_FALSE(std::all_of(reset, reset + kResultBytes200, [](uint8_t b) { return b == 0x55; }));
    // Nobody is planned into the cancelled race again, and the spare extra slot is untouched.
    for (uint32_t i = 5; i < 9; ++i) EXPECT_NE(GetHorseNextRace(horses[i]), GetEntrySlotCode(slots[1])) << i;
    EXPECT_EQ(std::vector<uint8_t>(GetHorseExtraSlot(kExtraSlotNone), GetHorseExtraSlot(kExtraSlotNone) + kExtraSlotBytes), spare);
}

TEST_F(MainLoopTest, AGroupOwnerListsAtMostItsFirst256Racehorses) {
    GameAt(0, 0, 0, 0);
    // Group owner 1 gets 300 racing horses, owner 2 none; owner 3 has a horse but no name.
    const uint32_t full = 1, none = 2, emptied = 3;
    for (uint32_t k : {full, none, emptied}) SetOwnerFamilyName(kFirstGroupOwner + k, "Vale");
    std::vector<uint16_t> racing(kRacehorseCount + 1);
    const uint32_t n = FindRacehorses(kFindDetailedHome, nullptr, racing.data());
    ASSERT_GE(n, 300u);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t owner = GetHorseOwner(racing[i]);
        if (owner >= kFirstGroupOwner && owner < kFirstGroupOwner + kOwnerGroupCount) SetHorseOwner(racing[i], 0);
    }
    for (uint32_t i = 0; i < 300; ++i) SetHorseOwner(racing[i], kFirstGroupOwner + full);
    SetHorseOwner(racing[300 % n], kFirstGroupOwner + emptied);
    ClearOwner(kFirstGroupOwner + emptied);
    EventManager::InitGroupLists();
    EXPECT_EQ(EventManager::groupCount[full], 300);
    EXPECT_EQ(EventManager::groupHorses[full][255], racing[255]);
    EXPECT_EQ(EventManager::groupCount[none], 0);
    EXPECT_EQ(EventManager::groupHorses[none][0], kGroupListEmpty);
    EXPECT_EQ(EventManager::groupCount[emptied], 0);
    EXPECT_TRUE(std::all_of(std::begin(EventManager::groupHorses[emptied]), std::end(EventManager::groupHorses[emptied]),
                            [](uint16_t id) { return id == kGroupListEmpty; }));
}

TEST_F(MainLoopTest, TheWeeklyTurnLetsGoOfItsDisplayHoldAndOfNoOtherHold) {
    GameAt(0, 0, 0, 0);
    g_Display.HoldUpdates(0);   // somebody else's hold
    const int32_t before = g_Display.holdCount;
    RunWeeklyTurn();
    EXPECT_EQ(g_Display.holdCount, before);
    // A second release after the preview's own gives back nothing.
    HoldMainScreenUpdates();
    ReleaseMainScreenUpdates();
    ReleaseMainScreenUpdates();
    EXPECT_EQ(g_Display.holdCount, before);
    g_Display.HoldUpdates(1);
}

TEST_F(MainLoopTest, TheSecretaryAsksWhetherToEndTheTurnAndThenTheGame) {
    NullPlatform& p = GameAt(0, 0, 1, 0, true);
    // A right click on the ranch asks to end the turn (no), the system menu to end the game (yes).
    uint64_t start = 0;
    onStep = [&](const char* step) {
        NoRacePreviewInLoop(step);
        if (std::string(step) != "MainScreen") return;
        start = NowOf(p) + 500;
        driver::Click(p, driver::kRanchSpot, start, true);
        PushKey(p, kEscape, start + 1500);
        driver::QueueEndGame(p, start + 2500);
    };
    // The pictures are taken while each question waits for its answer: the end of the game's once
    // its yes/no box has stood a moment, which must leave the question's text and the buttons clear.
    int taken = 0;
    uint64_t boxSince = 0;
    p.input.beforePoll = [&] {
        const uint64_t now = p.clock.NowMs();
        if (start == 0) return;
        if (taken == 0 && now >= start + 1000) {
            ++taken;
            test_support::ExpectPresentedMatchesGolden("end_turn_question");
        } else if (taken == 1 && now >= start + 2500 + 3000) {
            Screen* s = g_App.FindScreen(g_MainWindowId);
            if (!s || !dynamic_cast<MessageBoxWindow*>(s->top)) return;
            if (boxSince == 0) boxSince = now;
            if (now < boxSince + 100) return;
            ++taken;
            test_support::ExpectPresentedMatchesGolden("end_game_question");
        }
    };
    RunMainLoop();
    start = 0;
    p.input.beforePoll = nullptr;
    EXPECT_EQ(taken, 2);
    EXPECT_EQ(IsEndRequested(), 1);
    EXPECT_EQ(CountOf("ConfirmEndTurn"), 1u);
    EXPECT_EQ(GetWeekOfPeriod(), 1u);
}


TEST_F(MainLoopTest, InWeek21TheSecretaryAsksWhoChoosesTheStallionsForAnEmptyMare) {
    NullPlatform& p = GameAt(0, 5, 1, 0, true);
    ASSERT_EQ(GetWeekOfYear(), 21u);
    // A mare of the sample world moves to the player's ranch, empty; the player can pay a fee.
    uint32_t mare = 0;
    while (mare < kBroodmareNone && (IsBroodmareSlotFree(mare) || IsBroodmareOutOfBreeding(mare))) ++mare;
    ASSERT_LT(mare, kBroodmareNone);
    SetBroodmareRanch(mare, kRanchPlayer);
    SetBroodmarePregnancy(mare, 0);
    SetBroodmareMate(mare, kStallionNone);
    SetBroodmareAge(mare, 8);
    SetPlayerFunds(100000);
    // The housekeeping follows the command phase, which closes its main screen as it ends. The
    // question and the menu are looked at; Enter says yes to the question and Escape cancels the
    // menu: no mating.
    RedrawMainScreen(0, -1);
    RefreshMainScreen(1, 0);
    p.input.SetCursor(400, 300);
    const uint64_t start = NowOf(p);
    PushKey(p, kEnter, start + 1500);
    PushKey(p, kEscape, start + 4000);
    std::vector<std::pair<uint64_t, std::string>> looks = {{1000, "auto_mating_question"},
                                                           {3000, "auto_mating_delegate_menu"}};
    p.input.beforePoll = [&] {
        if (!looks.empty() && NowOf(p) >= start + looks.front().first) {
            test_support::ExpectPresentedMatchesGolden(looks.front().second);
            looks.erase(looks.begin());
        }
    };
    RunWeeklyHousekeeping();
    p.input.beforePoll = nullptr;
    EXPECT_TRUE(looks.empty());
    EXPECT_EQ(CountOf("RunAutoMating 4"), 1u);
    EXPECT_EQ(GetBroodmarePregnancy(mare), 0u);
    EXPECT_EQ(GetBroodmareMate(mare), kStallionNone);
    EXPECT_EQ(GetPlayerFunds(), 100000u);
}
}  // namespace
