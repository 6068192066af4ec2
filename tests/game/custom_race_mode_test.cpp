// The custom race mode played headless over the sample data set: the mode menu without a save,
// the lists, adding, the entrant count checked by next, the racecourse and details modes and a race
// run from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "customrace/custom_horse.h"
#include "customrace/custom_race_mode.h"
#include "customrace/custom_race_screen.h"
#include "database/queries/find_queries.h"
#include "database/entities/jockey.h"
#include "database/entities/racehorse.h"
#include "framework/numbers.h"
#include "game/save_slots.h"
#include "customrace/horse_code.h"
#include "customrace/replay_file.h"
#include "customrace/trial_data.h"
#include "info/jockey_value_list.h"
#include "info/name_entry.h"
#include "race/race_conditions.h"
#include "race/race_view.h"
#include "tests/game/linked_install.h"
#include "tests/game/program_reset.h"
#include "tests/game/saved_game.h"
#include "tests/support/golden.h"
#include "tests/support/scripted_dialogue.h"
#include "tests/support/scripted_player.h"
#include "tests/support/test_support.h"
#include "tests/support/screen_ground.h"

namespace {

using test_support::ScriptedDialogue;
using test_support::ScriptedPlayer;

constexpr Point kMenuCustomRace{416, 212};
constexpr Point kMenuTrial{416, 276};
constexpr Point kMenuReplay{416, 340};
constexpr Point kAddMarked{476, 240};
constexpr Point kNext{592, 576};
constexpr Point kAway{790, 590};
constexpr Point kRaceNameButton{368, 72};
constexpr Point kFirstJockeyButton{332, 155};
// The jockey list: its rows, the front-skill head and the cancel button.
Point JockeyListRow(int row) { return Point{300, 192 + 24 * row + 8}; }
constexpr Point kFrontSkillHead{428, 177};

// Jockey 300 and every listed jockey, as the details mode hands them to the list.
std::vector<uint16_t> CustomRaceJockeyIds() {
    std::vector<uint16_t> ids(kJockeyCount + 1, static_cast<uint16_t>(kJockeyCount));
    const uint32_t n = FindJockeysNoFilter(0x30000000, ids.data());
    ids.resize(std::min<uint32_t>(n, 40));
    return ids;
}

Point CandidateRow(int row) { return Point{132, 72 + 24 * row + 10}; }

class CustomRaceMode : public testing::Test {
protected:
    void SetUp() override {
        if (!linked_install::IsBuilt()) GTEST_SKIP() << "the sample data set is not built";
        ForgetEarlierRun();
        // A save folder of the test's own: the installed one is shared by every test.
        root_ = linked_install::LinkedInstall({"SAVEDATA", "HXR", kTrialDataFile});
        const std::string& root = root_;
        for (const char* folder : {"/SAVEDATA", "/HXR"}) std::filesystem::create_directories(root + folder);
        platform_ = &StartedNewGame(root);
        GiveGradeOneWins(24);
        KeepRacesUnseen(true);
    }

    // The lists offer the world's grade-one winners, of which a new game holds only a handful: the
    // first home racehorses of three and over that have none are made winners until the lists hold
    // `count`, enough rows for a full field and more.
    static void GiveGradeOneWins(uint32_t count) {
        uint32_t winners = 0;
        for (uint32_t id = 0; id < kRacehorseOverseasFirst; ++id) {
            if (!IsRacehorseSlotFree(id) && GetHorseAge(id) > 2 && IsHorseGradeOneWinner(id)) ++winners;
        }
        for (uint32_t id = 0; id < kRacehorseOverseasFirst && winners < count; ++id) {
            if (IsRacehorseSlotFree(id) || GetHorseAge(id) <= 2 || IsHorseGradeOneWinner(id)) continue;
            SetHorseGradeWinLevel2(id, 3);
            ++winners;
        }
    }
    void TearDown() override {
        KeepRacesUnseen(false);
        ForgetEarlierRun();
    }

