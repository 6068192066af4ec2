// The trial data window: its three tabs over a small record, and its rows of a fresh file.
#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "customrace/custom_race_screen.h"
#include "customrace/trial_data.h"
#include "customrace/trial_rules.h"
#include "customrace/trial_windows.h"
#include "framework/numbers.h"
#include "info/dialogue.h"
#include "tests/customrace/code_tables.h"
#include "tests/support/scripted_dialogue.h"
#include "media/message_text.h"
#include "media/picture_archive.h"
#include "tests/season/talk_screen.h"
#include "tests/support/golden.h"
#include "tests/support/project_data.h"
#include "tests/support/scripted_player.h"

namespace {

class TrialDataWindowPicture : public testing::Test, protected talk_test::TalkScreen {
protected:
    void SetUp() override {
        StartGameScreen(test_support::ProjectDataRoot("trial-window-data"));
        OpenKeyedArchive(g_KeyedArchives[kSceneArchive], GetKeyedArchiveFileName(kSceneArchive));
    }
    void TearDown() override {
        g_KeyedArchives[kSceneArchive].Close();
        StopScreen();
    }
};

Point TabButton(int tab) { return Point{256 + 120 * tab, 568}; }

TEST_F(TrialDataWindowPicture, AFreshFileListsSixPresetsAndNoRecords) {
    TrialData d;
    ResetTrialData(d);
    EXPECT_EQ(TrialDataRowCount(d, 0), 0u);
    ASSERT_EQ(TrialDataRowCount(d, 1), 28u);
    const std::string locked = GetMessageText(35064);
    for (uint32_t id = 0; id < 28; ++id) {
        const std::string row = TrialDataRow(d, 1, id);
        EXPECT_EQ(row.find(locked) != std::string::npos, id >= 6) << id;
        EXPECT_EQ(row.find(GetPresetName(id)) == 0, id < 6) << id;
    }
    EXPECT_EQ(TrialDataRow(d, 2, 0), locked);
}

TEST_F(TrialDataWindowPicture, TheThreeTabs) {
    TrialData d;
    ResetTrialData(d);
    AddTrialRecord(d, 1850, "サンプルホース", 33, 2);
    AddTrialRecord(d, 640, "ハヤテノカゼ", 20, 0);
    AddTrialRecord(d, 640, "ツキノミナモ", 20, 0);   // the same key: the same place
    AddTrialRecord(d, 90, "ユウナギ", 4, 1);
    d.SetPresetLevel(14, 2);
    d.SetPresetLevel(9, 3);
    SyncTrialUnlocks(d);
    for (uint32_t a : {0u, 1u, 2u, 6u, 22u}) d.SetAward(a, true);
    EXPECT_EQ(TrialDataRow(d, 0, 2).substr(0, 2), TrialDataRow(d, 0, 1).substr(0, 2));

    test_support::ScriptedPlayer player(*platform_);
    player.Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("trial_data_records"); })
        .Click(TabButton(1))
        .Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("trial_data_presets"); })
        .Click(TabButton(2))
        .Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("trial_data_awards"); })
        .Click(Point{720, 568});
    RunTrialDataWindow(d);
    EXPECT_EQ(player.Remaining(), 0u);
}

TEST_F(TrialDataWindowPicture, TheFirstExplanationIsGivenOnce) {
    TrialData d;
    ResetTrialData(d);
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    script.choices = {0, 3};   // two topics, then the menu is closed
    ExplainTrialOnce(d, 970);
    ExplainTrialOnce(d, 970);
    std::vector<std::string> steps;
    for (const std::string& line : script.lines) {
        if (line.rfind("prompt", 0) == 0 || line.rfind("say", 0) == 0) steps.push_back(line);
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"prompt 35045", "say 35047", "prompt 35045", "say 35050", "prompt 35045",
                                               "say 35051"}))
        << script.Transcript();
    EXPECT_TRUE(d.Explained(11));
}

// A run of the sample horse at a level, its stock as given.
TrialRun RunAt(uint32_t level, std::initializer_list<uint8_t> stock) {
    TrialRun run;
    ResetTrialRun(run);
    run.horse.runner.SetName("サンプルホース");
    run.horse.runner.SetAge(4);
    run.level = level;
    run.score = 100;
    for (uint8_t id : stock) run.stock[run.stockCount++] = id;
    return run;
}