    std::string root_;
    plat::null::NullPlatform* platform_ = nullptr;
    ScriptedDialogue dialogue_;
    ScopedDialogue useScript_{dialogue_};
};

TEST_F(CustomRaceMode, WithoutALoadableSaveTheMenuStays) {
    ScriptedPlayer player(*platform_);
    player.Click(kMenuCustomRace);
    player.Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("custom_race_menu"); });
    player.RightClick(kAway);
    RunCustomRaceMode();
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_EQ(dialogue_.Count("say 35000"), 1u);
}

TEST_F(CustomRaceMode, EntrantsAreCheckedRaceIsSetAndRunWithNothingRecorded) {
    ASSERT_EQ(SaveGame(0), 1);
    std::vector<std::vector<uint8_t>> beforeRace, afterRace;
    uint32_t raceMode = 0;
    ScriptedPlayer player(*platform_);
    player.Click(kMenuCustomRace);
    player.Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("custom_race_select"); });
    for (int row = 0; row < 4; ++row) player.Click(CandidateRow(row));
    player.Click(kAddMarked).Click(kNext);   // four entrants: 35001 and the lists stay
    player.Click(CandidateRow(5)).Click(kAddMarked).Click(kNext);
    player.Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("custom_race_course"); });
    player.Click(kNext);
    player.Then([&](plat::null::NullPlatform&, uint64_t) {
        test_support::ExpectPresentedMatchesGolden("custom_race_details");
        beforeRace = saved_game::Snapshot();
    });
    player.Click(kNext);   // the race runs unseen and ends on its result board
    player.Next();         // a click on the board brings the lists back
    player.Then([&](plat::null::NullPlatform&, uint64_t) {
        afterRace = saved_game::Snapshot();
        raceMode = g_RaceMode;
    });
    player.RightClick(kAway).RightClick(kAway);
    RunCustomRaceMode();

    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_EQ(dialogue_.Count("say 35001"), 1u) << dialogue_.Transcript();
    EXPECT_EQ(dialogue_.Count("say 35000"), 0u);
    EXPECT_EQ(g_CustomHorses.count, 5u);
    EXPECT_EQ(raceMode, kRaceModeCustom);
    ASSERT_EQ(beforeRace.size(), afterRace.size());
    for (size_t i = 0; i < beforeRace.size(); ++i) EXPECT_TRUE(beforeRace[i] == afterRace[i]) << "block " << i;
}

// After a race, the replay's file chooser stands over the custom race's scene, not over the race's
// result board: looked at when it offers its files.
TEST_F(CustomRaceMode, AfterARaceTheReplayChooserOpensOverTheCustomRaceScene) {
    ASSERT_EQ(SaveGame(0), 1);
    // A replay kept before, for the chooser to offer.
    test_support::WriteFileBytes(root_ + "/HXR/RACE.HXR", std::vector<uint8_t>(kReplayBytes, 0));
    bool looked = false;
    dialogue_.onLine = [&](const std::string& line) {
        if (looked || line.rfind("menu -1,-1", 0) != 0) return;
        looked = true;
        test_support::ExpectPresentedMatchesGolden("custom_race_replay_chooser");
    };
    ScriptedPlayer player(*platform_);
    player.Click(kMenuCustomRace);
    for (int row = 0; row < 5; ++row) player.Click(CandidateRow(row));
    player.Click(kAddMarked).Click(kNext).Click(kNext).Click(kNext);   // the race runs unseen
    player.Next();                                                       // away with its board
    player.RightClick(kAway);                                            // back to the menu
    player.Click(kMenuReplay);                                           // the chooser, cancelled
    player.RightClick(kAway);
    RunCustomRaceMode();
    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_TRUE(looked) << dialogue_.Transcript();
}

TEST_F(CustomRaceMode, AddingReportsWhatFoundNoPlaceAndConditionsAddByEarnings) {
    ASSERT_EQ(SaveGame(0), 1);
    CustomRaceScreen screen;
    ASSERT_TRUE(screen.Init());
    ASSERT_TRUE(screen.LoadAnySaveSlot(kNoSlotLoaded));
    EXPECT_EQ(screen.loadedSlot, 0);
    screen.FindCandidates();
    ASSERT_GE(screen.candidateCount, 20u);

    // Seventeen entrants and three marked: the first marked in list order goes in, two are told.
    for (uint32_t r = 0; r < 17; ++r) ASSERT_TRUE(AddEntrantFromGame(g_CustomHorses, screen.candidates[r]));
    screen.marks[17] = screen.marks[18] = screen.marks[19] = 1;
    dialogue_.Forget();
    screen.AddMarkedCandidates();
    EXPECT_EQ(g_CustomHorses.count, kMaxEntrants);
    EXPECT_STREQ(g_CustomHorses.horses[17].runner.GetName(), GetHorseName(screen.candidates[17], 0));
    EXPECT_EQ(screen.MarkedCount(), 2u);
    EXPECT_EQ(dialogue_.Count("say 35028"), 1u) << dialogue_.Transcript();
    ASSERT_FALSE(dialogue_.talks.empty());
    EXPECT_NE(dialogue_.talks.back().text.find("２"), std::string::npos);

    // The conditions' defaults take every candidate but the player's, richest first.
    ClearEntrantTable(g_CustomHorses);
    dialogue_.Forget();
    const uint32_t added = screen.AddByFilters(1, 1, 2, 2);
    EXPECT_EQ(added, kMaxEntrants);
    EXPECT_TRUE(dialogue_.Has("say 「フルゲート登録しました。」")) << dialogue_.Transcript();
    // Nothing left to add: every fitting horse is entered or the table is full.
    dialogue_.Forget();
    EXPECT_EQ(screen.AddByFilters(1, 1, 2, 2), 0u);
    EXPECT_EQ(dialogue_.Count("say 35025"), 1u);
}

TEST_F(CustomRaceMode, DetailsTakeTheRaceNameAndJockeyThroughTheDialogue) {
    ASSERT_EQ(SaveGame(0), 1);
    dialogue_.entries.push_back(std::string("春風特別"));
    dialogue_.picks.push_back(test_support::PickAnswer{{2}});
    uint16_t chosen = kNoJockey;
    int decoderInstalled = 0;
    ScriptedPlayer player(*platform_);
    player.Click(kMenuCustomRace);
    for (int row = 0; row < 5; ++row) player.Click(CandidateRow(row));
    player.Click(kAddMarked).Click(kNext).Click(kNext);
    player.Then([&](plat::null::NullPlatform&, uint64_t) { decoderInstalled = g_HorseCodeDecoder != nullptr; });
    player.Click(kRaceNameButton).Click(kFirstJockeyButton);
    player.Then([&](plat::null::NullPlatform&, uint64_t) {
        test_support::ExpectPresentedMatchesGolden("custom_race_details_named");
        chosen = g_CustomHorses.horses[0].Jockey();
    });
    player.RightClick(kAway).RightClick(kAway).RightClick(kAway).RightClick(kAway);
    RunCustomRaceMode();

    EXPECT_EQ(player.Remaining(), 0u);
    EXPECT_TRUE(dialogue_.AllAnswered()) << dialogue_.Transcript();
    EXPECT_TRUE(dialogue_.Has("enter race-name 16 → 春風特別")) << dialogue_.Transcript();
    EXPECT_EQ(dialogue_.Count("pick custom-race-jockeys"), 1u);
    // The list starts with jockey 300 and goes on with the listed jockeys; the third row is chosen.
    std::vector<uint16_t> listed = CustomRaceJockeyIds();
    listed.erase(std::remove(listed.begin(), listed.end(), kCustomJockey), listed.end());
    ASSERT_GE(listed.size(), 2u);
    EXPECT_EQ(chosen, listed[1]);
    // The code entry asks the mode's decoder only while the mode runs.
    EXPECT_EQ(decoderInstalled, 1);
    EXPECT_EQ(g_HorseCodeDecoder, nullptr);
}