TEST_F(TrialDataWindowPicture, ALevelsResultScoresAwardsAndAsksToGoOn) {
    InstallBuiltTables();
    TrialData d;
    ResetTrialData(d);
    SetRandomSeed(9);
    {
        // A win at level 10 (shown 10): 300 points, a substitute, and the player goes on.
        TrialRun run = RunAt(9, {});
        test_support::ScriptedDialogue script;
        ScopedDialogue use(script);
        script.choices = {0};
        test_support::ScriptedPlayer player(*platform_);
        player.Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("trial_result_window"); })
            .Click(Point{400, 300});
        EXPECT_TRUE(RunTrialResultWindow(d, run, TrialOutcome{0, 0, false, false}));
        EXPECT_EQ(run.score, 400u);
        EXPECT_EQ(run.stockCount, 1u);
        EXPECT_LT(run.stock[0], 10);
        EXPECT_TRUE(d.InProgress());
        EXPECT_EQ(d.Level(), 9u);
        EXPECT_TRUE(d.Award(2));
        EXPECT_TRUE(script.Has("say 35038")) << script.Transcript();
    }
    struct Case {
        const char* what;
        uint32_t level;
        TrialOutcome outcome;
        std::vector<int32_t> choices;
        std::deque<bool> answers;
        bool goesOn;
        uint32_t score;
        uint32_t stock;
        bool inProgress;
    } cases[] = {
        {"a substitute's win: half the points, no award; the player stops", 9, {0, 0, true, false}, {2}, {true},
         false, 250, 2, false},
        {"a fourth place is shown and said, scores nothing and ends the run", 20, {3, 0, false, false}, {}, {}, false, 100, 2, false},
        {"the last level ends the run", 49, {0, 0, false, false}, {}, {}, false, 100, 2, false},
        {"pausing keeps the run", 30, {2, 0, false, false}, {1}, {true}, false, 410, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrialRun run = RunAt(c.level, {3, 4});
        test_support::ScriptedDialogue script;
        ScopedDialogue use(script);
        script.choices.assign(c.choices.begin(), c.choices.end());
        script.answers = c.answers;
        test_support::ScriptedPlayer player(*platform_);
        if (c.level <= 48) player.Click(Point{400, 300});
        EXPECT_EQ(RunTrialResultWindow(d, run, c.outcome), c.goesOn);
        EXPECT_EQ(script.Has("say 35038"), c.level <= 48) << script.Transcript();
        EXPECT_EQ(run.score, c.score);
        EXPECT_EQ(d.InProgress(), c.inProgress);
        if (!c.inProgress) { EXPECT_EQ(d.Stock(0), kEmptyStockSlot); }
        EXPECT_EQ(player.Remaining(), 0u);
    }
    // A full stock: the new substitute replaces the one the player picks.
    TrialRun run = RunAt(5, {0, 1, 2, 3, 4});
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    script.choices = {2, 0};
    test_support::ScriptedPlayer player(*platform_);
    player.Click(Point{400, 300});
    EXPECT_TRUE(RunTrialResultWindow(d, run, TrialOutcome{0, 0, false, false}));
    EXPECT_NE(run.stock[2], 2);
    EXPECT_TRUE(script.Has("say 35040")) << script.Transcript();
}