TEST_F(CustomRaceMode, JockeyListSortsStablyAndChoosesOnlyListedRows) {
    MakeDefaultCustomJockey();
    std::vector<uint16_t> ids = CustomRaceJockeyIds();
    ids.insert(ids.begin(), kCustomJockey);
    ASSERT_GT(ids.size(), 10u);
    std::vector<uint16_t> expected = ids;
    std::stable_sort(expected.begin(), expected.end(), [](uint16_t a, uint16_t b) {
        return GetJockeyFrontSkillGrade(a) > GetJockeyFrontSkillGrade(b);
    });
    const test_support::BusyGround ground;
    ScriptedPlayer player(*platform_);
    player.Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("custom_race_jockey_list"); });
    player.Click(kFrontSkillHead).Click(JockeyListRow(3));
    EXPECT_EQ(RunJockeyValueList(ids.data(), static_cast<int32_t>(ids.size())), 3);
    EXPECT_EQ(ids, expected);

    // Three jockeys: a click below them does nothing, a right click cancels and nothing moves.
    std::vector<uint16_t> few(ids.begin(), ids.begin() + 3);
    const std::vector<uint16_t> before = few;
    ScriptedPlayer again(*platform_);
    again.Click(JockeyListRow(5)).RightClick(kAway);
    EXPECT_EQ(RunJockeyValueList(few.data(), 3), -1);
    EXPECT_EQ(again.Remaining(), 0u);
    EXPECT_EQ(few, before);
}

// The trial ladder from its first visit: the horse chosen, two presets taken into the stock and one
// given back, the other run in the horse's place at level 1, and the run kept or ended by its place.
TEST_F(CustomRaceMode, TrialLadderRunsALevelWithASubstituteFromTheStock) {
    // The ladder takes only the player's own horses older than two: a new game has none, and the
    // empty list says so.
    ASSERT_EQ(SaveGame(0), 1);
    {
        ScriptedPlayer empty(*platform_);
        empty.Click(kMenuTrial);
        empty.Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("trial_select_empty"); });
        empty.RightClick(kAway).RightClick(kAway);
        RunCustomRaceMode();
    }
    uint32_t own = 0;
    while (own < kRacehorseCount && !(IsDomesticId(own) && GetHorseAge(own) > 2)) ++own;
    ASSERT_LT(own, kRacehorseCount);
    SetHorseOwner(own, kPlayerOwner);
    ASSERT_EQ(SaveGame(0), 1);
    dialogue_.answers = {true};   // 35037: the substitute replaces the horse chosen by default
    const Point presetRow0{132, 352}, presetRow1{132, 376}, takeIntoStock{396, 454};
    const Point stockRow0{394, 322}, giveBack{494, 454};
    const Point runnerRow1{202, 200}, confirmRunner{388, 208}, runnerNext{720, 576};
    std::string raceName, runnerName;
    uint32_t raceMode = 0;
    ScriptedPlayer player(*platform_);
    player.Click(kMenuTrial);
    player.Click(CandidateRow(0)).Click(Point{476, 96});
    player.Click(presetRow0).Click(presetRow1).Click(takeIntoStock).Click(stockRow0).Click(giveBack);
    player.Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("trial_select"); });
    player.Click(kNext);
    player.Click(runnerRow1).Click(confirmRunner);
    player.Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("trial_runner"); });
    player.Click(runnerNext);
    player.Next();   // the race's result board
    player.Then([&](plat::null::NullPlatform&, uint64_t) {
        raceName = g_RaceName;
        raceMode = g_RaceMode;
        runnerName = g_CustomHorses.horses[0].runner.GetName();
    });
    // In the first three the result window waits for a click and the cancelled choice pauses the
    // run; further back the run ends and the horse choice comes back, left by a right click.
    player.Next().RightClick(kAway).RightClick(kAway);
    SetRandomSeed(128);   // the level's racecourse and field, whatever ran before
    RunCustomRaceMode();

    EXPECT_LE(player.Remaining(), 1u);
    EXPECT_EQ(raceName, "トライアルLV1");
    EXPECT_EQ(raceMode, kRaceModeTrial);
    EXPECT_EQ(runnerName, GetPresetName(2));
    EXPECT_EQ(dialogue_.Count("prompt 35045"), 1u) << dialogue_.Transcript();
    EXPECT_EQ(dialogue_.Count("say 35052"), 1u) << dialogue_.Transcript();
    EXPECT_TRUE(dialogue_.AllAnswered());
    EXPECT_EQ(g_CustomHorses.count, 0u);   // the entrant table as the ladder found it

    TrialData d;
    LoadTrialData(d);
    EXPECT_TRUE(d.Explained(11));
    EXPECT_TRUE(d.Explained(12));
    // By name the list starts with presets 5 and 2: both went into the stock, 5 came back and 2 ran.
    EXPECT_EQ(d.PresetLevel(5), 1u);
    EXPECT_EQ(d.PresetLevel(2), 0u);
    EXPECT_EQ(d.Stock(0), kEmptyStockSlot);
    if (d.InProgress()) {
        EXPECT_EQ(d.Level(), 0u);
        EXPECT_EQ(d.SubstituteUses(), 1u);
    } else {
        // Failing the first level counts no level cleared: nothing is recorded.
        EXPECT_FALSE(d.HasRecord(0));
    }
}

// A run kept in the file resumes at the level after the stored one without the horse choice; at
// level 15 the running style is locked, so a click on the marks changes nothing.
TEST_F(CustomRaceMode, TrialLadderResumesAKeptRunWithItsStyleLocked) {
    ASSERT_EQ(SaveGame(0), 1);
    LoadHorseCodeTables();
    EntrantTable table{};
    ClearEntrantTable(table);
    ASSERT_TRUE(AddEntrantFromGame(table, 0));
    TrialData d;
    ResetTrialData(d);
    TrialRun run;
    ResetTrialRun(run);
    run.horse = table.horses[0];
    run.level = 13;
    run.score = 840;
    d.SetInProgress(true);
    UpdateTrialData(d, run, false, false);
    d.SetExplained(11, true);
    d.SetExplained(12, true);
    ASSERT_TRUE(SaveTrialData(d));

    std::string raceName;
    ScriptedPlayer player(*platform_);
    player.Click(kMenuTrial);
    player.Click(Point{392 + 16 * 2, 364});   // a style mark, under the lock
    player.Then([](plat::null::NullPlatform&, uint64_t) { test_support::ExpectPresentedMatchesGolden("trial_runner_locked"); });
    player.Click(Point{720, 576});
    player.Next();
    player.Then([&](plat::null::NullPlatform&, uint64_t) { raceName = g_RaceName; });
    player.Next().RightClick(kAway).RightClick(kAway);
    SetRandomSeed(128);   // the level's racecourse and field, whatever ran before
    RunCustomRaceMode();

    EXPECT_LE(player.Remaining(), 1u);
    EXPECT_EQ(raceName, "トライアルLV15");
    EXPECT_EQ(dialogue_.Count("prompt 35045"), 0u) << dialogue_.Transcript();
    EXPECT_EQ(dialogue_.Count("say 35052"), 0u);
    LoadTrialData(d);
    // Kept again (level 14 cleared) or ended and recorded with the score it had.
    if (d.InProgress()) {
        EXPECT_EQ(d.Level(), 14u);
        EXPECT_GT(d.Score(), 840u);
    } else {
        ASSERT_TRUE(d.HasRecord(0));
        EXPECT_EQ(d.RecordScore(0), 840u);
        EXPECT_EQ(d.RecordLevel(0), 13u);
    }
}

}  // namespace