// The preset list of the horse choice: by name, by level with names among equal levels, and the
// levels moving with the stock.
TEST(PresetList, SortsByNameOrLevelAndFollowsTheStock) {
    uint32_t levels[kPresetCount] = {};
    for (uint32_t id : {0u, 1u, 2u, 3u, 4u, 5u}) levels[id] = 1;
    levels[3] = 4;
    levels[16] = 4;
    levels[9] = 2;
    CustomRaceListWindow list;
    list.Fill(levels);
    auto listed = [&list] {
        std::vector<uint32_t> ids;
        for (uint32_t r = 0; r < list.Count(); ++r) ids.push_back(list.PresetAt(r));
        return ids;
    };
    // By name: オモノオニ, コマワリノオニ, コマワリノカミ (16), サカ, チョウキョリ (9), ヒダリ, ミギ, ユソウ.
    EXPECT_EQ(listed(), (std::vector<uint32_t>{5, 2, 16, 3, 9, 0, 1, 4}));
    list.SortBy(1);
    EXPECT_EQ(listed(), (std::vector<uint32_t>{16, 3, 9, 5, 2, 0, 1, 4}));
    EXPECT_EQ(list.PresetAt(8), kNoPreset);

    // Marks belong to presets: they follow a preset through a sort and go when it leaves the list.
    list.ToggleRow(3);   // preset 5
    list.ToggleRow(0);   // preset 16
    list.SortBy(0);
    EXPECT_TRUE(list.Marked(0));
    EXPECT_TRUE(list.Marked(2));
    EXPECT_EQ(list.MarkedCount(), 2u);
    list.LowerLevel(5);
    list.Rebuild();
    EXPECT_EQ(list.Level(5), 0u);
    EXPECT_EQ(list.PresetAt(0), 2u);
    EXPECT_EQ(list.MarkedCount(), 1u);
    list.RaiseLevel(5);
    list.Rebuild();
    EXPECT_EQ(list.PresetAt(0), 5u);
    EXPECT_FALSE(list.Marked(0));
    levels[7] = kMaxPresetLevel;
    list.Fill(levels);
    list.RaiseLevel(7);
    EXPECT_EQ(list.Level(7), kMaxPresetLevel);
    EXPECT_FALSE(list.AnyMarked());

    // Rows answer clicks only on their 16-pixel text band, and only when they list a preset.
    EXPECT_EQ(list.RowAt(Point{20, 32}), 0);
    EXPECT_EQ(list.RowAt(Point{20, 32 + 24 * 6 + 15}), 6);
    EXPECT_EQ(list.RowAt(Point{20, 32 + 16}), -1);
    EXPECT_EQ(list.RowAt(Point{10, 40}), -1);
    EXPECT_EQ(list.RowAt(Point{20, 32 + 24 * 7}), -1);
}

// The runner choice before a level: a substitute taken leaves the stock, one taken before goes back
// to it, a refused change keeps everything, and a withdrawn choice leaves no runner.
TEST(RunnerChoice, SubstitutesMoveBetweenTheStockAndTheRace) {
    CustomRaceScreen screen;
    TrialRun& run = screen.trialRun;
    ResetTrialRun(run);
    run.stock[0] = 3, run.stock[1] = 7;
    run.stockCount = 2;
    run.runnerChoice = 1;
    test_support::ScriptedDialogue script;
    ScopedDialogue use(script);
    script.answers = {true, false, true};
    struct Step {
        uint32_t row;
        uint32_t choice, substitute;
        std::vector<uint8_t> stock;
    } steps[] = {
        {2, 2, 7, {3}},      // 35037 yes: preset 7 runs
        {1, 2, 7, {3}},      // 35037 no: nothing changes
        {1, 2, 3, {7}},      // yes: preset 3 runs, 7 goes back
    };
    for (const Step& st : steps) {
        screen.runnerRow = st.row;
        screen.ConfirmRunner();
        EXPECT_EQ(run.runnerChoice, st.choice);
        EXPECT_EQ(run.substitute, st.substitute);
        EXPECT_EQ(std::vector<uint8_t>(run.stock, run.stock + run.stockCount), st.stock);
    }
    EXPECT_EQ(script.Count("ask 35037"), 3u) << script.Transcript();
    screen.WithdrawRunner();
    EXPECT_EQ(run.runnerChoice, 0u);
    EXPECT_EQ(std::vector<uint8_t>(run.stock, run.stock + run.stockCount), (std::vector<uint8_t>{7, 3}));
}

// Level 15 (0-based 14) always forces the other kind of running style; the first level never does
// and neither does the last.
TEST(RunnerChoice, LockedLevelsForceTheOtherKindOfStyle) {
    CustomRaceScreen screen;
    TrialRun& run = screen.trialRun;
    ResetTrialRun(run);
    run.horse.runner.SetAptitude1(0);   // a front runner by its aptitudes
    const uint32_t own = run.horse.runner.GetRunningStyle();
    ASSERT_LE(own, 1u);
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SetRandomSeed(seed);
        run.level = 14;
        screen.StartRunnerChoice();
        EXPECT_TRUE(screen.styleLocked);
        EXPECT_GE(run.runningStyle, 2u);
        EXPECT_EQ(run.runnerChoice, 1u);
        for (uint32_t level : {0u, kTrialLastLevel}) {
            run.level = level;
            screen.StartRunnerChoice();
            EXPECT_FALSE(screen.styleLocked) << level;
            EXPECT_EQ(run.runningStyle, own) << level;
        }
    }
}

}  // namespace
